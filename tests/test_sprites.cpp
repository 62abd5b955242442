// Tests of the sprite controls: sizing, the pointer test, painted pixels, the frame strip and its timer.
#include "sprites/animimag.h"
#include "sprites/tranimag.h"
#include "ui/timer.h"

#include "fixtures.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace fixtures; // picture() and its colours

// A parent that paints a known pattern, so every pixel tells whether it came from beneath.
class Ground : public QWidget {
public:
    explicit Ground(int w, int h)
    {
        m_pattern = QImage(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                m_pattern.setPixel(x, y, groundAt(x, y));
        resize(w, h);
    }
    // qRgb keeps the low 8 bits of each part, so y = 79 gives 415 & 255 = 159. Tests compare
    // against this same function, so the wrap does not matter to them.
    static QRgb groundAt(int x, int y) { return qRgb(10 + 3 * x, 20 + 5 * y, 99); }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawImage(0, 0, m_pattern); }

private:
    QImage m_pattern;
};

// grab() renders the widget together with its children and needs no shown window. Format_RGB32
// makes every pixel opaque, so it compares equal to qRgb values.
QImage grabbed(QWidget &w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Y R Y / G Y B: yellow is the key.
QImage keyedPicture() { return picture(3, 2, {kYellow, kRed, kYellow, kGreen, kYellow, kBlue}); }

QImage solid(int w, int h, QRgb c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// Counts the paint events a widget receives and gathers the area they painted.
class PaintCounter : public QObject {
public:
    // The counter must be made after the widget and after its first paints have settled, or those
    // are counted too.
    explicit PaintCounter(QWidget *w) { w->installEventFilter(this); }
    int count = 0;
    // The area is in the watched widget's own coordinates, not its parent's.
    QRegion painted;

    void reset()
    {
        count = 0;
        painted = QRegion();
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            ++count;
            painted += static_cast<QPaintEvent *>(e)->region();
        }
        // False passes the event on, so the widget still paints as usual.
        return false;
    }
};

// Runs the event loop for the whole time even when nothing is pending. Tests that expect no
// repaint need this, since there is no condition they could wait for.
void settle(int ms = 30)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Paint events and visible timers need an exposed window, so callers assert the result before
// going on.
bool shown(QWidget &w)
{
    w.show();
    return QTest::qWaitForWindowExposed(&w);
}

} // namespace

// ---- TTranImage ----

struct BitMapCase {
    QImage source;
    QSize expected;
};

class TranImageSizing : public testing::TestWithParam<BitMapCase> {};

// LoadBitMap only stores the picture, while SetBitMap also sizes the control. The test runs the
// same picture through both.
TEST_P(TranImageSizing, TakesThePictureSizeWithZeroAsThirty)
{
    TTranImage source;
    source.LoadBitMap(GetParam().source);
    EXPECT_EQ(source.size(), QSize(30, 30)) << "a stored picture leaves the size alone";

    TTranImage place;
    // 9 x 9 is none of the expected sizes, so a match shows that SetBitMap did the sizing.
    place.resize(9, 9);
    place.SetBitMap(source.BitMap());
    EXPECT_EQ(place.size(), GetParam().expected);
    EXPECT_EQ(place.BitMap(), GetParam().source);
}

// Qt makes a null image of 50 x 0, so its width reads as 0 too and both sides become 30.
INSTANTIATE_TEST_SUITE_P(Pictures, TranImageSizing,
                         testing::Values(BitMapCase{solid(47, 25, kRed), QSize(47, 25)},
                                         BitMapCase{solid(10, 11, kRed), QSize(10, 11)},
                                         BitMapCase{solid(74, 61, kRed), QSize(74, 61)},
                                         BitMapCase{QImage(), QSize(30, 30)},
                                         BitMapCase{QImage(50, 0, QImage::Format_RGB32), QSize(30, 30)}));

TEST(TranImage, DefaultsAndOwnCopyOfThePicture)
{
    TTranImage img;
    EXPECT_EQ(img.size(), QSize(30, 30));
    EXPECT_EQ(img.TransparentColor(), ui::clSilver);
    EXPECT_FALSE(img.CursorOverImage());
    EXPECT_TRUE(img.BitMap().isNull());

    QImage src = keyedPicture();
    img.SetBitMap(src);
    // QImage shares its data until one side writes, so this write splits off src. A control that
    // only pointed at src would show blue here.
    src.setPixel(1, 0, kBlue);
    EXPECT_EQ(img.BitMap().pixel(1, 0), kRed) << "the control keeps its own copy";
}

// Real pointer moves over a 3 x 2 picture in a 6 x 4 control.
TEST(TranImage, CursorOverImageIsSetBeforeOnMouseMoveRuns)
{
    Ground ground(40, 30);
    TTranImage img(&ground);
    img.move(5, 5);
    img.SetBitMap(keyedPicture());
    img.SetTransparentColor(ui::clYellow);
    // SetBitMap has just sized the control to 3 x 2, so the larger size must be set after it.
    img.resize(6, 4);
    ASSERT_TRUE(shown(ground));
    EXPECT_FALSE(img.CursorOverImage()) << "before any move";

    std::vector<bool> seen;
    std::vector<QPoint> where;
    // The flag is read inside the handler, because a read after the move could not tell whether it
    // was set before or after the handler ran.
    img.OnMouseMove = [&](QWidget *sender, Qt::KeyboardModifiers, int x, int y) {
        EXPECT_EQ(sender, &img);
        seen.push_back(img.CursorOverImage());
        where.push_back(QPoint(x, y));
    };
    const struct {
        QPoint at;
        bool over;
    } moves[] = {
        {{1, 0}, true},  // red
        {{2, 0}, false}, // key
        {{2, 1}, true},  // blue
        {{1, 1}, false}, // key
        {{4, 3}, true},  // beyond the picture
        {{0, 1}, true},  // green
    };
    // (QTest reads the point (0, 0) as the control's centre, so the moves avoid it.)
    for (const auto &m : moves) {
        QTest::mouseMove(&img, m.at);
        // Delivers each move before the next is made, so that none are merged and the handler runs
        // once per move.
        QCoreApplication::processEvents();
    }
    // Must hold before the loop uses one index for both lists. It also catches moves that were
    // lost or came twice.
    ASSERT_EQ(seen.size(), std::size(moves));
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i], moves[i].over) << "move " << i;
        EXPECT_EQ(where[i], moves[i].at) << "move " << i;
    }
}

TEST(TranImage, PointTestOfEmptyAndSystemColourPictures)
{
    TTranImage empty;
    empty.SetBitMap(QImage());
    // An empty picture counts as hit over the whole 30 x 30 control, from 0 to 29 each way, and
    // nowhere outside it.
    EXPECT_TRUE(empty.PointOnImage(0, 0));
    EXPECT_TRUE(empty.PointOnImage(29, 29));
    EXPECT_FALSE(empty.PointOnImage(30, 0));
    EXPECT_FALSE(empty.PointOnImage(-1, 5));

    TTranImage img;
    img.SetBitMap(keyedPicture());
    img.SetTransparentColor(ui::clBtnFace);
    EXPECT_TRUE(img.PointOnImage(0, 0)) << "a system colour matches no pixel";
    img.SetTransparentColor(ui::clYellow);
    EXPECT_FALSE(img.PointOnImage(0, 0));
    // The new key applies at once: the yellow corner becomes part of the image and the red pixel
    // beside it stops being so.
    img.SetTransparentColor(ui::clRed);
    EXPECT_TRUE(img.PointOnImage(0, 0));
    EXPECT_FALSE(img.PointOnImage(1, 0));

    // Beyond the picture nothing matches, not even black.
    img.SetTransparentColor(ui::clBlack);
    // Both points below are inside the 6 x 4 control but past the 3 x 2 picture. A lookup that
    // gave black out there would wrongly match the key.
    img.resize(6, 4);
    EXPECT_TRUE(img.PointOnImage(4, 3));
    EXPECT_TRUE(img.PointOnImage(1, 3));
}

// Every pixel of the parent is either the picture's or what lies beneath.
TEST(TranImage, PaintsPicturePixelsAndLeavesKeyPixelsToWhatLiesBeneath)
{
    Ground ground(20, 10);
    TTranImage img(&ground);
    img.move(5, 3);
    img.SetTransparentColor(ui::clYellow);
    img.SetBitMap(keyedPicture());
    const QImage pic = keyedPicture();

    const struct {
        ui::TColor key;
        QSize size;
    } cases[] = {
        {ui::clYellow, QSize(3, 2)},  {ui::clYellow, QSize(6, 4)}, // larger than the picture: the rest shows beneath
        {ui::clYellow, QSize(2, 1)},                               // smaller: cut off at the edge
        {ui::clRed, QSize(3, 2)},                                  // another key: yellow is drawn, red shows beneath
        {ui::clBtnFace, QSize(3, 2)},                              // a system colour: drawn opaque
    };
    for (const auto &c : cases) {
        img.SetTransparentColor(c.key);
        img.resize(c.size);
        const QImage out = grabbed(ground);
        // The part of the picture that can show is where picture and control overlap: 3 x 2 in a
        // control of 6 x 4, but 2 x 1 in one of 2 x 1.
        const QRect area = QRect(img.pos(), c.size) & QRect(img.pos(), pic.size());
        // Picture pixels carry full alpha, so a key of 0 equals none of them and each is expected
        // to be drawn.
        const QRgb key = ui::isSystemColor(c.key) ? 0 : ui::toQColor(c.key).rgb();
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                const QPoint p(x, y);
                QRgb want = Ground::groundAt(x, y);
                if (area.contains(p)) {
                    const QRgb own = pic.pixel(p - img.pos());
                    if (own != key)
                        want = own;
                }
                ASSERT_EQ(out.pixel(p), want) << "key " << c.key << " size " << c.size.width() << "x" << c.size.height()
                                              << " at " << x << "," << y;
            }
    }
    EXPECT_EQ(img.BitMap(), pic) << "painting leaves the picture as it was";
}

// An opaque frame above a sprite leaves the sprite a paint region of several pieces around it.
TEST(TranImage, PaintsAroundAnOpaqueFrameAbove)
{
    Ground ground(20, 12);
    TTranImage img(&ground);
    img.move(2, 2);
    img.SetTransparentColor(ui::clYellow);
    QImage pic(10, 6, QImage::Format_RGB32);
    // Key pixels run in diagonals and the others differ by position, so a piece drawn with the
    // wrong offset shows up as a wrong colour.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x)
            pic.setPixel(x, y, (x + y) % 3 == 0 ? kYellow : qRgb(200, 20 * x, 30 * y));
    img.SetBitMap(pic);
    TAnimImage frame(&ground);
    // The frame covers picture columns 3 to 5 and rows 1 to 2. Being opaque, it is cut out of the
    // sprite's paint region, which leaves a ring around it.
    frame.move(5, 3);
    frame.SetAutoSize(true);
    frame.SetPicture(solid(3, 2, kBlue));
    ASSERT_TRUE(frame.testAttribute(Qt::WA_OpaquePaintEvent));

    const QImage out = grabbed(ground);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QPoint p(x, y);
            QRgb want = Ground::groundAt(x, y);
            // The frame is tested first because it lies above the sprite.
            if (frame.geometry().contains(p))
                want = kBlue;
            else if (img.geometry().contains(p) && pic.pixel(p - img.pos()) != kYellow)
                want = pic.pixel(p - img.pos());
            ASSERT_EQ(out.pixel(p), want) << x << "," << y;
        }
}

// An empty picture whites out the control from its own (Left, Top) onwards, clipped to itself.
TEST(TranImage, EmptyPictureFillsFromItsOwnPositionOnwards)
{
    // These cover no offset, an offset inside the 30 x 30 control, and offsets that pass its edge
    // in x, in y and in both.
    const QPoint positions[] = {{0, 0}, {10, 5}, {30, 0}, {0, 40}, {45, 45}};
    for (const QPoint pos : positions) {
        Ground ground(80, 80);
        TTranImage img(&ground);
        img.SetBitMap(QImage());
        img.move(pos);
        const QImage out = grabbed(ground);
        int white = 0;
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                const QPoint own = QPoint(x, y) - pos;
                const bool inControl = img.rect().contains(own);
                // The control's position is compared with coordinates inside the control. At (10,
                // 5) the white part starts at its own (10, 5) and measures 20 x 25, which is 500
                // pixels.
                const bool whiteHere = inControl && own.x() >= pos.x() && own.y() >= pos.y();
                ASSERT_EQ(out.pixel(x, y), whiteHere ? 0xFFFFFFFF : Ground::groundAt(x, y))
                    << "control at " << pos.x() << "," << pos.y() << ", pixel " << x << "," << y;
                white += whiteHere;
            }
        // The plain counts back up the pixel rule above: all 900 pixels are white at the origin,
        // and none once either offset reaches 30.
        if (pos == QPoint(0, 0)) {
            EXPECT_EQ(white, 30 * 30);
        }
        if (pos.x() >= 30 || pos.y() >= 30) {
            EXPECT_EQ(white, 0);
        }
    }
}

TEST(TranImage, RepaintsOnlyWhenSomethingVisibleChanged)
{
    Ground ground(100, 100);
    TTranImage img(&ground);
    img.SetBitMap(solid(10, 11, kRed));
    ASSERT_TRUE(shown(ground));
    settle();
    PaintCounter paints(&img);

    img.SetTransparentColor(ui::clSilver);
    // The control is already 10 x 11, so nothing is resized and no repaint is expected, though the
    // pixels differ.
    img.SetBitMap(solid(10, 11, kBlue));
    settle();
    EXPECT_EQ(paints.count, 0) << "same colour, same-size picture";

    img.SetTransparentColor(ui::clYellow);
    EXPECT_TRUE(fixtures::waitUntil([&] { return paints.count > 0; }, 1000)) << "a new colour repaints";

    paints.count = 0;
    img.hide();
    img.SetBitMap(solid(10, 11, kGreen));
    img.show();
    EXPECT_TRUE(fixtures::waitUntil([&] { return paints.count > 0; }, 1000)) << "hide and show repaints";

    // An empty picture takes the control through a height of 0, which redraws it even at 30 x 30.
    img.resize(30, 30);
    settle();
    // The resize has painted by now, so a count from here on can only come from SetBitMap.
    paints.count = 0;
    img.SetBitMap(QImage());
    EXPECT_TRUE(fixtures::waitUntil([&] { return paints.count > 0; }, 1000));
}

// Pointer events go to the topmost control over its whole rectangle, see-through pixels included.
TEST(TranImage, MouseEventsGoToTheTopmostControl)
{
    Ground ground(40, 30);
    TTranImage lower(&ground);
    // Qt stacks a later sibling above an earlier one, so creation order decides which control is
    // on top.
    TTranImage upper(&ground);
    for (TTranImage *t : {&lower, &upper}) {
        t->SetTransparentColor(ui::clYellow);
        t->SetBitMap(keyedPicture());
        t->move(5, 5);
    }
    ASSERT_TRUE(shown(ground));
    struct Press {
        QWidget *sender;
        Qt::MouseButton button;
        QPoint at;
    };
    std::vector<Press> downs, ups;
    for (TTranImage *t : {&lower, &upper}) {
        // Both controls report into the same lists, so a press that reached the lower one would
        // show as a wrong sender.
        t->OnMouseDown = [&](QWidget *s, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
            downs.push_back({s, b, {x, y}});
        };
        t->OnMouseUp = [&](QWidget *s, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
            ups.push_back({s, b, {x, y}});
        };
    }
    QTest::mouseMove(&upper, QPoint(2, 0));
    QTest::mouseClick(&upper, Qt::RightButton, {}, QPoint(2, 0)); // a key pixel
    // Moves onto the red pixel to set the flag. The press that follows is on the key pixel (2, 0),
    // where a fresh test would have cleared it.
    QTest::mouseMove(&upper, QPoint(1, 0));
    EXPECT_TRUE(upper.CursorOverImage());
    QTest::mousePress(&upper, Qt::LeftButton, {}, QPoint(2, 0));
    EXPECT_TRUE(upper.CursorOverImage()) << "a press leaves the value of the last move";
    QTest::mouseRelease(&upper, Qt::LeftButton, {}, QPoint(2, 0));

    ASSERT_EQ(downs.size(), 2u);
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_EQ(downs[0].sender, &upper);
    EXPECT_EQ(downs[0].button, Qt::RightButton);
    EXPECT_EQ(downs[0].at, QPoint(2, 0));
    EXPECT_EQ(ups[0].at, QPoint(2, 0));
    EXPECT_EQ(downs[1].sender, &upper);
    EXPECT_EQ(downs[1].button, Qt::LeftButton);
    EXPECT_EQ(ups[1].sender, &upper);
    EXPECT_FALSE(lower.CursorOverImage()) << "the lower control saw no move";
}

// ---- TAnimImage ----

// A strip of four 2 x 2 frames, each of one colour with a marked top-left pixel.
QImage fourFrames()
{
    QImage strip(8, 2, QImage::Format_RGB32);
    const QRgb colours[] = {kRed, kGreen, kBlue, kYellow};
    // Frame k starts at column 2k. Its corner pixel (k, k, k) tells which frame is drawn and
    // whether it is shifted or flipped.
    for (int k = 0; k < 4; ++k)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                strip.setPixel(2 * k + x, y, x == 0 && y == 0 ? qRgb(k, k, k) : colours[k]);
    return strip;
}

TEST(AnimImage, Defaults)
{
    TAnimImage anim;
    EXPECT_EQ(anim.size(), QSize(105, 105));
    EXPECT_FALSE(anim.AutoSize());
    EXPECT_FALSE(anim.Stretch());
    EXPECT_FALSE(anim.Center());
    EXPECT_FALSE(anim.Continuous());
    EXPECT_EQ(anim.FrameTimer(), nullptr);
    EXPECT_EQ(anim.CurrentFrame(), 0);
    EXPECT_EQ(anim.Interval(), 10);
    EXPECT_EQ(anim.ImageCount(), 1);
    EXPECT_EQ(anim.Direction(), DForward);
    EXPECT_TRUE(anim.Picture().isNull());
}

// frames lists the expected CurrentFrame after each StepFrame in turn, so its length is also the
// number of steps.
struct StepCase {
    int count;
    DirectionSet direction;
    int start;
    std::vector<int> frames;
};

class AnimImageSteps : public testing::TestWithParam<StepCase> {};

TEST_P(AnimImageSteps, StepFrameWalksTheStrip)
{
    const StepCase &c = GetParam();
    TAnimImage anim;
    anim.SetPicture(fourFrames());
    anim.SetImageCount(c.count);
    anim.SetDirection(c.direction);
    // Set after the count, since a count of one puts the frame back to 0.
    anim.SetCurrentFrame(c.start);
    std::vector<int> got;
    for (size_t i = 0; i < c.frames.size(); ++i) {
        anim.StepFrame();
        got.push_back(anim.CurrentFrame());
    }
    EXPECT_EQ(got, c.frames);
}

// Starts outside the strip pin the wrap: from 7 in a strip of three a forward step goes to 0, and
// from -4 in a strip of two a backward step goes to 1, the last frame.
INSTANTIATE_TEST_SUITE_P(Strips, AnimImageSteps,
                         testing::Values(StepCase{4, DForward, 0, {1, 2, 3, 0, 1}},
                                         StepCase{4, DBackward, 0, {3, 2, 1, 0, 3}}, StepCase{1, DForward, 0, {0, 0}},
                                         StepCase{1, DBackward, 0, {0, 0}}, StepCase{3, DForward, 7, {0, 1}},
                                         StepCase{2, DBackward, -4, {1, 0}}));

TEST(AnimImage, ImageCountBelowOneIsOneAndOneResetsTheFrame)
{
    TAnimImage anim;
    anim.SetPicture(fourFrames());
    for (int count : {0, -5, 1}) {
        // Each round starts again from four frames at frame 2, otherwise the return to 0 could not
        // be seen after the first.
        anim.SetImageCount(4);
        anim.SetCurrentFrame(2);
        anim.SetImageCount(count);
        EXPECT_EQ(anim.ImageCount(), 1) << count;
        EXPECT_EQ(anim.CurrentFrame(), 0) << count;
    }
    anim.SetImageCount(4);
    anim.SetCurrentFrame(3);
    // Frame 3 is now outside a strip of two and is still kept. The next step brings it back into
    // range, as the table above shows.
    anim.SetImageCount(2);
    EXPECT_EQ(anim.CurrentFrame(), 3) << "another count keeps the frame";
    anim.SetPicture(QImage());
    EXPECT_EQ(anim.CurrentFrame(), 3) << "a new picture keeps the frame";
}

TEST(AnimImage, ContinuousOwnsExactlyOneTimerWhileOn)
{
    TAnimImage anim;
    // Counts the child timers themselves, which also catches one left behind after FrameTimer()
    // stopped pointing to it.
    auto timers = [&] { return anim.findChildren<ui::Timer *>().size(); };
    anim.SetInterval(0);
    anim.SetInterval(-3);
    EXPECT_EQ(anim.Interval(), 10) << "0 and negative values are ignored";

    anim.SetContinuous(true);
    ui::Timer *first = anim.FrameTimer();
    ASSERT_NE(first, nullptr);
    anim.SetContinuous(true);
    EXPECT_EQ(anim.FrameTimer(), first);
    EXPECT_EQ(timers(), 1);
    EXPECT_EQ(first->interval(), 10);

    anim.SetInterval(150);
    EXPECT_EQ(first->interval(), 150) << "a running timer takes the new interval at once";
    anim.SetInterval(0);
    EXPECT_EQ(anim.Interval(), 150);
    EXPECT_EQ(first->interval(), 150);

    // No events run between this and the count, so the timer must stop being a child at once, not
    // at some later turn of the loop.
    anim.SetContinuous(false);
    EXPECT_EQ(anim.FrameTimer(), nullptr);
    EXPECT_EQ(timers(), 0);
    EXPECT_FALSE(anim.Continuous());
    // With no timer to pass it to, the interval is only stored and must not create one.
    anim.SetInterval(100);
    EXPECT_EQ(anim.Interval(), 100);
    EXPECT_EQ(timers(), 0);

    anim.SetContinuous(true);
    ASSERT_NE(anim.FrameTimer(), nullptr);
    EXPECT_EQ(anim.FrameTimer()->interval(), 100) << "a fresh timer takes the stored interval";
    EXPECT_EQ(timers(), 1);
}

// A hidden sprite does not tick: its timer runs only while the control can be seen, hidden by
// itself or with its window, and Continuous still tells whether the clocks run.
TEST(AnimImage, TheFrameTimerRunsOnlyWhileTheControlIsVisible)
{
    Ground ground(60, 50);
    TAnimImage anim(&ground);
    // An explicit hide before the parent is shown keeps Qt from showing the child along with it.
    anim.hide();
    ASSERT_TRUE(shown(ground));
    anim.SetContinuous(true);
    ASSERT_NE(anim.FrameTimer(), nullptr);
    EXPECT_TRUE(anim.Continuous());
    EXPECT_FALSE(anim.FrameTimer()->isRunning());
    anim.show();
    EXPECT_TRUE(anim.FrameTimer()->isRunning());
    anim.hide();
    EXPECT_FALSE(anim.FrameTimer()->isRunning());
    EXPECT_TRUE(anim.Continuous());
    anim.show();
    // The child is hidden here only through its window, so showing the window again brings it back
    // without a call of its own.
    ground.hide();
    EXPECT_FALSE(anim.FrameTimer()->isRunning());
    ground.show();
    EXPECT_TRUE(anim.FrameTimer()->isRunning());
    anim.SetContinuous(false);
    anim.hide();
    anim.show();
    EXPECT_EQ(anim.FrameTimer(), nullptr) << "showing starts no timer while the clocks are stopped";
}

// A step repaints the control alone, and a strip of one frame repaints nothing.
TEST(AnimImage, StepFrameRepaintsOnlyTheControl)
{
    Ground ground(60, 50);
    TAnimImage anim(&ground);
    anim.SetAutoSize(true);
    anim.SetPicture(fourFrames());
    ASSERT_TRUE(shown(ground));
    settle();
    PaintCounter own(&anim), beneath(&ground);
    // The count is still 1, so the whole 8 x 2 strip is one frame and each step lands on the same
    // picture.
    for (int i = 0; i < 3; ++i)
        anim.StepFrame();
    settle();
    EXPECT_EQ(own.count, 0) << "one frame: nothing changes";

    anim.SetImageCount(4);
    // Needed for the check on the ground below: Qt repaints the parent under a child that is not
    // opaque.
    ASSERT_TRUE(anim.testAttribute(Qt::WA_OpaquePaintEvent));
    // The new count shrinks the control to one frame of 2 x 2, which repaints. Those events must
    // pass before the counters are cleared.
    settle();
    own.count = beneath.count = 0;
    anim.StepFrame();
    EXPECT_TRUE(fixtures::waitUntil([&] { return own.count > 0; }, 1000));
    EXPECT_EQ(beneath.count, 0) << "an opaque frame needs nothing redrawn beneath it";
}

// A step draws the new frame over the old one: where no frame is drawn nothing is redrawn, neither
// the control nor what lies beneath it.
TEST(AnimImage, StepFrameRedrawsNoMoreThanTheFrame)
{
    Ground ground(60, 50);
    TAnimImage gone(&ground); // an animal given the empty strip
    gone.move(2, 2);
    gone.SetImageCount(4);
    gone.SetAutoSize(true);
    gone.SetPicture(solid(124, 30, kRed));
    // The first strip made the control 31 x 30, and the empty one keeps that size. This leaves a
    // visible control with area but nothing to draw.
    gone.SetPicture(QImage());
    TAnimImage small(&ground); // a 2 x 2 frame centred in a 6 x 4 control
    small.setGeometry(40, 30, 6, 4);
    small.SetPicture(fourFrames());
    small.SetImageCount(4);
    small.SetCenter(true);
    ASSERT_TRUE(shown(ground));
    settle();
    PaintCounter goneOwn(&gone), smallOwn(&small), beneath(&ground);

    gone.StepFrame();
    settle();
    EXPECT_EQ(goneOwn.count, 0) << "an empty strip draws nothing";
    EXPECT_EQ(beneath.count, 0) << "an empty strip draws nothing";

    small.StepFrame();
    ASSERT_TRUE(fixtures::waitUntil([&] { return smallOwn.count > 0; }, 1000));
    // Centred, the frame starts at ((6 - 2) / 2, (4 - 2) / 2) = (2, 1) in the control, which is
    // (42, 31) on the ground.
    EXPECT_EQ(smallOwn.painted, QRegion(2, 1, 2, 2));
    // The control is not opaque, so the ground may be redrawn under the frame itself, but nowhere
    // else.
    EXPECT_TRUE(beneath.painted.subtracted(QRegion(42, 31, 2, 2)).isEmpty())
        << "redrawn beyond the frame: " << beneath.painted.boundingRect().width() << "x"
        << beneath.painted.boundingRect().height();
}

// The smoke is built at 105 x 105 and placed at 80 x 30 afterwards: one frame then covers it, so it
// is opaque and its steps redraw nothing beneath; made larger than the frame, it lets the ground show.
// A step redraws only the pixels where the next frame differs (here a small puff in each).
TEST(AnimImage, OpacityFollowsTheControlSize)
{
    Ground ground(120, 60);
    TAnimImage smoke(&ground);
    ASSERT_TRUE(shown(ground));
    smoke.SetImageCount(4);
    smoke.SetInterval(100);
    // 320 columns in four frames make each 80 x 30, just the size the control gets below.
    QImage strip = solid(320, 30, kBlue);
    // The puff is one column wide in rows 5 to 8, at column 40 + k of frame k. Going from frame 0
    // to 1 changes columns 40 and 41 only, hence the 2 x 4 region expected below.
    for (int k = 0; k < 4; ++k)
        for (int y = 5; y < 9; ++y)
            strip.setPixel(80 * k + 40 + k, y, kRed);
    smoke.SetPicture(strip);
    EXPECT_FALSE(smoke.testAttribute(Qt::WA_OpaquePaintEvent));
    smoke.setGeometry(10, 20, 80, 30);
    EXPECT_TRUE(smoke.testAttribute(Qt::WA_OpaquePaintEvent));
    // The move and resize repaint both widgets, so the counters are made only after those paints
    // are done.
    settle();
    PaintCounter own(&smoke), beneath(&ground);
    smoke.StepFrame();
    ASSERT_TRUE(fixtures::waitUntil([&] { return own.count > 0; }, 1000));
    EXPECT_EQ(beneath.count, 0);
    EXPECT_EQ(own.painted, QRegion(40, 5, 2, 4)) << "frame 0's puff at x 40, frame 1's at x 41";

    // The control now spans ground columns 10 to 99 while the frame ends at 89. The last ten
    // columns must show the ground.
    smoke.resize(90, 30);
    EXPECT_FALSE(smoke.testAttribute(Qt::WA_OpaquePaintEvent));
    const QImage out = grabbed(ground);
    EXPECT_EQ(out.pixel(10 + 79, 25), kBlue);
    for (int x = 90; x < 100; ++x)
        ASSERT_EQ(out.pixel(x, 25), Ground::groundAt(x, 25)) << x;
}

// An ignored interval leaves a running timer on its beat: were it restarted at every assignment, a
// 100 ms timer assigned every 40 ms would never tick.
TEST(AnimImage, IgnoredIntervalLeavesTheRunningTimerAlone)
{
    TAnimImage anim;
    anim.SetPicture(fourFrames());
    anim.SetImageCount(4);
    anim.SetInterval(100);
    // The frame timer runs only while the control is visible, so without this no tick could come.
    ASSERT_TRUE(shown(anim));
    anim.SetContinuous(true);
    int ticks = 0;
    // The timer belongs to the control and lasts until Continuous is turned off. The connection
    // ends with it.
    QObject::connect(anim.FrameTimer(), &ui::Timer::timeout, [&] { ++ticks; });
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 600) {
        anim.SetInterval(0);
        anim.SetInterval(-1);
        // Assigning the value already set must not restart the timer either.
        anim.SetInterval(100);
        settle(40);
    }
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(anim.FrameTimer()->interval(), 100);
}

TEST(AnimImage, TheTimerStepsTheFramesAndAStopKeepsTheFrame)
{
    TAnimImage anim;
    anim.SetPicture(fourFrames());
    anim.SetImageCount(4);
    // A short interval makes many steps fall into the 20 ms wait after the stop, so a timer left
    // running would most likely show.
    anim.SetInterval(1);
    ASSERT_TRUE(shown(anim));
    anim.SetContinuous(true);
    ASSERT_TRUE(fixtures::waitUntil([&] { return anim.CurrentFrame() != 0; }, 2000));
    anim.SetContinuous(false);
    const int frame = anim.CurrentFrame();
    settle(20);
    EXPECT_EQ(anim.CurrentFrame(), frame);
}

TEST(AnimImage, AutoSizeTakesOneFrameAndOpacityFollowsTheFrameSize)
{
    Ground ground(60, 50);
    TAnimImage anim(&ground);
    anim.move(7, 9);
    anim.SetImageCount(4);
    anim.SetAutoSize(true);
    // With the count and AutoSize already set, loading the strip sizes the control at once: 124 /
    // 4 = 31 columns by 30 rows, at the same position.
    anim.SetPicture(solid(124, 30, kRed));
    EXPECT_EQ(anim.geometry(), QRect(7, 9, 31, 30));
    EXPECT_TRUE(anim.testAttribute(Qt::WA_OpaquePaintEvent));

    anim.SetPicture(QImage());
    EXPECT_EQ(anim.geometry(), QRect(7, 9, 31, 30)) << "the empty strip keeps the size";
    // The size still fits the former frame, but with nothing to draw the control cannot cover its
    // area. If it stayed marked opaque, Qt would not paint the ground beneath.
    EXPECT_FALSE(anim.testAttribute(Qt::WA_OpaquePaintEvent));
    const QImage out = grabbed(ground);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            ASSERT_EQ(out.pixel(x, y), Ground::groundAt(x, y)) << x << "," << y;

    // Without AutoSize a frame that does not match the control leaves it see-through around the frame.
    TAnimImage big(&ground);
    big.SetImageCount(4);
    big.SetPicture(solid(124, 30, kRed));
    // The control still has its first size of 105 x 105, far more than the 31 x 30 frame covers.
    EXPECT_FALSE(big.testAttribute(Qt::WA_OpaquePaintEvent));
    // Turning AutoSize on with a strip already loaded resizes the control right away, and the
    // opacity changes with it.
    big.SetAutoSize(true);
    EXPECT_TRUE(big.testAttribute(Qt::WA_OpaquePaintEvent));
}

struct FrameCase {
    const char *name;
    bool stretch, center;
    QSize control;
};

class AnimImagePaint : public testing::TestWithParam<FrameCase> {};

// Frame 2 of the strip, drawn where the flags put it; everything else shows the ground.
TEST_P(AnimImagePaint, DrawsTheCurrentFrameWhereTheFlagsPutIt)
{
    const FrameCase &c = GetParam();
    Ground ground(30, 30);
    TAnimImage anim(&ground);
    anim.move(4, 3);
    anim.resize(c.control);
    const QImage strip = fourFrames();
    anim.SetPicture(strip);
    anim.SetImageCount(4);
    anim.SetCurrentFrame(2);
    anim.SetStretch(c.stretch);
    anim.SetCenter(c.center);

    QRect dest(0, 0, 2, 2);
    // Stretch wins when both flags are set, as the last case of the table checks.
    if (c.stretch)
        dest = anim.rect();
    else if (c.center)
        dest.moveTo((c.control.width() - 2) / 2, (c.control.height() - 2) / 2);
    const QImage out = grabbed(ground);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QPoint own = QPoint(x, y) - anim.pos();
            QRgb want = Ground::groundAt(x, y);
            // A frame larger than its control is cut off at the control's edge.
            if (dest.contains(own) && anim.rect().contains(own)) {
                const QPoint inFrame = own - dest.topLeft();
                // Frame 2 starts at strip column 4. Stretched to 6 x 4, column 3 of the control
                // maps to 3 * 2 / 6 = 1, which is strip column 5. Unstretched, the factors cancel
                // out.
                want = strip.pixel(4 + inFrame.x() * 2 / dest.width(), inFrame.y() * 2 / dest.height());
            }
            ASSERT_EQ(out.pixel(x, y), want) << c.name << " at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Flags, AnimImagePaint,
                         testing::Values(FrameCase{"plain", false, false, QSize(6, 4)},
                                         FrameCase{"centre", false, true, QSize(6, 4)},
                                         FrameCase{"centre of a smaller control", false, true, QSize(1, 1)},
                                         FrameCase{"stretch", true, false, QSize(6, 4)},
                                         FrameCase{"stretch and centre", true, true, QSize(6, 4)}));

// 125 columns in four frames: 31 wide each, the last column never shown.
TEST(AnimImage, LeftoverColumnsOfAStripAreNeverShown)
{
    QImage strip(125, 3, QImage::Format_RGB32);
    // The red part counts the columns, so a frame that starts one column off gives different
    // pixels.
    for (int x = 0; x < 125; ++x)
        for (int y = 0; y < 3; ++y)
            strip.setPixel(x, y, qRgb(x, y, 200));
    Ground ground(40, 10);
    TAnimImage anim(&ground);
    anim.move(2, 1);
    anim.SetImageCount(4);
    anim.SetAutoSize(true);
    anim.SetPicture(strip);
    EXPECT_EQ(anim.size(), QSize(31, 3));
    anim.SetCurrentFrame(3);
    // Frame 3 covers strip columns 93 to 123, which leaves out column 124. Rounding the width up
    // instead would move the start and show it.
    const QImage out = grabbed(ground);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 31; ++x)
            ASSERT_EQ(out.pixel(2 + x, 1 + y), strip.pixel(93 + x, y)) << x << "," << y;
    // Column 33 is the first one right of the control, 2 + 31.
    EXPECT_EQ(out.pixel(33, 1), Ground::groundAt(33, 1));
}

TEST(AnimImage, ReceivesMouseEventsAlsoWithAnEmptyPicture)
{
    Ground ground(140, 140);
    TAnimImage anim(&ground);
    anim.SetImageCount(4);
    // No picture is ever set, so the control keeps its 105 x 105 size and (50, 60) lies inside it.
    anim.SetAutoSize(true);
    ASSERT_TRUE(shown(ground));
    int moves = 0, downs = 0, clicks = 0;
    // Each handler counts an event only if the sender is this control, so the totals check the
    // arguments as well as the number of calls.
    anim.OnMouseMove = [&](QWidget *s, Qt::KeyboardModifiers, int, int) { moves += s == &anim; };
    anim.OnMouseDown = [&](QWidget *s, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
        downs += s == &anim && b == Qt::LeftButton && x == 50 && y == 60;
    };
    anim.OnClick = [&](QWidget *s) { clicks += s == &anim; };
    QTest::mouseMove(&anim, QPoint(50, 60));
    QTest::mouseClick(&anim, Qt::LeftButton, {}, QPoint(50, 60));
    // Exactly one: the press and release happen at the same point and must not count as a further
    // move.
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(clicks, 1);
}
