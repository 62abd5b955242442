// The forest floor, BACK.BMP: moss and grass, paths, rocks, flowers and the cabin's clearing.
#include "artset.h"
#include "drawings.h"
#include "forestplan.h"
#include "toolkit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {

namespace {

using namespace plan;

const QColor deepMoss(32, 54, 24);
const QColor dryGrass(165, 160, 85);
const QColor pebble(125, 98, 64);

double dist(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

// Distance from p to the segment a-b.
double segDist(QPointF p, QPointF a, QPointF b)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return dist(p, QPointF(a.x() + t * dx, a.y() + t * dy));
}

struct Path {
    std::vector<QPointF> pts; // in picture pixels
    double width;
};

// The paths, in background pixels: from the yard up past the cabin to the top edge and the
// north-east corner, and down to the two southern glades. They wind between the tree places.
const std::vector<Path> &paths()
{
    static const std::vector<Path> p = {
        // North from the yard, past the west end of the cabin to the glade at the top edge.
        {{{214, 262}, {236, 196}, {241, 160}, {240, 130}, {236, 100}, {230, 70}, {223, 40}, {221, 20}, {222, 0}}, 9},
        // Along the top, east to the north-east glade.
        {{{232, 22}, {262, 16}, {300, 10}, {350, 6}, {400, 8}, {450, 8}, {500, 10}, {545, 20}, {585, 30}, {630, 28}},
         7},
        // From the yard south past the glade by the cabin, between the trees to the south-west glade.
        {{{238, 318},
          {239, 352},
          {239, 377},
          {233, 400},
          {231, 421},
          {222, 440},
          {190, 450},
          {150, 452},
          {120, 458},
          {100, 472},
          {90, 480}},
         8},
        // Branch east between the rows of trees, then down to the southern glade.
        {{{239, 377}, {262, 397}, {300, 400}, {350, 399}, {395, 402}, {420, 420}, {422, 447}, {430, 480}}, 7},
        // A faint track east from the yard, between two rows of tree places.
        {{{262, 262}, {290, 258}, {340, 262}, {390, 262}, {440, 262}, {490, 258}, {530, 256}, {580, 257}, {630, 255}},
         5},
    };
    return p;
}

// Distance from p to the nearest path's centre line, minus its half width (negative inside).
double pathDist(QPointF p, double *widthOut = nullptr)
{
    double best = 1e9;
    for (const Path &path : paths())
        for (size_t i = 0; i + 1 < path.pts.size(); ++i) {
            const double d = segDist(p, path.pts[i], path.pts[i + 1]) - path.width / 2;
            if (d < best) {
                best = d;
                if (widthOut)
                    *widthOut = path.width;
            }
        }
    return best;
}

// Background pixel rectangles of the animal places, each the full 31 x 32 frame.
std::vector<QRect> animalRects()
{
    std::vector<QRect> r;
    for (QPoint a : kAnimalPlaces)
        r.push_back(QRect(toBack(a), QSize(kAnimalW, kAnimalH)));
    return r;
}

bool nearTreeFoot(QPointF p, double r)
{
    for (const TreePlace &t : kTreePlaces)
        if (dist(p, toBack(treeFoot(t))) < r)
            return true;
    return false;
}

// Soft value noise on an integer lattice, the same for the same seed.
double lattice(int x, int y, std::uint32_t seed)
{
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return double(h & 0xffffu) / 65535.0;
}

double noise(double x, double y, std::uint32_t seed)
{
    const int xi = int(std::floor(x)), yi = int(std::floor(y));
    const double fx = x - xi, fy = y - yi;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = lattice(xi, yi, seed), b = lattice(xi + 1, yi, seed);
    const double c = lattice(xi, yi + 1, seed), d = lattice(xi + 1, yi + 1, seed);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

double fbm(double x, double y, std::uint32_t seed)
{
    return 0.55 * noise(x / 90.0, y / 90.0, seed) + 0.3 * noise(x / 35.0, y / 35.0, seed + 1)
        + 0.15 * noise(x / 12.0, y / 12.0, seed + 2);
}

// The clearing around the cabin, 1 in its middle falling to 0 at its rim.
double clearing(QPointF p)
{
    const double dx = (p.x() - 226) / 78.0, dy = (p.y() - 245) / 72.0;
    return std::clamp(1.3 - std::sqrt(dx * dx + dy * dy) * 1.3, 0.0, 1.0);
}

// The bare yard in front of the cabin where the logs are stacked.
double yard(QPointF p)
{
    const double dx = (p.x() - 214) / 52.0, dy = (p.y() - 290) / 30.0;
    return 1.0 - std::sqrt(dx * dx + dy * dy);
}

// 0 in the middle of the forest, rising toward the edges of what is seen.
double edgeDark(QPointF p)
{
    const double ex = std::min(p.x(), kBackW - 1 - p.x()), ey = std::min(p.y(), kBackSeenH - 1 - p.y());
    const double e = std::min(ex, ey);
    return std::clamp(1.0 - e / 46.0, 0.0, 1.0);
}

void paintGround(QImage &img)
{
    const std::vector<QColor> ramp = {deepMoss, pal::moss0, pal::moss1, pal::grass0, pal::grass1};
    const int n = int(ramp.size()) - 1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QPointF p(x + 0.5, y + 0.5);
            // Broad swells of light and shade, and on them patches of moss and grass the size of a
            // tree's crown; the ragged fine noise only roughens their outlines.
            const double v = fbm(x, y, 11);
            const double patch = noise(x / 22.0, y / 16.0, 61) - 0.5;
            const double rough = noise(x / 4.0, y / 3.0, 17) - 0.5;
            double t = 0.15 + (v - 0.3) * 1.05 + patch * 0.4 + rough * 0.1;
            t += clearing(p) * 0.45;
            t -= edgeDark(p) * 0.45;
            const double f = std::clamp(t, 0.0, 1.0) * n;
            int i = std::clamp(int(std::lround(f)), 0, n);
            // Flat inside a patch; a narrow seam of dither where one shade turns into the next.
            const double off = f - i;
            const double band = 0.16;
            if (std::abs(off) > 0.5 - band) {
                const double w = (std::abs(off) - (0.5 - band)) / (2 * band); // 0 .. 0.5 toward the seam
                if (w > bayer(x, y))
                    i = std::clamp(i + (off > 0 ? 1 : -1), 0, n);
            }
            // Blades and sprigs: a few short vertical strokes of the next shade, lighter or darker.
            const double h = lattice(x, y / 2, 71);
            if (h < 0.05)
                i = std::min(i + 1, n);
            else if (h > 0.97)
                i = std::max(i - 1, 0);
            img.setPixel(x, y, ramp[size_t(i)].rgb());
        }
}

// Signed distance to a rectangle with rounded corners (negative inside).
double roundedRectDist(QPointF p, const QRectF &r, double radius)
{
    const double qx = std::abs(p.x() - r.center().x()) - (r.width() / 2 - radius);
    const double qy = std::abs(p.y() - r.center().y()) - (r.height() / 2 - radius);
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
}

// A smooth union of two distances: where two bare shapes meet, the ground between them is worn too.
double smoothMin(double a, double b, double k)
{
    const double h = std::clamp(0.5 + 0.5 * (b - a) / k, 0.0, 1.0);
    return b + (a - b) * h - k * h * (1 - h);
}

// The trampled ground where the animals come out: each glade is where a path widens, worn
// a little beyond the animal's patch and drawn out along the paths that leave it, never up to a
// tree's foot.
struct Glade {
    std::vector<QPointF> arms; // where the worn ground along each leaving path narrows to the path
};

const std::vector<Glade> &glades()
{
    // One for each animal place, in the same order.
    static const std::vector<Glade> g = {
        {{{552, 21}, {626, 29}}},           // north-east, where the top path ends
        {{{239, 350}, {214, 300}}},         // below the yard, where the south path leaves it
        {{{222, 0}, {228, 62}, {258, 16}}}, // at the top edge, where the paths fork
        {{{165, 451}, {98, 473}}},          // south-west, on the path to the corner
        {{{420, 418}, {429, 478}}},         // south, on the path to the bottom edge
    };
    return g;
}

// Distance to a strip from a (half width ra) to b (half width rb), negative inside.
double taperDist(QPointF p, QPointF a, QPointF b, double ra, double rb)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double l2 = dx * dx + dy * dy;
    const double t = std::clamp(l2 > 0 ? ((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / l2 : 0.0, 0.0, 1.0);
    return dist(p, QPointF(a.x() + t * dx, a.y() + t * dy)) - (ra + (rb - ra) * t);
}

double treeFootDist(QPointF p)
{
    double best = 1e9;
    for (const TreePlace &t : kTreePlaces)
        best = std::min(best, dist(p, toBack(treeFoot(t))));
    return best;
}

// Distance to the nearest glade's edge (negative inside), before the edge is roughened.
double gladeDist(QPointF p, const std::vector<QRect> &patches)
{
    double best = 1e9;
    for (size_t i = 0; i < patches.size() && i < glades().size(); ++i) {
        const QRectF r = QRectF(patches[i]).adjusted(-5, -5, 5, 5);
        double d = roundedRectDist(p, r, 13);
        for (QPointF arm : glades()[i].arms)
            d = smoothMin(d, taperDist(p, r.center(), arm, 13, 3), 6);
        best = std::min(best, d);
    }
    // Trees need firm ground: the glades stop short of every tree's foot.
    return std::max(best, 10.0 - treeFootDist(p));
}

// Distance to the edge of all bare ground: paths, the yard and the glades.
double bareDist(QPointF p, const std::vector<QRect> &patches)
{
    const double roads = std::min(pathDist(p), -yard(p) * 30.0);
    return smoothMin(roads, gladeDist(p, patches), 7);
}

void paintBareGround(QImage &img, const std::vector<QRect> &patches)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QPointF p(x + 0.5, y + 0.5);
            const double wobble = (noise(x / 6.0, y / 6.0, 31) - 0.5) * 3.0;
            const double g = gladeDist(p, patches);
            // The glades' rims are ragged on a larger scale, like ground worn by feet and hooves.
            const double ragged = g < 12 ? 1.0 - noise(x / 8.0, y / 6.0, 67) * 6.0 : 0.0;
            double d = bareDist(p, patches) + wobble + ragged;
            // However ragged, a glade stops short of a tree's foot; only the path itself passes by.
            const double foot = g < 14 ? treeFootDist(p) - 9 : 1e9;
            if (foot < 0)
                d = std::max(d, std::min(-foot, pathDist(p) + wobble));
            bool inPatch = false;
            for (const QRect &r : patches)
                inPatch |= r.adjusted(-2, -2, 2, 2).contains(x, y);
            if (inPatch) {
                img.setPixel(x, y, kAnimalFloor.rgb());
            } else if (d < 0) {
                QColor c = kAnimalFloor;
                // Worn darker edges and a few pebbles.
                if (d > -1.6 && lattice(x, y, 41) < 0.7)
                    c = pal::path1;
                else if (lattice(x, y, 43) < 0.025)
                    c = pebble;
                img.setPixel(x, y, c.rgb());
            } else if (g < 14 && foot > 0 && d < 6 && lattice(x / 2, y / 2, 73) < 0.3 * (1 - d / 6)) {
                // Bare spots trodden into the grass around a glade.
                img.setPixel(x, y, (lattice(x, y, 79) < 0.3 ? pal::path1 : kAnimalFloor).rgb());
            } else if (d < 2.0) {
                // Trodden grass along the edge of the path.
                if (lattice(x, y, 47) < 0.5)
                    img.setPixel(x, y, pal::moss1.rgb());
            }
        }
}

bool clearOf(QPointF p, double r, const std::vector<QRect> &patches)
{
    if (nearTreeFoot(p, r + 9) || bareDist(p, patches) < r + 5 || yard(p) > -0.1)
        return false;
    for (const QRect &q : patches)
        if (q.adjusted(-int(r) - 8, -int(r) - 8, int(r) + 8, int(r) + 8).contains(p.toPoint()))
            return false;
    if (QRect(toBack(kCabin), QSize(kCabinW, kCabinH)).adjusted(-6, -30, 6, 6).contains(p.toPoint()))
        return false;
    return true;
}

void paintRock(QImage &img, QPointF c, double rx, double ry)
{
    // Shadow on the ground, the stone, its lit top and a little moss.
    fillEllipse(img, QRectF(c.x() - rx + 1.5, c.y() - ry * 0.4 + 1.5, rx * 2, ry * 1.3), deepMoss);
    fillEllipse(img, QRectF(c.x() - rx, c.y() - ry, rx * 2, ry * 2), pal::rock0);
    fillEllipse(img, QRectF(c.x() - rx * 0.75, c.y() - ry * 0.9, rx * 1.2, ry * 1.1), pal::rock1);
    fillEllipse(img, QRectF(c.x() - rx * 0.45, c.y() - ry * 0.8, rx * 0.5, ry * 0.45), QColor(195, 195, 185));
    fillEllipse(img, QRectF(c.x() + rx * 0.05, c.y() + ry * 0.25, rx * 0.9, ry * 0.7), QColor(95, 95, 92));
    if (rx > 4)
        fillEllipse(img, QRectF(c.x() + rx * 0.1, c.y() - ry * 1.0, rx * 0.7, ry * 0.5), pal::moss1);
}

void paintRocks(QImage &img, const std::vector<QRect> &patches)
{
    Rng rng(7);
    int placed = 0;
    for (int tries = 0; tries < 4000 && placed < 26; ++tries) {
        const QPointF c(rng.range(6, kBackW - 7), rng.range(6, kBackSeenH - 7));
        const double rx = rng.chance(0.25) ? rng.range(6, 9) : rng.range(2, 4);
        const double ry = rx * 0.7;
        if (!clearOf(c, rx, patches))
            continue;
        paintRock(img, c, rx, ry);
        // Small stones lie in twos and threes.
        if (rx < 5 && rng.chance(0.6)) {
            const QPointF d(c.x() + rng.range(4, 8), c.y() + rng.range(-2, 3));
            if (clearOf(d, 2, patches))
                paintRock(img, d, 2, 1.5);
        }
        ++placed;
    }
}

void paintTufts(QImage &img, const std::vector<QRect> &patches)
{
    Rng rng(13);
    for (int i = 0; i < 1400; ++i) {
        const int x = rng.range(2, kBackW - 3), y = rng.range(3, kBackH - 2);
        const QPointF p(x, y);
        if (bareDist(p, patches) < 3 || yard(p) > -0.05)
            continue;
        bool inPatch = false;
        for (const QRect &q : patches)
            inPatch |= q.adjusted(-8, -8, 8, 8).contains(x, y);
        if (inPatch)
            continue;
        const double e = edgeDark(p);
        const QColor hi = clearing(p) > 0.2 ? pal::grass1 : (e > 0.5 ? pal::moss1 : pal::grass0);
        const QColor lo = e > 0.5 ? deepMoss : pal::moss0;
        // A tuft: dark roots, two or three light blades leaning apart.
        setPixel(img, x, y, lo);
        setPixel(img, x + 1, y, lo);
        setPixel(img, x - 1, y - 1, hi);
        setPixel(img, x, y - 1, hi);
        setPixel(img, x + 2, y - 1, hi);
        setPixel(img, x - 1, y - 2, hi);
        setPixel(img, x + 2, y - 2, hi);
        if (rng.chance(0.5))
            setPixel(img, x + 3, y - 3, hi);
    }
}

void paintFlowers(QImage &img, const std::vector<QRect> &patches)
{
    const QColor colours[] = {QColor(245, 245, 235), QColor(235, 210, 70), QColor(190, 110, 190),
                              QColor(120, 140, 230)};
    Rng rng(19);
    int clusters = 0;
    for (int tries = 0; tries < 3000 && clusters < 30; ++tries) {
        const QPointF c(rng.range(20, kBackW - 20), rng.range(20, kBackSeenH - 20));
        if (!clearOf(c, 3, patches) || edgeDark(c) > 0.3)
            continue;
        // More flowers in the sunny clearing than under the trees.
        if (clearing(c) < 0.05 && !rng.chance(0.35))
            continue;
        const QColor col = colours[rng.range(0, 3)];
        const int n = rng.range(3, 6);
        for (int k = 0; k < n; ++k) {
            const int x = int(c.x()) + rng.range(-6, 6), y = int(c.y()) + rng.range(-4, 4);
            setPixel(img, x, y + 1, pal::moss0);
            setPixel(img, x, y, col);
            if (rng.chance(0.4))
                setPixel(img, x + 1, y, col);
        }
        ++clusters;
    }
}

// Blueberry and lingonberry thickets: dark low clumps with berries, deep in the forest.
void paintShrubs(QImage &img, const std::vector<QRect> &patches)
{
    Rng rng(23);
    int placed = 0;
    for (int tries = 0; tries < 3000 && placed < 34; ++tries) {
        const QPointF c(rng.range(8, kBackW - 8), rng.range(8, kBackSeenH - 8));
        if (!clearOf(c, 4, patches) || clearing(c) > 0.1)
            continue;
        const bool lingon = rng.chance(0.4);
        const QColor berry = lingon ? QColor(190, 30, 40) : QColor(55, 60, 130);
        const int n = rng.range(3, 5);
        for (int k = 0; k < n; ++k) {
            const QPointF q(c.x() + rng.range(-5, 5), c.y() + rng.range(-2, 2));
            fillEllipse(img, QRectF(q.x() - 3, q.y() - 2, 6, 4), deepMoss);
            fillEllipse(img, QRectF(q.x() - 2.5, q.y() - 2.5, 4, 3), pal::moss1);
            setPixel(img, int(q.x()) - 1, int(q.y()) - 2, pal::grass0);
        }
        for (int k = 0; k < 3; ++k)
            setPixel(img, int(c.x()) + rng.range(-5, 5), int(c.y()) + rng.range(-1, 1), berry);
        ++placed;
    }
}

// The chopping block in the yard with the axe left in it, and chips of wood around it.
void paintChoppingBlock(QImage &img, const std::vector<QRect> &patches)
{
    const QPoint block(247, 272);
    fillEllipse(img, QRectF(block.x() - 2, block.y() + 6, 15, 4), pal::path1);
    blitKeyed(img, drawStump(11, 10), block, kYellow);
    drawLine(img, QPointF(block.x() + 6, block.y() + 1), QPointF(block.x() + 13, block.y() - 6), 1,
             QColor(150, 105, 60));
    fillRect(img, QRect(block.x() + 3, block.y(), 4, 2), pal::rock1);
    setPixel(img, block.x() + 3, block.y() + 2, pal::rock0);
    Rng rng(29);
    for (int i = 0; i < 40; ++i) {
        const int x = block.x() + rng.range(-22, 24), y = block.y() + rng.range(-2, 16);
        bool inPatch = false;
        for (const QRect &q : patches)
            inPatch |= q.adjusted(-3, -3, 3, 3).contains(x, y);
        if (!inPatch && yard(QPointF(x, y)) > 0.1)
            fillRect(img, QRect(x, y, rng.range(1, 2), 1), rng.chance(0.7) ? pal::cutFace : pal::rings);
    }
}

// Fallen branches and clumps of fern, deeper in the forest.
void paintUndergrowth(QImage &img, const std::vector<QRect> &patches)
{
    Rng rng(37);
    int branches = 0;
    for (int tries = 0; tries < 2000 && branches < 7; ++tries) {
        const QPointF c(rng.range(20, kBackW - 20), rng.range(20, kBackSeenH - 20));
        if (!clearOf(c, 9, patches) || clearing(c) > 0.05)
            continue;
        const double a = (rng.unit() - 0.5) * 1.2, len = rng.range(8, 15);
        const QPointF d(std::cos(a) * len / 2, std::sin(a) * len / 2);
        drawLine(img, c - d + QPointF(0, 1), c + d + QPointF(0, 1), 1, deepMoss);
        drawLine(img, c - d, c + d, 1.5, pal::bark);
        drawLine(img, c - d * 0.9 + QPointF(0, -0.5), c + d * 0.6 + QPointF(0, -0.5), 1, QColor(135, 105, 70));
        drawLine(img, c + d * 0.3, c + d * 0.3 + QPointF(3, -3), 1, pal::bark);
        drawLine(img, c - d * 0.4, c - d * 0.4 + QPointF(-2, 3), 1, pal::bark);
        ++branches;
    }
    int ferns = 0;
    for (int tries = 0; tries < 4000 && ferns < 40; ++tries) {
        const QPointF c(rng.range(10, kBackW - 10), rng.range(10, kBackSeenH - 10));
        if (!clearOf(c, 5, patches) || clearing(c) > 0.02 || fbm(c.x(), c.y(), 11) > 0.5)
            continue;
        // Fronds arching out from one root, light on top.
        for (int f = 0; f < 5; ++f) {
            const double a = 3.14159 * (0.1 + 0.2 * f) + (rng.unit() - 0.5) * 0.3;
            const double l = 4 + rng.unit() * 3;
            const QPointF tip(c.x() - std::cos(a) * l, c.y() - std::sin(a) * l * 0.6);
            drawLine(img, c, tip, 1, f % 2 ? pal::grass0 : pal::moss1);
            setPixel(img, int(tip.x()), int(tip.y()) + 1, pal::grass0);
        }
        setPixel(img, int(c.x()), int(c.y()), deepMoss);
        ++ferns;
    }
}

} // namespace

QImage makeBackground()
{
    QImage img = canvas(kBackW, kBackH, pal::moss0);
    const std::vector<QRect> patches = animalRects();
    paintGround(img);
    paintTufts(img, patches);
    paintShrubs(img, patches);
    paintBareGround(img, patches);
    paintUndergrowth(img, patches);
    paintRocks(img, patches);
    paintFlowers(img, patches);
    paintChoppingBlock(img, patches);
    clearKeys(img);
    return img;
}

} // namespace art
