// The player's settings file: its form, what may stand under its name, where it is kept, and the switches when it fails.
#include "core/settings.h"
#include "files/userfolders.h"
#include "shell/peliformi.h"
#include "ui/menu.h"

#include "gamefixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <optional>

namespace {

// Asked anew at each call and not kept in a constant, because tests change HOME and
// XDG_CONFIG_HOME and expect the name to follow.
QString conf() { return core::Settings::fileName(); }
QString confFolder() { return QFileInfo(conf()).path(); }
// The system calls below take bytes in the file system's encoding. The result is a temporary, so
// its constData() may be used only within the same expression unless the array is kept in a local,
// as standing() does.
QByteArray native(const QString &path) { return QFile::encodeName(path); }

// Returns void because ASSERT_TRUE needs that. A failed open marks the test as failed but ends
// only this helper, so the caller goes on. The bytes reach the disk when f is destroyed on return.
void put(const QString &path, const QByteArray &bytes)
{
    // Makes the parent only. put(confFolder(), ...) can therefore set a plain file where the
    // settings folder would be, as long as that folder is not there yet.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    f.write(bytes);
}

// What stands under a name, seen without following it: the kind, the permissions, a link's target, a
// regular file's bytes. Two looks compare equal when nothing there changed.
QString standing(const QString &path)
{
    const QByteArray name = native(path);
    struct stat st {};
    // A name that cannot be looked at for some other reason, such as a path leading through a
    // plain file, also counts as "nothing".
    if (::lstat(name.constData(), &st) != 0)
        return QStringLiteral("nothing");
    // In octal the number holds both the kind and the permissions: a regular file with mode 0600
    // gives "mode 100600", a pipe with the same permissions "mode 10600".
    QString s = QStringLiteral("mode %1").arg(st.st_mode, 0, 8);
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        // readlink() adds no closing null, so the length has to be passed on. A failure gives -1,
        // which is turned into an empty target.
        const ssize_t n = ::readlink(name.constData(), target, sizeof target);
        s += QStringLiteral(" -> ") + QString::fromLocal8Bit(target, n < 0 ? 0 : n);
    } else if (S_ISREG(st.st_mode)) {
        // Opened only once lstat() has shown a regular file, since opening a pipe here would wait
        // for a writer. A file without read permission gives the same word at both looks, so they
        // still compare equal.
        QFile f(path);
        s += QStringLiteral(" bytes ") + (f.open(QIODevice::ReadOnly) ? f.readAll().toHex() : "unreadable");
    }
    return s;
}

// The bytes of the regular file under the name; none when something else stands there.
std::optional<QByteArray> bytesOf(const QString &path)
{
    struct stat st {};
    QFile f(path);
    // The order matters: the kind is checked before open(), so a link is not followed and a pipe
    // is not waited on. An empty file gives an empty array, which differs from nullopt.
    if (::lstat(native(path).constData(), &st) != 0 || !S_ISREG(st.st_mode) || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

bool isPipe(const QString &path)
{
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// Everything in the settings folder and the folder beside it, as standing() sees it: a store that
// goes wrong must leave all of it as it was, no unfinished copy included.
QStringList around(const QStringList &folders)
{
    QStringList all;
    // Each folder is listed one level deep, so a folder inside another shows only its mode there
    // and has to be passed by itself to have its contents compared. QDir::System adds pipes and
    // links to nothing, which AllEntries alone leaves out.
    for (const QString &folder : folders)
        for (const QString &name : QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            all << name + QStringLiteral(": ") + standing(QDir(folder).filePath(name));
    return all;
}

// The player's home as the user database has it, for a run without HOME.
QString databaseHome()
{
    // getpwuid() returns storage that a later call may overwrite, so the path is copied out at
    // once. A user without an entry gives an empty string.
    const passwd *pw = ::getpwuid(::getuid());
    return pw && pw->pw_dir ? QDir::cleanPath(QFile::decodeName(pw->pw_dir)) : QString();
}

// Sets environment variables for a test and puts the old values back after it (a null value: unset).
class Environment {
public:
    // A null value unsets the variable while "" sets it to empty; the place cases test these two
    // apart.
    void set(const char *name, const char *value)
    {
        // Only the first change of a name records the old value. OtherXdgFolders sets
        // XDG_DATA_HOME to "share" and then to "/d//"; what comes back at the end is the value
        // from before "share".
        if (!m_old.contains(name))
            m_old[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    // Runs also when a failed ASSERT leaves the test early, so a changed HOME does not reach the
    // next test in the same process.
    ~Environment()
    {
        for (const auto &[name, value] : m_old)
            value ? qputenv(name.constData(), *value) : qunsetenv(name.constData());
    }

private:
    // nullopt marks a variable that was not set, so that it is unset again and not left empty.
    std::map<QByteArray, std::optional<QByteArray>> m_old;
};

// A blocking open of a pipe or a lock would hang the test for good; this ends it with a failure.
class NoHang {
public:
    // SIGALRM is not handled here, so after 30 seconds it ends the whole test process, not just
    // one test. A process has a single alarm: a second guard inside the first would restart the
    // count, and its destructor would cancel it for both.
    NoHang() { ::alarm(30); }
    ~NoHang() { ::alarm(0); }
};

// Closes the message for a failed store: the choice is in force for this run of the game.
const QString kSession = QStringLiteral("Valinta on voimassa tämän pelikerran ajan.");

// --- The file's form: read as it has always been written, and as a hand may have edited it ---

struct ReadCase {
    const char *name;
    const char *text;
    // The expected switches. Both are on by default, so true also stands for a key that is absent,
    // commented out or in another section.
    bool music, sounds;
};
// Found by googletest through the argument's type, so a failure shows the readable name. The names
// hold blanks and commas, which test names may not, hence the "case" and index suffix in the
// instantiations.
void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.name; }

class SettingsRead : public testing::TestWithParam<ReadCase> {};

TEST_P(SettingsRead, GivesTheSwitches)
{
    put(conf(), GetParam().text);
    EXPECT_EQ(core::Settings::music(), GetParam().music);
    EXPECT_EQ(core::Settings::sounds(), GetParam().sounds);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SettingsRead,
    testing::Values(ReadCase{"as earlier versions wrote it", "[General]\nmusic=false\nsounds=true\n", false, true},
                    ReadCase{"keys before any section", "sounds=false\n", true, false},
                    ReadCase{"any case, blanks, CR LF, 0", "[general]\r\n music = false \r\nsounds=0\r\n", false,
                             false},
                    ReadCase{"another section's key", "[Other]\nmusic=false\n", true, true},
                    ReadCase{"comments", "; music=false\n[General]\n#sounds=false\n", true, true},
                    ReadCase{"the last line counts", "[General]\nmusic=false\nmusic=true\n", true, true},
                    ReadCase{"a value it does not know is on", "[General]\nmusic=maybe\nsounds=\n", true, true},
                    ReadCase{"no line end at the end", "[General]\nsounds=false", true, false},
                    ReadCase{"empty", "", true, true}),
    [](const auto &info) { return "case" + std::to_string(info.index); });

struct WriteCase {
    const char *name;
    // No file and an empty file are different starting points, so this is an optional and not an
    // empty array.
    std::optional<QByteArray> before; // none: no file
    QByteArray after;                 // once music is turned off
};
void PrintTo(const WriteCase &c, std::ostream *os) { *os << c.name; }

class SettingsWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(SettingsWrite, ChangesItsLineAndKeepsTheRest)
{
    if (GetParam().before)
        put(conf(), *GetParam().before);
    // A setter returns nullopt when there is nothing to tell the player, and otherwise the message
    // to show.
    EXPECT_EQ(core::Settings::setMusic(false), std::nullopt);
    EXPECT_EQ(bytesOf(conf()), GetParam().after);
    EXPECT_EQ(QDir(confFolder()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("kaatola.conf")})
        << "no copy left, no lock file";
    EXPECT_FALSE(core::Settings::music());
}

// A missing key is added at the end of its own section, so music=false lands after sounds=false
// and before [Other]. With no [General] at all, a new one goes on top, above even the comment, and
// the music=true under [Other] stays. The changed line keeps the CR LF it had.
INSTANTIATE_TEST_SUITE_P(
    Texts, SettingsWrite,
    testing::Values(WriteCase{"no file", std::nullopt, "[General]\nmusic=false\n"},
                    WriteCase{"as earlier versions wrote it", "[General]\nmusic=true\nsounds=false\n",
                              "[General]\nmusic=false\nsounds=false\n"},
                    WriteCase{"a line added, another section kept", "[General]\nsounds=false\n[Other]\nx=1\n",
                              "[General]\nsounds=false\nmusic=false\n[Other]\nx=1\n"},
                    WriteCase{"no general section", "; mine\n[Other]\nmusic=true\n",
                              "[General]\nmusic=false\n; mine\n[Other]\nmusic=true\n"},
                    WriteCase{"CR LF kept", "[General]\r\nmusic=true\r\n", "[General]\r\nmusic=false\r\n"}),
    [](const auto &info) { return "case" + std::to_string(info.index); });

TEST(SettingsFile, EarlierVersionsReadWhatIsWritten)
{
    // Earlier versions read the file through QSettings; a player going back to one keeps the choices.
    ASSERT_EQ(core::Settings::setMusic(false), std::nullopt);
    // The second store must carry over the line the first one wrote, as both are read back below.
    ASSERT_EQ(core::Settings::setSounds(false), std::nullopt);
    const QSettings s(conf(), QSettings::IniFormat);
    EXPECT_EQ(s.status(), QSettings::NoError);
    // QSettings gives the keys of [General] without a group prefix. The default is true, so a key
    // that was missing or not understood would fail the check.
    EXPECT_FALSE(s.value(QStringLiteral("music"), true).toBool());
    EXPECT_FALSE(s.value(QStringLiteral("sounds"), true).toBool());
}

// Nothing is put in place first, so it is the store itself that makes the folder whose mode is
// checked.
TEST(SettingsFile, NewFolderIsThePlayersAlone)
{
    ASSERT_EQ(core::Settings::setMusic(false), std::nullopt);
    struct stat st {};
    ASSERT_EQ(::stat(native(confFolder()).constData(), &st), 0);
    // The mask drops the bits for the kind; what is left must give the group and others nothing.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(SettingsFile, ALockFileOfEarlierVersionsIsNeverWaitedOn)
{
    // Earlier versions locked through kaatola.conf.lock; a pipe under that name froze the first switch.
    const NoHang guard;
    QDir().mkpath(confFolder());
    const QString lock = conf() + QStringLiteral(".lock");
    // Fatal, because without the pipe the rest would pass and prove nothing.
    ASSERT_EQ(::mkfifo(native(lock).constData(), 0600), 0);
    EXPECT_EQ(core::Settings::setMusic(false), std::nullopt);
    EXPECT_EQ(bytesOf(conf()), QByteArray("[General]\nmusic=false\n"));
    EXPECT_TRUE(isPipe(lock)) << "left as it was";
}

// --- What may stand under the name: only a regular file of its own is read or replaced ---

struct HostileCase {
    const char *name;
    // A function, so that the setup runs inside the test body, after the guard and the other
    // user's file are in place, and not when the cases are registered.
    std::function<void()> make; // puts it there
    const char *message;        // what the player is told, %1 the file's name
    bool asRootToo = true;      // false: root may read and write anything, so the case is not one
};
void PrintTo(const HostileCase &c, std::ostream *os) { *os << c.name; }

const char *const kCantRead = "Asetustiedostoa %1 ei voi lukea: ";
const char *const kCantWrite = "Asetustiedostoon %1 ei voi kirjoittaa: ";

// An absolute path, because a relative link target would be resolved from the settings folder and
// not from the working folder.
QString elsewhere() { return QDir::current().filePath(QStringLiteral("others/private.txt")); }

// The target is stored as given and not checked: "beside.conf" resolves within the settings
// folder, and "nothing.conf" may name a file that does not exist.
void makeLink(const QString &target)
{
    QDir().mkpath(confFolder());
    ASSERT_EQ(::symlink(native(target).constData(), native(conf()).constData()), 0);
}

class SettingsRefused : public testing::TestWithParam<HostileCase> {};

TEST_P(SettingsRefused, LeavesItAndHoldsTheChoiceForTheRun)
{
    if (!GetParam().asRootToo && ::geteuid() == 0)
        GTEST_SKIP() << "as root";
    const NoHang guard;
    put(elsewhere(), "another user's own\n");
    GetParam().make();
    // The settings folder's parent, the folder itself and the linked file's folder: a store that
    // wrote through the link, replaced the name or left a copy beside it would show in one of
    // them.
    const QStringList folders{QFileInfo(confFolder()).path(), confFolder(), QFileInfo(elsewhere()).path()};
    // Taken after make() and before the first call to Settings, so that a change made by merely
    // reading would be caught too.
    const QStringList before = around(folders);

    // The unreadable file says sounds=false, yet both switches must be on, which shows that
    // nothing was taken from it. The two write-refused files that can be read say sounds=true,
    // which agrees with the defaults.
    EXPECT_TRUE(core::Settings::music()) << "what cannot be read gives the defaults";
    EXPECT_TRUE(core::Settings::sounds());
    const std::optional<QString> told = core::Settings::setMusic(false);
    ASSERT_TRUE(told);
    // The name is filled in after the parts are joined; %1 occurs only in the case's own message.
    EXPECT_EQ(*told, (QString::fromUtf8(GetParam().message) + QStringLiteral(". ") + kSession).arg(conf()));
    EXPECT_FALSE(core::Settings::music()) << "the switch holds for the run";

    EXPECT_EQ(around(folders), before);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SettingsRefused,
    testing::Values(
        HostileCase{"a link to another user's file", [] { makeLink(elsewhere()); },
                    "Asetustiedostoa %1 ei voi lukea: se on linkki"},
        HostileCase{"a link to a file beside it",
                    [] {
                        put(confFolder() + QStringLiteral("/beside.conf"), "[General]\nmusic=true\n");
                        makeLink(QStringLiteral("beside.conf"));
                    },
                    "Asetustiedostoa %1 ei voi lukea: se on linkki"},
        HostileCase{"a link to a device", [] { makeLink(QStringLiteral("/dev/null")); },
                    "Asetustiedostoa %1 ei voi lukea: se on linkki"},
        HostileCase{"a link to nothing", [] { makeLink(QStringLiteral("nothing.conf")); },
                    "Asetustiedostoa %1 ei voi lukea: se on linkki"},
        HostileCase{"a named pipe",
                    [] {
                        QDir().mkpath(confFolder());
                        ASSERT_EQ(::mkfifo(native(conf()).constData(), 0600), 0);
                    },
                    "Asetustiedostoa %1 ei voi lukea: se on nimetty putki"},
        HostileCase{"a folder", [] { QDir().mkpath(conf()); }, "Asetustiedostoa %1 ei voi lukea: se on kansio"},
        HostileCase{"larger than any settings",
                    [] { put(conf(), "[General]\nmusic=true\n" + QByteArray(core::Settings::kMaxBytes, ';')); },
                    "Asetustiedostoa %1 ei voi lukea: tiedosto on liian suuri"},
        HostileCase{"its folder is a file", [] { put(confFolder(), "not a folder\n"); },
                    "Asetustiedostoon %1 ei voi kirjoittaa: polun osa ei ole kansio"},
        HostileCase{"no read permission",
                    [] {
                        put(conf(), "[General]\nsounds=false\n");
                        // Comes after put(), which needs the file open for writing. Only the
                        // owner's write bit is left.
                        QFile::setPermissions(conf(), QFileDevice::WriteOwner);
                    },
                    "Asetustiedostoa %1 ei voi lukea: tiedostoon ei ole lukuoikeutta", false},
        HostileCase{"read-only",
                    [] {
                        put(conf(), "[General]\nsounds=true\n");
                        QFile::setPermissions(conf(), QFileDevice::ReadOwner);
                    },
                    "Asetustiedostoon %1 ei voi kirjoittaa: tiedostoon ei ole kirjoitusoikeutta", false},
        HostileCase{"a read-only folder",
                    [] {
                        put(conf(), "[General]\nsounds=true\n");
                        // Listing and entering the folder still work, so the file can be read, but
                        // no entry can be made or replaced in it. The store must be refused
                        // although the file itself is writable.
                        QFile::setPermissions(confFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
                    },
                    "Asetustiedostoon %1 ei voi kirjoittaa: kansioon ei ole kirjoitusoikeutta", false}),
    [](const auto &info) { return "case" + std::to_string(info.index); });

TEST(SettingsFile, TellsOnceAndKeepsTheChoicesWhenItCanAgain)
{
    const NoHang guard;
    QDir().mkpath(confFolder());
    ASSERT_EQ(::mkfifo(native(conf()).constData(), 0600), 0);
    // The pipe makes this store fail, and the message counts as the one telling of the run. The
    // next two calls return nullopt although the pipe is still there.
    EXPECT_TRUE(core::Settings::setMusic(false));
    EXPECT_EQ(core::Settings::setSounds(false), std::nullopt) << "told once a run";
    EXPECT_EQ(core::Settings::setMusic(true), std::nullopt);
    EXPECT_TRUE(core::Settings::music());
    EXPECT_FALSE(core::Settings::sounds());

    // The player clears the way: the next switch keeps every choice of the run.
    ASSERT_TRUE(QFile::remove(conf()));
    EXPECT_EQ(core::Settings::setMusic(false), std::nullopt);
    // Only music was switched after the pipe went, but sounds=false, chosen while nothing could be
    // stored, must be written with it.
    EXPECT_EQ(bytesOf(conf()), QByteArray("[General]\nmusic=false\nsounds=false\n"));
}

// --- Where it is kept: the XDG rules, with HOME unset and relative values ignored ---

struct PlaceCase {
    const char *name;
    const char *home;       // null: unset
    const char *configHome; // null: unset
    // The "~" is a mark of this table only, needed because the user database's home differs
    // between machines.
    QString expected;       // "~" stands for the user database's home
};
void PrintTo(const PlaceCase &c, std::ostream *os) { *os << c.name; }

class SettingsPlace : public testing::TestWithParam<PlaceCase> {};

TEST_P(SettingsPlace, FollowsTheXdgRules)
{
    // Must outlive every fileName() call below, as its destructor puts the real values back.
    Environment env;
    env.set("HOME", GetParam().home);
    env.set("XDG_CONFIG_HOME", GetParam().configHome);
    QString expected = GetParam().expected;
    // A database home of "/" would give "//.config/...", which cleanPath() reduces to a single
    // slash.
    if (expected.startsWith(u'~'))
        expected = QDir::cleanPath(databaseHome() + expected.mid(1));
    EXPECT_EQ(core::Settings::fileName(), expected);
    // Guards the joins where a part already ends in a slash, such as "/x/", "/h/" or a home of
    // "/".
    EXPECT_FALSE(core::Settings::fileName().contains(QStringLiteral("//")));
}

// A relative or empty XDG_CONFIG_HOME falls back to .config under the home. A HOME that is unset,
// empty or relative is itself replaced by the user database's home, so "h" never becomes part of a
// path.
INSTANTIATE_TEST_SUITE_P(
    Environments, SettingsPlace,
    testing::Values(PlaceCase{"XDG_CONFIG_HOME", "/h", "/x", QStringLiteral("/x/kaatola/kaatola.conf")},
                    PlaceCase{"with a slash at its end", "/h", "/x/", QStringLiteral("/x/kaatola/kaatola.conf")},
                    PlaceCase{"relative: ignored", "/h", "x/y", QStringLiteral("/h/.config/kaatola/kaatola.conf")},
                    PlaceCase{"empty: ignored", "/h", "", QStringLiteral("/h/.config/kaatola/kaatola.conf")},
                    PlaceCase{"unset", "/h/", nullptr, QStringLiteral("/h/.config/kaatola/kaatola.conf")},
                    PlaceCase{"home is the root", "/", nullptr, QStringLiteral("/.config/kaatola/kaatola.conf")},
                    PlaceCase{"HOME unset", nullptr, nullptr, QStringLiteral("~/.config/kaatola/kaatola.conf")},
                    PlaceCase{"HOME empty, relative XDG", "", "x", QStringLiteral("~/.config/kaatola/kaatola.conf")},
                    PlaceCase{"HOME relative", "h", nullptr, QStringLiteral("~/.config/kaatola/kaatola.conf")}),
    [](const auto &info) { return "case" + std::to_string(info.index); });

TEST(SettingsPlace, OtherXdgFolders)
{
    Environment env;
    env.set("HOME", "/h");
    env.set("XDG_DATA_HOME", "share");
    env.set("XDG_RUNTIME_DIR", "run");
    // The relative "share" is ignored in favour of the default under HOME; it is not appended to
    // it.
    EXPECT_EQ(files::dataHome(), QStringLiteral("/h/.local/share"));
    EXPECT_EQ(files::runtimeFolder(), QString()) << "no default, and a relative one names none";
    env.set("XDG_DATA_HOME", "/d//");
    env.set("XDG_RUNTIME_DIR", "/run/user/1000/");
    EXPECT_EQ(files::dataHome(), QStringLiteral("/d"));
    EXPECT_EQ(files::runtimeFolder(), QStringLiteral("/run/user/1000"));
}

TEST(SettingsPlace, ARelativeValueWritesNothingInTheWorkingFolder)
{
    Environment env;
    // An absolute home below the working folder, so HOME is honoured and only XDG_CONFIG_HOME is
    // the value to be ignored.
    const QString home = QDir::current().filePath(QStringLiteral("home"));
    env.set("HOME", native(home).constData());
    env.set("XDG_CONFIG_HOME", "config");
    ASSERT_EQ(core::Settings::setMusic(false), std::nullopt);
    EXPECT_TRUE(QFileInfo(home + QStringLiteral("/.config/kaatola/kaatola.conf")).isFile());
    // A relative name, looked up from the working folder, which is where a store that took
    // "config" literally would have made it.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("config"))) << "the working folder stays as it was";
    EXPECT_FALSE(core::Settings::music());
}

// --- The switches in the game when the file fails ---

class SwitchesWithoutTheFile : public fixtures::GameFixture {
protected:
    void SetUp() override
    {
        // There before the windows are made: reading it at the start must not wait for a writer.
        QDir().mkpath(confFolder());
        // If this fails, SetUp() returns before the windows are made, and googletest then skips
        // the test body.
        ASSERT_EQ(::mkfifo(native(conf()).constData(), 0600), 0);
        // Covers the start of the game only; it is gone when SetUp() returns, so the test body
        // needs a guard of its own.
        const NoHang guard;
        GameFixture::SetUp();
        okMessages = true;
    }
};

TEST_F(SwitchesWithoutTheFile, WorkForTheRunAndTellOnce)
{
    const NoHang guard;
    const shell::MainItems &it = w->items();
    // The pipe cannot be read, so the menu starts from the defaults, both on.
    EXPECT_TRUE(it.Musiikki1->isChecked() && it.Aanet1->isChecked());
    it.Musiikki1->trigger();
    EXPECT_FALSE(w->sound().musicOn());
    // Fatal, because the next check reads messages()[0].
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0],
              QStringLiteral("Asetustiedostoa %1 ei voi lukea: se on nimetty putki. %2").arg(conf(), kSession));
    // The second switch also cannot be stored, but it must still take effect in the sound, and
    // without another message.
    it.Aanet1->trigger();
    EXPECT_FALSE(w->sound().soundsOn());
    it.Musiikki1->trigger();
    EXPECT_TRUE(w->sound().musicOn());
    EXPECT_EQ(messages().size(), 1) << "told once";
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join(u'\n'));
    // Three switches later the pipe must still be there, not replaced by a regular file.
    EXPECT_TRUE(isPipe(conf()));
}

} // namespace
