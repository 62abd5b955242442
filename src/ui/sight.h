// Whether a top-level window can be seen: on the screen, not minimised, not wholly covered.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QWindow>

#include <functional>

class QWidget;

namespace ui {

// Tells when the window comes into sight and goes out of it: hidden, minimised (or otherwise taken off
// the screen by the window system) or, on X11, covered whole by other windows. What only draws (the
// animations' frames) rests while the window is out of sight.
class Sight : public QObject, public QAbstractNativeEventFilter {
public:
    Sight(QWidget *window, std::function<void(bool inSight)> changed);
    ~Sight() override;

    bool inSight() const { return m_inSight; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    // Once the window system's window exists: its exposure, and on X11 its visibility.
    void watchNativeWindow();
    void update();

    QWidget *m_window;
    std::function<void(bool)> m_changed;
    QPointer<QWindow> m_watched; // the window system's window goes before the widget
    unsigned m_xWindow = 0;      // the X11 window whose visibility is asked for
    bool m_covered = false;
    bool m_inSight = false;
};

} // namespace ui
