// One copy of the program at a time in a folder; a later copy brings the first one forward instead.
#include "singlecopy.h"

#include "application.h"
#include "dialog.h"

#include <QApplication>
#include <QByteArray>
#include <QSocketNotifier>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace ui {

namespace {

// The first copy's mailbox: a socket in the abstract namespace (no file anywhere), named after the
// user and the working folder's device and inode, so any path to the same folder finds it.
struct Channel {
    sockaddr_un address = {};
    socklen_t length = 0;
};

bool channelOfWorkingFolder(Channel &c)
{
    struct stat folder = {};
    if (::stat(".", &folder) != 0)
        return false;
    const QByteArray name = "kaatola-" + QByteArray::number(::getuid()) + '-' + QByteArray::number(folder.st_dev) + '-'
        + QByteArray::number(folder.st_ino);
    c.address.sun_family = AF_UNIX;
    // The leading zero byte puts the name in the abstract namespace.
    std::memcpy(c.address.sun_path + 1, name.constData(), std::size_t(name.size()));
    c.length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + std::size_t(name.size()));
    return true;
}

int openChannel() { return ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0); }

// O_NONBLOCK: a pipe under the name does not make the start wait for a writer. O_NOFOLLOW: a link is
// not followed. A folder the player may only read still gives a lock on a file that is there.
int openLockFile(const char *name)
{
    constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    int fd = ::open(name, O_RDWR | O_CREAT | flags, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(name, O_RDONLY | flags);
    if (fd < 0)
        return -1;
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

SingleCopy::SingleCopy(const char *lockFile)
{
    m_lock = openLockFile(lockFile);
    if (m_lock < 0)
        return;
    if (::flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        m_standing = errno == EWOULDBLOCK ? Standing::AlreadyRunning : Standing::Unlocked;
        ::close(m_lock);
        m_lock = -1;
        return;
    }
    m_standing = Standing::First;
    // Without the mailbox (its name taken by someone else) the game plays on; it is only not brought forward.
    Channel c;
    if (channelOfWorkingFolder(c) && (m_channel = openChannel()) >= 0
        && ::bind(m_channel, reinterpret_cast<const sockaddr *>(&c.address), c.length) != 0) {
        ::close(m_channel);
        m_channel = -1;
    }
}

SingleCopy::~SingleCopy()
{
    delete m_notifier;
    if (m_channel >= 0)
        ::close(m_channel);
    if (m_lock >= 0)
        ::close(m_lock); // the lock goes with it; the file stays, for the next copy to lock
}

void SingleCopy::bringForwardOnAsk(QWidget *mainWindow)
{
    m_window = mainWindow;
    if (m_channel < 0 || m_notifier)
        return;
    m_notifier = new QSocketNotifier(m_channel, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SingleCopy::asked);
}

void SingleCopy::asked()
{
    char message[64];
    while (::recv(m_channel, message, sizeof message, 0) >= 0) {}
    if (!m_window)
        return;
    m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_window->raise();
    m_window->activateWindow();
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

int SingleCopy::tellAlreadyRunning(int &argc, char **argv)
{
    Channel c;
    const int s = channelOfWorkingFolder(c) ? openChannel() : -1;
    if (s >= 0) {
        static const char forward[] = "forward";
        ::sendto(s, forward, sizeof forward - 1, 0, reinterpret_cast<const sockaddr *>(&c.address), c.length);
        ::close(s);
    }
    std::fprintf(stderr, "%s\n", qPrintable(runningText()));
    std::fflush(stderr);
    Application app(argc, argv);
    MessageBox::showMessage(Application::title(), runningText());
    return 0;
}

QString SingleCopy::runningText() { return QStringLiteral("%1 on jo käynnissä.").arg(Application::title()); }

} // namespace ui
