// Tests of the wildlife in the game's own window: counts and labels, placement in the five glades, raids, hunting.
// Pointer moves and clicks go through the window, so they reach whatever item a real pointer would.
#define QTEST_QPA_MOUSE_HANDLING
#include "wildlife/wildlife.h"

#include "audio/mediaplayer.h"
#include "core/dialogs.h"
#include "core/gamestate.h"
#include "core/picturestore.h"
#include "core/random.h"
#include "forest/forest.h"
#include "forest/places.h"
#include "shell/peliformi.h"
#include "sprites/animimag.h"
#include "sprites/tranimag.h"
#include "ui/application.h"
#include "ui/buttons.h"
#include "ui/cursors.h"
#include "ui/dialog.h"
#include "ui/gauge.h"
#include "ui/keycursor.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/timer.h"

#include "gamefixture.h"

#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

using wildlife::AnimalKind;

namespace {

using fixtures::Clocks;

// Short names so that the case tables below read as rows; shown() also gives N for a hidden
// sprite.
constexpr AnimalKind N = AnimalKind::None, H = AnimalKind::Hare, M = AnimalKind::Moose, B = AnimalKind::Bear;

// The game's main window with the forest emptied and the clocks stopped after its first start.
class WildlifeTest : public fixtures::GameFixture {
protected:
    // The base SetUp and showStarted() come first, since the lines after them work on the items
    // and state of a started game. What follows then overwrites the start's random results with
    // fixed values, so that the expectations below can be written as plain numbers.
    void SetUp() override
    {
        GameFixture::SetUp();
        showStarted();
        // Hiding alone would leave the old picture in the sprite, and kindOf() reads the sprite.
        // Both are cleared, so a test begins with no trace of an animal.
        for (TAnimImage *a : w->items().AnimalAnim) {
            a->hide();
            a->SetPicture(QImage());
        }
        // Many expectations start from these numbers: 12 hares, 4 moose, 10 bears, food 50 and 15
        // shells. The counts also lie above the raid limits (over 5 hares, over 3 moose, over 3
        // bears), so a raid drawn in a test that leaves them alone does take place.
        core::GameState &s = w->state();
        w->wildlife().count(wildlife::AnimalKind::Hare) = 12;
        w->wildlife().count(wildlife::AnimalKind::Moose) = 4;
        w->wildlife().count(wildlife::AnimalKind::Bear) = 10;
        s.setFood(50);
        s.setShells(15);
        s.AnimalsShot = 0;
    }

    // --- The forest ---
    static void setEmpty(TTranImage *p) { forest::makeEmpty(*p, QImage()); }
    // Takes the number in the item's name, not its index in PuuKuvat; the two differ, as the list
    // order 2, 5, 8, 7 in the raid tests shows.
    TTranImage *place(int n) const { return w->forest().place(n); }
    // sourceForHeight() counts from 1 and the picture array from 0, hence the - 1.
    const QImage &kuusi(int height) const { return w->forest().pictures().kuusi[forest::sourceForHeight(height) - 1]; }
    void fillWithTrees()
    {
        for (TTranImage *p : w->items().PuuKuvat)
            p->SetBitMap(kuusi(50));
    }
    // The places a raid has left as 10 x 11 stumps.
    std::set<int> ruined() const
    {
        // The size is the mark: a stump of 10 x 10, as the raid tests set up for a felled tree, is
        // not counted. The result is a sorted set, so it tells which places were ruined but not in
        // what order.
        std::set<int> out;
        for (TTranImage *p : w->items().PuuKuvat)
            if (p->size() == QSize(10, 11))
                out.insert(forest::placeNumber(p->objectName()));
        return out;
    }

    // --- The animals ---
    TAnimImage *sprite(int i) const { return w->items().AnimalAnim[i]; }
    const QImage &strip(AnimalKind k) const
    {
        // None leaves the switch for the empty picture below. With no default label, a compiler
        // that checks enum switches can point out a kind added later and not handled here.
        switch (k) {
        case AnimalKind::Hare: return w->items().strip(wildlife::AnimalKind::Hare)->picture();
        case AnimalKind::Moose: return w->items().strip(wildlife::AnimalKind::Moose)->picture();
        case AnimalKind::Bear: return w->items().strip(wildlife::AnimalKind::Bear)->picture();
        case AnimalKind::None: break;
        }
        return w->items().TyhjaAnim->picture();
    }
    void showAnimal(int i, AnimalKind k)
    {
        // Sets up a place without touching the counts or drawing a random value. A test can
        // therefore show more animals of a kind than are counted, as the one with the last hare
        // does.
        sprite(i)->SetPicture(strip(k));
        sprite(i)->show();
    }
    // What a place shows: None while hidden.
    AnimalKind shown(int i) const { return sprite(i)->isHidden() ? N : wildlife::kindOf(*sprite(i)); }

    // geometry() is in the coordinates of the sprite's parent, while pointAt() and clickAt() send
    // their points to Panel10. The point is right as long as the sprites lie directly in that
    // panel.
    QPoint on(int i) const { return sprite(i)->geometry().center(); }
    void pointAt(QPoint p) { QTest::mouseMove(w->items().Panel10, p); }
    void clickAt(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseClick(w->items().Panel10, b, {}, p); }
    void shoot(int i)
    {
        // The pointer is brought over the animal first, as a player would do it, so the click
        // comes after the item under it has been pointed at.
        pointAt(on(i));
        clickAt(on(i));
    }
};

} // namespace

// ---- Counts, labels and growth ----

TEST_F(WildlifeTest, LabelsTakeTheSingularAtOneAndStayAsTheyWereBelowZero)
{
    struct Case {
        int h, m, b;
        const char *janis, *hirvi, *karhu;
    };
    // The order of the rows matters, because the window is the same for all of them and a negative
    // count leaves the label untouched. In row four the -1 hares keep the "0 jänistä" of row
    // three, and in row five the -1 moose keep the "2 hirveä" of row four. A row put in between
    // changes what those must show.
    const Case cases[] = {
        {12, 4, 10, "12 jänistä", "4 hirveä", "10 karhua"},
        {1, 1, 1, "1 jänis", "1 hirvi", "1 karhu"},
        {0, 0, 0, "0 jänistä", "0 hirveä", "0 karhua"},
        {-1, 2, -5, "0 jänistä", "2 hirveä", "0 karhua"}, // the row before stays where the count is negative
        {250, -1, 1, "250 jänistä", "2 hirveä", "1 karhu"},
    };
    for (const Case &c : cases) {
        w->wildlife().count(wildlife::AnimalKind::Hare) = c.h;
        w->wildlife().count(wildlife::AnimalKind::Moose) = c.m;
        w->wildlife().count(wildlife::AnimalKind::Bear) = c.b;
        w->wildlife().PaivitaElainLabelit();
        SCOPED_TRACE(testing::Message() << c.h << "/" << c.m << "/" << c.b);
        EXPECT_EQ(w->items().countLabel(wildlife::AnimalKind::Hare)->caption(), QString::fromUtf8(c.janis));
        EXPECT_EQ(w->items().countLabel(wildlife::AnimalKind::Moose)->caption(), QString::fromUtf8(c.hirvi));
        EXPECT_EQ(w->items().countLabel(wildlife::AnimalKind::Bear)->caption(), QString::fromUtf8(c.karhu));
    }
}

TEST_F(WildlifeTest, TheDaysRandomValuesArePriceThenGrowthOfHaresMooseAndBears)
{
    struct Case {
        std::vector<int> draws;
        int price, hares, moose, bears;
    };
    // The price is 160 less the first draw: 19 gives 141 and 7 gives 153. The other three draws
    // are added to the counts as they are, so 4, 2 and 1 turn 12, 4 and 10 into 16, 6 and 11.
    const Case cases[] = {
        {{0, 0, 0, 0}, 160, 12, 4, 10},
        {{19, 4, 2, 1}, 141, 16, 6, 11},
        {{7, 1, 0, 1}, 153, 13, 4, 11},
    };
    core::GameState &s = w->state();
    for (const Case &c : cases) {
        // Growth adds to what is there, so each row has to start from the same counts again.
        w->wildlife().count(wildlife::AnimalKind::Hare) = 12;
        w->wildlife().count(wildlife::AnimalKind::Moose) = 4;
        w->wildlife().count(wildlife::AnimalKind::Bear) = 10;
        core::Random::instance().script(c.draws); // a draw beyond 0 … n − 1 would throw: the ranges are checked too
        w->wildlife().RandomUudetArvot();
        // Nothing may be left over: a growth step that skipped its draw would shift every later
        // value of the day.
        EXPECT_EQ(core::Random::instance().scriptedLeft(), 0u);
        EXPECT_EQ(s.LogPrice, c.price);
        EXPECT_EQ(w->wildlife().count(wildlife::AnimalKind::Hare), c.hares);
        EXPECT_EQ(w->wildlife().count(wildlife::AnimalKind::Moose), c.moose);
        EXPECT_EQ(w->wildlife().count(wildlife::AnimalKind::Bear), c.bears);
    }
    // The 0 is taken by the price; the 5 then meets the hares' draw, whose highest value is 4, as
    // the second row above shows.
    core::Random::instance().script({0, 5});
    EXPECT_THROW(w->wildlife().RandomUudetArvot(), std::out_of_range) << "hares grow by at most 4";
}

// ---- Placement ----

struct PlacementCase {
    const char *name;
    int h, m, b;
    // A draw is compared with bands laid end to end: 0 is nothing, then come the hares, the moose
    // and the bears, each band as wide as its count, and nothing above them. With 12, 4 and 10 the
    // hares have 1 to 12, the moose 13 to 16 and the bears 17 to 26.
    std::array<int, 5> draws; // AnimalAnim1 … AnimalAnim5
    std::array<AnimalKind, 5> kinds;
};
// Lets GoogleTest print a row by its name; without this it would print the bytes of the struct.
std::ostream &operator<<(std::ostream &os, const PlacementCase &c) { return os << c.name; }

// GoogleTest builds a new fixture for each row, so SetUp() runs again and no count or sprite
// carries over from the row before.
class Placement : public WildlifeTest, public testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, EachPlaceTakesItsOwnDrawInTheBands)
{
    const PlacementCase c = GetParam();
    w->wildlife().count(wildlife::AnimalKind::Hare) = c.h;
    w->wildlife().count(wildlife::AnimalKind::Moose) = c.m;
    w->wildlife().count(wildlife::AnimalKind::Bear) = c.b;
    for (int i = 0; i < 5; ++i)
        showAnimal(i, B); // the last tick's animals go first
    core::Random::instance().script({c.draws.begin(), c.draws.end()});
    // The timer's handler is called directly, so the test neither waits for a tick nor depends on
    // when one comes.
    w->ElainTimerTimer();
    EXPECT_EQ(core::Random::instance().scriptedLeft(), 0u) << "one draw for each place";
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(testing::Message() << "AnimalAnim" << i + 1 << " drew " << c.draws[i]);
        EXPECT_EQ(shown(i), c.kinds[i]);
        // A place without an animal must be hidden and also lose its picture; the bears put there
        // beforehand make a forgotten blanking show up.
        if (c.kinds[i] == N) {
            EXPECT_TRUE(sprite(i)->Picture().isNull()) << "blanked";
        } else {
            EXPECT_EQ(sprite(i)->Picture(), strip(c.kinds[i]));
            EXPECT_EQ(sprite(i)->width(), 31);
        }
    }
}

// The rows sit on the edges of the bands: 12 and 13, 16 and 17, 26 and 27 for the ordinary counts.
// With 250 hares their band covers all the draws from 1 to 199 in the row, so no moose or bear can
// appear. With no moose the bears follow the hares at once: 3 is a hare, 4 a bear. The names go
// into the test names, so they have to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, Placement,
    testing::Values(PlacementCase{"ordinary_low", 12, 4, 10, {0, 1, 12, 13, 16}, {N, H, H, M, M}},
                    PlacementCase{"ordinary_high", 12, 4, 10, {17, 26, 27, 150, 199}, {B, B, N, N, N}},
                    PlacementCase{"none_left", 0, 0, 0, {0, 1, 2, 100, 199}, {N, N, N, N, N}},
                    PlacementCase{"no_moose", 3, 0, 2, {3, 4, 5, 6, 0}, {H, B, B, N, N}},
                    PlacementCase{"hares_250", 250, 4, 10, {0, 1, 100, 199, 150}, {N, H, H, H, H}},
                    // Hares -1, moose 4, bears 10: 0 to 3 moose, 4 nothing, 5 to 13 bears, 14 on nothing.
                    PlacementCase{"hares_minus_one", -1, 4, 10, {0, 4, 5, 13, 14}, {M, N, B, B, N}},
                    // The bear band starts above the moose count alone: with the moose below zero even 0 shows a bear.
                    PlacementCase{"moose_minus_two", 5, -2, 10, {0, 5, 6, 13, 14}, {B, H, B, B, N}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- The game's steps call the wildlife ----

TEST_F(WildlifeTest, NewGameGrowsAndShowsTheCountsNewDayEndsWithTheRaid)
{
    ASSERT_TRUE(started);
    std::vector<int> draws{5, 4, 2, 1};              // LogPrice and the first growth
    // resize() adds zeros, one for each place in PuuKuvat. The script has to match the number of
    // draws exactly, so the length follows the list instead of being written out.
    draws.resize(4 + w->items().PuuKuvat.size(), 0); // then the new forest: all empty
    core::Random::instance().script(draws);
    w->UusiPeli();
    EXPECT_EQ(core::Random::instance().scriptedLeft(), 0u);
    core::GameState &s = w->state();
    // 160 less the 5 drawn. The counts below are 12, 4 and 10 with the growth of 4, 2 and 1 added.
    EXPECT_EQ(s.LogPrice, 155);
    EXPECT_EQ(w->wildlife().count(wildlife::AnimalKind::Hare), 16);
    EXPECT_EQ(w->items().countLabel(wildlife::AnimalKind::Hare)->caption(), QString::fromUtf8("16 jänistä"));
    EXPECT_EQ(w->items().countLabel(wildlife::AnimalKind::Moose)->caption(), QString::fromUtf8("6 hirveä"));
    EXPECT_EQ(w->items().countLabel(wildlife::AnimalKind::Bear)->caption(), QString::fromUtf8("11 karhua"));
    // The timer runs after the start but has not ticked yet, so the animals are still hidden while
    // their frame interval is already set.
    EXPECT_TRUE(w->items().ElainTimer->isEnabled());
    EXPECT_EQ(w->items().ElainTimer->interval(), 5000);
    for (TAnimImage *a : w->items().AnimalAnim) {
        EXPECT_TRUE(a->isHidden()) << "the first animals come with the first tick";
        EXPECT_EQ(a->Interval(), 150);
    }

    // A new day: every place holds a tree, so no seedling is drawn; the raid is the last step.
    fillWithTrees();
    // The start of the game may have opened dialogs of its own; cleared here, the list holds just
    // those of the new day.
    seen.clear();
    core::Random::instance().script({3, 0, 0, 0, 0, 4, 0}); // morning, price and growth, hares' raid from 0
    w->UusiPaiva();
    EXPECT_EQ(core::Random::instance().scriptedLeft(), 0u);
    EXPECT_EQ(messages(),
              QStringList({QString::fromUtf8("Uusi päivä alkaa!"), QString::fromUtf8("Jänikset nakersivat puitasi!")}));
    // Hares ruin two trees, and the scan from position 0 meets PuuKuva2 and then PuuKuva5. The 16
    // hares are over the limit of 5, so the raid is not called off.
    EXPECT_EQ(ruined(), (std::set<int>{2, 5}));
    EXPECT_TRUE(clocksRunning());
}

// The night's growth reaches the labels: with growth drawn for every kind, a label written before
// the growth would still show the evening's count.
TEST_F(WildlifeTest, TheMorningLabelsShowTheNightsGrowth)
{
    fillWithTrees();                                     // no seedlings drawn
    w->wildlife().PaivitaElainLabelit();                 // the evening's 12, 4 and 10
    core::Random::instance().script({3, 7, 3, 1, 1, 0}); // morning, price, hares +3, moose +1, bears +1, no raid
    w->UusiPaiva();
    EXPECT_EQ(core::Random::instance().scriptedLeft(), 0u);
    // A raid draw of 0 is a quiet night, so the morning's message stands alone.
    EXPECT_EQ(messages(), QStringList({QString::fromUtf8("Uusi päivä alkaa!")}));
    EXPECT_EQ(w->state().LogPrice, 153);
    EXPECT_EQ(w->items().countLabel(wildlife::AnimalKind::Hare)->caption(), QString::fromUtf8("15 jänistä"));
    EXPECT_EQ(w->items().countLabel(wildlife::AnimalKind::Moose)->caption(), QString::fromUtf8("5 hirveä"));
    EXPECT_EQ(w->items().countLabel(wildlife::AnimalKind::Bear)->caption(), QString::fromUtf8("11 karhua"));
}

// ---- Night raids ----

struct RaidCase {
    const char *name;
    // draw picks the raid: 0 none, 1 bears eating food, 2 bears, 3 moose and 4 hares ruining
    // trees. The rest of the line is the state before the night.
    int draw, hares, moose, bears, food;
    const char *message; // nullptr: a quiet night
    // trees is how many places end up as stumps; the test also reads from it whether a start
    // position is drawn at all. It may be at most 6, the length of the order list in the test.
    int foodAfter, trees;
};
std::ostream &operator<<(std::ostream &os, const RaidCase &c) { return os << c.name; }

class Raid : public WildlifeTest, public testing::WithParamInterface<RaidCase> {};

TEST_P(Raid, OutcomeAtItsThreshold)
{
    const RaidCase c = GetParam();
    fillWithTrees();
    core::GameState &s = w->state();
    w->wildlife().count(wildlife::AnimalKind::Hare) = c.hares;
    w->wildlife().count(wildlife::AnimalKind::Moose) = c.moose;
    w->wildlife().count(wildlife::AnimalKind::Bear) = c.bears;
    s.setFood(c.food);
    // -1 stands for a message that never came, so the 0 expected below can only have been written
    // by the hook while the dialog was open.
    int stumpsAtMessage = -1;
    // The hook runs inside the raid call, when the dialog comes up, and writes to a local variable
    // by reference. It must not be run after this test body has ended.
    inside["MessageFormi"] = [&](ui::Dialog &) { stumpsAtMessage = int(ruined().size()); };
    core::Random::instance().script({c.draw, 0}); // the start position, drawn only when trees are ruined
    w->wildlife().RiehuAnimaaleillaMetsassa();

    // The second value stays in the script when no tree is ruined. That covers the quiet nights,
    // those below a limit and the bears that eat, which need no start position.
    EXPECT_EQ(core::Random::instance().scriptedLeft(), c.trees > 0 ? 0u : 1u);
    EXPECT_EQ(s.food(), c.foodAfter);
    if (c.message) {
        ASSERT_EQ(messages(), QStringList({QString::fromUtf8(c.message)}));
        EXPECT_EQ(stumpsAtMessage, 0) << "the player closes the message before any tree changes";
    } else {
        EXPECT_TRUE(seen.empty());
    }
    // From position 0 the scan begins at PuuKuva2 and goes on in the order of the item list.
    const std::vector<int> order{2, 5, 8, 7, 4, 9};
    // The first c.trees entries of the order are the ones expected: two for hares give 2 and 5,
    // five for bears add 8, 7 and 4, and six for moose add 9.
    EXPECT_EQ(ruined(), std::set<int>(order.begin(), order.begin() + c.trees));
}

// The rows come in pairs around each limit. Bears and moose need more than 3, hares more than 5,
// and the bears eat only from a store above 20. Since they take 20, food 21 ends at 1 and 20 stays
// untouched, so a raid cannot bring the food below 1.
INSTANTIATE_TEST_SUITE_P(
    Table, Raid,
    testing::Values(RaidCase{"quiet", 0, 12, 4, 10, 50, nullptr, 50, 0},
                    RaidCase{"eat_3_bears", 1, 12, 4, 3, 50, nullptr, 50, 0},
                    RaidCase{"eat_4_bears", 1, 12, 4, 4, 50, "Karhut söivät osan ruuastasi!", 30, 0},
                    RaidCase{"eat_food_20", 1, 12, 4, 4, 20, nullptr, 20, 0},
                    RaidCase{"eat_food_21", 1, 12, 4, 4, 21, "Karhut söivät osan ruuastasi!", 1, 0},
                    RaidCase{"bears_3", 2, 12, 4, 3, 50, nullptr, 50, 0},
                    RaidCase{"bears_4", 2, 12, 4, 4, 50, "Karhut riehuivat metsässäsi!", 50, 5},
                    RaidCase{"moose_3", 3, 12, 3, 10, 50, nullptr, 50, 0},
                    RaidCase{"moose_4", 3, 12, 4, 10, 50, "Hirvet teroittivat sarviaan puihisi!", 50, 6},
                    RaidCase{"hares_5", 4, 5, 4, 10, 50, nullptr, 50, 0},
                    RaidCase{"hares_6", 4, 6, 4, 10, 50, "Jänikset nakersivat puitasi!", 50, 2}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(WildlifeTest, RaidScansTheItemListFromItsStartPosition)
{
    struct Case {
        int start, draw;
        std::set<int> ruined;
    };
    // The scan goes forward from the start and does not wrap round at the end of the list. A draw
    // of 2 wants five trees, 3 wants six and 4 wants two. From 172 it finds 100, 101 and 102,
    // passes the five animals at 175 to 179 and ends with 55 at 180, four trees in all.
    const Case cases[] = {
        // 8 is empty and 7 a felled stump: passed over; the seedling in 4 is ruined like any tree.
        {0, 2, {2, 5, 4, 9, 10}},
        {100, 2, {22, 23, 24, 25, 26}}, // position 100 holds PuuKuva22
        {172, 2, {100, 101, 102, 55}},  // fewer trees ahead than the damage: the animals lie between 102 and 55
        {178, 3, {55}},
        {200, 3, {}}, // the message, and nothing to ruin
        {210, 4, {}},
    };
    // The table is written in positions of MainItemList. If the item order changes, the test stops
    // here with a clear reason instead of failing row by row.
    ASSERT_EQ(w->MainItemList.at(100)->objectName(), "PuuKuva22");
    ASSERT_EQ(w->MainItemList.at(175)->objectName(), "AnimalAnim1");
    ASSERT_EQ(w->MainItemList.at(180)->objectName(), "PuuKuva55");
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start);
        // Stumps left by the row before would be counted by ruined(), so the whole forest is
        // planted again.
        fillWithTrees();
        setEmpty(place(8));
        place(7)->SetBitMap(w->forest().pictures().kanto);
        // The size is set after the picture, and 10 x 10 is what keeps this stump apart from the
        // 10 x 11 ones a raid leaves.
        place(7)->resize(10, 10);
        place(4)->SetBitMap(kuusi(25));
        place(4)->move(place(4)->x() + 3, place(4)->y() + 7); // wherever a tree stands, its stump stays
        // Read after place 4 has been moved, so that the moved position is the one its stump is
        // compared with. The map is keyed by place number, as the expected sets are.
        std::map<int, QPoint> before;
        for (TTranImage *p : w->items().PuuKuvat)
            before[forest::placeNumber(p->objectName())] = p->pos();
        seen.clear();
        core::Random::instance().script({c.draw, c.start});
        w->wildlife().RiehuAnimaaleillaMetsassa();
        // One message comes even from start 200 or 210, where no tree is left to ruin.
        EXPECT_EQ(messages().size(), 1);
        EXPECT_EQ(ruined(), c.ruined);
        for (int n : c.ruined) {
            EXPECT_EQ(place(n)->pos(), before[n]) << n;
            EXPECT_EQ(place(n)->BitMap(), w->items().KantoKuva->picture()) << n;
        }
        // The empty place and the felled stump must keep their sizes: they are passed over and do
        // not use up any of the damage.
        EXPECT_EQ(place(8)->size(), QSize(30, 30));
        EXPECT_EQ(place(7)->size(), QSize(10, 10));
    }
    // The start position is one of 0 … 210.
    core::Random::instance().script({3, 211});
    EXPECT_THROW(w->wildlife().RiehuAnimaaleillaMetsassa(), std::out_of_range);
}

TEST_F(WildlifeTest, RaidOnAForestOfEmptyPlacesAndStumpsTellsAndChangesNothing)
{
    // Every third item becomes a stump, with the height changing by index: 0 gets 11, 3 gets 10, 6
    // gets 11. Both the felled and the raided size are thus among those a raid has to pass over.
    for (int i = 0; i < int(w->items().PuuKuvat.size()); i += 3) {
        w->items().PuuKuvat[i]->SetBitMap(w->forest().pictures().kanto);
        w->items().PuuKuvat[i]->resize(10, i % 2 ? 10 : 11);
    }
    // geometry() holds position and size together, so a place that was moved is caught as well as
    // one that was resized.
    std::vector<QRect> before;
    for (TTranImage *p : w->items().PuuKuvat)
        before.push_back(p->geometry());
    // The three raids that ruin trees; a draw of 1 would go for the food instead.
    for (int draw : {2, 3, 4}) {
        seen.clear();
        core::Random::instance().script({draw, 0});
        w->wildlife().RiehuAnimaaleillaMetsassa();
        EXPECT_EQ(messages().size(), 1) << draw;
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(w->items().PuuKuvat[i]->geometry(), before[i])
                << w->items().PuuKuvat[i]->objectName().toStdString();
    }
}

// ---- Hunting ----

TEST_F(WildlifeTest, PointingAtAnAnimalNamesItAndClearsOverTreeAfterTheBox)
{
    // Pointer events need a window that is really on the screen, so the test stops here unless the
    // fixture has reported it exposed.
    ASSERT_TRUE(exposed);
    struct Case {
        AnimalKind kind;
        const char *name;
        // Points at the picture held by the item, not at a copy, so that item has to outlive the
        // table.
        const QImage *bar;
    };
    const Case cases[] = {{H, "Jänis", &w->items().infoPicture(wildlife::AnimalKind::Hare)->picture()},
                          {M, "Hirvi", &w->items().infoPicture(wildlife::AnimalKind::Moose)->picture()},
                          {B, "Karhu", &w->items().infoPicture(wildlife::AnimalKind::Bear)->picture()}};
    // The animals go into sprites 1 to 3, which leaves sprite 0 hidden for the direct call at the
    // end.
    for (int i = 0; i < 3; ++i) {
        const Case &c = cases[i];
        showAnimal(i + 1, c.kind);
        // With the flag set, the first move still shows the gauge, since the box is filled before
        // the flag is cleared. The second move finds the flag at 0 and the gauge goes. Clearing
        // the flag earlier would change what the first move shows.
        w->state().OverTree = 1; // as if coming straight from a tree
        pointAt(on(i + 1));
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(w->items().InfoPanel->isVisible());
        EXPECT_EQ(w->items().InfoLabel->caption(), QString::fromUtf8(c.name));
        EXPECT_EQ(w->items().InfoImage->BitMap(), *c.bar);
        EXPECT_TRUE(w->items().HippoGauge->isVisible()) << "the box was filled before the flag was cleared";
        EXPECT_EQ(w->state().OverTree, 0);
        EXPECT_EQ(ui::cursorOf(sprite(i + 1)), ui::Cursor::Cross);
        // One pixel further but still on the same animal: the pointer has to change its position
        // to count as a new move.
        pointAt(on(i + 1) + QPoint(1, 1));
        EXPECT_FALSE(w->items().HippoGauge->isVisible());
        // The point has to lie off the sprites in use. Leaving the animal closes the box, so the
        // next row begins without it.
        pointAt({300, 460}); // open ground
        EXPECT_TRUE(w->items().InfoPanel->isHidden());
    }
    // A real pointer never reaches a hidden sprite; called anyway, nothing happens.
    w->state().OverTree = 1;
    // The flag was set just before so that its staying at 1 proves the handler returned before
    // doing anything.
    w->wildlife().HiiriElaimenPaalla(sprite(0));
    EXPECT_TRUE(w->items().InfoPanel->isHidden());
    EXPECT_EQ(w->state().OverTree, 1);
}

struct ShotCase {
    AnimalKind kind;
    int food, foodAfter;
};
// Prints the kind as its number and then the food before the shot, since the struct holds no name.
std::ostream &operator<<(std::ostream &os, const ShotCase &c) { return os << int(c.kind) << "@" << c.food; }

class Shot : public WildlifeTest, public testing::WithParamInterface<ShotCase> {};

// No sound file lies in the test's folder: the shot does all the same without its sound.
TEST_P(Shot, MeatShellCountLabelsAndTheEmptyPlace)
{
    ASSERT_TRUE(exposed);
    const ShotCase c = GetParam();
    core::GameState &s = w->state();
    s.setFood(c.food);
    // Sprite 3 is the target; the hare in sprite 0 is a bystander that shows whether a shot
    // touches other places.
    showAnimal(3, c.kind);
    showAnimal(0, H);
    // The protector comes on a draw of 1. Any other value from 0 to 4 keeps the dialog away, which
    // the empty seen list confirms at the end.
    core::Random::instance().script({0}); // no protector this time
    shoot(3);

    EXPECT_EQ(core::Random::instance().scriptedLeft(), 0u);
    EXPECT_EQ(s.food(), c.foodAfter);
    EXPECT_EQ(w->wildlife().count(wildlife::AnimalKind::Hare), c.kind == H ? 11 : 12);
    EXPECT_EQ(w->wildlife().count(wildlife::AnimalKind::Moose), c.kind == M ? 3 : 4);
    EXPECT_EQ(w->wildlife().count(wildlife::AnimalKind::Bear), c.kind == B ? 9 : 10);
    EXPECT_EQ(w->items().countLabel(wildlife::AnimalKind::Hare)->caption(),
              QString::fromUtf8(c.kind == H ? "11 jänistä" : "12 jänistä"));
    EXPECT_EQ(w->items().countLabel(wildlife::AnimalKind::Moose)->caption(),
              QString::fromUtf8(c.kind == M ? "3 hirveä" : "4 hirveä"));
    EXPECT_EQ(w->items().countLabel(wildlife::AnimalKind::Bear)->caption(),
              QString::fromUtf8(c.kind == B ? "9 karhua" : "10 karhua"));
    EXPECT_EQ(w->items().AmmusLabel->caption(), "14");
    EXPECT_EQ(w->items().AmmusLabel->width(), 73);
    EXPECT_EQ(s.AnimalsShot, 1);
    EXPECT_TRUE(sprite(3)->isHidden());
    EXPECT_TRUE(sprite(3)->Picture().isNull());
    EXPECT_EQ(shown(0), H) << "only the animal shot goes";
    EXPECT_TRUE(seen.empty());
}

// A hare gives 15, a bear 25 and a moose 35, but only up to a limit of 70, 65 and 60. Above its
// limit the store is filled to 100 outright: a hare at 71 gives 100, not 86. Each kind has a row
// on the limit and one just above it.
INSTANTIATE_TEST_SUITE_P(Table, Shot,
                         testing::Values(ShotCase{H, 70, 85}, ShotCase{H, 71, 100}, ShotCase{B, 65, 90},
                                         ShotCase{B, 66, 100}, ShotCase{M, 60, 95}, ShotCase{M, 61, 100},
                                         ShotCase{M, 0, 35}));

TEST_F(WildlifeTest, NoShotWithoutShellsNorWithTheOtherButtons)
{
    ASSERT_TRUE(exposed);
    // With the sound files in place and opened, a silent shotgun means that no shot was fired and
    // not that its sound was missing.
    copyGameFile("SAHA.WAV");
    copyGameFile("KIRVES.WAV");
    copyGameFile("HAULIKKO.WAV");
    copyGameFile("LINTU.WAV");
    copyGameFile("VARIS.WAV");
    ASSERT_TRUE(w->sound().openSounds());
    audio::MediaPlayer *shotgun = w->items().WavePlayer[2];
    ASSERT_TRUE(shotgun->isOpen());
    showAnimal(2, M);
    // A 1 would bring the protector, so a shot fired by mistake would show twice: in the script
    // and in the list of dialogs.
    core::Random::instance().script({1});

    // Without shells both the left and the right button are tried; with shells back at 15 the
    // right and the middle one must still do nothing.
    w->state().setShells(0);
    shoot(2);
    pointAt(on(2));
    clickAt(on(2), Qt::RightButton);
    w->state().setShells(15);
    clickAt(on(2), Qt::RightButton);
    clickAt(on(2), Qt::MiddleButton);

    EXPECT_FALSE(shotgun->isPlaying());
    EXPECT_EQ(shown(2), M);
    EXPECT_EQ(w->wildlife().count(wildlife::AnimalKind::Moose), 4);
    EXPECT_EQ(w->state().food(), 50);
    EXPECT_EQ(w->state().AnimalsShot, 0);
    EXPECT_EQ(w->items().AmmusLabel->caption(), "15");
    EXPECT_EQ(core::Random::instance().scriptedLeft(), 1u) << "no draw for the protector";
    EXPECT_TRUE(seen.empty());

    // The same animal, now with shells and the left button. This shot has to succeed, which shows
    // that the clicks above did reach the animal and were refused.
    core::Random::instance().script({0});
    clickAt(on(2));
    EXPECT_TRUE(shotgun->isPlaying()) << "the shotgun sounds";
    EXPECT_EQ(w->wildlife().count(wildlife::AnimalKind::Moose), 3);
}

TEST_F(WildlifeTest, TheLastHareShownTwiceTakesTheCountBelowZero)
{
    ASSERT_TRUE(exposed);
    // The places do not share out the count: one hare may stand in two of them, and each shot
    // takes one off.
    w->wildlife().count(wildlife::AnimalKind::Hare) = 1;
    showAnimal(0, H);
    showAnimal(4, H);
    core::Random::instance().script({0, 0});
    shoot(0);
    EXPECT_EQ(w->wildlife().count(wildlife::AnimalKind::Hare), 0);
    EXPECT_EQ(w->items().countLabel(wildlife::AnimalKind::Hare)->caption(), QString::fromUtf8("0 jänistä"));
    shoot(4);
    // The count itself goes to -1, while the label keeps the 0 written by the first shot, as it
    // does for every negative count.
    EXPECT_EQ(w->wildlife().count(wildlife::AnimalKind::Hare), -1);
    EXPECT_EQ(w->items().countLabel(wildlife::AnimalKind::Hare)->caption(), QString::fromUtf8("0 jänistä"));
    // Two hares at 15 each on top of 50; the second gives its meat although the count was already
    // 0.
    EXPECT_EQ(w->state().food(), 80);
    EXPECT_EQ(w->items().AmmusLabel->caption(), "13");
}

TEST_F(WildlifeTest, OneShotInFiveBringsTheProtectorWithTheAnimalsStandingStill)
{
    ASSERT_TRUE(exposed);
    for (int draw = 0; draw < 5; ++draw) {
        SCOPED_TRACE(testing::Message() << "draw " << draw);
        // The clocks run before each shot. Otherwise neither their being stopped in the
        // protector's window nor their running afterwards would tell anything.
        w->KaynnistaTimerit();
        showAnimal(1, B);
        showAnimal(2, H);
        seen.clear();
        core::Random::instance().script({draw});
        shoot(1);
        // Just one of the five draws brings the window; on the others the game must go on with its
        // clocks untouched.
        if (draw != 1) {
            EXPECT_TRUE(seen.empty());
            EXPECT_TRUE(clocksRunning());
            continue;
        }
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].name, "SuojelijaFormi");
        EXPECT_EQ(seen[0].clocks, Clocks::Stopped) << "the timers, the smoke and the animals' frames";
        // These values were noted while the window was open: the bear is already gone and the hare
        // in sprite 2 is the one still shown.
        EXPECT_EQ(seen[0].animalsShown, 1) << "the other animal stays in its place, its picture kept";
        EXPECT_TRUE(clocksRunning()) << "the protector's window restarts the clocks";
    }
    // The fixture keeps the clocks stopped between steps, so the test leaves them that way.
    w->PysaytaTimerit();
}

// ---- The keyboard ----

TEST_F(WildlifeTest, SpaceShootsAsAClickDoesAndTheCursorLeavesForTheNearestAnimal)
{
    ASSERT_TRUE(exposed);
    struct Outcome {
        int hares, moose, bears, food, shells, shot;
        QString janis, ammus;
        bool hidden;
        // The defaulted comparison takes in every field, so one added to Outcome is compared
        // without further code.
        bool operator==(const Outcome &) const = default;
    };
    const auto outcome = [this] {
        const core::GameState &s = w->state();
        return Outcome{w->wildlife().count(wildlife::AnimalKind::Hare),
                       w->wildlife().count(wildlife::AnimalKind::Moose),
                       w->wildlife().count(wildlife::AnimalKind::Bear),
                       s.food(),
                       s.shells(),
                       s.AnimalsShot,
                       w->items().countLabel(wildlife::AnimalKind::Hare)->caption(),
                       w->items().AmmusLabel->caption(),
                       sprite(3)->isHidden()};
    };
    QWidget *panel = w->items().Panel10;
    std::array<Outcome, 2> got;
    for (int way = 0; way < 2; ++way) { // the mouse, then Space
        // Both ways start from the same numbers. The moose and bear counts need no reset, as a
        // hare is the only animal shot.
        w->wildlife().count(wildlife::AnimalKind::Hare) = 12;
        w->state().setFood(70);
        w->state().setShells(15);
        w->state().AnimalsShot = 0;
        showAnimal(3, H);
        core::Random::instance().script({0}); // no protector
        if (way == 0) {
            shoot(3);
        } else {
            // After the mouse round the pointer still lies where the hare stands. It is moved to
            // open ground so that the name in the box can only come from the key cursor.
            w->keyCursor().hide();
            pointAt({300, 460});
            QTest::keyClick(panel, Qt::Key_Right); // the only thing in the forest: the hare
            ASSERT_EQ(w->keyCursor().current(), sprite(3));
            EXPECT_EQ(w->items().InfoLabel->caption(), QString::fromUtf8("Jänis")) << "pointed at as by the mouse";
            // The other two animals appear after the cursor has settled on the hare; shown
            // earlier, they could have been picked by the arrow key.
            showAnimal(4, B); // 408, 432: the nearest to the hare at 112, 432
            showAnimal(0, M);
            QTest::keyClick(panel, Qt::Key_Space);
        }
        EXPECT_EQ(core::Random::instance().scriptedLeft(), 0u);
        got[std::size_t(way)] = outcome();
    }
    // The mouse shot is checked against fixed values first, 70 + 15, since two shots that both did
    // nothing would also compare equal.
    EXPECT_EQ(got[0].food, 85);
    EXPECT_TRUE(got[0].hidden);
    EXPECT_TRUE(got[1] == got[0]) << "the same shot";

    QCoreApplication::processEvents(); // the cursor leaves once the shot has run to its end
    EXPECT_EQ(w->keyCursor().current(), sprite(4));
    EXPECT_EQ(w->items().InfoLabel->caption(), "Karhu");
    // The placement hides every animal and shows some again: one shown again keeps the cursor.
    sprite(4)->hide();
    // Hidden and shown again before any event is handled. The cursor decides where to go only when
    // the event loop runs, and by then its animal is back.
    sprite(4)->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->keyCursor().current(), sprite(4));
    // This time the animal stays hidden when the events run, so the cursor has to move on, and the
    // moose in sprite 0 is the one remaining.
    sprite(4)->hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->keyCursor().current(), sprite(0)) << "the last one left";
}

TEST_F(WildlifeTest, NoKeyReachesTheForestAtNight)
{
    ASSERT_TRUE(exposed);
    showAnimal(2, M);
    QWidget *panel = w->items().Panel10;
    w->IsoKuvaPiiloon();
    // Right would bring up the cursor on the moose and Space would shoot it. A key that got
    // through would show in the cursor, in the count of 4 or in the 15 shells.
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_Space, Qt::Key_Right, Qt::Key_Return})
        QTest::keyClick(panel, k);
    EXPECT_FALSE(w->keyCursor().isShown());
    EXPECT_EQ(w->wildlife().count(wildlife::AnimalKind::Moose), 4);
    EXPECT_EQ(w->state().shells(), 15);
    w->IsoKuvaEsiin();
    // The same key on the same panel now works, so it was the night that held the keys back and
    // not a missing focus or an empty forest.
    QTest::keyClick(panel, Qt::Key_Right);
    EXPECT_TRUE(w->keyCursor().isShown()) << "in the morning the keys work";
    // The arrow keys on the side panel's buttons go to the forest; Space stays the button's.
    w->keyCursor().hide();
    // The button has the focus and gets the key itself, so the cursor can appear only if the
    // button's window passes the arrow on. The moose in sprite 2 is the one animal shown, which
    // makes it the expected target.
    w->items().Button2->setFocus();
    QTest::keyClick(w->items().Button2, Qt::Key_Left);
    EXPECT_TRUE(w->keyCursor().isShown());
    EXPECT_EQ(w->keyCursor().current(), sprite(2));
}
