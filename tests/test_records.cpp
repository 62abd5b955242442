// Tests of the score and records: the status window's score and title, the best-ten file, the name
// entry with its insertion rule, the best-ten list, and the end of a game through all three.
#include "records/hiscorefile.h"
#include "records/kymppiformi.h"
#include "records/parhaatform.h"
#include "records/statsform.h"

#include "core/gamestate.h"
#include "files/regularfile.h"
#include "shell/peliformi.h"
#include "ui/application.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/label.h"
#include "ui/lineedit.h"
#include "ui/menu.h"
#include "ui/timer.h"

#include "gamefixture.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <vector>

namespace records {
// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in the namespace
// of HiscoreEntry. Moved into the unnamed namespace below, it would no longer be found, and a
// failed comparison of two entries would not show the four fields joined by " | ".
inline void PrintTo(const HiscoreEntry &e, std::ostream *os)
{
    *os << '{' << QStringList({e.name, e.score, e.title, e.date}).join(" | ").toStdString() << '}';
}
} // namespace records

using records::HiscoreFile;

namespace {

// A relative name, so the helpers below write, remove and inspect it in the current folder. Some
// tests also take the write permission from "." for a while, so the working folder has to be one
// whose contents may be lost.
const QString kFile = QStringLiteral("HISCORES.DAT");

// Lines of bytes, each followed by CR LF, as the file holds them.
QByteArray crlf(const QList<QByteArray> &lines)
{
    // The last line gets its CR LF too. Splitting the result at LF therefore gives one element
    // more than there are lines: 40 lines come back as 41 pieces, the last one empty, which
    // several tests below count on.
    QByteArray out;
    for (const QByteArray &l : lines)
        out += l + "\r\n";
    return out;
}

// The default file, byte for byte ("Yrjö" in code page 1252).
QByteArray defaultBytes()
{
    // Ten entries of four lines each: name, score, title and date. The names take 50 bytes, their
    // line ends 20 and the other three lines of the ten entries 90, so the whole file is 160
    // bytes.
    QList<QByteArray> lines;
    for (const char *n : {"Aarne", "Veikko", "Onni", "Tapio", "Mikko", "Eino", "Hannes", "Ilmari", "Niilo", "Yrj\xF6"})
        lines << n << "0"
              << "-"
              << "-";
    return crlf(lines);
}

// Ten entries named E1..E10 with these scores, titles t1.., dates d1...
QByteArray listWithScores(const std::vector<int> &scores)
{
    // The scores are kept in the order given, not sorted, so a case can put a low score first. k
    // counts from 1 for the names while the vector counts from 0: {900, 800} gives E1, 900, t1,
    // d1, then E2, 800, t2, d2.
    QList<QByteArray> lines;
    for (size_t k = 1; k <= scores.size(); ++k)
        lines << "E" + QByteArray::number(qulonglong(k)) << QByteArray::number(scores[k - 1])
              << "t" + QByteArray::number(qulonglong(k)) << "d" + QByteArray::number(qulonglong(k));
    return crlf(lines);
}

// An empty result has several meanings: no file, an empty one, one that cannot be opened, or
// something other than a regular file. isFile() follows links, so a link to a regular file gives
// the target's bytes and a dangling one gives nothing. Tests that must tell these apart look at
// the folder entry instead.
QByteArray fileBytes()
{
    if (!QFileInfo(kFile).isFile())
        return {}; // a pipe or a device would make the test wait or read without end
    QFile f(kFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because the ASSERT macros need it. A failed assertion leaves this helper but not
// the calling test. Opening follows a link, so the bytes would land in its target; the file is
// closed, and so flushed, when f goes out of scope.
void putFile(const QByteArray &bytes)
{
    QFile f(kFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Whatever stands under the file's name goes, file or folder.
void clearFile()
{
    // QFile::remove does not delete a folder, hence the two ways. For a link to a file or a
    // dangling link it removes the link itself and leaves the target alone. When nothing is there,
    // remove fails and the result is ignored.
    QFileInfo fi(kFile);
    if (fi.isDir())
        QDir(kFile).removeRecursively();
    else
        QFile::remove(kFile);
}

// The system locale's short date, the form in which the name entry is expected to store the day of
// the result.
QString today() { return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat); }

// While one lives, file permissions bind this process even when it runs as root: the two
// capabilities that let root read and write past them are dropped from its effective set.
class PermissionsBind {
public:
    // Only root needs the change, since ordinary users are bound by permissions anyway. If either
    // system call fails, m_active stays false and ok() reports it, so callers must ask ok() before
    // they rely on a chmod.
    PermissionsBind()
    {
        if (geteuid() != 0)
            return;
        // Version 3 of the interface passes the 64 capability bits as two structs, so both arrays
        // have two elements; pid 0 means the calling thread.
        m_head.version = _LINUX_CAPABILITY_VERSION_3;
        m_head.pid = 0;
        if (syscall(SYS_capget, &m_head, m_saved) != 0)
            return;
        // Both capabilities have numbers below 32, so their bits are in the first struct. Only the
        // effective set is lowered: the permitted set keeps them, and that is what lets the
        // destructor raise them again.
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_active = syscall(SYS_capset, &m_head, lowered) == 0;
    }
    ~PermissionsBind()
    {
        // Without a successful capset in the constructor there is nothing to undo, and m_saved may
        // never have been filled.
        if (m_active)
            syscall(SYS_capset, &m_head, m_saved);
    }
    // True in two situations: the process is not root, so nothing had to be dropped, or it is root
    // and the drop succeeded. m_active alone would wrongly report an ordinary user as failing.
    bool ok() const { return geteuid() != 0 || m_active; }

private:
    // Kept as a member because the destructor passes the same version and pid to capset again.
    __user_cap_header_struct m_head{};
    __user_cap_data_struct m_saved[2]{};
    bool m_active = false;
};

// While one lives, no file of this process can grow beyond `bytes`: a disk that is full half-way.
class DiskFullAfter {
public:
    // Takes a byte count per file, not for the disk as a whole. It binds the whole process, so the
    // object should live no longer than the one store it is meant to break.
    explicit DiskFullAfter(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // Growing a file past the limit raises SIGXFSZ, whose default action ends the process.
        // Ignored, it leaves the write to fail with an error the program can report. It has to be
        // ignored before the limit drops.
        std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard limit stays as it was, because an ordinary
        // process could not raise it again and the destructor could not put the old value back.
        const rlimit low{bytes, m_old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &low);
    }
    ~DiskFullAfter()
    {
        // The reverse of the constructor's order: the limit is lifted first, and only then does
        // the signal get its default action back.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, SIG_DFL);
    }

private:
    rlimit m_old{};
};

// Shared base for the tests that go through the windows. `inside` holds, by window name, what a
// player does while that window is open; `seen` and `errors` collect which windows were shown and
// which messages were given, and tests clear them between steps when each step is to be judged
// alone.
class RecordsTest : public fixtures::GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        w->state().HiscoreFileName = kFile;
        // Cash counts two points per mark, so any money left here would shift the exact scores
        // that tests reach by setting only the days.
        state().setMoney(0); // as a new game leaves it
    }

    // The name entry types this and presses "Selvä se!".
    void typeName(const QString &name)
    {
        // The action runs later, when the window opens, so the name is captured by value. It stays
        // registered until another one replaces it. The cast relies on the key matching the
        // window's class.
        inside["KymppiFormi"] = [name](ui::Dialog &d) {
            auto &k = static_cast<TKymppiFormi &>(d);
            k.Edit1->setText(name);
            k.Button1->click();
        };
    }
    // The name entry for a result whose score and title the status window shows.
    void enterResult(const QString &score, const QString &name)
    {
        // The name entry takes score and title from the status window's labels, not from the game
        // state. Setting the captions is therefore enough to enter any result, without showing the
        // status window or running a check against the file.
        fixtures::windows().StatsForm->PisteLabel->setCaption(score);
        fixtures::windows().StatsForm->ArvonimiLabel->setCaption(QStringLiteral("Metsuri"));
        typeName(name);
        fixtures::windows().KymppiFormi->showModal();
    }
    QStringList listColumn(const QList<ui::Label *> &labels) const
    {
        // Reads caption(), the full text given to the label. text() is what is drawn and can be
        // shortened with an ellipsis, which would make comparisons depend on fonts.
        QStringList out;
        for (const ui::Label *l : labels)
            out << l->caption();
        return out;
    }
};

// ----- Score and title ----------------------------------------------------------------------------

struct ScoreCase {
    // The numbers are game state, not what the window prints: daysLeft 40 is shown as 60 days
    // passed, and the money spent is not given at all but comes out as earned minus cash.
    const char *what;
    int birches, others, daysLeft, shot, earned, cash, fines, jail;
    bool ended;
    // PisteLabel, ArvonimiLabel, Puut1..3, Kuluneita, Ammuttuja, Tienatut, Maksetut, Raha, Sakko,
    // Lusitut, Piste1..6
    std::vector<const char *> shown;
};
// Prints just the case's description. Without a printer GoogleTest would fall back on dumping the
// object's bytes.
void PrintTo(const ScoreCase &c, std::ostream *os) { *os << c.what; }

// RecordsTest is already a test fixture, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in a second testing::Test base.
class Score : public RecordsTest, public testing::WithParamInterface<ScoreCase> {};

// Sets the state, shows the window once and compares the 18 labels together. The two cases beyond
// 16 bits hold values such as 20000 marks times 3 = 60000, which a signed 16-bit integer could not
// carry.
TEST_P(Score, EveryLabelFromTheGamesValues)
{
    const ScoreCase c = GetParam();
    state().BirchesFelled = c.birches;
    state().OtherTreesFelled = c.others;
    state().setDaysLeft(c.daysLeft);
    state().AnimalsShot = c.shot;
    state().TotalEarned = c.earned;
    state().setMoney(c.cash);
    state().FinesPaid = c.fines;
    state().JailDays = c.jail;
    // Ends the game as far as the status window is concerned, which then calls itself "Tulos"
    // (result) instead of "Tilanne" (situation). The values are set before it, and the window is
    // shown after it.
    if (c.ended)
        w->IsoKuvaPiiloon();
    fixtures::windows().StatsForm->showModal();

    const TStatsForm &s = *fixtures::windows().StatsForm;
    // The order must match the order of `shown` in ScoreCase, since labels and expected texts are
    // paired by position only.
    const ui::Label *labels[] = {s.PisteLabel,     s.ArvonimiLabel,  s.Puut1Label,    s.Puut2Label,    s.Puut3Label,
                                 s.KuluneitaLabel, s.AmmuttujaLabel, s.TienatutLabel, s.MaksetutLabel, s.RahaLabel,
                                 s.SakkoLabel,     s.LusitutLabel,   s.Piste1,        s.Piste2,        s.Piste3,
                                 s.Piste4,         s.Piste5,         s.Piste6};
    // Collected into two lists so that one comparison reports the whole window, including a
    // differing number of texts, instead of stopping at one label.
    QStringList got, want;
    for (const ui::Label *l : labels)
        got << l->caption();
    for (const char *t : c.shown)
        want << QString::fromUtf8(t);
    EXPECT_EQ(got, want);
    const auto shown = seenNamed("StatsForm");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, c.ended ? "Kaatola - Tulos" : "Kaatola - Tilanne");
}

// The game under way shows the sum: 42 trees x 5 = 210, 60 days x 10 = 600, 5000 earned x 3 =
// 15000, 1200 cash x 2 = 2400, less 100 fines x 3 = 300 and 1 jail day x 100 = 100, together
// 17810. With losses above the gains, 1000 - 150 - 1200 = -350 is shown as 0 while the rows keep
// their own figures. Deductions carry their minus even at zero, hence "-0".
INSTANTIATE_TEST_SUITE_P(
    Records, Score,
    testing::Values(ScoreCase{"a new game",
                              0,
                              0,
                              100,
                              0,
                              0,
                              0,
                              0,
                              0,
                              false,
                              {"0", "Nolla", "0", "0", "0", "0", "0", "0 mk", "0 mk", "0 mk", "0 mk", "0", "0", "0",
                               "0", "0", "-0", "-0"}},
                    ScoreCase{"a game under way",
                              12,
                              30,
                              40,
                              3,
                              5000,
                              1200,
                              100,
                              1,
                              false,
                              {"17810", "Kapteeni", "42", "12", "30", "60", "3", "5000 mk", "3800 mk", "1200 mk",
                               "100 mk", "1", "210", "600", "15000", "2400", "-300", "-100"}},
                    ScoreCase{"losses above the gains",
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              50,
                              12,
                              true,
                              {"0", "Nolla", "0", "0", "0", "100", "0", "0 mk", "0 mk", "0 mk", "50 mk", "12", "0",
                               "1000", "0", "0", "-150", "-1200"}},
                    ScoreCase{"earnings beyond 16 bits",
                              0,
                              0,
                              100,
                              0,
                              20000,
                              0,
                              0,
                              0,
                              false,
                              {"60000", "Keisari", "0", "0", "0", "0", "0", "20000 mk", "20000 mk", "0 mk", "0 mk", "0",
                               "0", "0", "60000", "0", "-0", "-0"}},
                    ScoreCase{"counters beyond 16 bits",
                              20000,
                              20000,
                              0,
                              40000,
                              40000,
                              30000,
                              0,
                              0,
                              true,
                              {"381000", "MAHDOTONTA!", "40000", "20000", "20000", "100", "40000", "40000 mk",
                               "10000 mk", "30000 mk", "0 mk", "0", "200000", "1000", "120000", "60000", "-0", "-0"}}));

// Each title holds from one above its row's bound up; the bound itself still has the title below.
// The status window's rows where the window puts them: each caption, value and points label on its
// row's line and in its column, so no row prints over another.
TEST_F(RecordsTest, TheStatusRowsStandOnTheirLines)
{
    // One printed row. value and points are object names, looked up in the form; points is null
    // for a row that has no points label. The value column starts at x = 152 and the points column
    // at x = 256, so only the captions need an x of their own.
    struct Row {
        const char *caption;
        int captionX;
        const char *value, *points;
        int y;
    };
    const Row rows[] = {
        {"Pisteet", 8, "PisteLabel", nullptr, 8},
        {"Arvonimi", 8, "ArvonimiLabel", nullptr, 32},
        {"Kaadetut puut", 8, "Puut1Label", "Piste1", 64},
        {"Koivut", 16, "Puut2Label", nullptr, 80},
        {"Muut", 16, "Puut3Label", nullptr, 96},
        {"Kuluneita päiviä", 8, "KuluneitaLabel", "Piste2", 120},
        {"Ammutut eläimet", 8, "AmmuttujaLabel", nullptr, 144},
        {"Tienatut rahat", 8, "TienatutLabel", "Piste3", 168},
        {"Maksut ja ostokset", 8, "MaksetutLabel", nullptr, 184},
        {"Rahat kädessä", 8, "RahaLabel", "Piste4", 200},
        {"Maksetut sakot", 8, "SakkoLabel", "Piste5", 224},
        {"Lusitut päivät", 8, "LusitutLabel", "Piste6", 240},
    };
    const TStatsForm &form = *fixtures::windows().StatsForm;
    // Has to stop the test when it fails, because the loop indexes Captions by row number.
    ASSERT_EQ(form.Captions.size(), qsizetype(std::size(rows)));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row &r = rows[i];
        SCOPED_TRACE(r.caption);
        const ui::Label *caption = form.Captions[qsizetype(i)];
        EXPECT_EQ(caption->caption(), QString::fromUtf8(r.caption));
        EXPECT_EQ(caption->pos(), QPoint(r.captionX, r.y));
        // findChild gives null when no label has that object name, so a renamed label shows up as
        // a failed assertion and not as a crash in the next line.
        const auto *value = form.findChild<ui::Label *>(QString::fromLatin1(r.value));
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->pos(), QPoint(152, r.y));
        if (r.points) {
            const auto *points = form.findChild<ui::Label *>(QString::fromLatin1(r.points));
            ASSERT_NE(points, nullptr);
            EXPECT_EQ(points->pos(), QPoint(256, r.y));
        }
    }
    EXPECT_EQ(form.Button1->geometry(), QRect(328, 232, 80, 25));
}

// Calls the title function directly, which allows scores the window would not pass on, such as -1,
// and the largest 32-bit number. Each inner boundary appears twice, as the last score of one title
// and the first of the next: 500 is still "Nolla", 501 is "Luuseri".
TEST(Title, EachRowFromItsBoundaryUp)
{
    const std::pair<int, const char *> table[] = {
        {-1, ""}, // no row holds below zero (the window shows a negative score as 0)
        {0, "Nolla"},
        {500, "Nolla"},
        {501, "Luuseri"},
        {1000, "Luuseri"},
        {1001, "Marjanpoimija"},
        {2000, "Marjanpoimija"},
        {2001, "Amatööri"},
        {4000, "Amatööri"},
        {4001, "Mörökölli"},
        {8000, "Mörökölli"},
        {8001, "Metsuri"},
        {16000, "Metsuri"},
        {16001, "Kapteeni"},
        {20000, "Kapteeni"},
        {20001, "Kone"},
        {25000, "Kone"},
        {25001, "Tartsan"},
        {32000, "Tartsan"},
        {32001, "Keisari"},
        {64000, "Keisari"},
        {64001, "MAHDOTONTA!"},
        {2147483647, "MAHDOTONTA!"},
    };
    for (const auto &[score, title] : table)
        EXPECT_EQ(TStatsForm::Arvonimi(score), QString::fromUtf8(title)) << score;
}

TEST_F(RecordsTest, StatusDuringAGameRestartsTheClocksAndLeavesTheFileAlone)
{
    // The clocks are started first so that the game counts as running. Opening the status window
    // from the menu must leave them running again, and since the game is not over it must neither
    // compare the score with the file nor create that file.
    w->KaynnistaTimerit();
    w->Tilanne1Click();
    EXPECT_EQ(seenNames(), QStringList{"StatsForm"});
    EXPECT_TRUE(clocksRunning());
    EXPECT_FALSE(QFileInfo::exists(kFile));
    EXPECT_EQ(fixtures::windows().StatsForm->MadeTopTen, 0);
}

// ----- Does the result reach the best ten? --------------------------------------------------------

struct TopTenCase {
    // nullopt and an empty vector are different things here: the first leaves no file at all, the
    // second would write an empty one.
    std::optional<std::vector<int>> stored; // none: no file
    int score;
    bool made;
};
void PrintTo(const TopTenCase &c, std::ostream *os)
{
    *os << (c.stored ? "stored" : "no file") << ", score " << c.score;
}

class TopTen : public RecordsTest, public testing::WithParamInterface<TopTenCase> {};

// Asks the check directly, without a window. Besides the answer it pins that the check is
// read-only: a missing file stays missing, although its score is judged as if the default list
// were there.
TEST_P(TopTen, OnlyBeatingAStoredScoreCounts)
{
    const TopTenCase c = GetParam();
    if (c.stored)
        putFile(listWithScores(*c.stored));
    fixtures::windows().StatsForm->TarkistaTop10(c.score);
    EXPECT_EQ(fixtures::windows().StatsForm->MadeTopTen, c.made ? 1 : 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(QFileInfo::exists(kFile), c.stored.has_value()) << "the check never creates the file";
}

// Highest first, with gaps wide enough to aim between two entries: 650 falls between E3 with 700
// and E4 with 600, and 50 is the score to beat for the last place.
const std::vector<int> kStored{900, 800, 700, 600, 500, 400, 300, 200, 100, 50};

// 51 beats the stored 50 but 50 itself does not. Without a file even 0 gets in. In the last case
// -4 beats only the first entry, -5, and is below the other nine, so the check looks at the whole
// list and not just at its tenth score.
INSTANTIATE_TEST_SUITE_P(Records, TopTen,
                         testing::Values(TopTenCase{std::nullopt, 0, true}, TopTenCase{kStored, 50, false},
                                         TopTenCase{kStored, 51, true}, TopTenCase{kStored, 0, false},
                                         TopTenCase{std::vector<int>{-5, 9, 9, 9, 9, 9, 9, 9, 9, 9}, -4, true}));

// ----- The name entry -----------------------------------------------------------------------------

struct InsertCase {
    // Unlike in TopTenCase the score is a text, because it goes onto the status window's label,
    // from where the name entry reads it. position counts from 1.
    std::optional<std::vector<int>> stored; // none: no file
    const char *score;
    int position;
    std::vector<const char *> names; // the ten names afterwards
};
void PrintTo(const InsertCase &c, std::ostream *os)
{
    *os << (c.stored ? "stored" : "no file") << ", score " << c.score;
}

class Insert : public RecordsTest, public testing::WithParamInterface<InsertCase> {};

// Checks one store from three sides: the position the window reports, the ten entries read back
// from the file, and the list window that opens by itself afterwards. The list must show the new
// file, so the store has to be finished before the list opens.
TEST_P(Insert, TheNewResultTakesItsPlaceAndTheLastGoes)
{
    const InsertCase c = GetParam();
    if (c.stored)
        putFile(listWithScores(*c.stored));
    enterResult(QString::fromLatin1(c.score), QStringLiteral("Uusi"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(fixtures::windows().KymppiFormi->InsertPosition, c.position);
    EXPECT_EQ(seenNames(), QStringList({"KymppiFormi", "ParhaatForm"}));

    QStringList names;
    for (const char *n : c.names)
        names << QString::fromUtf8(n);
    const QStringList lines = HiscoreFile(kFile).read();
    EXPECT_EQ(HiscoreFile::entries(lines).size(), 10);
    QStringList stored;
    for (const records::HiscoreEntry &e : HiscoreFile::entries(lines))
        stored << e.name;
    EXPECT_EQ(stored, names);
    // Positions count from 1 and the entries from 0. The whole entry is compared, so the title
    // from the status window and today's date must have arrived beside the name and score.
    const records::HiscoreEntry mine = HiscoreFile::entries(lines).at(c.position - 1);
    EXPECT_EQ(mine, (records::HiscoreEntry{"Uusi", QString::fromLatin1(c.score), "Metsuri", today()}));
    // The list that opened shows the file as it now is.
    EXPECT_EQ(listColumn(fixtures::windows().ParhaatForm->NimiLabel), names);
}

// A new result goes behind an equal one: 800 lands third, after E2 with 800. For the same reason 0
// against ten default zeros takes tenth place and pushes out Yrjö, while 1500 goes first. Only the
// last entry is dropped, and the others keep their order.
INSTANTIATE_TEST_SUITE_P(
    Records, Insert,
    testing::Values(
        InsertCase{kStored, "650", 4, {"E1", "E2", "E3", "Uusi", "E4", "E5", "E6", "E7", "E8", "E9"}},
        InsertCase{kStored, "800", 3, {"E1", "E2", "Uusi", "E3", "E4", "E5", "E6", "E7", "E8", "E9"}},
        InsertCase{kStored, "60", 10, {"E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8", "E9", "Uusi"}},
        InsertCase{kStored, "901", 1, {"Uusi", "E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8", "E9"}},
        // Tenth place is taken even without beating it.
        InsertCase{kStored, "10", 10, {"E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8", "E9", "Uusi"}},
        InsertCase{std::nullopt,
                   "1500",
                   1,
                   {"Uusi", "Aarne", "Veikko", "Onni", "Tapio", "Mikko", "Eino", "Hannes", "Ilmari", "Niilo"}},
        InsertCase{std::nullopt,
                   "0",
                   10,
                   {"Aarne", "Veikko", "Onni", "Tapio", "Mikko", "Eino", "Hannes", "Ilmari", "Niilo", "Uusi"}}));

// Compares the bytes on disk, not what the program reads back, so an encoding mistake that cancels
// itself out on reading still shows. The new entry's four lines and nine default entries make the
// forty; the tenth default is gone.
TEST_F(RecordsTest, AWrittenFileIsTheFortyLinesInCodePage1252)
{
    putFile(defaultBytes());
    enterResult(QStringLiteral("1500"), QStringLiteral("Äijä Öörö Åke"));
    QList<QByteArray> lines{"\xC4ij\xE4 \xD6\xF6r\xF6 \xC5ke", "1500", "Metsuri", today().toLatin1()};
    for (const char *n : {"Aarne", "Veikko", "Onni", "Tapio", "Mikko", "Eino", "Hannes", "Ilmari", "Niilo"})
        lines << n << "0"
              << "-"
              << "-";
    EXPECT_EQ(fileBytes(), crlf(lines));
    EXPECT_EQ(fixtures::windows().ParhaatForm->NimiLabel[0]->caption(), "Äijä Öörö Åke") << "read back unchanged";
}

// typed is Unicode as the edit box gives it, stored is the first line of the file in code page
// 1252 without its line end.
struct NameCase {
    const char *what;
    QString typed;
    QByteArray stored;
};
void PrintTo(const NameCase &c, std::ostream *os) { *os << c.what; }

class Names : public RecordsTest, public testing::WithParamInterface<NameCase> {};

// A name may not disturb the file's shape. A carriage return inside it would push every later line
// down by one, and the byte 0x1A would end the file for the reader, so the fixed places of the
// score and the next entry are checked as well.
TEST_P(Names, StoredOnOneLineOfAtMost255Characters)
{
    const NameCase c = GetParam();
    putFile(defaultBytes());
    enterResult(QStringLiteral("1500"), c.typed);
    const QByteArray bytes = fileBytes();
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 41) << "40 lines, CR LF after each";
    EXPECT_EQ(bytes.count("\r\n"), 40);
    EXPECT_EQ(lines[0], c.stored + '\r');
    EXPECT_EQ(lines[1], "1500\r") << "the entry keeps its four-line shape";
    EXPECT_EQ(lines[4], "Aarne\r");
    EXPECT_FALSE(bytes.contains('\x1A'));
}

// Carriage return, line feed, 0x1A and tab each become one blank, so "a\rb\nc" begins "a b c".
// Characters without a place in the code page become one "?" each, also the emoji that takes two
// UTF-16 units, while the euro sign has its own byte 0x80. Blanks at the ends are not trimmed, and
// 300 characters are cut to 255.
INSTANTIATE_TEST_SUITE_P(
    Records, Names,
    testing::Values(NameCase{"300 characters", QString(300, QLatin1Char('a')), QByteArray(255, 'a')},
                    NameCase{"empty", QString(), QByteArray()},
                    NameCase{"blanks kept", QStringLiteral("  Eki  "), "  Eki  "},
                    NameCase{"control characters",
                             QStringLiteral("a\rb\nc\x1A"
                                            "d\te"),
                             "a b c d e"},
                    NameCase{"outside code page 1252", QString::fromUtf8("Ā\U0001F600x€"), "??x\x80"},
                    NameCase{"300 after cleaning", QString(300, QChar(0x0100)), QByteArray(255, '?')}));

// An empty name is still a line of its own. If it were skipped, the score would move up into the
// name column.
TEST_F(RecordsTest, AnEmptyNameIsListedEmpty)
{
    putFile(defaultBytes());
    enterResult(QStringLiteral("1500"), QString());
    EXPECT_EQ(fixtures::windows().ParhaatForm->NimiLabel[0]->caption(), "");
    EXPECT_EQ(fixtures::windows().ParhaatForm->PisteetLabel[0]->caption(), "1500");
}

// The action only types and does not press the button, so the window is closed as by its close
// box. Typing alone must not store anything: fourth place, where 650 would go, still belongs to
// E4.
TEST_F(RecordsTest, TheCloseBoxStoresNothingButStillShowsTheList)
{
    putFile(listWithScores(kStored));
    fixtures::windows().StatsForm->PisteLabel->setCaption(QStringLiteral("650"));
    inside["KymppiFormi"] = [](ui::Dialog &d) { static_cast<TKymppiFormi &>(d).Edit1->setText("Uusi"); };
    fixtures::windows().KymppiFormi->showModal();
    EXPECT_EQ(seenNames(), QStringList({"KymppiFormi", "ParhaatForm"}));
    EXPECT_EQ(fileBytes(), listWithScores(kStored));
    EXPECT_EQ(fixtures::windows().ParhaatForm->NimiLabel[3]->caption(), "E4");

    // A second showing reads the box before anyone types. The "Uusi" left from the first showing
    // would turn up here if the window did not clear it on opening.
    QString offered = "?";
    inside["KymppiFormi"] = [&offered](ui::Dialog &d) { offered = static_cast<TKymppiFormi &>(d).Edit1->text(); };
    fixtures::windows().KymppiFormi->showModal();
    EXPECT_EQ(offered, "") << "every showing starts with an empty box";
}

TEST_F(RecordsTest, AfterAFileErrorTheNameEntryStaysOpenAndCanTryAgain)
{
    // A folder under the file's name makes the read fail for any user, root included, so this test
    // needs no permission changes.
    QDir().mkdir(kFile);
    fixtures::windows().StatsForm->PisteLabel->setCaption(QStringLiteral("650"));
    bool openAfterFirst = false;
    inside["KymppiFormi"] = [&](ui::Dialog &d) {
        // Both presses happen within one showing. The first must report its error and leave the
        // window open with the name still in it; after the folder is gone the second finds no
        // file, starts from the default list and puts 650 first.
        auto &k = static_cast<TKymppiFormi &>(d);
        k.Edit1->setText(QStringLiteral("Sisu"));
        k.Button1->click();
        openAfterFirst = k.isVisible();
        QDir(kFile).removeRecursively(); // the player clears the way and presses again
        k.Button1->click();
    };
    fixtures::windows().KymppiFormi->showModal();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Tiedostoa HISCORES.DAT ei voi lukea: ")) << errors[0].toStdString();
    EXPECT_TRUE(openAfterFirst);
    EXPECT_EQ(fixtures::windows().KymppiFormi->result(), QDialog::Accepted)
        << "the second press stored it and closed the window";
    EXPECT_EQ(fixtures::windows().ParhaatForm->NimiLabel[0]->caption(), "Sisu");
}

// ----- The best-ten list --------------------------------------------------------------------------

TEST_F(RecordsTest, F3InAFreshFolderWritesAndShowsTheTenDefaults)
{
    // Uses the same menu handler as the player, with the clocks running. A missing file is not an
    // error for the list: it writes the default list and then shows it.
    w->KaynnistaTimerit();
    w->Parhaathakkaajat1Click();
    EXPECT_EQ(fileBytes(), defaultBytes());
    EXPECT_EQ(listColumn(fixtures::windows().ParhaatForm->NimiLabel),
              QStringList({"Aarne", "Veikko", "Onni", "Tapio", "Mikko", "Eino", "Hannes", "Ilmari", "Niilo", "Yrjö"}));
    EXPECT_EQ(listColumn(fixtures::windows().ParhaatForm->PisteetLabel), QStringList(10, "0"));
    EXPECT_EQ(listColumn(fixtures::windows().ParhaatForm->ArvonimiLabel), QStringList(10, "-"));
    EXPECT_EQ(listColumn(fixtures::windows().ParhaatForm->PvmLabel), QStringList(10, "-"));
    EXPECT_TRUE(clocksRunning()) << "opened during a game: the clocks run again";
}

// The second showing fails on a folder standing in the file's place. The labels must keep E1 to
// E10, so the list may not touch them before the file has been read in full.
TEST_F(RecordsTest, AFailedShowingKeepsTheTextsOfThePreviousOne)
{
    putFile(listWithScores(kStored));
    fixtures::windows().ParhaatForm->showModal();
    clearFile();
    QDir().mkdir(kFile);
    fixtures::windows().ParhaatForm->showModal();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(listColumn(fixtures::windows().ParhaatForm->NimiLabel),
              QStringList({"E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8", "E9", "E10"}));
    EXPECT_EQ(fixtures::windows().ParhaatForm->PisteetLabel[9]->caption(), "50");
}

TEST_F(RecordsTest, TheTopTitleIsReadWholeInItsColumn)
{
    // One entry only; the lines after it are read as empty, and the list does not mind. The name
    // is 5 + 250 = 255 characters, the longest a line can hold, to press against the score column
    // while the title is measured.
    putFile(crlf({"Pitk\xE4" + QByteArray(250, 'a'), "64001", "MAHDOTONTA!", "31.12.2026"}));
    fixtures::windows().ParhaatForm->showModal();
    const ui::Label *title = fixtures::windows().ParhaatForm->ArvonimiLabel[0];
    EXPECT_EQ(title->caption(), "MAHDOTONTA!");
    EXPECT_LE(QFontMetrics(title->font()).horizontalAdvance(title->caption()), title->width());
    EXPECT_LE(title->x() + title->width(), fixtures::windows().ParhaatForm->PvmLabel[0]->x())
        << "no text runs over the next column";
    EXPECT_LE(fixtures::windows().ParhaatForm->NimiLabel[0]->x()
                  + fixtures::windows().ParhaatForm->NimiLabel[0]->width(),
              fixtures::windows().ParhaatForm->PisteetLabel[0]->x());
}

// Every cell keeps to its column with room to spare before the next one (or the window's edge); a name
// too long for it is cut with "…", and the headings show whole.
TEST_F(RecordsTest, EveryColumnKeepsToItsRoomAndALongNameEndsInAnEllipsis)
{
    const QString name = QStringLiteral("Aleksanteri Päivärintaoja"); // 25 characters
    putFile(crlf({QByteArray("Aleksanteri P\xE4iv\xE4rintaoja"), "64001", "MAHDOTONTA!", "31.12.2026"}));
    fixtures::windows().ParhaatForm->showModal();
    // caption() keeps the full name and text() holds the shortened form that is drawn. The
    // shortened text, ellipsis included, must itself fit the label.
    const ui::Label *cut = fixtures::windows().ParhaatForm->NimiLabel[0];
    EXPECT_EQ(cut->caption(), name) << "the name itself is kept";
    EXPECT_TRUE(cut->text().endsWith(QChar(0x2026))) << qPrintable(cut->text());
    EXPECT_LE(QFontMetrics(cut->font()).horizontalAdvance(cut->text()), cut->width());

    const QList<ui::Label *> *columns[] = {&fixtures::windows().ParhaatForm->NimiLabel, &fixtures::windows().ParhaatForm->PisteetLabel,
                                           &fixtures::windows().ParhaatForm->ArvonimiLabel, &fixtures::windows().ParhaatForm->PvmLabel};
    const ui::Label *headings[] = {fixtures::windows().ParhaatForm->Label27, fixtures::windows().ParhaatForm->Label28, fixtures::windows().ParhaatForm->Label29,
                                   fixtures::windows().ParhaatForm->Label30};
    const int windowWidth = fixtures::windows().ParhaatForm->width();
    // For each column the right limit is the left edge of the next one, taken from its first
    // label; the date column, being last, is limited by the window's width.
    for (int c = 0; c < 4; ++c) {
        const int nextEdge = c < 3 ? (*columns[c + 1])[0]->x() : windowWidth;
        // The heading is added to its column's ten cells so that both obey the same limits. The
        // const_cast is there because the list holds non-const pointers; nothing is changed
        // through it.
        for (const ui::Label *l : *columns[c] + QList<ui::Label *>{const_cast<ui::Label *>(headings[c])}) {
            SCOPED_TRACE(qPrintable(l->objectName()));
            EXPECT_LE(l->x() + l->width() + 4, nextEdge) << "a gap before the next column";
            EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width()) << qPrintable(l->text());
        }
        EXPECT_EQ(headings[c]->text(), headings[c]->caption())
            << "a heading is never cut " << headings[c]->font().stretch() << " " << headings[c]->width() << " "
            << QFontMetrics(headings[c]->font()).horizontalAdvance(headings[c]->caption());
    }
}

// ----- The end of a game --------------------------------------------------------------------------

TEST_F(RecordsTest, AGameEndsInTheStatusTheNameEntryAndTheList)
{
    putFile(listWithScores(kStored));
    // Days count ten points each and nothing else scores, since SetUp left no cash. 65 x 10 = 650
    // belongs between 700 and 600, in fourth place.
    state().setDaysLeft(35); // 65 days played: 650 points
    w->KaynnistaTimerit();
    QStringList shownNames;
    // Pressing the status window's button closes it, and that close is what checks the file and
    // opens the name entry. The three actions registered here run one after another inside the
    // single PeliLoppui call.
    inside["StatsForm"] = [](ui::Dialog &d) { static_cast<TStatsForm &>(d).Button1->click(); };
    typeName(QStringLiteral("Kössi Kääriäinen"));
    inside["ParhaatForm"] = [&](ui::Dialog &d) { shownNames = listColumn(static_cast<TParhaatForm &>(d).NimiLabel); };
    w->PeliLoppui(TPeliFormi::kAika);

    const QStringList opened = seenNames();
    // Windows that open before the status window are not this test's concern, so the comparison
    // begins at "StatsForm".
    EXPECT_EQ(opened.mid(opened.indexOf("StatsForm")), QStringList({"StatsForm", "KymppiFormi", "ParhaatForm"}));
    EXPECT_EQ(fixtures::windows().StatsForm->windowTitle(), "Kaatola - Tulos");
    EXPECT_EQ(fixtures::windows().StatsForm->PisteLabel->caption(), "650");
    EXPECT_EQ(shownNames, QStringList({"E1", "E2", "E3", "Kössi Kääriäinen", "E4", "E5", "E6", "E7", "E8", "E9"}));
    EXPECT_FALSE(fixtures::windows().StatsForm->isVisible());
    // The game stays over.
    EXPECT_TRUE(clocksStopped());
    EXPECT_FALSE(w->state().gameInProgress());
    EXPECT_FALSE(w->items().Peli1->isEnabled());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// 5 days played give 50 points, the same as the tenth stored score. Drawing level is not enough,
// so the chain of windows ends with the status window.
TEST_F(RecordsTest, AResultEqualToTheLowestOpensNoNameEntry)
{
    putFile(listWithScores(kStored));
    state().setDaysLeft(95); // 50 points
    w->IsoKuvaPiiloon();
    fixtures::windows().StatsForm->showModal();
    EXPECT_EQ(seenNames(), QStringList{"StatsForm"});
}

// ----- Bad input ----------------------------------------------------------------------------------

struct BadCase {
    // One kind of damaged file with its expected outcome for the check, the list and the name
    // entry. The three may differ: the list shows a file whose scores are not numbers, while the
    // check and the store refuse it.
    const char *what;
    // Runs four times in one test, once before each step, so it must be able to rebuild its state
    // after an earlier run. Only what stands under kFile itself has been cleared by then.
    std::function<void()> make; // leaves the file (or whatever stands in its place)
    bool dropRights;            // file permissions must bind, also for root
    bool diskFull;              // writing fails half-way
    // nullptr: no error expected; otherwise the start of the error text.
    const char *checkError, *listError, *entryError;
    bool nameEntry;    // the status window's close opens it
    QString listName1; // what the list shows first
    QByteArray kept;   // after a stored entry: the bytes of the old first name, now second
};
void PrintTo(const BadCase &c, std::ostream *os) { *os << c.what; }

class BadFile : public RecordsTest, public testing::WithParamInterface<BadCase> {
protected:
    // Permissions come back before the base class finishes, since a folder left without write
    // permission would block any removal of files in it.
    void TearDown() override
    {
        ::chmod(".", 0755);
        if (!QFileInfo(kFile).isSymLink()) // never what a link points at, such as /dev/zero
            ::chmod(qPrintable(kFile), 0644);
        RecordsTest::TearDown();
    }
    void make(const BadCase &c)
    {
        ::chmod(".", 0755);
        // The folder's write permission is restored just before, because an earlier step of the
        // same test may have taken it away and removing an entry needs it. The snapshot is taken
        // after make() has finished, and old errors and shown windows are dropped so that the next
        // step is judged alone.
        clearFile();
        c.make();
        m_before = fileBytes();
        errors.clear();
        seen.clear();
    }
    // `later`: reports that follow from the windows this step opens afterwards.
    void expectError(const char *start, const char *step, int later = 0)
    {
        // A null start demands silence, in which case `later` plays no part. Otherwise the number
        // of reports must be exactly 1 + later, so a message given twice for one failure is caught
        // too.
        if (!start) {
            EXPECT_TRUE(errors.isEmpty()) << step << ": " << errors.join('\n').toStdString();
            return;
        }
        ASSERT_EQ(errors.size(), 1 + later) << step << ": " << errors.join('\n').toStdString();
        EXPECT_TRUE(errors[0].startsWith(QString::fromUtf8(start))) << step << ": " << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains("HISCORES.DAT")) << step;
    }
    QByteArray m_before;
};

// Takes one bad file through the check alone, the status window, the list and the name entry. Each
// step starts from a freshly made file, because the list or a store may legitimately have changed
// it.
TEST_P(BadFile, ReportedWhereItMattersAndTheFileIsNeverLost)
{
    const BadCase c = GetParam();
    // The temporary object tries the drop and undoes it at the end of the condition, so this only
    // finds out whether permissions can be made to bind.
    if (c.dropRights && !PermissionsBind().ok())
        GTEST_SKIP() << "file permissions cannot be made to bind here";
    // The rights are dropped for the length of one step only. Preparing the file before it and
    // comparing the bytes after it are done with the process's full rights.
    const auto step = [&](auto body) {
        std::optional<PermissionsBind> rights;
        if (c.dropRights)
            rights.emplace();
        body();
    };

    // The end of a game with 1500 points: the status window's close checks the file.
    make(c);
    // No days left gives 100 x 10 = 1000 points and 250 marks give 250 x 2 = 500, together the
    // same 1500 that the other steps use.
    state().setDaysLeft(0);
    state().setMoney(250);
    w->IsoKuvaPiiloon();
    step([&] { fixtures::windows().StatsForm->TarkistaTop10(1500); });
    expectError(c.checkError, "check");
    EXPECT_EQ(fixtures::windows().StatsForm->MadeTopTen, c.nameEntry ? 1 : 0);
    EXPECT_EQ(fileBytes(), m_before);

    // The same through the window: it closes normally whatever the file, and opens the name entry only
    // when the check went through.
    make(c);
    step([&] { fixtures::windows().StatsForm->showModal(); });
    EXPECT_FALSE(fixtures::windows().StatsForm->isVisible());
    // Index 0 is the status window itself. value(1) gives an empty text when no second window
    // opened, so the same line covers both outcomes.
    EXPECT_EQ(seenNames().value(1), c.nameEntry ? "KymppiFormi" : "");

    // F3: the list.
    make(c);
    // A fresh window, not the shared one, because a failed showing keeps the old texts. The "-"
    // expected in the unreadable cases is what its labels hold before any file has been read.
    TParhaatForm list(state(), w->clocks());
    step([&] { list.showModal(); });
    expectError(c.listError, "list");
    EXPECT_EQ(list.NimiLabel[0]->caption(), c.listName1);
    // Bytes are compared only after a failure. A successful showing may write: with the file
    // missing it creates the default list.
    if (c.listError) {
        EXPECT_EQ(fileBytes(), m_before);
    }

    // The name entry stores 1500 points.
    make(c);
    fixtures::windows().StatsForm->PisteLabel->setCaption(QStringLiteral("1500"));
    bool stayedOpen = false;
    inside["KymppiFormi"] = [&](ui::Dialog &d) {
        auto &k = static_cast<TKymppiFormi &>(d);
        k.Edit1->setText(QStringLiteral("Uusi"));
        // The limit is in force just for the press. The 100 bytes cannot hold the new list, since
        // the nine default entries that remain take 145 by themselves.
        if (c.diskFull) {
            DiskFullAfter full(100);
            k.Button1->click();
        } else {
            k.Button1->click();
        }
        stayedOpen = k.isVisible();
    };
    step([&] { fixtures::windows().KymppiFormi->showModal(); });
    // Left open after its error, the window is closed as by the close box and opens the list, which
    // reports the same file again when it cannot read it either.
    expectError(c.entryError, "entry", c.listError ? 1 : 0);
    EXPECT_EQ(stayedOpen, c.entryError != nullptr);
    // After a failure the old bytes must be there, and a folder must still be a folder. After a
    // success the old first entry has moved down by four lines, from index 0 to index 4.
    if (c.entryError) {
        EXPECT_EQ(fileBytes(), m_before) << "the old bytes stay";
        EXPECT_EQ(QFileInfo(kFile).isDir(), QByteArray(c.what) == "a folder");
    } else {
        const QList<QByteArray> lines = fileBytes().split('\n');
        ASSERT_EQ(lines.size(), 41) << "40 lines, CR LF after each";
        EXPECT_EQ(lines[0], "Uusi\r");
        EXPECT_EQ(lines[4], c.kept + '\r');
    }
    // Nothing of a failed or finished write is left lying beside it.
    EXPECT_EQ(QDir(".").entryList({kFile + "*"}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              files::present(kFile) ? QStringList{kFile} : QStringList{});
}

QByteArray defaultsWith(int line, const QByteArray &text)
{
    QList<QByteArray> lines = defaultBytes().split('\n');
    // The split leaves an empty piece after the last LF, which has to go before chop() takes the
    // CR off each line. crlf() then puts both back.
    lines.removeLast();
    for (QByteArray &l : lines)
        l.chop(1);
    lines[line - 1] = text;
    return crlf(lines);
}

// These are only the beginnings of the messages, compared with startsWith. What follows depends on
// the case.
const char *const kNotNumber = "Tiedoston HISCORES.DAT rivillä";
const char *const kCannotRead = "Tiedostoa HISCORES.DAT ei voi lukea: ";
const char *const kCannotWrite = "Tiedostoon HISCORES.DAT ei voi kirjoittaa: ";

// The first line of a file of these six bytes over and over, as code page 1252 reads it.
QString binaryLine()
{
    // Five of the six bytes keep their number as a character, but 0x80 is the euro sign, U+20AC,
    // in code page 1252. The file has no CR, so it is all one line and is cut at the length limit,
    // in the middle of a group of six.
    const char16_t six[] = {0x0000, 0x0001, 0x00FF, 0x00FE, 0x007F, 0x20AC};
    QString s;
    while (s.size() < HiscoreFile::kMaxLineLength)
        s += QChar(six[s.size() % 6]);
    return s;
}

// Without a CR the whole file is a single line of 120 characters, under the length limit, so the
// list shows it uncut as the first name.
QByteArray lfOnly() { return QByteArray(defaultBytes()).replace("\r\n", "\n"); }

// The cases fall into three groups. Text that can be read but lacks valid scores is listed yet
// refused by the check and the store. What cannot be read is refused by all three. What can be
// read but not written fails at the store alone, so the name entry does open for it. Over-long
// lines, extra lines and UTF-8 bytes are not errors: they are cut, ignored, or read as code page
// 1252.
INSTANTIATE_TEST_SUITE_P(
    Records, BadFile,
    testing::Values(BadCase{"missing", [] {}, false, false, nullptr, nullptr, nullptr, true, "Aarne", "Aarne"},
                    BadCase{"empty", [] { putFile(""); }, false, false, kNotNumber, nullptr, kNotNumber, false, "", ""},
                    BadCase{"shorter than 40 lines", [] { putFile("Eka\r\n100\r\n-\r\n-\r\nToka\r\n90\r\n"); }, false,
                            false, kNotNumber, nullptr, kNotNumber, false, "Eka", ""},
                    BadCase{"longer than 40 lines",
                            [] {
                                putFile(defaultBytes() + crlf({"Extra", "5", "-", "-"}));
                            },
                            false, false, nullptr, nullptr, nullptr, true, "Aarne", "Aarne"},
                    BadCase{"binary", [] { putFile(QByteArray("\x00\x01\xFF\xFE\x7F\x80", 6).repeated(100)); }, false,
                            false, kNotNumber, nullptr, kNotNumber, false, binaryLine(), ""},
                    BadCase{"LF-only line ends", [] { putFile(lfOnly()); }, false, false, kNotNumber, nullptr,
                            kNotNumber, false, QString::fromLatin1(lfOnly()), ""},
                    BadCase{"a 100,000-character line", [] { putFile(defaultsWith(1, QByteArray(100000, 'x'))); },
                            false, false, nullptr, nullptr, nullptr, true, QString(255, QLatin1Char('x')),
                            QByteArray(255, 'x')},
                    BadCase{"letters on a score line", [] { putFile(defaultsWith(10, "kymmenen")); }, false, false,
                            kNotNumber, nullptr, kNotNumber, false, "Aarne", ""},
                    BadCase{"an overflowing score", [] { putFile(defaultsWith(34, "2147483648")); }, false, false,
                            kNotNumber, nullptr, kNotNumber, false, "Aarne", ""},
                    BadCase{"UTF-8", [] { putFile(defaultsWith(1, "\xC3\x84ij\xC3\xA4")); }, false, false, nullptr,
                            nullptr, nullptr, true,
                            QString::fromUtf8("\xC3\x83\xE2\x80\x9E"
                                              "ij\xC3\x83\xC2\xA4"),
                            "\xC3\x84ij\xC3\xA4"},
                    BadCase{"unreadable",
                            [] {
                                // The contents go in first, as the mode would stop putFile
                                // afterwards. Mode 0 hinders root only once the capabilities are
                                // dropped, which the case asks for with its first flag.
                                putFile(defaultBytes());
                                ::chmod(qPrintable(kFile), 0);
                            },
                            true, false, kCannotRead, kCannotRead, kCannotRead, false, "-", ""},
                    BadCase{"unwritable",
                            [] {
                                // Mode 0555 still lets the folder be listed and its files read,
                                // but no entry can be created, renamed or removed in it.
                                putFile(defaultBytes());
                                ::chmod(".", 0555);
                            },
                            true, false, nullptr, nullptr, kCannotWrite, true, "Aarne", ""},
                    BadCase{"a full disk", [] { putFile(defaultBytes()); }, false, true, nullptr, nullptr, kCannotWrite,
                            true, "Aarne", ""},
                    BadCase{"a folder", [] { QDir().mkdir(kFile); }, false, false, kCannotRead, kCannotRead,
                            kCannotRead, false, "-", ""},
                    BadCase{"a read-only file",
                            [] {
                                // The folder stays writable here. Replacing a file by renaming
                                // another over it would succeed in such a folder whatever the
                                // file's own mode, so the expected refusal means that the mode is
                                // respected on purpose.
                                putFile(defaultBytes());
                                ::chmod(qPrintable(kFile), 0444);
                            },
                            true, false, nullptr, nullptr, kCannotWrite, true, "Aarne", ""},
                    BadCase{"a named pipe", [] { ASSERT_EQ(::mkfifo(qPrintable(kFile), 0644), 0); }, false, false,
                            kCannotRead, kCannotRead, kCannotRead, false, "-", ""},
                    BadCase{"a link to a device", [] { ASSERT_TRUE(QFile::link("/dev/zero", kFile)); }, false, false,
                            kCannotRead, kCannotRead, kCannotRead, false, "-", ""},
                    BadCase{"a dangling link", [] { ASSERT_TRUE(QFile::link("POISSA.DAT", kFile)); }, false, false,
                            kCannotRead, kCannotRead, kCannotRead, false, "-", ""},
                    BadCase{"a link loop",
                            [] {
                                // clearFile() removes only HISCORES.DAT, so the other half of the
                                // loop is still there from the previous step. QFile::link does not
                                // replace an existing entry and would fail.
                                QFile::remove("KEHA.DAT");
                                ASSERT_TRUE(QFile::link("KEHA.DAT", kFile));
                                ASSERT_TRUE(QFile::link(kFile, "KEHA.DAT"));
                            },
                            false, false, kCannotRead, kCannotRead, kCannotRead, false, "-", ""}));

// What stands under the name, told apart without following a link: its type and, for a link, its target.
QString entryKind(const QString &name)
{
    // lstat looks at the entry itself. stat would follow a link, report its target's type, and
    // give "none" for a dangling one.
    struct stat st {};
    if (::lstat(qPrintable(name), &st) != 0)
        return QStringLiteral("none");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("link to ") + QFileInfo(name).symLinkTarget();
    // Only the type bits, in octal: "100000" for a regular file. Permissions and contents are left
    // out, so a regular file that was rewritten compares as unchanged.
    return QString::number(st.st_mode & S_IFMT, 8);
}

// Everything in the working folder by name and kind, hidden entries and broken links included.
std::map<QString, QString> folderEntries()
{
    // QDir leaves out dot files without the Hidden filter, and broken links and pipes without
    // System. A stray copy of any of these kinds would otherwise go unnoticed in the comparisons.
    std::map<QString, QString> out;
    for (const QString &n : QDir(".").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        out[n] = entryKind(n);
    return out;
}

struct HostileCase {
    const char *what;
    std::function<void()> make;
    const char *reason; // the Finnish reason every step reports
};
void PrintTo(const HostileCase &c, std::ostream *os) { *os << c.what; }

class Hostile : public RecordsTest, public testing::WithParamInterface<HostileCase> {};

// F3, the check at the end of a game and a stored name: each answers at once with one whole Finnish
// sentence, and nothing is created, replaced or changed, neither beside the file nor where a link points.
TEST_P(Hostile, AnsweredAtOnceInFinnishAndNothingIsTouched)
{
    const HostileCase c = GetParam();
    c.make();
    // Taken after the case has made its entries, so whatever differs later was done by the
    // program.
    const std::map<QString, QString> before = folderEntries();
    struct stat zero {};
    ::stat("/dev/zero", &zero);
    const QString read = QStringLiteral("Tiedostoa HISCORES.DAT ei voi lukea: ") + QString::fromUtf8(c.reason);

    w->Parhaathakkaajat1Click();
    EXPECT_EQ(errors, QStringList{read}) << "F3";
    errors.clear();
    fixtures::windows().StatsForm->TarkistaTop10(1500);
    EXPECT_EQ(errors, QStringList{read}) << "the check at the end of a game";
    EXPECT_EQ(fixtures::windows().StatsForm->MadeTopTen, 0);
    errors.clear();
    const HiscoreFile file(kFile);
    // The writer is called directly because the name entry reads the file first and would stop at
    // the read error, leaving the refusal to write untried.
    try {
        file.write(HiscoreFile::defaultLines());
        ADD_FAILURE() << "the write went through";
    } catch (const records::HiscoreError &e) {
        EXPECT_EQ(e.text(),
                  QStringLiteral("Tiedostoon HISCORES.DAT ei voi kirjoittaa: ") + QString::fromUtf8(c.reason));
    }

    EXPECT_EQ(folderEntries(), before);
    struct stat after {};
    ::stat("/dev/zero", &after);
    // A store that replaced the link's target by renaming would put a regular file where the
    // device was. Type, device number and inode together show that it is still the same node.
    EXPECT_TRUE(S_ISCHR(after.st_mode) && after.st_rdev == zero.st_rdev && after.st_ino == zero.st_ino);
}

INSTANTIATE_TEST_SUITE_P(
    Records, Hostile,
    testing::Values(HostileCase{"a named pipe", [] { ASSERT_EQ(::mkfifo(qPrintable(kFile), 0644), 0); },
                                "se on nimetty putki"},
                    HostileCase{"a link to a device", [] { ASSERT_TRUE(QFile::link("/dev/zero", kFile)); },
                                "se on linkki laitteeseen"},
                    HostileCase{"a link to /dev/null", [] { ASSERT_TRUE(QFile::link("/dev/null", kFile)); },
                                "se on linkki laitteeseen"},
                    HostileCase{"a dangling link", [] { ASSERT_TRUE(QFile::link("POISSA.DAT", kFile)); },
                                "se on linkki, jonka kohdetta ei ole"},
                    HostileCase{"a link loop",
                                [] {
                                    // The two links point at each other, so following either one
                                    // never reaches a file.
                                    ASSERT_TRUE(QFile::link("KEHA.DAT", kFile));
                                    ASSERT_TRUE(QFile::link(kFile, "KEHA.DAT"));
                                },
                                "linkit kiertävät kehää tai niitä on liikaa peräkkäin"},
                    HostileCase{"a link to a folder",
                                [] {
                                    ASSERT_TRUE(QDir().mkdir("KANSIO"));
                                    ASSERT_TRUE(QFile::link("KANSIO", kFile));
                                },
                                "se on linkki kansioon"}));

// A link to a regular file beside it is written through: the target gets the new list and the link
// stays. One that leads out of the folder is read but never written.
TEST_F(RecordsTest, ALinkIsWrittenThroughOnlyWithinItsFolder)
{
    QFile::remove(kFile);
    {
        // The inner block closes the file, which flushes it, before anything reads it through the
        // link.
        QFile f("OMAT.DAT");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(defaultBytes());
    }
    ASSERT_TRUE(QFile::link("OMAT.DAT", kFile));
    enterResult(QStringLiteral("1500"), QStringLiteral("Lähellä"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // After the store the name must still be a link to the same file; replacing the link by a
    // regular file would give the right bytes but fail here.
    EXPECT_EQ(entryKind(kFile), "link to " + QFileInfo("OMAT.DAT").absoluteFilePath());
    EXPECT_TRUE(fileBytes().startsWith("L\xE4hell\xE4\r\n1500\r\n"));

    // The far file has its own temporary folder. The listing at the end shows that the refused
    // store left no unfinished copy there either.
    QTemporaryDir elsewhere;
    const QString far = elsewhere.filePath("KAUKANA.DAT");
    {
        QFile f(far);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(defaultBytes());
    }
    QFile::remove(kFile);
    ASSERT_TRUE(QFile::link(far, kFile));
    fixtures::windows().ParhaatForm->showModal();
    EXPECT_EQ(fixtures::windows().ParhaatForm->NimiLabel[0]->caption(), "Aarne") << "read through the link";
    enterResult(QStringLiteral("1500"), QStringLiteral("Kaukana"));
    // Exactly one report: the store is refused, but the list that opens afterwards can read
    // through the link and has nothing to complain about.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0],
              "Tiedostoon HISCORES.DAT ei voi kirjoittaa: se on linkki toisessa kansiossa olevaan tiedostoon");
    EXPECT_EQ(fileBytes(), defaultBytes());
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList{"KAUKANA.DAT"});
}

// make sets up a condition that lasts through the whole test; store is the press itself, for a
// condition that may hold only during it, such as the file size limit.
struct RefusalCase {
    const char *what;
    std::function<void()> make;
    std::function<void()> store; // the name entry's press, under whatever fault the case needs
    const char *message;
};
void PrintTo(const RefusalCase &c, std::ostream *os) { *os << c.what; }

class Refusal : public RecordsTest, public testing::WithParamInterface<RefusalCase> {
protected:
    void TearDown() override
    {
        ::chmod(".", 0755);
        ::chmod(qPrintable(kFile), 0644);
        RecordsTest::TearDown();
    }
};

// A store the system refuses is one Finnish sentence, reason included, and the old list stays whole.
TEST_P(Refusal, TheWholeMessageIsFinnishAndTheOldFileStays)
{
    const RefusalCase c = GetParam();
    // Held for the whole test, unlike the per-step drop in BadFile. It ends with the test body,
    // before TearDown puts the permissions back.
    PermissionsBind rights;
    if (!rights.ok())
        GTEST_SKIP() << "file permissions cannot be made to bind here";
    putFile(listWithScores(kStored));
    c.make();
    fixtures::windows().StatsForm->PisteLabel->setCaption(QStringLiteral("1500"));
    inside["KymppiFormi"] = [&](ui::Dialog &d) {
        auto &k = static_cast<TKymppiFormi &>(d);
        k.Edit1->setText(QStringLiteral("Uusi"));
        c.store();
        // After the refusal the window is still open and has to be closed here. That opens the
        // list, so the test looks at the first error and does not demand that it is the only one.
        k.closeModal();
    };
    fixtures::windows().KymppiFormi->showModal();
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_EQ(errors[0], QString::fromUtf8(c.message));
    EXPECT_EQ(fileBytes(), listWithScores(kStored));
}

INSTANTIATE_TEST_SUITE_P(
    Records, Refusal,
    testing::Values(RefusalCase{
                        "a full disk", [] {},
                        [] {
                            // The limit covers the press and nothing else; the list of ten stored
                            // entries with a new one in it is longer than 100 bytes.
                            DiskFullAfter full(100);
                            fixtures::windows().KymppiFormi->Button1->click();
                        },
                        "Tiedostoon HISCORES.DAT ei voi kirjoittaa: tiedosto kasvaisi suuremmaksi kuin on sallittu"},
                    RefusalCase{"a read-only folder", [] { ::chmod(".", 0555); },
                                [] { fixtures::windows().KymppiFormi->Button1->click(); },
                                "Tiedostoon HISCORES.DAT ei voi kirjoittaa: kansioon ei ole kirjoitusoikeutta"},
                    RefusalCase{"a read-only file", [] { ::chmod(qPrintable(kFile), 0444); },
                                [] { fixtures::windows().KymppiFormi->Button1->click(); },
                                "Tiedostoon HISCORES.DAT ei voi kirjoittaa: tiedostoon ei ole kirjoitusoikeutta"}));

// The names of the unfinished copies beside the file.
QStringList unfinished()
{
    // The prefix comes from the file code itself, so this follows along if the naming of the
    // copies changes.
    return QDir(".").entryList({files::unfinishedPrefix(kFile) + "*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

// A store killed at any moment leaves the old list or the new one, never a mix and never nothing; the
// next store removes what the killed ones left.
TEST_F(RecordsTest, StoresKilledAnyTimeLoseNothingAndTheNextCleansUp)
{
    // Two lists that differ, so that a mixture of the two could not pass for either. The file
    // starts as the first one and thus is valid even if a child is killed before its first store.
    const QStringList a = HiscoreFile::lines({{"A", "2", "-", "-"}});
    QStringList b = HiscoreFile::defaultLines();
    putFile(HiscoreFile::encode(a));
    // A fixed seed repeats the same delays on each run. Where in a store the kill lands still
    // depends on the machine's timing.
    std::mt19937 rng(7);
    int left = 0;
    for (int kill = 0; kill < 60; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child stores the two lists in turn without end and must not return into the test
            // runner. On an exception it leaves by _exit, which runs no exit handlers and flushes
            // none of the buffers copied from the parent.
            for (int i = 0;; ++i)
                try {
                    HiscoreFile(kFile).write(i % 2 ? a : b);
                } catch (...) {
                    ::_exit(3);
                }
        }
        ::usleep(useconds_t(std::uniform_int_distribution<int>(0, 3000)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child must have died from the signal. If it ended by itself with code 3, its store
        // had failed and the round would prove nothing about being killed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the store failed on its own: " << status;
        const QByteArray now = fileBytes();
        ASSERT_TRUE(now == HiscoreFile::encode(a) || now == HiscoreFile::encode(b)) << "after kill " << kill + 1;
        // Overwritten each round, so after the loop it holds what is lying there at the end. It is
        // printed for information, since it may well be zero; the check that matters comes after
        // the next store.
        left = int(unfinished().size());
    }
    std::printf("unfinished copies after 60 kills: %d\n", left);
    HiscoreFile(kFile).write(b);
    EXPECT_EQ(fileBytes(), HiscoreFile::encode(b));
    EXPECT_EQ(unfinished(), QStringList{});
}

// The clean-up takes only what our own store leaves: not a name the player chose, not a link or a
// folder that happens to look like ours.
TEST_F(RecordsTest, TheCleanUpTakesOnlyOurOwnUnfinishedCopies)
{
    putFile(defaultBytes());
    // The form that counts as ours is the prefix followed by exactly six letters or digits. The
    // other names miss it by one thing each: no prefix, three characters, seven characters, or a
    // hyphen among the six.
    const QString ours = files::unfinishedPrefix(kFile) + "Ab3xY9";
    for (const QString &n : {ours, kFile + ".backup", kFile + ".Ab3xY9", files::unfinishedPrefix(kFile) + "Ab3",
                             files::unfinishedPrefix(kFile) + "Ab3xY9z", files::unfinishedPrefix(kFile) + "Ab-xY9"}) {
        QFile f(n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // These two have the right prefix and six fitting characters, so only their kind, a folder and
    // a link, saves them from the clean-up.
    ASSERT_TRUE(QDir().mkdir(files::unfinishedPrefix(kFile) + "Dir123"));
    ASSERT_TRUE(QFile::link(kFile + ".backup", files::unfinishedPrefix(kFile) + "Link12"));
    const std::map<QString, QString> before = folderEntries();
    HiscoreFile(kFile).write(HiscoreFile::defaultLines());
    std::map<QString, QString> expected = before;
    // The folder before the store minus one entry is the whole expectation, so a wrongly removed
    // file and a newly left copy both make it fail.
    expected.erase(ours);
    EXPECT_EQ(folderEntries(), expected);
}

// ----- Reading lines and scores -------------------------------------------------------------------

TEST(Lines, OnlyCarriageReturnEndsALine)
{
    // One LF directly after a CR belongs to the line end; any other LF is text, so "a\r\n\nb"
    // gives "a" and "\nb". The byte 0x1A ends the reading. Of an over-long line the first 255
    // characters are kept and the rest skipped up to its CR. A zero byte is an ordinary character,
    // hence the explicit lengths.
    const std::pair<QByteArray, QStringList> table[] = {
        {"a\rb\r\nc", {"a", "b", "c"}}, {"a\n\rb", {"a\n", "b"}},
        {"a\r\n\nb", {"a", "\nb"}},     {"a\r\r\nb", {"a", "", "b"}},
        {"a\x1A\rb", {"a", ""}},        {QByteArray(300, 'x') + "\rnext", {QString(255, 'x'), "next"}},
        {"\xE4\xF6\xE5\x80", {"äöå€"}}, {QByteArray("n\0l\r", 4), {QString::fromLatin1("n\0l", 3), ""}},
    };
    for (const auto &[bytes, start] : table) {
        const QStringList lines = HiscoreFile::decode(bytes);
        // The result has 40 lines whatever the input; those not found in the bytes are empty.
        ASSERT_EQ(lines.size(), 40);
        EXPECT_EQ(lines.mid(0, start.size()), start) << bytes.toStdString();
        EXPECT_TRUE(lines.mid(start.size()).join("").isEmpty()) << bytes.toStdString();
    }
    // The 41st line is never read.
    QByteArray many;
    for (int i = 1; i <= 41; ++i)
        many += QByteArray::number(i) + "\r\n";
    EXPECT_EQ(HiscoreFile::decode(many).last(), "40");
}

TEST(Lines, PiecesOfAnySizeReadAlike)
{
    // Holds in 274 bytes what could go wrong at a boundary: CR LF, a lone CR, a line over the
    // limit, an empty line and the end mark. The literal is split before the "f" because it would
    // otherwise be read as part of the hexadecimal escape.
    const QByteArray bytes = QByteArray("ab\r\ncd\r") + QByteArray(260, 'y')
        + "\r\n\r\ne\x1A"
          "f";
    const QStringList whole = HiscoreFile::decode(bytes);
    // Tries each cut, the empty first and last pieces included. With cut 3 the first piece ends in
    // CR and the second starts with its LF, so the splitter has to remember the CR between calls
    // or it would begin the next line with a stray LF.
    for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
        records::LineSplitter s;
        s.feed(QByteArrayView(bytes).first(cut));
        s.feed(QByteArrayView(bytes).sliced(cut));
        EXPECT_EQ(s.lines(), whole) << cut;
    }
    // The same bytes once more through a device, the way a file is read, must give the same lines.
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    EXPECT_EQ(HiscoreFile::readFrom(device, kFile), whole);
}

TEST(Lines, WrittenOnlyAsLinesCanHoldThem)
{
    // Whatever reaches the writer (a date in some locale, say) cannot end a line or the file early.
    EXPECT_EQ(HiscoreFile::encode({"a\rb", QString::fromUtf8("\xC4\x80\xE2\x82\xAC"), QString(300, 'z')}),
              "a b\r\n?\x80\r\n" + QByteArray(255, 'z') + "\r\n");
}

// Digits with at most a leading minus are accepted, within the range of a signed 32-bit number;
// anything else, blanks and a plus sign included, gives no value instead of zero. The Arabic digit
// three is refused too, though Unicode counts it as a digit. The lowest value is written as a
// subtraction because 2147483648 does not fit an int.
TEST(Scores, AWholeDecimalNumberIn32Bits)
{
    const std::pair<const char *, std::optional<qint32>> table[] = {
        {"0", 0},
        {"-0", 0},
        {"650", 650},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"+5", std::nullopt},
        {"12a", std::nullopt},
        {"\xD9\xA3", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto &[text, value] : table)
        EXPECT_EQ(HiscoreFile::parseScore(QString::fromUtf8(text)), value) << text;
}

} // namespace
