// A scripted player plays many whole games through the real windows and clocks, checking every value after every tick.
// The clocks are ticked by hand, so a hundred days take seconds; every modal window is answered through the
// responder seam, clicking the buttons a player would.
#define QTEST_QPA_MOUSE_HANDLING
#include "core/gamestate.h"
#include "core/random.h"
#include "forest/forest.h"
#include "forest/places.h"
#include "records/kymppiformi.h"
#include "records/statsform.h"
#include "shell/peliformi.h"
#include "shell/savedgame.h"
#include "sprites/animimag.h"
#include "sprites/tranimag.h"
#include "ui/application.h"
#include "ui/dialog.h"
#include "ui/gauge.h"
#include "ui/label.h"
#include "ui/menu.h"
#include "ui/panel.h"
#include "ui/timer.h"
#include "wildlife/wildlife.h"

#include "gamefixture.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

namespace {

// How many whole games, and the seed of the player's own choices (the game's draws have their own).
constexpr int kGames = 20;
constexpr unsigned kPlayerSeed = 20261224;

struct Tally {
    int games = 0, fullGames = 0, deaths = 0;
    long ticks = 0, strokes = 0, shots = 0, sales = 0, visits = 0, windows = 0, kept = 0;
    int nameEntries = 0;
};

// How one game ended: the score the status window showed, whether the file let it into the best ten,
// and whether the name entry came, with the bytes the typed name must be stored as.
struct Ending {
    QString shownScore;
    bool qualifies = false;
    bool entered = false;
    QByteArray stored;
};

class Soak : public fixtures::GameFixture {
protected:
    void SetUp() override
    {
        // The game's own draws repeat run by run, so a finding can be played again.
        qputenv("KAATOLA_SEED", "1");
        GameFixture::SetUp();
        for (const char *f : {"BACK.BMP", "ALKU.BMP", "KUOLEMA.BMP", "LOPPU.BMP", "MUSA.MID", "FIN.MID", "SAHA.WAV",
                              "KIRVES.WAV", "HAULIKKO.WAV", "LINTU.WAV", "VARIS.WAV"})
            copyGameFile(f);
    }
    void TearDown() override
    {
        GameFixture::TearDown();
        qunsetenv("KAATOLA_SEED");
    }

    int roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(player); }

    static void press(ui::Dialog &d, const char *button)
    {
        auto *b = d.findChild<QAbstractButton *>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << qPrintable(d.objectName()) << " has no " << button;
        b->click();
    }

    // Every window the game opens, answered as a player might.
    void respond(ui::Dialog &d) override
    {
        ++tally.windows;
        const QString name = d.objectName();
        if (name == "KysymysFormi") {
            if (resuming) {
                press(d, "Button2"); // "Kyllä": go on with the kept game
                return;
            }
            const int r = roll(10);
            if (r < 8)
                press(d, "Button2"); // "Kyllä"
            else if (r == 8)
                press(d, "Button1"); // "Ei"
            // otherwise left open: closed as by its close box
        } else if (name == "KauppaFormi") {
            ++tally.visits;
            for (const char *goods : shopping)
                press(d, goods);
            press(d, "Button2"); // "Poistu"
        } else if (name == "RekkaFormi") {
            press(d, roll(5) ? "Button1" : "Button2");
        } else if (name == "KymppiFormi") {
            auto *edit = d.findChild<QLineEdit *>(QStringLiteral("Edit1"));
            ASSERT_NE(edit, nullptr);
            // What is typed, and the bytes the file must then hold for it.
            static const std::vector<std::pair<QString, QByteArray>> names{{"Väinö", "V\xE4in\xF6"},
                                                                           {"Åke", "\xC5ke"},
                                                                           {"", ""},
                                                                           {"Öljy-Pekka", "\xD6ljy-Pekka"},
                                                                           {"Tapio\tMetsä", "Tapio Mets\xE4"},
                                                                           {QString(300, 'x'), QByteArray(255, 'x')}};
            const auto &[typed, stored] = names[size_t(roll(int(names.size())))];
            edit->setText(typed);
            ending.entered = true;
            ending.stored = stored;
            press(d, "Button1");
        } else if (name == "StatsForm" && over()) {
            // The result as shown, and whether the file as it stands lets it into the best ten.
            ending.shownScore = fixtures::windows().StatsForm->PisteLabel->caption();
            ending.qualifies = true;
            if (QFile::exists(QStringLiteral("HISCORES.DAT"))) {
                const QList<QByteArray> lines = hiscoreLines();
                bool beats = false;
                for (int k = 0; k < 10; ++k)
                    beats = beats || ending.shownScore.toLong() > lines.value(4 * k + 1).toLong();
                ending.qualifies = beats;
            }
            press(d, "Button1");
        } else if (name == "ErrorBox") {
            ADD_FAILURE() << "an error box opened";
            d.closeModal();
        } else if (name == "KuvaFormi") {
            d.closeModal();
        } else {
            // The message, the protector, the status, the best-ten list, help and about: their OK.
            press(d, "Button1");
        }
    }

    bool over() const { return !w->state().gameInProgress(); }

    // Everything the game shows must stay in range after every tick.
    void checkValues()
    {
        core::GameState &s = state();
        ASSERT_GE(s.money(), 0);
        ASSERT_GE(s.daysLeft(), 0);
        ASSERT_LE(s.daysLeft(), 100);
        ASSERT_GE(s.logs(), 0);
        ASSERT_LE(s.logs(), 10);
        ASSERT_GE(s.shells(), 0);
        for (const ui::Gauge *g :
             {w->items().PolttopuuGauge, w->items().RuokaGauge, w->items().Gauge4, w->items().HippoGauge}) {
            ASSERT_GE(g->progress(), g->minValue()) << qPrintable(g->objectName());
            ASSERT_LE(g->progress(), g->maxValue()) << qPrintable(g->objectName());
        }
        for (const TTranImage *p : w->items().PuuKuvat) {
            const int wd = p->width(), h = p->height();
            const bool tree = wd >= 47 && wd <= 50 && h >= 25 && h <= 50 && h % 5 == 0;
            const bool stump = wd == 10 && (h == 10 || h == 11);
            const bool empty = wd == 30 && h == 30;
            ASSERT_TRUE(tree || stump || empty) << qPrintable(p->objectName()) << " is " << wd << " x " << h;
        }
    }

    // The lines of HISCORES.DAT cut at CR LF, and whether every line ended so.
    static QList<QByteArray> hiscoreLines(bool *allEnded = nullptr)
    {
        QFile f(QStringLiteral("HISCORES.DAT"));
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        QList<QByteArray> lines;
        qsizetype at = 0;
        for (qsizetype end; (end = bytes.indexOf("\r\n", at)) >= 0; at = end + 2)
            lines.append(bytes.mid(at, end - at));
        if (allEnded)
            *allEnded = at == bytes.size();
        return lines;
    }

    // HISCORES.DAT as a game leaves it: 40 lines ending CR LF, whole-number scores best first; and when
    // the game reached the name entry, the typed name and the shown score at the place it took.
    void checkHiscores()
    {
        ASSERT_TRUE(QFile::exists(QStringLiteral("HISCORES.DAT"))) << "every game's end leaves the file";
        bool allEnded = false;
        const QList<QByteArray> lines = hiscoreLines(&allEnded);
        ASSERT_TRUE(allEnded) << "every line ends with CR LF";
        ASSERT_EQ(lines.size(), 40);
        ASSERT_FALSE(ending.shownScore.isEmpty()) << "the game ended without its result shown";
        ASSERT_EQ(ending.entered, ending.qualifies) << "score " << qPrintable(ending.shownScore);
        if (ending.entered) {
            ++tally.nameEntries;
            const int at = 4 * (fixtures::windows().KymppiFormi->InsertPosition - 1);
            EXPECT_EQ(lines[at], ending.stored);
            EXPECT_EQ(lines[at + 1], ending.shownScore.toLatin1());
        }
        long before = std::numeric_limits<long>::max();
        for (int i = 0; i < 40; ++i) {
            ASSERT_FALSE(lines[i].contains('\r') || lines[i].contains('\n') || lines[i].contains('\x1a'))
                << "line " << i + 1;
            ASSERT_LE(lines[i].size(), 255) << "line " << i + 1;
            if (i % 4 == 1) {
                bool ok = false;
                const long score = lines[i].toLong(&ok);
                ASSERT_TRUE(ok) << "score line " << i + 1 << ": " << lines[i].constData();
                ASSERT_GE(score, 0);
                ASSERT_LE(score, before) << "the best first";
                before = score;
            }
        }
    }

    // One tick of the day clock, with the other clocks at their own pace.
    void tick()
    {
        ++clockTicks;
        w->items().PaivaTimer->tick();
        if (over())
            return;
        if (clockTicks % 2 == 0)
            w->items().KulutusTimer->tick();
        if (!over() && clockTicks % 10 == 0) {
            w->items().ElainTimer->tick();
            w->items().LintuTimer->tick();
        }
    }

    // The player's turn: mostly what a careful lumberjack would do, now and then something odd.
    void act()
    {
        core::GameState &s = state();
        const int r = roll(100);
        if (r < 3) {
            // Odd moves: a tool, a truck for a small pile, a look at the status or the best ten.
            static const std::vector<std::vector<const char *>> baskets{
                {"ExplorerButton7"}, {"ExplorerButton4", "ExplorerButton8"}, {"ExplorerButton5", "ExplorerButton9"}};
            switch (roll(4)) {
            case 0:
                shopping = baskets[roll(int(baskets.size()))];
                w->Kauppa1Click();
                break;
            case 1:
                ++tally.sales;
                w->Tilaarekka1Click();
                break;
            case 2: w->Tilanne1Click(); break;
            default: w->Parhaathakkaajat1Click(); break;
            }
        } else if (s.food() < 40 && s.money() >= 50) {
            shopping = {"ExplorerButton10"};
            w->Kauppa1Click();
        } else if (s.firewood() < 40 && s.money() >= 50) {
            shopping = {"ExplorerButton11"};
            w->Kauppa1Click();
        } else if (s.shells() < 10 && s.money() >= 20 && r < 10) {
            shopping = {"ExplorerButton9", "ExplorerButton9"};
            w->Kauppa1Click();
        } else if (s.logs() >= 2 && r < 30) {
            ++tally.sales;
            w->Tilaarekka1Click();
        } else if (s.food() < 85 && r < 70 && hunt()) {
        } else if (r < 80) {
            fell(s.firewood() < 75);
        } // otherwise the player just watches the forest
    }

    // A big birch when there is one (a log), otherwise the biggest tree when firewood is wanted.
    void fell(bool forFirewood)
    {
        TTranImage *p = nullptr;
        for (TTranImage *t : w->items().PuuKuvat) {
            if (!forest::holdsTree(*t))
                continue;
            if (forest::isBigBirch(*t) && state().logs() < 10) {
                p = t;
                break;
            }
            if (forFirewood && (!p || t->height() > p->height()))
                p = t;
        }
        if (!p)
            return;
        // A drawn pixel near the middle of the tree, pointed at and clicked as a player would.
        const QImage &pic = p->BitMap();
        QPoint at(-1, -1);
        for (int y = pic.height() / 2; y < pic.height() && at.x() < 0; ++y)
            for (int x = pic.width() / 3; x < pic.width() && at.x() < 0; ++x)
                if (p->PointOnImage(x, y))
                    at = QPoint(x, y);
        if (at.x() < 0)
            return;
        const QPoint inForest = p->mapTo(w->items().Panel10, at);
        QTest::mouseMove(w->items().Panel10, inForest + QPoint(1, 0));
        QTest::mouseMove(w->items().Panel10, inForest);
        for (int i = roll(40); i >= 0 && forest::holdsTree(*p); --i) {
            ++tally.strokes;
            QTest::mouseClick(w->items().Panel10, Qt::LeftButton, {}, inForest);
        }
    }

    bool hunt()
    {
        for (TAnimImage *a : w->items().AnimalAnim) {
            if (a->isHidden() || state().shells() == 0)
                continue;
            w->wildlife().HiiriElaimenPaalla(a);
            ++tally.shots;
            w->wildlife().AmmuElainta(a);
            return true;
        }
        return false;
    }

    void playGame()
    {
        ending = Ending();
        int days = 0;
        QString lastDay = state().daysLeftText();
        while (!over()) {
            act();
            if (over())
                break;
            ASSERT_NO_FATAL_FAILURE(checkValues());
            tick();
            ++tally.ticks;
            if (betweenTicks && !over())
                betweenTicks();
            if (!over()) {
                ASSERT_NO_FATAL_FAILURE(checkValues());
            }
            if (state().daysLeftText() != lastDay) {
                lastDay = state().daysLeftText();
                ++days;
            }
            ASSERT_LT(tally.ticks, 10'000'000L) << "a game that never ends";
        }
        ++tally.games;
        if (state().daysLeftText() == QLatin1String("0"))
            ++tally.fullGames;
        else
            ++tally.deaths;
        ASSERT_NO_FATAL_FAILURE(checkHiscores());
    }

    // Quits in the middle of the day, starts the program again in a fresh window, answers "Kyllä" and
    // checks that everything came back as it was.
    void quitAndResume()
    {
        ++tally.kept;
        const QStringList before = gameOnScreen();
        w->close();
        ASSERT_TRUE(QFile::exists(QString::fromLatin1(shell::kSavedGameFile)));
        restartProgram();
        resuming = true;
        w->show();
        const bool back = fixtures::waitUntil([&] { return w->forestOpen() && clocksRunning(); }, 10000);
        resuming = false;
        ASSERT_TRUE(back);
        const QStringList after = gameOnScreen();
        for (qsizetype i = 0; i < std::min(before.size(), after.size()); ++i)
            ASSERT_EQ(before[i], after[i]) << "kept at " << qPrintable(before[0]) << ", day " << clockTicks;
        ASSERT_EQ(before.size(), after.size());
        EXPECT_FALSE(QFile::exists(QString::fromLatin1(shell::kSavedGameFile))) << "a kept game goes on once";
        EXPECT_FALSE(w->items().InfoPanel->isVisible());
        EXPECT_EQ(w->items().HippoGauge->progress(), 100);
    }

    std::function<void()> betweenTicks;
    bool resuming = false;
    std::mt19937 player{kPlayerSeed};
    std::vector<const char *> shopping;
    long clockTicks = 0;
    Tally tally;
    Ending ending;
};

TEST_F(Soak, WholeGamesKeepEveryValueInRange)
{
    // The start-up as the program runs it: the first showing loads the files and starts a game.
    w->show();
    ASSERT_TRUE(
        fixtures::waitUntil([&] { return !state().HiscoreFileName.isEmpty() && state().gameInProgress(); }, 10000));
    for (int g = 0; g < kGames; ++g) {
        ASSERT_NO_FATAL_FAILURE(playGame()) << "game " << g + 1;
        ASSERT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
        w->Uusipeli1Click(); // no question: the game is over
        ASSERT_TRUE(state().gameInProgress());
    }
    std::printf("played %d games (%d to the last day, %d deaths) in %ld ticks: %ld strokes, %ld shots, "
                "%ld truck calls, %ld shop visits, %ld windows, %d names stored\n",
                tally.games, tally.fullGames, tally.deaths, tally.ticks, tally.strokes, tally.shots, tally.sales,
                tally.visits, tally.windows, tally.nameEntries);
    EXPECT_GE(tally.games, kGames);
    EXPECT_GT(tally.fullGames, 0) << "no game lived to its last day";
    EXPECT_GT(tally.nameEntries, 0) << "no game reached the name entry";
    EXPECT_GT(tally.shots, 0);
    EXPECT_GT(tally.sales, 0);
}

TEST_F(Soak, GamesKeptAtRandomMomentsComeBackWhole)
{
    constexpr int kKeptGames = 10;
    w->show();
    ASSERT_TRUE(
        fixtures::waitUntil([&] { return !state().HiscoreFileName.isEmpty() && state().gameInProgress(); }, 10000));
    // Once on the first day (before any night has moved the places), then now and then.
    long firstDayAt = roll(TPeliFormi::kDayTicks), laterDays = 0;
    betweenTicks = [&] {
        // The first day is the one before the first night: the protector's jail takes days without one.
        const bool beforeTheFirstNight = state().daysLeft() + state().JailDays == 100;
        const bool firstDay = beforeTheFirstNight && firstDayAt-- == 0;
        if (firstDay)
            quitAndResume();
        else if (roll(500) == 0) {
            ++laterDays;
            quitAndResume();
        }
    };
    for (int g = 0; g < kKeptGames; ++g) {
        ASSERT_NO_FATAL_FAILURE(playGame()) << "game " << g + 1;
        ASSERT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
        EXPECT_FALSE(QFile::exists(QString::fromLatin1(shell::kSavedGameFile))) << "a finished game is not kept";
        firstDayAt = roll(TPeliFormi::kDayTicks);
        w->Uusipeli1Click();
    }
    std::printf("kept and resumed %ld times (%ld after the first day) in %d games (%d to the last day)\n", tally.kept,
                laterDays, tally.games, tally.fullGames);
    EXPECT_EQ(tally.kept - laterDays, kKeptGames) << "each game kept once on its first day";
    EXPECT_GE(laterDays, kKeptGames);
}

} // namespace
