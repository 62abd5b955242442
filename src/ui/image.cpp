// Plain picture items: show a picture from the top-left corner, optionally sized to it.
#include "image.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

#include <stdexcept>

namespace ui {

Image::Image(QWidget *parent, const QString &name) : QWidget(parent)
{
    setObjectName(name);
}

void Image::setAutoSize(bool on)
{
    m_autoSize = on;
    if (on && !m_picture.isNull())
        resize(m_picture.deviceIndependentSize().toSize());
}

void Image::setPicture(const QPixmap &p)
{
    m_picture = p;
    if (m_autoSize && !p.isNull())
        resize(p.deviceIndependentSize().toSize());
    update();
}

void Image::loadFromFile(const QString &fileName)
{
    QImageReader reader(fileName);
    const QImage img = reader.read();
    if (img.isNull()) {
        const QString why = QFileInfo::exists(fileName) ? reader.errorString()
                                                        : QStringLiteral("File not found");
        throw std::runtime_error(QStringLiteral("%1: %2").arg(fileName, why).toStdString());
    }
    setPicture(QPixmap::fromImage(img));
}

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
