// The animal kinds, a row each: height, numbers, meat, raids, words and pictures; the generator draws from it.
#pragma once

#include <array>
#include <cstddef>

namespace wildlife {

// A sprite's kind is its height, which it takes from the strip it was given.
enum class AnimalKind { None, Hare, Moose, Bear };

// A night raid, on its draw when more than `moreThan` of the kind live: it ruins `damage` trees, or eats
// `food` of the food when more than that is left.
struct Raid {
    int draw; // 0: no raid
    int moreThan;
    int damage;
    int food;
    const char *message;
};

// Food fills to the top when less than the meat's worth is missing; otherwise the meat is added.
struct Meat {
    int fillAbove;
    int gain;
};

struct AnimalRow {
    AnimalKind kind;
    int height;     // of its frames, which are all 31 wide
    int startCount; // at a new game
    int growthDraw; // each night adds random(growthDraw)
    Meat meat;
    std::array<Raid, 2> raids;
    const char *singular, *plural;           // "1 jänis", "12 jänistä"
    const char *infoName;                    // in the information box
    const char *label;                       // the item that shows the count
    const char *strip, *still, *infoPicture; // four walking frames, one frame, the information box's picture
    // Its count's key in a kept game, and the file version that came in with the kind: an earlier file
    // starts the kind at its starting count.
    const char *keptCount;
    int keptSince;
};

// In the order of AnimalKind. The night's growth draws down the rows; so do the placement bands, where a
// kind's band runs from above the count of the row before it alone (0 for the first) to the running total
// of the counts: for the bear the moose count, not hares and moose together, as the bands have always been
// cut. A fourth row's band would start above the bear count and overlap the bands before it, which win.
inline constexpr std::array<AnimalRow, 3> kAnimals{{
    {AnimalKind::Hare,
     32,
     12,
     5,
     {70, 15},
     {{{4, 5, 2, 0, "Jänikset nakersivat puitasi!"}}},
     "jänis",
     "jänistä",
     "Jänis",
     "JanisLabel",
     "JanisSource",
     "JanisKuva",
     "BarJanis",
     "hares",
     1},
    {AnimalKind::Moose,
     30,
     4,
     3,
     {60, 35},
     {{{3, 3, 6, 0, "Hirvet teroittivat sarviaan puihisi!"}}},
     "hirvi",
     "hirveä",
     "Hirvi",
     "HirviLabel",
     "HirviSource",
     "HirviKuva",
     "BarHirvi",
     "moose",
     1},
    {AnimalKind::Bear,
     31,
     10,
     2,
     {65, 25},
     {{{1, 3, 0, 20, "Karhut söivät osan ruuastasi!"}, {2, 3, 5, 0, "Karhut riehuivat metsässäsi!"}}},
     "karhu",
     "karhua",
     "Karhu",
     "KarhuLabel",
     "KarhuSource",
     "KarhuKuva",
     "BarKarhu",
     "bears",
     1},
}};

inline constexpr std::size_t kAnimalKinds = kAnimals.size();

// The row of a kind other than None.
constexpr std::size_t rowOf(AnimalKind kind) { return static_cast<std::size_t>(kind) - 1; }
constexpr const AnimalRow &animal(AnimalKind kind) { return kAnimals[rowOf(kind)]; }

// The night's raid draw: 0 is a quiet night, each other number one raid.
constexpr int raidDraws()
{
    int top = 0;
    for (const AnimalRow &a : kAnimals)
        for (const Raid &r : a.raids)
            top = r.draw > top ? r.draw : top;
    return top + 1;
}
inline constexpr int kRaidDraws = raidDraws();

// The floor under an animal place must hold the tallest frame.
constexpr int tallestAnimal()
{
    int top = 0;
    for (const AnimalRow &a : kAnimals)
        top = a.height > top ? a.height : top;
    return top;
}

namespace check {

constexpr bool rowsInKindOrder()
{
    for (std::size_t i = 0; i < kAnimalKinds; ++i)
        if (kAnimals[i].kind != static_cast<AnimalKind>(i + 1))
            return false;
    return true;
}

// A sprite tells its kind by its height alone.
constexpr bool heightsTellKindsApart()
{
    for (std::size_t i = 0; i < kAnimalKinds; ++i)
        for (std::size_t j = i + 1; j < kAnimalKinds; ++j)
            if (kAnimals[i].height == kAnimals[j].height)
                return false;
    return true;
}

constexpr bool eachRaidItsOwnDraw()
{
    std::array<int, raidDraws()> taken{};
    for (const AnimalRow &a : kAnimals)
        for (const Raid &r : a.raids)
            if (r.draw != 0 && ++taken[static_cast<std::size_t>(r.draw)] > 1)
                return false;
    return true;
}

static_assert(rowsInKindOrder());
static_assert(heightsTellKindsApart());
static_assert(eachRaidItsOwnDraw());

} // namespace check

} // namespace wildlife
