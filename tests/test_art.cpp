// The generated pictures: sizes, see-through colours, the animals' floor and the smoke's fit.
#include "fixtures.h"
#include "forest/placetable.h"
#include "wildlife/animaltable.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPoint>
#include <QRect>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace {

// Which see-through colour a picture is expected to use. None means fully opaque, and such a
// picture may not hold a pixel of any colour in kAllKeys.
enum class Key { None, Yellow, Maroon, Silver };

// qRgb sets alpha to 255, so the 0 returned for None (transparent black) can never equal a real
// key.
QRgb keyRgb(Key k)
{
    switch (k) {
    case Key::Yellow: return qRgb(255, 255, 0);
    case Key::Maroon: return qRgb(128, 0, 0);
    case Key::Silver: return qRgb(192, 192, 192);
    case Key::None: break;
    }
    return 0;
}

// Wider than the enum: (128, 0, 128) is no picture's expected key here, yet opaque pictures must
// still be free of it.
const std::array<QRgb, 4> kAllKeys = {qRgb(255, 255, 0), qRgb(128, 0, 128), qRgb(128, 0, 0), qRgb(192, 192, 192)};

// One row of the picture table and the parameter of one BuiltInPicture test; w and h are in
// pixels.
struct Expect {
    QString name;
    int w, h;
    Key key;
    // Sprites whose see-through area is the open ground around one shape: every key pixel
    // must reach the border, so no yellow shows through inside a tree.
    bool solid = false;
};

// googletest finds this by argument-dependent lookup and prints the picture's name on failure
// instead of the raw bytes of the struct.
void PrintTo(const Expect &e, std::ostream *os) { *os << e.name.toStdString(); }

// Builds the rows for INSTANTIATE_TEST_SUITE_P. Names must stay unique, because they also become
// the test names.
std::vector<Expect> builtIn()
{
    std::vector<Expect> v;
    // The width is fixed per kind while the height shrinks 5 pixels per step: k = 1 gives 55 - 5 =
    // 50 and k = 6 gives 55 - 30 = 25.
    const std::pair<const char *, int> trees[] = {{"Kuusi", 50}, {"Koivu", 49}, {"Kataja", 48}, {"Manty", 47}};
    for (const auto &[kind, w] : trees)
        for (int k = 1; k <= 6; ++k)
            v.push_back(
                {QStringLiteral("%1Source%2").arg(QLatin1String(kind)).arg(k), w, 55 - 5 * k, Key::Yellow, true});
    v.push_back({QStringLiteral("KantoKuva"), 10, 11, Key::Yellow, true});
    for (int n = 1; n <= 10; ++n)
        v.push_back({QStringLiteral("TukkiKuva%1").arg(n), 70, 55, Key::Yellow, true});
    v.push_back({QStringLiteral("TaloImage"), 74, 61, Key::Yellow, true});
    // 320 is four frames of 80 pixels side by side, which the smoke test below cuts apart.
    v.push_back({QStringLiteral("SavuAnim"), 320, 30, Key::None});
    // Each kind of the animal table: four walking frames and one, at its height.
    for (const wildlife::AnimalRow &a : wildlife::kAnimals) {
        // 124 is four frames of 31 pixels, the same frame width as the single picture on the next
        // row.
        v.push_back({QLatin1String(a.strip), 124, a.height, Key::None});
        v.push_back({QLatin1String(a.still), 31, a.height, Key::None});
    }
    // Shown with yellow in the info box, yet complete pictures with no see-through pixel.
    for (const char *b : {"BarKoivu", "BarKuusi", "BarKataja", "BarKanto", "BarManty", "BarMokki", "BarTukit"})
        v.push_back({QLatin1String(b), 89, 73, Key::None});
    for (const wildlife::AnimalRow &a : wildlife::kAnimals)
        v.push_back({QLatin1String(a.infoPicture), 89, 73, Key::None});
    v.push_back({QStringLiteral("LogoImage"), 105, 65, Key::Maroon});
    v.push_back({QStringLiteral("TranImage1"), 105, 65, Key::Maroon});
    v.push_back({QStringLiteral("RekkaMies"), 120, 120, Key::Silver});
    v.push_back({QStringLiteral("Suojelija"), 120, 120, Key::Silver});
    v.push_back({QStringLiteral("KauppaImage"), 119, 119, Key::None});
    // The numbers are not continuous: there is no 6. Each one needs both a normal and a "-dim"
    // picture.
    for (int b : {4, 5, 7, 8, 9, 10, 11}) {
        v.push_back({QStringLiteral("ExplorerButton%1").arg(b), 65, 65, Key::None});
        v.push_back({QStringLiteral("ExplorerButton%1-dim").arg(b), 65, 65, Key::None});
    }
    v.push_back({QStringLiteral("Kaatola"), 32, 32, Key::None});
    return v;
}

// A name that cannot be loaded gives a null image, which stays null through the conversion, so
// callers test isNull() or the size. One common format lets pixels be compared as plain QRgb
// values.
QImage resource(const QString &name)
{
    return QImage(QStringLiteral(":/art/%1.png").arg(name)).convertToFormat(QImage::Format_ARGB32);
}

// Alpha is forced to 255 before the lookup, so a key colour counts even in a transparent pixel:
// 0x00ffff00 becomes 0xffffff00, which is yellow.
bool isKey(QRgb p) { return std::find(kAllKeys.begin(), kAllKeys.end(), p | 0xff000000u) != kAllKeys.end(); }

// Every key pixel joined to the picture's border through key pixels (4-neighbours)?
bool keyReachesBorder(const QImage &img, QRgb key)
{
    const int w = img.width(), h = img.height();
    // One flag per pixel, row by row, at index y * w + x.
    std::vector<char> seen(size_t(w * h), 0);
    std::vector<QPoint> stack;
    // The bounds tests must come first, since the index and the pixel read after them are valid
    // only inside the picture. A pixel is marked when it is pushed, so it enters the stack at most
    // once and the fill must end.
    auto push = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h || seen[size_t(y * w + x)] || img.pixel(x, y) != key)
            return;
        seen[size_t(y * w + x)] = 1;
        stack.push_back({x, y});
    };
    // The fill starts from all four edges at once. Corners are offered twice, and the second offer
    // is dropped by the seen flag.
    for (int x = 0; x < w; ++x) {
        push(x, 0);
        push(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        push(0, y);
        push(w - 1, y);
    }
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        push(p.x() + 1, p.y());
        push(p.x() - 1, p.y());
        push(p.x(), p.y() + 1);
        push(p.x(), p.y() - 1);
    }
    // A key pixel the fill missed is enclosed by drawn pixels. One joined to the outside only
    // diagonally counts as enclosed too. A picture with no key pixels passes, so the caller checks
    // separately that there are some.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (img.pixel(x, y) == key && !seen[size_t(y * w + x)])
                return false;
    return true;
}

class BuiltInPicture : public testing::TestWithParam<Expect> {};

TEST_P(BuiltInPicture, HasItsSizeAndKeepsItsSeeThroughColourToItself)
{
    const Expect &e = GetParam();
    const QImage img = resource(e.name);
    // Fatal, because everything below reads pixels of this image.
    ASSERT_FALSE(img.isNull()) << "not in the resources";
    EXPECT_EQ(img.size(), QSize(e.w, e.h));
    // Loads the same picture again as a loose file. A missing file gives a null image of size 0 x
    // 0, so the size check also catches that.
    const QImage file(fixtures::artDir() + QLatin1Char('/') + e.name + QStringLiteral(".png"));
    EXPECT_EQ(file.size(), QSize(e.w, e.h)) << "the PNG beside the build";

    int keyPixels = 0, stray = 0, fringe = 0;
    const QRgb key = keyRgb(e.key);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (e.key == Key::None) {
                // The bool adds 0 or 1. Opaque pictures skip the key and fringe counting
                // altogether.
                stray += isKey(p);
                continue;
            }
            // An exact match including alpha: a transparent yellow pixel is not the key here, and
            // beside a real key pixel it counts as fringe.
            if (p == key) {
                ++keyPixels;
                continue;
            }
            // A drawn pixel beside the key must not be a near-copy of it: that is a blended fringe.
            const bool touches = (x > 0 && img.pixel(x - 1, y) == key)
                || (x + 1 < img.width() && img.pixel(x + 1, y) == key) || (y > 0 && img.pixel(x, y - 1) == key)
                || (y + 1 < img.height() && img.pixel(x, y + 1) == key);
            // All three channels must be within 24 of the key. Beside yellow (255, 255, 0), a
            // pixel (240, 240, 10) differs by 15, 15 and 10 and is fringe, while (200, 255, 0)
            // differs by 55 in red and passes.
            if (touches && std::abs(qRed(p) - qRed(key)) <= 24 && std::abs(qGreen(p) - qGreen(key)) <= 24
                && std::abs(qBlue(p) - qBlue(key)) <= 24)
                ++fringe;
        }
    // Both checks can run for every picture: stray stays 0 for keyed ones and fringe stays 0 for
    // opaque ones.
    EXPECT_EQ(stray, 0) << "key-coloured pixels in an opaque picture";
    EXPECT_EQ(fringe, 0) << "pixels blended toward the key colour at the edge";
    if (e.key != Key::None) {
        EXPECT_GT(keyPixels, 0) << "nothing see-through";
        EXPECT_LT(keyPixels, e.w * e.h) << "nothing drawn";
    }
    if (e.solid) {
        EXPECT_TRUE(keyReachesBorder(img, key)) << "see-through holes inside the shape";
        // It stands on the bottom edge of its picture (a tree near the middle).
        const bool tree = e.name.contains(QLatin1String("Source")) || e.name == QLatin1String("KantoKuva");
        int foot = 0;
        // A tree or stump is searched only in the nine columns around its middle, 21 to 29 for a
        // width of 50 and 1 to 9 for a width of 10. Other solid shapes may touch the bottom row
        // anywhere.
        for (int x = tree ? e.w / 2 - 4 : 0; x <= (tree ? e.w / 2 + 4 : e.w - 1); ++x)
            foot += img.pixel(x, e.h - 1) != key;
        EXPECT_GT(foot, 0) << "does not stand on the bottom edge";
    }
}

INSTANTIATE_TEST_SUITE_P(Art, BuiltInPicture, testing::ValuesIn(builtIn()),
                         [](const testing::TestParamInfo<Expect> &i) {
                             // googletest allows only letters, digits and underscores in parameter
                             // names, so "ExplorerButton4-dim" becomes "ExplorerButton4_dim".
                             return QString(i.param.name).replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
                         });

// The background picture, read from the game folder rather than the resources, in the same pixel
// format as resource() so the two can be compared directly.
QImage back()
{
    return QImage(fixtures::gameDir() + QStringLiteral("/BACK.BMP")).convertToFormat(QImage::Format_ARGB32);
}

TEST(ArtFiles, FullWindowPicturesAre24BitBitmapsOfTheirSizeWithoutKeyColours)
{
    const std::pair<const char *, QSize> files[] = {
        {"BACK.BMP", {631, 480}}, {"ALKU.BMP", {600, 450}}, {"KUOLEMA.BMP", {600, 450}}, {"LOPPU.BMP", {600, 450}}};
    for (const auto &[name, size] : files) {
        SCOPED_TRACE(name);
        const QString path = fixtures::gameDir() + QLatin1Char('/') + QLatin1String(name);
        QFile f(path);
        // A failed ASSERT ends the whole test, so the remaining files are not looked at; the trace
        // above names the file concerned.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Thirty bytes reach just past the bit depth field, which a Windows bitmap keeps in bytes
        // 28 and 29.
        const QByteArray head = f.read(30);
        ASSERT_EQ(head.size(), 30);
        EXPECT_EQ(head.left(2), QByteArray("BM"));
        // The low byte comes first, so 24 is stored as 24, 0. The quint8 casts keep a byte above
        // 127 from turning negative.
        EXPECT_EQ(quint8(head[28]) | quint8(head[29]) << 8, 24) << "bits per pixel";
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray("bmp"));
        const QImage img = reader.read().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.size(), size);
        int keys = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                keys += isKey(img.pixel(x, y));
        EXPECT_EQ(keys, 0);
    }
}

// Panel point (x, y) is background pixel (x - 1, y).
const std::array<QPoint, 5> kAnimalPlaces = {QPoint(576, 16), QPoint(224, 304), QPoint(208, 8), QPoint(112, 432),
                                             QPoint(408, 432)};

TEST(ArtFiles, AnimalFramesStandOnTheFlatFloorOfEveryAnimalPlace)
{
    const QImage bg = back();
    ASSERT_FALSE(bg.isNull());
    // The first place supplies the reference colour for all five, so they must share one floor
    // colour, not merely each be flat. Its panel x of 576 becomes background column 575.
    const QRgb floor = bg.pixel(kAnimalPlaces[0].x() - 1, kAnimalPlaces[0].y());
    for (const QPoint &a : kAnimalPlaces) {
        int off = 0;
        // The patch is one frame wide and as high as the tallest animal, so any kind fits on any
        // place.
        for (int y = a.y(); y < a.y() + wildlife::tallestAnimal(); ++y)
            for (int x = a.x() - 1; x < a.x() - 1 + 31; ++x)
                off += bg.pixel(x, y) != floor;
        EXPECT_EQ(off, 0) << "patch under (" << a.x() << ", " << a.y() << ") is not one flat colour";
    }
    std::vector<std::pair<const char *, int>> animals;
    // The number beside each name is its frame count, used below to cut the picture up.
    for (const wildlife::AnimalRow &a : wildlife::kAnimals)
        animals.insert(animals.end(), {{a.strip, 4}, {a.still, 1}});
    for (const auto &[name, frames] : animals) {
        SCOPED_TRACE(name);
        const QImage strip = resource(QLatin1String(name));
        ASSERT_FALSE(strip.isNull());
        std::vector<QImage> seen;
        for (int f = 0; f < frames; ++f) {
            // Frame f starts at column f * 31, so frame 2 covers columns 62 to 92. Its corners
            // must be exactly the floor colour, or its rectangle would show against the ground.
            const QImage fr = strip.copy(f * 31, 0, 31, strip.height());
            for (const QPoint c :
                 {QPoint(0, 0), QPoint(30, 0), QPoint(0, fr.height() - 1), QPoint(30, fr.height() - 1)})
                EXPECT_EQ(fr.pixel(c), floor) << "frame " << f << " corner " << c.x() << "," << c.y();
            int drawn = 0;
            for (int y = 0; y < fr.height(); ++y)
                for (int x = 0; x < 31; ++x)
                    drawn += fr.pixel(x, y) != floor;
            // More than an eighth of the frame must differ from the floor; a height of 24 would
            // need over 31 * 24 / 8 = 93 pixels.
            EXPECT_GT(drawn, 31 * fr.height() / 8) << "frame " << f << " is nearly empty";
            seen.push_back(fr);
        }
        // Only neighbouring frames are compared, so a walk may reuse a picture later in the strip.
        // A single-frame picture skips the loop.
        for (size_t i = 1; i < seen.size(); ++i)
            EXPECT_NE(seen[i], seen[i - 1]) << "frames " << i - 1 << " and " << i << " are the same: no movement";
    }
}

// The game tells a sprite's kind by its height alone, so each kind's pictures must be drawn at its row's height.
TEST(ArtFiles, EveryAnimalKindOfTheGamesTableHasItsPicturesAtItsHeight)
{
    for (const wildlife::AnimalRow &a : wildlife::kAnimals) {
        SCOPED_TRACE(a.strip);
        // A picture that fails to load has size 0 x 0 and so fails here as well, without a null
        // check.
        EXPECT_EQ(resource(QLatin1String(a.strip)).size(), QSize(4 * 31, a.height));
        EXPECT_EQ(resource(QLatin1String(a.still)).size(), QSize(31, a.height));
        EXPECT_EQ(resource(QLatin1String(a.infoPicture)).size(), QSize(89, 73));
    }
}

TEST(ArtFiles, EveryTreePlaceStandsOnOpenGroundOffThePathsAndGlades)
{
    const QImage bg = back();
    ASSERT_FALSE(bg.isNull());
    // The two ground colours no tree may stand on, matched exactly; a slightly different shade is
    // not counted.
    const std::array<QRgb, 2> bare = {qRgb(150, 120, 80), qRgb(110, 85, 55)};
    for (const forest::PlaceBase &p : forest::kPlaces) {
        // The trunk's foot on the first day, in background pixels.
        const QPoint foot(p.left + 24 - 1, p.top + 25);
        int onBare = 0;
        // Checks a 13 x 13 square centred on the foot. The bounds test skips the part outside the
        // picture for places near an edge.
        for (int y = foot.y() - 6; y <= foot.y() + 6; ++y)
            for (int x = foot.x() - 6; x <= foot.x() + 6; ++x)
                if (bg.rect().contains(x, y))
                    onBare += std::find(bare.begin(), bare.end(), bg.pixel(x, y) | 0xff000000u) != bare.end();
        EXPECT_EQ(onBare, 0) << "bare ground at the foot of place " << p.number;
    }
}

TEST(ArtFiles, SmokeFramesAreTheFloorUnderTheChimneyWithPuffsOnIt)
{
    const QImage bg = back();
    const QImage strip = resource(QStringLiteral("SavuAnim"));
    ASSERT_FALSE(bg.isNull());
    ASSERT_FALSE(strip.isNull());
    // The area of the background the smoke covers, with panel x 199 shifted to column 198 as for
    // the animals.
    const QRect under(199 - 1, 170, 80, 30);
    std::vector<QImage> frames;
    for (int f = 0; f < 4; ++f) {
        const QImage fr = strip.copy(f * 80, 0, 80, 30);
        int same = 0, leftEdge = 0;
        for (int y = 0; y < 30; ++y) {
            // The whole left column must equal the background, so puffs may not touch it, and a
            // strip cut from another position is likely to show up here.
            leftEdge += fr.pixel(0, y) == bg.pixel(under.left(), under.top() + y);
            for (int x = 0; x < 80; ++x)
                same += fr.pixel(x, y) == bg.pixel(under.left() + x, under.top() + y);
        }
        EXPECT_EQ(leftEdge, 30) << "frame " << f << " is not cut where it lies";
        // Of 2400 pixels more than 1800 must be unchanged background, yet fewer than 2380, so at
        // least 21 pixels of each frame are smoke.
        EXPECT_GT(same, 80 * 30 * 3 / 4) << "frame " << f;
        EXPECT_LT(same, 80 * 30 - 20) << "frame " << f << " has no smoke";
        frames.push_back(fr);
    }
    // Each frame must differ from the one before it, or the smoke would stand still for a step.
    for (int f = 1; f < 4; ++f)
        EXPECT_NE(frames[size_t(f)], frames[size_t(f - 1)]);
}

} // namespace
