// TTranImage: a picture with one see-through colour, the sprite of the forest.
#pragma once

#include "ui/colors.h"
#include "ui/devicepixels.h"

#include <QImage>
#include <QWidget>

#include <functional>

class TTranImage : public QWidget {
    Q_OBJECT
public:
    using MouseMoveHandler = std::function<void(QWidget *sender, Qt::KeyboardModifiers shift, int x, int y)>;
    using MouseButtonHandler =
        std::function<void(QWidget *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)>;

    // 30 x 30, empty picture, silver see-through, visible with its parent.
    explicit TTranImage(QWidget *parent = nullptr);

    // Copies the picture and takes its size (a dimension of 0 becomes 30).
    void SetBitMap(const QImage &picture);
    // Copies the picture and keeps the control's size, as a window's stored picture is read.
    void LoadBitMap(const QImage &picture);
    const QImage &BitMap() const { return m_bitmap; }

    ui::TColor TransparentColor() const { return m_transparentColor; }
    void SetTransparentColor(ui::TColor color);

    // Whether the last pointer move over the control was on a drawn pixel.
    bool CursorOverImage() const { return m_cursorOverImage; }
    // The test behind CursorOverImage, for a point in the control's own coordinates.
    bool PointOnImage(int x, int y) const;
    // The keyboard points at the picture: CursorOverImage holds until the pointer moves over the control.
    void PointAtImage() { m_cursorOverImage = true; }

    // Draws the control's pixels within region (its own coordinates) on a painter whose origin is the
    // control's top-left: what its paint event does, also for composing a scene off the screen.
    void PaintTo(QPainter &painter, const QRegion &region) const;

    // Events; CursorOverImage is already up to date when OnMouseMove runs.
    MouseMoveHandler OnMouseMove;
    MouseButtonHandler OnMouseDown;
    MouseButtonHandler OnMouseUp;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void prepare();

    QImage m_bitmap;
    QImage m_prepared; // m_bitmap ready to draw: see-through pixels clear, or opaque for a system colour
    mutable ui::ScaledPicture m_scaled; // m_prepared for a scaled display, made at its first paint there
    ui::TColor m_transparentColor = ui::clSilver;
    bool m_cursorOverImage = false;
};
