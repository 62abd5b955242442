// Portraits, shop goods, shop picture, logos and icons of the game.
#include "artset.h"
#include "core/tools.h"
#include "portraits_kit.h"
#include "toolkit.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <functional>
#include <type_traits>
#include <vector>

namespace art {

namespace {

using namespace pk;

// Shared colours, mostly the game's palette.
const QColor cutFace = pal::cutFace, rings = pal::rings, bark = pal::bark, barkLight(140, 108, 72);
const QColor woodLight(200, 150, 90), woodMid(160, 110, 60), woodDark(110, 75, 40);
const QColor steelHi(235, 238, 240), steel(165, 170, 175), steelDark(95, 100, 108), steelBlack(45, 48, 52);
const QColor outline(35, 28, 22);
const QColor skin = pal::skin0, skinShade = pal::skin1, skinDark(140, 95, 70);
const QColor checkRed = pal::redCheck, checkDark(105, 22, 22), checkLight(200, 80, 70);
const QColor green1 = pal::clothGreen, green0(32, 60, 34), green2(75, 120, 70);
const QColor blue1 = pal::clothBlue, blue0(32, 45, 85), blue2(80, 105, 160);

// ---------------------------------------------------------------------------------------------
// Shop goods. Each is drawn on a clear layer, then set on a pale card with a hard drop shadow.

const QColor goodsCard(214, 207, 188), goodsShadow(170, 162, 142);

QImage onCard(const QImage &layer)
{
    QImage out(65, 65, QImage::Format_RGB32);
    out.fill(goodsCard);
    // A thin darker frame gives the card an edge inside the button.
    QPainter p(&out);
    p.setPen(QColor(188, 180, 160));
    p.drawRect(0, 0, 64, 64);
    p.end();
    for (int y = 0; y < 65; ++y)
        for (int x = 0; x < 65; ++x) {
            const int sx = x - 2, sy = y - 2;
            if (sx >= 0 && sy >= 0 && qAlpha(layer.pixel(sx, sy)) >= 128 && qAlpha(layer.pixel(x, y)) < 128)
                out.setPixel(x, y, goodsShadow.rgb());
        }
    for (int y = 0; y < 65; ++y)
        for (int x = 0; x < 65; ++x) {
            const QRgb v = layer.pixel(x, y);
            if (qAlpha(v) >= 128)
                out.setPixel(x, y, v | 0xff000000u);
        }
    clearKeys(out);
    return out;
}

// The picture shown while the pointer is elsewhere: greyed and sunk towards the panel colour.
QImage dimmed(const QImage &img)
{
    QImage out = img.convertToFormat(QImage::Format_RGB32);
    const QColor panel(183, 183, 183);
    for (int y = 0; y < out.height(); ++y) {
        QRgb *l = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QColor c(l[x]);
            const int g = (c.red() * 30 + c.green() * 59 + c.blue() * 11) / 100;
            QColor d = mix(c, QColor(g, g, g), 0.7);
            d = mix(d, panel, 0.45);
            l[x] = d.rgb();
        }
    }
    clearKeys(out);
    return out;
}

// A painter for hard edges: no antialiasing, no pen.
struct HardPainter : QPainter {
    explicit HardPainter(QImage *img)
        : QPainter(img)
    {
        setRenderHint(QPainter::Antialiasing, false);
        setPen(Qt::NoPen);
    }
};

// A handle seen from the side: a wooden bar along a line with a light and a dark edge.
void handle(QPainter &p, QPointF a, QPointF b, double w)
{
    const QPointF d = b - a;
    const double len = std::hypot(d.x(), d.y());
    const QPointF n(-d.y() / len * w / 2, d.x() / len * w / 2);
    p.setBrush(outline);
    p.drawPolygon(QPolygonF({a + n * 1.5, b + n * 1.5, b - n * 1.5, a - n * 1.5}));
    p.setBrush(woodMid);
    p.drawPolygon(QPolygonF({a + n, b + n, b - n, a - n}));
    p.setBrush(woodLight);
    p.drawPolygon(QPolygonF({a + n, b + n, b + n * 0.2, a + n * 0.2}));
}

QImage drawHandSaw()
{
    QImage layer = clearCanvas(65, 65);
    HardPainter p(&layer);
    p.translate(32, 33);
    p.rotate(-28);
    // Blade: straight back, toothed edge, narrowing to the tip.
    p.setBrush(steelDark);
    p.drawPolygon(QPolygonF({QPointF(-28, -3), QPointF(12, -8), QPointF(12, 8), QPointF(-28, 3)}));
    p.setBrush(steel);
    p.drawPolygon(QPolygonF({QPointF(-27, -2), QPointF(12, -7), QPointF(12, 5), QPointF(-27, 2)}));
    p.setBrush(steelHi);
    p.drawPolygon(QPolygonF({QPointF(-27, -2), QPointF(12, -7), QPointF(12, -4), QPointF(-27, -1)}));
    // Teeth along the lower edge.
    p.setBrush(steelDark);
    for (int i = 0; i < 13; ++i) {
        const double x = -27 + i * 3.0;
        const double y = 3 + (x + 28) / 40.0 * 5.0;
        p.drawPolygon(QPolygonF({QPointF(x, y - 0.5), QPointF(x + 3, y - 0.5), QPointF(x + 1, y + 2.5)}));
    }
    // Closed wooden grip with a hole.
    QPainterPath grip;
    grip.addRoundedRect(QRectF(11, -10, 16, 20), 5, 5);
    QPainterPath hole;
    hole.addRoundedRect(QRectF(15, -5, 8, 10), 3, 3);
    p.setBrush(outline);
    p.drawPath(grip.subtracted(hole));
    QPainterPath gripIn;
    gripIn.addRoundedRect(QRectF(12, -9, 14, 18), 4, 4);
    p.setBrush(woodMid);
    p.drawPath(gripIn.subtracted(hole));
    p.setBrush(woodLight);
    p.drawRect(QRectF(13, -8, 12, 2));
    p.setBrush(steelHi);
    p.drawEllipse(QRectF(12.5, -6.5, 2, 2));
    p.drawEllipse(QRectF(12.5, 4.5, 2, 2));
    p.end();
    return layer;
}

QImage drawBowSaw()
{
    QImage layer = clearCanvas(65, 65);
    HardPainter p(&layer);
    p.translate(31, 34);
    p.rotate(-12);
    p.scale(0.86, 0.86);
    // The bow: a thick orange tube over the blade.
    const QColor bow(220, 110, 30), bowHi(245, 160, 70), bowDark(150, 65, 20);
    QPainterPath arc;
    arc.moveTo(-29, 10);
    arc.cubicTo(-28, -26, 28, -26, 29, 10);
    QPainterPathStroker st;
    st.setCapStyle(Qt::FlatCap);
    st.setWidth(8);
    p.setBrush(outline);
    p.drawPath(st.createStroke(arc));
    st.setWidth(5.5);
    p.setBrush(bow);
    p.drawPath(st.createStroke(arc));
    QPainterPath hi;
    hi.moveTo(-25, 0);
    hi.cubicTo(-20, -20, 20, -20, 25, 0);
    st.setWidth(1.6);
    p.setBrush(bowHi);
    p.drawPath(st.createStroke(hi.translated(0, -1)));
    // Blade stretched between the ends.
    p.setBrush(outline);
    p.drawRect(QRectF(-30, 7, 60, 7));
    p.setBrush(steel);
    p.drawRect(QRectF(-29, 8, 58, 4));
    p.setBrush(steelHi);
    p.drawRect(QRectF(-29, 8, 58, 1));
    p.setBrush(steelDark);
    for (int i = 0; i < 19; ++i) {
        const double x = -28 + i * 3.0;
        p.drawPolygon(QPolygonF({QPointF(x, 12), QPointF(x + 3, 12), QPointF(x + 1.5, 15.5)}));
    }
    // Grip wrapped at the right end and the tensioner at the left.
    p.setBrush(outline);
    p.drawRect(QRectF(22, 2, 10, 13));
    p.setBrush(bowDark);
    p.drawRect(QRectF(23, 3, 8, 11));
    p.setBrush(QColor(30, 30, 30));
    for (int y = 4; y < 14; y += 3)
        p.drawRect(QRectF(23, y, 8, 1));
    p.setBrush(outline);
    p.drawRect(QRectF(-32, 5, 6, 10));
    p.setBrush(steel);
    p.drawRect(QRectF(-31, 6, 4, 8));
    p.end();
    return layer;
}

// An axe with its handle from a to the head at b; painted head for the big felling axe.
QImage drawAxe(bool big)
{
    QImage layer = clearCanvas(65, 65);
    HardPainter p(&layer);
    const double len = big ? 58 : 42;
    p.translate(big ? 32 : 33, big ? 34 : 36);
    p.rotate(-45);
    // Handle along the x axis, head at +x end.
    const double hw = big ? 5 : 5;
    handle(p, QPointF(-len / 2, 0), QPointF(len / 2 - 2, 0), hw);
    // Knob at the end of the handle.
    p.setBrush(outline);
    p.drawEllipse(QPointF(-len / 2, 0), 4, 4);
    p.setBrush(woodDark);
    p.drawEllipse(QPointF(-len / 2, 0), 3, 3);
    // Head: a wedge across the handle end, blade pointing to -y.
    const double hx = len / 2 - 6;
    const double s = big ? 1.25 : 1.0;
    QPolygonF head({QPointF(hx - 5 * s, 5 * s), QPointF(hx + 5 * s, 5 * s), QPointF(hx + 4 * s, -6 * s),
                    QPointF(hx + 9 * s, -17 * s), QPointF(hx - 9 * s, -17 * s), QPointF(hx - 4 * s, -6 * s)});
    p.setBrush(outline);
    p.drawPolygon(head);
    QPolygonF inner({QPointF(hx - 4 * s, 4 * s), QPointF(hx + 4 * s, 4 * s), QPointF(hx + 3 * s, -6 * s),
                     QPointF(hx + 8 * s, -16 * s), QPointF(hx - 8 * s, -16 * s), QPointF(hx - 3 * s, -6 * s)});
    p.setBrush(big ? QColor(185, 40, 30) : steelBlack);
    p.drawPolygon(inner);
    p.setBrush(big ? QColor(225, 80, 60) : steelDark);
    p.drawPolygon(QPolygonF({QPointF(hx - 4 * s, 4 * s), QPointF(hx - 1 * s, 4 * s), QPointF(hx - 1 * s, -6 * s),
                             QPointF(hx - 3 * s, -16 * s), QPointF(hx - 8 * s, -16 * s), QPointF(hx - 3 * s, -6 * s)}));
    // Ground edge, bright steel.
    p.setBrush(steelHi);
    p.drawPolygon(QPolygonF({QPointF(hx - 8 * s, -16 * s), QPointF(hx + 8 * s, -16 * s), QPointF(hx + 7 * s, -13 * s),
                             QPointF(hx - 7 * s, -13 * s)}));
    p.setBrush(steel);
    p.drawPolygon(QPolygonF({QPointF(hx - 7 * s, -13 * s), QPointF(hx + 7 * s, -13 * s), QPointF(hx + 6 * s, -11 * s),
                             QPointF(hx - 6 * s, -11 * s)}));
    p.end();
    return layer;
}

QImage drawFood()
{
    QImage layer = clearCanvas(65, 65);
    HardPainter p(&layer);
    // Milk carton at the back right: white with a blue band and a gable top.
    const QColor white(240, 240, 232), whiteShade(200, 204, 205), band(50, 90, 170), bandDark(35, 60, 125);
    poly(p, {QPoint(38, 14), QPoint(49, 8), QPoint(60, 14), QPoint(60, 46), QPoint(38, 46)}, outline);
    poly(p, {QPoint(39, 15), QPoint(49, 9), QPoint(49, 45), QPoint(39, 45)}, white);
    poly(p, {QPoint(49, 9), QPoint(59, 15), QPoint(59, 45), QPoint(49, 45)}, whiteShade);
    rect(p, QRect(44, 5, 10, 4), outline);
    rect(p, QRect(45, 6, 8, 3), white);
    rect(p, QRect(39, 24, 10, 10), band);
    rect(p, QRect(49, 24, 10, 10), bandDark);
    // A white drop on the band says milk.
    ellipse(p, QRectF(41.5, 26, 5, 6), white);
    poly(p, {QPoint(44, 24), QPoint(42, 28), QPoint(46, 28)}, white);
    // Loaf of rye bread at the back left.
    const QColor crust(120, 70, 35), crustHi(165, 105, 55), crustDark(80, 45, 25);
    ellipse(p, QRectF(3, 20, 38, 22), outline);
    ellipse(p, QRectF(4, 21, 36, 20), crust);
    ellipse(p, QRectF(8, 22, 26, 10), crustHi);
    p.setBrush(crustDark);
    for (int i = 0; i < 3; ++i)
        p.drawPolygon(
            QPolygon({QPoint(12 + i * 8, 24), QPoint(16 + i * 8, 24), QPoint(13 + i * 8, 33), QPoint(10 + i * 8, 33)}));
    // Ring sausage in front.
    QPainterPath ring;
    ring.moveTo(12, 55);
    ring.cubicTo(4, 38, 50, 34, 53, 52);
    QPainterPathStroker st;
    st.setCapStyle(Qt::RoundCap);
    st.setWidth(11);
    p.setBrush(outline);
    p.drawPath(st.createStroke(ring));
    st.setWidth(8.5);
    p.setBrush(QColor(160, 55, 40));
    p.drawPath(st.createStroke(ring));
    QPainterPath ringHi;
    ringHi.moveTo(12, 49);
    ringHi.cubicTo(10, 40, 44, 38, 49, 47);
    st.setWidth(2.2);
    p.setBrush(QColor(215, 110, 85));
    p.drawPath(st.createStroke(ringHi));
    // The tied ends.
    rect(p, QRect(9, 55, 6, 4), QColor(200, 180, 120));
    rect(p, QRect(51, 54, 5, 4), QColor(200, 180, 120));
    p.end();
    return layer;
}

// One split piece, end on: a wedge cut from a round log, its point at the old heart and bark along
// the round side. `dir` is the direction from the heart to the bark, in degrees counter-clockwise.
struct SplitPiece {
    double hx, hy;    // the heart: the point of the wedge
    double r;         // radius of the log it was split from
    double dir, span; // which way the bark side faces, and how wide the wedge is
};

QPainterPath wedgePath(QPointF heart, double r, double dir, double span)
{
    QPainterPath wedge;
    wedge.moveTo(heart);
    wedge.arcTo(QRectF(heart.x() - r, heart.y() - r, 2 * r, 2 * r), dir - span / 2, span);
    wedge.closeSubpath();
    return wedge;
}

QPainterPath wedgePath(const SplitPiece &pc) { return wedgePath(QPointF(pc.hx, pc.hy), pc.r, pc.dir, pc.span); }

QPointF along(QPointF from, double deg, double d)
{
    const double a = deg * M_PI / 180.0;
    return from + QPointF(std::cos(a) * d, -std::sin(a) * d);
}

void splitEnd(QPainter &p, const SplitPiece &pc)
{
    const QPointF h(pc.hx, pc.hy);
    p.setBrush(outline);
    p.drawPath(wedgePath(pc));
    // The face one pixel inside the outline: the heart moves in along the wedge, the arc shrinks.
    const QPointF hi = along(h, pc.dir, 1.6);
    const QPainterPath face = wedgePath(hi, pc.r - 2.4, pc.dir, pc.span - 6);
    QPainterPath wood;
    wood.addEllipse(hi, pc.r - 4.6, pc.r - 4.6);
    p.setBrush(bark);
    p.drawPath(face);
    p.setBrush(cutFace);
    p.drawPath(face.intersected(wood));
    // Year rings about the heart, and the crack where the wood dried open.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(rings, 1));
    const int a16 = int((pc.dir - pc.span / 2 + 8) * 16), s16 = int((pc.span - 16) * 16);
    for (double rr = 4; rr < pc.r - 5.5; rr += 3.5)
        p.drawArc(QRectF(hi.x() - rr, hi.y() - rr, 2 * rr, 2 * rr), a16, s16);
    p.setPen(QPen(woodDark, 1));
    p.drawLine(along(hi, pc.dir + 6, 2), along(hi, pc.dir + 6, pc.r - 6));
    p.setPen(Qt::NoPen);
    // Light flecks in the bark.
    for (double f : {-0.22, 0.18})
        p.fillRect(QRectF(along(hi, pc.dir + f * pc.span, pc.r - 3.4) - QPointF(0.5, 0.5), QSizeF(2, 1)), barkLight);
}

QImage drawFirewood()
{
    QImage layer = clearCanvas(65, 65);
    HardPainter p(&layer);
    // A pile of split firewood, end on, bark on the round sides: the wedges interlock point up and
    // point down, row on row, a little crooked as they fall from the block.
    std::vector<SplitPiece> pieces;
    const double r = 15, rowH = 15, step = 9.6;
    Rng rng(11);
    for (int row = 0; row < 3; ++row) {
        const double base = 61 - row * rowH;
        const int n = 5 - row * 2;
        for (int i = 0; i < n; ++i) {
            const bool barkUp = i % 2 == 0;
            const double tilt = rng.range(-6, 6), rr = r + rng.range(-1, 0);
            const double x = 9 + (row + i) * step;
            pieces.push_back(barkUp ? SplitPiece{x, base, rr, 90 + tilt, 80}
                                    : SplitPiece{x, base - rowH, rr, 270 + tilt, 80});
        }
    }
    // The lengths run back up to the right: sticks of firewood, not slices. The lower and the left
    // sticks go first, so a stick above or to the right lies over their sides.
    std::sort(pieces.begin(), pieces.end(),
              [](const SplitPiece &a, const SplitPiece &b) { return a.hy != b.hy ? a.hy > b.hy : a.hx < b.hx; });
    const QPointF back(13, -10);
    const QColor side(200, 160, 104), grain(165, 122, 72);
    for (const SplitPiece &pc : pieces) {
        const QPainterPath front = wedgePath(pc);
        QPainterPath core;
        core.addEllipse(QPointF(pc.hx, pc.hy), pc.r - 2.5, pc.r - 2.5);
        const QPainterPath barkBand = front.subtracted(core);
        QPainterPath stick, barkLength;
        const int steps = 12;
        for (int k = 0; k <= steps; ++k) {
            const QPointF d = back * (double(k) / steps);
            stick = stick.united(front.translated(d));
            barkLength = barkLength.united(barkBand.translated(d));
        }
        rimmed(p, stick, side, outline, 2);
        // Grain along the split sides, from the heart and from both edges of the face.
        p.save();
        p.setClipPath(stick);
        p.setPen(QPen(grain, 1));
        const QPointF h(pc.hx, pc.hy);
        for (double f : {-0.3, 0.3}) {
            const QPointF a = along(h, pc.dir + f * pc.span, pc.r * 0.55);
            p.drawLine(a, a + back);
        }
        p.setPen(Qt::NoPen);
        p.restore();
        fillPath(p, barkLength.intersected(stick), bark);
        // Light streaks along the bark.
        const QPointF mid = along(h, pc.dir, pc.r - 1.5);
        p.fillRect(QRectF(mid + back * 0.3, QSizeF(3, 1)), barkLight);
        p.fillRect(QRectF(mid + back * 0.65 + QPointF(-1, 1), QSizeF(3, 1)), barkLight);
    }
    for (const SplitPiece &pc : pieces)
        splitEnd(p, pc);
    p.end();
    return layer;
}

QImage drawShells()
{
    QImage layer = clearCanvas(65, 65);
    HardPainter p(&layer);
    const QColor red(190, 35, 30), redHi(235, 90, 70), redDark(120, 20, 20), brass(215, 170, 60),
        brassDark(150, 110, 35);
    const QColor box(175, 120, 60), boxTop(205, 155, 90), boxDark(120, 80, 40), label(235, 225, 190);
    // Open box, a little from above.
    poly(p, {QPoint(6, 24), QPoint(16, 14), QPoint(60, 14), QPoint(60, 46), QPoint(50, 56), QPoint(6, 56)}, outline);
    // Inside of the box and the shells standing in it: rows of red tops.
    poly(p, {QPoint(7, 24), QPoint(16, 15), QPoint(59, 15), QPoint(50, 24)}, boxDark);
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 5; ++i) {
            const int x = 11 + i * 8 + (1 - row) * 4;
            const int y = 11 + row * 5;
            rect(p, QRect(x, y, 7, 9), outline);
            rect(p, QRect(x + 1, y + 1, 5, 8), red);
            rect(p, QRect(x + 1, y + 1, 2, 8), redHi);
            ellipse(p, QRectF(x + 1, y, 5, 3), redDark);
        }
    // Front and side of the box.
    poly(p, {QPoint(7, 25), QPoint(50, 25), QPoint(50, 55), QPoint(7, 55)}, box);
    poly(p, {QPoint(51, 24), QPoint(59, 16), QPoint(59, 46), QPoint(51, 54)}, boxDark);
    rect(p, QRect(7, 25, 43, 2), boxTop);
    rect(p, QRect(11, 30, 35, 20), outline);
    rect(p, QRect(12, 31, 33, 18), label);
    // The label shows one shell.
    rect(p, QRect(16, 37, 19, 7), red);
    rect(p, QRect(35, 37, 6, 7), brass);
    rect(p, QRect(16, 37, 19, 2), redHi);
    // Two shells lying in front.
    for (int i = 0; i < 2; ++i) {
        const int x = 20 + i * 20, y = 55 + i * 3;
        rect(p, QRect(x - 1, y - 1, 23, 8), outline);
        rect(p, QRect(x, y, 15, 6), red);
        rect(p, QRect(x, y, 15, 2), redHi);
        rect(p, QRect(x + 15, y, 6, 6), brass);
        rect(p, QRect(x + 15, y + 4, 6, 2), brassDark);
        rect(p, QRect(x, y, 1, 6), redDark);
    }
    p.end();
    return layer;
}

// ---------------------------------------------------------------------------------------------
// Portraits: drawn on a clear canvas, then keyed to silver.

const QColor rim(30, 25, 22);

// A check cloth: a base colour crossed by darker bands, darkest where they meet.
void checkCloth(QPainter &p, const QPainterPath &shape, const QColor &base, const QColor &band, const QColor &cross,
                int step)
{
    p.save();
    p.setClipPath(shape);
    const QRectF b = shape.boundingRect();
    p.fillRect(b, base);
    for (int x = int(b.left()) - int(b.left()) % step; x < b.right(); x += step)
        p.fillRect(QRectF(x, b.top(), step / 2.0, b.height()), band);
    for (int y = int(b.top()) - int(b.top()) % step; y < b.bottom(); y += step) {
        p.fillRect(QRectF(b.left(), y, b.width(), step / 2.0), band);
        for (int x = int(b.left()) - int(b.left()) % step; x < b.right(); x += step)
            p.fillRect(QRectF(x, y, step / 2.0, step / 2.0), cross);
    }
    p.restore();
}

// Outline first, one pixel larger all round, then the shape.
void outlined(QPainter &p, const QPainterPath &path, const QColor &c) { rimmed(p, path, c, outline, 2); }

QImage drawDriver()
{
    QImage canvas = clearCanvas(120, 120);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing, false);

    // Gravel of the forest road under the truck.
    const QColor gravel(150, 120, 80), gravelDark(110, 85, 55);
    QPainterPath ground = polyPath(
        {QPointF(0, 106), QPointF(30, 103), QPointF(70, 101), QPointF(119, 99), QPointF(119, 119), QPointF(0, 119)});
    fillPath(p, ground, gravel);
    Rng rng(7);
    for (int i = 0; i < 90; ++i) {
        const int x = rng.range(0, 119), y = rng.range(103, 119);
        if (ground.contains(QPointF(x + 0.5, y + 0.5)))
            p.fillRect(x, y, 2, 1, i % 3 ? gravelDark : QColor(185, 160, 115));
    }

    // The timber truck, facing left, its load of logs behind the cab. It stands right of the driver,
    // so the front wheel shows clear of his shoulder.
    const QColor cab(215, 120, 35), cabHi(245, 170, 75), cabDark(160, 80, 25), glass(120, 170, 220),
        glassHi(190, 220, 240);
    const QColor tyre(35, 35, 38), hub(150, 150, 145), frame(50, 48, 46);
    const int cx0 = 58; // the front of the cab
    p.fillRect(cx0 - 2, 84, 120 - (cx0 - 2), 7, frame);
    // Load: log ends facing the cab, barked sides running back.
    const int load = cx0 + 36;
    for (int row = 0; row < 4; ++row) {
        const int y = 75 - row * 10;
        p.fillRect(load, y, 120 - load, 10, row % 2 ? QColor(85, 62, 40) : bark);
        p.fillRect(load, y + 1, 120 - load, 2, QColor(130, 100, 65));
        p.fillRect(load, y + 9, 120 - load, 1, outline);
    }
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 2; ++i) {
            const QRectF end(load - 2 + i * 3 - (row % 2) * 2, 75 - row * 10, 7, 10);
            p.setBrush(outline);
            p.drawEllipse(end.adjusted(-1, -0.5, 1, 0.5));
            p.setBrush(cutFace);
            p.drawEllipse(end);
            p.setBrush(rings);
            p.drawEllipse(end.adjusted(2.5, 3.5, -2.5, -3.5));
        }
    // Stakes that hold the load.
    for (int x : {load + 11, 117}) {
        p.fillRect(x, 38, 3, 48, outline);
        p.fillRect(x + 1, 38, 1, 47, QColor(90, 90, 95));
    }
    // Cab.
    const auto at = [cx0](double x, double y) { return QPointF(cx0 + x, y); };
    QPainterPath cabShape = polyPath({at(0, 88), at(0, 58), at(5, 36), at(33, 33), at(34, 88)});
    outlined(p, cabShape, cab);
    fillPath(p, polyPath({at(0, 60), at(5, 37), at(8, 37), at(3, 60)}), cabHi);
    fillPath(p, polyPath({at(28, 34), at(33, 34), at(33, 88), at(28, 88)}), cabDark);
    fillPath(p, polyPath({at(7, 40), at(30, 38), at(30, 56), at(4, 56)}), outline);
    fillPath(p, polyPath({at(8, 41), at(29, 39), at(29, 55), at(5, 55)}), glass);
    fillPath(p, polyPath({at(13, 41), at(18, 40), at(11, 55), at(6, 55)}), glassHi);
    p.fillRect(cx0, 70, 34, 2, cabDark);
    p.fillRect(cx0 + 20, 58, 1, 28, cabDark);
    p.fillRect(cx0 + 22, 62, 4, 2, outline);
    p.fillRect(cx0 - 4, 80, 8, 6, outline);
    p.fillRect(cx0 - 3, 81, 6, 4, hub);
    p.fillRect(cx0, 73, 3, 4, QColor(250, 235, 160));
    // The front wheel under the cab, the rear pair under the load.
    for (int cx : {cx0 + 15, load + 8, load + 24}) {
        p.setBrush(outline);
        p.drawEllipse(QPointF(cx, 93), 8.5, 8.5);
        p.setBrush(tyre);
        p.drawEllipse(QPointF(cx, 93), 7.5, 7.5);
        p.setBrush(hub);
        p.drawEllipse(QPointF(cx, 93), 3.5, 3.5);
        p.setBrush(outline);
        p.drawEllipse(QPointF(cx, 93), 1.2, 1.2);
    }

    // The driver, in front: check shirt, braces, a cap.
    QPainterPath body = polyPath({QPointF(2, 119), QPointF(4, 80), QPointF(12, 67), QPointF(24, 62), QPointF(36, 62),
                                  QPointF(48, 67), QPointF(56, 80), QPointF(58, 119)});
    p.setBrush(outline);
    QPainterPathStroker st;
    st.setWidth(2);
    fillPath(p, body.united(st.createStroke(body)), outline);
    checkCloth(p, body, checkRed, checkDark, QColor(70, 15, 15), 6);
    // Folds of the sleeves.
    p.fillRect(12, 84, 1, 35, outline);
    p.fillRect(47, 84, 1, 35, outline);
    // Braces of the work trousers.
    const QColor denim(55, 75, 125), denimDark(35, 50, 90);
    fillPath(p, polyPath({QPointF(17, 64), QPointF(22, 63), QPointF(24, 119), QPointF(19, 119)}), denim);
    fillPath(p, polyPath({QPointF(38, 63), QPointF(43, 64), QPointF(41, 119), QPointF(36, 119)}), denim);
    p.fillRect(19, 100, 22, 20, denim);
    p.fillRect(19, 100, 22, 1, denimDark);
    p.fillRect(20, 88, 3, 3, QColor(215, 170, 60));
    p.fillRect(37, 88, 3, 3, QColor(215, 170, 60));
    // Neck and open collar.
    p.fillRect(24, 54, 12, 10, skinShade);
    fillPath(p, polyPath({QPointF(22, 62), QPointF(30, 72), QPointF(38, 62)}), skinShade);
    fillPath(p, polyPath({QPointF(20, 61), QPointF(25, 61), QPointF(30, 70), QPointF(24, 68)}), checkLight);
    fillPath(p, polyPath({QPointF(35, 61), QPointF(40, 61), QPointF(36, 68), QPointF(30, 70)}), checkLight);
    // Head.
    QPainterPath head;
    head.addEllipse(QRectF(17, 25, 26, 32));
    outlined(p, head, skin);
    p.setBrush(skinShade);
    p.drawPie(QRectF(17, 25, 26, 32), -70 * 16, 120 * 16);
    p.setBrush(outline);
    p.drawEllipse(QRectF(14, 38, 5, 8));
    p.drawEllipse(QRectF(41, 38, 5, 8));
    p.setBrush(skinShade);
    p.drawEllipse(QRectF(15, 39, 3, 6));
    p.drawEllipse(QRectF(42, 39, 3, 6));
    // Face: friendly, a big moustache.
    const QColor hair(95, 60, 35);
    p.fillRect(22, 36, 5, 1, hair);
    p.fillRect(33, 36, 5, 1, hair);
    p.fillRect(23, 39, 3, 2, outline);
    p.fillRect(34, 39, 3, 2, outline);
    p.fillRect(23, 39, 1, 1, QColor(245, 245, 240));
    p.fillRect(34, 39, 1, 1, QColor(245, 245, 240));
    p.fillRect(30, 40, 1, 6, skinShade);
    p.fillRect(28, 46, 4, 1, skinDark);
    fillPath(p,
             polyPath({QPointF(22, 51), QPointF(25, 48), QPointF(35, 48), QPointF(38, 51), QPointF(35, 50),
                       QPointF(30, 50), QPointF(25, 50)}),
             hair);
    p.fillRect(26, 52, 8, 1, skinDark);
    p.fillRect(25, 51, 1, 1, skinDark);
    p.fillRect(34, 51, 1, 1, skinDark);
    p.fillRect(20, 45, 3, 2, QColor(225, 145, 120));
    p.fillRect(37, 45, 3, 2, QColor(225, 145, 120));
    // Cap with a peak and a white front.
    QPainterPath crown;
    crown.moveTo(16, 34);
    crown.cubicTo(15, 16, 45, 16, 44, 34);
    crown.closeSubpath();
    outlined(p, crown, blue1);
    fillPath(p, polyPath({QPointF(22, 22), QPointF(38, 22), QPointF(40, 31), QPointF(20, 31)}), QColor(235, 235, 228));
    p.fillRect(27, 25, 6, 4, checkRed);
    fillPath(p, polyPath({QPointF(13, 33), QPointF(47, 33), QPointF(43, 37), QPointF(17, 37)}), outline);
    fillPath(p, polyPath({QPointF(15, 34), QPointF(45, 34), QPointF(42, 36), QPointF(18, 36)}), blue0);
    p.fillRect(30, 19, 1, 3, blue2);
    p.end();
    return keyedSoft(canvas, kSilver, rim);
}

// One spruce behind the protector: drooping tiers, darkest underneath.
void spruce(QPainter &p, double cx, double top, double bottom, double halfWidth)
{
    const QColor dark(20, 55, 35), mid(35, 80, 50), light(60, 110, 65);
    const int tiers = 6;
    for (int i = 0; i < tiers; ++i) {
        const double t0 = double(i) / tiers, t1 = double(i + 1.3) / tiers;
        const double y0 = top + (bottom - top) * t0, y1 = top + (bottom - top) * std::min(1.0, t1);
        const double w = halfWidth * (0.3 + 0.7 * double(i + 1) / tiers);
        QPainterPath tier = polyPath({QPointF(cx, y0), QPointF(cx + w, y1), QPointF(cx + w * 0.5, y1 - 2),
                                      QPointF(cx, y1), QPointF(cx - w * 0.5, y1 - 2), QPointF(cx - w, y1)});
        fillPath(p, tier, dark);
        fillPath(p,
                 polyPath({QPointF(cx, y0 + 1), QPointF(cx - w + 3, y1 - 2), QPointF(cx - w * 0.4, y1 - 4),
                           QPointF(cx + 1, y1 - 3)}),
                 mid);
        fillPath(p, polyPath({QPointF(cx, y0 + 2), QPointF(cx - w * 0.55, y1 - 4), QPointF(cx - w * 0.2, y1 - 5)}),
                 light);
    }
}

QImage drawProtector()
{
    QImage canvas = clearCanvas(120, 120);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing, false);

    // The forest he guards.
    spruce(p, 18, 4, 104, 20);
    spruce(p, 101, 14, 104, 18);

    // Uniform jacket.
    QPainterPath body = polyPath({QPointF(6, 119), QPointF(10, 90), QPointF(26, 78), QPointF(48, 72), QPointF(72, 72),
                                  QPointF(94, 78), QPointF(110, 90), QPointF(114, 119)});
    outlined(p, body, green1);
    fillPath(p,
             polyPath({QPointF(10, 92), QPointF(26, 80), QPointF(30, 80), QPointF(16, 94), QPointF(14, 119),
                       QPointF(8, 119)}),
             green2);
    fillPath(p, polyPath({QPointF(94, 80), QPointF(110, 92), QPointF(113, 119), QPointF(100, 119), QPointF(98, 92)}),
             green0);
    // Shirt, tie and lapels.
    fillPath(p, polyPath({QPointF(50, 72), QPointF(70, 72), QPointF(60, 100)}), QColor(200, 190, 140));
    fillPath(p, polyPath({QPointF(58, 77), QPointF(62, 77), QPointF(63, 96), QPointF(60, 100), QPointF(57, 96)}),
             green0);
    p.fillRect(57, 74, 6, 4, green0);
    fillPath(p,
             polyPath({QPointF(46, 72), QPointF(52, 72), QPointF(60, 101), QPointF(57, 104), QPointF(44, 84),
                       QPointF(48, 80)}),
             green0);
    fillPath(p,
             polyPath({QPointF(68, 72), QPointF(74, 72), QPointF(72, 80), QPointF(76, 84), QPointF(63, 104),
                       QPointF(60, 101)}),
             green0);
    fillPath(p, polyPath({QPointF(47, 73), QPointF(51, 73), QPointF(59, 100), QPointF(46, 83), QPointF(49, 80)}),
             green2);
    // Shoulder straps with brass buttons, a badge and pocket flaps.
    const QColor brass(215, 170, 60), brassDark(150, 110, 35);
    fillPath(p, polyPath({QPointF(18, 84), QPointF(40, 75), QPointF(42, 79), QPointF(21, 88)}), green0);
    fillPath(p, polyPath({QPointF(80, 75), QPointF(102, 84), QPointF(99, 88), QPointF(78, 79)}), green0);
    p.fillRect(37, 76, 2, 2, brass);
    p.fillRect(81, 76, 2, 2, brass);
    fillPath(p, polyPath({QPointF(80, 90), QPointF(90, 90), QPointF(90, 98), QPointF(85, 102), QPointF(80, 98)}),
             brassDark);
    fillPath(p, polyPath({QPointF(81, 91), QPointF(89, 91), QPointF(89, 97), QPointF(85, 101), QPointF(81, 97)}),
             brass);
    fillPath(p, polyPath({QPointF(85, 92), QPointF(88, 98), QPointF(82, 98)}), green0);
    p.fillRect(28, 100, 16, 4, green0);
    p.fillRect(76, 106, 16, 4, green0);
    p.fillRect(35, 102, 2, 2, brass);
    p.fillRect(60, 108, 2, 2, brass);
    p.fillRect(60, 116, 2, 2, brass);
    // Neck.
    p.fillRect(52, 60, 16, 14, skinShade);
    // Head with a square jaw.
    QPainterPath head;
    head.addRoundedRect(QRectF(45, 30, 30, 28), 11, 11);
    head = head.united(polyPath(
        {QPointF(46, 46), QPointF(74, 46), QPointF(73, 60), QPointF(68, 65), QPointF(52, 65), QPointF(47, 60)}));
    outlined(p, head, skin);
    fillPath(p,
             polyPath({QPointF(68, 36), QPointF(75, 40), QPointF(74, 60), QPointF(68, 65), QPointF(64, 65),
                       QPointF(70, 58)}),
             skinShade);
    fillPath(p, polyPath({QPointF(52, 62), QPointF(68, 62), QPointF(66, 65), QPointF(54, 65)}), skinShade);
    p.setBrush(outline);
    p.drawEllipse(QRectF(41, 40, 6, 10));
    p.drawEllipse(QRectF(73, 40, 6, 10));
    p.setBrush(skinShade);
    p.drawEllipse(QRectF(42, 41, 4, 8));
    p.drawEllipse(QRectF(74, 41, 4, 8));
    // Stern face: brows pulled down to the nose, narrow eyes, a hard mouth.
    const QColor brow(60, 40, 25);
    fillPath(p, polyPath({QPointF(49, 37), QPointF(58, 40), QPointF(58, 42), QPointF(49, 39)}), brow);
    fillPath(p, polyPath({QPointF(62, 40), QPointF(71, 37), QPointF(71, 39), QPointF(62, 42)}), brow);
    p.fillRect(59, 39, 2, 3, skinShade);
    p.fillRect(51, 43, 6, 2, outline);
    p.fillRect(63, 43, 6, 2, outline);
    p.fillRect(53, 43, 2, 1, QColor(245, 245, 240));
    p.fillRect(65, 43, 2, 1, QColor(245, 245, 240));
    p.fillRect(51, 46, 6, 1, skinShade);
    p.fillRect(63, 46, 6, 1, skinShade);
    p.fillRect(60, 43, 2, 8, skinShade);
    p.fillRect(58, 51, 6, 1, skinDark);
    p.fillRect(54, 56, 12, 2, QColor(120, 60, 50));
    p.fillRect(53, 58, 2, 1, QColor(120, 60, 50));
    p.fillRect(65, 58, 2, 1, QColor(120, 60, 50));
    p.fillRect(50, 53, 2, 4, skinShade);
    p.fillRect(68, 53, 2, 4, skinShade);
    // Peaked cap with a band and a brass emblem.
    QPainterPath cap;
    cap.moveTo(43, 33);
    cap.cubicTo(36, 20, 46, 12, 60, 12);
    cap.cubicTo(74, 12, 84, 20, 77, 33);
    cap.closeSubpath();
    outlined(p, cap, green1);
    fillPath(p, polyPath({QPointF(44, 18), QPointF(60, 14), QPointF(60, 17), QPointF(46, 21)}), green2);
    p.fillRect(44, 27, 32, 6, green0);
    p.fillRect(44, 27, 32, 1, QColor(215, 170, 60));
    fillPath(p, polyPath({QPointF(43, 33), QPointF(77, 33), QPointF(72, 38), QPointF(48, 38)}), outline);
    fillPath(p, polyPath({QPointF(46, 34), QPointF(74, 34), QPointF(70, 36), QPointF(50, 36)}), QColor(55, 55, 60));
    p.setBrush(brassDark);
    p.drawEllipse(QRectF(55.5, 18, 9, 9));
    p.setBrush(brass);
    p.drawEllipse(QRectF(56.5, 19, 7, 7));
    fillPath(p, polyPath({QPointF(60, 19.5), QPointF(63, 25), QPointF(57, 25)}), green0);
    p.end();
    return keyedSoft(canvas, kSilver, rim);
}

// ---------------------------------------------------------------------------------------------
// The shop: plank wall, two shelves of goods, tools on the wall, the counter in front.

QImage drawShop()
{
    QImage img(119, 119, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Wall of vertical planks, darker towards the ceiling.
    ditherBands(img, QRect(0, 0, 119, 84), {QColor(95, 65, 38), QColor(135, 95, 55), QColor(150, 108, 64)});
    for (int x = 0; x < 119; x += 12) {
        p.fillRect(x, 0, 1, 84, QColor(75, 50, 30));
        p.fillRect(x + 1, 0, 1, 84, QColor(165, 122, 75));
    }
    // Shelves.
    auto shelf = [&](int y) {
        p.fillRect(0, y, 119, 3, QColor(190, 145, 90));
        p.fillRect(0, y + 3, 119, 2, QColor(70, 45, 25));
        p.fillRect(0, y + 5, 119, 2, QColor(105, 72, 42));
    };
    shelf(30);
    shelf(58);
    // Top shelf: jars, tins, a coffee packet, loaves.
    for (int i = 0; i < 3; ++i) {
        const int x = 4 + i * 10;
        p.fillRect(x, 17, 8, 13, outline);
        p.fillRect(x + 1, 18, 6, 12, QColor(120, 160, 120));
        p.fillRect(x + 1, 22, 6, 6, i == 1 ? QColor(170, 40, 60) : QColor(200, 120, 40));
        p.fillRect(x + 1, 15, 6, 3, QColor(190, 40, 35));
        p.fillRect(x + 2, 19, 1, 10, QColor(200, 225, 200));
    }
    for (int i = 0; i < 3; ++i) {
        const int x = 38 + i * 8;
        p.fillRect(x, 19, 7, 11, outline);
        p.fillRect(x + 1, 20, 5, 10, QColor(170, 175, 180));
        p.fillRect(x + 1, 22, 5, 5, i % 2 ? blue1 : checkRed);
        p.fillRect(x + 1, 20, 1, 10, QColor(225, 228, 230));
    }
    p.fillRect(64, 13, 11, 17, outline);
    p.fillRect(65, 14, 9, 16, QColor(185, 40, 35));
    p.fillRect(65, 20, 9, 4, QColor(235, 220, 180));
    p.fillRect(66, 14, 1, 16, QColor(225, 90, 70));
    for (int i = 0; i < 2; ++i) {
        const int x = 78 + i * 19;
        p.setBrush(outline);
        p.drawEllipse(QRectF(x, 19, 18, 12));
        p.setBrush(QColor(140, 85, 40));
        p.drawEllipse(QRectF(x + 1, 20, 16, 10));
        p.setBrush(QColor(185, 125, 65));
        p.drawEllipse(QRectF(x + 3, 21, 11, 4));
    }
    // Lower shelf: milk cartons, boxes of shells, ring sausages, a firewood bundle.
    for (int i = 0; i < 3; ++i) {
        const int x = 3 + i * 10;
        fillPath(
            p, polyPath({QPointF(x, 44), QPointF(x + 4.5, 39), QPointF(x + 9, 44), QPointF(x + 9, 58), QPointF(x, 58)}),
            outline);
        p.fillRect(x + 1, 44, 7, 14, QColor(240, 240, 232));
        p.fillRect(x + 1, 48, 7, 5, QColor(50, 90, 170));
        p.fillRect(x + 6, 44, 2, 14, QColor(200, 204, 205));
    }
    for (int i = 0; i < 2; ++i) {
        const int x = 34 + i * 14, y = 47 - i * 0;
        p.fillRect(x, y, 13, 11, outline);
        p.fillRect(x + 1, y + 1, 11, 10, QColor(175, 120, 60));
        p.fillRect(x + 2, y + 3, 9, 5, QColor(235, 225, 190));
        p.fillRect(x + 3, y + 4, 5, 3, QColor(190, 35, 30));
        p.fillRect(x + 8, y + 4, 2, 3, QColor(215, 170, 60));
    }
    // Sausages hanging from a rail under the upper shelf.
    p.fillRect(64, 36, 30, 1, QColor(60, 60, 60));
    for (int i = 0; i < 3; ++i) {
        const int x = 67 + i * 9;
        p.fillRect(x + 2, 36, 1, 3, QColor(220, 210, 170));
        p.fillRect(x, 39, 6, 16, outline);
        p.fillRect(x + 1, 40, 4, 14, QColor(160, 55, 40));
        p.fillRect(x + 1, 40, 1, 14, QColor(215, 110, 85));
    }
    for (int i = 0; i < 3; ++i) {
        const int x = 98 + (i % 2) * 8, y = 50 - (i / 2) * 7;
        p.setBrush(outline);
        p.drawEllipse(QRectF(x, y, 9, 8));
        p.setBrush(cutFace);
        p.drawEllipse(QRectF(x + 1, y + 1, 7, 6));
        p.setBrush(rings);
        p.drawEllipse(QRectF(x + 3, y + 3, 3, 2));
    }
    // A saw and an axe hang on the wall under the lower shelf.
    fillPath(p, polyPath({QPointF(6, 68), QPointF(36, 66), QPointF(36, 75), QPointF(6, 71)}), outline);
    fillPath(p, polyPath({QPointF(7, 69), QPointF(35, 67), QPointF(35, 74), QPointF(7, 70)}), steel);
    fillPath(p, polyPath({QPointF(7, 69), QPointF(35, 67), QPointF(35, 68), QPointF(7, 69.5)}), steelHi);
    p.fillRect(35, 65, 9, 11, outline);
    p.fillRect(36, 66, 7, 9, woodMid);
    p.fillRect(38, 68, 3, 5, QColor(110, 78, 45));
    p.fillRect(50, 66, 26, 4, outline);
    p.fillRect(51, 67, 24, 2, woodMid);
    p.fillRect(51, 67, 24, 1, woodLight);
    fillPath(p, polyPath({QPointF(68, 63), QPointF(74, 63), QPointF(76, 77), QPointF(66, 77)}), outline);
    fillPath(p, polyPath({QPointF(69, 64), QPointF(73, 64), QPointF(75, 76), QPointF(67, 76)}), steelDark);
    p.fillRect(67, 75, 8, 1, steelHi);
    // Counter: light top, panelled front.
    p.fillRect(0, 84, 119, 5, QColor(205, 160, 100));
    p.fillRect(0, 84, 119, 1, QColor(235, 200, 140));
    p.fillRect(0, 89, 119, 2, QColor(70, 45, 25));
    ditherBands(img, QRect(0, 91, 119, 28), {QColor(140, 90, 48), QColor(110, 70, 38), QColor(85, 55, 30)});
    for (int x = 4; x < 119; x += 38) {
        p.fillRect(x, 95, 32, 1, QColor(70, 45, 25));
        p.fillRect(x, 95, 1, 20, QColor(70, 45, 25));
        p.fillRect(x + 1, 114, 31, 1, QColor(160, 110, 62));
        p.fillRect(x + 31, 96, 1, 19, QColor(160, 110, 62));
    }
    // Cash register and a loaf on the counter.
    const QColor metal(120, 125, 130), metalHi(175, 180, 182);
    fillPath(p, polyPath({QPointF(78, 86), QPointF(80, 70), QPointF(108, 70), QPointF(112, 86)}), outline);
    fillPath(p, polyPath({QPointF(79, 85), QPointF(81, 71), QPointF(107, 71), QPointF(111, 85)}), metal);
    p.fillRect(84, 64, 18, 8, outline);
    p.fillRect(85, 65, 16, 6, QColor(40, 40, 40));
    p.fillRect(87, 66, 12, 4, QColor(120, 220, 120));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
            p.fillRect(83 + c * 5 + r, 74 + r * 4, 3, 2, c == 4 ? checkRed : metalHi);
    p.setBrush(outline);
    p.drawEllipse(QRectF(20, 76, 26, 12));
    p.setBrush(QColor(140, 85, 40));
    p.drawEllipse(QRectF(21, 77, 24, 10));
    p.setBrush(QColor(185, 125, 65));
    p.drawEllipse(QRectF(24, 78, 16, 4));
    p.end();
    clearKeys(img);
    return img;
}

// ---------------------------------------------------------------------------------------------
// Logo and icon.

// A small axe for the logo, lying along the x axis with its head to the right.
void smallAxe(QPainter &p, QPointF at, double angle, double scale, bool edgeDown)
{
    p.save();
    p.translate(at);
    p.rotate(angle);
    p.scale(scale, edgeDown ? -scale : scale);
    handle(p, QPointF(-20, 0), QPointF(19, 0), 3.5);
    // Head with a bearded blade: the edge flares back towards the grip.
    p.setBrush(outline);
    p.drawPolygon(QPolygonF({QPointF(13, 4), QPointF(22, 4), QPointF(22, -4), QPointF(23, -14), QPointF(4, -17),
                             QPointF(8, -10), QPointF(13, -4)}));
    p.setBrush(steelDark);
    p.drawPolygon(QPolygonF({QPointF(14, 3), QPointF(21, 3), QPointF(21, -4), QPointF(22, -13), QPointF(6, -16),
                             QPointF(9, -10), QPointF(14, -4)}));
    p.setBrush(steel);
    p.drawPolygon(QPolygonF(
        {QPointF(14, 3), QPointF(16, 3), QPointF(16, -5), QPointF(11, -11), QPointF(9, -10), QPointF(14, -4)}));
    p.setBrush(steelHi);
    p.drawPolygon(QPolygonF({QPointF(6, -16), QPointF(22, -13), QPointF(22, -11), QPointF(8, -13.5)}));
    p.restore();
}

QImage drawLogo()
{
    QImage canvas = clearCanvas(105, 65);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing, false);
    QFont f(QStringLiteral("Liberation Serif"));
    f.setPixelSize(27);
    f.setBold(true);
    f.setStyleStrategy(QFont::NoAntialias);
    QPainterPath text;
    text.addText(0, 0, f, QStringLiteral("Kaatola"));
    const QRectF b = text.boundingRect();
    text.translate((105 - b.width()) / 2 - b.left(), 37 - b.bottom());
    // Drop shadow, outline, then the word in bands of light wood.
    QPainterPathStroker st;
    st.setWidth(3.5);
    st.setJoinStyle(Qt::RoundJoin);
    const QPainterPath thick = text.united(st.createStroke(text));
    fillPath(p, thick.translated(2, 2), QColor(60, 20, 10));
    fillPath(p, thick, outline);
    p.save();
    p.setClipPath(text);
    const QRectF tb = text.boundingRect();
    const QColor bands[] = {QColor(245, 220, 160), cutFace, QColor(200, 160, 100), rings};
    for (int i = 0; i < 4; ++i)
        p.fillRect(QRectF(0, tb.top() + i * tb.height() / 4, 105, tb.height() / 4 + 1), bands[i]);
    p.restore();
    // The small axe lies under the word, its edge down as if ready to split.
    smallAxe(p, QPointF(50, 46), -4, 1.0, true);
    p.end();
    return keyedSoft(canvas, kMaroon, rim);
}

// An axe stuck in a stump, on a clear layer of the given size (drawn for 32 x 32).
QImage drawIconLayer()
{
    QImage canvas = clearCanvas(32, 32);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Stump with roots.
    fillPath(
        p,
        polyPath({QPointF(3, 31), QPointF(6, 27), QPointF(6, 17), QPointF(26, 17), QPointF(26, 27), QPointF(29, 31)}),
        outline);
    fillPath(
        p,
        polyPath({QPointF(5, 30), QPointF(7, 27), QPointF(7, 18), QPointF(25, 18), QPointF(25, 27), QPointF(27, 30)}),
        bark);
    p.fillRect(9, 20, 1, 8, QColor(70, 50, 32));
    p.fillRect(14, 21, 1, 9, QColor(70, 50, 32));
    p.fillRect(20, 20, 1, 8, QColor(70, 50, 32));
    p.fillRect(8, 19, 1, 8, QColor(130, 100, 65));
    p.fillRect(17, 19, 1, 10, QColor(130, 100, 65));
    p.setBrush(outline);
    p.drawEllipse(QRectF(5, 12, 22, 10));
    p.setBrush(cutFace);
    p.drawEllipse(QRectF(6, 13, 20, 8));
    p.setBrush(Qt::NoBrush);
    p.setPen(rings);
    p.drawEllipse(QRectF(10, 15, 12, 4));
    p.setPen(Qt::NoPen);
    p.fillRect(15, 16, 2, 2, rings);
    // The axe: head sunk in the cut face, handle up to the right.
    handle(p, QPointF(15, 12), QPointF(29, 1), 3);
    fillPath(p, polyPath({QPointF(9, 16), QPointF(10, 9), QPointF(17, 8), QPointF(19, 12), QPointF(17, 16)}), outline);
    fillPath(p, polyPath({QPointF(10, 16), QPointF(11, 10), QPointF(16, 9), QPointF(18, 12), QPointF(16, 16)}),
             steelDark);
    fillPath(p, polyPath({QPointF(10, 16), QPointF(11, 10), QPointF(13, 10), QPointF(12, 16)}), steel);
    p.fillRect(9, 16, 9, 1, QColor(70, 50, 32));
    p.end();
    return canvas;
}

// The icon drawn as shapes in a 256-unit square and rendered with hard edges at any size from 48 up.
// Outlines and ring lines keep a whole number of pixels at every size, so each size is crisp.
QImage drawIconShapes(int size)
{
    QImage canvas = clearCanvas(size, size);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing, false);
    const double k = size / 256.0;
    p.scale(k, k);
    const int px = std::max(1, int(std::lround(size / 64.0))); // one line: 1 px at 48 and 64, 4 at 256
    const double rim = 2.0 * (px + (size >= 128 ? 1 : 0)) / k; // an outline of px (+1) pixels, in units
    const QColor barkDark(70, 50, 32), barkLight(130, 100, 65), faceLight(238, 212, 160), split(60, 40, 25);
    auto cosmetic = [&](const QColor &c, int w) {
        QPen pen(c, w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setCosmetic(true);
        return pen;
    };

    // The stump: a short trunk widening to its roots.
    QPainterPath trunk;
    trunk.moveTo(44, 124);
    trunk.lineTo(42, 196);
    trunk.cubicTo(QPointF(40, 222), QPointF(70, 234), QPointF(128, 234));
    trunk.cubicTo(QPointF(186, 234), QPointF(216, 222), QPointF(214, 196));
    trunk.lineTo(212, 124);
    trunk.closeSubpath();
    QPainterPath body = trunk;
    body = body.united(
        polyPath({QPointF(46, 176), QPointF(30, 222), QPointF(10, 244), QPointF(40, 246), QPointF(76, 228)}));
    body = body.united(
        polyPath({QPointF(210, 176), QPointF(224, 218), QPointF(246, 242), QPointF(214, 246), QPointF(180, 228)}));
    body = body.united(polyPath({QPointF(104, 226), QPointF(100, 250), QPointF(134, 250), QPointF(150, 226)}));
    rimmed(p, body, bark, outline, rim);
    p.save();
    p.setClipPath(body);
    // Lit from the left: a light band, the bark, a dark band towards the right edge.
    p.fillRect(QRectF(0, 0, 74, 256), barkLight);
    p.fillRect(QRectF(184, 0, 72, 256), barkDark);
    // Furrows down the bark, a little crooked, and a few light ridges between them.
    const double furrowX[] = {58, 86, 114, 146, 174, 200};
    for (int i = 0; i < 6; ++i) {
        const double x = furrowX[i], sway = (i % 2 ? 3 : -3);
        p.setPen(cosmetic(i < 1 ? bark : barkDark, px));
        p.setBrush(Qt::NoBrush);
        QPainterPath f;
        f.moveTo(x, 140 + (i % 3) * 6);
        f.cubicTo(QPointF(x + sway, 170), QPointF(x - sway, 200), QPointF(x + (x - 128) * 0.25, 240));
        p.drawPath(f);
        if (i < 5 && size >= 64) {
            p.setPen(cosmetic(i < 2 ? faceLight.darker(140) : barkLight, px));
            QPainterPath r;
            r.moveTo(x + 12, 160 + (i % 2) * 14);
            r.lineTo(x + 12 + sway, 200 + (i % 3) * 8);
            p.drawPath(r);
        }
    }
    p.restore();

    // The cut face: a bark rim, light wood, rings round a pith a little off the middle, one crack.
    const QRectF faceOuter(40, 90, 176, 68), faceInner(50, 97, 156, 54);
    p.setPen(Qt::NoPen);
    rimmed(
        p,
        [&] {
            QPainterPath e;
            e.addEllipse(faceOuter);
            return e;
        }(),
        bark, outline, rim);
    QPainterPath face;
    face.addEllipse(faceInner);
    fillPath(p, face, cutFace);
    p.save();
    p.setClipPath(face);
    fillPath(
        p,
        [&] {
            QPainterPath e;
            e.addEllipse(QRectF(64, 103, 112, 34));
            return e;
        }(),
        faceLight);
    const int ringCount = size >= 256 ? 5 : size >= 128 ? 4 : size >= 64 ? 3 : 2;
    p.setBrush(Qt::NoBrush);
    p.setPen(cosmetic(rings, px));
    const QPointF pith(122, 126);
    for (int i = 1; i <= ringCount; ++i) {
        const double f = double(i) / (ringCount + 0.6);
        p.drawEllipse(pith, 74 * f, 25 * f);
    }
    fillPath(p, polyPath({pith, QPointF(190, 140), QPointF(188, 146)}), split);
    p.restore();
    p.setPen(Qt::NoPen);
    fillPath(
        p,
        [&] {
            QPainterPath e;
            e.addEllipse(pith, 5, 3);
            return e;
        }(),
        rings.darker(130));

    // The axe: the handle rises to the upper right; the head stands in the wood, its blade in a split.
    const QPointF a(116, 102), b(234, 16);
    const QPointF d = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
    const QPointF n(-d.y() * 13, d.x() * 13); // half the handle's width, pointing down and right
    // The handle swells a little into a knob at its end.
    const QPainterPath handlePath = polyPath({a - n, b - d * 18 - n, b - d * 6 - n * 1.35, b - n * 1.35, b + n * 1.35,
                                              b - d * 6 + n * 1.35, b - d * 18 + n, a + n});
    rimmed(p, handlePath, woodMid, outline, rim);
    p.save();
    p.setClipPath(handlePath);
    fillPath(p, polyPath({a - n * 2, b - n * 2, b - n * 0.35, a - n * 0.35}), woodLight);
    fillPath(p, polyPath({a + n * 0.55, b + n * 0.55, b + n * 2, a + n * 2}), woodDark);
    if (size >= 128) {
        p.setPen(cosmetic(woodDark, px / 2 + 1));
        p.drawLine(a - n * 0.1 + d * 60, b - n * 0.1 - d * 30);
        p.setPen(Qt::NoPen);
    }
    p.restore();

    fillPath(p, polyPath({QPointF(62, 128), QPointF(152, 128), QPointF(146, 136), QPointF(68, 136)}), split);
    const QPainterPath head =
        polyPath({QPointF(72, 130), QPointF(80, 70), QPointF(136, 60), QPointF(154, 96), QPointF(138, 130)});
    rimmed(p, head, steel, outline, rim);
    p.save();
    p.setClipPath(head);
    fillPath(p, polyPath({QPointF(60, 140), QPointF(70, 60), QPointF(100, 56), QPointF(92, 140)}), steelHi);
    fillPath(p, polyPath({QPointF(120, 140), QPointF(126, 96), QPointF(160, 90), QPointF(160, 140)}), steelDark);
    // The eye where the handle goes through: a dark wedge of the handle's end.
    fillPath(p, polyPath({QPointF(124, 66), QPointF(150, 62), QPointF(160, 98), QPointF(136, 96)}), steelDark);
    p.restore();
    p.end();
    return canvas;
}

// The icon at 16 x 16, placed pixel by pixel: shapes give mush this small.
QImage drawIcon16()
{
    static const char *const rows[16] = {
        "..............o.", ".............owo", "............owWo", "...........owWo.",
        "....oooo..owWo..", "...ohsSSoowWo...", "...ohsSSSWWo....", ".ooohsSSSWoooo..",
        "offfhsSSSoffffo.", "offfxxxxxxrrffo.", "oofffffrrrfffoo.", ".olbbbbbbbbbddo.",
        ".olbdbbbdbbdbdo.", ".olbdbbbdbbdbdo.", "oolbdbbdbbbdbdoo", "oooooooooooooooo"};
    const std::pair<char, QColor> inks[] = {{'o', outline},
                                            {'w', woodLight},
                                            {'W', woodMid},
                                            {'h', steelHi},
                                            {'s', steel},
                                            {'S', steelDark},
                                            {'b', bark},
                                            {'f', cutFace},
                                            {'r', rings},
                                            {'x', QColor(60, 40, 25)},
                                            {'l', QColor(130, 100, 65)},
                                            {'d', QColor(70, 50, 32)}};
    QImage img = clearCanvas(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            for (const auto &[ch, c] : inks)
                if (rows[y][x] == ch)
                    img.setPixel(x, y, c.rgb());
    return img;
}

// An icon layer as a picture with alpha: every pixel opaque or clear, and the clear ones keep the
// panel grey underneath for any reader that drops the alpha.
QImage hardAlpha(const QImage &layer)
{
    QImage alpha = layer.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < alpha.height(); ++y)
        for (int x = 0; x < alpha.width(); ++x) {
            const QRgb v = alpha.pixel(x, y);
            alpha.setPixel(x, y, qAlpha(v) >= 128 ? (v | 0xff000000u) : 0x00808080u);
        }
    return alpha;
}

} // namespace

std::vector<QImage> makeDesktopIcons()
{
    std::vector<QImage> icons;
    for (int size : {16, 32, 48, 64, 128, 256})
        icons.push_back(hardAlpha(size == 16 ? drawIcon16() : size == 32 ? drawIconLayer() : drawIconShapes(size)));
    return icons;
}

void addPortraitsAndGoods(ArtSet &set)
{
    // The goods buttons in shop order: the tools of the game's table, then food, firewood and shells.
    struct Good {
        QString name;
        std::function<QImage()> draw;
    };
    // Each tool's picture, in the order of the table's rows.
    const std::function<QImage()> toolDrawings[] = {drawHandSaw, [] { return drawAxe(false); }, drawBowSaw,
                                                    [] { return drawAxe(true); }};
    static_assert(std::extent_v<decltype(toolDrawings)> == core::kTools.size(), "a drawing for each tool");
    std::vector<Good> goods;
    for (std::size_t i = 0; i < core::kTools.size(); ++i)
        goods.push_back({QLatin1String(core::kTools[i].button), toolDrawings[i]});
    goods.push_back({QStringLiteral("ExplorerButton10"), drawFood});
    goods.push_back({QStringLiteral("ExplorerButton11"), drawFirewood});
    goods.push_back({QStringLiteral("ExplorerButton9"), drawShells});
    for (const auto &[name, draw] : goods) {
        const QImage lit = onCard(draw());
        set.push_back({name, lit, QColor()});
        set.push_back({name + QStringLiteral("-dim"), dimmed(lit), QColor()});
    }

    set.push_back({QStringLiteral("RekkaMies"), drawDriver(), kSilver});
    set.push_back({QStringLiteral("Suojelija"), drawProtector(), kSilver});
    set.push_back({QStringLiteral("KauppaImage"), drawShop(), QColor()});

    // The side panel and the about box show the same logo.
    const QImage logo = drawLogo();
    set.push_back({QStringLiteral("LogoImage"), logo, kMaroon});
    set.push_back({QStringLiteral("TranImage1"), logo, kMaroon});

    // The icon: opaque on the grey of the panels it sits on, and with alpha for the window.
    const QImage layer = drawIconLayer();
    const QColor grey(128, 128, 128);
    QImage icon(32, 32, QImage::Format_RGB32);
    icon.fill(grey);
    QPainter(&icon).drawImage(0, 0, layer);
    clearKeys(icon);
    set.push_back({QStringLiteral("Kaatola"), icon, QColor()});
    set.push_back({QStringLiteral("KaatolaIcon"), hardAlpha(layer), QColor()});
    // The about box holds the icon in 33 x 33 pictures; the extra row and column are panel grey.
    QImage about(33, 33, QImage::Format_RGB32);
    about.fill(grey);
    QPainter(&about).drawImage(0, 0, icon);
    set.push_back({QStringLiteral("AboutImage1"), about, QColor()});
    set.push_back({QStringLiteral("AboutImage2"), about, QColor()});
}

} // namespace art
