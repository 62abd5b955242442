// HISCORES.DAT, the best-ten file: 40 lines of code page 1252 text, read and rewritten whole.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

#include <optional>
#include <stdexcept>

class QIODevice;

namespace records {

// One result of the list: four texts, each one line of the file.
struct HiscoreEntry {
    QString name;
    QString score;
    QString title;
    QString date;

    bool operator==(const HiscoreEntry &) const = default;
};

// A file that could not be opened, read or written, or a score line that is no whole number. The
// text is meant for the player: it names the file and says why.
class HiscoreError : public std::runtime_error {
public:
    explicit HiscoreError(const QString &text);
    QString text() const { return QString::fromUtf8(what()); }
};

// Cuts bytes into the file's lines: only CR ends a line and an LF right after it goes with it, a line
// keeps its first 255 characters, Ctrl-Z ends the file. Bytes may come in pieces of any size.
class LineSplitter {
public:
    // Takes the next bytes; false once nothing more is wanted (40 lines, or Ctrl-Z met).
    bool feed(QByteArrayView bytes);
    bool done() const { return m_done; }
    // The 40 lines, decoded; lines the bytes did not reach are empty.
    QStringList lines() const;

private:
    QList<QByteArray> m_lines;
    QByteArray m_current;
    bool m_afterCr = false;
    bool m_done = false;
};

class HiscoreFile {
public:
    static constexpr int kEntries = 10;
    static constexpr int kLinesPerEntry = 4;
    static constexpr int kLines = kEntries * kLinesPerEntry;
    static constexpr int kMaxLineLength = 255;
    // Reading stops here as if the file ended: no best-ten file is this long, and a runaway file
    // must not keep the game reading.
    static constexpr qint64 kMaxBytes = qint64(16) << 20;

    explicit HiscoreFile(const QString &fileName)
        : m_fileName(fileName)
    {}
    QString fileName() const { return m_fileName; }

    // Whether something of that name is there (a folder, a pipe or a dangling link counts: reading it
    // then fails).
    bool exists() const;

    // The 40 lines. Throws HiscoreError when the file cannot be opened or read, or is no regular file.
    QStringList read() const;
    // Replaces the file with these lines (40 expected), CR LF after each, as files::replace does: the
    // old file stays whole on any failure, and nothing but a regular file is replaced. Throws HiscoreError.
    void write(const QStringList &lines) const;
    // The ten default entries, written as a new file (LuoDATFile).
    void LuoDATFile() const { write(defaultLines()); }

    // Entry k (1..10)'s score line read as a whole number. Throws HiscoreError naming the line.
    qint32 score(const QStringList &lines, int entry) const;

    // The lines of bytes as the file gives them, for any bytes.
    static QStringList decode(QByteArrayView bytes);
    // The same from a device read piece by piece (at most kMaxBytes). Throws HiscoreError naming
    // fileName when the device fails.
    static QStringList readFrom(QIODevice &in, const QString &fileName);
    // The bytes written for these lines: each made safe for the format (see safeLine), in code page
    // 1252, followed by CR LF.
    static QByteArray encode(const QStringList &lines);

    // A text as it can stand on one line: CR and Ctrl-Z (which would end a line or the file) become
    // blanks, characters outside code page 1252 become "?", and it is cut to 255 characters. Texts
    // read from the file are left as they were.
    static QString safeLine(const QString &text);
    // A typed name as it is stored: every control character (CR, LF, Ctrl-Z, tab ...) a blank,
    // characters outside code page 1252 "?", at most 255 characters.
    static QString cleanName(const QString &typed);

    // A whole decimal number in 32 bits, optionally after "-"; nothing else (no blanks, no "+").
    static std::optional<qint32> parseScore(QStringView text);

    static QStringList defaultLines();
    static QList<HiscoreEntry> entries(const QStringList &lines);
    static QStringList lines(const QList<HiscoreEntry> &entries);

private:
    QString m_fileName;
};

} // namespace records
