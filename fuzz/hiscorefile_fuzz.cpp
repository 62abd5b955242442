// Any bytes as HISCORES.DAT: the reader never crashes, hangs or reads past its input, and what it
// reads is what the writer can store and read back unchanged, in memory and through a file on disk.
#include "records/hiscorefile.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <charconv>
#include <cstdint>
#include <cstdlib>

using records::HiscoreFile;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

// The score rule told another way: what std::from_chars takes whole ("-" and digits, 32 bits).
std::optional<qint32> referenceScore(const QString &text)
{
    const QByteArray b = text.toUtf8();
    qint32 v = 0;
    const auto [end, ec] = std::from_chars(b.constData(), b.constData() + b.size(), v, 10);
    if (ec != std::errc() || end != b.constData() + b.size())
        return std::nullopt;
    return v;
}

// The folder the file of each input is written to, read back and rewritten in.
const QString &folder()
{
    static QTemporaryDir dir;
    check(dir.isValid());
    static const QString path = dir.path();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // A copy of exactly the input's size, so the address sanitizer sees any read past it.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = HiscoreFile::decode(bytes);

    check(lines.size() == HiscoreFile::kLines);
    for (const QString &l : lines) {
        check(l.size() <= HiscoreFile::kMaxLineLength);
        check(!l.contains(QLatin1Char('\r')) && !l.contains(QChar(26)));
        check(HiscoreFile::safeLine(l) == l);
        check(HiscoreFile::parseScore(l) == referenceScore(l));
    }

    // Read from a device piece by piece, and fed in two pieces split anywhere: the same lines.
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    check(HiscoreFile::readFrom(device, QStringLiteral("HISCORES.DAT")) == lines);
    const qsizetype cut = size ? qsizetype(data[0]) * qsizetype(size) / 256 : 0;
    records::LineSplitter split;
    split.feed(QByteArrayView(bytes).first(cut));
    split.feed(QByteArrayView(bytes).sliced(cut));
    check(split.lines() == lines);

    // Rewritten, the file reads back as it was read, in 40 lines of CR LF.
    const QByteArray written = HiscoreFile::encode(lines);
    check(written.count("\r\n") == HiscoreFile::kLines);
    check(HiscoreFile::decode(written) == lines);

    // The bytes as a file on disk, opened and read as the game does; then stored by the game and read
    // back: the same lines, and on disk exactly the bytes written.
    const QString path = QDir(folder()).filePath(QStringLiteral("HISCORES.DAT"));
    {
        QFile raw(path);
        check(raw.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(raw.write(bytes) == bytes.size());
    }
    const HiscoreFile file(path);
    check(file.exists());
    check(file.read() == lines);
    file.write(lines);
    check(file.read() == lines);
    {
        QFile back(path);
        check(back.open(QIODevice::ReadOnly));
        check(back.readAll() == written);
    }
    check(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
          == QStringList{QStringLiteral("HISCORES.DAT")});

    // The same bytes typed as a name are stored on one line.
    const QString name = HiscoreFile::cleanName(QString::fromUtf8(bytes));
    check(name.size() <= HiscoreFile::kMaxLineLength);
    const QByteArray stored = HiscoreFile::encode({name});
    check(stored.size() == name.size() + 2);
    check(stored.count('\r') == 1 && stored.indexOf('\n') == stored.size() - 1 && !stored.contains('\x1A'));
    return 0;
}
