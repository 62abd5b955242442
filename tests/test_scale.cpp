// Tests on a scaled display: run with QT_SCALE_FACTOR=2 (set by ctest), with one scene rendered at 1.5.
#include "sprites/animimag.h"
#include "sprites/tranimag.h"
#include "ui/application.h"
#include "ui/devicepixels.h"
#include "ui/image.h"

#include "fixtures.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace fixtures; // picture() and its colours

// Every pixel its own colour, so a pixel shown from the wrong place cannot pass.
QRgb groundAt(int x, int y) { return qRgb(10 + 3 * x, 20 + 5 * y, 99); }

QImage ground(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, groundAt(x, y));
    return img;
}

// A forest in small: the ground as the game's background item, a keyed sprite and a frame of a strip.
struct Scene {
    QWidget panel;
    ui::Image *floor;
    TTranImage *sprite;
    TAnimImage *anim;
    QImage spritePicture = picture(6, 4, {kYellow, kRed,    kRed,    kYellow, kGreen,  kYellow, //
                                          kRed,    kYellow, kBlue,   kBlue,   kYellow, kRed,    //
                                          kYellow, kYellow, kGreen,  kRed,    kRed,    kYellow, //
                                          kBlue,   kGreen,  kYellow, kYellow, kBlue,   kGreen});
    QImage strip =
        picture(12, 2, {kRed, kRed, kRed, kGreen, kGreen, kGreen, kBlue, kGreen, kRed,   kBlue, kBlue, kBlue,
                        kRed, kRed, kRed, kGreen, kGreen, kGreen, kRed,  kBlue,  kGreen, kBlue, kBlue, kBlue});

    Scene()
    {
        panel.resize(40, 30);
        floor = new ui::Image(&panel);
        floor->setAutoSize(true);
        floor->setPicture(ground(40, 30));
        sprite = new TTranImage(&panel);
        sprite->SetTransparentColor(ui::clYellow);
        sprite->SetBitMap(spritePicture);
        sprite->move(5, 3);
        anim = new TAnimImage(&panel);
        anim->SetImageCount(4);
        anim->SetAutoSize(true);
        anim->SetPicture(strip);
        anim->SetCurrentFrame(2);
        anim->move(21, 11);
    }

    // The colour logical pixel (x, y) of the panel must show.
    QRgb expected(int x, int y) const
    {
        const QPoint a = QPoint(x, y) - anim->pos();
        if (anim->rect().contains(a))
            return strip.pixel(6 + a.x(), a.y());
        const QPoint s = QPoint(x, y) - sprite->pos();
        if (sprite->rect().contains(s) && spritePicture.pixel(s) != kYellow)
            return spritePicture.pixel(s);
        return groundAt(x, y);
    }
};

QImage grabbed(QWidget &w)
{
    const QPixmap px = w.grab();
    QImage img = px.toImage().convertToFormat(QImage::Format_RGB32);
    img.setDevicePixelRatio(px.devicePixelRatio());
    return img;
}

} // namespace

// At a whole scale every logical pixel is a block of device pixels of one colour: the sprite's own
// where it is drawn, the ground's where it is see-through, the frame's where the strip is shown.
TEST(ScaleTwo, EveryPixelIsATwoByTwoBlockOfItsColour)
{
    Scene scene;
    scene.panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scene.panel));
    const QImage out = grabbed(scene.panel);
    ASSERT_EQ(out.devicePixelRatio(), 2.0) << "run with QT_SCALE_FACTOR=2, as ctest does";
    ASSERT_EQ(out.size(), QSize(80, 60));
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            ASSERT_EQ(out.pixel(x, y), scene.expected(x / 2, y / 2)) << "device pixel " << x << "," << y;
}

// The pointer test reads the picture's own pixel at the logical point, and that is the pixel drawn
// under the pointer: on every device pixel of the sprite and of a margin round it that Qt gives to the
// sprite, the pointer is on the image exactly where the device pixel shows the sprite, not the ground.
// (Qt picks the widget by the point rounded to whole logical pixels, so the margin's left column and
// top row go to the sprite and its own last column and row to what lies beside it.)
TEST(ScaleTwo, ThePointerIsOnTheImageExactlyWhereItsPixelsAreDrawn)
{
    Scene scene;
    scene.panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scene.panel));
    const QImage out = grabbed(scene.panel);
    ASSERT_EQ(out.devicePixelRatio(), 2.0);
    TTranImage &sprite = *scene.sprite;
    QWindow *window = scene.panel.windowHandle();
    bool received = false;
    sprite.OnMouseMove = [&](QWidget *, Qt::KeyboardModifiers, int, int) { received = true; };
    int on = 0, off = 0, stamp = 1000;
    const QRect area = QRect(sprite.pos() * 2, sprite.size() * 2).adjusted(-2, -2, 2, 2);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const bool drawn = out.pixel(x, y) != groundAt(x / 2, y / 2);
            // Through the window system, as the device pixel a real pointer reports.
            received = false;
            const QPointF at(x / 2.0, y / 2.0);
            qt_handleMouseEvent(window, at, window->mapToGlobal(at), Qt::NoButton, Qt::NoButton, QEvent::MouseMove,
                                Qt::NoModifier, stamp += 20);
            if (!received)
                continue;
            EXPECT_EQ(sprite.CursorOverImage(), drawn) << "device pixel " << x << "," << y;
            (drawn ? on : off) += 1;
        }
    EXPECT_GT(on, 20);
    EXPECT_GT(off, 20);
}

struct ScaleCase {
    const char *name;
    QImage source;
    qreal scale;
    std::vector<std::vector<QRgb>> rows; // the expected device pixels, premultiplied
};

class PixelArtScaling : public testing::TestWithParam<ScaleCase> {};

// Made larger by the next whole factor, then averaged down: at 1.5 a pixel boundary inside a device
// pixel mixes the two colours, so a row of single pixels stays even; a last row or column covered in
// part is alpha for a keyed picture and the covered colour for an opaque one.
TEST_P(PixelArtScaling, AveragesTheWholeFactorDownToTheScale)
{
    const ScaleCase &c = GetParam();
    const QImage out = ui::scalePixelArt(c.source, c.source.rect(), c.scale);
    ASSERT_EQ(out.height(), int(c.rows.size())) << c.name;
    for (int y = 0; y < out.height(); ++y) {
        ASSERT_EQ(out.width(), int(c.rows[y].size())) << c.name;
        for (int x = 0; x < out.width(); ++x)
            EXPECT_EQ(out.pixel(x, y), c.rows[y][x]) << c.name << " at " << x << "," << y;
    }
}

namespace {

const QRgb kMix = qRgb(128, 0, 128); // red and blue, half each
const QRgb kHalfRed = qRgba(128, 0, 0, 128);
const QRgb kQuarterRed = qRgba(64, 0, 0, 64);

QImage keyed(std::initializer_list<QRgb> pixels)
{
    QImage img(int(pixels.size()), 1, QImage::Format_ARGB32_Premultiplied);
    int x = 0;
    for (QRgb p : pixels)
        img.setPixel(x++, 0, p);
    return img;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Cases, PixelArtScaling,
                         testing::Values(ScaleCase{"whole scale: blocks",
                                                   picture(2, 1, {kRed, kBlue}),
                                                   2,
                                                   {{kRed, kRed, kBlue, kBlue}, {kRed, kRed, kBlue, kBlue}}},
                                         ScaleCase{"1.5: a dither stays even",
                                                   picture(4, 2, {kRed, kBlue, kRed, kBlue, kRed, kBlue, kRed, kBlue}),
                                                   1.5,
                                                   {{kRed, kMix, kBlue, kRed, kMix, kBlue},
                                                    {kRed, kMix, kBlue, kRed, kMix, kBlue},
                                                    {kRed, kMix, kBlue, kRed, kMix, kBlue}}},
                                         ScaleCase{"1.5: an opaque picture's last half row is its own colour",
                                                   picture(2, 1, {kRed, kBlue}),
                                                   1.5,
                                                   {{kRed, kMix, kBlue}, {kRed, kMix, kBlue}}},
                                         ScaleCase{"1.5: a keyed picture's edges are what it covers",
                                                   keyed({kRed, 0, kRed}),
                                                   1.5,
                                                   {{kRed, kHalfRed, 0, kRed, kHalfRed},
                                                    {kHalfRed, kQuarterRed, 0, kHalfRed, kQuarterRed}}}));

// The chimney smoke's frames are pieces of the forest floor. At 1.5, with the floor at an odd place
// as in the forest panel, a piece drawn at an even distance from it must land on exactly the floor's
// own device pixels: not one differs from the floor drawn alone, so no seam shows round the piece.
TEST(ScaleOneAndAHalf, APieceOfTheFloorAboveItMatchesItExactly)
{
    QImage floorPicture(62, 40, QImage::Format_RGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 62; ++x)
            floorPicture.setPixel(x, y, (x + y) % 2 ? qRgb(46, 74, 30) : qRgb(70 + 2 * x, 105, 40 + 3 * y));
    QWidget panel;
    panel.resize(64, 40);
    auto *floor = new ui::Image(&panel);
    floor->setAutoSize(true);
    floor->setPicture(floorPicture);
    floor->move(1, 0);
    floor->show();
    auto *smoke = new TAnimImage(&panel); // two frames of 8 x 6, the second shown
    smoke->SetImageCount(2);
    smoke->SetAutoSize(true);
    QImage strip(16, 6, QImage::Format_RGB32);
    strip.fill(Qt::white);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            strip.setPixel(8 + x, y, floorPicture.pixel(10 + x, 6 + y));
    smoke->SetPicture(strip);
    smoke->SetCurrentFrame(1);
    smoke->move(1 + 10, 6);
    auto *piece = new TTranImage(&panel); // a keyed sprite cut from the floor, with nothing keyed
    piece->SetTransparentColor(ui::clYellow);
    piece->SetBitMap(floorPicture.copy(30, 20, 10, 8));
    piece->move(1 + 30, 20);

    auto render = [&] {
        QImage out(96, 60, QImage::Format_RGB32);
        out.setDevicePixelRatio(1.5);
        out.fill(Qt::black);
        panel.render(&out);
        return out;
    };
    // Drawn at the display's own scale first: the scaled forms must be made again for 1.5, as when the
    // window moves to a screen of another scale.
    ASSERT_EQ(grabbed(panel).devicePixelRatio(), 2.0);
    const QImage all = render();
    smoke->hide();
    piece->hide();
    const QImage alone = render();

    int mixed = 0;
    const QRect floorArea(2, 0, 93, 60);
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x) {
            ASSERT_EQ(all.pixel(x, y), alone.pixel(x, y)) << "device pixel " << x << "," << y;
            const QRgb p = alone.pixel(x, y);
            mixed += floorArea.contains(x, y) && qGreen(p) != 74 && qGreen(p) != 105;
        }
    EXPECT_GT(mixed, 93 * 60 / 4) << "at 1.5 the floor's single pixels mix where they meet inside a device pixel";
}

// The scale the game starts at: the one asked for where the main window and its frame fit on the screen, else
// the largest pixel-art scale that does.
TEST(StartScale, TheLargestPixelArtScaleThatFitsTheScreen)
{
    struct Case {
        qreal requested;
        QSize screen; // free area, device pixels
        qreal chosen;
    };
    const QSize window(792, 573);
    const Case
        cases
            [] =
                {
                    {3, {2560, 1600}, 2},      {3, {3840, 2160}, 3},     {2, {2560, 1600}, 2},
                    {2, {1920, 1080}, 1.5},    {2.75, {2560, 1600}, 2},  {1.5, {1366, 768}, 1},
                    {1.25, {1366, 768}, 1.25}, {1.3, {1366, 768}, 1},    {1.25, {1920, 1080}, 1.25},
                    {1, {1920, 1080}, 1},      {2, {800, 600}, 1}, // no scale fits: 1, as without a scale
                    {1, {640, 480}, 1},        {0.75, {640, 480}, 0.75}, {3, {2600, 1300}, 2}, // 1226 of 1300
                    {3, {2000, 2400}, 2},                                                      // too narrow at 3
                };
    for (const Case &c : cases)
        EXPECT_EQ(ui::Application::fittingScale(c.requested, window, c.screen), c.chosen)
            << c.requested << " on " << c.screen.width() << "x" << c.screen.height();
}
