// Opening for reading with a check of what was opened, and the replacing of a file by a finished copy.
#include "files/regularfile.h"

#include "files/reasons.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace files {

namespace {

QByteArray native(const QString &path) { return QFile::encodeName(path); }

// Closes the descriptor when it goes, unless released.
class Fd {
public:
    explicit Fd(int fd)
        : m_fd(fd)
    {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

bool isLink(const QByteArray &path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// What stands under a name when it is no file of the kind asked for.
FileError notAFile(const QString &why) { return FileError(why, FileError::Cause::NotAFile); }

// The reason for a failed open: a missing target of a link reads as such, not as a missing file.
FileError openFailure(const QByteArray &path, int error, Doing doing)
{
    if (error == ENOENT && isLink(path))
        return notAFile(danglingLink());
    return FileError(reason(error, doing));
}

// Where a write goes: the name itself, or the regular file its link points at in the same folder.
// `mode` is the existing file's permission bits, or -1 when there is none.
struct Target {
    QString path;
    int mode = -1;
};

Target writeTarget(const QString &path, Links links)
{
    const QByteArray name = native(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) {
        if (errno == ENOENT)
            return {path, -1};
        throw FileError(reason(errno, Doing::Writing));
    }
    if (S_ISREG(st.st_mode))
        return {path, int(st.st_mode & 07777)};
    if (!S_ISLNK(st.st_mode) || links == Links::Refuse)
        throw notAFile(notRegular(st.st_mode, false));
    // The link's own name takes the new file, as a missing one would: where it points is none of ours.
    if (links == Links::Replace)
        return {path, -1};
    if (::stat(name.constData(), &st) != 0)
        throw openFailure(name, errno, Doing::Writing);
    if (!S_ISREG(st.st_mode))
        throw notAFile(notRegular(st.st_mode, true));
    // Followed only within its folder: a link placed there must not let a store replace a file anywhere.
    const QFileInfo link(path);
    const QString target = link.canonicalFilePath();
    if (target.isEmpty() || QFileInfo(target).absolutePath() != QFileInfo(link.absolutePath()).canonicalFilePath())
        throw notAFile(linkOutOfFolder());
    return {target, int(st.st_mode & 07777)};
}

// Removes the copies a killed store left beside the file: only names of our own pattern, only regular
// files of ours that no store holds locked at the moment.
void removeUnfinished(const QString &folder, const QString &fileName)
{
    const QByteArray prefix = native(unfinishedPrefix(fileName));
    DIR *dir = ::opendir(native(folder).constData());
    if (!dir)
        return;
    constexpr int kRandom = 6;
    while (const dirent *e = ::readdir(dir)) {
        const QByteArray entry(e->d_name);
        if (!entry.startsWith(prefix) || entry.size() != prefix.size() + kRandom)
            continue;
        bool ours = true;
        for (char c : entry.mid(prefix.size()))
            ours = ours && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
        if (!ours)
            continue;
        const Fd fd(::openat(::dirfd(dir), entry.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st {};
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(::dirfd(dir), entry.constData(), 0);
    }
    ::closedir(dir);
}

// A new copy beside the file, made exclusively and locked while it is written.
int createUnfinished(const QString &folder, const QString &fileName, QByteArray *name, int mode)
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString random;
        for (int i = 0; i < 6; ++i)
            random += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
        *name = native(QDir(folder).filePath(unfinishedPrefix(fileName) + random));
        const int fd =
            ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode < 0 ? 0666 : mode);
        if (fd >= 0) {
            // Never waited for: a lock already on a copy this new means another game is removing it as
            // left over, and a name of its own is the way on.
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                ::close(fd);
                continue;
            }
            if (mode >= 0)
                ::fchmod(fd, mode_t(mode)); // the old file's permissions, whatever the umask
            return fd;
        }
        if (errno != EEXIST)
            throw FileError(reason(errno, Doing::Creating));
    }
    throw FileError(reason(EEXIST, Doing::Creating));
}

} // namespace

FileError::FileError(const QString &reason, Cause cause)
    : std::runtime_error(reason.toStdString())
    , m_cause(cause)
{}

bool present(const QString &path)
{
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0;
}

void openForReading(QFile &file, const QString &path, Links links)
{
    const QByteArray name = native(path);
    // Non-blocking: opening a pipe for reading would otherwise wait for a writer.
    const int noFollow = links != Links::Follow ? O_NOFOLLOW : 0;
    Fd fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | noFollow));
    if (fd.get() < 0 && noFollow && errno == ELOOP && isLink(name))
        throw notAFile(notRegular(S_IFLNK, false));
    if (fd.get() < 0)
        throw openFailure(name, errno, Doing::Reading);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        throw FileError(reason(errno, Doing::Reading));
    if (!S_ISREG(st.st_mode))
        throw notAFile(notRegular(st.st_mode, isLink(name)));
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    file.setFileName(path);
    if (!file.open(fd.get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        throw FileError(reason(file.error()));
    fd.release();
}

QByteArray readAll(const QString &path, Links links, qint64 limit)
{
    QFile file;
    openForReading(file, path, links);
    QByteArray data;
    char buffer[65536];
    for (;;) {
        if (limit >= 0 && (file.size() > limit || data.size() > limit))
            throw notAFile(tooLarge());
        errno = 0;
        const qint64 n = file.read(buffer, sizeof buffer);
        if (n < 0)
            throw FileError(readFailure(file, errno));
        if (n == 0)
            return data;
        data.append(buffer, n);
    }
}

QString readFailure(const QIODevice &device, int savedErrno)
{
    if (savedErrno != 0)
        return reason(savedErrno, Doing::Reading);
    if (const auto *f = qobject_cast<const QFileDevice *>(&device))
        return reason(f->error());
    return reason(QFileDevice::ReadError);
}

void remove(const QString &path)
{
    if (::unlink(native(path).constData()) != 0 && errno != ENOENT)
        throw FileError(reason(errno, Doing::Removing));
}

QString unfinishedPrefix(const QString &fileName) { return fileName + QStringLiteral(".kesken-"); }

void replace(const QString &path, const QByteArray &bytes, Links links)
{
    const Target target = writeTarget(path, links);
    const QFileInfo info(target.path);
    const QString folder = info.absolutePath();
    const QString fileName = info.fileName();
    // A file the player made read-only is not replaced, though the folder would allow it.
    if (target.mode >= 0 && ::faccessat(AT_FDCWD, native(target.path).constData(), W_OK, AT_EACCESS) != 0)
        throw FileError(reason(errno, Doing::Writing));

    removeUnfinished(folder, fileName);
    QByteArray copy;
    Fd fd(createUnfinished(folder, fileName, &copy, target.mode));
    const auto fail = [&](int error) {
        ::unlink(copy.constData());
        return FileError(reason(error, Doing::Writing));
    };
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd.get(), bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw fail(n < 0 ? errno : ENOSPC);
        done += n;
    }
    // On disk before it takes the old file's place: after a crash either the old or the new list is there.
    if (::fsync(fd.get()) != 0)
        throw fail(errno);
    if (::rename(copy.constData(), native(target.path).constData()) != 0)
        throw fail(errno);
    const Fd dir(::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
}

QString moveAside(const QString &path, const QString &ending, int count)
{
    const QByteArray from = native(path);
    struct stat st {};
    if (::lstat(from.constData(), &st) != 0)
        throw FileError(reason(errno, Doing::Reading));
    // The oldest copy is the one whose name changed longest ago: a rename sets the change time.
    QString oldest;
    struct timespec oldestTime {};
    for (int n = 1; n <= count; ++n) {
        const QString aside = path + ending + (n > 1 ? QString::number(n) : QString());
        const QByteArray to = native(aside);
        if (::lstat(to.constData(), &st) != 0) {
            if (errno != ENOENT)
                continue;
            // Not over a name that another program takes between the look and the move.
            if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
                return aside;
            if (errno == EEXIST)
                continue;
            if (errno != EINVAL && errno != ENOSYS)
                throw FileError(reason(errno, Doing::Writing));
            if (::rename(from.constData(), to.constData()) == 0) // a file system without that guard
                return aside;
            throw FileError(reason(errno, Doing::Writing));
        }
        if (S_ISDIR(st.st_mode))
            continue;
        const bool older = oldest.isEmpty() || st.st_ctim.tv_sec < oldestTime.tv_sec
            || (st.st_ctim.tv_sec == oldestTime.tv_sec && st.st_ctim.tv_nsec < oldestTime.tv_nsec);
        if (older) {
            oldest = aside;
            oldestTime = st.st_ctim;
        }
    }
    if (oldest.isEmpty())
        throw FileError(reason(EEXIST, Doing::Writing));
    // Takes the oldest copy's place in one step: its name never stands empty.
    if (::rename(from.constData(), native(oldest).constData()) != 0)
        throw FileError(reason(errno, Doing::Writing));
    return oldest;
}

} // namespace files
