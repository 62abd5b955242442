// The kept game and the player's switches: quit and resume, damaged files, the end of a game, music and sounds off.
#include "audio/mediaplayer.h"
#include "core/gamestate.h"
#include "core/settings.h"
#include "shell/forms.h"
#include "shell/peliformi.h"
#include "shell/savedgame.h"
#include "ui/dialog.h"
#include "ui/endrequests.h"
#include "ui/gauge.h"
#include "ui/label.h"
#include "ui/menu.h"
#include "ui/panel.h"

#include "gamefixture.h"

#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QSettings>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>

#include <functional>

namespace {

const QString kFile = QString::fromLatin1(shell::kSavedGameFile);
const QString kAside = kFile + QLatin1String(shell::kDamagedEnding);
const QString kDamaged = QStringLiteral("Keskeneräisen pelin tiedosto on vioittunut, joten aloitetaan uusi peli.");
const QString kQuestion = TPeliFormi::kResumeQuestion;
const char *const kGameFiles[] = {"BACK.BMP", "ALKU.BMP",   "KUOLEMA.BMP",  "LOPPU.BMP", "MUSA.MID", "FIN.MID",
                                  "SAHA.WAV", "KIRVES.WAV", "HAULIKKO.WAV", "LINTU.WAV", "VARIS.WAV"};

class KeptGame : public fixtures::GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        okMessages = true;
        for (const char *f : kGameFiles)
            copyGameFile(f);
    }

    // The program started again: fresh windows on the same folder and settings.
    void restart()
    {
        shell::destroyWindows();
        shell::createWindows();
        w = PeliFormi;
        seen.clear();
        w->show();
        ASSERT_TRUE(fixtures::waitUntil([&] { return clocksRunning(); }, 10000));
    }

    // A game played a little (a day passed, money earned would need the truck: the values of a start
    // and a night), then quit.
    QByteArray quitMidGame()
    {
        w->show();
        EXPECT_TRUE(fixtures::waitUntil([&] { return clocksRunning(); }, 10000));
        w->UusiPaiva();
        w->close();
        QFile f(kFile);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    bool newGameShown()
    {
        return state().daysLeft() == 100 && state().hour() == 0 && !seenNamed(QStringLiteral("KuvaFormi")).empty();
    }
};

TEST_F(KeptGame, TheAnswerDecidesAndTheFileIsSpentEitherWay)
{
    const struct {
        const char *answer;
        bool resumed;
    } cases[] = {{fixtures::kYes, true}, {fixtures::kNo, false}, {fixtures::kCloseBox, false}};
    const QByteArray kept = quitMidGame();
    ASSERT_FALSE(kept.isEmpty());
    const std::optional<shell::SavedGame> game = shell::fromText(kept);
    ASSERT_TRUE(game);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        {
            QFile f(kFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(kept);
        }
        answers = {QString::fromUtf8(c.answer)};
        // Behind the question stands the kept game, not the window's unfilled values.
        std::optional<shell::SavedGame> behind;
        inside["KysymysFormi"] = [&](ui::Dialog &) { behind = shell::capture(*w); };
        restart();
        const std::vector<fixtures::Seen> asked = seenNamed(QStringLiteral("KysymysFormi"));
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].text, kQuestion);
        EXPECT_TRUE(kQuestion.contains(QStringLiteral("Ei hylkää sen lopullisesti"))) << "the question says so";
        EXPECT_TRUE(behind && *behind == *game);
        EXPECT_EQ(asked[0].forestHeight, 0) << "the forest opens only when the game goes on";
        EXPECT_EQ(asked[0].clocks, fixtures::Clocks::Stopped);
        EXPECT_EQ(asked[0].focus, QStringLiteral("Button2")) << "Enter keeps the game: Ei would throw it away";
        // Asked before anything of a game shows.
        EXPECT_EQ(seenNames().first(), QStringLiteral("KysymysFormi"));
        EXPECT_FALSE(QFile::exists(kFile));
        if (c.resumed) {
            EXPECT_TRUE(seenNamed(QStringLiteral("KuvaFormi")).empty()) << "no start picture for a game going on";
            EXPECT_EQ(state().daysLeft(), 99);
            EXPECT_TRUE(shell::capture(*w) == *game);
        } else {
            EXPECT_TRUE(newGameShown());
        }
    }
}

TEST_F(KeptGame, AFileNotToBeTrustedEndsInAMessageAndANewGame)
{
    const QByteArray good = quitMidGame();
    ASSERT_TRUE(shell::fromText(good));
    const auto replaced = [&good](const char *from, const char *to) {
        QByteArray b = good;
        const qsizetype at = b.indexOf(from);
        EXPECT_GE(at, 0) << from;
        return b.replace(at, qsizetype(qstrlen(from)), to);
    };
    const auto write = [](const QByteArray &bytes) {
        QFile f(kFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const struct {
        const char *name;
        std::function<void()> make;
    } cases[] = {
        {"cut short", [&] { write(good.left(good.size() / 2)); }},
        {"cut in a line", [&] { write(good.left(good.size() - 3)); }},
        {"empty", [&] { write({}); }},
        {"another version", [&] { write(replaced("kaatola = 1\n", "kaatola = 2\n")); }},
        {"no version", [&] { write(replaced("kaatola = 1\n", "")); }},
        {"a key twice", [&] { write(good + "money = 0\n"); }},
        {"an unknown key", [&] { write(good + "gold = 5\n"); }},
        {"a line of no form", [&] { write(replaced("money = ", "money: ")); }},
        {"money beyond 32 bits", [&] { write(replaced("money = 0", "money = 99999999999")); }},
        {"money never earned", [&] { write(replaced("money = 0", "money = 2000000000")); }},
        {"a plus sign", [&] { write(replaced("logs = 0", "logs = +0")); }},
        {"eleven logs", [&] { write(replaced("logs = 0", "logs = 11")); }},
        {"days beyond a game", [&] { write(replaced("daysLeft = 99", "daysLeft = 101")); }},
        {"an empty store", [&] { write(replaced("food = ", "food = 0\n#")); }},
        {"a log price no day draws", [&] { write(replaced("logPrice = 1", "logPrice = 9")); }},
        {"a tool the shop has not", [&] { write(replaced("tool = Perussaha", "tool = Moottorisaha")); }},
        {"a bought tool without money", [&] { write(replaced("tool = Perussaha", "tool = Iso kirves")); }},
        {"shells not bought by fives", [&] { write(replaced("shells = 15", "shells = 17")); }},
        {"hares that could not have been born", [&] { write(replaced("hares = ", "hares = 9999\n#")); }},
        {"a place moved", [&] { write(replaced(" 40,", " 41,")); }},
        {"a place of a size no tree has", [&] { write(replaced("tyhjä 30x30", "tyhjä 31x30")); }},
        {"a kind that does not fit its width", [&] { write(replaced("tyhjä 30x30", "koivu 30x30")); }},
        {"a place missing", [&] { write(replaced("place.2 = ", "#place.2 = ")); }},
        {"an animal of no kind", [&] { write(replaced("animal.1 = ", "animal.1 = susi 0\n#")); }},
        {"a frame beyond the strip", [&] { write(replaced("animal.1 = ", "animal.1 = karhu 4\n#")); }},
        {"not UTF-8", [&] { write(replaced("tool = Perussaha", "tool = Perus\xff")); }},
        {"binary", [&] { write(QByteArray(4096, '\0')); }},
        {"too large", [&] { write(good + QByteArray(shell::kSavedGameMaxBytes, '#')); }},
        {"a folder", [] { ASSERT_TRUE(QDir().mkdir(kFile)); }},
        {"a pipe", [] { ASSERT_EQ(::mkfifo(QFile::encodeName(kFile).constData(), 0600), 0); }},
        {"a link to a good file",
         [&] {
             QFile::remove(QStringLiteral("elsewhere"));
             QFile f(QStringLiteral("elsewhere"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(good);
             f.close();
             ASSERT_TRUE(QFile::link(QStringLiteral("elsewhere"), kFile));
         }},
    };
    // Behind the message stand the new game's values that follow it.
    QStringList behind;
    inside["MessageFormi"] = [&](ui::Dialog &) {
        behind = {w->items().RahaPanel->caption(), w->items().DaysLeftLabel->caption(),
                  QString::number(w->items().RuokaGauge->progress()),
                  QString::number(w->items().Panel10->height())};
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(kAside);
        QDir(kAside).removeRecursively();
        ASSERT_NO_FATAL_FAILURE(c.make());
        ASSERT_NO_FATAL_FAILURE(restart());
        EXPECT_EQ(messages(), QStringList{kDamaged});
        EXPECT_EQ(behind, QStringList({"0 mk", "100", "100", "0"}));
        EXPECT_TRUE(seenNamed(QStringLiteral("KysymysFormi")).empty()) << "nothing to ask about";
        EXPECT_TRUE(newGameShown());
        EXPECT_FALSE(QFileInfo(kFile).exists() || QFileInfo(kFile).isSymLink());
        EXPECT_TRUE(QFileInfo(kAside).exists() || QFileInfo(kAside).isSymLink());
        EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
    }
}

TEST_F(KeptGame, AnEarlierDamagedFileKeepsItsName)
{
    for (const char *name : {"KAATOLA.SAV.vioittunut", "KAATOLA.SAV"}) {
        QFile f(QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name);
    }
    shell::moveAside(kFile);
    EXPECT_FALSE(QFile::exists(kFile));
    QFile first(kAside), second(kAside + QLatin1Char('2'));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), "KAATOLA.SAV.vioittunut");
    EXPECT_EQ(second.readAll(), "KAATOLA.SAV");
}

// The forest closed (the night, the end) is no day to go on with; the end removes the file before the
// status window opens, so a finished game can never come back and store its score again.
TEST_F(KeptGame, OnlyADayInProgressIsKeptAndTheEndForgetsIt)
{
    w->show();
    ASSERT_TRUE(fixtures::waitUntil([&] { return clocksRunning(); }, 10000));
    bool keptAtNight = true;
    inside[QStringLiteral("MessageFormi")] = [&](ui::Dialog &) {
        w->keepGame();
        keptAtNight = QFile::exists(kFile);
    };
    w->UusiPaiva();
    EXPECT_FALSE(keptAtNight);
    inside.clear();

    w->keepGame();
    ASSERT_TRUE(QFile::exists(kFile));
    bool fileAtStatus = true;
    inside[QStringLiteral("StatsForm")] = [&](ui::Dialog &) { fileAtStatus = QFile::exists(kFile); };
    w->PeliLoppui(TPeliFormi::kKuolema);
    ASSERT_FALSE(seenNamed(QStringLiteral("StatsForm")).empty());
    EXPECT_FALSE(fileAtStatus);
    w->close();
    EXPECT_FALSE(QFile::exists(kFile)) << "a quit after the end keeps nothing";
}

// A logout, a shutdown, kill: the signal closes the main window as its close box does, so the file
// holds the very text the close box would write; once the handling is gone the signal's default is back.
class EndSignal : public KeptGame, public testing::WithParamInterface<int> {};

TEST_P(EndSignal, KeepsTheDayAsTheCloseBoxDoes)
{
    w->show();
    ASSERT_TRUE(fixtures::waitUntil([&] { return clocksRunning(); }, 10000));
    w->UusiPaiva();
    w->PysaytaTimerit(); // the stores stay as they are while the signal is on its way
    const QByteArray closeBoxWrites = shell::toText(shell::capture(*w));
    {
        const ui::EndRequests requests(w);
        ASSERT_EQ(::raise(GetParam()), 0);
        EXPECT_TRUE(fixtures::waitUntil([&] { return !w->isVisible(); }, 10000));
        EXPECT_EQ(::raise(GetParam()), 0) << "a second signal while the first is handled changes nothing";
        QCoreApplication::processEvents();
    }
    QFile f(kFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), closeBoxWrites);
    struct sigaction now = {};
    ASSERT_EQ(::sigaction(GetParam(), nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignal, testing::Values(SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int> &p) { return std::string(sigabbrev_np(p.param)); });

TEST_F(KeptGame, AWriteThatFailsSaysSoAndLeavesWhatStood)
{
    w->show();
    ASSERT_TRUE(fixtures::waitUntil([&] { return clocksRunning(); }, 10000));
    ASSERT_TRUE(QDir().mkdir(kFile));
    QString error;
    EXPECT_FALSE(shell::writeWhole(kFile, "x", &error));
    EXPECT_FALSE(error.isEmpty());
    seen.clear();
    w->close();
    EXPECT_TRUE(QFileInfo(kFile).isDir());
    ASSERT_EQ(messages().size(), 1);
    // The reason is the game's own Finnish one, as for every file it writes.
    EXPECT_EQ(messages()[0], QStringLiteral("Keskeneräistä peliä ei voitu tallentaa: se on kansio"));
}

class Switches : public fixtures::GameFixture {};

TEST_F(Switches, OnByDefaultWithMnemonicsOfTheirOwn)
{
    const shell::MainItems &it = w->items();
    EXPECT_TRUE(it.Musiikki1->isCheckable() && it.Musiikki1->isChecked());
    EXPECT_TRUE(it.Aanet1->isCheckable() && it.Aanet1->isChecked());
    EXPECT_EQ(it.Musiikki1->text(), QStringLiteral("&Musiikki"));
    EXPECT_EQ(it.Aanet1->text(), QStringLiteral("&Äänet"));
    // No other item of the menu holds their letters, whichever of its letters its mnemonic takes.
    for (const ui::MenuItem *other : it.Peli1->items())
        if (other != it.Musiikki1 && other != it.Aanet1)
            for (const QChar letter : {u'm', u'ä'})
                EXPECT_FALSE(other->text().toLower().contains(letter)) << qPrintable(other->text());
    EXPECT_FALSE(QFile::exists(core::Settings::fileName())) << "nothing written until the player chooses";
}

TEST_F(Switches, OffPlaysAndOpensNothingAndSurvivesARestart)
{
    for (const char *f : kGameFiles)
        copyGameFile(f);
    w->items().Musiikki1->trigger();
    w->items().Aanet1->trigger();
    EXPECT_FALSE(w->sound().musicOn());
    EXPECT_FALSE(w->sound().soundsOn());
    {
        const QSettings s(core::Settings::fileName(), QSettings::IniFormat);
        EXPECT_EQ(s.value(QStringLiteral("music")).toBool(), false);
        EXPECT_EQ(s.value(QStringLiteral("sounds")).toBool(), false);
    }
    shell::destroyWindows();
    shell::createWindows();
    w = PeliFormi;
    showStarted();
    const shell::MainItems &it = w->items();
    EXPECT_FALSE(it.Musiikki1->isChecked());
    EXPECT_FALSE(it.Aanet1->isChecked());
    EXPECT_FALSE(it.MidPlayer->isOpen());
    for (const audio::MediaPlayer *p : it.WavePlayer)
        EXPECT_FALSE(p->isOpen()) << qPrintable(p->objectName());
    w->sound().saw();
    w->sound().checkMusic();
    EXPECT_FALSE(it.MidPlayer->isOpen());

    // On again during a day: the music starts as the day clock would start it, the sounds open.
    it.Musiikki1->trigger();
    EXPECT_EQ(it.MidPlayer->fileName(), QStringLiteral("MUSA.MID"));
    EXPECT_TRUE(it.MidPlayer->isOpen());
    it.Aanet1->trigger();
    for (const audio::MediaPlayer *p : it.WavePlayer)
        EXPECT_TRUE(p->isOpen()) << qPrintable(p->objectName());
    EXPECT_TRUE(core::Settings::music() && core::Settings::sounds());
}

} // namespace
