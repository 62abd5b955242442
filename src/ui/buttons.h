// Push buttons and the 65 × 65 picture button of the shop.
#pragma once

#include "devicepixels.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QPushButton>
#include <QString>

#include <functional>

namespace ui {

// A plain push button with a caption. Clicking it (pointer, space, Enter when it has the focus, or
// click() from code) emits clicked() and runs the click handler.
//
// Enter presses the focused button itself, in any window. No button is ever a dialog's default
// button: Enter elsewhere in a dialog (in a text box, say) presses nothing.
class PushButton : public QPushButton {
    Q_OBJECT
public:
    explicit PushButton(QWidget *parent = nullptr, const QString &name = QString(), const QString &caption = QString());

    void setCaption(const QString &text) { setText(text); }
    QString caption() const { return text(); }

    // Replaces the previous click handler (an empty function removes it).
    void setOnClick(std::function<void()> handler);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    std::function<void()> m_onClick;
};

// Always 65 × 65. Shows its picture with a raised bevel while the pointer is over it (sunken while
// pressed), and its second picture, flat, while the pointer is elsewhere (the first one when no second
// is set). Pictures are drawn centred, unscaled. The hint is its tooltip.
//
// By keyboard: Tab and the arrow keys reach it (a click never gives it the focus, so a mouse player sees
// it as before); reached so, it is drawn as under the pointer with a focus frame and shows its hint, and
// Enter or Space presses it. An arrow moves to the nearest picture button beside it that way.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSize = 65;

    explicit PictureButton(QWidget *parent = nullptr, const QString &name = QString());

    void setPicture(const QPixmap &p);
    QPixmap picture() const { return m_picture; }
    void setPictureElsewhere(const QPixmap &p);
    QPixmap pictureElsewhere() const { return m_elsewhere; }

    void setHint(const QString &text) { setToolTip(text); }
    QString hint() const { return toolTip(); }

    void setOnClick(std::function<void()> handler);

    // Whether the pointer is over the button now (the state the drawing follows).
    bool isHovered() const { return m_hover; }

    QSize sizeHint() const override { return QSize(kSize, kSize); }

    // The nearest enabled picture button of the same parent in the arrow key's direction, or none.
    PictureButton *neighbour(Qt::Key arrow) const;
    // Whether it holds the focus, brought there by the keyboard (the look and the hint follow this).
    bool keyboardFocused() const { return m_keyboardFocus && hasFocus(); }

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;

private:
    void showHint();

    QPixmap m_picture;
    QPixmap m_elsewhere;
    ScaledPicture m_scaledPicture; // the two pictures for a scaled display, made at their first paint there
    ScaledPicture m_scaledElsewhere;
    bool m_hover = false;
    // A window taking the focus hands it to its first item: no player chose that.
    bool m_keyboardFocus = false;
    std::function<void()> m_onClick;
};

} // namespace ui
