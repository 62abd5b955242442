// The three full-window pictures: start, death and end.
#include "artset.h"
#include "portraits_kit.h"
#include "toolkit.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// The size of all three pictures. Most positions below are plain numbers fitted to 600 by 450, so
// changing these two does not move or scale the scenes.
constexpr int W = 600, H = 450;

const QColor ink(28, 24, 20);

using pk::fillPath;
using pk::polyPath;

// The shape with a dark rim of `w` pixels round it.
void inked(QPainter &p, const QPainterPath &path, const QColor &c, double w = 2.5) { pk::rimmed(p, path, c, ink, w); }

// Paints `shades` (light to dark or any order) over the shape in dithered horizontal bands.
void bandsIn(QImage &img, const QPainterPath &shape, const std::vector<QColor> &shades)
{
    // Rounding outwards takes in pixels on fractional edges, and the cut to the image keeps the
    // row and column writes below inside its memory.
    const QRect r = shape.boundingRect().toAlignedRect().intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        // The shade depends on the height within the clipped bounding box and not on the distance
        // from the shape's own edge, so the bands stay level under a wavy top line.
        const double t = r.height() > 1 ? double(y - r.top()) / (r.height() - 1) : 0.0;
        // Writes straight into the pixels, so the image needs 32 bits a pixel and must have no
        // active painter. That is why callers end their painter before bandsIn and begin it again
        // after.
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            if (shape.contains(QPointF(x + 0.5, y + 0.5)))
                line[x] = ditherPick(shades, t, x, y).rgb();
    }
}

// A treeline: a row of spruce tops between x0 and x1 whose bases stand on baseY.
QPainterPath treeline(Rng &rng, double x0, double x1, double baseY, double minH, double maxH, double step)
{
    // The outline starts and ends 40 pixels below the base line, which makes a solid strip under
    // the trees. The ground or water painted later covers that strip.
    QPainterPath path;
    path.moveTo(x0, baseY + 40);
    // With unit() from 0 to 1 the gap between trees is 0.6 to 1.4 steps. A tree is 1.4 steps wide
    // at its base, so neighbours at least touch: for step 28, gaps run from 16.8 to 39.2 and the
    // width is 39.2.
    for (double x = x0; x < x1; x += step * (0.6 + rng.unit() * 0.8)) {
        const double h = minH + (maxH - minH) * rng.unit();
        const double w = step * 0.7;
        // The flank starts at 0.15 of the height and has notches at 0.40, 0.65 and 0.90, where the
        // half width has shrunk to 3/4, 1/2 and 1/4.
        path.lineTo(x - w, baseY - h * 0.15);
        // Little notches of drooping tiers up the flank.
        for (int i = 1; i <= 3; ++i)
            path.lineTo(x - w * (1 - i / 4.0) - 1, baseY - h * (0.15 + 0.25 * i) + 2),
                path.lineTo(x - w * (1 - i / 4.0) + 1, baseY - h * (0.15 + 0.25 * i));
        path.lineTo(x, baseY - h);
        // The right flank is the left one mirrored, walked from the top down so that the outline
        // runs on without a jump.
        for (int i = 3; i >= 1; --i)
            path.lineTo(x + w * (1 - i / 4.0) - 1, baseY - h * (0.15 + 0.25 * i)),
                path.lineTo(x + w * (1 - i / 4.0) + 1, baseY - h * (0.15 + 0.25 * i) + 2);
        path.lineTo(x + w, baseY - h * 0.15);
    }
    path.lineTo(x1, baseY + 40);
    path.closeSubpath();
    return path;
}

// One big spruce in tiers, its light side to the left. Returns the tiers' shapes, so snow can be laid on them.
std::vector<QPainterPath> bigSpruce(QPainter &p, double cx, double baseY, double h, double halfW, const QColor &dark,
                                    const QColor &mid, const QColor &light, const QColor &trunk)
{
    // The trunk goes in first and its upper end disappears behind the lowest tier. For h = 300 it
    // is 36 high, and that tier's outer corners hang about 24 above the base.
    p.fillRect(QRectF(cx - h * 0.025, baseY - h * 0.12, h * 0.05, h * 0.12), trunk);
    std::vector<QPainterPath> tiers;
    const int n = 7;
    // Each tier is one and a half spacings tall, so it reaches half a spacing into the next. Going
    // from the top down lays each lower tier over the skirt of the one above.
    for (int i = 0; i < n; ++i) {
        const double y0 = baseY - h + h * 0.86 * i / n;
        const double y1 = baseY - h + h * 0.86 * (i + 1.5) / n;
        // The half width grows evenly from about 0.36 of halfW at the top tier to the full halfW
        // at the lowest.
        const double w = halfW * (0.25 + 0.75 * (i + 1.0) / n);
        QPainterPath tier =
            polyPath({QPointF(cx, y0), QPointF(cx + w, y1), QPointF(cx + w * 0.6, y1 - h * 0.02),
                      QPointF(cx + w * 0.3, y1 + h * 0.01), QPointF(cx, y1 - h * 0.015),
                      QPointF(cx - w * 0.3, y1 + h * 0.01), QPointF(cx - w * 0.6, y1 - h * 0.02), QPointF(cx - w, y1)});
        // Three coats: the dark one fills the whole tier, while the two lighter ones are smaller
        // and pulled to the left, leaving the right side and the hem dark.
        fillPath(p, tier, dark);
        fillPath(p,
                 polyPath({QPointF(cx, y0 + 2), QPointF(cx - w * 0.85, y1 - h * 0.012),
                           QPointF(cx - w * 0.3, y1 - h * 0.005), QPointF(cx + w * 0.25, y1 - h * 0.03)}),
                 mid);
        fillPath(p,
                 polyPath({QPointF(cx - 1, y0 + 4), QPointF(cx - w * 0.6, y1 - h * 0.025),
                           QPointF(cx - w * 0.25, y1 - h * 0.03)}),
                 light);
        tiers.push_back(tier);
    }
    return tiers;
}

// The title: big serif letters in bands of light wood, a dark rim and a hard shadow.
void title(QPainter &p, const QString &text, int px, QPointF centreBottom)
{
    QFont f(QStringLiteral("Liberation Serif"));
    f.setPixelSize(px);
    f.setBold(true);
    f.setStyleStrategy(QFont::NoAntialias);
    QPainterPath path;
    path.addText(0, 0, f, text);
    const QRectF b = path.boundingRect();
    // The letters are laid out at the origin and moved by their real bounding box, so centreBottom
    // is the middle of the lowest edge of the ink and not a point on the baseline.
    path.translate(centreBottom.x() - b.center().x(), centreBottom.y() - b.bottom());
    QPainterPathStroker st;
    // The stroke straddles the outline, so about half its width shows outside the letters: at 112
    // pixels it is 9.3 wide and leaves a rim of some 4.7. The bands cover the inner half.
    st.setWidth(px / 12.0);
    st.setJoinStyle(Qt::RoundJoin);
    const QPainterPath thick = path.united(st.createStroke(path));
    // Painted from the back forwards: the shifted shadow, the rim, then the wood clipped to the
    // letters.
    fillPath(p, thick.translated(px / 20.0, px / 20.0), QColor(40, 30, 25));
    fillPath(p, thick, ink);
    const QRectF tb = path.boundingRect();
    const QColor bands[] = {
        QColor(250, 228, 170), QColor(235, 205, 145), pal::cutFace, QColor(200, 160, 100), pal::rings,
        QColor(150, 110, 65)};
    // The clip would cut off whatever is painted afterwards, so it is kept between save and
    // restore.
    p.save();
    p.setClipPath(path);
    for (int i = 0; i < 6; ++i)
        p.fillRect(QRectF(tb.left(), tb.top() + i * tb.height() / 6, tb.width(), tb.height() / 6 + 1), bands[i]);
    // Grain lines across the letters.
    p.setPen(QPen(QColor(170, 130, 80), 1));
    // The lines fall 3 pixels from left to right, which keeps them from running parallel to the
    // bands.
    for (double y = tb.top() + 7; y < tb.bottom(); y += 11)
        p.drawLine(QPointF(tb.left(), y), QPointF(tb.right(), y + 3));
    p.restore();
}

// Cloth in red and black check, clipped to the shape.
void check(QPainter &p, const QPainterPath &shape, int step)
{
    // The clip confines the cloth to the shape, so a rim already drawn round it by inked() stays
    // whole.
    p.save();
    p.setClipPath(shape);
    const QRectF b = shape.boundingRect();
    const QColor base = pal::redCheck, band(110, 25, 25), cross(60, 15, 15);
    p.fillRect(b, base);
    // Starting at a multiple of step ties the pattern to the canvas and not to the shape, so
    // neighbouring pieces match. With step 12, an arm whose left edge is 338 starts at 336 and a
    // torso at 352 starts at 348, both on the same grid.
    for (double x = std::floor(b.left() / step) * step; x < b.right(); x += step)
        p.fillRect(QRectF(x, b.top(), step / 2.0, b.height()), band);
    // The horizontal bands go over the vertical ones, and the darker squares must follow each band
    // or it would hide them. The thin light line falls in the half that has no horizontal band.
    for (double y = std::floor(b.top() / step) * step; y < b.bottom(); y += step) {
        p.fillRect(QRectF(b.left(), y, b.width(), step / 2.0), band);
        for (double x = std::floor(b.left() / step) * step; x < b.right(); x += step)
            p.fillRect(QRectF(x, y, step / 2.0, step / 2.0), cross);
        p.fillRect(QRectF(b.left(), y + step * 0.75, b.width(), 1), QColor(205, 90, 75));
    }
    p.restore();
}

// A log lying end on: bark ring, light face with rings.
void logEnd(QPainter &p, QPointF c, double r, const QColor &barkColour)
{
    // Discs of shrinking size lie on top of each other. For r = 11 the ink reaches 12.5, the bark
    // 11 and the cut face about 9.
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(c, r + 1.5, r + 1.5);
    p.setBrush(barkColour);
    p.drawEllipse(c, r, r);
    p.setBrush(pal::cutFace);
    p.drawEllipse(c, r * 0.82, r * 0.82);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(pal::rings, 1));
    // Gives three rings, at 0.2, 0.4 and 0.6 of the radius. They are set slightly off centre but
    // stay within the cut face.
    for (double rr = r * 0.2; rr < r * 0.75; rr += r * 0.2)
        p.drawEllipse(c + QPointF(r * 0.05, r * 0.05), rr, rr);
    // The pen is switched off again because callers go on to draw shapes without outlines.
    p.setPen(Qt::NoPen);
}

// ---------------------------------------------------------------------------------------------

void lumberjack(QPainter &p)
{
    // The figure is drawn at full size with its feet near (400, 404), the point makeStartScreen
    // uses to place and shrink it. Parts go from back to front, so moving a block changes what
    // covers what.
    const QColor denim(55, 75, 125), denimDark(35, 50, 90), denimHi(85, 110, 160);
    const QColor boot(60, 40, 25), bootHi(95, 65, 40);
    const QColor skin = pal::skin0, skinShade = pal::skin1, beard(120, 70, 35), beardDark(85, 48, 25);

    // The axe, held upright at his side; drawn first, the hand goes over it.
    const QPointF low(447, 330), high(512, 150);
    {
        // n is the shaft's normal, 4.5 long, here about (4.2, 1.5). Adding and subtracting it
        // gives a shaft 9 wide, and 1.5 times n gives the ink a border of 2.25 on each side. The
        // light strip uses only the side where n is added.
        const QPointF d = high - low;
        const double len = std::hypot(d.x(), d.y());
        const QPointF n(-d.y() / len * 4.5, d.x() / len * 4.5);
        fillPath(p, polyPath({low + n * 1.5, high + n * 1.5, high - n * 1.5, low - n * 1.5}), ink);
        fillPath(p, polyPath({low + n, high + n, high - n, low - n}), QColor(160, 110, 60));
        fillPath(p, polyPath({low + n, high + n, high + n * 0.1, low + n * 0.1}), QColor(205, 155, 95));
        // Head at the top, the bearded blade facing out.
        QPainterPath head = polyPath({QPointF(500, 150), QPointF(516, 156), QPointF(522, 146), QPointF(552, 150),
                                      QPointF(546, 112), QPointF(528, 128), QPointF(523, 133), QPointF(507, 128)});
        // The head comes after the shaft and hides its blunt upper end. Two lighter shapes then
        // mark the face of the blade and its cutting edge.
        inked(p, head, QColor(95, 100, 108));
        fillPath(p, polyPath({QPointF(525, 137), QPointF(546, 117), QPointF(551, 148), QPointF(526, 144)}),
                 QColor(165, 170, 175));
        fillPath(p, polyPath({QPointF(546, 114), QPointF(549, 116), QPointF(553, 149), QPointF(550, 150)}),
                 QColor(235, 238, 240));
    }

    // Boots and legs.
    inked(p, polyPath({QPointF(360, 384), QPointF(390, 384), QPointF(392, 402), QPointF(352, 404), QPointF(352, 396)}),
          boot);
    inked(p, polyPath({QPointF(408, 384), QPointF(438, 384), QPointF(448, 396), QPointF(448, 404), QPointF(406, 402)}),
          boot);
    p.fillRect(QRectF(354, 397, 36, 2), bootHi);
    p.fillRect(QRectF(410, 397, 36, 2), bootHi);
    QPainterPath legL = polyPath({QPointF(360, 262), QPointF(400, 262), QPointF(392, 388), QPointF(362, 388)});
    QPainterPath legR = polyPath({QPointF(400, 262), QPointF(440, 262), QPointF(438, 388), QPointF(408, 388)});
    // The trouser legs end at 388, below the top of the boots at 384, so they must be painted
    // after them to cover the join.
    inked(p, legL, denim);
    inked(p, legR, denim);
    // Light strip on the outer left, dark strip on the outer right: the legs are lit from the
    // left.
    fillPath(p, polyPath({QPointF(362, 270), QPointF(372, 270), QPointF(368, 386), QPointF(364, 386)}), denimHi);
    fillPath(p, polyPath({QPointF(428, 270), QPointF(439, 270), QPointF(437, 386), QPointF(430, 386)}), denimDark);
    p.fillRect(QRectF(399, 270, 2, 110), denimDark);

    // Shirt and the arm hanging at the left.
    QPainterPath torso = polyPath({QPointF(352, 180), QPointF(374, 160), QPointF(426, 160), QPointF(448, 180),
                                   QPointF(444, 266), QPointF(356, 266)});
    QPainterPath armL =
        polyPath({QPointF(352, 180), QPointF(372, 182), QPointF(370, 252), QPointF(350, 256), QPointF(338, 200)});
    // The hanging arm comes before the torso, which then covers the shoulder. For each piece of
    // cloth inked() lays the rim first and check() fills the inside.
    inked(p, armL, pal::redCheck);
    check(p, armL, 12);
    inked(p, torso, pal::redCheck);
    check(p, torso, 12);
    // Braces and belt.
    fillPath(p, polyPath({QPointF(376, 161), QPointF(386, 161), QPointF(384, 262), QPointF(374, 262)}), denim);
    fillPath(p, polyPath({QPointF(414, 161), QPointF(424, 161), QPointF(426, 262), QPointF(416, 262)}), denim);
    // The belt hides the lower ends of the braces, which stop at 262 inside its span of 256 to
    // 266. The buckle is a bright plate with a belt-coloured middle.
    p.fillRect(QRectF(355, 256, 90, 10), QColor(70, 45, 25));
    p.fillRect(QRectF(393, 255, 14, 12), QColor(215, 170, 60));
    p.fillRect(QRectF(396, 258, 8, 6), QColor(70, 45, 25));
    // Hand of the hanging arm.
    inked(p, polyPath({QPointF(350, 254), QPointF(370, 250), QPointF(372, 268), QPointF(362, 276), QPointF(350, 270)}),
          skin);
    // The right arm bent up to the axe handle.
    QPainterPath upper =
        polyPath({QPointF(430, 170), QPointF(450, 180), QPointF(470, 236), QPointF(452, 246), QPointF(436, 210)});
    // The forearm shares the corners (452, 246) and (470, 236) with the upper arm, so the elbow
    // has no gap. Move these points in both shapes together.
    QPainterPath fore = polyPath({QPointF(452, 246), QPointF(470, 236), QPointF(486, 212), QPointF(470, 200)});
    inked(p, upper, pal::redCheck);
    check(p, upper, 12);
    inked(p, fore, pal::redCheck);
    check(p, fore, 12);
    // Fist round the handle.
    inked(p, polyPath({QPointF(466, 198), QPointF(484, 188), QPointF(494, 198), QPointF(488, 214), QPointF(472, 214)}),
          skin);
    p.fillRect(QRectF(478, 196, 10, 2), skinShade);
    p.fillRect(QRectF(476, 203, 11, 2), skinShade);

    // Neck, head, beard and a knitted cap with a bobble.
    p.fillRect(QRectF(386, 140, 28, 24), skinShade);
    QPainterPath face;
    face.addEllipse(QRectF(376, 92, 48, 58));
    inked(p, face, skin);
    fillPath(p, polyPath({QPointF(412, 96), QPointF(424, 116), QPointF(420, 140), QPointF(410, 146)}), skinShade);
    // The ears are ink ovals with smaller skin ovals inside, painted over the edge of the face.
    p.setBrush(ink);
    p.drawEllipse(QRectF(370, 112, 9, 16));
    p.drawEllipse(QRectF(421, 112, 9, 16));
    p.setBrush(skinShade);
    p.drawEllipse(QRectF(372, 114, 6, 12));
    p.drawEllipse(QRectF(422, 114, 6, 12));
    // The outline runs down from one cheek, under the chin and up to the other, then back along a
    // shallow curve near y = 130 that leaves the upper face free.
    QPainterPath beardShape;
    beardShape.moveTo(377, 118);
    beardShape.cubicTo(378, 150, 388, 166, 400, 168);
    beardShape.cubicTo(412, 166, 422, 150, 423, 118);
    beardShape.lineTo(416, 126);
    beardShape.cubicTo(410, 132, 390, 132, 384, 126);
    beardShape.closeSubpath();
    inked(p, beardShape, beard, 2);
    p.setPen(QPen(beardDark, 1));
    // Seven strands, 5 pixels apart. Their tops alternate between 136 and 139, and their ends
    // follow the chin: the middle one reaches 156, the outer ones only 147.
    for (int i = 0; i < 7; ++i)
        p.drawLine(QPointF(384 + i * 5, 136 + (i % 2) * 3), QPointF(386 + i * 5, 156 - std::abs(i - 3) * 3));
    p.setPen(Qt::NoPen);
    // Moustache, mouth, nose, eyes and brows.
    fillPath(p,
             polyPath({QPointF(386, 131), QPointF(394, 126), QPointF(400, 128), QPointF(406, 126), QPointF(414, 131),
                       QPointF(406, 132), QPointF(400, 131), QPointF(394, 132)}),
             beardDark);
    // The mouth lies on top of the beard and would vanish if painted earlier.
    p.fillRect(QRectF(394, 135, 12, 3), QColor(150, 60, 50));
    fillPath(p, polyPath({QPointF(399, 110), QPointF(404, 121), QPointF(397, 123)}), skinShade);
    p.fillRect(QRectF(386, 110, 6, 5), ink);
    p.fillRect(QRectF(407, 110, 6, 5), ink);
    p.fillRect(QRectF(387, 110, 2, 2), QColor(245, 245, 240));
    p.fillRect(QRectF(408, 110, 2, 2), QColor(245, 245, 240));
    p.fillRect(QRectF(384, 105, 10, 2), beardDark);
    p.fillRect(QRectF(405, 105, 10, 2), beardDark);
    p.fillRect(QRectF(381, 118, 6, 3), QColor(225, 140, 115));
    p.fillRect(QRectF(413, 118, 6, 3), QColor(225, 140, 115));
    // Cap.
    QPainterPath cap;
    cap.moveTo(373, 104);
    cap.cubicTo(370, 66, 430, 66, 427, 104);
    cap.closeSubpath();
    // The cap covers the top of the head, so it follows the face. Its band, ribs and stripe lie on
    // it in turn, and the bobble comes last to hide the crown.
    inked(p, cap, pal::clothBlue);
    p.fillRect(QRectF(373, 94, 54, 11), QColor(32, 45, 85));
    for (int x = 376; x < 426; x += 6)
        p.fillRect(QRectF(x, 95, 2, 9), QColor(80, 105, 160));
    p.fillRect(QRectF(380, 80, 40, 3), pal::redCheck);
    p.setBrush(ink);
    p.drawEllipse(QPointF(400, 70), 9, 9);
    p.setBrush(QColor(235, 235, 228));
    p.drawEllipse(QPointF(400, 70), 7, 7);
    p.setBrush(QColor(200, 200, 195));
    p.drawEllipse(QPointF(402, 72), 3.5, 3.5);
}

// Paints the same three ovals twice, first in grey and then in white 3 pixels higher, so a grey
// underside remains. The shift does not grow with s. No pen is set here, so the caller must have
// switched it off or the ovals get outlines.
void cloud(QPainter &p, double x, double y, double s)
{
    const QColor white(245, 248, 250), grey(200, 212, 228);
    for (int pass = 0; pass < 2; ++pass) {
        p.setBrush(pass ? white : grey);
        const double dy = pass ? -3 : 0;
        p.drawEllipse(QRectF(x, y + 10 * s + dy, 70 * s, 22 * s));
        p.drawEllipse(QRectF(x + 15 * s, y + dy, 34 * s, 26 * s));
        p.drawEllipse(QRectF(x + 38 * s, y + 5 * s + dy, 28 * s, 22 * s));
    }
}

} // namespace

// Builds the scene from far to near: sky, clouds, three treelines, meadow, spruces, logs and
// stump, the man and last the title. Sky and meadow are written straight into the pixels, the rest
// with a painter, so the painter is closed round the meadow.
QImage makeStartScreen()
{
    // A new QImage of this kind holds undefined pixels, so the layers must cover the whole picture
    // between them.
    QImage img(W, H, QImage::Format_RGB32);
    pk::ditherBands(img, QRect(0, 0, W, 260),
                    {QColor(80, 135, 200), pal::sky, QColor(150, 190, 228), QColor(190, 215, 235)});
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    cloud(p, 40, 150, 1.0);
    cloud(p, 470, 40, 0.8);
    cloud(p, 300, 180, 0.6);

    // Far blue forest, nearer green forest.
    Rng rng(1993);
    // The fixed seed gives the same picture on each run. Treelines and grass share one generator,
    // so one more or one fewer draw changes everything random after it. From line to line the base
    // sinks and the trees get taller and wider, which makes them seem nearer.
    fillPath(p, treeline(rng, -20, W + 20, 235, 25, 55, 16), QColor(85, 125, 130));
    fillPath(p, treeline(rng, -20, W + 20, 262, 40, 85, 22), QColor(50, 90, 75));
    fillPath(p, treeline(rng, -20, W + 20, 290, 50, 100, 28), pal::kuusi0);

    // Clearing in front, grass darkening towards the viewer.
    QPainterPath meadow = polyPath({QPointF(0, 290), QPointF(W, 284), QPointF(W, H), QPointF(0, H)});
    p.end();
    bandsIn(img, meadow, {pal::grass1, pal::grass0, pal::moss1, pal::moss0});
    // A painter that begins anew has its default state, including a black pen, so the hint and the
    // missing pen must be set again.
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    // Tufts of grass and a few flowers.
    for (int i = 0; i < 260; ++i) {
        const int x = rng.range(0, W - 1), y = rng.range(296, H - 1);
        // The tuft's base colour changes at heights 340 and 390, keeping step with the darkening
        // ground. One blade is then made darker and one lighter, so that both show.
        const QColor c = y < 340 ? pal::grass0 : (y < 390 ? pal::moss1 : pal::moss0);
        p.fillRect(x, y, 1, 3 + y / 150, c.darker(125));
        p.fillRect(x + 2, y + 1, 1, 2 + y / 150, c.lighter(120));
        // One tuft in nine carries a flower, and an even i makes it yellow, an odd one white: i =
        // 0 is yellow, 9 white, 18 yellow.
        if (i % 9 == 0)
            p.fillRect(x, y - 1, 2, 2, i % 2 ? QColor(240, 240, 235) : QColor(230, 200, 60));
    }

    // Two proud spruces framing the picture on the left.
    bigSpruce(p, 60, 330, 300, 62, pal::kuusi0, pal::kuusi1, pal::kuusi2, pal::kuusiTrunk);
    bigSpruce(p, 150, 312, 210, 44, pal::kuusi0, pal::kuusi1, pal::kuusi2, pal::kuusiTrunk);

    // A stump and felled logs on the left in front.
    const QColor birch0 = pal::birchBark0, birch1 = pal::birchBark1;
    // Three layers, each 19 higher, 10 further right and 20 shorter. A log is 22 thick, so the
    // layers overlap by 3 and no ground shows between them.
    for (int i = 0; i < 3; ++i) {
        const double y = 392 - i * 19;
        const double x0 = 120 + i * 10;
        QPainterPath side = polyPath({QPointF(x0, y - 11), QPointF(x0 + 150 - i * 20, y - 11),
                                      QPointF(x0 + 150 - i * 20, y + 11), QPointF(x0, y + 11)});
        // Only the lowest layer has two logs. The second is shifted by 26, just more than the 25
        // that an end with its rim takes up, so both ends stay visible while it hides most of the
        // first log's side.
        for (int k = 0; k < (i == 0 ? 2 : 1); ++k) {
            const double xx = k * 26;
            inked(p, side.translated(xx, 0), birch0);
            p.fillRect(QRectF(x0 + xx, y + 5, 150 - i * 20, 6), birch1);
            // The small remainders break up the regular spacing of 22: (m * 7) % 5 shifts the
            // marks by 0, 2, 4, 1, 3 and 0, and m % 3 changes their height and length.
            for (int m = 0; m < 6; ++m)
                p.fillRect(QRectF(x0 + xx + 14 + m * 22 + (m * 7) % 5, y - 6 + (m % 3) * 5, 7 + m % 3 * 2, 2),
                           pal::birchMark);
            logEnd(p, QPointF(x0 + xx, y), 11, birch1);
        }
    }
    // Stump with a light cut face.
    inked(p, polyPath({QPointF(212, 360), QPointF(218, 318), QPointF(262, 318), QPointF(268, 360)}), pal::bark);
    p.fillRect(QRectF(228, 324, 4, 34), QColor(70, 50, 32));
    p.fillRect(QRectF(246, 322, 3, 36), QColor(125, 95, 60));
    // The ink oval is 2 larger on each side than the cut face laid on it, which leaves a rim; both
    // cover the straight upper edge of the stump.
    p.setBrush(ink);
    p.drawEllipse(QRectF(215, 310, 50, 16));
    p.setBrush(pal::cutFace);
    p.drawEllipse(QRectF(217, 312, 46, 12));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(pal::rings, 1));
    p.drawEllipse(QRectF(226, 315, 28, 6));
    p.drawEllipse(QRectF(235, 317, 10, 2));
    p.setPen(Qt::NoPen);

    // He stands a little smaller than drawn, below the title.
    p.save();
    // Points pass through these calls from the last to the first: (400, 404) goes to the origin,
    // is scaled, and lands on (430, 404). The feet stay on that line, while the top of the bobble
    // at y = 61 comes to 404 - 0.8 * 343, about 130, under the title's lower edge at 118.
    p.translate(430, 404);
    p.scale(0.8, 0.8);
    p.translate(-400, -404);
    lumberjack(p);
    p.restore();

    title(p, QStringLiteral("Kaatola"), 112, QPointF(290, 118));
    p.end();
    // Works on the finished picture, so it comes after the last stroke and after the painter has
    // let go of the image.
    clearKeys(img);
    return img;
}

// Goes from the night sky forward to the grave, with the snowfall last. As in the start picture,
// the snow field is written straight into the pixels between two painter sessions, and a fixed
// seed keeps stars, trees, drifts and flakes the same on each run.
QImage makeDeathScreen()
{
    QImage img(W, H, QImage::Format_RGB32);
    pk::ditherBands(img, QRect(0, 0, W, 280), {QColor(10, 14, 30), QColor(18, 24, 48), pal::night, QColor(55, 65, 95)});
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    Rng rng(1717);
    // One star in five is bright. They come before the moon, whose disc hides those behind it.
    for (int i = 0; i < 90; ++i) {
        const int x = rng.range(0, W - 1), y = rng.range(0, 200);
        p.fillRect(x, y, 1, 1, i % 5 ? QColor(150, 160, 185) : QColor(230, 235, 245));
    }
    // A cold pale moon.
    p.setBrush(QColor(120, 130, 150));
    // The larger, darker disc leaves a dim ring 3 wide round the bright one, and the grey spots
    // lie on top.
    p.drawEllipse(QPointF(460, 82), 34, 34);
    p.setBrush(QColor(215, 220, 230));
    p.drawEllipse(QPointF(460, 82), 31, 31);
    p.setBrush(QColor(185, 192, 205));
    p.drawEllipse(QPointF(450, 74), 7, 6);
    p.drawEllipse(QPointF(470, 92), 9, 7);
    p.drawEllipse(QPointF(468, 66), 4, 4);

    // Dark forest, snow on its tops.
    fillPath(p, treeline(rng, -20, W + 20, 250, 30, 70, 18), QColor(30, 42, 58));
    fillPath(p, treeline(rng, -20, W + 20, 282, 50, 100, 26), QColor(18, 30, 36));

    // Snow field with a low drift line.
    QPainterPath field;
    // The upper edge waves gently, and the field reaches the bottom corners. It covers the solid
    // strip that treeline() leaves below its trees.
    field.moveTo(0, 290);
    field.cubicTo(150, 278, 300, 300, 420, 286);
    field.cubicTo(500, 278, 560, 286, W, 282);
    field.lineTo(W, H);
    field.lineTo(0, H);
    field.closeSubpath();
    p.end();
    bandsIn(img, field, {QColor(150, 165, 192), QColor(185, 198, 218), QColor(212, 222, 236), pal::snow});
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    // Drift shadows.
    for (int i = 0; i < 7; ++i) {
        // A start left of the picture lets some drifts be cut by its edge. They are 90 to 150 wide
        // but only 7 high, so they read as flat shadows.
        const double x = rng.range(-40, 540), y = rng.range(330, 420);
        p.setBrush(QColor(170, 184, 208));
        p.drawEllipse(QRectF(x, y, 90 + rng.range(0, 60), 7));
    }

    // Snowy spruces on both sides.
    const QColor sDark(15, 32, 30), sMid(25, 50, 45), sLight(40, 68, 62), snowLit(225, 232, 242),
        snowBlue(175, 190, 212);
    struct Tree {
        double x, base, h, w;
    };
    const Tree trees[] = {{40, 360, 300, 60}, {130, 320, 200, 42}, {520, 350, 270, 56}, {440, 318, 170, 36}};
    for (const Tree &t : trees) {
        const auto tiers = bigSpruce(p, t.x, t.base, t.h, t.w, sDark, sMid, sLight, QColor(40, 30, 25));
        for (const QPainterPath &tier : tiers) {
            // Snow lies on the upper face of every tier.
            const QRectF b = tier.boundingRect();
            // The snow is cut from the tier by a shape with a raised notch in the middle of its
            // lower edge. In a tier box 100 high it reaches 45 down at the sides but only 25 at
            // the centre. The intersection keeps it from hanging outside the branches.
            QPainterPath cap = tier.intersected(polyPath({QPointF(b.left(), b.top()), QPointF(b.right(), b.top()),
                                                          QPointF(b.right(), b.bottom() - b.height() * 0.55),
                                                          QPointF(b.center().x(), b.top() + b.height() * 0.25),
                                                          QPointF(b.left(), b.bottom() - b.height() * 0.55)}));
            fillPath(p, cap, snowBlue);
            // Moving the cap up and left by one pixel and cutting it with itself leaves a thin
            // blue edge on the lower and right sides.
            fillPath(p, cap.translated(-1, -1).intersected(cap), snowLit);
        }
    }

    // The cross on its mound, an axe left standing in the snow beside it.
    QPainterPath mound;
    mound.addEllipse(QRectF(230, 348, 140, 34));
    fillPath(p, mound, QColor(200, 210, 228));
    // Only the part of the mound above y = 362 gets the bright snow; the rest keeps the shaded
    // colour.
    fillPath(p,
             mound.intersected(polyPath({QPointF(230, 348), QPointF(370, 348), QPointF(370, 362), QPointF(230, 362)})),
             pal::snow);
    const QColor wood(95, 70, 45), woodDark(65, 48, 32), woodLight(130, 98, 62);
    QPainterPath post = polyPath({QPointF(292, 190), QPointF(308, 190), QPointF(309, 366), QPointF(291, 366)});
    QPainterPath bar = polyPath({QPointF(252, 232), QPointF(348, 230), QPointF(348, 246), QPointF(252, 248)});
    // Post and bar are joined before the rim is drawn, so the dark line follows the outline of the
    // cross and does not run through the crossing.
    inked(p, post.united(bar), wood);
    // Light on the left of the post, dark on its right and under the bar, followed by short cracks
    // in the wood.
    p.fillRect(QRectF(293, 191, 4, 174), woodLight);
    p.fillRect(QRectF(304, 250, 4, 114), woodDark);
    p.fillRect(QRectF(253, 243, 94, 4), woodDark);
    p.fillRect(QRectF(298, 210, 1, 14), woodDark);
    p.fillRect(QRectF(300, 280, 1, 20), woodDark);
    // Snow on the top and on the arms.
    fillPath(p,
             polyPath({QPointF(290, 191), QPointF(310, 191), QPointF(308, 184), QPointF(300, 181), QPointF(292, 184)}),
             pal::snow);
    fillPath(p,
             polyPath({QPointF(251, 233), QPointF(290, 232), QPointF(288, 227), QPointF(270, 225), QPointF(254, 228)}),
             pal::snow);
    fillPath(p,
             polyPath({QPointF(310, 231), QPointF(349, 230), QPointF(346, 225), QPointF(330, 223), QPointF(312, 226)}),
             pal::snow);
    // Axe.
    fillPath(p, polyPath({QPointF(384, 372), QPointF(391, 372), QPointF(378, 282), QPointF(372, 283)}), ink);
    fillPath(p, polyPath({QPointF(385, 371), QPointF(389, 371), QPointF(377, 284), QPointF(374, 284)}),
             QColor(140, 100, 60));
    // This little heap is painted over the foot of the handle, so the axe seems to stick in the
    // snow.
    fillPath(p, polyPath({QPointF(381, 374), QPointF(404, 372), QPointF(414, 388), QPointF(380, 390)}),
             QColor(200, 210, 228));
    QPainterPath axeHead = polyPath({QPointF(370, 284), QPointF(382, 280), QPointF(386, 288), QPointF(402, 300),
                                     QPointF(400, 268), QPointF(388, 278), QPointF(382, 272), QPointF(368, 276)});
    inked(p, axeHead, QColor(90, 96, 106), 2);
    fillPath(p, polyPath({QPointF(400, 268), QPointF(402, 300), QPointF(398, 298), QPointF(396, 272)}),
             QColor(200, 205, 212));
    fillPath(p, polyPath({QPointF(372, 278), QPointF(382, 274), QPointF(386, 280), QPointF(372, 281)}),
             QColor(130, 136, 146));
    // Falling snow over everything.
    for (int i = 0; i < 420; ++i) {
        const int x = rng.range(0, W - 1), y = rng.range(0, H - 1);
        const bool big = i % 4 == 0;
        p.fillRect(x, y, big ? 2 : 1, big ? 2 : 1, y < 290 ? QColor(225, 230, 240) : QColor(250, 252, 255));
    }
    p.end();
    clearKeys(img);
    return img;
}

// The old pine of the end picture, its foot at (528, 400).
void pineTree(QPainter &p, Rng &rng)
{
    // The trunk's axis and width are functions of the height, and limbs, outline, bark and flecks
    // all use them, so a change here bends everything together. t runs from 0 at the foot to 1 at
    // the top, and the half width falls from 12 to 4.5.
    constexpr double baseY = 400, topY = 82;
    const auto centreX = [](double y) {
        const double t = (baseY - y) / (baseY - topY);
        return 528 + 4 * std::sin(t * 3.2) - 4 * t;
    };
    const auto halfWidth = [](double y) { return 12.0 - 7.5 * (baseY - y) / (baseY - topY); };

    // The crown's masses, drawn from the top down so the lower ones lie in front: centre, half width,
    // height, and where the limb leaves the trunk.
    struct Mass {
        double x, y, w, h, fromY;
    };
    const Mass masses[] = {
        {524, 72, 44, 17, 96},   {558, 88, 38, 17, 112},  {486, 96, 38, 16, 118},
        {572, 124, 28, 13, 150}, {512, 120, 32, 14, 134}, {462, 140, 32, 13, 166},
    };

    // Limbs first: each leaves the trunk, crooks twice and ends under its mass.
    for (const Mass &m : masses) {
        const QPointF from(centreX(m.fromY), m.fromY);
        // The limb stops 8 short of the mass's centre on the trunk's side and a little below it,
        // so the needles painted later hide its end.
        const QPointF to(m.x + (m.x < from.x() ? 8 : -8), m.y + m.h * 0.2);
        const QPointF d = to - from;
        // The first bend is nearly level and the second makes most of the climb. For the mass at
        // (462, 140) the limb leaves at about (528, 166), passes (508, 165) and (487, 147), and
        // ends at (470, 143).
        const QPointF bend1 = from + QPointF(d.x() * 0.35, d.y() * 0.15 + 3);
        const QPointF bend2 = from + QPointF(d.x() * 0.7, d.y() * 0.75 - 2);
        // The same line is drawn twice, 5 wide in ink and then 3 wide in bark colour, which leaves
        // a rim of one pixel.
        for (const auto &[pen, width] : {std::pair{ink, 5.0}, std::pair{QColor(150, 80, 42), 3.0}}) {
            p.setPen(QPen(pen, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({from, bend1, bend2, to}));
        }
        p.setPen(Qt::NoPen);
    }

    // The trunk: lit on the sunset side, shaded on the other, rough grey-brown plates below.
    QPolygonF outline;
    // The outline climbs the left side and comes down the right. The height of 318 is exactly 53
    // steps of 6, so both sides end at the true foot and top; another height or step could miss
    // one of them.
    for (double y = baseY; y >= topY; y -= 6)
        outline << QPointF(centreX(y) - halfWidth(y), y);
    for (double y = topY; y <= baseY; y += 6)
        outline << QPointF(centreX(y) + halfWidth(y), y);
    QPainterPath trunk;
    trunk.addPolygon(outline);
    trunk.closeSubpath();
    inked(p, trunk, pal::pineTrunk0);
    // Everything up to setClipping(false) is cut to the trunk, so the strips and bark below may
    // run over its edge.
    p.setClipPath(trunk);
    // Shading goes row by row to follow the bend. At the foot, where the half width is 12, the lit
    // strip spans -9 to -3.6 from the axis, and the dark one starts at +3 and ends at the clip.
    for (int y = int(topY); y <= int(baseY); ++y) {
        const double cx = centreX(y), hw = halfWidth(y);
        p.fillRect(QRectF(cx + hw * 0.25, y, hw, 1), pal::pineTrunk1);
        p.fillRect(QRectF(cx - hw * 0.75, y, hw * 0.45, 1), QColor(222, 138, 74));
    }
    // Thick bark at the foot: long plates split by deep furrows that run up the trunk.
    const QColor plate(132, 100, 80), plateLit(165, 128, 100), furrow(62, 44, 32);
    for (int k = 0; k < 7; ++k) {
        // Holding a fixed share of the half width, and not a fixed x, makes each furrow bend and
        // narrow with the trunk.
        const double along = -0.85 + k * 0.28 + (rng.unit() - 0.5) * 0.1; // across the trunk, -1..1
        const double from = baseY - rng.range(40, 110);
        for (double y = from; y < baseY; y += 1) {
            const double cx = centreX(y), hw = halfWidth(y);
            const double x = cx + along * hw;
            const double f = (y - from) / (baseY - from);
            // Leaving out some pixels at random roughens the furrow. The plates beside it begin
            // only after the first fifth, so the furrow thins out upwards into smooth bark.
            if (rng.chance(0.85))
                p.fillRect(QRectF(x, y, 1, 1), furrow);
            if (f > 0.2 && rng.chance(0.6))
                p.fillRect(QRectF(x + 1, y, std::min(3.0, hw * 0.25), 1), along < -0.3 ? plateLit : plate);
        }
    }
    for (int i = 0; i < 40; ++i) {
        const double y = rng.range(int(topY) + 10, 290), cx = centreX(y), hw = halfWidth(y);
        p.fillRect(QRectF(cx - hw * 0.2 + rng.range(-2, int(hw * 0.6)), y, 2 + rng.range(0, 2), 1), pal::pineTrunk1);
    }
    // Without this the crown would be cut to the trunk's outline.
    p.setClipping(false);

    // Each mass is a heap of flat needle tufts: a flat underside, a low dome on top, a ragged rim.
    const QColor under(24, 50, 26);
    // Runs from dark to light, matching the shade worked out for each pixel below, which grows
    // with the light.
    const std::vector<QColor> crownShades = {under, QColor(32, 66, 32), pal::pineCrown0, pal::pineCrown1,
                                             QColor(118, 140, 60)};
    for (const Mass &m : masses) {
        struct Tuft {
            QPointF c;
            double rx, ry;
        };
        std::vector<Tuft> tufts;
        QPainterPath mass;
        mass.setFillRule(Qt::WindingFill); // overlapping tufts are one solid mass, not holes
        // The number of tufts follows the size of the mass: 44 by 17 gives 34, and 28 by 13 gives
        // 16.
        const int n = int(m.w * m.h / 22);
        for (int i = 0; i < n; ++i) {
            const double u = rng.unit() * 2 - 1;
            // The small exponent keeps the dome low and broad: at the middle it has its full
            // height, at u = 0.9 still about 0.6 of it, and it drops to nothing only at the very
            // ends. The underside is the same level line for all u.
            const double top = m.y - m.h * std::pow(1 - u * u, 0.3), bottom = m.y + m.h * 0.45;
            const double rx = 6 + rng.range(0, 4), ry = 4 + rng.range(0, 2);
            // Near the ends the space between top and bottom can be less than the tuft's own
            // radius: with h = 13 it is 5.85 against a radius of up to 6. The max keeps the random
            // part from turning negative there.
            const QPointF c(m.x + u * m.w, top + ry + rng.unit() * std::max(0.0, bottom - top - ry));
            tufts.push_back({c, rx, ry});
            mass.addEllipse(c, rx, ry);
        }
        // Merging the tufts into one outline makes the rim run round the whole mass and not round
        // each tuft.
        mass = mass.simplified();
        inked(p, mass, under);
        // Lumps: the lower tufts lie in front, each lit on its top and dark beneath, the whole mass
        // darker towards its underside and on the side away from the sunset.
        std::sort(tufts.begin(), tufts.end(), [](const Tuft &a, const Tuft &b) { return a.c.y() < b.c.y(); });
        const QRectF box = mass.boundingRect();
        for (int y = int(box.top()); y <= int(box.bottom()); ++y)
            for (int x = int(box.left()); x <= int(box.right()); ++x) {
                const QPointF at(x + 0.5, y + 0.5);
                if (!mass.contains(at))
                    continue;
                double v = 1.0;
                // There is no break, because the last tuft that contains the pixel must win, and
                // after sorting that is the lowest one. v goes from 0 at that tuft's top to 1 at
                // its bottom; a pixel that falls in none keeps the dark value 1.
                for (const Tuft &t : tufts) {
                    const QPointF d = at - t.c;
                    if ((d.x() * d.x()) / (t.rx * t.rx) + (d.y() * d.y()) / (t.ry * t.ry) <= 1.0)
                        v = (d.y() + t.ry) / (2 * t.ry);
                }
                const double g = (at.y() - box.top()) / box.height();
                const double side = (at.x() - m.x) / m.w;
                // Height in the mass and height in the tuft count equally, with the side as a
                // small correction. For g = 0.5, v = 0.25 and side = -0.5 the shade is 1 - 0.25 -
                // 0.125 + 0.06 = 0.685.
                const double shade = 1.0 - 0.5 * g - 0.5 * v - 0.12 * side;
                p.fillRect(QRect(x, y, 1, 1), ditherPick(crownShades, shade, x, y));
            }
        // Needles hanging from the underside.
        for (double x = m.x - m.w * 0.8; x < m.x + m.w * 0.8; x += 4 + rng.range(0, 4)) {
            // A needle is drawn only where the mass reaches its underside line, 3 above this y, so
            // none floats beneath a gap in the ragged edge.
            const double y = m.y + m.h * 0.45 + 3;
            if (mass.contains(QPointF(x, y - 3)))
                fillPath(p, polyPath({QPointF(x - 2, y - 2), QPointF(x, y + rng.range(0, 1)), QPointF(x + 2, y - 2)}),
                         under);
        }
    }
}

// Paints sky, sun and far shore, then the lake over their lower parts, then the near shore, the
// cabin, the log pile and the pine. Lake and shore are pixel writes, each between two painter
// sessions. One generator with a fixed seed runs through the scene and on into pineTree(), so an
// added draw also changes the tree.
QImage makeEndScreen()
{
    QImage img(W, H, QImage::Format_RGB32);
    pk::ditherBands(
        img, QRect(0, 0, W, 250),
        {QColor(60, 62, 115), QColor(120, 80, 120), QColor(200, 105, 95), pal::eveningSun, QColor(250, 200, 120)});
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    // The sun going down behind the far shore.
    p.setBrush(QColor(250, 185, 90));
    // The sun reaches down to 258, but the lake written later from row 244 cuts it off, which
    // makes it look half set.
    p.drawEllipse(QPointF(330, 214), 44, 44);
    p.setBrush(QColor(252, 225, 140));
    p.drawEllipse(QPointF(330, 214), 38, 38);
    // Long thin evening clouds.
    const QColor cloudLit(245, 170, 110), cloudDark(150, 80, 100);
    for (int i = 0; i < 5; ++i) {
        // The products wrap round to scatter the clouds without the generator: x is 40, 153, 266,
        // 379 and 492, and y is 60, 91, 122, 153 and 74.
        const double x = 40 + i * 113 % 480, y = 60 + i * 31 % 110;
        p.setBrush(cloudDark);
        p.drawRect(QRectF(x, y + 3, 120 - i * 9, 4));
        p.setBrush(cloudLit);
        p.drawRect(QRectF(x + 10, y, 100 - i * 9, 3));
    }

    // Far forest shore in evening shadow.
    Rng rng(2024);
    fillPath(p, treeline(rng, -20, W + 20, 244, 14, 36, 12), QColor(70, 55, 80));
    // The lake, with the sun's path on it.
    p.end();
    // Covers the strip under the far treeline and reaches row 333. The control points of the near
    // shore's edge go no lower than 332, so no gap opens between water and grass.
    pk::ditherBands(img, QRect(0, 244, W, 90), {QColor(120, 90, 120), QColor(80, 85, 135), QColor(50, 70, 120)});
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    // The strips are centred on x = 330, straight under the sun, and shrink on the whole towards
    // the viewer. The remainders make their width and position jump a little, with shifts between
    // -5 and 5, so they look like broken light.
    for (int row = 0; row < 20; ++row) {
        const double y = 247 + row * 4.3;
        const double half = 40 - row * 1.2 + (row % 3) * 4;
        const double off = (row * 37 % 11) - 5;
        p.fillRect(QRectF(330 - half + off, y, half * 2, 2), row < 8 ? QColor(252, 215, 130) : pal::eveningSun);
    }
    for (int i = 0; i < 60; ++i) {
        const int x = rng.range(0, W - 1), y = rng.range(250, 330);
        p.fillRect(x, y, rng.range(4, 14), 1, QColor(150, 120, 150));
    }

    // The near shore: grass in the evening light.
    QPainterPath shore;
    shore.moveTo(0, 300);
    shore.cubicTo(120, 292, 220, 318, 330, 326);
    shore.cubicTo(430, 332, 520, 318, W, 312);
    shore.lineTo(W, H);
    shore.lineTo(0, H);
    shore.closeSubpath();
    p.end();
    bandsIn(img, shore, {QColor(120, 130, 55), pal::grass0, pal::moss1, pal::moss0, QColor(34, 54, 24)});
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 200; ++i) {
        const int x = rng.range(0, W - 1), y = rng.range(320, H - 1);
        // The tuft is skipped where the point 3 above it is not yet shore, since the edge dips
        // below y = 320 in places and grass would otherwise stand on the water.
        if (shore.contains(QPointF(x, y - 3)))
            p.fillRect(x, y, 1, 3, i % 2 ? QColor(160, 160, 70) : QColor(40, 62, 28));
    }

    // The cabin: red logs, white corner boards, a dark roof, a stone chimney, a lit window.
    const QColor red0 = pal::cabinRed0, red1 = pal::cabinRed1, white = pal::boards, roof = pal::roof,
                 stone = pal::stone;
    // Chimney through the roof, with a thin smoke drifting off.
    inked(p, polyPath({QPointF(118, 188), QPointF(140, 188), QPointF(140, 236), QPointF(118, 236)}), stone);
    // The chimney is painted before the roof, which later covers its foot.
    p.fillRect(QRectF(115, 186, 28, 5), QColor(95, 90, 88));
    for (int r = 0; r < 5; ++r)
        p.fillRect(QRectF(118 + (r % 2) * 8, 196 + r * 8, 12, 1), QColor(95, 90, 88));
    p.setBrush(QColor(150, 140, 150));
    // Each puff is 18 higher and larger than the last, and the squared term makes the drift to the
    // right speed up: x goes 122, 133, 148, 167, 190.
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(QRectF(122 + i * 9 + i * i * 2, 172 - i * 18, 14 + i * 4, 10 + i * 2));
    // Walls: the long front and the gable end.
    QPainterPath front = polyPath({QPointF(60, 262), QPointF(190, 262), QPointF(190, 356), QPointF(60, 356)});
    // The gable shares the edge x = 190 with the front wall, and its bottom rises from 356 to 352,
    // which turns it slightly away from the viewer.
    QPainterPath gable =
        polyPath({QPointF(190, 262), QPointF(222, 218), QPointF(254, 262), QPointF(254, 352), QPointF(190, 356)});
    inked(p, front, red0);
    inked(p, gable, red1);
    for (double y = 268; y < 354; y += 9) {
        p.fillRect(QRectF(60, y, 130, 2), red1);
        p.fillRect(QRectF(190, y - 1, 64, 2), QColor(75, 15, 14));
    }
    for (double y = 232; y < 262; y += 9) {
        // The triangle's half width grows from 0 at the ridge, y = 218, to 32 at the eaves, y =
        // 262. At y = 250 it is about 23, and 2 is taken off each end to keep the line inside the
        // rim.
        const double half = (y - 218) * 32 / 44;
        p.fillRect(QRectF(222 - half + 2, y, 2 * half - 4, 2), QColor(75, 15, 14));
    }
    // Roof over the long side, a dark board along the gable.
    QPainterPath roofSide = polyPath({QPointF(46, 268), QPointF(194, 268), QPointF(224, 212), QPointF(80, 212)});
    // The roof hangs over the top of the front wall and hides the foot of the chimney, so it
    // follows both.
    inked(p, roofSide, roof);
    for (double x = 70; x < 200; x += 12)
        p.fillRect(QRectF(x, 216, 1, 50), QColor(38, 34, 34));
    p.fillRect(QRectF(80, 212, 144, 3), QColor(95, 88, 86));
    // The two gable boards meet at (222, 210) and cover the joint between the roof and the gable
    // wall.
    inked(p, polyPath({QPointF(222, 210), QPointF(260, 266), QPointF(252, 266), QPointF(222, 220)}), QColor(70, 62, 60),
          2);
    inked(p, polyPath({QPointF(222, 210), QPointF(190, 262), QPointF(194, 266), QPointF(222, 220)}), QColor(70, 62, 60),
          2);
    // Corner boards, door, windows.
    p.fillRect(QRectF(60, 262, 6, 94), white);
    p.fillRect(QRectF(186, 262, 6, 94), white);
    p.fillRect(QRectF(248, 262, 5, 90), white);
    inked(p, polyPath({QPointF(140, 290), QPointF(166, 290), QPointF(166, 356), QPointF(140, 356)}),
          QColor(110, 75, 40));
    p.fillRect(QRectF(140, 290, 26, 3), white);
    p.fillRect(QRectF(160, 322, 3, 3), QColor(215, 170, 60));
    // The frame is 3 wide, so a window of 38 by 32 has a pane of 32 by 26. The brighter upper half
    // goes over the pane, and the bars come last so that they cross both.
    auto window = [&](QRectF r) {
        inked(p, polyPath({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()}), white);
        const QRectF g = r.adjusted(3, 3, -3, -3);
        p.fillRect(g, QColor(250, 205, 110));
        p.fillRect(QRectF(g.left(), g.top(), g.width(), g.height() / 2), QColor(252, 225, 150));
        p.fillRect(QRectF(g.center().x() - 1, g.top(), 2, g.height()), white);
        p.fillRect(QRectF(g.left(), g.center().y() - 1, g.width(), 2), white);
    };
    window(QRectF(82, 290, 38, 32));
    window(QRectF(206, 286, 30, 28));
    // Stone footing.
    p.fillRect(QRectF(58, 354, 196, 6), stone);
    for (double x = 60; x < 250; x += 14)
        p.fillRect(QRectF(x, 355, 1, 5), QColor(95, 90, 88));

    // The pile of birch logs by the cabin, ends towards us.
    const QColor birchBark = pal::birchBark1;
    struct L {
        double x, y;
    };
    // Rows of 5, 4, 3 and 2 logs, 14 in all. Each row starts 12 further right, half the spacing of
    // 24, so its logs rest in the hollows of the row below. The rise of 21 is close to 24 times
    // the sine of 60 degrees, as for round logs that touch.
    std::vector<L> logs;
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 5 - row; ++i)
            logs.push_back({300 + row * 12 + i * 24.0, 372 - row * 21.0});
    // Their barked lengths run back to the upper right as one block behind the ends.
    QPainterPath ends;
    // The radius 12.5 equals the 11 that logEnd() is given below plus its rim of 1.5, so the
    // outline matches the drawn ends.
    for (const L &l : logs)
        ends.addEllipse(QPointF(l.x, l.y), 12.5, 12.5);
    ends = ends.simplified();
    // Drags the outline of the ends from the farthest position, (26, -14.3), to the nearest, each
    // copy covering most of the one before. The farthest is ink and leaves a rim; k = 22, 13 and 4
    // use the other bark colour as streaks.
    for (int k = 26; k >= 1; --k)
        fillPath(p, ends.translated(k * 1.0, -k * 0.55),
                 k == 26 ? ink : (k % 9 == 4 ? pal::birchBark1 : pal::birchBark0));
    // A copy from the middle of that run stands for the visible bark: marks are kept if they fall
    // inside it but not on the ends.
    QPainterPath block = ends.translated(13, -7);
    for (int i = 0; i < 26; ++i) {
        const QPointF m(rng.range(290, 420), rng.range(280, 370));
        if (block.contains(m) && !ends.contains(m))
            p.fillRect(QRectF(m.x(), m.y(), rng.range(3, 6), 2), pal::birchMark);
    }
    // The ends come last because the dragged copies overlap them.
    for (const L &l : logs)
        logEnd(p, QPointF(l.x, l.y), 11, birchBark);

    // A pine on the right: a tall, slightly crooked orange-brown trunk with grey-brown plates of bark
    // at its foot; high up, crooked limbs carry one broad, flat-topped crown of lumpy needle masses,
    // lit from the sunset on the left, the sky showing between the lower ones.
    pineTree(p, rng);
    p.end();
    clearKeys(img);
    return img;
}

} // namespace art
