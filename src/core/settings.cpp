// The music and sound switches in the player's settings file.
#include "core/settings.h"

#include "files/reasons.h"
#include "files/regularfile.h"
#include "files/userfolders.h"

#include <QByteArrayList>
#include <QFileInfo>

#include <map>

namespace core {

namespace {

const char *const kMusicKey = "music";
const char *const kSoundsKey = "sounds";
const char *const kGeneral = "General";

// --- The file's text: "key=value" lines, in sections "[Name]"; the game's keys are in "General" ---

// "true" and "false" as written; what a hand may have written for the same, too.
std::optional<bool> switchFrom(QByteArray value)
{
    value = value.trimmed();
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
        value = value.mid(1, value.size() - 2).trimmed();
    value = value.toLower();
    for (const char *on : {"true", "1", "yes", "on"})
        if (value == on)
            return true;
    for (const char *off : {"false", "0", "no", "off"})
        if (value == off)
            return false;
    return std::nullopt;
}

// Walks the lines, telling which belong to the general section: the lines before any section and
// those of "[General]", in any case, as the file has always been read.
class Lines {
public:
    explicit Lines(const QByteArray &text)
        : m_lines(text.split('\n'))
    {
        if (!m_lines.isEmpty() && m_lines.last().isEmpty())
            m_lines.removeLast(); // the end of the last line, not a line of its own
    }

    // Whether line i opens a section, and whether that is the general one.
    bool opensSection(qsizetype i, bool *general = nullptr) const
    {
        const QByteArray line = m_lines[i].trimmed();
        if (!line.startsWith('['))
            return false;
        const qsizetype end = line.indexOf(']');
        if (general)
            *general = end > 0 && line.mid(1, end - 1).trimmed().compare(kGeneral, Qt::CaseInsensitive) == 0;
        return true;
    }

    // The key of line i when it is a "key=value" line of the general section; updates the section.
    std::optional<QByteArray> generalKey(qsizetype i, bool &inGeneral) const
    {
        if (opensSection(i, &inGeneral))
            return std::nullopt;
        const QByteArray line = m_lines[i].trimmed();
        if (!inGeneral || line.startsWith(';') || line.startsWith('#') || !line.contains('='))
            return std::nullopt;
        return line.left(line.indexOf('=')).trimmed();
    }

    std::optional<bool> value(const char *key) const
    {
        std::optional<bool> found;
        bool general = true;
        for (qsizetype i = 0; i < m_lines.size(); ++i)
            if (generalKey(i, general) == key)
                found = switchFrom(m_lines[i].mid(m_lines[i].indexOf('=') + 1)); // the last one counts
        return found;
    }

    // The key's lines in the general section now say `on`; without one, a line is added after the
    // section's last key (or its "[General]"), and the section is made first when there is none.
    void set(const char *key, bool on)
    {
        const QByteArray line = QByteArray(key) + '=' + (on ? "true" : "false");
        bool general = true, found = false;
        qsizetype after = -1; // the line the new one follows
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            const std::optional<QByteArray> k = generalKey(i, general);
            if (k == key) {
                m_lines[i] = m_lines[i].endsWith('\r') ? line + '\r' : line;
                found = true;
            }
            if (k || (after < 0 && general && opensSection(i)))
                after = i;
        }
        if (found)
            return;
        if (after >= 0)
            m_lines.insert(after + 1, after < m_lines.size() && m_lines[after].endsWith('\r') ? line + '\r' : line);
        else
            m_lines = QByteArrayList{QByteArray("[") + kGeneral + ']', line} + m_lines;
    }

    QByteArray text() const
    {
        QByteArray out;
        for (const QByteArray &l : m_lines)
            out += l + '\n';
        return out;
    }

private:
    QByteArrayList m_lines;
};

// --- The file on disk ---

// The file's text, or why it could not be read. A missing file is an empty one.
struct Loaded {
    QByteArray text;
    std::optional<QString> problem;
};

Loaded load(const QString &path)
{
    if (path.isEmpty())
        return {{}, files::noHomeFolder()};
    if (!files::present(path))
        return {};
    try {
        return {files::readAll(path, files::Links::Refuse, Settings::kMaxBytes), std::nullopt};
    } catch (const files::FileError &e) {
        return {{}, e.reason()};
    }
}

// What this run knows beyond the file: the choices the file could not take, and whether the player was
// told. It belongs to one file name; another (a test's own folder) starts afresh.
struct Session {
    QString file;
    std::map<QByteArray, bool> unkept;
    bool told = false;
};

Session &session()
{
    static Session s;
    const QString file = Settings::fileName();
    if (s.file != file)
        s = Session{file, {}, false};
    return s;
}

bool read(const char *key)
{
    const Session &s = session();
    if (const auto chosen = s.unkept.find(key); chosen != s.unkept.end())
        return chosen->second;
    return Lines(load(s.file).text).value(key).value_or(true);
}

std::optional<QString> write(const char *key, bool on)
{
    Session &s = session();
    s.unkept[key] = on;
    const QString kept = QStringLiteral("Valinta on voimassa tämän pelikerran ajan.");
    QString message;
    const Loaded old = load(s.file);
    if (s.file.isEmpty()) {
        message = QStringLiteral("Asetuksia ei voi tallentaa: %1. %2").arg(*old.problem, kept);
    } else if (old.problem) {
        // What cannot be read cannot be rewritten without losing what it holds.
        message = QStringLiteral("Asetustiedostoa %1 ei voi lukea: %2. %3").arg(s.file, *old.problem, kept);
    } else {
        Lines lines(old.text);
        for (const auto &[k, v] : s.unkept)
            lines.set(k.constData(), v);
        try {
            const QByteArray text = lines.text();
            if (text != old.text) {
                files::makeFolder(QFileInfo(s.file).path());
                files::replace(s.file, text, files::Links::Refuse);
            }
            s.unkept.clear();
            return std::nullopt;
        } catch (const files::FileError &e) {
            message = QStringLiteral("Asetustiedostoon %1 ei voi kirjoittaa: %2. %3").arg(s.file, e.reason(), kept);
        }
    }
    if (s.told)
        return std::nullopt;
    s.told = true;
    return message;
}

} // namespace

QString Settings::fileName()
{
    const QString config = files::configHome();
    return config.isEmpty() ? QString() : config + QStringLiteral("/kaatola/kaatola.conf");
}

bool Settings::music() { return read(kMusicKey); }
std::optional<QString> Settings::setMusic(bool on) { return write(kMusicKey, on); }
bool Settings::sounds() { return read(kSoundsKey); }
std::optional<QString> Settings::setSounds(bool on) { return write(kSoundsKey, on); }

} // namespace core
