// The desktop's requests to end the program (SIGTERM, SIGHUP, the session manager) as a close of the main window.
#include "endrequests.h"

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace ui {

namespace {

constexpr std::array<int, 2> kEndSignals{SIGTERM, SIGHUP};
std::array<struct sigaction, kEndSignals.size()> g_previous{};
int g_pipe[2] = {-1, -1};

// All a signal handler may safely do here: one byte into the pipe the event loop watches. The pipe
// does not block; when it is full, a request is waiting already.
void onEndSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

EndRequests::EndRequests(QWidget *mainWindow)
    : m_window(mainWindow)
{
    // Without the pipe the signals keep their default action: the program ends as it always would.
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &EndRequests::signalled);
        struct sigaction action = {};
        action.sa_handler = onEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < kEndSignals.size(); ++i)
            ::sigaction(kEndSignals[i], &action, &g_previous[i]);
    }
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, &EndRequests::sessionEnds);
        // Started from its launcher in the player's folder, the game is not restarted with the session:
        // the next start offers the kept game.
        connect(app, &QGuiApplication::saveStateRequest, this,
                [](QSessionManager &manager) { manager.setRestartHint(QSessionManager::RestartNever); });
        connect(app, &QCoreApplication::aboutToQuit, this, &EndRequests::closeBeforeQuit);
    }
}

EndRequests::~EndRequests()
{
    if (!m_notifier)
        return;
    for (std::size_t i = 0; i < kEndSignals.size(); ++i)
        ::sigaction(kEndSignals[i], &g_previous[i], nullptr);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void EndRequests::signalled()
{
    char bytes[16];
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {}
    request();
}

void EndRequests::sessionEnds(QSessionManager &)
{
    // Answered first: the session manager waits for the reply, not for the program to end.
    QTimer::singleShot(0, this, &EndRequests::request);
}

void EndRequests::request()
{
    if (m_underWay)
        return;
    m_underWay = true;
    const bool modalOpen = QApplication::activeModalWidget() != nullptr;
    if (m_window)
        m_window->close();
    if (modalOpen) {
        std::fflush(nullptr);
        std::_Exit(EXIT_SUCCESS);
    }
    QCoreApplication::quit();
}

void EndRequests::closeBeforeQuit()
{
    if (m_window && m_window->isVisible())
        m_window->close();
}

} // namespace ui
