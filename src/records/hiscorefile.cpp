// Reading and writing HISCORES.DAT.
#include "records/hiscorefile.h"

#include "files/reasons.h"
#include "files/regularfile.h"

#include <QFile>
#include <QIODevice>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace records {

namespace {

// Turns the bytes of the best-ten file into 40 lines of text and back, and reads score lines as
// numbers. Reading feeds blocks from a device to LineSplitter, which gathers raw bytes and decodes
// them only when the lines are asked for; the lines are then grouped by four into entries. Writing
// goes the other way: entries are flattened to lines, and each line is made to fit the format
// before the file is replaced as a whole. File failures are rethrown as HiscoreError with a text
// for the player.
constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kCtrlZ = 26;
constexpr const char *kCodePage = "windows-1252";

HiscoreError readError(const QString &fileName, const QString &reason)
{
    // Both values go in with a single arg call, so a "%2" inside a file name is not taken for a
    // placeholder.
    return HiscoreError(QStringLiteral("Tiedostoa %1 ei voi lukea: %2").arg(fileName, reason));
}

HiscoreError writeError(const QString &fileName, const QString &reason)
{
    return HiscoreError(QStringLiteral("Tiedostoon %1 ei voi kirjoittaa: %2").arg(fileName, reason));
}

QStringDecoder decoder()
{
    QStringDecoder d(kCodePage);
    // An encoding Qt does not know gives an invalid decoder rather than an exception, so it has to
    // be asked here.
    if (!d.isValid())
        throw HiscoreError(QStringLiteral("Merkistö %1 ei ole käytettävissä.").arg(QLatin1String(kCodePage)));
    return d;
}

QStringEncoder encoder()
{
    QStringEncoder e(kCodePage);
    if (!e.isValid())
        throw HiscoreError(QStringLiteral("Merkistö %1 ei ole käytettävissä.").arg(QLatin1String(kCodePage)));
    return e;
}

// Whether the code point has a byte of its own in code page 1252. The codec puts a Ctrl-Z in place
// of a character it cannot write, which would end the file early, so such characters never reach it.
bool inCodePage(char32_t cp)
{
    if (cp < 0x80)
        return true;
    // The 256 characters the codec reads, asked of the codec once.
    static const QList<uint> table = [] {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        // If this throws, the static table stays uninitialised and the next call builds it again.
        QStringDecoder d = decoder();
        QList<uint> cps = QString(d(all)).toUcs4();
        // Byte order is not code point order: byte 0x80 reads as the euro sign, U+20AC. The binary
        // search below needs the sorted list.
        std::sort(cps.begin(), cps.end());
        return cps;
    }();
    return std::binary_search(table.begin(), table.end(), uint(cp));
}

// Every code point for which `keep` is false becomes a blank, and every one outside code page 1252 a "?".
template <typename Keep>
QString mapCodePoints(const QString &text, Keep keep)
{
    QString out;
    out.reserve(text.size());
    // Going by code points rather than UTF-16 units turns a character stored as a surrogate pair
    // into one "?", not two.
    for (char32_t cp : text.toUcs4()) {
        if (!keep(cp))
            out += QLatin1Char(' ');
        else if (!inCodePage(cp))
            out += QLatin1Char('?');
        else
            out += QString::fromUcs4(&cp, 1);
    }
    return out;
}

// A text shown in a message: control characters as "?", and not too long to read.
QString printable(const QString &text)
{
    QString out;
    for (QChar c : text)
        out += (c.category() == QChar::Other_Control) ? QLatin1Char('?') : c;
    constexpr int kShown = 40;
    if (out.size() > kShown)
        out = out.left(kShown) + QStringLiteral("...");
    return out;
}

} // namespace

HiscoreError::HiscoreError(const QString &text)
    : std::runtime_error(text.toStdString())
{}

// --- Lines ---

bool LineSplitter::feed(QByteArrayView bytes)
{
    for (qsizetype i = 0; i < bytes.size() && !m_done; ++i) {
        const char c = bytes[i];
        // The flag outlives the call, so a CR ending one piece and the LF starting the next still
        // make one line end. Any other byte after CR is handled as usual: CR CR gives an empty
        // line, and an LF elsewhere stays in the text.
        if (m_afterCr) {
            m_afterCr = false;
            if (c == kLf)
                continue;
        }
        if (c == kCtrlZ) {
            m_done = true;
        } else if (c == kCr) {
            m_lines.append(m_current);
            m_current.clear();
            m_afterCr = true;
            // After the fortieth CR the loop stops, and whatever follows is never looked at.
            m_done = m_lines.size() >= HiscoreFile::kLines;
        } else if (m_current.size() < HiscoreFile::kMaxLineLength) {
            m_current.append(c);
        }
        // Beyond 255 characters the rest of the line is skipped.
    }
    return !m_done;
}

QStringList LineSplitter::lines() const
{
    // Works on a copy, so asking for the lines does not disturb a split that is still being fed.
    QList<QByteArray> raw = m_lines;
    // The last line needs no CR: the end of the file (or Ctrl-Z) ends it too.
    if (raw.size() < HiscoreFile::kLines)
        raw.append(m_current);
    QStringList out;
    out.reserve(HiscoreFile::kLines);
    for (const QByteArray &b : raw) {
        QStringDecoder d = decoder();
        out.append(d(b));
    }
    while (out.size() < HiscoreFile::kLines)
        out.append(QString());
    return out;
}

// --- The file ---

bool HiscoreFile::exists() const { return files::present(m_fileName); }

QStringList HiscoreFile::decode(QByteArrayView bytes)
{
    LineSplitter s;
    s.feed(bytes.first(std::min<qsizetype>(bytes.size(), kMaxBytes)));
    return s.lines();
}

QStringList HiscoreFile::readFrom(QIODevice &in, const QString &fileName)
{
    LineSplitter s;
    char buffer[4096];
    qint64 total = 0;
    while (!s.done() && total < kMaxBytes) {
        // Cleared before each read, so that a failure is not explained by an errno left from an
        // earlier call.
        errno = 0;
        // The last block is shortened to what remains of kMaxBytes, so the total cannot pass the
        // limit.
        const qint64 n = in.read(buffer, std::min<qint64>(sizeof buffer, kMaxBytes - total));
        if (n < 0)
            throw readError(fileName, files::readFailure(in, errno));
        if (n == 0)
            break;
        total += n;
        s.feed(QByteArrayView(buffer, n));
    }
    return s.lines();
}

QStringList HiscoreFile::read() const
{
    QFile f;
    try {
        files::openForReading(f, m_fileName);
    } catch (const files::FileError &e) {
        throw readError(m_fileName, e.reason());
    }
    const QStringList lines = readFrom(f, m_fileName);
    f.close();
    return lines;
}

QString HiscoreFile::safeLine(const QString &text)
{
    // By the time of the cut each character left is one UTF-16 unit and one byte in the code page,
    // so 255 here is also 255 bytes in the file.
    return mapCodePoints(text, [](char32_t cp) { return cp != U'\r' && cp != char32_t(kCtrlZ); }).left(kMaxLineLength);
}

QString HiscoreFile::cleanName(const QString &typed)
{
    return mapCodePoints(typed, [](char32_t cp) { return QChar::category(cp) != QChar::Other_Control; })
        .left(kMaxLineLength);
}

QByteArray HiscoreFile::encode(const QStringList &lines)
{
    QByteArray out;
    for (const QString &line : lines) {
        QStringEncoder e = encoder();
        out += QByteArray(e(safeLine(line)));
        out += kCr;
        out += kLf;
    }
    return out;
}

void HiscoreFile::write(const QStringList &lines) const
{
    try {
        // Only FileError is translated; a HiscoreError from encode, when the codec is missing,
        // passes through unchanged.
        files::replace(m_fileName, encode(lines));
    } catch (const files::FileError &e) {
        throw writeError(m_fileName, e.reason());
    }
}

std::optional<qint32> HiscoreFile::parseScore(QStringView text)
{
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == QLatin1Char('-');
    if (negative)
        ++i;
    // Catches both the empty text and a lone "-".
    if (i == text.size())
        return std::nullopt;
    // Gathered on the negative side, which reaches one further than the positive.
    constexpr qint64 kMin = std::numeric_limits<qint32>::min();
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // "-12" goes 0, -1, -12. The limit is checked after every digit, so value never nears the
        // 64-bit range however long the text is.
        value = value * 10 - (c - u'0');
        if (value < kMin)
            return std::nullopt;
    }
    if (!negative) {
        // 2147483648 passes the check in the loop, as its negative fits, but has no positive
        // 32-bit form and is refused here.
        if (-value > std::numeric_limits<qint32>::max())
            return std::nullopt;
        value = -value;
    }
    return qint32(value);
}

qint32 HiscoreFile::score(const QStringList &lines, int entry) const
{
    const int line = (entry - 1) * kLinesPerEntry + 2; // counted from 1, as an editor shows it
    const QString text = lines.value(line - 1);
    if (const std::optional<qint32> v = parseScore(text))
        return *v;
    throw HiscoreError(
        QStringLiteral("Tiedoston %1 rivillä %2 oleva pistemäärä \"%3\" ei ole kelvollinen kokonaisluku.")
            .arg(m_fileName, QString::number(line), printable(text)));
}

QStringList HiscoreFile::defaultLines()
{
    static const char *const names[kEntries] = {"Aarne", "Veikko", "Onni",   "Tapio", "Mikko",
                                                "Eino",  "Hannes", "Ilmari", "Niilo", "Yrjö"};
    QList<HiscoreEntry> list;
    // The score must be a number that parseScore accepts, since these lines are read back like any
    // others.
    for (const char *n : names)
        list.append({QString::fromUtf8(n), QStringLiteral("0"), QStringLiteral("-"), QStringLiteral("-")});
    return lines(list);
}

QList<HiscoreEntry> HiscoreFile::entries(const QStringList &lines)
{
    QList<HiscoreEntry> out;
    for (int k = 0; k < kEntries; ++k) {
        const int at = k * kLinesPerEntry;
        // value() gives an empty text past the end, so a short list still yields ten entries.
        out.append({lines.value(at), lines.value(at + 1), lines.value(at + 2), lines.value(at + 3)});
    }
    return out;
}

QStringList HiscoreFile::lines(const QList<HiscoreEntry> &entries)
{
    QStringList out;
    // The order of the four fields is the file format; entries() takes them apart in the same
    // order.
    for (const HiscoreEntry &e : entries)
        out << e.name << e.score << e.title << e.date;
    return out;
}

} // namespace records
