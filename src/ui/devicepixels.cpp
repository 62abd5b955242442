// Painting in whole device pixels: the painter's device map, the pixel-art scaler and its prepared form.
#include "devicepixels.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ui {

namespace {

// Positions computed from whole logical pixels can be a hair off a whole device pixel.
constexpr qreal kEps = 1e-6;

// The device pixel where a logical point lands, rounded as Qt rounds a widget's area: an item's pixel
// art starts exactly where the device pixels Qt lets it paint begin.
QPoint place(const DeviceMap &map, QPoint to)
{
    const QPointF o = map.map(QPointF(to));
    return QPoint(qRound(o.x()), qRound(o.y()));
}

int deviceLength(int pixels, qreal scale) { return int(std::ceil(pixels * scale - kEps)); }

struct Tap {
    int index;    // source pixel along the axis
    float weight; // the share of the device pixel it covers
};

// For each device pixel along one axis, the source pixels it sees and how much of it each covers. The
// source is first made `whole` times larger with nearest neighbours; each of those pixels spans
// scale / whole device pixels, and a device pixel takes each one by the area it covers.
std::vector<std::vector<Tap>> axisTaps(int pixels, int whole, qreal scale, int out)
{
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(out));
    const qreal step = scale / whole;
    for (int big = 0; big < pixels * whole; ++big) {
        const qreal from = big * step;
        const qreal to = from + step;
        const int source = big / whole;
        for (int d = std::max(0, qFloor(from)); d < out && d < to; ++d) {
            const qreal share = std::min<qreal>(to, d + 1) - std::max<qreal>(from, d);
            if (share <= 0)
                continue;
            auto &list = taps[std::size_t(d)];
            if (!list.empty() && list.back().index == source)
                list.back().weight += float(share);
            else
                list.push_back({source, float(share)});
        }
    }
    return taps;
}

// Nearest neighbours only: every pixel becomes a whole x whole block.
QImage blocks(const QImage &source, const QRect &part, int whole)
{
    QImage out(part.width() * whole, part.height() * whole, source.format());
    for (int y = 0; y < out.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(source.constScanLine(part.y() + y / whole)) + part.x();
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = in[x / whole];
    }
    return out;
}

} // namespace

QRect DeviceMap::map(const QRect &r) const
{
    const int x0 = qRound(r.x() * scale + offset.x());
    const int y0 = qRound(r.y() * scale + offset.y());
    const int x1 = qRound((r.x() + r.width()) * scale + offset.x());
    const int y1 = qRound((r.y() + r.height()) * scale + offset.y());
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

std::optional<DeviceMap> scaledDeviceMap(const QPainter &p)
{
    const QTransform &t = p.deviceTransform();
    if (t.type() != QTransform::TxScale || t.m11() != t.m22() || t.m11() <= 0)
        return std::nullopt;
    return DeviceMap{t.m11(), QPointF(t.dx(), t.dy())};
}

QPoint pointerPixel(const QMouseEvent *event)
{
    QPointF p = event->position();
    const QPointF scene = event->scenePosition();
    // A position in whole pixels may be a rounded one: add back what the rounding of the window's
    // position took off (nothing when that position is whole too).
    if (p.x() == std::round(p.x()) && p.y() == std::round(p.y()))
        p += scene - QPointF(qRound(scene.x()), qRound(scene.y()));
    return QPoint(qFloor(p.x()), qFloor(p.y()));
}

DeviceSpace::DeviceSpace(QPainter &p)
    : m_painter(p)
    , m_world(p.worldTransform())
{
    // The device transform is the world transform followed by the painter's own move and scale to the
    // device; a world transform of its inverse before the present one cancels both.
    p.setWorldTransform(p.deviceTransform().inverted() * m_world);
}

DeviceSpace::~DeviceSpace() { m_painter.setWorldTransform(m_world); }

QImage scalePixelArt(const QImage &source, const QRect &part, qreal scale)
{
    const int whole = std::max(1, int(std::ceil(scale - kEps)));
    if (part.isEmpty())
        return QImage();
    if (std::abs(scale - whole) < kEps)
        return blocks(source, part, whole);

    const int outW = deviceLength(part.width(), scale);
    const int outH = deviceLength(part.height(), scale);
    const auto across = axisTaps(part.width(), whole, scale, outW);
    const auto down = axisTaps(part.height(), whole, scale, outH);

    // Across each source row first, then down: premultiplied, so see-through pixels weigh nothing.
    std::vector<float> rows(std::size_t(outW) * std::size_t(part.height()) * 4);
    for (int y = 0; y < part.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(source.constScanLine(part.y() + y)) + part.x();
        float *row = rows.data() + std::size_t(y) * std::size_t(outW) * 4;
        for (int x = 0; x < outW; ++x) {
            float a = 0, r = 0, g = 0, b = 0;
            for (const Tap &t : across[std::size_t(x)]) {
                const QRgb px = in[t.index];
                a += t.weight * float(qAlpha(px));
                r += t.weight * float(qRed(px));
                g += t.weight * float(qGreen(px));
                b += t.weight * float(qBlue(px));
            }
            row[4 * x] = a;
            row[4 * x + 1] = r;
            row[4 * x + 2] = g;
            row[4 * x + 3] = b;
        }
    }
    // An opaque picture stays opaque: a device pixel it covers in part takes the mean of that part, as
    // an opaque item must cover every device pixel Qt gives it.
    const bool opaqueSource = source.format() == QImage::Format_RGB32;
    QImage out(outW, outH, opaqueSource ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    bool opaque = true;
    auto level = [](float v) { return std::clamp(int(std::lround(v)), 0, 255); };
    for (int y = 0; y < outH; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < outW; ++x) {
            float a = 0, r = 0, g = 0, b = 0;
            for (const Tap &t : down[std::size_t(y)]) {
                const float *px = rows.data() + (std::size_t(t.index) * std::size_t(outW) + std::size_t(x)) * 4;
                a += t.weight * px[0];
                r += t.weight * px[1];
                g += t.weight * px[2];
                b += t.weight * px[3];
            }
            if (opaqueSource && a > 0) {
                const float toFull = 255 / a;
                a = 255;
                r *= toFull;
                g *= toFull;
                b *= toFull;
            }
            const int al = level(a);
            opaque = opaque && al == 255;
            line[x] = qRgba(std::min(level(r), al), std::min(level(g), al), std::min(level(b), al), al);
        }
    }
    // Fully covered: the same bits as RGB32, which is drawn as a plain copy.
    if (opaque && !opaqueSource)
        out.reinterpretAsFormat(QImage::Format_RGB32);
    return out;
}

bool ScaledPicture::ready(qint64 sourceKey, const Tiles &tiles, qreal scale) const
{
    return !m_scaled.isNull() && sourceKey == m_sourceKey && tiles == m_tiles && scale == m_scale;
}

void ScaledPicture::prepare(const QImage &source, qint64 sourceKey, const Tiles &tiles, qreal scale)
{
    m_sourceKey = sourceKey;
    m_tiles = tiles;
    m_scale = scale;
    m_slot = QSize(deviceLength(tiles.size.width(), scale), deviceLength(tiles.size.height(), scale));
    if (tiles.count == 1) {
        m_scaled = scalePixelArt(source, QRect(tiles.first, tiles.size), scale);
        return;
    }
    bool opaque = true;
    std::vector<QImage> parts;
    for (int i = 0; i < tiles.count; ++i) {
        parts.push_back(scalePixelArt(source, QRect(tiles.first + QPoint(i * tiles.step, 0), tiles.size), scale));
        opaque = opaque && parts.back().format() == QImage::Format_RGB32;
    }
    m_scaled = QImage(m_slot.width() * tiles.count, m_slot.height(),
                      opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    // An RGB32 pixel is a fully covered premultiplied one, so the slots take the bits as they are.
    for (int i = 0; i < tiles.count; ++i)
        for (int y = 0; y < m_slot.height(); ++y)
            std::copy_n(reinterpret_cast<const QRgb *>(parts[std::size_t(i)].constScanLine(y)), m_slot.width(),
                        reinterpret_cast<QRgb *>(m_scaled.scanLine(y)) + i * m_slot.width());
}

void ScaledPicture::draw(QPainter &p, const DeviceMap &map, const QRegion &region, int index, QPoint to) const
{
    if (m_scaled.isNull() || index < 0 || index >= m_tiles.count)
        return;
    const QPoint at = place(map, to);
    const QRect tile(at, m_slot);
    const QPoint slot(index * m_slot.width(), 0);
    DeviceSpace device(p);
    // Each piece of the region is its own source rectangle: no clip to set, and the raster engine
    // copies each on its fast path.
    for (const QRect &r : region) {
        const QRect piece = map.map(r) & tile;
        if (!piece.isEmpty())
            p.drawImage(piece.topLeft(), m_scaled, piece.translated(slot - at));
    }
}

void ScaledPicture::draw(QPainter &p, const DeviceMap &map, const QRegion &region, const QImage &source,
                         const Tiles &tiles, int index, QPoint to)
{
    if (!ready(source.cacheKey(), tiles, map.scale))
        prepare(source, source.cacheKey(), tiles, map.scale);
    draw(p, map, region, index, to);
}

namespace {

void drawUnscaled(QPainter &p, QPoint at, const QPixmap &pixmap) { p.drawPixmap(at, pixmap); }
void drawUnscaled(QPainter &p, QPoint at, const QImage &image) { p.drawImage(at, image); }
QImage asImage(const QPixmap &pixmap) { return pixmap.toImage(); }
const QImage &asImage(const QImage &image) { return image; }

// Both kinds of picture alike: the cache is keyed by the picture's own cache key, and the picture is
// converted only when the cache is made.
template <typename Picture>
void drawPixelArtOf(QPainter &p, const QRegion &region, const Picture &picture, QPoint at, ScaledPicture &cache,
                    const QRect &cut)
{
    const auto map = scaledDeviceMap(p);
    if (!map || picture.devicePixelRatio() != 1) {
        drawUnscaled(p, at, picture);
        return;
    }
    // Cut before scaling, so a pixel beyond the cut never shows in part.
    QRect part = picture.rect();
    if (cut.isValid())
        part &= cut.translated(-at);
    if (part.isEmpty())
        return;
    const ScaledPicture::Tiles tiles{part.topLeft(), part.size()};
    if (!cache.ready(picture.cacheKey(), tiles, map->scale)) {
        const QImage &img = asImage(picture);
        cache.prepare(
            img.convertToFormat(img.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32),
            picture.cacheKey(), tiles, map->scale);
    }
    cache.draw(p, *map, region, 0, at + part.topLeft());
}

} // namespace

void drawPixelArt(QPainter &p, const QRegion &region, const QPixmap &pixmap, QPoint at, ScaledPicture &cache,
                  const QRect &cut)
{
    drawPixelArtOf(p, region, pixmap, at, cache, cut);
}

void drawPixelArt(QPainter &p, const QRegion &region, const QImage &image, QPoint at, ScaledPicture &cache,
                  const QRect &cut)
{
    drawPixelArtOf(p, region, image, at, cache, cut);
}

void fillAligned(QPainter &p, const QRect &logical, const QColor &colour)
{
    const auto map = scaledDeviceMap(p);
    if (!map) {
        p.fillRect(logical, colour);
        return;
    }
    const QRect device = map->map(logical);
    DeviceSpace space(p);
    p.fillRect(device, colour);
}

} // namespace ui
