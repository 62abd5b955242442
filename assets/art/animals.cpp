// Hare, moose and bear: walking strips and still pictures on the bare floor of the animal places.
#include "artset.h"
#include "drawings.h"
#include "forestplan.h"
#include "toolkit.h"

#include <cmath>

namespace art {

namespace {

const QColor animalLine(36, 26, 18);
const QColor shadowColour(122, 96, 62);

int frameHeight(AnimalKind k) { return wildlife::animal(k).height; }

void leg(QImage &img, QPointF hip, QPointF foot, double w, const QColor &c) { drawLine(img, hip, foot, w, c); }

// An ellipse turned by `angle` (radians, positive lifts its right end), as a polygon.
QPolygonF turnedEllipse(QPointF c, double rx, double ry, double angle)
{
    QPolygonF poly;
    const double ca = std::cos(angle), sa = std::sin(angle);
    for (int i = 0; i < 24; ++i) {
        const double t = i * 2 * 3.14159265 / 24;
        const double x = std::cos(t) * rx, y = std::sin(t) * ry;
        poly << QPointF(c.x() + x * ca + y * sa, c.y() - x * sa + y * ca);
    }
    return poly;
}

// A point along a turned body: `along` toward the head, `up` toward the back, both in its radii.
QPointF onBody(QPointF c, double rx, double ry, double angle, double along, double up)
{
    const double ca = std::cos(angle), sa = std::sin(angle);
    const double x = along * rx, y = -up * ry;
    return QPointF(c.x() + x * ca + y * sa, c.y() - x * sa + y * ca);
}

// Hare: a hopping loop. Gathered with the long hind feet flat, pushing off with the hind legs
// straight back, stretched out in the air with the ears laid back, landing on the forepaws while
// the hind legs swing forward under the belly.
void hare(QImage &img, int f)
{
    const QColor fur = pal::hare0, light = pal::hare1, dark(105, 85, 62), white(240, 238, 230);
    struct Pose {
        QPointF body;
        double rx, ry, tilt;
        QPointF haunch;
        double hr;
        QPointF head;
        double headTilt;
        QPointF earTip;
        QPointF hip, knee, heel, toe; // the near hind leg
        QPointF shoulder, paw;        // the near foreleg
    };
    static const Pose poses[4] = {
        // Gathered: a round hunch, hind feet flat under the haunch, ears up.
        {{14, 22},
         7.5,
         5,
         0.12,
         {10, 23},
         5.5,
         {22, 15.5},
         0.2,
         {18.5, 3},
         {10, 24},
         {13, 26},
         {7, 27.5},
         {14, 28.5},
         {19, 23},
         {20.5, 28.5}},
        // Pushing off: the hind legs straighten back to the toes, the front rises.
        {{15, 19.5},
         9,
         4.5,
         0.3,
         {10, 21.5},
         5,
         {24, 12.5},
         0.3,
         {17.5, 2.5},
         {9, 22},
         {6, 25},
         {4, 27},
         {1.5, 28.5},
         {21, 20},
         {25.5, 23}},
        // In the air: long and low, hind legs trailing, forepaws reaching, ears back.
        {{15, 17},
         10.5,
         4,
         0.0,
         {8.5, 18},
         4.5,
         {25.5, 13},
         0.05,
         {15.5, 7},
         {7.5, 19},
         {4.5, 21},
         {2.5, 22},
         {0.5, 23.5},
         {22, 19},
         {27.5, 24}},
        // Landing: forepaws down, the back arched, hind legs swinging under.
        {{15, 20},
         8.5,
         4.8,
         -0.25,
         {10, 20},
         5,
         {23.5, 18},
         -0.2,
         {16.5, 6},
         {10, 22},
         {13, 24.5},
         {14.5, 26},
         {19.5, 27},
         {21.5, 22.5},
         {24.5, 28.5}},
    };
    const Pose &p = poses[f & 3];
    const QPointF far(1.5, -0.5);
    // Far legs and ear first, a shade darker.
    drawLine(img, p.hip + far, p.knee + far, 2.0, dark);
    drawLine(img, p.knee + far, p.heel + far, 1.5, dark);
    drawLine(img, p.heel + far, p.toe + far, 1.2, dark);
    drawLine(img, p.shoulder - QPointF(1.5, 0), p.paw - QPointF(1.5, 0), 1.2, dark);
    const QPointF earBase = onBody(p.head, 3.6, 3, p.headTilt, -0.35, 0.6);
    fillPolygon(img,
                QPolygonF({earBase + QPointF(-1, 0.5), p.earTip + QPointF(-1.5, 1), p.earTip + QPointF(0.2, 1.2),
                           earBase + QPointF(1, 0)}),
                dark);
    // Body, belly, haunch; the white scut at the rump.
    fillPolygon(img, turnedEllipse(p.body, p.rx, p.ry, p.tilt), fur);
    fillPolygon(img, turnedEllipse(onBody(p.body, p.rx, p.ry, p.tilt, 0.05, -0.45), p.rx * 0.75, p.ry * 0.45, p.tilt),
                light);
    fillPolygon(img, turnedEllipse(onBody(p.body, p.rx, p.ry, p.tilt, 0.0, 0.75), p.rx * 0.6, p.ry * 0.2, p.tilt),
                dark);
    fillEllipse(img, QRectF(p.haunch.x() - p.hr, p.haunch.y() - p.hr * 0.85, p.hr * 2, p.hr * 1.7), fur);
    fillEllipse(img, QRectF(p.haunch.x() - p.hr * 0.5, p.haunch.y() - p.hr * 0.6, p.hr * 0.9, p.hr * 0.6), light);
    const QPointF scut = onBody(p.body, p.rx, p.ry, p.tilt, -1.0, 0.25);
    fillEllipse(img, QRectF(scut.x() - 2, scut.y() - 1.8, 3.5, 3.5), white);
    // Head with a pale cheek, the dark eye and the nose.
    fillPolygon(img, turnedEllipse(p.head, 3.8, 3.1, p.headTilt), fur);
    fillPolygon(img, turnedEllipse(onBody(p.head, 3.8, 3.1, p.headTilt, 0.25, -0.45), 2.4, 1.4, p.headTilt), light);
    const QPointF nose = onBody(p.head, 3.8, 3.1, p.headTilt, 0.95, -0.1);
    setPixel(img, int(nose.x()), int(nose.y()), QColor(90, 50, 40));
    // The near ear, long, pale inside, with its black tip.
    fillPolygon(
        img, QPolygonF({earBase + QPointF(0, 0.5), p.earTip, p.earTip + QPointF(1.8, 0.3), earBase + QPointF(2.2, 0)}),
        fur);
    drawLine(img, earBase + QPointF(1.1, -0.5), p.earTip + QPointF(1.0, 1.5), 1, light);
    setPixel(img, int(p.earTip.x() + 0.5), int(p.earTip.y() + 0.5), animalLine);
    // The big dark eye, drawn last so the ear never covers it.
    const QPointF eye = onBody(p.head, 3.8, 3.1, p.headTilt, 0.3, 0.15);
    setPixel(img, int(eye.x()) - 1, int(eye.y()), light);
    setPixel(img, int(eye.x()), int(eye.y()), animalLine);
    // Near legs: the strong hind leg with its long foot, and the thin foreleg.
    drawLine(img, p.hip, p.knee, 2.6, fur);
    drawLine(img, p.knee, p.heel, 1.8, fur);
    drawLine(img, p.heel, p.toe, 1.4, fur);
    drawLine(img, p.shoulder, p.paw, 1.4, fur);
    setPixel(img, int(p.paw.x()), int(p.paw.y() - 0.5), light);
}

// Moose: a slow walk on long pale legs, humped shoulders, a long drooping muzzle and broad antlers.
void moose(QImage &img, int f)
{
    const QColor body = pal::moose, dark(50, 33, 20), light(105, 75, 48), legC(150, 130, 105), legDark(110, 95, 78);
    const double ph = f * 3.14159 / 2;
    auto swing = [ph](double offset) { return std::sin(ph + offset) * 2.2; };
    const double bob = (f % 2) ? -0.5 : 0.0;
    // Far legs.
    leg(img, QPointF(7, 16 + bob), QPointF(7 + swing(3.14), 28.5), 1.6, legDark);
    leg(img, QPointF(19, 16 + bob), QPointF(19 + swing(0), 28.5), 1.6, legDark);
    // Body, rump and the shoulder hump.
    fillEllipse(img, QRectF(3, 8 + bob, 20, 10), body);
    fillEllipse(img, QRectF(14, 6 + bob, 9, 8), body);
    fillEllipse(img, QRectF(5, 8 + bob, 15, 3), light);
    fillEllipse(img, QRectF(4, 14 + bob, 18, 4), dark);
    setPixel(img, 3, int(10 + bob), body);
    // Neck and the long head, dewlap under the chin.
    fillPolygon(img,
                QPolygonF({QPointF(19, 8 + bob), QPointF(24, 8 + bob), QPointF(26, 12 + bob), QPointF(21, 15 + bob)}),
                body);
    fillPolygon(img,
                QPolygonF({QPointF(23, 8.5 + bob), QPointF(27, 9 + bob), QPointF(30.5, 12.5 + bob),
                           QPointF(30, 15 + bob), QPointF(27, 14 + bob), QPointF(23, 12.5 + bob)}),
                body);
    fillRect(img, QRect(28, int(12 + bob), 2, 3), dark);
    fillRect(img, QRect(23, int(14 + bob), 1, 3), dark);
    setPixel(img, 26, int(10 + bob), QColor(15, 10, 8));
    // Ears and palm-like antlers.
    setPixel(img, 22, int(7 + bob), dark);
    setPixel(img, 21, int(6 + bob), dark);
    fillPolygon(img,
                QPolygonF({QPointF(23, 8 + bob), QPointF(21, 5 + bob), QPointF(18, 2 + bob), QPointF(19, 1 + bob),
                           QPointF(22, 3 + bob), QPointF(25, 7.5 + bob)}),
                pal::antler);
    fillPolygon(img,
                QPolygonF({QPointF(24, 8 + bob), QPointF(25, 4 + bob), QPointF(24, 0.5 + bob), QPointF(26, 1 + bob),
                           QPointF(28, 1 + bob), QPointF(29, 3 + bob), QPointF(26, 8 + bob)}),
                pal::antler);
    setPixel(img, 20, int(2 + bob), QColor(160, 140, 105));
    setPixel(img, 27, int(2 + bob), QColor(160, 140, 105));
    // Near legs, long and pale below the knee.
    leg(img, QPointF(9, 16 + bob), QPointF(9 + swing(0), 28.5), 1.8, legC);
    leg(img, QPointF(21, 16 + bob), QPointF(21 + swing(3.14), 28.5), 1.8, legC);
    leg(img, QPointF(9, 15 + bob), QPointF(9 + swing(0) * 0.4, 19 + bob), 2.2, body);
    leg(img, QPointF(21, 15 + bob), QPointF(21 + swing(3.14) * 0.4, 19 + bob), 2.2, body);
}

// Bear: a heavy amble on short thick legs, the back rising at the shoulders.
void bear(QImage &img, int f)
{
    const QColor body = pal::bear0, light = pal::bear1, dark(40, 27, 16), snout(125, 92, 60);
    const double ph = f * 3.14159 / 2;
    auto swing = [ph](double offset) { return std::sin(ph + offset) * 1.8; };
    const double bob = (f % 2) ? -0.5 : 0.0;
    leg(img, QPointF(7, 22 + bob), QPointF(7 + swing(3.14), 28.5), 3.0, dark);
    leg(img, QPointF(20, 22 + bob), QPointF(20 + swing(0), 28.5), 3.0, dark);
    fillEllipse(img, QRectF(2, 12 + bob, 23, 13), body);
    fillEllipse(img, QRectF(12, 10 + bob, 11, 10), body);
    fillEllipse(img, QRectF(5, 12 + bob, 16, 4), light);
    fillEllipse(img, QRectF(4, 20 + bob, 18, 5), dark);
    // Head low and forward with a dark jaw line, round ears, a pale snout and a black nose.
    for (int y = 15; y <= 19; ++y)
        setPixel(img, 20, int(y + bob), dark);
    fillEllipse(img, QRectF(20.5, 11 + bob, 8.5, 9), body);
    fillEllipse(img, QRectF(21, 11 + bob, 6, 3), light);
    fillEllipse(img, QRectF(25, 15 + bob, 6, 4.5), snout);
    fillRect(img, QRect(26, int(18 + bob), 4, 1), dark);
    setPixel(img, 30, int(16 + bob), QColor(15, 10, 8));
    setPixel(img, 25, int(14 + bob), QColor(15, 10, 8));
    fillEllipse(img, QRectF(20, 8.5 + bob, 4, 4), body);
    fillEllipse(img, QRectF(24, 8.5 + bob, 3.5, 3.5), body);
    setPixel(img, 21, int(10 + bob), dark);
    setPixel(img, 25, int(10 + bob), dark);
    // Near legs with pale claws.
    leg(img, QPointF(9, 22 + bob), QPointF(9 + swing(0), 28.5), 3.4, body);
    leg(img, QPointF(22, 21 + bob), QPointF(22 + swing(3.14), 28.5), 3.4, body);
    for (const double x : {9 + swing(0), 22 + swing(3.14)}) {
        setPixel(img, int(x) + 1, 29, QColor(200, 190, 170));
        setPixel(img, int(x), 29, QColor(200, 190, 170));
    }
}

} // namespace

QImage drawAnimalSprite(AnimalKind kind, int frame)
{
    QImage img = canvas(plan::kAnimalW, frameHeight(kind), kYellow);
    switch (kind) {
    case AnimalKind::Hare: hare(img, frame); break;
    case AnimalKind::Moose: moose(img, frame); break;
    case AnimalKind::Bear: bear(img, frame); break;
    case AnimalKind::None: break;
    }
    sealHoles(img, kYellow, animalLine);
    outlineShape(img, kYellow, animalLine);
    return img;
}

QImage drawAnimal(AnimalKind kind, int frame)
{
    const QImage sprite = drawAnimalSprite(kind, frame);
    QImage img = canvas(sprite.width(), sprite.height(), plan::kAnimalFloor);
    // A soft shadow on the ground, kept away from the frame's edges so it never shows as a box.
    const int h = sprite.height();
    fillEllipse(img, QRectF(4, h - 4.5, 23, 3.5), shadowColour);
    blitKeyed(img, sprite, QPoint(0, 0), kYellow);
    clearKeys(img);
    return img;
}

void addAnimals(ArtSet &set, const QImage &)
{
    for (const wildlife::AnimalRow &a : wildlife::kAnimals) {
        const int h = a.height;
        QImage strip = canvas(4 * plan::kAnimalW, h, plan::kAnimalFloor);
        for (int f = 0; f < 4; ++f) {
            const QImage frame = drawAnimal(a.kind, f);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < plan::kAnimalW; ++x)
                    strip.setPixel(f * plan::kAnimalW + x, y, frame.pixel(x, y));
        }
        set.push_back({QLatin1String(a.strip), strip, QColor()});
        set.push_back({QLatin1String(a.still), drawAnimal(a.kind, 0), QColor()});
    }
}

} // namespace art
