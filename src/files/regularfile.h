// Files read and written only as regular files: never waiting on a pipe or a device, never writing through a link.
#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

class QFile;
class QIODevice;

namespace files {

// A file operation that failed. reason() is the Finnish reason without the file's name, for the
// caller's own sentence: "levy on täynnä". cause() tells a file that may be whole but could not be
// read or written (no permission, a read error, a full disk) from something under the name that is no
// file of its kind (not a regular file, a link not followed, larger than any of its kind).
class FileError : public std::runtime_error {
public:
    enum class Cause { System, NotAFile };
    explicit FileError(const QString &reason, Cause cause = Cause::System);
    QString reason() const { return QString::fromUtf8(what()); }
    Cause cause() const { return m_cause; }

private:
    Cause m_cause;
};

// Whether anything stands under the name: a folder, a pipe, a link whose target is missing.
bool present(const QString &path);

// Whether a link under the name is followed to its file, or refused as no regular file of its own.
// Replace (for a write only): the link itself gives its name to the new file, and its target is never
// touched, for a file that is read with links refused.
enum class Links { Follow, Refuse, Replace };

// Opens a regular file, or a link to one, for reading. A pipe, a device, a socket or a folder fails
// at once instead of making the game wait for a writer that never comes. Throws FileError.
void openForReading(QFile &file, const QString &path, Links links = Links::Follow);
// The whole of a regular file, opened as openForReading does; a file longer than `limit` bytes (when
// given) fails as too large before more of it is read. Throws FileError.
QByteArray readAll(const QString &path, Links links = Links::Follow, qint64 limit = -1);
// Why a read from `device` failed; `savedErrno` is errno right after the failed read (0: unknown).
QString readFailure(const QIODevice &device, int savedErrno);

// Replaces the file with `bytes`. The new contents go to a copy beside it that takes the file's place
// only when complete and on disk, so a failure or a kill leaves the old file whole; copies left by a
// killed store are removed first. Written are only a regular file or a missing one; a link, when
// followed, only when its target is a regular file in the link's own folder, and then the target is
// replaced and the link stays; a refused link stays as it is. An existing file without write
// permission stays as it is; with Links::Replace a link is replaced as a missing file would be made,
// its target untouched. Nothing here waits on a lock. Throws FileError.
void replace(const QString &path, const QByteArray &bytes, Links links = Links::Follow);

// Takes the name out of its folder: a link goes, never its target. A name already gone is no failure.
// Throws FileError when it still stands (a folder that is not the player's to change, a sticky folder
// and another's file), and it then stands as it was.
void remove(const QString &path);

// The start of the names of the unfinished copies beside `fileName` (its own name, no folder).
QString unfinishedPrefix(const QString &fileName);

// Moves what stands under `path` out of the way, to `path + ending`, else `ending2` … `ending<count>`:
// an earlier copy keeps its name and this one takes the first free one, so the names are taken in
// order. When all are taken, the copy moved aside longest ago gives up its name to this one. Only the
// name is moved, never a link's target, and nothing is ever moved over a folder or over a name that
// comes free meanwhile. Returns the name it now has; throws FileError when it could not be moved, and
// it then stands where it was.
QString moveAside(const QString &path, const QString &ending, int count);

} // namespace files
