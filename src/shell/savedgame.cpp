// The kept game: its parts put together and checked by their owners, the safe reading and the one write
// of KAATOLA.SAV.
#include "shell/savedgame.h"

#include "core/gamestate.h"
#include "core/keptgame.h"
#include "files/regularfile.h"
#include "shell/day.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace shell {

namespace {

const core::kept::Field<SavedGame> kKeptFields[] = {{"hour", &SavedGame::hour, 0, kDayTicks}};

// What each part ties together, each checked by the owner of its rules.
bool consistent(const SavedGame &g)
{
    return core::GameState::holds(g.values) && forest::Forest::holds(g.forest, g.values)
        && wildlife::Wildlife::holds(g.wildlife, g.values, g.forest);
}

} // namespace

int savedGameVersion()
{
    return std::max({core::kept::versionOf(kKeptFields), core::GameState::keptVersion(), forest::Forest::keptVersion(),
                     wildlife::Wildlife::keptVersion()});
}

QByteArray toText(const SavedGame &game)
{
    core::kept::Out out(savedGameVersion());
    core::GameState::write(out, game.values);
    core::kept::writeFields(out, game, kKeptFields);
    wildlife::Wildlife::write(out, game.wildlife);
    forest::Forest::write(out, game.forest);
    return out.bytes();
}

Found readText(const QByteArray &text)
{
    const Found damaged{FileState::Damaged, {}};
    if (text.size() > kSavedGameMaxBytes)
        return damaged;
    core::kept::In in;
    switch (core::kept::In::parse(text, savedGameVersion(), &in)) {
    case core::kept::In::Form::Damaged: return damaged;
    case core::kept::In::Form::Later: return {FileState::Later, {}};
    case core::kept::In::Form::Good: break;
    }
    SavedGame g;
    const std::optional<core::GameState::Kept> values = core::GameState::read(in);
    const std::optional<forest::Forest::Kept> forest = forest::Forest::read(in);
    const std::optional<wildlife::Wildlife::Kept> animals = wildlife::Wildlife::read(in);
    if (!values || !forest || !animals || !core::kept::readFields(in, g, kKeptFields))
        return damaged;
    g.values = *values;
    g.forest = *forest;
    g.wildlife = *animals;
    // A key of no part of ours: not our file.
    if (!in.allTaken() || !consistent(g))
        return damaged;
    return {FileState::Good, g};
}

std::optional<SavedGame> fromText(const QByteArray &text)
{
    Found found = readText(text);
    if (found.state != FileState::Good)
        return std::nullopt;
    return found.game;
}

Found readSavedGame(const QString &path)
{
    if (!files::present(path))
        return {FileState::Missing, {}};
    QByteArray text;
    try {
        // Not through a link: the game's own file stands under its own name.
        text = files::readAll(path, files::Links::Refuse, kSavedGameMaxBytes);
    } catch (const files::FileError &) {
        return {FileState::Damaged, {}};
    }
    return readText(text);
}

bool writeWhole(const QString &path, const QByteArray &bytes, QString *error)
{
    // As the best-ten file is written: the old file whole on any failure, never through a link elsewhere.
    try {
        files::replace(path, bytes);
        return true;
    } catch (const files::FileError &e) {
        if (error)
            *error = e.reason();
        return false;
    }
}

void moveAside(const QString &path, const char *ending)
{
    const QByteArray from = QFile::encodeName(path);
    struct stat st {};
    // An earlier damaged file keeps its name; this one takes the next free one.
    for (int n = 1; n <= 9; ++n) {
        const QString aside = path + QLatin1String(ending) + (n > 1 ? QString::number(n) : QString());
        const QByteArray to = QFile::encodeName(aside);
        if (::lstat(to.constData(), &st) == 0)
            continue;
        if (::rename(from.constData(), to.constData()) == 0)
            return;
        break;
    }
    ::unlink(from.constData());
}

void forget(const QString &path) { ::unlink(QFile::encodeName(path).constData()); }

} // namespace shell
