// The cabin, the ten log piles and the chimney smoke.
#include "artset.h"
#include "drawings.h"
#include "forestplan.h"
#include "toolkit.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

const QColor darkLine(30, 22, 20);
const QColor roofLight(78, 70, 68), roofDark(36, 32, 32);
const QColor stoneLight(165, 160, 152), stoneDark(92, 88, 84);
const QColor glass(40, 52, 75), glassLight(120, 150, 185);

double hash01(int a, int b, int c)
{
    std::uint32_t h = std::uint32_t(a) * 73856093u ^ std::uint32_t(b) * 19349663u ^ std::uint32_t(c) * 83492791u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return double((h ^ (h >> 16)) & 0xffffu) / 65535.0;
}

// The chimney's top, where the smoke leaves it, in cabin coordinates.
constexpr int kChimneyX = 50, kChimneyW = 8;

void window(QImage &img, int x, int y, int w, int h)
{
    fillRect(img, QRect(x - 1, y - 1, w + 2, h + 2), pal::boards);
    fillRect(img, QRect(x, y, w, h), glass);
    // Cross bars and a glint of sky.
    fillRect(img, QRect(x + w / 2, y, 1, h), pal::boards);
    fillRect(img, QRect(x, y + h / 2, w, 1), pal::boards);
    setPixel(img, x + 1, y + 1, glassLight);
    setPixel(img, x + 2, y + 1, glassLight);
    setPixel(img, x + w / 2 + 2, y + h / 2 + 2, glassLight);
    // A white sill below.
    fillRect(img, QRect(x - 2, y + h + 1, w + 4, 1), pal::boards);
}

} // namespace

QImage drawCabin()
{
    QImage img = canvas(plan::kCabinW, plan::kCabinH, kYellow);
    const int wallTop = 29, wallBottom = 57;
    // Stone foundation.
    for (int x = 5; x <= 68; ++x)
        for (int y = wallBottom; y <= 60; ++y)
            setPixel(img, x, y,
                     ((x / 4 + (y % 2) * 2) % 3 == 0 || y == 60) ? stoneDark
                                                                 : (hash01(x, y, 1) < 0.4 ? stoneLight : pal::stone));
    // Red log walls: a dark seam between the logs, each log lighter on its upper half.
    for (int y = wallTop; y < wallBottom; ++y)
        for (int x = 6; x <= 67; ++x) {
            const int r = (y - wallTop) % 4;
            QColor c = r == 3 ? pal::cabinRed1 : (r == 0 ? QColor(165, 45, 35) : pal::cabinRed0);
            if (r != 3 && hash01(x, y, 2) < 0.06)
                c = pal::cabinRed1;
            setPixel(img, x, y, c);
        }
    // Log ends at the corners behind white boards.
    fillRect(img, QRect(5, wallTop, 4, wallBottom - wallTop), pal::boards);
    fillRect(img, QRect(65, wallTop, 4, wallBottom - wallTop), pal::boards);
    fillRect(img, QRect(8, wallTop, 1, wallBottom - wallTop), QColor(190, 190, 180));
    fillRect(img, QRect(68, wallTop, 1, wallBottom - wallTop), QColor(190, 190, 180));
    // A white-framed window and the door with its step.
    window(img, 15, 35, 13, 11);
    window(img, 54, 35, 7, 9);
    fillRect(img, QRect(36, 33, 13, 24), pal::boards);
    fillRect(img, QRect(37, 34, 11, 23), QColor(115, 70, 40));
    for (int x = 39; x < 47; x += 3)
        fillRect(img, QRect(x, 34, 1, 23), QColor(85, 50, 28));
    setPixel(img, 45, 46, QColor(220, 200, 120));
    fillRect(img, QRect(34, 57, 17, 3), pal::stone);
    fillRect(img, QRect(34, 59, 17, 1), stoneDark);
    // The roof slope seen from above: dark boards in rows, a lighter ridge, an eave casting shadow.
    QPolygonF roof;
    roof << QPointF(11, 5) << QPointF(63, 5) << QPointF(73, 30) << QPointF(1, 30);
    shadePolygon(img, roof, [](int x, int y) {
        if ((y - 5) % 5 == 4)
            return roofDark;
        if (hash01(x / 3, y, 3) < 0.12)
            return roofLight;
        return ditherPick({roofDark, pal::roof, roofLight}, 0.6 - (y - 5) / 60.0, x, y);
    });
    fillRect(img, QRect(11, 5, 53, 1), roofLight);
    fillRect(img, QRect(6, wallTop, 62, 1), darkLine);
    fillRect(img, QRect(6, wallTop + 1, 62, 1), pal::cabinRed1);
    // White barge boards along the gable edges.
    drawLine(img, QPointF(10.5, 5.5), QPointF(1.0, 30.0), 1, pal::boards);
    drawLine(img, QPointF(63.5, 5.5), QPointF(73.0, 30.0), 1, pal::boards);
    // Stone chimney on the roof, with a dark mouth.
    for (int y = 0; y <= 14; ++y)
        for (int x = kChimneyX; x < kChimneyX + kChimneyW; ++x) {
            const bool mortar = y % 3 == 2 || (x - kChimneyX + (y / 3) * 2) % 4 == 0;
            QColor c = mortar ? stoneDark : (x < kChimneyX + 3 ? stoneLight : pal::stone);
            if (x == kChimneyX + kChimneyW - 1)
                c = stoneDark;
            setPixel(img, x, y, c);
        }
    fillRect(img, QRect(kChimneyX - 1, 0, kChimneyW + 2, 2), stoneLight);
    fillRect(img, QRect(kChimneyX + 1, 0, kChimneyW - 2, 1), darkLine);
    sealHoles(img, kYellow, darkLine);
    outlineShape(img, kYellow, darkLine);
    return img;
}

QImage drawLogPile(int n)
{
    QImage img = canvas(plan::kPileW, plan::kPileH, kYellow);
    // Logs lie end on to us in a pyramid, 4 + 3 + 2 + 1, filled from the bottom left.
    struct Log {
        QPointF c;
    };
    std::vector<Log> logs;
    const double d = 13.0, rise = 11.0;
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 4 - row; ++i)
            logs.push_back({QPointF(7.5 + d * i + d / 2 * row, plan::kPileH - 7.5 - rise * row)});
    logs.resize(size_t(std::clamp(n, 0, 10)));
    const QPointF back(13, -7);
    const double r = d / 2.0;
    // Bodies first, the highest and farthest first, so the nearer ones cover them.
    for (int k = int(logs.size()) - 1; k >= 0; --k) {
        const QPointF c = logs[size_t(k)].c, f = c + back;
        const QPointF nrm(-back.y(), back.x());
        const double l = std::hypot(nrm.x(), nrm.y());
        const QPointF o(nrm.x() / l * r, nrm.y() / l * r);
        QPolygonF body;
        body << c + o << f + o << f - o << c - o;
        const Shader bark = [=](int x, int y) {
            // Across the log: lit on top, brown underneath; black marks on the white birch bark.
            const QPointF p(x + 0.5 - c.x(), y + 0.5 - c.y());
            const double across = (p.x() * o.x() + p.y() * o.y()) / (r * r);
            if (hash01(x, y, k + 20) < 0.1 || (hash01(x / 2, y, k + 40) < 0.08))
                return pal::birchMark;
            if (across > 0.55)
                return pal::bark;
            return ditherPick({pal::birchBark1, pal::birchBark0}, 0.5 - across * 0.8, x, y);
        };
        shadeEllipse(img, QRectF(f.x() - r, f.y() - r, d, d), bark);
        shadePolygon(img, body, bark);
    }
    for (int k = int(logs.size()) - 1; k >= 0; --k) {
        const QPointF c = logs[size_t(k)].c;
        fillEllipse(img, QRectF(c.x() - r, c.y() - r, d, d), pal::bark);
        fillEllipse(img, QRectF(c.x() - r + 1, c.y() - r + 1, d - 2, d - 2), pal::cutFace);
        fillEllipse(img, QRectF(c.x() - 3.5, c.y() - 3.5, 7, 7), pal::rings);
        fillEllipse(img, QRectF(c.x() - 2.5, c.y() - 2.5, 5, 5), pal::cutFace);
        fillEllipse(img, QRectF(c.x() - 1, c.y() - 1, 2, 2), pal::rings);
        // A crack from the heart and a light rim where the saw left it clean.
        setPixel(img, int(c.x()) + 2, int(c.y()) + 2, QColor(150, 115, 70));
        setPixel(img, int(c.x()) - 3, int(c.y()) - 4, QColor(240, 215, 160));
        setPixel(img, int(c.x()) - 4, int(c.y()) - 3, QColor(240, 215, 160));
    }
    sealHoles(img, kYellow, darkLine);
    outlineShape(img, kYellow, darkLine);
    return img;
}

namespace {

// Four frames of smoke over the floor beneath the chimney: grey puffs leave the mouth, rise, swell,
// drift east and thin out before the top of the frame. A puff's place in frame f + 1 is the next
// puff's in frame f, so the four frames loop.
QImage smokeStrip(const QImage &background)
{
    using namespace plan;
    const QPoint origin = toBack(kSmoke);
    QImage strip = canvas(4 * kSmokeW, kSmokeH, QColor(0, 0, 0));
    // The chimney's mouth in frame coordinates.
    const QPointF mouth(kCabin.x() + kChimneyX + kChimneyW / 2.0 - kSmoke.x(), kCabin.y() - kSmoke.y() + 1.0);
    const QColor rim(98, 98, 104);
    const std::vector<QColor> greys = {QColor(120, 120, 126), QColor(148, 148, 154), QColor(176, 176, 181),
                                       QColor(204, 204, 208)};
    struct Lump {
        double dx, dy, r; // offset and radius in units of the puff's radius
    };
    // A puff is a few round lumps, a cauliflower rather than a ball.
    const Lump lumps[] = {{0, 0, 1}, {-0.55, 0.3, 0.7}, {0.55, 0.15, 0.75}, {0.15, -0.45, 0.65}};
    for (int f = 0; f < 4; ++f) {
        QImage frame = background.copy(origin.x(), origin.y(), kSmokeW, kSmokeH).convertToFormat(QImage::Format_RGB32);
        const int puffs = 3;
        for (int k = puffs - 1; k >= 0; --k) {
            const double p = (k + f / 4.0) / puffs; // 0 at the mouth, 1 where the puff is gone
            // Straight up out of the mouth, then the wind leans the column east.
            const double cx = mouth.x() + 0.5 + p * 12 + p * p * 14 + std::sin(p * 7.0) * 1.5;
            const double cy = mouth.y() - 3.5 - p * 16 + p * p * 2;
            const double rr = 2.7 + p * 4.6;
            const double thin = std::clamp((p - 0.5) / 0.5, 0.0, 1.0); // old puffs let the ground show
            auto inside = [&](double x, double y) {
                for (const Lump &l : lumps) {
                    const double ux = (x - (cx + l.dx * rr)) / (l.r * rr);
                    const double uy = (y - (cy + l.dy * rr)) / (l.r * rr * 0.85);
                    if (ux * ux + uy * uy <= 1.0)
                        return true;
                }
                return false;
            };
            const QRect box =
                QRectF(cx - 2 * rr, cy - 2 * rr, 4 * rr, 4 * rr).toAlignedRect().intersected(frame.rect());
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x) {
                    const double px = x + 0.5, py = y + 0.5;
                    if (!inside(px, py) || (thin > 0 && bayer(x, y) < thin))
                        continue;
                    QColor c;
                    if (!inside(px + 1, py + 1)) {
                        // The shaded underside of the puff.
                        c = rim;
                    } else {
                        const double dx = (px - cx) / rr, dy = (py - cy) / rr;
                        c = ditherPick(greys, 0.6 - 0.3 * dx - 0.4 * dy + 0.15 * p, x, y);
                    }
                    frame.setPixel(x, y, c.rgb());
                }
        }
        clearKeys(frame);
        for (int y = 0; y < kSmokeH; ++y)
            for (int x = 0; x < kSmokeW; ++x)
                strip.setPixel(f * kSmokeW + x, y, frame.pixel(x, y));
    }
    return strip;
}

} // namespace

void addBuildings(ArtSet &set, const QImage &background)
{
    set.push_back({QStringLiteral("TaloImage"), drawCabin(), kYellow});
    for (int n = 1; n <= 10; ++n)
        set.push_back({QStringLiteral("TukkiKuva%1").arg(n), drawLogPile(n), kYellow});
    set.push_back({QStringLiteral("SavuAnim"), smokeStrip(background), QColor()});
}

} // namespace art
