// Plain picture items: show a picture from the top-left corner, optionally sized to it.
#pragma once

#include "devicepixels.h"

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace ui {

// The smallest form that draws the same pixels: with a palette when the picture has at most 256
// colours, else as 24-bit colour when it is opaque; a picture with alpha stays as it is.
QImage compactPicture(const QImage &picture);

// Draws its picture unscaled from the top-left corner, cut at its own edges; the rest is transparent.
class Image : public QWidget {
    Q_OBJECT
public:
    explicit Image(QWidget *parent = nullptr, const QString &name = QString());

    // With auto-size on, the item takes the picture's width and height at every setPicture.
    void setAutoSize(bool on);
    bool autoSize() const { return m_autoSize; }

    void setPicture(const QImage &p);
    void setPicture(const QPixmap &p) { setPicture(p.toImage()); }
    const QImage &picture() const { return m_picture; }
    void clear() { setPicture(QImage()); }

    // Reads a picture file (BMP or any format Qt reads), from the working folder or else from beside
    // the program. When it cannot be read (missing, no permission, a folder, empty, not a picture,
    // cut short, broken) throws std::runtime_error with a Finnish text naming the file and the reason,
    // and leaves the picture as it was. The picture is held in the smallest form that draws the same
    // pixels: with a palette when it has at most 256 colours, as 24-bit colour when it is opaque.
    void loadFromFile(const QString &fileName);

    // Whether the picture file can be opened, without reading the picture: throws as loadFromFile
    // does when it is missing, no regular file, unreadable or empty. For a picture read later.
    static void checkReadable(const QString &fileName);

    // Starts reading the named files on a thread of their own; a later loadFromFile of one of these
    // names takes what was read (waiting for it if need be), with the same result or error it would
    // have had. Each name is read ahead once.
    static void preload(const QStringList &fileNames);

    // Handlers get the pointer position in the item's own coordinates.
    void setOnClick(std::function<void()> handler) { m_onClick = std::move(handler); }
    void setOnMouseMove(std::function<void(int x, int y)> handler) { m_onMove = std::move(handler); }
    void setOnMouseDown(std::function<void(Qt::MouseButton, int x, int y)> handler) { m_onDown = std::move(handler); }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    QImage m_picture;
    ScaledPicture m_scaled; // m_picture for a scaled display, made at its first paint there
    bool m_autoSize = false;
    bool m_pressed = false;
    std::function<void()> m_onClick;
    std::function<void(int, int)> m_onMove;
    std::function<void(Qt::MouseButton, int, int)> m_onDown;
};

} // namespace ui
