// The player's folders from the environment and the user database.
#include "files/userfolders.h"

#include "files/reasons.h"
#include "files/regularfile.h"

#include <QDir>
#include <QFile>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace files {

namespace {

// A path the rules accept: absolute, and tidied so that "/home/x/" and "//" give no double slashes.
QString absoluteOrEmpty(const QString &path)
{
    if (!path.startsWith(u'/'))
        return {};
    return QDir::cleanPath(path);
}

} // namespace

QString homeFolder()
{
    const QString home = absoluteOrEmpty(QFile::decodeName(qgetenv("HOME")));
    if (!home.isEmpty())
        return home;
    // The user database's entry for the player; getpwuid_r keeps no shared state.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    QByteArray buffer(size > 0 ? qsizetype(size) : 16384, '\0');
    passwd entry{};
    passwd *found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), std::size_t(buffer.size()), &found) != 0 || !found
        || !found->pw_dir)
        return {};
    return absoluteOrEmpty(QFile::decodeName(found->pw_dir));
}

QString xdgFolder(const char *variable, const char *underHome)
{
    const QString given = absoluteOrEmpty(QFile::decodeName(qgetenv(variable)));
    if (!given.isEmpty())
        return given;
    if (!underHome)
        return {};
    const QString home = homeFolder();
    if (home.isEmpty())
        return {};
    return QDir::cleanPath(home + u'/' + QLatin1String(underHome));
}

QString configHome() { return xdgFolder("XDG_CONFIG_HOME", ".config"); }

QString dataHome() { return xdgFolder("XDG_DATA_HOME", ".local/share"); }

QString runtimeFolder() { return xdgFolder("XDG_RUNTIME_DIR", nullptr); }

void makeFolder(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    for (qsizetype slash = clean.indexOf(u'/', 1);; slash = clean.indexOf(u'/', slash + 1)) {
        const QByteArray part = QFile::encodeName(slash < 0 ? clean : clean.left(slash));
        struct stat st {};
        if (::stat(part.constData(), &st) != 0 && ::mkdir(part.constData(), 0700) != 0 && errno != EEXIST)
            throw FileError(reason(errno, Doing::Creating));
        if (slash < 0)
            return;
    }
}

} // namespace files
