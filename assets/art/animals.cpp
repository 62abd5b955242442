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

int frameHeight(AnimalKind k) { return k == AnimalKind::Janis ? 32 : (k == AnimalKind::Hirvi ? 30 : 31); }

void leg(QImage &img, QPointF hip, QPointF foot, double w, const QColor &c) { drawLine(img, hip, foot, w, c); }

// Hare: hops in four steps, crouched, pushing off, stretched in the air, landing.
void hare(QImage &img, int f)
{
    const QColor fur = pal::hare0, light = pal::hare1, dark(105, 85, 62), white(240, 238, 230);
    const double lift[4] = {0, -1.5, -3.5, -1.5};
    const double stretch[4] = {0, 1.5, 3, 1};
    const double dy = lift[f], s = stretch[f];
    // Far legs first, a shade darker.
    leg(img, QPointF(19 + s, 23 + dy), QPointF(21 + s * 1.5, 28 + dy * 0.3), 1.2, dark);
    leg(img, QPointF(9, 24 + dy), QPointF(4 - s, 28 + dy * 0.2), 1.6, dark);
    // Body, haunch, head.
    fillEllipse(img, QRectF(6 - s * 0.3, 17 + dy, 17 + s, 10), fur);
    fillEllipse(img, QRectF(4 - s * 0.5, 18 + dy, 12, 10), fur);
    fillEllipse(img, QRectF(8, 18 + dy, 12, 4), light);
    fillEllipse(img, QRectF(7, 24 + dy, 12, 3), light);
    fillEllipse(img, QRectF(19 + s, 13 + dy, 8, 7), fur);
    fillEllipse(img, QRectF(21 + s, 16 + dy, 6, 4), light);
    // Long ears laid back, black tips.
    const double ear = f == 2 ? 1.5 : 0.0;
    fillPolygon(img, QPolygonF({QPointF(20.5 + s, 14.5 + dy), QPointF(16 + s - ear, 4 + dy + ear), QPointF(18 + s - ear, 3.5 + dy + ear), QPointF(22.5 + s, 14 + dy)}), fur);
    fillPolygon(img, QPolygonF({QPointF(22 + s, 14 + dy), QPointF(20 + s - ear, 2.5 + dy + ear), QPointF(22.5 + s - ear, 3 + dy + ear), QPointF(24 + s, 14 + dy)}), light);
    setPixel(img, int(16 + s - ear), int(4 + dy + ear), animalLine);
    setPixel(img, int(20 + s - ear), int(3 + dy + ear), animalLine);
    // Eye, nose, white tail.
    setPixel(img, int(24 + s), int(15 + dy), animalLine);
    setPixel(img, int(26 + s), int(17 + dy), QColor(90, 50, 40));
    fillEllipse(img, QRectF(2.5 - s * 0.5, 18 + dy, 4, 4), white);
    // Near legs: the long hind foot and the thin front paw.
    leg(img, QPointF(11, 24 + dy), QPointF(6 - s * 1.2, 28.5 + dy * 0.2), 2.0, fur);
    fillRect(img, QRect(int(4 - s * 1.2), int(28 + dy * 0.2), 6, 1), dark);
    leg(img, QPointF(21 + s, 22 + dy), QPointF(23 + s * 1.8, 28.5 + dy * 0.3), 1.3, fur);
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
    fillPolygon(img, QPolygonF({QPointF(19, 8 + bob), QPointF(24, 8 + bob), QPointF(26, 12 + bob), QPointF(21, 15 + bob)}), body);
    fillPolygon(img, QPolygonF({QPointF(23, 8.5 + bob), QPointF(27, 9 + bob), QPointF(30.5, 12.5 + bob), QPointF(30, 15 + bob), QPointF(27, 14 + bob), QPointF(23, 12.5 + bob)}), body);
    fillRect(img, QRect(28, int(12 + bob), 2, 3), dark);
    fillRect(img, QRect(23, int(14 + bob), 1, 3), dark);
    setPixel(img, 26, int(10 + bob), QColor(15, 10, 8));
    // Ears and palm-like antlers.
    setPixel(img, 22, int(7 + bob), dark);
    setPixel(img, 21, int(6 + bob), dark);
    fillPolygon(img, QPolygonF({QPointF(23, 8 + bob), QPointF(21, 5 + bob), QPointF(18, 2 + bob), QPointF(19, 1 + bob), QPointF(22, 3 + bob), QPointF(25, 7.5 + bob)}), pal::antler);
    fillPolygon(img, QPolygonF({QPointF(24, 8 + bob), QPointF(25, 4 + bob), QPointF(24, 0.5 + bob), QPointF(26, 1 + bob), QPointF(28, 1 + bob), QPointF(29, 3 + bob), QPointF(26, 8 + bob)}), pal::antler);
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
    case AnimalKind::Janis:
        hare(img, frame);
        break;
    case AnimalKind::Hirvi:
        moose(img, frame);
        break;
    case AnimalKind::Karhu:
        bear(img, frame);
        break;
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
    const struct {
        const char *strip, *still;
        AnimalKind kind;
    } animals[] = {{"JanisSource", "JanisKuva", AnimalKind::Janis},
                   {"HirviSource", "HirviKuva", AnimalKind::Hirvi},
                   {"KarhuSource", "KarhuKuva", AnimalKind::Karhu}};
    for (const auto &a : animals) {
        const int h = frameHeight(a.kind);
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
