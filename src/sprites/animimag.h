// TAnimImage: one frame of a horizontal strip, stepped by a timer of its own while it can be seen.
#pragma once

#include "ui/devicepixels.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace ui {
class Timer;
}

enum DirectionSet { DForward = 0, DBackward = 1 };

class TAnimImage : public QWidget {
    Q_OBJECT
public:
    using MouseMoveHandler = std::function<void(QWidget *sender, Qt::KeyboardModifiers shift, int x, int y)>;
    using MouseButtonHandler =
        std::function<void(QWidget *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)>;
    using NotifyHandler = std::function<void(QWidget *sender)>;

    // 105 x 105, empty strip of one frame, 10 ms, still, forward, visible with its parent.
    explicit TAnimImage(QWidget *parent = nullptr);

    // Copies the strip; then StripChanged.
    void SetPicture(const QImage &strip);
    const QImage &Picture() const { return m_picture; }

    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool on);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool on);
    bool Center() const { return m_center; }
    void SetCenter(bool on);
    int ImageCount() const { return m_imageCount; }
    void SetImageCount(int count);
    int Interval() const { return m_interval; }
    void SetInterval(int ms);
    bool Continuous() const { return m_frameTimer != nullptr; }
    void SetContinuous(bool on);
    DirectionSet Direction() const { return m_direction; }
    void SetDirection(DirectionSet direction);

    int CurrentFrame() const { return m_currentFrame; }
    void SetCurrentFrame(int frame) { m_currentFrame = frame; }

    // The frame timer; exists exactly while Continuous is on, and ticks only while the control is
    // visible and its window in sight: a sprite nobody can see has no frame to show, and its ticks
    // would only wake the program.
    ui::Timer *FrameTimer() const { return m_frameTimer; }
    // Whether the window can be seen (not minimised, not covered); in sight unless told otherwise.
    void SetInSight(bool on);

    // Re-reads the frame size: AutoSize, opacity to the parent, repaint.
    void StripChanged();
    // One tick of the frame timer.
    void StepFrame();

    // Draws the control's pixels within region (its own coordinates) on a painter whose origin is the
    // control's top-left: what its paint event does, also for composing a scene off the screen.
    void PaintTo(QPainter &painter, const QRegion &region) const;

    MouseMoveHandler OnMouseMove;
    MouseButtonHandler OnMouseDown;
    MouseButtonHandler OnMouseUp;
    NotifyHandler OnClick;
    NotifyHandler OnDblClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int frameWidth() const { return m_picture.width() / m_imageCount; }
    // Where the current frame goes in the control's own coordinates; empty when there is no frame.
    QRect frameRect() const;
    void updateOpacity();
    void updateFrameTimer();
    // The pixels (within a frame) where frame `to` differs from frame `from`; the whole frame when
    // either lies beyond the strip.
    QRect changeBetween(int from, int to) const;

    QImage m_picture;
    QImage m_prepared;                                   // m_picture as opaque RGB32, so a paint never converts
    mutable ui::ScaledPicture m_scaled;                  // every frame of m_prepared for a scaled display
    mutable std::vector<std::optional<QRect>> m_changes; // changeBetween, by from * count + to
    bool m_autoSize = false;
    bool m_stretch = false;
    bool m_center = false;
    int m_currentFrame = 0;
    int m_interval = 10;
    int m_imageCount = 1;
    ui::Timer *m_frameTimer = nullptr;
    DirectionSet m_direction = DForward;
    bool m_pressed = false;
    bool m_inSight = true;
};
