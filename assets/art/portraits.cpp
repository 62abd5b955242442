// Portraits, shop goods, shop picture, logos and icons of the game.
#include "artset.h"
#include "portraits_kit.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cmath>
#include <functional>

namespace art {

namespace {

using namespace pk;

const QColor kSilver(192, 192, 192);
const QColor kMaroon(128, 0, 0);

// Shared colours, mostly the game's palette.
const QColor cutFace(220, 190, 130), rings(170, 130, 80), bark(95, 70, 45);
const QColor woodLight(200, 150, 90), woodMid(160, 110, 60), woodDark(110, 75, 40);
const QColor steelHi(235, 238, 240), steel(165, 170, 175), steelDark(95, 100, 108), steelBlack(45, 48, 52);
const QColor outline(35, 28, 22);
const QColor skin(220, 175, 140), skinShade(180, 130, 100), skinDark(140, 95, 70);
const QColor checkRed(170, 40, 40), checkDark(105, 22, 22), checkLight(200, 80, 70);
const QColor green1(50, 90, 50), green0(32, 60, 34), green2(75, 120, 70);
const QColor blue1(50, 70, 120), blue0(32, 45, 85), blue2(80, 105, 160);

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
    avoidKeys(out);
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
    avoidKeys(out);
    return out;
}

QPainter *begin(QImage &layer)
{
    auto *p = new QPainter(&layer);
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(Qt::NoPen);
    return p;
}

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
    QPainter &p = *begin(layer);
    p.translate(32, 33);
    p.rotate(-28);
    // Blade: straight back, toothed edge, narrowing to the tip.
    QPolygonF blade({QPointF(-28, -3), QPointF(12, -8), QPointF(12, 8), QPointF(-28, 3)});
    p.setBrush(outline);
    p.drawPolygon(blade.translated(0, 0) + QPolygonF());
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
    delete &p;
    return layer;
}

QImage drawBowSaw()
{
    QImage layer = clearCanvas(65, 65);
    QPainter &p = *begin(layer);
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
    delete &p;
    return layer;
}

// An axe with its handle from a to the head at b; painted head for the big felling axe.
QImage drawAxe(bool big)
{
    QImage layer = clearCanvas(65, 65);
    QPainter &p = *begin(layer);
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
    delete &p;
    return layer;
}

QImage drawFood()
{
    QImage layer = clearCanvas(65, 65);
    QPainter &p = *begin(layer);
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
        p.drawPolygon(QPolygon({QPoint(12 + i * 8, 24), QPoint(16 + i * 8, 24), QPoint(13 + i * 8, 33), QPoint(10 + i * 8, 33)}));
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
    delete &p;
    return layer;
}

// One split piece, end on: a wedge of a round log, bark on the round side.
QPainterPath wedgePath(QPointF c, double r, double a0, double span)
{
    QPainterPath wedge;
    wedge.moveTo(c);
    wedge.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), a0, span);
    wedge.closeSubpath();
    return wedge;
}

void splitFace(QPainter &p, QPointF c, double r, double a0, double span)
{
    const QPainterPath wedge = wedgePath(c, r, a0, span);
    p.setBrush(outline);
    p.drawPath(wedge);
    QPainterPath barkBand;
    barkBand.addEllipse(c, r - 1, r - 1);
    QPainterPath innerDisc;
    innerDisc.addEllipse(c, r - 3.5, r - 3.5);
    // Shrink the face a little off the straight split sides so the outline shows there too.
    QTransform t;
    const double mid = (a0 + span / 2) * M_PI / 180.0;
    t.translate(std::cos(mid) * 1.2, -std::sin(mid) * 1.2);
    p.setBrush(bark);
    p.drawPath(t.map(wedge).intersected(barkBand).intersected(wedge));
    p.setBrush(cutFace);
    p.drawPath(t.map(wedge).intersected(innerDisc).intersected(wedge));
    // Year rings as arcs about the old heart of the log.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(rings, 1));
    for (double rr = r * 0.3; rr < r - 4; rr += r * 0.22)
        p.drawArc(QRectF(c.x() - rr, c.y() - rr, 2 * rr, 2 * rr), int(a0 * 16 + 60), int(span * 16 - 120));
    p.setPen(Qt::NoPen);
}

QImage drawFirewood()
{
    QImage layer = clearCanvas(65, 65);
    QPainter &p = *begin(layer);
    // Quarters of split logs in a neat stack: four below, three, then two; the lengths run back.
    struct Piece { double x, y, a; };
    std::vector<Piece> pieces;
    const double r = 12;
    for (int row = 0; row < 3; ++row) {
        const int n = 4 - row;
        for (int i = 0; i < n; ++i) {
            const double x = 7 + row * 6 + i * 12.5;
            const double y = 60 - row * 12.5;
            // Alternate the wedges so the round and the split sides interlock.
            pieces.push_back({x, y, (i + row) % 2 ? 0.0 : 90.0});
        }
    }
    auto centre = [&](const Piece &pc) {
        return pc.a == 0.0 ? QPointF(pc.x - 1, pc.y) : QPointF(pc.x + r - 1, pc.y);
    };
    const QColor side(150, 108, 62), sideDark(120, 84, 48);
    for (int k = 9; k >= 1; --k)
        for (const Piece &pc : pieces) {
            p.setBrush(k == 9 ? outline : (k % 3 == 0 ? sideDark : side));
            p.drawPath(wedgePath(centre(pc), r, pc.a, 90).translated(k * 0.8, -k * 0.7));
        }
    for (const Piece &pc : pieces)
        splitFace(p, centre(pc), r, pc.a, 90);
    p.end();
    delete &p;
    return layer;
}

QImage drawShells()
{
    QImage layer = clearCanvas(65, 65);
    QPainter &p = *begin(layer);
    const QColor red(190, 35, 30), redHi(235, 90, 70), redDark(120, 20, 20), brass(215, 170, 60), brassDark(150, 110, 35);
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
    delete &p;
    return layer;
}

} // namespace

void addPortraitsAndGoods(ArtSet &set)
{
    // The goods buttons in shop order: the two saws and two axes, then food, firewood and shells.
    struct Good { int button; std::function<QImage()> draw; };
    const Good goods[] = {{7, drawHandSaw}, {4, [] { return drawAxe(false); }}, {8, drawBowSaw},
                          {5, [] { return drawAxe(true); }}, {10, drawFood}, {11, drawFirewood}, {9, drawShells}};
    for (const Good &g : goods) {
        const QString name = QStringLiteral("ExplorerButton%1").arg(g.button);
        const QImage lit = onCard(g.draw());
        set.push_back({name, lit, QColor()});
        set.push_back({name + QStringLiteral("-dim"), dimmed(lit), QColor()});
    }

    QImage driver(120, 120, QImage::Format_RGB32);
    driver.fill(kSilver);
    QPainter(&driver).fillRect(30, 20, 60, 90, QColor(50, 70, 120));
    set.push_back({QStringLiteral("RekkaMies"), driver, kSilver});

    QImage protector(120, 120, QImage::Format_RGB32);
    protector.fill(kSilver);
    QPainter(&protector).fillRect(30, 20, 60, 90, QColor(50, 90, 50));
    set.push_back({QStringLiteral("Suojelija"), protector, kSilver});

    QImage shop(119, 119, QImage::Format_RGB32);
    shop.fill(QColor(150, 120, 80));
    set.push_back({QStringLiteral("KauppaImage"), shop, QColor()});

    QImage logo(105, 65, QImage::Format_RGB32);
    logo.fill(kMaroon);
    QPainter(&logo).fillRect(10, 20, 85, 25, QColor(220, 190, 130));
    set.push_back({QStringLiteral("LogoImage"), logo, kMaroon});
    set.push_back({QStringLiteral("TranImage1"), logo, kMaroon});

    QImage icon(32, 32, QImage::Format_RGB32);
    icon.fill(QColor(98, 135, 52));
    set.push_back({QStringLiteral("Kaatola"), icon, QColor()});
    set.push_back({QStringLiteral("KaatolaIcon"), icon.convertToFormat(QImage::Format_ARGB32), QColor()});
    QImage about(33, 33, QImage::Format_RGB32);
    about.fill(QColor(128, 128, 128));
    QPainter(&about).drawImage(0, 0, icon);
    set.push_back({QStringLiteral("AboutImage1"), about, QColor()});
    set.push_back({QStringLiteral("AboutImage2"), about, QColor()});
}

} // namespace art
