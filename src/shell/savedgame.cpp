// The kept game: its parts put together and checked by their owners, the safe reading and the one write
// of KAATOLA.SAV, quit and resume.
#include "shell/savedgame.h"

#include "core/gamestate.h"
#include "core/keptgame.h"
#include "core/sound.h"
#include "files/regularfile.h"
#include "shell/forms.h"
#include "shell/peliformi.h"
#include "ui/application.h"
#include "ui/panel.h"

#include <QCloseEvent>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace shell {

namespace {

const core::kept::Field<SavedGame> kKeptFields[] = {{"hour", &SavedGame::hour, 0, TPeliFormi::kDayTicks}};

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

SavedGame capture(TPeliFormi &w)
{
    SavedGame g;
    g.values = w.state().kept();
    g.hour = w.state().hour();
    g.forest = w.forest().kept();
    g.wildlife = w.wildlife().kept();
    return g;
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

// --- The main window's part: keep on quit, offer at start-up, forget at the end ---

namespace {

QString savedGamePath() { return QString::fromLatin1(shell::kSavedGameFile); }

} // namespace

void TPeliFormi::closeEvent(QCloseEvent *e)
{
    keepGame();
    QMainWindow::closeEvent(e);
}

void TPeliFormi::keepGame()
{
    // Only a day in progress is kept: in the night, at the start and after the end the forest is
    // closed, and there is no game to go on with.
    if (!m_gameOn || Panel10->height() != kForestOpenHeight)
        return;
    const QByteArray text = shell::toText(shell::capture(*this));
    // What the next start would refuse is not written over a file it would take.
    if (!shell::fromText(text)) {
        ui::Application::reportError(QStringLiteral("Keskeneräistä peliä ei voitu tallentaa: pelin arvot ovat "
                                                    "sekaisin."));
        return;
    }
    QString error;
    if (!shell::writeWhole(savedGamePath(), text, &error))
        say(QStringLiteral("Keskeneräistä peliä ei voitu tallentaa: %1").arg(error));
}

void TPeliFormi::forgetGame()
{
    m_gameOn = false;
    shell::forget(savedGamePath());
}

bool TPeliFormi::resumeKeptGame()
{
    const shell::Found found = shell::readSavedGame(savedGamePath());
    if (found.state == shell::FileState::Missing)
        return false;
    if (found.state == shell::FileState::Damaged) {
        shell::moveAside(savedGamePath());
        say(QStringLiteral("Keskeneräisen pelin tiedosto on vioittunut, joten aloitetaan uusi peli."));
        return false;
    }
    if (found.state == shell::FileState::Later) {
        // Kept for the later version, which can go on with it.
        shell::moveAside(savedGamePath(), shell::kLaterEnding);
        say(QStringLiteral("Keskeneräinen peli on tallennettu Kaatolan uudemmalla versiolla, eikä tämä versio osaa "
                           "jatkaa sitä. Se on tallessa nimellä %1, ja aloitetaan uusi peli.")
                .arg(savedGamePath() + QLatin1String(shell::kLaterEnding)));
        return false;
    }
    // The close box answers as "Ei".
    m_state.DialogAnswer = core::kNo;
    // Enter goes on with the game: "Ei" throws it away for good.
    if (KysymysFormi)
        KysymysFormi->Kysy(QStringLiteral("Jatketaanko keskeneräistä peliä?"), TKysymysFormi::Focus::Kylla);
    // Either way the file is spent: a game goes on once, and the next quit keeps it again.
    shell::forget(savedGamePath());
    if (m_state.DialogAnswer != core::kYes)
        return false;
    PysaytaTimerit();
    orBackToTheDay([&] { resumeGame(found.game); });
    return true;
}

void TPeliFormi::resumeGame(const shell::SavedGame &g)
{
    m_sound->startMusic();
    if (Panel10->height() > 0)
        IsoKuvaPiiloon();
    m_state.restore(g.values);
    m_state.setHour(g.hour);
    m_state.OverTree = 0;
    m_forest->restore(g.forest);
    m_wildlife->restore(g.wildlife);
    // No start picture: the forest opens as it does every morning.
    IsoKuvaEsiin();
    KaynnistaTimerit();
    m_gameOn = true;
}
