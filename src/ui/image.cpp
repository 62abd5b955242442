// Plain picture items: show a picture from the top-left corner, optionally sized to it.
#include "image.h"

#include "files/gamefiles.h"
#include "files/regularfile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace ui {

namespace {

uint32_t le(const QByteArray &d, int at, int n)
{
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | uchar(d[at + i]);
    return v;
}

// Whether a Windows bitmap holds fewer bytes than its own header says it has. Qt's reader fills what
// is missing with black, and a cut file would show as half a forest without a word.
bool bitmapCutShort(const QByteArray &d)
{
    const qint64 size = d.size();
    if (size < 18)
        return true;
    const qint64 declared = le(d, 2, 4);
    const qint64 pixelsAt = le(d, 10, 4);
    const qint64 infoSize = le(d, 14, 4);
    if (declared > size || 14 + infoSize > size)
        return true;
    qint64 width = 0, height = 0, bits = 0, compression = 0, imageSize = 0;
    if (infoSize == 12) { // the old OS/2 header
        width = le(d, 18, 2);
        height = le(d, 20, 2);
        bits = le(d, 24, 2);
    } else if (infoSize >= 40) {
        width = std::abs(int32_t(le(d, 18, 4)));
        height = std::abs(int32_t(le(d, 22, 4))); // negative: rows stored top-down
        bits = le(d, 28, 2);
        compression = le(d, 30, 4);
        imageSize = le(d, 34, 4);
    } else {
        return false; // a header Qt will refuse on its own
    }
    if (pixelsAt > size)
        return true;
    const qint64 left = size - pixelsAt;
    // Uncompressed rows (and bit-field ones) have a known length; packed ones say theirs.
    if (compression != 0 && compression != 3 && compression != 6)
        return imageSize > left;
    const qint64 row = (width * bits + 31) / 32 * 4;
    return height > 0 && row > left / height; // row * height > left, without overflowing
}

std::runtime_error pictureError(const QString &path, const QString &why)
{
    return std::runtime_error(QStringLiteral("Kuvaa %1 ei voi lukea: %2.").arg(path, why).toStdString());
}

// Reads the picture file; throws with the reason in Finnish.
QImage readPicture(const QString &fileName)
{
    const QString path = files::locate(fileName);
    const auto fail = [&path](const QString &why) { return pictureError(path, why); };
    QByteArray data;
    try {
        data = files::readAll(path);
    } catch (const files::FileError &e) {
        throw fail(e.reason());
    }
    if (data.isEmpty())
        throw fail(QStringLiteral("tiedosto on tyhjä"));
    if (data.startsWith("BM") && bitmapCutShort(data))
        throw fail(QStringLiteral("tiedosto loppuu kesken"));
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    const QImage img = reader.read();
    if (img.isNull())
        throw fail(reader.error() == QImageReader::UnsupportedFormatError
                       ? QStringLiteral("tiedosto ei ole kuva")
                       : QStringLiteral("kuvan tiedot ovat virheelliset"));
    return img;
}

QImage readCompact(const QString &fileName) { return compactPicture(readPicture(fileName)); }

// Pictures read ahead on a thread of their own, by the name they were asked for.
class Preloads {
public:
    static Preloads &instance()
    {
        static Preloads *p = new Preloads; // never destroyed: the thread is joined when a picture is taken
        return *p;
    }

    void start(const QStringList &names)
    {
        std::lock_guard<std::mutex> l(m_lock);
        if (m_thread.joinable())
            return;
        for (const QString &n : names)
            m_results[n];
        m_thread = std::thread([this, names] {
            for (const QString &n : names) {
                Result r;
                try {
                    r.picture = readCompact(n);
                } catch (const std::exception &e) {
                    r.error = e.what();
                }
                std::lock_guard<std::mutex> held(m_lock);
                m_results[n] = std::move(r);
            }
        });
    }

    // What was read for the name, once; false when it was not read ahead.
    bool take(const QString &name, QImage *picture, std::string *error)
    {
        std::lock_guard<std::mutex> l(m_lock);
        const auto it = m_results.find(name);
        if (it == m_results.end())
            return false;
        if (m_thread.joinable()) {
            // Everything is read by then; the pictures are few and read in a few milliseconds.
            m_lock.unlock();
            m_thread.join();
            m_lock.lock();
        }
        *picture = it->second.picture;
        *error = it->second.error;
        m_results.erase(it);
        return true;
    }

private:
    struct Result {
        QImage picture;
        std::string error;
    };
    std::mutex m_lock;
    std::thread m_thread;
    std::map<QString, Result> m_results;
};

} // namespace

// The smallest form that draws the same pixels. Pictures of the game's kind are pixel art of a few
// dozen colours: with a palette they take a quarter of their 32-bit size.
QImage compactPicture(const QImage &img)
{
    if (img.isNull() || img.hasAlphaChannel() || img.depth() < 24)
        return img;
    const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
    QImage indexed(rgb.size(), QImage::Format_Indexed8);
    QList<QRgb> table;
    // Colour to palette index: open addressing over a table four times the largest palette.
    constexpr uint32_t kSlots = 1024;
    std::array<QRgb, kSlots> keys{};
    std::array<int, kSlots> slot;
    slot.fill(-1);
    bool fits = true;
    for (int y = 0; y < rgb.height() && fits; ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *out = indexed.scanLine(y);
        QRgb last = 0;
        int lastIndex = -1;
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = in[x] | 0xff000000;
            if (c != last || lastIndex < 0) {
                uint32_t h = (c * 2654435761u) >> 22;
                while (slot[h] >= 0 && keys[h] != c)
                    h = (h + 1) % kSlots;
                if (slot[h] < 0) {
                    if (table.size() == 256) {
                        fits = false;
                        break;
                    }
                    keys[h] = c;
                    slot[h] = int(table.size());
                    table.append(c);
                }
                last = c;
                lastIndex = slot[h];
            }
            out[x] = uchar(lastIndex);
        }
    }
    if (!fits)
        return rgb.convertToFormat(QImage::Format_RGB888);
    indexed.setColorTable(table);
    indexed.setDotsPerMeterX(img.dotsPerMeterX());
    indexed.setDotsPerMeterY(img.dotsPerMeterY());
    return indexed;
}

Image::Image(QWidget *parent, const QString &name)
    : QWidget(parent)
{
    setObjectName(name);
}

void Image::setAutoSize(bool on)
{
    m_autoSize = on;
    if (on && !m_picture.isNull())
        resize(m_picture.deviceIndependentSize().toSize());
}

void Image::setPicture(const QImage &p)
{
    m_picture = p;
    if (m_autoSize && !p.isNull())
        resize(p.deviceIndependentSize().toSize());
    update();
}

void Image::loadFromFile(const QString &fileName)
{
    QImage picture;
    std::string error;
    if (!Preloads::instance().take(fileName, &picture, &error))
        picture = readCompact(fileName);
    else if (!error.empty())
        throw std::runtime_error(error);
    setPicture(picture);
}

void Image::checkReadable(const QString &fileName)
{
    const QString path = files::locate(fileName);
    QFile file;
    try {
        files::openForReading(file, path);
    } catch (const files::FileError &e) {
        throw pictureError(path, e.reason());
    }
    if (file.size() == 0)
        throw pictureError(path, QStringLiteral("tiedosto on tyhjä"));
}

void Image::preload(const QStringList &fileNames) { Preloads::instance().start(fileNames); }

void Image::paintEvent(QPaintEvent *e)
{
    if (m_picture.isNull())
        return;
    QPainter p(this);
    // On a scaled display the picture is pixel art, cut at the item's edges first.
    drawPixelArt(p, e->region(), m_picture, QPoint(0, 0), m_scaled, rect());
}

void Image::mousePressEvent(QMouseEvent *e)
{
    m_pressed = e->button() == Qt::LeftButton;
    if (m_onDown)
        m_onDown(e->button(), e->position().toPoint().x(), e->position().toPoint().y());
}

void Image::mouseReleaseEvent(QMouseEvent *e)
{
    const bool click = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_pressed = false;
    if (click) {
        if (m_onClick)
            m_onClick();
        emit clicked();
    }
}

void Image::mouseMoveEvent(QMouseEvent *e)
{
    if (m_onMove)
        m_onMove(e->position().toPoint().x(), e->position().toPoint().y());
}

} // namespace ui
