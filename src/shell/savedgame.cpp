// The kept game: its parts put together and checked by their owners, the safe reading and the one write
// of KAATOLA.SAV.
#include "shell/savedgame.h"

#include "core/gamestate.h"
#include "core/keptgame.h"
#include "files/regularfile.h"
#include "shell/day.h"
#include "trade/kauppaformi.h"
#include "trade/rekkaformi.h"
#include "trade/suojelijaformi.h"

#include <QFile>

#include <unistd.h>

#include <algorithm>

namespace shell {

namespace {

const core::kept::Field<SavedGame> kKeptFields[] = {{"hour", &SavedGame::hour, 0, kDayTicks}};

// What each part ties together, each checked by the owner of its rules.
bool consistent(const SavedGame &g)
{
    return core::GameState::holds(g.values) && forest::Forest::holds(g.forest, g.values)
        && wildlife::Wildlife::holds(g.wildlife, g.values, g.forest) && TKauppaFormi::holds(g.values)
        && TRekkaFormi::holds(g.values) && TSuojelijaFormi::holds(g.values);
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
    const Found damaged{FileState::Damaged, {}, {}};
    if (text.size() > kSavedGameMaxBytes)
        return damaged;
    core::kept::In in;
    switch (core::kept::In::parse(text, savedGameVersion(), &in)) {
    case core::kept::In::Form::Damaged: return damaged;
    case core::kept::In::Form::Later: return {FileState::Later, {}, {}};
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
    return {FileState::Good, g, {}};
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
        return {FileState::Missing, {}, {}};
    QByteArray text;
    try {
        // Not through a link: the game's own file stands under its own name.
        text = files::readAll(path, files::Links::Refuse, kSavedGameMaxBytes);
    } catch (const files::FileError &e) {
        // A file the player may yet make readable is no damaged one.
        if (e.cause() == files::FileError::Cause::System)
            return {FileState::Unreadable, {}, e.reason()};
        return {FileState::Damaged, {}, {}};
    }
    return readText(text);
}

bool writeWhole(const QString &path, const QByteArray &bytes, QString *error)
{
    // As the best-ten file is written: the old file whole on any failure, never through a link elsewhere.
    try {
        files::replace(path, bytes, files::Links::Replace);
        return true;
    } catch (const files::FileError &e) {
        if (error)
            *error = e.reason();
        return false;
    }
}

bool forget(const QString &path, QString *error)
{
    try {
        files::remove(path);
        return true;
    } catch (const files::FileError &e) {
        if (error)
            *error = e.reason();
        return false;
    }
}

void moveAside(const QString &path, const char *ending)
{
    try {
        files::moveAside(path, QLatin1String(ending), kAsideCopies);
    } catch (const files::FileError &) {
        forget(path, nullptr);
    }
}

} // namespace shell
