// Tests of the forest: places and positions, planting, nightly growth, felling, the log pile and the information box.
// Pointer moves and clicks go through the window, so they reach whatever item a real pointer would.
#define QTEST_QPA_MOUSE_HANDLING
#include "forest/forest.h"
#include "forest/places.h"
#include "ui/keycursor.h"

#include "audio/mediaplayer.h"
#include "core/gamestate.h"
#include "core/random.h"
#include "core/sound.h"
#include "shell/peliformi.h"
#include "sprites/animimag.h"
#include "sprites/tranimag.h"
#include "ui/application.h"
#include "ui/cursors.h"
#include "ui/dialog.h"
#include "ui/gauge.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/panel.h"

#include "gamefixture.h"

#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <set>
#include <vector>

using forest::Kind;

namespace {

// Must be the same colour as the ui::clYellow that the fixture gives to SetTransparentColor.
// Otherwise the painted corners would count as drawn, and every test that points at a see-through
// corner would find a tree there.
constexpr QRgb kKey = 0xFFFFFF00; // yellow
// onPlace() steps 2 past this, to the point (10, 10) of a place. That is drawn in the smallest
// test tree, 47 by 25, but lies just outside a stump of 10 by 10, whose pixels run from 0 to 9.
constexpr int kCorner = 8;        // every test tree has a see-through top-left corner this big

// A picture of exactly the given size, its colour unique to (tag, w, h), with a see-through corner.
QImage testPicture(int tag, int w, int h, int corner)
{
    QImage img(w, h, QImage::Format_RGB32);
    // A birch of 49 by 50 with tag 2 gets red 20 + 80 = 100, green 110 and blue 149. qRgb keeps
    // the low byte of each part, so tag 6 gives red 260 - 256 = 4, still unlike tags 0 to 5. Blue
    // is at least 100, so the fill can never equal the yellow key.
    img.fill(qRgb(20 + 40 * tag, 60 + h, 100 + w % 50));
    // The bounds on w and h keep setPixel inside a picture smaller than the corner; a corner of 0
    // leaves the picture fully drawn.
    for (int y = 0; y < corner && y < h; ++y)
        for (int x = 0; x < corner && x < w; ++x)
            img.setPixel(x, y, kKey);
    return img;
}

// The widths by which the forest tells the kinds apart, as the predicate test below expects of
// kindOf. Changing one here without the forest's own value would make a planted tree count as
// another kind or as none.
int widthOf(Kind k)
{
    switch (k) {
    case Kind::Kuusi: return 50;
    case Kind::Koivu: return 49;
    case Kind::Kataja: return 48;
    case Kind::Manty: return 47;
    case Kind::None: break;
    }
    // An empty place is 30 wide, the size that setEmpty() and emptyAll() give it.
    return 30;
}

forest::Pictures testPictures()
{
    forest::Pictures p;
    for (int s = 1; s <= 6; ++s) {
        // Source 1 is the full-grown tree of 50 and source 6 the seedling of 25, in steps of 5.
        // setTree() turns this round: a height of 45 gives (55 - 45) / 5 = source 2.
        const int h = 55 - 5 * s;
        p.kuusi[s - 1] = testPicture(1, 50, h, kCorner);
        p.koivu[s - 1] = testPicture(2, 49, h, kCorner);
        p.kataja[s - 1] = testPicture(3, 48, h, kCorner);
        p.manty[s - 1] = testPicture(4, 47, h, kCorner);
    }
    // The stump's picture is 11 high, while a place felled by the player is cut down to 10 by 10.
    // That one pixel is how the forest tells a felled stump from a raid's, so the picture must not
    // be made 10 high.
    p.kanto = testPicture(5, 10, 11, 0);
    for (int n = 1; n <= 10; ++n)
        p.tukki[n - 1] = testPicture(n % 6, 70, 55, 10);
    // A tag for each bar picture gives each its own colour, so a comparison of images shows which
    // one the box took. Size alone would not tell, as all are 89 by 73.
    int tag = 0;
    for (QImage *bar : {&p.barKuusi, &p.barKoivu, &p.barKataja, &p.barManty, &p.barKanto, &p.barMokki, &p.barTukit})
        *bar = testPicture(tag++, 89, 73, 0);
    return p;
}

// Counts s from 1 to 6, as the draws do, and returns a reference into p, which must therefore
// outlive the use. Kind::None gives the empty picture, which testPictures() leaves unset.
const QImage &source(const forest::Pictures &p, Kind k, int s)
{
    switch (k) {
    case Kind::Kuusi: return p.kuusi[s - 1];
    case Kind::Koivu: return p.koivu[s - 1];
    case Kind::Kataja: return p.kataja[s - 1];
    case Kind::Manty: return p.manty[s - 1];
    case Kind::None: break;
    }
    return p.tyhja;
}

// A small main window: the forest panel with the background, cabin, pile and the 93 places stacked as
// in the game, a side panel with the information box, the logs label and the firewood gauge.
class ForestTest : public testing::Test {
protected:
    // Builds from the bottom up: the widgets, then the state and the sound that work on them, then
    // the forest that is given all of these. Qt puts a later child above an earlier sibling, so
    // the order of creation in panel10 is also the stacking: background, cabin, pile, places.
    ForestTest()
    {
        window.resize(800, 560);
        panel10 = new ui::Panel(&window, "Panel10");
        panel10->setGeometry(8, 8, 633, 473);
        image1 = new ui::Image(panel10, "Image1");
        image1->setGeometry(1, 0, 631, 480);
        talo = new TTranImage(panel10);
        talo->setObjectName("TaloImage");
        talo->SetTransparentColor(ui::clYellow);
        talo->SetBitMap(testPicture(6, 74, 61, 10));
        talo->move(190, 197);
        tukki = new TTranImage(panel10);
        tukki->setObjectName("TukkiImage");
        tukki->SetTransparentColor(ui::clYellow);
        tukki->move(160, 264);
        // The logs label starts at "0", and with no logs the pile is not shown.
        tukki->hide();
        items << image1 << talo << tukki;

        // Not places: the walk takes only transparent images named "PuuKuva…".
        auto *decoy = new ui::Label(&window, "PuuKuva999");
        decoy->hide();
        items << decoy;

        // kPlaces gives both the stacking and the order in the item list. The fill tests hand out
        // their draws by that order, and the pointer tests rely on a later place lying above an
        // earlier one, with place 55 on top.
        for (std::size_t i = 0; i < forest::kPlaces.size(); ++i) {
            const forest::PlaceBase &b = forest::kPlaces[i];
            auto *p = new TTranImage(panel10);
            p->setObjectName(forest::placeName(b.number));
            p->SetTransparentColor(ui::clYellow);
            p->move(b.left, b.top);
            placesInOrder.push_back(p);
            items << p;
        }

        auto *side = new ui::Panel(&window, "Panel1");
        side->setGeometry(664, 8, 121, 265);
        infoPanel = new ui::Panel(side, "InfoPanel");
        infoPanel->setGeometry(8, 88, 105, 129);
        infoLabel = new ui::Label(infoPanel, "InfoLabel", "-");
        infoLabel->setGeometry(8, 9, 89, 17);
        infoImage = new TTranImage(infoPanel);
        infoImage->setObjectName("InfoImage");
        infoImage->SetTransparentColor(ui::clYellow);
        infoImage->setGeometry(8, 32, 89, 73);
        hippo = new ui::Gauge(infoPanel, "HippoGauge");
        hippo->setGeometry(8, 112, 89, 9);
        hippo->setProgress(100);
        hippo->setForeColor(ui::clGreen);
        kaadetut = new ui::Label(&window, "KaadetutLabel", "0");
        kaadetut->move(600, 520);
        polttopuu = new ui::Gauge(&window, "PolttopuuGauge");
        polttopuu->setGeometry(16, 522, 177, 20);
        polttopuu->setProgress(100);

        // The state works on the very widgets that the tests read, so a caption or progress
        // checked later is what the game code itself wrote.
        core::StateItems si;
        si.kaadetutLabel = kaadetut;
        si.polttopuuGauge = polttopuu;
        si.hippoGauge = hippo;
        si.infoPanel = infoPanel;
        si.panel10 = panel10;
        state = std::make_unique<core::GameState>(si);
        // The basic saw takes 3 off the hit gauge at each stroke; tests that name no tool count on
        // that, as in 100 to 97 for one click.
        state->CurrentTool = "Perussaha";
        pics = testPictures();

        forest::Items it;
        it.itemList = &items;
        it.image1 = image1;
        it.taloImage = talo;
        it.tukkiImage = tukki;
        it.infoPanel = infoPanel;
        it.infoLabel = infoLabel;
        it.infoImage = infoImage;
        it.hippoGauge = hippo;
        // Players that were never opened stay silent; what the forest asked of them is counted.
        for (auto &p : players)
            p = std::make_unique<audio::MediaPlayer>(audio::MediaPlayer::DeviceType::WaveAudio);
        // Index 0 is the music player, so the saw is players[1] and the axe players[2], the first
        // two entries of the array passed to Sound below. Stops are counted on the saw's player
        // alone, so that one call stopping several players adds one.
        QObject::connect(players[1].get(), &audio::MediaPlayer::playRequested, [this] { ++saws; });
        QObject::connect(players[2].get(), &audio::MediaPlayer::playRequested, [this] { ++axes; });
        QObject::connect(players[1].get(), &audio::MediaPlayer::stopRequested, [this] { ++stops; });
        sound = std::make_unique<core::Sound>(players[0].get(),
                                              std::array<audio::MediaPlayer *, 5>{players[1].get(), players[2].get(),
                                                                                  players[3].get(), players[4].get(),
                                                                                  players[5].get()},
                                              nullptr);
        metsa = std::make_unique<forest::Forest>(it, pics, *state, *sound);
        metsa->bindHandlers();

        window.show();
        infoPanel->hide();
        // Stored and not asserted here, because a fatal gtest assertion cannot be used in a
        // constructor. Tests that use the pointer or the keys assert it first, since input sent to
        // a window not yet on the screen proves nothing.
        exposed = QTest::qWaitForWindowExposed(&window);
        // Qt drops a move to where the pointer already is: start every test off the forest.
        QTest::mouseMove(&window, QPoint(790, 550));
    }
    // The generator is one instance shared by the whole test program. Draws left over from a
    // failed test would otherwise be the first ones the next test gets.
    ~ForestTest() override { core::Random::instance().clearScript(); }

    TTranImage *place(int n) { return metsa->place(n); }
    // Takes heights of 25 to 50 in steps of 5; another height would pick a picture of another size
    // or run outside the array. The place takes the picture's size but keeps its position, so the
    // tree is not raised to its lower edge.
    void setTree(int n, Kind k, int height) { place(n)->SetBitMap(source(pics, k, (55 - height) / 5)); }
    // An empty place is 30 by 30 with no picture. The size must be set as well, since the forest
    // judges a place by its size alone.
    void setEmpty(int n)
    {
        place(n)->SetBitMap(QImage());
        place(n)->resize(30, 30);
    }
    // Pass 10 for a stump the player left and 11 for a raid's. The resize has to follow SetBitMap,
    // which gives the place the picture's own height of 11.
    void setStump(int n, int height)
    {
        place(n)->SetBitMap(pics.kanto);
        place(n)->resize(10, height);
    }
    // Clears pictures and sizes but not positions: a place that a felling or a test has moved
    // stays where it was moved to.
    void emptyAll()
    {
        for (TTranImage *p : placesInOrder)
            p->SetBitMap(QImage()), p->resize(30, 30);
    }
    QSize size(int n) { return place(n)->size(); }

    // The pointer at a point of the forest panel, delivered to whatever lies topmost there.
    void pointAt(QPoint panelPoint) { QTest::mouseMove(panel10, panelPoint); }
    void clickAt(QPoint panelPoint, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseClick(panel10, b, {}, panelPoint);
    }
    // A drawn pixel of a place, well inside its picture.
    QPoint onPlace(int n) { return place(n)->geometry().topLeft() + QPoint(kCorner + 2, kCorner + 2); }

    // Members are destroyed in reverse order, so the forest goes first, then the sound, the
    // players and the state it uses, and last this window with all its child widgets. Keep the
    // window at the top and the forest below what it works on.
    QWidget window;
    ui::Panel *panel10;
    ui::Image *image1;
    TTranImage *talo, *tukki;
    std::vector<TTranImage *> placesInOrder;
    ui::Panel *infoPanel;
    ui::Label *infoLabel;
    TTranImage *infoImage;
    ui::Gauge *hippo;
    ui::Label *kaadetut;
    ui::Gauge *polttopuu;
    QList<QObject *> items;
    std::unique_ptr<core::GameState> state;
    std::array<std::unique_ptr<audio::MediaPlayer>, 6> players; // MidPlayer, WavePlayer1 … 5
    std::unique_ptr<core::Sound> sound;
    forest::Pictures pics;
    std::unique_ptr<forest::Forest> metsa;
    int saws = 0, axes = 0, stops = 0;
    bool exposed = false;
};

// The small window's forest with the keyboard's cursor over its places; every place empty to begin with.
class KeyForest : public ForestTest {
protected:
    // Starting from an empty forest lets startOn() decide where the cursor appears, as it then
    // plants the one tree standing.
    KeyForest()
    {
        freshCursor();
        emptyAll();
    }
    // A cursor that has not stood anywhere yet.
    void freshCursor()
    {
        // Deletes the old cursor before making the next, so that two never answer the same key or
        // draw two frames. The pointer is null the first time, which delete allows; the last
        // cursor is left to its parent, the panel.
        delete cursor;
        // The condition under which keys count: the forest open to its full height of 473, as the
        // fixture sets it, and no modal window up. NoKeyReachesAClosedForestNorOneUnderAWindow
        // breaks each half in turn.
        cursor = new ui::KeyCursor(panel10,
                                   [this] { return panel10->height() == 473 && !QApplication::activeModalWidget(); });
        metsa->joinKeyCursor(*cursor);
    }

    void key(Qt::Key k) { QTest::keyClick(panel10, k); }
    // The first key shows the cursor on the thing nearest the middle: with one tree only, on that tree.
    void startOn(int n, Kind kind = Kind::Kuusi, int height = 50)
    {
        // Plant other trees after this call, not before: a tree nearer the middle would take the
        // cursor instead. The arrow key merely shows the frame and does not move it, so its
        // direction does not matter.
        setTree(n, kind, height);
        key(Qt::Key_Right);
        ASSERT_EQ(at(), n);
    }
    // Looks the frame up by name each time, because freshCursor() replaces the cursor and a kept
    // pointer could be stale. A frame that does not exist counts as not shown.
    bool frameShown() const
    {
        const auto *f = panel10->findChild<QWidget *>("KeyCursorFrame");
        return f && f->isVisible();
    }
    // Gives 0 when the cursor stands on nothing, and also when it stands on something that is no
    // place, since placeNumber() answers 0 for such a name.
    int at() const { return cursor->current() ? forest::placeNumber(cursor->current()->objectName()) : 0; }

    ui::KeyCursor *cursor = nullptr; // the panel's
};

} // namespace

// ---- Places, positions and the predicates ----

TEST(ForestPlaces, TableHoldsTheNinetyThreePlacesInStackingOrder)
{
    // The runs add up to 10 + 16 + 4 + 15 + 47 + 1 = 93. Place 55 stands out of its numeric order
    // at the end, which makes it the topmost.
    const std::vector<int> order = [] {
        std::vector<int> v{2, 5, 8, 7, 4, 9, 10, 11, 12, 13};
        for (int n = 15; n <= 30; ++n)
            v.push_back(n);
        for (int n : {32, 33, 35, 37})
            v.push_back(n);
        for (int n = 39; n <= 53; ++n)
            v.push_back(n);
        for (int n = 56; n <= 102; ++n)
            v.push_back(n);
        v.push_back(55);
        return v;
    }();
    // Fatal on purpose: with tables of unequal length the loop below would read past the end of
    // one of them.
    ASSERT_EQ(order.size(), forest::kPlaces.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(forest::kPlaces[i].number, order[i]) << "position " << i;
    // An index into the table and not a place number: it has to be 92, the last position, where
    // place 55 stands.
    EXPECT_EQ(forest::kPlaces[forest::kAnimalsBeforePlace].number, 55);
    // Nine numbers between 1 and 102 are not used, and 102 - 9 = 93 places. 103 tests the upper
    // end.
    for (int missing : {1, 3, 6, 14, 31, 34, 36, 38, 54, 103})
        EXPECT_EQ(forest::placeBase(missing), nullptr) << missing;
    // A sample of base positions across the table.
    struct Base {
        int n, left, top;
    };
    for (Base b : {Base{2, 40, 32}, Base{30, 32, 424}, Base{55, 288, 152}, Base{75, 568, 272}, Base{102, 576, 400}}) {
        const forest::PlaceBase *p = forest::placeBase(b.n);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->left, b.left) << b.n;
        EXPECT_EQ(p->top, b.top) << b.n;
    }
}

// 0 is never a place's number, so it serves as the answer for "no place". A leading zero, a number
// missing from the table, a bare prefix and another item's name all have to give it.
TEST(ForestPlaces, NamesAreReadExactly)
{
    EXPECT_EQ(forest::placeNumber("PuuKuva2"), 2);
    EXPECT_EQ(forest::placeNumber("PuuKuva102"), 102);
    EXPECT_EQ(forest::placeNumber("PuuKuva02"), 0);
    EXPECT_EQ(forest::placeNumber("PuuKuva3"), 0);
    EXPECT_EQ(forest::placeNumber("PuuKuva"), 0);
    EXPECT_EQ(forest::placeNumber("TaloImage"), 0);
}

TEST(ForestPlaces, PredicatesReadOnlyTheSize)
{
    struct Case {
        int w, h;
        bool tree, stump, felledStump, refill, bigBirch;
        Kind kind;
    };
    // Width decides the kind and height the rest. Both stumps may be refilled, but the one of 10
    // by 10 alone counts as felled, and 49 by 50 alone is a big birch: 5 less in height or 1 less
    // in width is not.
    const Case cases[] = {
        {30, 30, false, false, false, true, false, Kind::None},
        {50, 25, true, false, false, false, false, Kind::Kuusi}, // a seedling is a tree
        {49, 50, true, false, false, false, true, Kind::Koivu},
        {49, 45, true, false, false, false, false, Kind::Koivu},
        {48, 50, true, false, false, false, false, Kind::Kataja},
        {47, 35, true, false, false, false, false, Kind::Manty},
        {10, 10, false, true, true, true, false, Kind::None},
        {10, 11, false, true, false, true, false, Kind::None}, // the raid's stump
    };
    // A bare widget without any picture, so a predicate that looked at more than the size could
    // not give these answers.
    QWidget w;
    for (const Case &c : cases) {
        w.resize(c.w, c.h);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(forest::holdsTree(w), c.tree);
        EXPECT_EQ(forest::isStump(w), c.stump);
        EXPECT_EQ(forest::isFelledStump(w), c.felledStump);
        EXPECT_EQ(forest::mayRefill(w), c.refill);
        EXPECT_EQ(forest::isBigBirch(w), c.bigBirch);
        EXPECT_EQ(forest::kindOf(w), c.kind);
    }
}

TEST_F(ForestTest, PositionsGoBackToBaseAndTreesAlignOnTheirLowerEdges)
{
    emptyAll();
    setTree(2, Kind::Kuusi, 50);
    setTree(4, Kind::Koivu, 25);
    setTree(5, Kind::Manty, 40);
    setStump(7, 10);
    // Shifts every place, so that one left out by the call below would show up 7 to the right and
    // 33 too high.
    for (TTranImage *p : placesInOrder)
        p->move(p->x() + 7, p->y() - 33);
    metsa->PaivitaPuukuvienPaikat();
    for (const forest::PlaceBase &b : forest::kPlaces)
        EXPECT_EQ(place(b.number)->pos(), QPoint(b.left, b.top)) << b.number;
    EXPECT_EQ(size(2), QSize(50, 50)) << "sizes stay";

    metsa->TasaaPuidenAlareunat();
    // A tree is raised by its height less 25, so that all stand on one line. At 50 high, place 2
    // goes from 32 up to 7; at 25, place 4 does not move; at 40, place 5 goes up by 15, from 24 to
    // 9.
    EXPECT_EQ(place(2)->pos(), QPoint(40, 32 - 25));
    EXPECT_EQ(place(4)->pos(), QPoint(120, 24));
    EXPECT_EQ(place(5)->pos(), QPoint(160, 24 - 15));
    EXPECT_EQ(place(7)->pos(), QPoint(16, 72)) << "stumps stay at the base";
    EXPECT_EQ(place(8)->pos(), QPoint(80, 64)) << "empty places stay at the base";
    // The + 1 is needed because QRect::bottom() gives the last row inside the rectangle, one less
    // than top plus height.
    for (int n : {2, 4, 5})
        EXPECT_EQ(place(n)->geometry().bottom() + 1, forest::placeBase(n)->top + 25) << n;
}

// ---- Planting ----

struct Draw {
    int r;
    Kind kind; // None: empty
    int source;
};
std::ostream &operator<<(std::ostream &os, const Draw &d) { return os << "r=" << d.r; }

class StartFill : public ForestTest, public testing::WithParamInterface<Draw> {};

TEST_P(StartFill, DrawGivesStateAndRaise)
{
    const Draw d = GetParam();
    // A tree that is also hidden shows two things at once: the first fill replaces what already
    // stands, and it makes the place visible again.
    setTree(2, Kind::Koivu, 50); // the fill takes every place, trees included
    place(2)->hide();
    // A zero draws an empty place, so only the first draw matters to the test. Having exactly one
    // for each of the 93 places lets scriptedLeft() show both too many and too few.
    std::vector<int> draws(forest::kPlaces.size(), 0);
    draws[0] = d.r; // place 2 comes first in the item list
    core::Random::instance().script(draws);
    metsa->RandomTaytaPuuKuvat();
    EXPECT_EQ(core::Random::instance().scriptedLeft(), 0u) << "one draw per place, none for anything else";

    TTranImage *p = place(2);
    EXPECT_FALSE(p->isHidden());
    if (d.kind == Kind::None) {
        EXPECT_EQ(p->size(), QSize(30, 30));
        EXPECT_TRUE(p->BitMap().isNull());
        // The raise follows the same rule as a tree's, height less 25: an empty place is 30 high,
        // so 30 - 25 = 5.
        EXPECT_EQ(p->pos(), QPoint(40, 32 - 5)) << "an empty place is raised by 5 too";
    } else {
        const int h = 55 - 5 * d.source;
        EXPECT_EQ(p->size(), QSize(widthOf(d.kind), h));
        EXPECT_EQ(p->BitMap(), source(pics, d.kind, d.source));
        // For draw 22, a birch of source 2, the height is 45 and the top goes from 32 to 12. The
        // lower edge is then 12 + 45 = 57, the same as a seedling's 32 + 25.
        EXPECT_EQ(p->pos(), QPoint(40, 32 - (h - 25)));
        EXPECT_EQ(p->geometry().bottom() + 1, 32 + 25);
    }
}

std::vector<Draw> startDraws()
{
    std::vector<Draw> v;
    const Kind kinds[] = {Kind::Kuusi, Kind::Koivu, Kind::Kataja, Kind::Manty};
    // The tens choose the kind and the units the source: draw 34 is the third kind, kataja, with
    // source 4 and so 55 - 20 = 35 high.
    for (int k = 0; k < 4; ++k)
        for (int s = 1; s <= 6; ++s)
            v.push_back({10 * (k + 1) + s, kinds[k], s});
    // The edges of the table: units of 0 and 7 on both sides of 1 to 6, and tens of 0 and 5 on
    // both sides of 1 to 4. All of them must leave the place empty.
    for (int r : {0, 1, 10, 17, 20, 27, 30, 40, 47, 50, 56, 99})
        v.push_back({r, Kind::None, 0});
    return v;
}

INSTANTIATE_TEST_SUITE_P(Table, StartFill, testing::ValuesIn(startDraws()),
                         [](const auto &info) { return QString("r%1").arg(info.param.r).toStdString(); });

TEST_F(ForestTest, StartFillWalksTheItemListInOrder)
{
    // Draws 11, 21, 31, 41, 11, … in list order: the n-th draw goes to the n-th place of the stack.
    const int cycle[] = {11, 21, 31, 41};
    // Four draws for four different widths, repeated, so a place that is skipped or taken out of
    // order shifts the widths of those after it.
    std::vector<int> draws;
    for (std::size_t i = 0; i < placesInOrder.size(); ++i)
        draws.push_back(cycle[i % 4]);
    core::Random::instance().script(draws);
    metsa->RandomTaytaPuuKuvat();
    const int widths[] = {50, 49, 48, 47};
    for (std::size_t i = 0; i < placesInOrder.size(); ++i)
        EXPECT_EQ(placesInOrder[i]->width(), widths[i % 4]) << placesInOrder[i]->objectName().toStdString();
    // The last place has index 92, and 92 % 4 = 0, so it gets draw 11 and is 50 wide.
    EXPECT_EQ(place(55)->width(), widths[92 % 4]) << "place 55 is the last";
}

class NightFill : public ForestTest, public testing::WithParamInterface<Draw> {};

TEST_P(NightFill, DrawGivesSeedlingOrEmptyAtTheBase)
{
    const Draw d = GetParam();
    emptyAll();
    setTree(2, Kind::Kuusi, 45); // first in the list but takes no draw
    setStump(5, 11);             // a raid's stump takes the first draw
    place(5)->hide();
    // One draw less than there are places, because the tree in place 2 takes none. The first draw
    // therefore goes to place 5, the second in the list.
    std::vector<int> draws(forest::kPlaces.size() - 1, 0);
    draws[0] = d.r;
    core::Random::instance().script(draws);
    metsa->TaytaTyhjatPuukuvat();
    EXPECT_EQ(core::Random::instance().scriptedLeft(), 0u);

    EXPECT_EQ(size(2), QSize(50, 45)) << "trees are never touched";
    TTranImage *p = place(5);
    EXPECT_FALSE(p->isHidden());
    // Unlike the first fill, the night's fill neither moves nor raises a place. A seedling of 25
    // needs no raise, and an empty place stays at its base top of 24.
    EXPECT_EQ(p->pos(), QPoint(160, 24)) << "the position is not changed";
    if (d.kind == Kind::None) {
        EXPECT_EQ(p->size(), QSize(30, 30));
        EXPECT_TRUE(p->BitMap().isNull());
    } else {
        // Whatever the kind, the night plants source 6, the seedling of 25; the draw chooses the
        // kind alone.
        EXPECT_EQ(p->size(), QSize(widthOf(d.kind), 25));
        EXPECT_EQ(p->BitMap(), source(pics, d.kind, 6));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, NightFill,
                         testing::Values(Draw{1, Kind::Kuusi, 6}, Draw{2, Kind::Koivu, 6}, Draw{3, Kind::Kataja, 6},
                                         Draw{4, Kind::Manty, 6}, Draw{0, Kind::None, 0}, Draw{5, Kind::None, 0},
                                         Draw{49, Kind::None, 0}),
                         [](const auto &info) { return QString("r%1").arg(info.param.r).toStdString(); });

TEST_F(ForestTest, NightFillTakesFelledStumpsAndLeavesEveryTree)
{
    emptyAll();
    const Kind kinds[] = {Kind::Kuusi, Kind::Koivu, Kind::Kataja, Kind::Manty};
    int i = 0;
    // Heights of 25, 30, 35 and 40 go to the first four places. None of these trees may take a
    // draw, so 93 - 4 = 89 are scripted and the first falls to the stump in place 4.
    for (int n : {2, 5, 8, 7}) { // the first four in the list: one tree of each kind and a size each
        setTree(n, kinds[i], 25 + 5 * i);
        ++i;
    }
    setStump(4, 10);
    std::vector<int> draws(forest::kPlaces.size() - 4, 0);
    draws[0] = 4; // place 4 is the first place left to draw
    core::Random::instance().script(draws);
    metsa->TaytaTyhjatPuukuvat();
    EXPECT_EQ(core::Random::instance().scriptedLeft(), 0u);
    EXPECT_EQ(size(4), QSize(47, 25));
    i = 0;
    for (int n : {2, 5, 8, 7}) {
        EXPECT_EQ(size(n), QSize(widthOf(kinds[i]), 25 + 5 * i)) << n;
        ++i;
    }
}

// ---- Nightly growth ----

TEST_F(ForestTest, ALoneTreeGrowsFiveANightUpToFifty)
{
    emptyAll();
    setTree(2, Kind::Koivu, 25);
    for (int night = 1; night <= 6; ++night) {
        metsa->KasvataPuita();
        // From 25 the tree reaches 50 on the fifth night; the sixth night checks that it stops
        // there.
        const int h = std::min(25 + 5 * night, 50);
        ASSERT_EQ(size(2), QSize(49, h)) << "night " << night;
        EXPECT_EQ(place(2)->BitMap(), source(pics, Kind::Koivu, (55 - h) / 5));
    }
}

// One pair of places for the growth test. Blocking goes one way, from the place that might grow to
// what its own entry lists, so swapping tree and other may turn the answer round, as the rows for
// 19 and 20 show.
struct Blocking {
    int tree;  // the place that might grow
    int other; // another place
    int otherW, otherH;
    bool grows;
};
std::ostream &operator<<(std::ostream &os, const Blocking &b)
{
    return os << "place " << b.tree << ", place " << b.other << " " << b.otherW << "x" << b.otherH;
}

class Growth : public ForestTest, public testing::WithParamInterface<Blocking> {};

TEST_P(Growth, OnlyListedTreesBlock)
{
    const Blocking b = GetParam();
    emptyAll();
    setTree(b.tree, Kind::Kuusi, 40);
    // The width of the other place says what to put there: 50 plants a kuusi, another width of 40
    // or more a manty, and a smaller one a stump of the given height.
    if (b.otherW >= 40)
        setTree(b.other, b.otherW == 50 ? Kind::Kuusi : Kind::Manty, b.otherH);
    else
        setStump(b.other, b.otherH);
    // Asks the predicate first and then runs the night, so the two must agree. At 40 the tree has
    // room to grow to 45, and only the neighbour can hold it back.
    EXPECT_EQ(metsa->VoikoKasvaa(place(b.tree)), b.grows);
    metsa->KasvataPuita();
    EXPECT_EQ(size(b.tree).height(), b.grows ? 45 : 40);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Growth,
    testing::Values(Blocking{2, 7, 47, 25, false},   // a seedling in a listed place blocks
                    Blocking{2, 8, 50, 50, false},   // and so does a big tree
                    Blocking{2, 7, 10, 10, true},    // a felled stump never blocks (and is gone by morning)
                    Blocking{2, 7, 10, 11, true},    // nor does a raid's stump
                    Blocking{20, 19, 50, 30, false}, // 20 lists 19 …
                    Blocking{19, 20, 50, 30, true},  // … but 19 does not list 20
                    Blocking{41, 42, 50, 50, true},  // neighbours on the panel, not in the table
                    Blocking{42, 41, 50, 50, true}, Blocking{29, 26, 47, 25, false}, // place 29 lists 26, 27, 28, 30
                    Blocking{29, 30, 47, 25, false}, Blocking{29, 25, 47, 50, true}, Blocking{26, 29, 47, 25, false},
                    Blocking{66, 74, 50, 25, false},  // the longest list, its last entry
                    Blocking{75, 57, 50, 25, false}), // a listed place far away
    [](const auto &info) {
        const Blocking &b = info.param;
        return QString("p%1_by%2_%3x%4").arg(b.tree).arg(b.other).arg(b.otherW).arg(b.otherH).toStdString();
    });

// The whole table, as the game lists it: for every place, a tree in exactly the listed places stops
// its growth, one anywhere else does not. Place 29 has no entry of its own; it takes the places that
// list it.
TEST_F(ForestTest, EveryPlaceIsStoppedByItsListedNeighboursAndNoOther)
{
    // Not symmetric, so do not complete it by mirroring: 20 lists 19, but 19 does not list 20; 66
    // lists 50 and 75 lists 57, and neither is listed in return. A change here has to follow the
    // forest's own table entry by entry.
    const std::map<int, std::set<int>> listed{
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
        {29, {26, 27, 28, 30}},
    };
    // One entry for each place. A place missing from this list would otherwise not be tried at
    // all.
    ASSERT_EQ(listed.size(), forest::kPlaces.size());
    emptyAll();
    for (const auto &[number, neighbours] : listed) {
        setTree(number, Kind::Kuusi, 40);
        for (const forest::PlaceBase &other : forest::kPlaces) {
            if (other.number == number)
                continue;
            // A seedling is the smallest tree, so this also shows that size plays no part in
            // blocking. Exactly one other place is planted at a time and cleared again, which ties
            // each answer to a single pair.
            setTree(other.number, Kind::Manty, 25);
            EXPECT_EQ(metsa->VoikoKasvaa(place(number)), !neighbours.count(other.number))
                << "place " << number << " with a seedling in place " << other.number;
            setEmpty(other.number);
        }
        setEmpty(number);
    }
}

TEST_F(ForestTest, NightEmptiesFelledStumpsAndLeavesRaidStumps)
{
    emptyAll();
    setStump(2, 10);
    setStump(4, 11);
    // Where a kuusi of 50 felled at the base (40, 32) leaves its stump: 40 + 16 across and 32 + 50
    // - 10 down.
    place(2)->move(56, 72);
    metsa->KasvataPuita();
    EXPECT_EQ(size(2), QSize(30, 30));
    EXPECT_TRUE(place(2)->BitMap().isNull());
    EXPECT_EQ(size(4), QSize(10, 11));
    EXPECT_EQ(place(4)->BitMap(), pics.kanto);
    EXPECT_FALSE(metsa->VoikoKasvaa(place(2))) << "nothing grows out of an empty place";
    // The night changes what the place holds, but this call is what takes it back from the stump's
    // position to its base. Without it the next tree would stand at the old stump.
    metsa->PaivitaPuukuvienPaikat();
    EXPECT_EQ(place(2)->pos(), QPoint(40, 32)) << "the moved stump's place is back at its base";
}

// ---- Felling ----

struct ToolCase {
    const char *tool;
    int strokes;
    bool saw;
};
std::ostream &operator<<(std::ostream &os, const ToolCase &t) { return os << t.tool; }

class Felling : public ForestTest, public testing::WithParamInterface<ToolCase> {};

// The gauge starts at 100 and the tree falls when it drops below 7. The basic saw takes 3 a
// stroke: 31 strokes leave 7 and the tree stands, the 32nd leaves 4. The basic axe takes 4, the
// big saw 5 and the big axe 6, which gives 24, 19 and 16 strokes.
TEST_P(Felling, ToolsStrokeCount)
{
    ASSERT_TRUE(exposed);
    const ToolCase t = GetParam();
    state->CurrentTool = t.tool;
    emptyAll();
    setTree(2, Kind::Kuusi, 45);
    // The pointer has to come first: it sets OverTree and shows the box, and without both a click
    // is no stroke.
    pointAt(onPlace(2));
    ASSERT_EQ(state->OverTree, 1);
    // Taken once, because onPlace() follows the place, and the place moves and shrinks when the
    // tree falls.
    const QPoint at = onPlace(2);
    for (int i = 1; i < t.strokes; ++i)
        clickAt(at);
    EXPECT_EQ(size(2), QSize(50, 45)) << "still standing after " << t.strokes - 1;
    EXPECT_GE(hippo->progress(), 7);
    clickAt(at);
    EXPECT_EQ(size(2), QSize(10, 10)) << "fallen at " << t.strokes;
    EXPECT_LT(hippo->progress(), 7);
    EXPECT_EQ(t.saw ? saws : axes, t.strokes);
    EXPECT_EQ(t.saw ? axes : saws, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, Felling,
                         testing::Values(ToolCase{"Perussaha", 32, true}, ToolCase{"Peruskirves", 24, false},
                                         ToolCase{"Iso saha", 19, true}, ToolCase{"Iso kirves", 16, false}),
                         [](const auto &info) { return std::to_string(info.param.strokes) + "strokes"; });

TEST_F(ForestTest, GaugeColourBands)
{
    ASSERT_TRUE(exposed);
    struct Check {
        const char *tool;
        int progress;
        ui::TColor colour;
    };
    // The colour after the stroke that leaves the gauge at progress; exactly 50 and 20 keep the colour.
    const Check checks[] = {
        {"Perussaha", 52, ui::clGreen},    {"Perussaha", 49, ui::clYellow},  {"Perussaha", 22, ui::clYellow},
        {"Perussaha", 19, ui::clRed},      {"Peruskirves", 52, ui::clGreen}, {"Peruskirves", 48, ui::clYellow},
        {"Peruskirves", 20, ui::clYellow}, {"Peruskirves", 16, ui::clRed},   {"Iso saha", 55, ui::clGreen},
        {"Iso saha", 50, ui::clGreen},     {"Iso saha", 45, ui::clYellow},   {"Iso saha", 25, ui::clYellow},
        {"Iso saha", 20, ui::clYellow},    {"Iso saha", 15, ui::clRed},
    };
    emptyAll();
    setTree(2, Kind::Manty, 50);
    QString tool;
    for (const Check &c : checks) {
        // The rows of one tool must come together with falling progress, because the gauge can
        // only be worn down. A change of tool goes over open ground, which puts the gauge back to
        // 100.
        if (tool != c.tool) {
            tool = c.tool;
            state->CurrentTool = tool;
            pointAt({3, 3}); // open ground puts the gauge back to full and green
            pointAt(onPlace(2));
        }
        // Stops at the first value not above the wanted one, so each row must be a value the tool
        // really lands on. The basic saw gives 100 - 16 * 3 = 52 and then 49. All the rows stay at
        // 7 or more, so the tree stands throughout.
        while (hippo->progress() > c.progress)
            clickAt(onPlace(2));
        ASSERT_EQ(hippo->progress(), c.progress) << c.tool;
        EXPECT_EQ(hippo->foreColor(), c.colour) << c.tool << " at " << c.progress;
    }

    // Landing on exactly 50 or 20 leaves whatever colour the bar had, even one no band gives.
    struct Boundary {
        const char *tool;
        int from, to;
    };
    // The big saw takes 5 and the basic axe 4, so one stroke lands exactly on the boundary: 55 to
    // 50, 54 to 50, 25 to 20 and 24 to 20. Blue is no band's colour, so its survival shows that
    // the stroke set none.
    for (const Boundary b : {Boundary{"Iso saha", 55, 50}, Boundary{"Peruskirves", 54, 50},
                             Boundary{"Iso saha", 25, 20}, Boundary{"Peruskirves", 24, 20}}) {
        state->CurrentTool = b.tool;
        hippo->setProgress(b.from);
        hippo->setForeColor(ui::clBlue);
        clickAt(onPlace(2));
        ASSERT_EQ(hippo->progress(), b.to) << b.tool;
        EXPECT_EQ(hippo->foreColor(), ui::clBlue) << b.tool << " from " << b.from;
    }
}

// What one felling gives. A birch of 50 adds a log while the pile has room, up to 10; any other
// felling in the table adds its height less 20 to the firewood, capped at 100. So 45 gives 40 + 25
// = 65, and a full pile turns a big birch into 40 + 30 = 70.
struct Yield {
    Kind kind;
    int height;
    int logsBefore, woodBefore;
    int logsAfter, woodAfter, birches, others;
};
std::ostream &operator<<(std::ostream &os, const Yield &y)
{
    return os << "width " << widthOf(y.kind) << " height " << y.height << ", logs " << y.logsBefore << ", firewood "
              << y.woodBefore;
}

class FellingYield : public ForestTest, public testing::WithParamInterface<Yield> {};

TEST_P(FellingYield, LogsOrFirewood)
{
    ASSERT_TRUE(exposed);
    const Yield y = GetParam();
    emptyAll();
    setTree(2, y.kind, y.height);
    state->setLogs(y.logsBefore);
    // Brings the pile's picture into line with the logs set above, so that the picture checked at
    // the end must suit the count after the felling.
    metsa->UpdateKaadetutKuva();
    polttopuu->setProgress(y.woodBefore);
    pointAt(onPlace(2));
    // A stroke of the basic saw leaves 9 - 3 = 6, which is below 7.
    hippo->setProgress(9); // worn down on an earlier tree: the next stroke fells this one
    clickAt(onPlace(2));
    ASSERT_EQ(size(2), QSize(10, 10));
    EXPECT_EQ(kaadetut->caption(), QString::number(y.logsAfter));
    EXPECT_EQ(kaadetut->width(), 60);
    EXPECT_EQ(polttopuu->progress(), y.woodAfter);
    EXPECT_EQ(state->BirchesFelled, y.birches);
    EXPECT_EQ(state->OtherTreesFelled, y.others);
    EXPECT_FALSE(tukki->isHidden());
    // The pictures are counted from 0 and the logs from 1. Every row ends with at least one log,
    // so the index stays in range.
    EXPECT_EQ(tukki->BitMap(), pics.tukki[y.logsAfter - 1]);
    EXPECT_EQ(tukki->size(), QSize(70, 55));
}

INSTANTIATE_TEST_SUITE_P(Table, FellingYield,
                         testing::Values(Yield{Kind::Koivu, 50, 9, 40, 10, 40, 1, 0},  // the tenth log
                                         Yield{Kind::Koivu, 50, 10, 40, 10, 70, 0, 1}, // pile full: firewood
                                         Yield{Kind::Koivu, 45, 3, 40, 3, 65, 0, 1},   // a smaller birch burns
                                         Yield{Kind::Kuusi, 50, 1, 95, 1, 100, 0, 1},  // capped at 100
                                         Yield{Kind::Kataja, 50, 1, 70, 1, 100, 0, 1},
                                         Yield{Kind::Manty, 25, 1, 50, 1, 55, 0, 1},
                                         Yield{Kind::Kuusi, 30, 1, 90, 1, 100, 0, 1}));

TEST_F(ForestTest, StumpStandsAtTheTreesFoot)
{
    ASSERT_TRUE(exposed);
    struct Case {
        int n;
        Kind kind;
        int height;
        int dx;
    };
    // dx is how far the stump stands from the tree's left edge. The values are a third of the
    // tree's width rounded down: 47 / 3 = 15, and 48, 49 and 50 all give 16.
    const Case cases[] = {
        {2, Kind::Manty, 50, 15}, {4, Kind::Kataja, 40, 16}, {9, Kind::Koivu, 25, 16}, {13, Kind::Kuusi, 45, 16}};
    emptyAll();
    for (const Case &c : cases) {
        setTree(c.n, c.kind, c.height);
        place(c.n)->move(place(c.n)->x(), place(c.n)->y() - (c.height - 25)); // as on the first day
        const QRect tree = place(c.n)->geometry();
        pointAt(onPlace(c.n));
        const QString name = infoLabel->caption();
        hippo->setProgress(8);
        clickAt(onPlace(c.n));
        const QRect stump = place(c.n)->geometry();
        // For the manty in place 2 the raised tree's corner is (40, 7), so the stump goes to (55,
        // 47). With 10 rows its lower edge is at 57, the same as the tree's.
        EXPECT_EQ(stump.topLeft(), tree.topLeft() + QPoint(c.dx, c.height - 10)) << c.n;
        EXPECT_EQ(stump.size(), QSize(10, 10));
        EXPECT_EQ(stump.bottom(), tree.bottom()) << "lower edges on one line";
        EXPECT_EQ(place(c.n)->BitMap(), pics.kanto);
        EXPECT_EQ(infoImage->BitMap(), pics.kanto);
        // The box shows the stump's picture at its own size of 10 by 11, while the place in the
        // forest is cut to 10 by 10.
        EXPECT_EQ(infoImage->size(), QSize(10, 11));
        EXPECT_EQ(state->OverTree, 0) << "the fall ends the chopping";
        EXPECT_FALSE(infoPanel->isHidden()) << "the box stays as it was";
        EXPECT_EQ(infoLabel->caption(), name) << "still the tree's name until the pointer moves";

        const int strokes = saws;
        // The fall set OverTree to 0, and only a new pointing can set it again; this keeps a
        // stroke too many from hitting the fresh stump.
        clickAt(stump.center()); // no move in between: nothing happens
        EXPECT_EQ(place(c.n)->geometry(), stump);
        EXPECT_EQ(saws, strokes);
    }
}

TEST_F(ForestTest, OnlyTheLeftButtonChops)
{
    ASSERT_TRUE(exposed);
    emptyAll();
    setTree(2, Kind::Kuusi, 50);
    pointAt(onPlace(2));
    clickAt(onPlace(2), Qt::RightButton);
    clickAt(onPlace(2), Qt::MiddleButton);
    EXPECT_EQ(hippo->progress(), 100);
    EXPECT_EQ(saws, 0);
    clickAt(onPlace(2));
    EXPECT_EQ(hippo->progress(), 97);
    EXPECT_EQ(saws, 1);
}

TEST_F(ForestTest, ADoubleClickIsTwoStrokes)
{
    ASSERT_TRUE(exposed);
    emptyAll();
    setTree(2, Kind::Kuusi, 50);
    pointAt(onPlace(2));
    // Qt delivers the second press of a double click as an event of its own kind and not as
    // another press. Handling presses alone would lose every second stroke of a fast player: 97
    // here instead of 94.
    QTest::mouseDClick(panel10, Qt::LeftButton, {}, onPlace(2));
    EXPECT_EQ(hippo->progress(), 94);
    EXPECT_EQ(saws, 2);
}

TEST_F(ForestTest, NoStrokeWithoutATreeNamedInTheBox)
{
    ASSERT_TRUE(exposed);
    emptyAll();
    setTree(2, Kind::Kuusi, 50);
    pointAt(onPlace(2));
    // OverTree is still 1 here, so the hidden box by itself has to stop the stroke.
    infoPanel->hide(); // as the night's collapse leaves it
    clickAt(onPlace(2));
    EXPECT_EQ(hippo->progress(), 100);

    pointAt(onPlace(2));
    state->CurrentTool = "Moottorisaha"; // no such tool: no sound, no hit
    clickAt(onPlace(2));
    EXPECT_EQ(hippo->progress(), 100);
    EXPECT_EQ(saws + axes, 0);
    EXPECT_EQ(size(2), QSize(50, 50));
}

TEST_F(ForestTest, ThePileShowsTheLogs)
{
    struct Case {
        const char *caption;
        bool shown;
        int picture;
    };
    // The order matters: "0" hides the pile after it was shown, "1" must bring it back, and being
    // last leaves picture 1 for the check of "11" below.
    for (const Case c : {Case{"3", true, 3}, Case{"10", true, 10}, Case{"0", false, 0}, Case{"1", true, 1}}) {
        kaadetut->setCaption(c.caption);
        metsa->UpdateKaadetutKuva();
        EXPECT_EQ(!tukki->isHidden(), c.shown) << c.caption;
        if (c.shown) {
            EXPECT_EQ(tukki->BitMap(), pics.tukki[c.picture - 1]) << c.caption;
            EXPECT_EQ(tukki->size(), QSize(70, 55));
        }
    }
    kaadetut->setCaption("11"); // no writer makes this: the pile stays as it was
    metsa->UpdateKaadetutKuva();
    EXPECT_FALSE(tukki->isHidden());
    EXPECT_EQ(tukki->BitMap(), pics.tukki[0]);
}

// ---- The information box ----

TEST_F(ForestTest, BoxNamesEveryTreeKindAndSize)
{
    ASSERT_TRUE(exposed);
    struct Case {
        Kind kind;
        int height;
        const char *name;
        const QImage *bar;
    };
    const Case cases[] = {
        {Kind::Kuusi, 50, "Iso kuusi", &pics.barKuusi},    {Kind::Kuusi, 45, "Kuusi", &pics.barKuusi},
        {Kind::Koivu, 50, "Iso koivu", &pics.barKoivu},    {Kind::Koivu, 25, "Koivu", &pics.barKoivu},
        {Kind::Kataja, 50, "Iso kataja", &pics.barKataja}, {Kind::Kataja, 35, "Kataja", &pics.barKataja},
        {Kind::Manty, 50, "Iso mänty", &pics.barManty},    {Kind::Manty, 30, "Mänty", &pics.barManty},
    };
    emptyAll();
    for (const Case &c : cases) {
        setTree(2, c.kind, c.height);
        // Each round points at the same spot of the same place, and Qt drops a move that goes
        // nowhere. Passing over open ground first makes the second move a real one, so the box is
        // filled anew.
        pointAt({3, 3});
        pointAt(onPlace(2));
        EXPECT_EQ(infoLabel->caption(), QString::fromUtf8(c.name));
        EXPECT_EQ(infoImage->BitMap(), *c.bar);
        EXPECT_EQ(infoLabel->width(), 89);
        EXPECT_EQ(infoImage->size(), QSize(89, 73));
        EXPECT_TRUE(infoPanel->isVisible());
        EXPECT_TRUE(hippo->isVisible());
        EXPECT_EQ(state->OverTree, 1);
        EXPECT_EQ(ui::cursorOf(place(2)), ui::Cursor::Cross);
    }
}

TEST_F(ForestTest, SeeThroughCornerIsOpenGroundForTheBoxOnly)
{
    ASSERT_TRUE(exposed);
    emptyAll();
    setTree(2, Kind::Kuusi, 50);
    pointAt(onPlace(2));
    clickAt(onPlace(2));
    ASSERT_EQ(hippo->progress(), 97);
    // One stroke leaves the gauge at 97 and still green, so a colour is set by hand to show that
    // the corner puts it back.
    hippo->setForeColor(ui::clYellow);
    pointAt(place(2)->pos() + QPoint(2, 2)); // the see-through corner
    EXPECT_TRUE(infoPanel->isHidden());
    EXPECT_EQ(hippo->progress(), 100);
    EXPECT_EQ(hippo->foreColor(), ui::clGreen);
    // The corner hides the box but leaves OverTree at 1, so the strokes are held off by the hidden
    // box and not by the flag. Code that relied on OverTree alone would chop here.
    EXPECT_EQ(state->OverTree, 1) << "left as it was";
    EXPECT_EQ(ui::cursorOf(place(2)), ui::Cursor::Default);
    EXPECT_EQ(stops, 0) << "only the open ground stops the sounds";
    clickAt(place(2)->pos() + QPoint(2, 2));
    EXPECT_EQ(hippo->progress(), 100) << "no stroke while the box is hidden";
}

TEST_F(ForestTest, OpenGroundHidesTheBoxAndStopsTheSounds)
{
    ASSERT_TRUE(exposed);
    emptyAll();
    setTree(2, Kind::Kuusi, 50);
    pointAt({3, 3});
    EXPECT_EQ(stops, 1) << "stopped also while the box is hidden";
    pointAt(onPlace(2));
    clickAt(onPlace(2));
    pointAt({300, 460});
    EXPECT_TRUE(infoPanel->isHidden());
    EXPECT_EQ(hippo->progress(), 100);
    EXPECT_EQ(stops, 2);

    // The night's collapse hides the box and leaves the damage; open ground then keeps it.
    hippo->setProgress(40);
    hippo->setForeColor(ui::clYellow);
    // Another point than the last one, as the same one would send no move. The box is already
    // hidden, so the sounds are stopped again but the gauge is left at 40.
    pointAt({300, 450});
    EXPECT_EQ(hippo->progress(), 40) << "put back only while the box shows";
    EXPECT_EQ(hippo->foreColor(), ui::clYellow);
    EXPECT_EQ(stops, 3);
}

TEST_F(ForestTest, PointerGoesToTheTopmostPlaceEvenOverItsSeeThroughCorner)
{
    ASSERT_TRUE(exposed);
    emptyAll();
    setTree(2, Kind::Kuusi, 50); // 40..89 x 32..81, beneath place 8 (80, 64)
    setTree(8, Kind::Koivu, 50);
    // In place 2, at (40, 32), this is the point (42, 34), well inside the picture. In place 8, at
    // (80, 64), it is (2, 2), inside the corner of 8.
    const QPoint overlapOnCorner(82, 66); // drawn in 2, see-through in 8
    pointAt(onPlace(2));
    ASSERT_EQ(infoLabel->caption(), "Iso kuusi");
    pointAt(overlapOnCorner);
    EXPECT_TRUE(infoPanel->isHidden()) << "place 8 took the pointer";
    EXPECT_EQ(ui::cursorOf(place(8)), ui::Cursor::Default);

    // At 30 by 30 from (80, 64) the empty place still covers (85, 70), where the tree in place 2
    // is drawn. An empty place thus takes the pointer as a planted one does.
    setEmpty(8); // an empty place above a tree hides the box where it covers it
    pointAt({85, 70});
    EXPECT_TRUE(infoPanel->isHidden());
    pointAt({60, 50}); // place 2 where nothing lies above it
    EXPECT_EQ(infoLabel->caption(), "Iso kuusi");
}

TEST_F(ForestTest, ComingStraightFromATreeTheNextItemShowsTheGaugeOnce)
{
    ASSERT_TRUE(exposed);
    emptyAll();
    setTree(83, Kind::Koivu, 45); // 152, 336
    setStump(84, 11);
    pointAt(onPlace(83));
    clickAt(onPlace(83));
    // The cabin stands at (190, 197), so this is its point (10, 33), below the corner of 10. The
    // pointer jumps here from the tree with no open ground between, which is why the gauge keeps
    // its 97.
    pointAt({200, 230}); // a drawn pixel of the cabin
    EXPECT_EQ(infoLabel->caption(), QString::fromUtf8("Mökki"));
    EXPECT_EQ(infoImage->BitMap(), pics.barMokki);
    // The gauge is shown according to OverTree, which is cleared only after the box is filled. The
    // first move after a tree therefore still shows it, and the next move, with the flag at 0,
    // hides it.
    EXPECT_TRUE(hippo->isVisible()) << "the box was filled before the flag was cleared";
    EXPECT_EQ(state->OverTree, 0);
    EXPECT_EQ(hippo->progress(), 97) << "pointing at the cabin keeps the damage";
    EXPECT_EQ(ui::cursorOf(talo), ui::Cursor::Cross);
    pointAt({201, 231});
    EXPECT_FALSE(hippo->isVisible());

    pointAt(onPlace(83));
    pointAt(place(84)->pos() + QPoint(5, 5)); // straight onto a stump
    EXPECT_EQ(infoLabel->caption(), "Kanto");
    EXPECT_EQ(infoImage->BitMap(), pics.barKanto);
    EXPECT_TRUE(hippo->isVisible());
    EXPECT_EQ(state->OverTree, 0);
    pointAt(place(84)->pos() + QPoint(4, 5));
    EXPECT_FALSE(hippo->isVisible());

    // The cabin's point (2, 2). A see-through corner resets the gauge as open ground does,
    // whichever item it belongs to.
    pointAt({192, 199}); // the cabin's see-through corner
    EXPECT_TRUE(infoPanel->isHidden());
    EXPECT_EQ(hippo->progress(), 100);
    EXPECT_EQ(ui::cursorOf(talo), ui::Cursor::Default);
}

TEST_F(ForestTest, TheLogPileNamesItselfWhileShown)
{
    ASSERT_TRUE(exposed);
    emptyAll();
    state->setLogs(2);
    metsa->UpdateKaadetutKuva();
    // The pile stands at (160, 264), so the point is (30, 40) in its picture of 70 by 55, clear of
    // the corner of 10.
    pointAt({160 + 30, 264 + 40});
    EXPECT_EQ(infoLabel->caption(), "Valmiit tukit");
    EXPECT_EQ(infoImage->BitMap(), pics.barTukit);
    EXPECT_EQ(state->OverTree, 0);
    EXPECT_EQ(ui::cursorOf(tukki), ui::Cursor::Cross);
    pointAt({162, 266}); // its see-through corner
    EXPECT_TRUE(infoPanel->isHidden());
}

TEST_F(ForestTest, MovingFromTreeToTreeKeepsTheDamage)
{
    ASSERT_TRUE(exposed);
    emptyAll();
    setTree(2, Kind::Kuusi, 50);
    setTree(12, Kind::Manty, 50); // 88, 104: no overlap with 2
    pointAt(onPlace(2));
    for (int i = 0; i < 20; ++i)
        clickAt(onPlace(2));
    ASSERT_EQ(hippo->progress(), 40);
    // One pixel aside, so that Qt does deliver a move on the same tree.
    pointAt(onPlace(2) + QPoint(1, 0));
    EXPECT_EQ(hippo->progress(), 40) << "moves on one tree change nothing";
    EXPECT_EQ(infoLabel->caption(), "Iso kuusi");
    // Straight across without touching open ground: 2 ends at x 89, 12 starts at 88.
    pointAt({75, 80});
    pointAt({95, 115});
    EXPECT_EQ(infoLabel->caption(), QString::fromUtf8("Iso mänty"));
    EXPECT_EQ(hippo->progress(), 40);
    // The damage goes along to the next tree: 20 strokes took 60 and left 40, 11 more leave 40 -
    // 33 = 7, and the 12th leaves 4 and fells it.
    for (int i = 0; i < 11; ++i)
        clickAt(onPlace(12));
    EXPECT_EQ(size(12), QSize(47, 50)) << "7 left after 11 more strokes";
    clickAt(onPlace(12));
    EXPECT_EQ(size(12), QSize(10, 10)) << "fell at the 12th, not the 32nd";
}

// ---- The forest in the game's own main window ----

class JoinedForest : public fixtures::GameFixture {
protected:
    // The base set-up has to run first, because showStarted() works on the window it makes.
    void SetUp() override
    {
        GameFixture::SetUp();
        showStarted();
    }

    // A drawn pixel of an item, in the forest panel's coordinates, searched from its foot up the middle.
    static QPoint drawnPixel(const TTranImage *item, int x)
    {
        // The game's own pictures have uneven outlines, so a fixed offset could hit a see-through
        // pixel. If the column has no drawn pixel at all, the top of the column is returned.
        for (int y = item->height() - 1; y >= 0; --y)
            if (item->PointOnImage(x, y))
                return item->pos() + QPoint(x, y);
        return item->pos() + QPoint(x, 0);
    }
    void pointAt(QPoint p) { QTest::mouseMove(w->items().Panel10, p); }
};

TEST_F(JoinedForest, PlacesCabinAndOpenGroundTakeThePointer)
{
    ASSERT_TRUE(exposed);
    ASSERT_TRUE(started);
    TTranImage *p46 = w->forest().place(46); // its left part lies under no later place
    TTranImage *p55 = w->forest().place(55); // the topmost place
    // Pictures set by hand make the names certain whatever the new game has drawn: index 0 is the
    // full-grown kuusi, index 3 a birch below full size.
    p46->SetBitMap(w->forest().pictures().kuusi[0]);
    p55->SetBitMap(w->forest().pictures().koivu[3]);

    pointAt(drawnPixel(p46, 20));
    EXPECT_TRUE(w->items().InfoPanel->isVisible());
    EXPECT_EQ(w->items().InfoLabel->caption(), "Iso kuusi");
    QTest::mouseClick(w->items().Panel10, Qt::LeftButton, {}, drawnPixel(p46, 20));
    EXPECT_EQ(w->items().HippoGauge->progress(), 97) << "the place's mouse-down chops";

    // Open ground beneath the smoke, which is only drawn there.
    const QPoint underSmoke(240, 185);
    // Makes sure the point really lies within the smoke. If the smoke were moved, the checks below
    // would pass without testing that the pointer goes through it.
    ASSERT_TRUE(w->items().SavuAnim->geometry().contains(underSmoke));
    pointAt(underSmoke);
    EXPECT_TRUE(w->items().InfoPanel->isHidden());
    EXPECT_EQ(w->items().HippoGauge->progress(), 100);

    pointAt(drawnPixel(p55, 25));
    EXPECT_EQ(w->items().InfoLabel->caption(), "Koivu");
    pointAt(drawnPixel(w->items().TaloImage, 37));
    EXPECT_EQ(w->items().InfoLabel->caption(), QString::fromUtf8("Mökki"));
    EXPECT_EQ(w->state().OverTree, 0);
}

// ---- The keyboard ----

TEST(KeyDirection, NearestWithinTheConeElseNearestAhead)
{
    using D = ui::Direction;
    struct Case {
        const char *what;
        std::vector<QPoint> candidates;
        D d;
        int expected; // -1: none
    };
    // A candidate is in the cone when it lies no farther to the side than ahead: (10, 10) is in,
    // (10, 11) is out and loses even to (40, 0). Distances are straight lines, so (0, 5) and (3,
    // 4) tie at 5 and the smaller side step wins. The vertical axis grows downwards, so Up means
    // negative values.
    const Case cases[] = {
        {"the nearest in the cone", {{30, 0}, {10, 5}, {50, 1}}, D::Right, 1},
        {"the edge of the cone counts", {{10, 10}, {40, 0}}, D::Right, 0},
        {"outside the cone loses to a farther one inside", {{10, 11}, {40, 0}}, D::Right, 1},
        {"nothing in the cone: the nearest ahead", {{10, 30}, {5, 40}, {-5, 0}}, D::Right, 0},
        {"equal distance: the one less to the side", {{0, 5}, {3, 4}, {-3, 4}}, D::Down, 0},
        {"equal in all: the first listed", {{-3, -4}, {3, -4}}, D::Up, 0},
        {"level with the start is not ahead", {{0, 10}, {0, -10}}, D::Left, -1},
        {"up is towards the top", {{0, 10}, {2, -20}}, D::Up, 1},
        {"left", {{-20, 3}, {20, 0}, {-10, -11}}, D::Left, 0},
        {"no candidates", {}, D::Down, -1},
    };
    for (const Case &c : cases) {
        // The function returns an index into the candidates, or nothing; -1 stands for nothing so
        // that both fit one column of the table.
        const std::optional<std::size_t> got = ui::nearestInDirection({0, 0}, c.d, c.candidates);
        EXPECT_EQ(got ? int(*got) : -1, c.expected) << c.what;
    }
}

// Trees at their base places (kuusi of 50: the centre lies a pixel above the place's base top), a stump
// at 13 and empty places between: the keys go from tree to stump and step over the empty places.
TEST_F(KeyForest, ArrowKeysGoToTheNearestThingThatWay)
{
    ASSERT_TRUE(exposed);
    struct Case {
        int from;
        Qt::Key key;
        int to;
    };
    const Case cases[] = {
        {12, Qt::Key_Right, 13},                                               // 9 lies in the cone too, farther
        {12, Qt::Key_Left, 11},  {12, Qt::Key_Up, 8},  {12, Qt::Key_Down, 16}, // 16 nearer than 17
        {9, Qt::Key_Down, 13},   {9, Qt::Key_Left, 8}, {13, Qt::Key_Up, 9},
        {13, Qt::Key_Right, 13}, // nothing lies that way: the cursor stays
        {16, Qt::Key_Right, 17}, {11, Qt::Key_Up, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " key " << c.key);
        emptyAll();
        freshCursor();
        // The cursor is put on its tree while that is the only one; the others are planted
        // afterwards. The other way round, it would start on the tree nearest the middle.
        startOn(c.from);
        for (int n : {8, 9, 11, 12, 16, 17})
            if (n != c.from)
                setTree(n, Kind::Kuusi, 50);
        // Place 13 is a stump in every row except those that start there, where it has to stay the
        // tree that the cursor was shown on.
        if (c.from != 13)
            setStump(13, 10);
        // Every tree here is 50 high, so all go up by 50 - 25 = 25. The positions matter because
        // the keys choose by the distances between the places as they stand.
        for (TTranImage *p : placesInOrder) // as each day begins, trees standing on one line
            if (forest::holdsTree(*p))
                p->move(forest::placeBase(forest::placeNumber(p->objectName()))->left,
                        forest::placeBase(forest::placeNumber(p->objectName()))->top - 25);
        key(c.key);
        EXPECT_EQ(at(), c.to);
        EXPECT_TRUE(frameShown());
        const QRect frame = panel10->findChild<QWidget *>("KeyCursorFrame")->geometry();
        EXPECT_EQ(frame, place(c.to)->geometry().adjusted(-2, -2, 2, 2)) << "a frame just outside the place";
    }
}

// What the box, the gauge, the pile, the counters and the sounds show after the same strokes by key and by click.
struct Outcome {
    QString name;
    bool boxShown, gaugeShown;
    int progress, overTree, logs, birches, others, firewood, saws, axes;
    QRect place;
    bool operator==(const Outcome &) const = default;
};
void PrintTo(const Outcome &o, std::ostream *os)
{
    *os << o.name.toStdString() << " box " << o.boxShown << " gauge " << o.gaugeShown << " at " << o.progress
        << " over " << o.overTree << " logs " << o.logs << "/" << o.birches << "/" << o.others << " wood " << o.firewood
        << " sounds " << o.saws << "/" << o.axes;
}

TEST_F(KeyForest, SpaceAndEnterStrikeAsAClickDoes)
{
    ASSERT_TRUE(exposed);
    const auto outcome = [this] {
        return Outcome{infoLabel->caption(),
                       infoPanel->isVisible(),
                       hippo->isVisible(),
                       hippo->progress(),
                       state->OverTree,
                       state->logs(),
                       state->BirchesFelled,
                       state->OtherTreesFelled,
                       polttopuu->progress(),
                       saws,
                       axes,
                       place(2)->geometry()};
    };
    struct Case {
        const char *tool;
        Kind kind;
        int height, strokes;
    };
    // Part of the way, and to the fall: the big birch on the pile, the others in the firewood.
    const Case cases[] = {{"Perussaha", Kind::Koivu, 50, 10},
                          {"Perussaha", Kind::Koivu, 50, 32},
                          {"Peruskirves", Kind::Kuusi, 35, 24},
                          {"Iso kirves", Kind::Manty, 25, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.tool << " " << c.strokes);
        std::array<Outcome, 3> got;
        // The mouse comes first and its result is the measure for the other two. Everything is put
        // back between the ways, since a gauge, log or counter left over would show as a
        // difference that the keys did not cause.
        for (int way = 0; way < 3; ++way) { // the mouse, Space, Enter
            emptyAll();
            freshCursor();
            pointAt({3, 3});
            infoPanel->hide();
            hippo->setProgress(100);
            state->setLogs(0);
            state->BirchesFelled = state->OtherTreesFelled = state->OverTree = 0;
            state->CurrentTool = c.tool;
            polttopuu->setProgress(50);
            saws = axes = 0;
            // A felling moves the place to the tree's foot, and emptyAll() does not move it back.
            // Without this the next tree would stand elsewhere and the rectangles would differ.
            place(2)->move(40, 32);
            if (way == 0) {
                setTree(2, c.kind, c.height);
                pointAt(onPlace(2));
                for (int i = 0; i < c.strokes; ++i)
                    clickAt(onPlace(2));
            } else {
                startOn(2, c.kind, c.height);
                for (int i = 0; i < c.strokes; ++i)
                    key(way == 1 ? Qt::Key_Space : Qt::Key_Return);
            }
            got[std::size_t(way)] = outcome();
        }
        // Guards the comparisons below: three ways in which nothing happened would be equal too.
        EXPECT_GT(got[0].saws + got[0].axes, 0) << "the strokes were heard";
        EXPECT_EQ(got[1], got[0]) << "Space";
        EXPECT_EQ(got[2], got[0]) << "Enter";
    }
}

TEST_F(KeyForest, AHeldKeyStrikesOnceAndTheCursorStaysOnTheStump)
{
    ASSERT_TRUE(exposed);
    startOn(2, Kind::Koivu, 50);
    key(Qt::Key_Space);
    for (int i = 0; i < 5; ++i) {
        // The last argument marks the press as a repeat. It has to be built by hand, because
        // keyClick sends a fresh press and release each time, which would count as separate
        // strokes.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QApplication::sendEvent(panel10, &repeat);
    }
    EXPECT_EQ(hippo->progress(), 97) << "the repeats of a held key are no strokes";
    // The next stroke leaves 8 - 3 = 5, below 7, so one press fells the tree.
    hippo->setProgress(8);
    key(Qt::Key_Space);
    ASSERT_EQ(size(2), QSize(10, 10)) << "felled";
    EXPECT_EQ(at(), 2) << "the cursor stays on the place";
    EXPECT_EQ(panel10->findChild<QWidget *>("KeyCursorFrame")->geometry(), place(2)->geometry().adjusted(-2, -2, 2, 2))
        << "and its frame goes round the stump";
    key(Qt::Key_Left); // nothing else stands in the forest
    EXPECT_EQ(at(), 2);
    EXPECT_EQ(infoLabel->caption(), "Iso koivu") << "no move, no new pointing";
}

// The way from a felled tree to the next crosses open ground, as the pointer's does: the next tree starts
// with the hit gauge whole and takes its full count of strokes.
TEST_F(KeyForest, TheNextTreeStartsWithTheGaugeWhole)
{
    ASSERT_TRUE(exposed);
    startOn(12, Kind::Koivu, 50);
    // Planted once the cursor stands on 12, so that the arrow to the right has somewhere to go.
    setTree(13, Kind::Koivu, 50);
    // The stroke would give 2 - 3 = -1, which the gauge does not take. It stays at 2, still below
    // 7, so the tree falls all the same; but with that 2 carried over, the next tree would fall at
    // its first stroke.
    hippo->setProgress(2);
    key(Qt::Key_Space);
    ASSERT_EQ(size(12), QSize(10, 10)) << "felled";
    EXPECT_EQ(hippo->progress(), 2) << "the gauge keeps what it can show; the stroke below 0 is ignored";
    key(Qt::Key_Right);
    ASSERT_EQ(at(), 13);
    EXPECT_EQ(hippo->progress(), 100) << "the next tree starts whole";
    EXPECT_EQ(infoLabel->caption(), "Iso koivu");
    key(Qt::Key_Space);
    EXPECT_EQ(size(13), QSize(49, 50)) << "one stroke does not fell a whole tree";
    EXPECT_EQ(hippo->progress(), 97);
}

TEST_F(KeyForest, TheMouseHidesTheCursorAndTheNextKeyShowsItWhereItWas)
{
    ASSERT_TRUE(exposed);
    setTree(2, Kind::Kuusi, 50);
    // A mouse player never sees the frame.
    pointAt(onPlace(2));
    clickAt(onPlace(2));
    EXPECT_FALSE(frameShown());
    EXPECT_FALSE(cursor->isShown());

    QTest::mouseMove(&window, QPoint(790, 550)); // off the forest
    // Emptied so that the tree in place 9 is the only one left, as startOn() needs; place 2 is
    // planted again afterwards for the pointer.
    setEmpty(2);
    startOn(9, Kind::Kataja, 40);
    setTree(2, Kind::Kuusi, 50);
    EXPECT_TRUE(frameShown());
    EXPECT_EQ(infoLabel->caption(), "Kataja");
    pointAt(onPlace(2));
    EXPECT_FALSE(frameShown()) << "hidden by the move";
    EXPECT_EQ(infoLabel->caption(), "Iso kuusi") << "the pointer's box";
    // This press brings the frame back and does nothing more: the cursor stays on 9 and the box
    // changes from the pointer's tree to the cursor's.
    key(Qt::Key_Down);
    EXPECT_TRUE(frameShown());
    EXPECT_EQ(at(), 9) << "the first key shows the cursor where it was";
    EXPECT_EQ(infoLabel->caption(), "Kataja");
    // Compared with a saved value, since the gauge's level here depends on the moves before and
    // only the 3 of this stroke matters.
    const int left = hippo->progress();
    key(Qt::Key_Space); // the first stroke after showing it
    EXPECT_EQ(hippo->progress(), left - 3);
    clickAt(onPlace(2));
    EXPECT_FALSE(frameShown()) << "a click hides it too";
}

TEST_F(KeyForest, NoKeyReachesAClosedForestNorOneUnderAWindow)
{
    ASSERT_TRUE(exposed);
    setTree(2, Kind::Koivu, 50);
    // Called after each batch of keys: no frame, no box, no damage and no sound means that no key
    // got through.
    const auto untouched = [this] {
        EXPECT_FALSE(cursor->isShown());
        EXPECT_FALSE(frameShown());
        EXPECT_TRUE(infoPanel->isHidden());
        EXPECT_EQ(hippo->progress(), 100);
        EXPECT_EQ(saws, 0);
    };
    // A height of 0 fails the cursor's condition of 473, while the panel still receives the keys,
    // as key() sends them straight to it.
    panel10->setGeometry(8, 8 + 236, 633, 0); // collapsed for the night
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_Space, Qt::Key_Space, Qt::Key_Return})
        key(k);
    untouched();

    panel10->setGeometry(8, 8, 633, 473);
    // The local name hides the fixture's window, hence this->window for the parent. The panel is
    // back at full height, so the modal window alone must hold the keys off.
    QDialog window(&this->window);
    window.setModal(true);
    window.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &window);
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_Space, Qt::Key_Return})
        key(k);
    untouched();
    window.hide();

    key(Qt::Key_Right);
    key(Qt::Key_Space);
    // 97 also shows that the earlier presses of Space and Enter were dropped and not kept for
    // later: the gauge has lost a single stroke.
    EXPECT_EQ(hippo->progress(), 97) << "open again, the keys work";
    // No key is pressed here. The change of size alone must hide the frame, or it would stay drawn
    // over a forest that is closing.
    panel10->setGeometry(8, 8 + 100, 633, 273); // closing
    EXPECT_FALSE(frameShown()) << "the closing forest takes the frame away";
}

// The first key of a game shows the frame on a tree, so its Space strikes: the tree nearest the middle,
// past a nearer stump; or, where the pointer pointed at something before, on that. A new game starts afresh.
TEST_F(KeyForest, TheFirstFrameGoesToTheTreeNearestTheMiddleOrWhereThePointerWas)
{
    ASSERT_TRUE(exposed);
    setStump(62, 10); // nearest the middle
    setTree(63, Kind::Koivu, 50);
    setTree(2, Kind::Kuusi, 50);
    key(Qt::Key_Up);
    EXPECT_TRUE(frameShown());
    EXPECT_EQ(at(), 63) << "the stump is passed over";
    EXPECT_EQ(infoLabel->caption(), "Iso koivu");
    EXPECT_EQ(hippo->progress(), 100) << "an arrow only shows the frame";

    // The first Space of a day strikes the tree it shows the frame on.
    freshCursor();
    // One press does both: it shows the frame on the tree and strikes it, 100 - 3 = 97. An arrow
    // as the first key does only the former.
    key(Qt::Key_Space);
    EXPECT_EQ(at(), 63);
    EXPECT_EQ(hippo->progress(), 97);

    freshCursor();
    // The fresh cursor exists before this move, so it can note what is pointed at. Leaving the
    // forest afterwards must not make it forget the place.
    pointAt(onPlace(2));
    QTest::mouseMove(&window, QPoint(790, 550)); // and away off the forest
    key(Qt::Key_Up);
    EXPECT_EQ(at(), 2) << "what the pointer last pointed at";

    // Hides the frame and forgets both where the cursor stood and what the pointer last pointed
    // at, so the search starts from the middle again and finds 63 and not 2.
    cursor->reset();
    EXPECT_FALSE(frameShown());
    key(Qt::Key_Up);
    EXPECT_EQ(at(), 63) << "a new game: the middle again";

    // With no tree at all the frame still shows, on the nearest thing.
    emptyAll();
    // The stump is the only thing left, so passing over stumps is a preference for trees and not a
    // ban: the frame must still have somewhere to go.
    setStump(2, 10);
    cursor->reset();
    key(Qt::Key_Up);
    EXPECT_EQ(at(), 2);
}
