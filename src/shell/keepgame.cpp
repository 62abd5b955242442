// The main window's part of the kept game: keep on quit, offer at start-up, forget at the end.
#include "shell/peliformi.h"

#include "core/gamestate.h"
#include "core/sound.h"
#include "forest/forest.h"
#include "shell/savedgame.h"
#include "ui/application.h"
#include "ui/panel.h"
#include "wildlife/wildlife.h"

#include <QCloseEvent>

namespace {

QString savedGamePath() { return QString::fromLatin1(shell::kSavedGameFile); }

} // namespace

shell::SavedGame TPeliFormi::keptGame()
{
    shell::SavedGame g;
    g.values = m_state.kept();
    g.hour = m_state.hour();
    g.forest = m_forest->kept();
    g.wildlife = m_wildlife->kept();
    return g;
}

void TPeliFormi::closeEvent(QCloseEvent *e)
{
    keepGame();
    QMainWindow::closeEvent(e);
}

void TPeliFormi::keepGame()
{
    // Only a day in progress is kept: in the night, at the start and after the end the forest is
    // closed, and there is no game to go on with.
    if (!m_gameOn || !forestOpen())
        return;
    const QByteArray text = shell::toText(keptGame());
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
    PysaytaTimerit();
    if (found.state == shell::FileState::Damaged) {
        shell::moveAside(savedGamePath());
        // Behind the message stand the new game's values, not the window's unfilled ones.
        showNewGameValues();
        say(QStringLiteral("Keskeneräisen pelin tiedosto on vioittunut, joten aloitetaan uusi peli."));
        return false;
    }
    if (found.state == shell::FileState::Later) {
        // Kept for the later version, which can go on with it.
        shell::moveAside(savedGamePath(), shell::kLaterEnding);
        showNewGameValues();
        say(QStringLiteral("Keskeneräinen peli on tallennettu Kaatolan uudemmalla versiolla, eikä tämä versio osaa "
                           "jatkaa sitä. Se on tallessa nimellä %1, ja aloitetaan uusi peli.")
                .arg(savedGamePath() + QLatin1String(shell::kLaterEnding)));
        return false;
    }
    if (found.state == shell::FileState::Unreadable) {
        // Left where it stands, as it is: the player may give the permission back and go on with it.
        showNewGameValues();
        say(QStringLiteral("Keskeneräisen pelin tiedostoa ei voi lukea: %1, joten aloitetaan uusi peli.")
                .arg(found.reason));
        return false;
    }
    // Behind the question stands the kept game itself, its forest still closed.
    orBackToTheDay([&] { showKeptGame(found.game); });
    // The close box answers as "Ei".
    m_state.DialogAnswer = core::kNo;
    // Enter goes on with the game: "Ei" throws it away for good.
    if (KysymysFormi)
        KysymysFormi->Kysy(kResumeQuestion, TKysymysFormi::Focus::Kylla);
    const bool goOn = m_state.DialogAnswer == core::kYes;
    // Either way the file is spent before anything goes on: a game goes on once, and the next quit
    // keeps it again. One that stays would come back at every start, and its end in the best ten
    // with it, so a file that cannot be removed is not gone on with.
    QString error;
    if (!shell::forget(savedGamePath(), &error)) {
        showNewGameValues();
        say(goOn ? QStringLiteral("Keskeneräisen pelin tiedostoa ei voi poistaa: %1, joten peliä ei voi jatkaa, ja "
                                  "aloitetaan uusi peli.")
                       .arg(error)
                 : QStringLiteral("Keskeneräisen pelin tiedostoa ei voi poistaa: %1, joten se tarjotaan vielä "
                                  "seuraavalla kerralla, mutta sitä ei voi jatkaa ennen kuin sen voi poistaa.")
                       .arg(error));
        return false;
    }
    if (!goOn)
        return false;
    // No start picture: the forest opens as it does every morning.
    orBackToTheDay([this] {
        m_sound->startMusic();
        IsoKuvaEsiin();
        KaynnistaTimerit();
        m_gameOn = true;
    });
    return true;
}

void TPeliFormi::showNewGameValues()
{
    if (Panel10->height() > 0)
        IsoKuvaPiiloon();
    m_state.newGame();
    m_forest->UpdateKaadetutKuva();
}

void TPeliFormi::showKeptGame(const shell::SavedGame &g)
{
    if (Panel10->height() > 0)
        IsoKuvaPiiloon();
    m_state.restore(g.values);
    m_state.setHour(g.hour);
    m_state.OverTree = 0;
    m_forest->restore(g.forest);
    m_wildlife->restore(g.wildlife);
}
