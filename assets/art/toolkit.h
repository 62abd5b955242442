// The drawing toolkit shared by the picture families: palette, key colours, hard-edged shapes, dithering.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPolygon>
#include <QRect>

#include <cstdint>
#include <functional>
#include <vector>

namespace art {

// See-through colours. A key pixel has exactly one of these; no other pixel may.
inline const QColor kYellow(255, 255, 0);
inline const QColor kPurple(128, 0, 128);
inline const QColor kMaroon(128, 0, 0);
inline const QColor kSilver(192, 192, 192);

namespace pal {
// Forest floor.
inline const QColor moss0(46, 74, 30), moss1(70, 105, 40);
inline const QColor grass0(98, 135, 52), grass1(140, 170, 70);
inline const QColor path0(150, 120, 80), path1(110, 85, 55);
inline const QColor rock0(120, 120, 115), rock1(165, 165, 155);
// Kuusi.
inline const QColor kuusi0(20, 55, 35), kuusi1(35, 80, 50), kuusi2(60, 110, 65), kuusiTrunk(70, 50, 35);
// Koivu.
inline const QColor birchBark0(235, 235, 225), birchBark1(190, 190, 180), birchMark(30, 30, 30);
inline const QColor birchLeaf0(80, 130, 40), birchLeaf1(120, 170, 50), birchLeaf2(170, 205, 80);
// Kataja.
inline const QColor kataja0(60, 95, 80), kataja1(85, 125, 100), kataja2(115, 150, 120);
// Mänty.
inline const QColor pineTrunk0(180, 100, 50), pineTrunk1(120, 65, 35);
inline const QColor pineCrown0(40, 85, 40), pineCrown1(70, 120, 55);
// Wood and logs.
inline const QColor cutFace(220, 190, 130), rings(170, 130, 80), bark(95, 70, 45);
// Cabin.
inline const QColor cabinRed0(140, 30, 25), cabinRed1(100, 20, 18), boards(230, 230, 220);
inline const QColor roof(50, 45, 45), stone(130, 125, 120);
// Animals.
inline const QColor hare0(140, 115, 85), hare1(190, 170, 140);
inline const QColor moose(75, 50, 30), antler(200, 180, 140);
inline const QColor bear0(60, 40, 25), bear1(95, 65, 40);
// Sky, water, snow.
inline const QColor sky(120, 170, 220), water(60, 110, 170), night(30, 40, 70), snow(240, 245, 250);
inline const QColor eveningSun(240, 150, 60);
// People.
inline const QColor skin0(220, 175, 140), skin1(180, 130, 100);
inline const QColor clothGreen(50, 90, 50), clothBlue(50, 70, 120), redCheck(170, 40, 40);
// Near-black for outlines and for anti-aliased edges to settle on.
inline const QColor outline(28, 24, 20);
} // namespace pal

// A fixed-seed generator (xorshift) so every run paints the same bytes.
class Rng {
public:
    explicit Rng(std::uint32_t seed)
        : s_(seed ? seed : 0x9e3779b9u)
    {}
    std::uint32_t next()
    {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    // An integer in lo..hi inclusive.
    int range(int lo, int hi) { return lo + int(next() % std::uint32_t(hi - lo + 1)); }
    // A number in [0, 1).
    double unit() { return double(next() % 1000000u) / 1000000.0; }
    bool chance(double p) { return unit() < p; }

private:
    std::uint32_t s_;
};

// A picture of the given size filled with one colour, in the format every family draws on.
QImage canvas(int w, int h, const QColor &fill);

// The linear mix of two colours, t = 0 gives a.
QColor mix(const QColor &a, const QColor &b, double t);
// A colour lightened (f > 0) or darkened (f < 0) by a fraction toward white or black.
QColor shade(const QColor &c, double f);

// 4 x 4 ordered-dither threshold in (0, 1).
double bayer(int x, int y);
// Picks one of the shades for a tone t in 0..1, dithered between neighbours: no smooth gradients.
QColor ditherPick(const std::vector<QColor> &shades, double t, int x, int y);

// Hard-edged shapes: every pixel whose centre lies inside gets the colour, nothing is blended.
void fillRect(QImage &img, const QRect &r, const QColor &c);
void fillPolygon(QImage &img, const QPolygonF &poly, const QColor &c);
void fillEllipse(QImage &img, const QRectF &r, const QColor &c);
// A line of the given width (in pixels), hard-edged.
void drawLine(QImage &img, QPointF a, QPointF b, double width, const QColor &c);
void setPixel(QImage &img, int x, int y, const QColor &c);

// The same shapes with each pixel's colour chosen by a shader: dithered shading inside hard edges.
using Shader = std::function<QColor(int x, int y)>;
void shadePolygon(QImage &img, const QPolygonF &poly, const Shader &shader);
void shadeEllipse(QImage &img, const QRectF &r, const Shader &shader);

// A shader for a round lump lit from the upper left: tone from the position inside `r`, dithered
// over `shades` (darkest first).
Shader litFrom(const QRectF &r, const std::vector<QColor> &shades, double bias = 0.0);

// Keying rules. A colour that equals one of the key colours is nudged one step off it, so only
// deliberate see-through pixels carry a key.
QColor offKey(const QColor &c);
// Replaces every accidental key-colour pixel by its nudged twin.
void clearKeys(QImage &img);
// Turns every pixel with alpha below half into the key and every other into its opaque colour
// (nudged off any key): hard edges, no fringe.
QImage keyed(const QImage &argb, const QColor &key);
// An RGB32 copy of a picture drawn smoothly on a transparent layer, its soft edges settled onto
// `edge` before keying, so no pixel is blended with the key.
QImage keyedSoft(const QImage &argb, const QColor &key, const QColor &edge);

// Fills every key pixel that cannot reach the border through key pixels: no pinholes of
// see-through colour inside a drawn shape.
void sealHoles(QImage &img, const QColor &key, const QColor &fill);
// Draws a one-pixel outline on the key pixels that touch the drawn shape (4-neighbours), then
// seals the holes it closed.
void outlineShape(QImage &img, const QColor &key, const QColor &line);
// True when every key pixel is joined to the border through key pixels.
bool keyReachesBorder(const QImage &img, const QColor &key);

// Enlarges by whole pixels: no smoothing, every pixel becomes a crisp block.
QImage enlarged(const QImage &img, int scale);

// Pastes src onto dst at p, skipping the pixels that carry src's key.
void blitKeyed(QImage &dst, const QImage &src, QPoint p, const QColor &key);

} // namespace art
