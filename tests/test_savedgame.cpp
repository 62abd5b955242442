// The kept game and the player's switches: quit and resume, damaged files, the end of a game, music and sounds off.
#include "audio/mediaplayer.h"
#include "core/gamestate.h"
#include "core/goods.h"
#include "core/settings.h"
#include "forest/places.h"
#include "shell/peliformi.h"
#include "shell/savedgame.h"
#include "trade/kauppaformi.h"
#include "trade/rekkaformi.h"
#include "trade/suojelijaformi.h"
#include "ui/dialog.h"
#include "ui/endrequests.h"
#include "ui/gauge.h"
#include "ui/label.h"
#include "ui/menu.h"
#include "ui/panel.h"
#include "wildlife/animaltable.h"

#include "gamefixture.h"

#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QSettings>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <functional>
#include <map>

namespace {

constexpr int shellsAmount = core::good(core::GoodRow::Shells).amount;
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
        restartProgram();
        seen.clear();
        w->show();
        ASSERT_TRUE(fixtures::waitUntil([&] { return clocksRunning(); }, 10000));
    }

    // A game played a little (a day passed, money earned would need the truck: the values of a start
    // and a night), then quit.
    QByteArray quitMidGame()
    {
        // EXPECT rather than ASSERT, since the ASSERT macros need a function returning void. If
        // the file can't be opened the result is empty, which the callers catch before they use
        // it.
        w->show();
        EXPECT_TRUE(fixtures::waitUntil([&] { return clocksRunning(); }, 10000));
        // Takes the count from 100 days to 99. That one day is what later tells a resumed game
        // from a new one.
        w->UusiPaiva();
        w->close();
        QFile f(kFile);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    // Needs both signs: the untouched values of a start (100 days, hour 0) and the start picture.
    // A resumed game fails on each, having 99 days and no picture.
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
        inside["KysymysFormi"] = [&](ui::Dialog &) { behind = w->keptGame(); };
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
            EXPECT_TRUE(w->keptGame() == *game);
        } else {
            EXPECT_TRUE(newGameShown());
        }
    }
}

TEST_F(KeptGame, AFileNotToBeTrustedEndsInAMessageAndANewGame)
{
    const QByteArray good = quitMidGame();
    ASSERT_TRUE(shell::fromText(good));
    const auto replaced = [&good](const QByteArray &from, const QByteArray &to) {
        QByteArray b = good;
        const qsizetype at = b.indexOf(from);
        EXPECT_GE(at, 0) << from.toStdString();
        return b.replace(at, from.size(), to);
    };
    const QByteArray version = "kaatola = " + QByteArray::number(shell::savedGameVersion()) + "\n";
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
        {"a version before the first", [&] { write(replaced(version, "kaatola = 0\n")); }},
        {"a version of another form", [&] { write(replaced(version, "kaatola = 0" + version.mid(10))); }},
        {"no version", [&] { write(replaced(version, "")); }},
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
        {"85 shells bought with nothing earned",
         [&] {
             write(QByteArray(good)
                       .replace("shells = 15\n", "shells = 100\n")
                       .replace("shellsBought = 0\n", "shellsBought = 85\n"));
         }},
        {"a fine with no shot", [&] { write(replaced("finesPaid = 0", "finesPaid = 50")); }},
        {"479,000 mk on day 56",
         [&] {
             write(QByteArray(good)
                       .replace("daysLeft = 99\n", "daysLeft = 45\n")
                       .replace("money = 0\n", "money = 479000\n")
                       .replace("totalEarned = 0\n", "totalEarned = 600000\n")
                       .replace("birchesFelled = 0\n", "birchesFelled = 5115\n"));
         }},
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

QByteArray keptBy(const char *version)
{
    QFile f(QStringLiteral(KAATOLA_KEPT_GAMES_DIR "/%1.SAV").arg(QLatin1String(version)));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << version;
    return f.readAll();
}

void writeFile(const QByteArray &bytes)
{
    QFile f(kFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A game kept by the first release goes on in this build, whole, and is kept again in this build's form.
TEST_F(KeptGame, AGameKeptByTheFirstReleaseGoesOn)
{
    const QByteArray kept = keptBy("1.0.0");
    const std::optional<shell::SavedGame> game = shell::fromText(kept);
    ASSERT_TRUE(game) << "the first release's file is read";
    writeFile(kept);
    answers = {QString::fromUtf8(fixtures::kYes)};
    restart();
    EXPECT_TRUE(seenNamed(QStringLiteral("KuvaFormi")).empty()) << "no start picture for a game going on";
    EXPECT_TRUE(messages().isEmpty()) << qPrintable(messages().join('\n'));
    EXPECT_EQ(state().daysLeft(), 96);
    EXPECT_EQ(state().money(), 37);
    EXPECT_EQ(state().CurrentTool, QStringLiteral("Peruskirves"));
    EXPECT_EQ(w->items().AmmusLabel->caption(), QStringLiteral("18"));
    EXPECT_TRUE(w->keptGame() == *game);
    w->close();
    QFile again(kFile);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    const std::optional<shell::SavedGame> rekept = shell::fromText(again.readAll());
    ASSERT_TRUE(rekept);
    EXPECT_TRUE(*rekept == *game);
}

// A later version's file is none of this build's business: said in its own words, left for that version
// under a name of its own, and a new game begins.
TEST_F(KeptGame, AGameKeptByALaterVersionIsKeptAside)
{
    const QString later = kFile + QLatin1String(shell::kLaterEnding);
    const QByteArray good = keptBy("1.0.0");
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"one version on",
         QByteArray(good).replace("kaatola = 1\n",
                                  "kaatola = " + QByteArray::number(shell::savedGameVersion() + 1) + "\n")},
        {"keys of its own",
         QByteArray(good).replace("kaatola = 1\n",
                                  "kaatola = " + QByteArray::number(shell::savedGameVersion() + 5) + "\n")
             + "weather = sade\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(later);
        EXPECT_EQ(shell::readText(c.bytes).state, shell::FileState::Later);
        writeFile(c.bytes);
        ASSERT_NO_FATAL_FAILURE(restart());
        EXPECT_EQ(messages(),
                  QStringList{QStringLiteral("Keskeneräinen peli on tallennettu Kaatolan uudemmalla versiolla, eikä "
                                             "tämä versio osaa jatkaa sitä. Se on tallessa nimellä "
                                             "KAATOLA.SAV.uudempi, ja aloitetaan uusi peli.")});
        EXPECT_TRUE(seenNamed(QStringLiteral("KysymysFormi")).empty());
        EXPECT_TRUE(newGameShown());
        EXPECT_FALSE(QFile::exists(kFile));
        QFile aside(later);
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), c.bytes) << "kept as it was";
        EXPECT_FALSE(QFile::exists(kAside));
    }
}

// The values at the edges the rules can reach are taken, and one past each is refused.
TEST_F(KeptGame, TheEdgesAGameReachesAreTakenAndOnePastRefused)
{
    const std::optional<shell::SavedGame> base = shell::fromText(keptBy("1.0.0"));
    ASSERT_TRUE(base);
    using G = shell::SavedGame;
    const wildlife::AnimalRow &hares = wildlife::kAnimals[0];
    const int nights = core::GameState::nights(base->values);
    // What the shop was paid at the least: the tool beyond a new game's, and the shells by the purchase.
    const auto spentInShop = [](const G &g) {
        int tool = 0;
        for (const core::Tool &t : core::kTools)
            if (g.values.tool == QString::fromUtf8(t.name) && g.values.tool != core::GameState::newGameTool())
                tool = t.price;
        return tool + g.values.shellsBought / shellsAmount * core::good(core::GoodRow::Shells).price;
    };
    // The number of animals shot, the shells following.
    const auto shot = [](G &g, int n) {
        g.values.shells += g.values.animalsShot - n;
        g.values.animalsShot = n;
    };
    // Fines paid out of more earnings, from more logs sold.
    const auto fined = [&](G &g, int fines) {
        g.values.birchesFelled = 20;
        g.values.totalEarned = 2000;
        g.values.finesPaid = fines;
    };
    // Ten shots, room for any fine the earnings pay, and all of what the shop left spent on them.
    const auto spendOnFines = [&](G &g, int past) {
        shot(g, 10);
        g.values.finesPaid = g.values.totalEarned - g.values.money - spentInShop(g) + past;
    };
    // Every shell the shop lets one have bought and none shot, with a new game's tool.
    const auto boughtEveryShell = [&](G &g) {
        shot(g, 0);
        g.values.tool = core::GameState::newGameTool();
        g.values.shells = core::mostShells();
        g.values.shellsBought = core::mostShells() - 15;
    };
    // Earnings, all of them kept as money, with nothing bought.
    const auto earnedOnly = [&](G &g, int earned) {
        boughtEveryShell(g);
        g.values.shells = 15 - g.values.animalsShot;
        g.values.shellsBought = 0;
        g.values.totalEarned = g.values.money = earned;
    };
    const struct {
        const char *name;
        std::function<void(G &)> edge, past;
    } cases[] = {
        {"shells: the most the shop lets one have",
         [](G &g) {
             g.values.animalsShot = 0;
             g.values.shells = core::mostShells();
             g.values.shellsBought = core::mostShells() - 15;
         },
         [](G &g) {
             g.values.animalsShot = 0;
             g.values.shells = core::mostShells() + core::good(core::GoodRow::Shells).amount;
             g.values.shellsBought = g.values.shells - 15;
         }},
        {"shells: every one shot", [](G &g) { g.values.shells = 0, g.values.animalsShot = 15 + g.values.shellsBought; },
         [](G &g) { g.values.shells = 0, g.values.animalsShot = 16 + g.values.shellsBought; }},
        {"the day's last tick", [](G &g) { g.hour = TPeliFormi::kDayTicks; },
         [](G &g) { g.hour = TPeliFormi::kDayTicks + 1; }},
        {"the day's first tick", [](G &g) { g.hour = 0; }, [](G &g) { g.hour = -1; }},
        {"firewood at its lowest living value", [](G &g) { g.values.firewood = 1; },
         [](G &g) { g.values.firewood = 0; }},
        {"food at its lowest living value", [](G &g) { g.values.food = 1; }, [](G &g) { g.values.food = 0; }},
        {"stores full", [](G &g) { g.values.firewood = g.values.food = 100; }, [](G &g) { g.values.firewood = 101; }},
        {"the highest log price", [](G &g) { g.wildlife.logPrice = 160; }, [](G &g) { g.wildlife.logPrice = 161; }},
        {"the lowest log price", [](G &g) { g.wildlife.logPrice = 141; }, [](G &g) { g.wildlife.logPrice = 140; }},
        {"a full pile",
         [](G &g) {
             g.values.birchesFelled = 14;
             g.forest.logs = 10;
         },
         [](G &g) {
             g.values.birchesFelled = 15;
             g.forest.logs = 11;
         }},
        {"every log sold at the highest price",
         [](G &g) { g.values.totalEarned = 160 * (g.values.birchesFelled - g.forest.logs); },
         [](G &g) { g.values.totalEarned = 160 * (g.values.birchesFelled - g.forest.logs) + 1; }},
        {"all the money spent on fines", [&](G &g) { spendOnFines(g, 0); }, [&](G &g) { spendOnFines(g, 1); }},
        {"fines: the most each shot can bring",
         [&](G &g) { fined(g, g.values.animalsShot * TSuojelijaFormi::kMostFine); },
         [&](G &g) { fined(g, g.values.animalsShot * TSuojelijaFormi::kMostFine + 1); }},
        {"fines: the least fine", [&](G &g) { fined(g, TSuojelijaFormi::kLeastFine); },
         [&](G &g) { fined(g, TSuojelijaFormi::kLeastFine - 1); }},
        {"a fine needs a shot", [&](G &g) { shot(g, 1), fined(g, TSuojelijaFormi::kLeastFine); },
         [&](G &g) { shot(g, 0), fined(g, TSuojelijaFormi::kLeastFine); }},
        {"jail: the most days each shot can bring",
         [](G &g) {
             g.values.daysLeft = 80;
             g.values.jailDays = g.values.animalsShot * TSuojelijaFormi::kMostJail;
         },
         [](G &g) {
             g.values.daysLeft = 80;
             g.values.jailDays = g.values.animalsShot * TSuojelijaFormi::kMostJail + 1;
         }},
        {"a fine and jail each take a shot",
         [&](G &g) { shot(g, 2), fined(g, TSuojelijaFormi::kMostFine), g.values.jailDays = 1; },
         [&](G &g) { shot(g, 2), fined(g, TSuojelijaFormi::kMostFine + 1), g.values.jailDays = 1; }},
        {"shells come from the shop by the purchase",
         [](G &g) {
             g.values.shellsBought += shellsAmount;
             g.values.shells += shellsAmount;
         },
         [](G &g) {
             g.values.shellsBought += shellsAmount + 1;
             g.values.shells += shellsAmount + 1;
         }},
        {"the tool and the shells paid for out of the earnings",
         [&](G &g) { g.values.money = g.values.totalEarned - spentInShop(g); },
         [&](G &g) { g.values.money = g.values.totalEarned - spentInShop(g) + 1; }},
        {"85 shells bought, paid for out of the earnings",
         [&](G &g) {
             boughtEveryShell(g);
             g.values.money = g.values.totalEarned - spentInShop(g);
         },
         [&](G &g) {
             boughtEveryShell(g);
             g.values.money = g.values.totalEarned - spentInShop(g) + 1;
         }},
        {"birches: a log from each place on the first day and once in six nights after",
         [](G &g) {
             g.values.daysLeft = 60;
             g.values.birchesFelled = int(forest::kPlaces.size()) * (1 + 40 / 6);
         },
         [](G &g) {
             g.values.daysLeft = 60;
             g.values.birchesFelled = int(forest::kPlaces.size()) * (1 + 40 / 6) + 1;
         }},
        {"earnings: a sale counts only when it pays more than the fee",
         [&](G &g) { earnedOnly(g, TRekkaFormi::kFee + 1); }, [&](G &g) { earnedOnly(g, TRekkaFormi::kFee); }},
        {"the last of the hares shot", [&](G &g) { g.wildlife.counts[0] = hares.startCount - g.values.animalsShot; },
         [&](G &g) { g.wildlife.counts[0] = hares.startCount - g.values.animalsShot - 1; }},
        {"hares grown by the most each night",
         [&](G &g) { g.wildlife.counts[0] = hares.startCount + (hares.growthDraw - 1) * (nights + 1); },
         [&](G &g) { g.wildlife.counts[0] = hares.startCount + (hares.growthDraw - 1) * (nights + 1) + 1; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        G edge = *base, past = *base;
        c.edge(edge);
        c.past(past);
        EXPECT_TRUE(shell::fromText(shell::toText(edge))) << "the edge is taken";
        EXPECT_FALSE(shell::fromText(shell::toText(past))) << "one past it is refused";
    }
}

// Every value of a kept game comes back as it was, each set to one no new game has.
TEST_F(KeptGame, EveryValueComesBackWhole)
{
    w->show();
    ASSERT_TRUE(fixtures::waitUntil([&] { return clocksRunning(); }, 10000));
    const shell::SavedGame freshGame = w->keptGame();
    const QByteArray fresh = shell::toText(freshGame);

    std::optional<shell::SavedGame> read = shell::fromText(keptBy("1.0.0"));
    ASSERT_TRUE(read);
    shell::SavedGame g = *read;
    g.values.otherTreesFelled = 9;
    // A fine the protector can give, and jail, each after one of the two shots.
    g.values.finesPaid = TSuojelijaFormi::kLeastFine;
    g.values.jailDays = 2;
    // The day's price is drawn: one other than this new game's.
    g.wildlife.logPrice = freshGame.wildlife.logPrice == 160 ? 159 : 160;
    // One of each kind shot: below any new game's count.
    for (std::size_t k = 0; k < wildlife::kAnimalKinds; ++k)
        g.wildlife.counts[k] = wildlife::kAnimals[k].startCount - 1;
    // Every place shows an animal, of each kind, at every frame but the first.
    using K = wildlife::AnimalKind;
    g.wildlife.shown = {{{K::Hare, 1}, {K::Moose, 2}, {K::Bear, 3}, {K::Hare, 3}, {K::Bear, 1}}};
    // A felled birch's stump among the places.
    for (auto &[number, rect] : g.forest.places)
        if (rect.width() == forest::kEmptySize) {
            const forest::PlaceBase *b = forest::placeBase(number);
            rect =
                QRect(b->left + forest::kKuusiWidth / 3, b->top + forest::kSeedlingHeight - forest::kFelledStumpHeight,
                      forest::kStumpWidth, forest::kFelledStumpHeight);
            break;
        }
    const QByteArray text = shell::toText(g);
    ASSERT_TRUE(shell::fromText(text)) << text.toStdString();

    // No value of it stands as a new game has it.
    const auto values = [](const QByteArray &t) {
        std::map<QString, QString> out;
        for (const QString &l : QString::fromUtf8(t).split(QLatin1Char('\n')))
            if (const qsizetype eq = l.indexOf(QStringLiteral(" = ")); eq > 0 && !l.startsWith(QLatin1String("place.")))
                out[l.left(eq)] = l.mid(eq + 3);
        return out;
    };
    const std::map<QString, QString> ours = values(text), new_ = values(fresh);
    EXPECT_EQ(ours.size(), new_.size());
    for (const auto &[key, value] : ours) {
        if (key != QLatin1String("kaatola")) {
            EXPECT_NE(value, new_.at(key)) << qPrintable(key) << " stands as a new game has it";
        }
    }

    writeFile(text);
    answers = {QString::fromUtf8(fixtures::kYes)};
    restart();
    EXPECT_TRUE(w->keptGame() == g);
    EXPECT_EQ(shell::toText(w->keptGame()), text);
    const auto *hareLabel = qobject_cast<ui::Label *>(w->item(QStringLiteral("JanisLabel")));
    ASSERT_NE(hareLabel, nullptr);
    EXPECT_EQ(hareLabel->caption(), QStringLiteral("11 jänistä"));
}

TEST_F(KeptGame, AnEarlierDamagedFileKeepsItsName)
{
    // Each file holds its own name, so the contents show afterwards which file ended up where.
    for (const char *name : {"KAATOLA.SAV.vioittunut", "KAATOLA.SAV"}) {
        QFile f(QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name);
    }
    shell::moveAside(kFile);
    EXPECT_FALSE(QFile::exists(kFile));
    // The name already taken is left alone and the newcomer gets a 2 at the end.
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
    // Starts as true so that the test fails if the message never opens and the function below
    // never runs; fileAtStatus does the same.
    bool keptAtNight = true;
    inside[QStringLiteral("MessageFormi")] = [&](ui::Dialog &) {
        w->keepGame();
        keptAtNight = QFile::exists(kFile);
    };
    w->UusiPaiva();
    EXPECT_FALSE(keptAtNight);
    // The function would otherwise call keepGame() again at any later message.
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
    const QByteArray closeBoxWrites = shell::toText(w->keptGame());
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
    // A folder under the file's name makes the write fail.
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

QByteArray contentOf(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

// A link under the file's name when the game is kept gives its name to the kept game: where it points
// is never written, and the next start offers the very game kept. One found at the start is moved
// aside as a link, its target as it was.
TEST_F(KeptGame, ALinkUnderTheNameIsReplacedAndNeverWrittenThrough)
{
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("muualla")));
    const struct {
        const char *name;
        const char *target;
        QByteArray content; // empty: the target does not exist
    } cases[] = {
        {"a link to another file in the folder", "MUU.TXT", "muu tiedosto\n"},
        {"a link to a file in another folder", "muualla/MUU.TXT", "muualla oleva\n"},
        {"a link to the best ten", "HISCORES.DAT", "parhaat\n"},
        {"a link to nothing", "EI.OLE", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = QString::fromLatin1(c.target);
        if (!c.content.isEmpty()) {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        ASSERT_TRUE(QFile::link(target, kFile));
        const QByteArray kept = quitMidGame();
        const std::optional<shell::SavedGame> game = shell::fromText(kept);
        ASSERT_TRUE(game);
        EXPECT_FALSE(QFileInfo(kFile).isSymLink()) << "the name holds the game itself";
        EXPECT_EQ(contentOf(target), c.content.isEmpty() ? QByteArray("(none)") : c.content) << "never written";

        answers = {QString::fromUtf8(fixtures::kYes)};
        restart();
        EXPECT_EQ(seenNamed(QStringLiteral("KysymysFormi")).size(), 1u) << "the game kept is the game offered";
        EXPECT_TRUE(messages().isEmpty()) << qPrintable(messages().join('\n'));
        EXPECT_TRUE(w->keptGame() == *game);
        EXPECT_FALSE(QFileInfo(kFile).exists() || QFileInfo(kFile).isSymLink());
        restartProgram();
        seen.clear();
    }

    // Found at the start: refused, moved aside as the link it is.
    {
        QFile f(QStringLiteral("MUU.TXT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(keptBy("1.0.0"));
    }
    const QByteArray before = contentOf(QStringLiteral("MUU.TXT"));
    ASSERT_TRUE(QFile::link(QStringLiteral("MUU.TXT"), kFile));
    restart();
    EXPECT_EQ(messages(), QStringList{kDamaged});
    EXPECT_TRUE(QFileInfo(kAside).isSymLink());
    EXPECT_FALSE(QFileInfo(kFile).exists() || QFileInfo(kFile).isSymLink());
    EXPECT_EQ(contentOf(QStringLiteral("MUU.TXT")), before);
}

// The folder made read-only for as long as it stands, writable again after.
class ReadOnlyFolder {
public:
    ReadOnlyFolder() { ::chmod(".", 0555); }
    ~ReadOnlyFolder() { ::chmod(".", 0755); }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;
};

// A kept file that cannot be removed would bring the same game back at every start, and its end into
// the best ten each time: the game does not go on, whatever the answer, and the player is told why.
TEST_F(KeptGame, AFileThatCannotBeRemovedIsNotGoneOnWith)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root removes a file from a folder of any permissions";
    const QString why = QStringLiteral("kansioon ei ole kirjoitusoikeutta");
    const struct {
        const char *answer;
        QString message;
    } cases[] = {
        {fixtures::kYes,
         QStringLiteral("Keskeneräisen pelin tiedostoa ei voi poistaa: %1, joten peliä ei voi jatkaa, "
                        "ja aloitetaan uusi peli.")
             .arg(why)},
        {fixtures::kNo,
         QStringLiteral("Keskeneräisen pelin tiedostoa ei voi poistaa: %1, joten se tarjotaan vielä "
                        "seuraavalla kerralla, mutta sitä ei voi jatkaa ennen kuin sen voi poistaa.")
             .arg(why)},
    };
    const QByteArray kept = quitMidGame();
    const std::optional<shell::SavedGame> game = shell::fromText(kept);
    ASSERT_TRUE(game);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        writeFile(kept);
        answers = {QString::fromUtf8(c.answer)};
        {
            const ReadOnlyFolder readOnly;
            ASSERT_NO_FATAL_FAILURE(restart());
        }
        EXPECT_EQ(seenNamed(QStringLiteral("KysymysFormi")).size(), 1u);
        EXPECT_EQ(messages(), QStringList{c.message});
        EXPECT_TRUE(newGameShown()) << "no game goes on from a file that stays";
        EXPECT_EQ(contentOf(kFile), kept);
    }
    // Once it can be removed, the game goes on: nothing of it was lost.
    answers = {QString::fromUtf8(fixtures::kYes)};
    restart();
    EXPECT_TRUE(messages().isEmpty()) << qPrintable(messages().join('\n'));
    EXPECT_TRUE(w->keptGame() == *game);
    EXPECT_FALSE(QFile::exists(kFile));
}

// When every name aside is taken, the copy moved aside longest ago gives up its name, whatever its
// number; the rest stay as they were.
TEST_F(KeptGame, WhenEveryNameAsideIsTakenTheOldestCopyGoes)
{
    const auto aside = [](const char *ending, int n) {
        return kFile + QLatin1String(ending) + (n > 1 ? QString::number(n) : QString());
    };
    const QByteArray later =
        QByteArray(keptBy("1.0.0"))
            .replace("kaatola = 1\n", "kaatola = " + QByteArray::number(shell::savedGameVersion() + 1) + "\n");
    const struct {
        const char *name;
        const char *ending;
        std::vector<int> order; // the names taken, oldest first
        QByteArray file;        // what stands under the file's name at the start
    } cases[] = {
        {"taken in the order of their numbers", shell::kDamagedEnding, {1, 2, 3, 4, 5, 6, 7, 8, 9}, "rikki\n"},
        {"taken backwards", shell::kDamagedEnding, {9, 8, 7, 6, 5, 4, 3, 2, 1}, "rikki\n"},
        {"the fifth taken first", shell::kDamagedEnding, {5, 1, 2, 3, 4, 6, 7, 8, 9}, "rikki\n"},
        {"a later version's copies", shell::kLaterEnding, {3, 1, 2, 4, 5, 6, 7, 8, 9}, later},
    };
    ASSERT_EQ(shell::kAsideCopies, 9);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (int n = 1; n <= 10; ++n)
            QFile::remove(aside(c.ending, n));
        for (int n : c.order) {
            QFile f(aside(c.ending, n));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray::number(n));
            f.close();
            // Apart by more than the clock's step: the age is the time the name was taken.
            QThread::msleep(20);
        }
        writeFile(c.file);
        ASSERT_NO_FATAL_FAILURE(restart());
        EXPECT_TRUE(newGameShown());
        EXPECT_FALSE(QFile::exists(kFile));
        EXPECT_FALSE(QFile::exists(aside(c.ending, 10)));
        for (int n = 1; n <= 9; ++n)
            EXPECT_EQ(contentOf(aside(c.ending, n)), n == c.order.front() ? c.file : QByteArray::number(n)) << n;
    }
}

// A file that may be whole but cannot be read is no damaged one: told in words of its own and left
// where it stands, as it is, so a game goes on once the player gives the permission back.
TEST_F(KeptGame, AFileThatCannotBeReadIsToldSoAndLeftAsItIs)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads a file of any permissions";
    const QByteArray kept = quitMidGame();
    const std::optional<shell::SavedGame> game = shell::fromText(kept);
    ASSERT_TRUE(game);
    const struct {
        const char *name;
        mode_t mode;
    } cases[] = {{"no permission at all", 0}, {"writing only", 0200}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(kFile);
        writeFile(kept);
        ASSERT_EQ(::chmod(QFile::encodeName(kFile).constData(), c.mode), 0);
        ASSERT_NO_FATAL_FAILURE(restart());
        EXPECT_EQ(messages(),
                  QStringList{QStringLiteral("Keskeneräisen pelin tiedostoa ei voi lukea: tiedostoon ei "
                                             "ole lukuoikeutta, joten aloitetaan uusi peli.")});
        EXPECT_TRUE(seenNamed(QStringLiteral("KysymysFormi")).empty());
        EXPECT_TRUE(newGameShown());
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(kFile).constData(), &st), 0) << "left where it stands";
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_FALSE(QFileInfo::exists(kAside));
        ::chmod(QFile::encodeName(kFile).constData(), 0644);
        EXPECT_EQ(contentOf(kFile), kept) << "as it was";
    }
    answers = {QString::fromUtf8(fixtures::kYes)};
    restart();
    EXPECT_TRUE(messages().isEmpty()) << qPrintable(messages().join('\n'));
    EXPECT_TRUE(w->keptGame() == *game);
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
    for (const ui::MenuItem *other : it.Peli1->items()) {
        if (other != it.Musiikki1 && other != it.Aanet1) {
            for (const QChar letter : {u'm', u'ä'})
                EXPECT_FALSE(other->text().toLower().contains(letter)) << qPrintable(other->text());
        }
    }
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
    restartProgram();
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
