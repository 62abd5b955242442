// Painting in whole device pixels on scaled displays: pixel art kept crisp, edges that meet without seams.
#pragma once

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QRegion>

#include <optional>

namespace ui {

// Where a painter puts logical points on its device: p lands on p * scale + offset.
struct DeviceMap {
    qreal scale = 1;
    QPointF offset;

    QPointF map(QPointF p) const { return p * scale + offset; }
    // The device pixels a logical rectangle covers, rounded as Qt rounds a widget's area and its paint
    // region: a widget's pixels are exactly the ones Qt lets it paint, and neighbours share no pixel.
    QRect map(const QRect &r) const;
};

// The map of a painter that scales (equally both ways, not by 1) and moves; none for a painter that
// draws logical pixels one to one on device pixels, or turns or shears them: ordinary drawing suits those.
std::optional<DeviceMap> scaledDeviceMap(const QPainter &p);

// The logical pixel under the pointer, in the receiving widget's coordinates. Qt gives a widget the
// pointer's position rounded to whole logical pixels; on a scaled display that moves the right and
// lower half of each pixel into the next one (at scale 2, the second device column of a pixel). The
// event's position in its window keeps the fraction, so the pixel is the one the pointer's device
// pixel shows. Without a scale, and for events made with a position of their own, it is the position.
QPoint pointerPixel(const QMouseEvent *event);

// While it lives, the painter draws in device pixels from the device's own origin.
class DeviceSpace {
public:
    explicit DeviceSpace(QPainter &p);
    ~DeviceSpace();
    DeviceSpace(const DeviceSpace &) = delete;
    DeviceSpace &operator=(const DeviceSpace &) = delete;

private:
    QPainter &m_painter;
    QTransform m_world;
};

// Fills a logical rectangle; on a scaled display exactly its device pixels as DeviceMap::map rounds
// them, so a one-pixel line and the items beside it meet without a gap.
void fillAligned(QPainter &p, const QRect &logical, const QColor &colour);

// Pixel art for a scale that is not 1: the part of source (RGB32 or premultiplied ARGB32) is made
// larger by the next whole factor with nearest neighbours, then averaged down over the area of each
// device pixel to the scale itself. At a whole scale every pixel becomes a square block; at 1.5 every
// pixel keeps its size and a pixel boundary inside a device pixel gives that device pixel the two
// colours' mix, so patterns of single pixels stay even instead of turning into stripes. The result is
// ceil(size * scale) device pixels each way. Where the picture covers a last row or column only in part,
// a premultiplied picture takes that part as alpha and an RGB32 one, opaque, the mean of what it covers.
// The result is RGB32 when every pixel is opaque.
QImage scalePixelArt(const QImage &source, const QRect &part, qreal scale);

// The scaled form of a picture's equal tiles (one picture, or the frames of a strip) for one scale,
// made when the picture or the scale changes and kept for every paint after: a paint allocates nothing.
// Each tile is scaled on its own, so the frames of a strip never bleed into each other. A tile starts on
// the device pixel where Qt's area of the item starts, so every item's pixels lie on one grid with
// the background's: a piece of the background drawn at an even distance from it matches it exactly.
class ScaledPicture {
public:
    struct Tiles {
        QPoint first; // top-left of tile 0 in the source
        QSize size;
        int step = 0; // columns from one tile to the next
        int count = 1;

        bool operator==(const Tiles &) const = default;
    };

    // Draws tile `index` of source with its logical top-left at `to`, only within region (logical);
    // makes the scaled form first when the source (by its cache key), the tiles or the scale differ
    // from the last time.
    void draw(QPainter &p, const DeviceMap &map, const QRegion &region, const QImage &source, const Tiles &tiles,
              int index, QPoint to);

    // The same in two steps, for a picture held in another form (a pixmap) that is converted only when
    // the scaled form must be made again.
    bool ready(qint64 sourceKey, const Tiles &tiles, qreal scale) const;
    void prepare(const QImage &source, qint64 sourceKey, const Tiles &tiles, qreal scale);
    void draw(QPainter &p, const DeviceMap &map, const QRegion &region, int index, QPoint to) const;

    // Lets the scaled form go (the next draw makes it again).
    void clear() { m_scaled = QImage(); }
    // The scaled form as last made, tile after tile.
    const QImage &scaled() const { return m_scaled; }

private:
    QImage m_scaled;
    qint64 m_sourceKey = 0;
    Tiles m_tiles;
    qreal m_scale = 0;
    QSize m_slot; // the device size of one scaled tile
};

// Draws a pixmap unscaled with its top-left at logical `at`, cut at logical `cut` when that is valid,
// within region: as it is without a scale, as pixel art through `cache` on a scaled display.
void drawPixelArt(QPainter &p, const QRegion &region, const QPixmap &pixmap, QPoint at, ScaledPicture &cache,
                  const QRect &cut = QRect());
// The same for a picture held as an image (of any format, a palette one too).
void drawPixelArt(QPainter &p, const QRegion &region, const QImage &image, QPoint at, ScaledPicture &cache,
                  const QRect &cut = QRect());

} // namespace ui
