// The desktop's requests to end the program (SIGTERM, SIGHUP, the session manager) as a close of the main window.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QSessionManager;
class QSocketNotifier;

namespace ui {

// A logout, a shutdown or `kill` ends the program the way the player's close box does: the main window
// is closed, so its close handler keeps what a close keeps, and the program quits. SIGTERM and SIGHUP
// are caught through a pipe the handler only writes a byte to (nothing else is safe in a signal
// handler) and answered from the event loop; the session manager's request to save (an X11 logout)
// is answered the same way once the reply to it is on its way. A quit asked for by the window system
// itself closes the main window first too.
//
// With a modal window open (the shop, a question) the program quits right after the main window's
// close: the modal window's own event loop would otherwise return into the middle of what it was
// doing, and a question left unanswered must not be answered for the player.
//
// One at a time per program; the signals' default actions are back once it is gone.
class EndRequests : public QObject {
    Q_OBJECT
public:
    explicit EndRequests(QWidget *mainWindow);
    ~EndRequests() override;
    EndRequests(const EndRequests &) = delete;
    EndRequests &operator=(const EndRequests &) = delete;

    // Closes the main window as its close box does and quits; a second request while one is under way
    // does nothing. What a caught signal and the session manager lead to.
    void request();

private:
    void signalled();
    void sessionEnds(QSessionManager &manager);
    void closeBeforeQuit();

    QPointer<QWidget> m_window;
    QSocketNotifier *m_notifier = nullptr;
    bool m_underWay = false;
};

} // namespace ui
