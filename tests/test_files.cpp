// The files layer's own rules: what a refusal says it was, replacing without following a link, moving a file aside.
#include "files/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>

namespace {

QByteArray native(const QString &path) { return QFile::encodeName(path); }

void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    f.write(bytes);
}

// The folder as it stands, a line a name: regular files with their bytes, links with their targets.
QStringList folder()
{
    QStringList all;
    for (const QFileInfo &i :
         QDir().entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        QString line = i.fileName();
        if (i.isSymLink())
            line += QStringLiteral(" -> ") + i.symLinkTarget().section(u'/', -1);
        else if (i.isDir())
            line += QStringLiteral("/");
        else if (i.isFile()) {
            QFile f(i.filePath());
            line += QStringLiteral(": ") + QString::fromUtf8(f.open(QIODevice::ReadOnly) ? f.readAll() : "?");
        }
        all << line;
    }
    return all;
}

// --- A refusal tells a file that is there but cannot be read from something that is no file ---

struct CauseCase {
    const char *name;
    std::function<void()> make; // puts it under "F"
    files::FileError::Cause cause;
    bool asRootToo = true;
};
void PrintTo(const CauseCase &c, std::ostream *os) { *os << c.name; }

class ReadRefusal : public testing::TestWithParam<CauseCase> {};

TEST_P(ReadRefusal, SaysWhatItWas)
{
    if (!GetParam().asRootToo && ::geteuid() == 0)
        GTEST_SKIP() << "as root";
    GetParam().make();
    try {
        files::readAll(QStringLiteral("F"), files::Links::Refuse, 16);
        FAIL() << "read";
    } catch (const files::FileError &e) {
        EXPECT_EQ(e.cause(), GetParam().cause) << qPrintable(e.reason());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, ReadRefusal,
    testing::Values(
        CauseCase{"missing", [] {}, files::FileError::Cause::System},
        CauseCase{"no read permission",
                  [] {
                      put(QStringLiteral("F"), "x");
                      QFile::setPermissions(QStringLiteral("F"), QFileDevice::WriteOwner);
                  },
                  files::FileError::Cause::System, false},
        CauseCase{"a named pipe", [] { ASSERT_EQ(::mkfifo("F", 0600), 0); }, files::FileError::Cause::NotAFile},
        CauseCase{"a folder", [] { QDir().mkdir(QStringLiteral("F")); }, files::FileError::Cause::NotAFile},
        CauseCase{"a link",
                  [] {
                      put(QStringLiteral("G"), "x");
                      ASSERT_EQ(::symlink("G", "F"), 0);
                  },
                  files::FileError::Cause::NotAFile},
        CauseCase{"a link to nothing", [] { ASSERT_EQ(::symlink("G", "F"), 0); }, files::FileError::Cause::NotAFile},
        CauseCase{"too large", [] { put(QStringLiteral("F"), QByteArray(17, 'x')); },
                  files::FileError::Cause::NotAFile}),
    [](const auto &info) { return "case" + std::to_string(info.index); });

TEST(Replace, ARefusedLinkStaysAndSoDoesItsTarget)
{
    put(QStringLiteral("G"), "target");
    ASSERT_EQ(::symlink("G", "F"), 0);
    try {
        files::replace(QStringLiteral("F"), "new", files::Links::Refuse);
        FAIL() << "replaced";
    } catch (const files::FileError &e) {
        EXPECT_EQ(e.reason(), QStringLiteral("se on linkki"));
        EXPECT_EQ(e.cause(), files::FileError::Cause::NotAFile);
    }
    EXPECT_EQ(folder(), (QStringList{QStringLiteral("F -> G"), QStringLiteral("G: target")}));
    // Followed, as the best-ten file allows, the link stays and its target takes the bytes.
    files::replace(QStringLiteral("F"), "new");
    EXPECT_EQ(folder(), (QStringList{QStringLiteral("F -> G"), QStringLiteral("G: new")}));
}

// Replaced as a link: whatever the link points at, the name takes the new file and the target stays.
TEST(Replace, AReplacedLinkGivesItsNameAndNeverItsTarget)
{
    const struct {
        const char *name;
        std::function<void()> make; // a link "F" and what it points at
        QStringList afterwards;
    } cases[] = {
        {"a file in the folder",
         [] {
             put(QStringLiteral("G"), "target");
             ASSERT_EQ(::symlink("G", "F"), 0);
         },
         {QStringLiteral("F: new"), QStringLiteral("G: target")}},
        {"a folder",
         [] {
             QDir().mkdir(QStringLiteral("G"));
             ASSERT_EQ(::symlink("G", "F"), 0);
         },
         {QStringLiteral("F: new"), QStringLiteral("G/")}},
        {"nothing", [] { ASSERT_EQ(::symlink("G", "F"), 0); }, {QStringLiteral("F: new")}},
        {"a file outside the folder",
         [] { ASSERT_EQ(::symlink("/etc/hostname", "F"), 0); },
         {QStringLiteral("F: new")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink("F");
        ::unlink("G");
        ::rmdir("G");
        ASSERT_NO_FATAL_FAILURE(c.make());
        const QByteArray before = [] {
            QFile f(QStringLiteral("/etc/hostname"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        files::replace(QStringLiteral("F"), "new", files::Links::Replace);
        EXPECT_EQ(folder(), c.afterwards);
        QFile f(QStringLiteral("/etc/hostname"));
        EXPECT_EQ(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), before);
    }
}

// Removing takes the name only, and says why when it cannot.
TEST(Remove, TheNameGoesNeverATargetAndAFailureSaysWhy)
{
    put(QStringLiteral("G"), "target");
    ASSERT_EQ(::symlink("G", "F"), 0);
    files::remove(QStringLiteral("F"));
    EXPECT_EQ(folder(), QStringList{QStringLiteral("G: target")});
    EXPECT_NO_THROW(files::remove(QStringLiteral("F"))) << "a name already gone";
    if (::geteuid() == 0)
        return; // root removes from a folder of any permissions
    ASSERT_EQ(::chmod(".", 0555), 0);
    try {
        files::remove(QStringLiteral("G"));
        ADD_FAILURE() << "removed";
    } catch (const files::FileError &e) {
        EXPECT_EQ(e.reason(), QStringLiteral("kansioon ei ole kirjoitusoikeutta"));
    }
    ::chmod(".", 0755);
    EXPECT_EQ(folder(), QStringList{QStringLiteral("G: target")});
}

// --- Moving aside: the names in order, and the oldest copy goes when all are taken ---

// Each of `order` becomes an aside copy in turn ("" the first name, "2" … the others), a little apart
// in time, so the first in the list is the one moved aside longest ago.
void asideInOrder(const QStringList &order)
{
    for (const QString &n : order) {
        put(QStringLiteral("tmp"), ("copy " + n).toUtf8());
        ASSERT_EQ(::rename("tmp", native(QStringLiteral("S.v") + n).constData()), 0);
        QThread::msleep(15); // the change time moves on at the clock's tick
    }
}

struct AsideCase {
    const char *name;
    std::function<void()> before;
    QString expected;       // the name it comes to
    QStringList afterwards; // the folder then
};
void PrintTo(const AsideCase &c, std::ostream *os) { *os << c.name; }

class MoveAside : public testing::TestWithParam<AsideCase> {};

TEST_P(MoveAside, TakesTheFirstFreeNameOrTheOldest)
{
    GetParam().before();
    put(QStringLiteral("S"), "new");
    EXPECT_EQ(files::moveAside(QStringLiteral("S"), QStringLiteral(".v"), 3), GetParam().expected);
    EXPECT_EQ(folder(), GetParam().afterwards);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, MoveAside,
    testing::Values(
        AsideCase{"none taken", [] {}, QStringLiteral("S.v"), {QStringLiteral("S.v: new")}},
        AsideCase{"the first taken",
                  [] { asideInOrder({QString()}); },
                  QStringLiteral("S.v2"),
                  {QStringLiteral("S.v: copy "), QStringLiteral("S.v2: new")}},
        AsideCase{"a gap",
                  [] { asideInOrder({QStringLiteral("2")}); },
                  QStringLiteral("S.v"),
                  {QStringLiteral("S.v: new"), QStringLiteral("S.v2: copy 2")}},
        AsideCase{"all taken in order: the first goes",
                  [] {
                      asideInOrder({QString(), QStringLiteral("2"), QStringLiteral("3")});
                  },
                  QStringLiteral("S.v"),
                  {QStringLiteral("S.v: new"), QStringLiteral("S.v2: copy 2"), QStringLiteral("S.v3: copy 3")}},
        AsideCase{"all taken, the second longest ago",
                  [] {
                      asideInOrder({QStringLiteral("2"), QStringLiteral("3"), QString()});
                  },
                  QStringLiteral("S.v2"),
                  {QStringLiteral("S.v: copy "), QStringLiteral("S.v2: new"), QStringLiteral("S.v3: copy 3")}},
        AsideCase{"the oldest a folder: never moved over",
                  [] {
                      QDir().mkdir(QStringLiteral("S.v"));
                      QThread::msleep(15);
                      asideInOrder({QStringLiteral("3"), QStringLiteral("2")});
                  },
                  QStringLiteral("S.v3"),
                  {QStringLiteral("S.v/"), QStringLiteral("S.v2: copy 2"), QStringLiteral("S.v3: new")}},
        AsideCase{"a link among them: the link itself goes, not its target",
                  [] {
                      put(QStringLiteral("T"), "target");
                      ASSERT_EQ(::symlink("T", "S.v"), 0);
                      QThread::msleep(15);
                      asideInOrder({QStringLiteral("2"), QStringLiteral("3")});
                  },
                  QStringLiteral("S.v"),
                  {QStringLiteral("S.v: new"), QStringLiteral("S.v2: copy 2"), QStringLiteral("S.v3: copy 3"),
                   QStringLiteral("T: target")}}),
    [](const auto &info) { return "case" + std::to_string(info.index); });

TEST(MoveAside, ALinkIsMovedItselfAndNothingMissingIsMoved)
{
    put(QStringLiteral("T"), "target");
    ASSERT_EQ(::symlink("T", "S"), 0);
    EXPECT_EQ(files::moveAside(QStringLiteral("S"), QStringLiteral(".v"), 3), QStringLiteral("S.v"));
    EXPECT_EQ(folder(), (QStringList{QStringLiteral("S.v -> T"), QStringLiteral("T: target")}));
    EXPECT_THROW(files::moveAside(QStringLiteral("S"), QStringLiteral(".v"), 3), files::FileError);
}

} // namespace
