// The modal dialog base, the error message box and screen centring.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;

namespace ui {

// Moves a top-level window so that its frame is centred on the primary screen.
void centerOnScreen(QWidget *w);

// Whether the window system has told the window's frame yet (it is known only once the window is
// on the screen under a window manager).
bool frameKnown(const QWidget *w);

// Runs `then` once the window manager has put its frame round the window (at once when it has).
void whenFramed(QWidget *w, std::function<void()> then);

// Runs `then` once, from the event loop, right after the window's next paint has gone to the screen.
void afterNextPaint(QWidget *w, std::function<void()> then);

// Centres the window now and once more when the window manager has put its frame round it, so the
// whole window, frame included, ends up in the middle.
void centerOnScreenWithFrame(QWidget *w);

// A fixed-size dialog window with a title bar and a close box only.
//
// Placing: the first showing centres the window on the screen; every later showing opens it where it
// was when it last closed (the top-left corner is kept, whatever the size is now).
//
// Closing: however it closes (a button calling closeModal/accept/reject, the close box, Escape, close()
// or hide() from code) the close handler runs once, then the window hides and showModal returns.
//
// Test seam: while a responder is installed, showModal does not wait in the event loop. It shows the
// window (so the show handler runs and the window has its place), calls the responder with it, and, if
// the responder left it open, closes it as if by its close box (result Rejected). The responder may
// click buttons or close the window; showModal then returns as if the player had done that. The
// responder is also called for dialogs opened from inside it (dispatch on objectName()).
class Dialog : public QDialog {
    Q_OBJECT
public:
    using Responder = std::function<void(Dialog &)>;

    explicit Dialog(QWidget *parent = nullptr, const QString &name = QString());

    // Shows the window modally; returns when it has closed, with its result code (Accepted, Rejected
    // or whatever closeModal was given). On a window that is already open it returns Rejected at once
    // and leaves that showing as it is.
    int showModal();
    // Closes the window with the result code (the same as done(code)).
    void closeModal(int result = Accepted) { done(result); }

    // Size of the area inside the frame; the window cannot be resized by the player.
    void setClientSize(int w, int h);
    // Outer size, frame and title bar included, where the window system tells it; the area inside is
    // the outer size less the frame. Without a known frame (before the first showing or without a
    // window manager) the inside takes the whole size.
    void setOuterSize(int w, int h);

    // Runs on every showing, before the window can take input (and before a responder).
    void setOnShow(std::function<void()> handler) { m_onShow = std::move(handler); }
    // Runs once on every closing, whatever closed it.
    void setOnClose(std::function<void()> handler) { m_onClose = std::move(handler); }

    // Escape closes the window like its close box (on by default).
    void setEscapeCloses(bool on) { m_escapeCloses = on; }

    // Whether the window has been shown at least once (and so keeps its place from now on).
    bool wasShown() const { return m_shownOnce; }

    static void setResponder(Responder r);
    static const Responder &responder();
    static bool hasResponder();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void placeForShowing();
    void giveBackTheKeyboard();
    void runClose();
    void applyOuterSize();

    std::function<void()> m_onShow;
    std::function<void()> m_onClose;
    bool m_shownOnce = false;
    bool m_closeRan = true;
    bool m_escapeCloses = true;
    QPoint m_lastPos;
    QSize m_outer;
};

// A message box with the application's title, a stop sign, the text and an OK button; it goes through
// the dialog responder like every other dialog (objectName "ErrorBox" for error reports).
class MessageBox : public Dialog {
    Q_OBJECT
public:
    explicit MessageBox(QWidget *parent = nullptr, const QString &name = QStringLiteral("MessageBox"));

    void setText(const QString &text);
    QString text() const;
    QPushButton *okButton() const { return m_ok; }

    // Shows the text modally with the given caption; returns when closed.
    static void showMessage(const QString &caption, const QString &text,
                            const QString &name = QStringLiteral("MessageBox"));

private:
    QLabel *m_icon = nullptr;
    QLabel *m_text = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace ui
