// Trees of four kinds in six sizes, and the stump.
#include "artset.h"
#include "drawings.h"
#include "toolkit.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

double hash01(int a, int b, int c)
{
    std::uint32_t h = std::uint32_t(a) * 73856093u ^ std::uint32_t(b) * 19349663u ^ std::uint32_t(c) * 83492791u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return double((h ^ (h >> 16)) & 0xffffu) / 65535.0;
}

// Kuusi: a narrow cone of drooping tiers, each tier dark under the one above and light at its tips.
void spruce(QImage &img, int H)
{
    const int w = img.width(), h = img.height();
    const double cx = w / 2.0, u = std::min(1.0, H / 49.0);
    const std::vector<QColor> shades = {QColor(12, 38, 25), pal::kuusi0, pal::kuusi1, pal::kuusi2};
    const int trunkH = std::max(2, int(std::lround(4 * u)));
    const int tw = std::max(1, int(std::lround(3 * u)));
    fillRect(img, QRect(int(cx - tw / 2.0), h - trunkH - 1, tw, trunkH + 1), pal::kuusiTrunk);
    if (tw > 1)
        fillRect(img, QRect(int(cx - tw / 2.0) + tw - 1, h - trunkH - 1, 1, trunkH + 1), QColor(45, 32, 22));
    const double yt = h - H, yb = h - trunkH + 0.5;
    const double wb = H * 0.36 + 1.0;
    const int n = 2 + int(std::lround(5 * u));
    for (int i = n - 1; i >= 0; --i) {
        const double by = yt + (yb - yt) * (i + 1) / n;
        const double ty = i == 0 ? yt : yt + (yb - yt) * (i - 0.8) / n;
        const double wi = wb * (by - yt) / (yb - yt) + (i == n - 1 ? 0.5 : 0.0);
        const double droop = std::max(1.0, 2.2 * u);
        QPolygonF tier;
        tier << QPointF(cx, ty) << QPointF(cx + wi * 0.55, ty + (by - ty) * 0.55) << QPointF(cx + wi, by)
             << QPointF(cx + wi * 0.7, by - droop * 0.6) << QPointF(cx + wi * 0.45, by - droop * 0.2)
             << QPointF(cx + wi * 0.2, by - droop) << QPointF(cx, by - droop * 0.5)
             << QPointF(cx - wi * 0.2, by - droop) << QPointF(cx - wi * 0.45, by - droop * 0.2)
             << QPointF(cx - wi * 0.7, by - droop * 0.6) << QPointF(cx - wi, by)
             << QPointF(cx - wi * 0.55, ty + (by - ty) * 0.55);
        shadePolygon(img, tier, [=](int x, int y) {
            const double dx = (x + 0.5 - cx) / std::max(wi, 1.0);
            const double dy = (y + 0.5 - ty) / std::max(by - ty, 1.0);
            double t = 0.42 - 0.42 * dx + 0.55 * dy - 0.12;
            if (hash01(x, y, 3) < 0.12)
                t -= 0.3;
            return ditherPick(shades, t, x, y);
        });
    }
    // The tip of the crown.
    setPixel(img, int(cx), int(yt) - 1, pal::kuusi1);
}

// Koivu: a white trunk with black marks and an airy crown of fresh light leaves.
void birch(QImage &img, int H)
{
    const int w = img.width(), h = img.height();
    const double cx = w / 2.0, u = std::min(1.0, H / 49.0);
    const double crownCy = h - H * 0.63, crownRx = H * 0.27 + 1.5, crownRy = H * 0.36 + 0.5;
    const double lean = 1.5 * u;
    const double topY = h - H * 0.9;
    // Trunk, narrowing upward; its bark white on the lit side, grey on the other, with black marks.
    for (int y = h - 1; y >= int(topY); --y) {
        const double f = double(h - y) / (h - topY);
        const double c = cx - 0.5 + lean * f * f;
        const double tw = std::max(1.0, (3.4 * u + 0.6) * (1.0 - 0.55 * f));
        const int x0 = int(std::lround(c - tw / 2.0)), x1 = std::max(x0, int(std::lround(c + tw / 2.0)) - 1);
        for (int x = x0; x <= x1; ++x) {
            QColor col = (x == x1 && x1 > x0) ? pal::birchBark1 : pal::birchBark0;
            if (hash01(y, 7, H) < 0.22 && (x1 - x0 >= 1 || hash01(y, 8, H) < 0.5))
                col = pal::birchMark;
            // Old birches are dark and rough near the ground.
            if (H > 30 && h - y <= 2 + H / 16 && hash01(x, y, 9) < 0.6)
                col = pal::birchMark;
            setPixel(img, x, y, col);
        }
    }
    // Branches reaching up and out into the crown, thin and pale.
    const int nb = H > 20 ? 3 + int(3 * u) : 0;
    std::vector<std::pair<QPointF, QPointF>> branches;
    for (int bi = 0; bi < nb; ++bi) {
        const double f = double(bi) / std::max(nb - 1, 1);
        const double sy = crownCy + crownRy * (0.55 - 0.9 * f);
        const double ft = double(h - sy) / (h - topY);
        const QPointF from(cx - 0.5 + lean * ft * ft, sy);
        const double side = bi % 2 ? 1 : -1;
        const QPointF to(cx + lean + side * crownRx * (0.75 - 0.3 * f), sy - crownRy * (0.35 + 0.1 * f));
        branches.push_back({from, to});
        drawLine(img, from, to, 1, pal::birchBark1);
    }
    // Leaves in many small sprays rather than a few big lumps, thicker toward the crown's rim so the
    // middle stays open; the crown is lit as one from the upper left, each spray lighter on top.
    Rng rng(std::uint32_t(1000 + H));
    const int sprays = 8 + int(std::lround(70 * u));
    const std::vector<QColor> leaves = {QColor(62, 104, 32), pal::birchLeaf0, pal::birchLeaf1, pal::birchLeaf2};
    for (int i = 0; i < sprays; ++i) {
        const double a = rng.unit() * 6.2832;
        const double r = H > 20 ? 0.3 + 0.82 * std::sqrt(rng.unit()) : std::sqrt(rng.unit()) * 0.95;
        const double x = cx + lean + std::cos(a) * r * crownRx;
        // The sides hang lower than the middle: birch twigs droop.
        const double y = crownCy + std::sin(a) * r * crownRy + std::abs(std::cos(a)) * r * crownRy * 0.3;
        // Sprays at the rim are small, so the outline frays into leaves.
        const double rr = (r > 0.9 ? 0.6 : 1.0) * (0.9 + (0.8 + 1.2 * u) * (0.6 + 0.8 * rng.unit()));
        // Nothing reaches past the top of the picture: its outline needs a row.
        const double yc = std::max(y, rr * 0.75 + 1.0);
        const QRectF cr(x - rr, yc - rr * 0.75, rr * 2, rr * 1.5);
        shadeEllipse(img, cr, [=](int px, int py) {
            const double gx = (px + 0.5 - cx - lean) / crownRx, gy = (py + 0.5 - crownCy) / crownRy;
            const double ly = (py + 0.5 - cr.center().y()) / (cr.height() / 2);
            double t = 0.72 - 0.28 * gx - 0.3 * gy - 0.22 * ly;
            if (hash01(px, py, 5) < 0.12)
                t -= 0.3;
            return ditherPick(leaves, t, px, py);
        });
    }
    // The trunk and the branches show through the open middle of the crown.
    if (H > 20) {
        const QRgb key = kYellow.rgb();
        for (int y = int(crownCy - crownRy * 0.3); y < int(crownCy + crownRy * 0.8); ++y) {
            const double f = double(h - y) / (h - topY);
            const int x = int(std::lround(cx - 0.5 + lean * f * f));
            if (hash01(y, 11, H) < 0.7 && img.pixel(x, y) != key)
                setPixel(img, x, y, hash01(y, 12, H) < 0.25 ? pal::birchMark : pal::birchBark0);
        }
        for (const auto &[from, to] : branches)
            for (int k = 1; k < 6; ++k) {
                const QPointF q = from + (to - from) * (k / 10.0);
                if (hash01(int(q.x()), int(q.y()), 13) < 0.6 && img.pixel(int(q.x()), int(q.y())) != key)
                    setPixel(img, int(q.x()), int(q.y()), pal::birchBark0);
            }
    }
}

// Hanging twigs of a birch, drawn after the outline so they stay thin.
void birchTwigs(QImage &img, int H)
{
    if (H < 25)
        return;
    const int w = img.width(), h = img.height();
    const double cx = w / 2.0;
    const double crownCy = h - H * 0.63, crownRx = H * 0.27 + 1.5, crownRy = H * 0.36 + 0.5;
    Rng rng(std::uint32_t(1500 + H));
    const QRgb key = kYellow.rgb();
    for (int i = 0; i < 5 + H / 6; ++i) {
        const double a = 0.15 + rng.unit() * 2.85; // the lower half of the crown
        int x = int(cx + std::cos(a) * crownRx * 0.95), y = int(crownCy + std::sin(a) * crownRy * 0.8);
        // Walk down to the crown's edge, then let a strand of leaves hang from it.
        while (y < h - 1 && img.pixel(x, y + 1) != key)
            ++y;
        const int len = 1 + rng.range(1, 3);
        for (int k = 1; k <= len && y + k < h - H * 0.2; ++k)
            setPixel(img, x, y + k, k == len ? pal::birchLeaf2 : pal::birchLeaf0);
    }
}

// Kataja: a dense grey-blue-green column, a round bush while young, no trunk to be seen.
void juniper(QImage &img, int H)
{
    const int w = img.width(), h = img.height();
    const double cx = w / 2.0, u = std::min(1.0, H / 49.0);
    const double wmax = H * (0.44 - 0.25 * u) + 1.0;
    const std::vector<QColor> shades = {QColor(40, 68, 58), pal::kataja0, pal::kataja1, pal::kataja2};
    for (int y = h - 1; y >= h - H; --y) {
        const double t = double(h - 1 - y) / std::max(H - 1, 1);
        double s;
        if (t < 0.3)
            s = 0.72 + 0.28 * (t / 0.3);
        else
            s = std::pow(std::max(0.0, 1.0 - (t - 0.3) / 0.7), 0.75);
        const double half = wmax * s + (hash01(y, 1, H) - 0.5) * 1.2;
        if (half < 0.4)
            continue;
        for (int x = int(std::floor(cx - half)); x < int(std::ceil(cx + half)); ++x) {
            const double px = x + 0.5;
            if (std::abs(px - cx) > half)
                continue;
            const double dx = (px - cx) / std::max(half, 1.0);
            // Vertical streaks of the scale-like needles.
            const double streak = hash01(x, y / 3, 2) - 0.5;
            double tone = 0.58 - 0.45 * dx + 0.3 * streak - 0.15 * (1.0 - t);
            if (hash01(x, y, 4) < 0.1)
                tone -= 0.35;
            setPixel(img, x, y, ditherPick(shades, tone, x, y));
        }
    }
    // A few dark blue berries.
    Rng rng(std::uint32_t(2000 + H));
    for (int i = 0; i < int(1 + 4 * u); ++i) {
        const int x = int(cx + (rng.unit() - 0.6) * wmax), y = h - int(H * (0.2 + 0.5 * rng.unit()));
        if ((img.pixel(x, y) & 0xffffff) != (kYellow.rgb() & 0xffffff))
            setPixel(img, x, y, QColor(45, 55, 95));
    }
}

// Mänty: a tall orange-brown trunk and a flat dark crown high up; young pines are bushier and lower.
void pine(QImage &img, int H)
{
    const int w = img.width(), h = img.height();
    const double cx = w / 2.0, u = std::min(1.0, H / 49.0);
    const double crownTop = h - H + 0.5, crownBottom = crownTop + H * (0.62 - 0.3 * u);
    const double trunkTop = h - H * 0.9;
    // Trunk with a gentle bend; grey-brown rough bark below, bright orange above.
    for (int y = h - 1; y >= int(trunkTop); --y) {
        const double f = double(h - y) / (h - trunkTop);
        const double c = cx - 0.5 + 1.2 * u * std::sin(f * 3.0);
        const double tw = std::max(1.0, (3.6 * u + 0.5) * (1.0 - 0.5 * f));
        const int x0 = int(std::lround(c - tw / 2.0)), x1 = std::max(x0, int(std::lround(c + tw / 2.0)) - 1);
        for (int x = x0; x <= x1; ++x) {
            QColor col = (x == x1 && x1 > x0) ? pal::pineTrunk1 : pal::pineTrunk0;
            if (f < 0.3 && H > 30)
                col = (x == x1 || hash01(x, y, 6) < 0.35) ? pal::bark : pal::pineTrunk1;
            else if (hash01(x, y, 7) < 0.12)
                col = pal::pineTrunk1;
            setPixel(img, x, y, col);
        }
    }
    const std::vector<QColor> shades = {QColor(24, 52, 26), pal::pineCrown0, pal::pineCrown1, QColor(100, 145, 70)};
    // The crown in flat layers: wide and flat when old, narrow and stacked when young.
    const int layers = 1 + int(std::lround(2.0 - 1.0 * u)) + (u > 0.6 ? 1 : 0);
    Rng rng(std::uint32_t(3000 + H));
    const double span = crownBottom - crownTop;
    for (int l = layers - 1; l >= 0; --l) {
        const double f = layers > 1 ? double(l) / (layers - 1) : 0.0; // 0 top, 1 bottom
        const double cyl = crownTop + span * (0.22 + 0.6 * f);
        double half = (H * 0.34 * u + H * 0.24 * (1 - u)) * (0.65 + 0.35 * (u > 0.5 ? 1.0 - 0.4 * f : f)) + 1.0;
        const double off = u > 0.5 ? (l % 2 ? -1 : 1) * H * 0.1 * f : 0.0;
        const double hh = std::max(2.5, span * (layers > 1 ? 0.48 : 0.85));
        // Each layer is a few overlapping flat clumps, so the outline is ragged, not an oval.
        const int parts = 3 + int(3 * u);
        for (int p = 0; p < parts; ++p) {
            const double px =
                cx + off + (p - (parts - 1) / 2.0) / std::max(parts - 1, 1) * half * 1.05 + (rng.unit() - 0.5) * 2;
            const double pw = half * 0.55 * (0.8 + 0.4 * rng.unit()), ph = hh * (0.75 + 0.4 * rng.unit());
            const QRectF r(px - pw, cyl - ph / 2 + (rng.unit() - 0.5) * 2, pw * 2, ph);
            if (u > 0.5)
                drawLine(img, QPointF(cx, cyl + ph * 0.6), QPointF(px, cyl), 1, pal::pineTrunk1);
            shadeEllipse(img, r, [=](int x, int y) {
                const double dy = (y + 0.5 - r.top()) / r.height();
                const double dx = (x + 0.5 - cx) / (half + 2);
                double t = 0.85 - 0.75 * dy - 0.2 * dx;
                if (hash01(x, y, 8) < 0.14)
                    t -= 0.35;
                return ditherPick(shades, t, x, y);
            });
        }
    }
}

// A short shadow on the ground at the foot, falling to the lower right, under the tree only.
void footShadow(QImage &img, int H)
{
    const QRgb key = kYellow.rgb();
    const int w = img.width(), h = img.height();
    const double sw = 4 + H * 0.42, sh = 2 + H * 0.05;
    const QRectF r(w / 2.0 - sw * 0.35, h - sh, sw, sh * 2);
    for (int y = int(r.top()); y < h; ++y)
        for (int x = int(r.left()); x <= int(r.right()) && x < w; ++x) {
            const double dx = (x + 0.5 - r.center().x()) / (r.width() / 2),
                         dy = (y + 0.5 - r.center().y()) / (r.height() / 2);
            if (x >= 0 && y >= 0 && dx * dx + dy * dy <= 1.0 && img.pixel(x, y) == key)
                img.setPixel(x, y, QColor(28, 44, 20).rgb());
        }
}

} // namespace

QImage drawTree(TreeKind kind, int w, int h, int treeHeight)
{
    QImage img = canvas(w, h, kYellow);
    QColor line;
    switch (kind) {
    case TreeKind::Kuusi:
        spruce(img, treeHeight);
        line = QColor(8, 28, 18);
        break;
    case TreeKind::Koivu:
        birch(img, treeHeight);
        line = QColor(44, 72, 24);
        // Gaps closed in by leaves are shade deep in the crown.
        sealHoles(img, kYellow, QColor(62, 104, 32));
        outlineShape(img, kYellow, line);
        birchTwigs(img, treeHeight);
        footShadow(img, treeHeight);
        sealHoles(img, kYellow, line);
        return img;
    case TreeKind::Kataja:
        juniper(img, treeHeight);
        line = QColor(26, 46, 40);
        break;
    case TreeKind::Manty:
        pine(img, treeHeight);
        line = QColor(20, 38, 20);
        break;
    }
    sealHoles(img, kYellow, line);
    outlineShape(img, kYellow, line);
    footShadow(img, treeHeight);
    sealHoles(img, kYellow, line);
    // Nothing drawn is yellow, so only the untouched ground is see-through.
    return img;
}

QImage drawStump(int w, int h)
{
    QImage img = canvas(w, h, kYellow);
    const double faceH = std::max(3.0, h * 0.42);
    // Roots spreading at the foot, the barked side, then the light cut face with its rings.
    fillRect(img, QRect(0, h - 2, w, 2), pal::bark);
    fillRect(img, QRect(1, int(faceH / 2), w - 2, h - int(faceH / 2)), pal::bark);
    fillRect(img, QRect(w - 3, int(faceH / 2), 2, h - int(faceH / 2)), QColor(65, 47, 30));
    fillRect(img, QRect(2, int(faceH / 2) + 1, 1, h - int(faceH / 2) - 2), QColor(125, 95, 62));
    const QRectF face(1, 0, w - 2, faceH);
    fillEllipse(img, face, pal::cutFace);
    fillEllipse(img, face.adjusted(w * 0.2, faceH * 0.2, -w * 0.2, -faceH * 0.2), pal::rings);
    fillEllipse(img, face.adjusted(w * 0.27, faceH * 0.28, -w * 0.27, -faceH * 0.28), pal::cutFace);
    if (w > 14) {
        fillEllipse(img, face.adjusted(w * 0.36, faceH * 0.37, -w * 0.36, -faceH * 0.37), pal::rings);
        fillEllipse(img, face.adjusted(w * 0.41, faceH * 0.42, -w * 0.41, -faceH * 0.42), pal::cutFace);
    }
    const QPointF c = face.center();
    setPixel(img, int(c.x()), int(c.y()), pal::rings);
    outlineShape(img, kYellow, QColor(40, 30, 20));
    return img;
}

void addTrees(ArtSet &set)
{
    const struct {
        const char *name;
        TreeKind kind;
        int width;
    } kinds[] = {{"Kuusi", TreeKind::Kuusi, 50},
                 {"Koivu", TreeKind::Koivu, 49},
                 {"Kataja", TreeKind::Kataja, 48},
                 {"Manty", TreeKind::Manty, 47}};
    // Source k is 55 - 5k high; the tree in it grows from a seedling of 13 pixels to 49.
    for (const auto &k : kinds)
        for (int s = 1; s <= 6; ++s) {
            const int treeH = 13 + (6 - s) * 36 / 5;
            set.push_back({QStringLiteral("%1Source%2").arg(QLatin1String(k.name)).arg(s),
                           drawTree(k.kind, k.width, 55 - 5 * s, treeH), kYellow});
        }
    set.push_back({QStringLiteral("KantoKuva"), drawStump(10, 11), kYellow});
}

} // namespace art
