// The framed close-ups of the information box: the four trees, the stump, the animals, cabin and logs.
#include "artset.h"
#include "drawings.h"
#include "toolkit.h"

#include <cmath>

namespace art {

namespace {

constexpr int kW = 89, kH = 73, kInset = 3;
const QRect kInner(kInset, kInset, kW - 2 * kInset, kH - 2 * kInset);

double hash01(int a, int b)
{
    std::uint32_t h = std::uint32_t(a) * 73856093u ^ std::uint32_t(b) * 19349663u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return double((h ^ (h >> 16)) & 0xffffu) / 65535.0;
}

// Sky, a far edge of forest and the ground, all inside the frame; horizon at `horizon`.
QImage scene(int horizon)
{
    QImage img = canvas(kW, kH, pal::moss0);
    const std::vector<QColor> sky = {pal::sky, QColor(150, 190, 228), QColor(190, 215, 235)};
    const std::vector<QColor> ground = {QColor(32, 54, 24), pal::moss0, pal::moss1, pal::grass0, pal::grass1};
    for (int y = kInner.top(); y <= kInner.bottom(); ++y)
        for (int x = kInner.left(); x <= kInner.right(); ++x) {
            QColor c;
            if (y < horizon) {
                c = ditherPick(sky, double(y - kInner.top()) / std::max(1, horizon - kInner.top()), x, y);
            } else {
                // Nearer ground is lighter, with the odd tuft.
                const double t = 0.2 + 0.6 * double(y - horizon) / std::max(1, kInner.bottom() - horizon);
                c = ditherPick(ground, t + (hash01(x, y) - 0.5) * 0.3, x, y);
            }
            img.setPixel(x, y, c.rgb());
        }
    // A far forest edge: spruce tips against the sky.
    for (int x = kInner.left(); x <= kInner.right(); ++x) {
        const double tip = std::abs(std::fmod(x * 0.37 + 3, 3.0) - 1.5) * 2.2 + hash01(x / 5, 9) * 4.0;
        for (int y = int(horizon - 6 + tip); y < horizon + 2; ++y)
            img.setPixel(x, y, (y < horizon ? QColor(40, 70, 55) : QColor(30, 55, 38)).rgb());
    }
    return img;
}

// The raised frame of the box picture.
void frame(QImage &img)
{
    const QColor outer(40, 34, 28), hi(215, 205, 180), mid(160, 140, 110), lo(85, 70, 52);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int d = std::min({x, y, kW - 1 - x, kH - 1 - y});
            if (d >= kInset)
                continue;
            QColor c = mid;
            if (d == 0)
                c = outer;
            else if (d == 1)
                c = (x == d || y == d) && x < kW - 1 - d && y < kH - 1 - d ? hi : lo;
            else
                c = (x == kW - 1 - d || y == kH - 1 - d) ? hi : lo; // the inner lip, lit from below
            img.setPixel(x, y, c.rgb());
        }
}

// Puts a see-through drawing on the scene, standing on `ground`, centred across.
void stand(QImage &img, const QImage &thing, int ground, int dx = 0)
{
    blitKeyed(img, thing, QPoint((kW - thing.width()) / 2 + dx, ground - thing.height()), kYellow);
}

QImage framed(QImage img)
{
    frame(img);
    clearKeys(img);
    return img;
}

QImage treePicture(TreeKind kind)
{
    QImage img = scene(40);
    stand(img, drawTree(kind, 64, 66, 64), kInner.bottom() + 1);
    return framed(img);
}

QImage animalPicture(AnimalKind kind)
{
    QImage img = scene(34);
    const QImage sprite = enlarged(drawAnimalSprite(kind, 0), 2);
    // Its shadow on the grass, then the animal twice its forest size.
    fillEllipse(img, QRectF(18, kInner.bottom() - 8, 54, 7), QColor(30, 50, 22));
    stand(img, sprite, kInner.bottom() + 1 + 1);
    return framed(img);
}

} // namespace

void addInfoPictures(ArtSet &set)
{
    set.push_back({QStringLiteral("BarKoivu"), treePicture(TreeKind::Koivu), QColor()});
    set.push_back({QStringLiteral("BarKuusi"), treePicture(TreeKind::Kuusi), QColor()});
    set.push_back({QStringLiteral("BarKataja"), treePicture(TreeKind::Kataja), QColor()});
    {
        QImage img = scene(44);
        // A felled tree's stump, big, with a few chips of wood around it.
        fillEllipse(img, QRectF(22, 58, 48, 9), QColor(30, 50, 22));
        stand(img, drawStump(40, 34), 66);
        for (const QPoint p : {QPoint(20, 64), QPoint(66, 62), QPoint(72, 66), QPoint(25, 67)})
            fillRect(img, QRect(p, QSize(3, 1)), pal::cutFace);
        set.push_back({QStringLiteral("BarKanto"), framed(img), QColor()});
    }
    for (const wildlife::AnimalRow &a : wildlife::kAnimals)
        set.push_back({QLatin1String(a.infoPicture), animalPicture(a.kind), QColor()});
    set.push_back({QStringLiteral("BarManty"), treePicture(TreeKind::Manty), QColor()});
    {
        QImage img = scene(30);
        stand(img, drawCabin(), kInner.bottom() + 1);
        set.push_back({QStringLiteral("BarMokki"), framed(img), QColor()});
    }
    {
        QImage img = scene(30);
        stand(img, drawLogPile(10), kInner.bottom() + 1, -2);
        set.push_back({QStringLiteral("BarTukit"), framed(img), QColor()});
    }
}

} // namespace art
