// The place table and the neighbour table as data, and the reading of a place's name and size.
#include "forest/places.h"

#include "sprites/tranimag.h"

#include <algorithm>
#include <vector>

namespace forest {

namespace {

// Answers what a tree place is from two fixed tables and from the widget's size. The place number
// is the key: placeNumber reads it from an object name, and placeBase and neighbours look it up,
// giving nullptr or an empty list when there is no entry. The kind is not stored; kindOf reads it
// back from the width, which is why makeEmpty, the one function here that changes a widget, must
// leave a place at the right size.
struct NeighbourEntry {
    int place;
    // Read one way only: 40 lists 33 but 33 does not list 40, so a tree at 33 stops growth at 40
    // and not the reverse.
    std::vector<int> list;
};

// Fixed by hand, not from the positions: a place lists the places it must not share the night with.
// Place 29 lists the four places that list it.
const std::vector<NeighbourEntry> kNeighbours{
    {2, {7, 8}},
    {4, {5, 8, 9, 10}},
    {5, {4, 9, 10}},
    {7, {2, 8, 11}},
    {8, {2, 4, 7, 9, 11, 12}},
    {9, {4, 5, 8, 10, 12, 13}},
    {10, {4, 5, 9, 12}},
    {11, {7, 8, 12, 15, 16}},
    {12, {8, 9, 11, 13, 16, 17}},
    {13, {9, 10, 12, 17}},
    {15, {11, 16, 18}},
    {16, {11, 12, 15, 17, 18, 19}},
    {17, {12, 13, 16, 19, 20}},
    {18, {15, 16, 19, 21, 22}},
    {19, {16, 17, 18, 22, 23}},
    {20, {17, 19, 23}},
    {21, {18, 22, 24}},
    {22, {18, 19, 21, 23, 24}},
    {23, {19, 20, 22, 25}},
    {24, {21, 22, 25, 26, 27}},
    {25, {22, 23, 24, 27}},
    {26, {24, 27, 28, 29}},
    {27, {24, 25, 26, 28, 29}},
    {28, {26, 27, 29, 30}},
    {29, {26, 27, 28, 30}},
    {30, {28, 29}},
    {32, {33, 39, 40, 41}},
    {33, {32, 41, 42}},
    {35, {42, 43}},
    {37, {43, 44, 45}},
    {39, {32, 40, 46, 47}},
    {40, {32, 33, 39, 41, 47}},
    {41, {32, 33, 40, 49}},
    {42, {33, 35, 43, 49, 50}},
    {43, {35, 42, 44, 50, 51}},
    {44, {37, 43, 45, 51, 52}},
    {45, {37, 44, 52, 53}},
    {46, {39, 40, 47, 55}},
    {47, {39, 40, 41, 46, 48, 55}},
    {48, {41, 47, 49, 55, 56, 57}},
    {49, {41, 42, 48, 50, 57, 58}},
    {50, {42, 43, 49, 51, 58, 59}},
    {51, {43, 44, 50, 52, 59, 60}},
    {52, {44, 45, 51, 53, 60, 61}},
    {53, {45, 52, 60, 61}},
    {55, {46, 47, 48, 56, 62}},
    {56, {48, 55, 57, 62, 63, 64}},
    {57, {48, 49, 56, 58, 63, 64}},
    {58, {49, 50, 57, 59, 64, 65}},
    {59, {50, 51, 58, 60, 65, 66}},
    {60, {51, 52, 53, 59, 61, 66, 67}},
    {61, {52, 53, 60, 67, 68}},
    {62, {55, 56, 63, 69, 70}},
    {63, {56, 57, 62, 64, 70, 71}},
    {64, {56, 57, 58, 63, 65, 71}},
    {65, {58, 59, 64, 66, 71, 72}},
    {66, {50, 58, 59, 60, 65, 67, 72, 73, 74}},
    {67, {60, 61, 66, 68, 74}},
    {68, {60, 61, 67, 74, 75}},
    {69, {62, 63, 70, 76, 77}},
    {70, {62, 63, 69, 71, 77, 78}},
    {71, {63, 65, 70, 72, 79}},
    {72, {65, 66, 71, 73, 79}},
    {73, {65, 66, 67, 72, 74, 80, 81}},
    {74, {66, 67, 68, 73, 75, 81}},
    {75, {57, 68, 74, 81, 82}},
    {76, {69, 77, 85, 86, 87}},
    {77, {69, 70, 76, 78, 87}},
    {78, {70, 71, 77, 79, 87, 88, 89}},
    {79, {71, 72, 78, 80, 88, 89}},
    {80, {73, 79, 81, 89, 90, 91}},
    {81, {73, 74, 75, 80, 82, 91}},
    {82, {75, 81, 91, 92}},
    {83, {84, 93}},
    {84, {83, 85, 93, 94, 95}},
    {85, {76, 84, 86, 95, 96}},
    {86, {76, 85, 87, 97}},
    {87, {77, 78, 86, 88, 97, 98}},
    {88, {78, 87, 89, 97, 98, 99}},
    {89, {78, 79, 80, 90}},
    {90, {80, 89, 91, 99, 100}},
    {91, {80, 81, 82, 90, 92, 100, 101, 102}},
    {92, {82, 91, 101, 102}},
    {93, {83, 84, 94}},
    {94, {84, 93, 95}},
    {95, {84, 85, 94, 96}},
    {96, {85, 86, 95, 97}},
    {97, {86, 87, 96, 98}},
    {98, {87, 88, 97, 99}},
    {99, {88, 89, 90, 98, 100}},
    {100, {90, 91, 99, 101}},
    {101, {91, 92, 100, 102}},
    {102, {92, 101}},
};

} // namespace

const PlaceBase *placeBase(int number)
{
    // A linear search, as the table is in stacking order and not sorted by number.
    const auto it =
        std::find_if(kPlaces.begin(), kPlaces.end(), [number](const PlaceBase &p) { return p.number == number; });
    return it == kPlaces.end() ? nullptr : &*it;
}

std::span<const int> neighbours(int number)
{
    // The entry must stay a reference: the returned span looks into its list, and a copy would be
    // gone at the return.
    for (const NeighbourEntry &e : kNeighbours)
        if (e.place == number)
            return e.list;
    return {};
}

int placeNumber(const QString &objectName)
{
    if (!isPlaceName(objectName))
        return 0;
    bool ok = false;
    // "PuuKuva17" leaves "17"; with no digits after the prefix toInt clears ok and the result is
    // 0.
    const int n = objectName.mid(int(qstrlen(kPlacePrefix))).toInt(&ok);
    // The name must be exactly the place's own ("PuuKuva07" is no place).
    return ok && placeBase(n) && placeName(n) == objectName ? n : 0;
}

Kind kindOf(const QWidget &place)
{
    // The widths lie one pixel apart, 47 to 50, so the match is exact: 49 is Koivu, 48 is Kataja,
    // and the 30 of an empty place or the 10 of a stump gives None.
    switch (place.width()) {
    case kKuusiWidth: return Kind::Kuusi;
    case kKoivuWidth: return Kind::Koivu;
    case kKatajaWidth: return Kind::Kataja;
    case kMantyWidth: return Kind::Manty;
    default: return Kind::None;
    }
}

void makeEmpty(TTranImage &place, const QImage &empty)
{
    place.SetBitMap(empty);
    // Comes after SetBitMap, which gives the place the picture's own size. At width 30 the place
    // is below the 40 of holdsTree and is no stump, so it counts as empty and may be refilled.
    place.resize(kEmptySize, kEmptySize);
}

} // namespace forest
