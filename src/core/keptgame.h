// The kept game's text, shared by its owners: lines of "key = value", each subsystem writing and reading
// its own keys from its own list of fields, each field tagged with the file version it came in.
#pragma once

#include <QByteArray>
#include <QString>

#include <climits>
#include <map>
#include <optional>

namespace core::kept {

// A file names its version on its first line of values; a field a file's version does not yet hold
// takes its default.
inline constexpr int kFirstVersion = 1;
inline constexpr const char *kVersionKey = "kaatola";

// A whole number a field holds: its key, where it lives in its owner's part, the range any game can
// have it in, the version it came in, and its value in a file of an earlier version: byDefault, or
// what derive makes of the fields read before it.
template <typename Part>
struct Field {
    const char *key;
    int Part::*value;
    int low, high;
    int since = kFirstVersion;
    int byDefault = 0;
    int (*derive)(const Part &) = nullptr;
};

// Only what a writer writes: an optional minus and at most ten digits, within 32 bits.
std::optional<int> wholeNumber(const QString &text);

// The lines as they are written.
class Out {
public:
    explicit Out(int version);
    void line(const QString &key, const QString &value);
    void line(const char *key, int value);
    QByteArray bytes() const { return m_text.toUtf8(); }

private:
    QString m_text;
};

// The lines of a file as read: each key once. An owner takes its keys; a key left untaken is none of
// ours, and the file is refused.
class In {
public:
    enum class Form { Good, Damaged, Later };
    // Checks the form only (UTF-8, whole lines, each key once, a version no later than `current`).
    static Form parse(const QByteArray &text, int current, In *into);

    int version() const { return m_version; }
    // Whether the file's version holds a field that came in `since`.
    bool holds(int since) const { return m_version >= since; }
    std::optional<QString> take(const QString &key);
    bool allTaken() const { return m_values.empty(); }

    // A whole number within [low, high]: byDefault when the file's version is earlier than since,
    // nothing when it is missing or out of range.
    std::optional<int> number(const char *key, int low, int high, int since, int byDefault);
    template <typename Part>
    bool read(Part &part, const Field<Part> &f)
    {
        const int byDefault = f.derive && !holds(f.since) ? f.derive(part) : f.byDefault;
        const std::optional<int> n = number(f.key, f.low, f.high, f.since, byDefault);
        if (n)
            part.*f.value = *n;
        return n.has_value();
    }

private:
    int m_version = 0;
    std::map<QString, QString> m_values;
};

template <typename Part, typename Fields>
void writeFields(Out &out, const Part &part, const Fields &fields)
{
    for (const Field<Part> &f : fields)
        out.line(f.key, part.*f.value);
}

template <typename Part, typename Fields>
bool readFields(In &in, Part &part, const Fields &fields)
{
    for (const Field<Part> &f : fields)
        if (!in.read(part, f))
            return false;
    return true;
}

// The newest version a list of fields needs.
template <typename Fields>
constexpr int versionOf(const Fields &fields)
{
    int v = kFirstVersion;
    for (const auto &f : fields)
        v = f.since > v ? f.since : v;
    return v;
}

} // namespace core::kept
