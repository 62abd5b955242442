// The kept game's lines: their one form, written and read.
#include "core/keptgame.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

namespace core::kept {

// Writes a kept game as "key = value" lines and reads them back strictly. Parsing checks the whole
// text and gathers the values by key, taking out the version first, since it decides which fields
// a file must hold. Owners then remove their keys one at a time, so whatever remains afterwards is
// a key nobody knows.
std::optional<int> wholeNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]{1,10}$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    // Ten digits always fit 64 bits, so 9999999999 converts exactly and is then refused by the
    // range check.
    const qlonglong v = text.toLongLong();
    if (v < INT_MIN || v > INT_MAX)
        return std::nullopt;
    return static_cast<int>(v);
}

Out::Out(int version)
    : m_text(QStringLiteral("# Kaatola: keskeneräinen peli. Peli kirjoittaa tämän lopettaessaan ja lukee "
                            "seuraavalla kerralla.\n"))
{
    line(kVersionKey, version);
}

// Nothing is escaped: a line break in either part, or " = " in the key, would be read back
// differently.
void Out::line(const QString &key, const QString &value)
{
    m_text += key + QStringLiteral(" = ") + value + QLatin1Char('\n');
}

void Out::line(const char *key, int value) { line(QLatin1String(key), QString::number(value)); }

In::Form In::parse(const QByteArray &text, int current, In *into)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(text);
    if (utf8.hasError() || !decoded.endsWith(QLatin1Char('\n')))
        return Form::Damaged;
    In in;
    const QStringList lines = decoded.split(QLatin1Char('\n'));
    // The piece after the final line break is empty and is skipped; an empty line anywhere else
    // has no separator and is refused.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QString &l = lines[i];
        if (l.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = l.indexOf(QStringLiteral(" = "));
        if (eq <= 0 || !in.m_values.emplace(l.left(eq), l.mid(eq + 3)).second)
            return Form::Damaged;
    }
    const std::optional<QString> v = in.take(QLatin1String(kVersionKey));
    const std::optional<int> version = v ? wholeNumber(*v) : std::nullopt;
    // "01" reads as 1 but is not how 1 is written, so it is refused.
    if (!version || *version < kFirstVersion || *v != QString::number(*version))
        return Form::Damaged;
    // A later build's file is told apart before its keys: they may be any.
    if (*version > current)
        return Form::Later;
    in.m_version = *version;
    if (into)
        *into = std::move(in);
    return Form::Good;
}

std::optional<QString> In::take(const QString &key)
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    QString v = it->second;
    m_values.erase(it);
    return v;
}

std::optional<int> In::number(const char *key, int low, int high, int since, int byDefault)
{
    // The key is not taken here, so one that is too new for its file's version stays behind and
    // allTaken() is false.
    if (!holds(since))
        return byDefault;
    const std::optional<QString> v = take(QLatin1String(key));
    const std::optional<int> n = v ? wholeNumber(*v) : std::nullopt;
    if (!n || *n < low || *n > high)
        return std::nullopt;
    return n;
}

} // namespace core::kept
