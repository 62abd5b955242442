// Tests of the soundfont lookup: the order of the places, what is skipped, and the music taking the first that loads.
#include "audio/mediaplayer.h"
#include "audio/soundfont.h"
#include "fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

using audio::soundFontCandidates;
using audio::SoundFontPlaces;

namespace {

// Names in the table stand for these, made in a folder of their own: a.sf2, b.sf2 and c.sf2 are
// files, link.sf2 leads to a.sf2, dir.sf2 is a folder, dangling.sf2 a link to nothing, missing.sf2
// is not there.
class Places : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char *name : {"a.sf2", "b.sf2", "c.sf2"}) {
            QFile f(path(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("RIFF");
        }
        ASSERT_TRUE(QDir(m_dir.path()).mkdir("dir.sf2"));
        ASSERT_TRUE(QFile::link(path("a.sf2"), path("link.sf2")));
        ASSERT_TRUE(QFile::link(path("missing.sf2"), path("dangling.sf2")));
    }
    QString path(const QString &name) const { return name.isEmpty() ? QString() : m_dir.filePath(name); }
    QStringList paths(const QStringList &names) const
    {
        QStringList out;
        for (const QString &n : names)
            out << path(n);
        return out;
    }

private:
    QTemporaryDir m_dir;
};

struct Case {
    const char *what;
    const char *chosen, *built, *fluidDefault;
    QStringList usual, want;
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.what; }

class Candidates : public Places, public testing::WithParamInterface<Case> {};

TEST_P(Candidates, ComeInOrderWithoutWhatCannotBeAFont)
{
    const Case &c = GetParam();
    const SoundFontPlaces places{path(c.chosen), path(c.built), path(c.fluidDefault), paths(c.usual)};
    EXPECT_EQ(soundFontCandidates(places), paths(c.want));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Candidates,
    testing::Values(
        Case{"every place, in order", "a.sf2", "b.sf2", "c.sf2", {}, {"a.sf2", "b.sf2", "c.sf2"}},
        Case{"nothing chosen: the build's default first", "", "b.sf2", "c.sf2", {"a.sf2"}, {"b.sf2", "c.sf2", "a.sf2"}},
        Case{"FluidSynth's default before the usual places",
             "",
             "",
             "c.sf2",
             {"a.sf2", "b.sf2"},
             {"c.sf2", "a.sf2", "b.sf2"}},
        Case{"the usual places in their order", "", "", "", {"b.sf2", "a.sf2"}, {"b.sf2", "a.sf2"}},
        Case{"missing files, folders and dangling links are passed over",
             "missing.sf2",
             "dir.sf2",
             "dangling.sf2",
             {"missing.sf2", "dir.sf2", "c.sf2"},
             {"c.sf2"}},
        Case{"a link and its file are tried once, under the better place's name",
             "link.sf2",
             "",
             "a.sf2",
             {"a.sf2", "b.sf2"},
             {"link.sf2", "b.sf2"}},
        Case{"a place named twice is tried once", "", "", "a.sf2", {"a.sf2", "b.sf2", "a.sf2"}, {"a.sf2", "b.sf2"}},
        Case{"nowhere a font", "missing.sf2", "", "dir.sf2", {"dangling.sf2"}, {}}),
    [](const testing::TestParamInfo<Case> &i) { return "case" + std::to_string(i.index); });

// The packaged soundfont, on which the pieces were balanced, comes after the player's and the build's
// choice and before the system's default, whatever that is.
TEST_F(Places, ThePackagedFontComesBeforeTheSystemDefault)
{
    const struct {
        const char *chosen, *built, *packaged;
        QStringList want;
    } cases[] = {
        {"", "", "b.sf2", {"b.sf2", "a.sf2", "c.sf2"}},
        {"c.sf2", "", "b.sf2", {"c.sf2", "b.sf2", "a.sf2"}},
        {"", "c.sf2", "b.sf2", {"c.sf2", "b.sf2", "a.sf2"}},
        {"", "", "missing.sf2", {"a.sf2", "c.sf2"}},
        {"", "", "link.sf2", {"link.sf2", "c.sf2"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.packaged);
        SoundFontPlaces places{path(c.chosen), path(c.built), path("a.sf2"), paths({"c.sf2"}), path(c.packaged)};
        EXPECT_EQ(soundFontCandidates(places), paths(c.want));
    }
}

// Restores KAATOLA_SOUNDFONT as it was when the test began.
class Environment : public Places {
protected:
    void SetUp() override
    {
        Places::SetUp();
        m_had = qEnvironmentVariableIsSet("KAATOLA_SOUNDFONT");
        m_was = qgetenv("KAATOLA_SOUNDFONT");
    }
    void TearDown() override
    {
        if (m_had)
            qputenv("KAATOLA_SOUNDFONT", m_was);
        else
            qunsetenv("KAATOLA_SOUNDFONT");
    }

private:
    bool m_had = false;
    QByteArray m_was;
};

// The variable comes first when it names a file, and is passed over otherwise; the rest of the
// system's places are the same either way.
TEST_F(Environment, TheVariableIsTriedFirstWhenItNamesAFile)
{
    qunsetenv("KAATOLA_SOUNDFONT");
    const QStringList system = soundFontCandidates();
    EXPECT_TRUE(audio::soundFontPlaces().chosen.isEmpty());
    // Every FluidSynth names a default, whether or not it is installed.
    EXPECT_FALSE(audio::soundFontPlaces().fluidDefault.isEmpty());

    const struct {
        const char *value;
        bool first;
    } cases[] = {{"b.sf2", true}, {"link.sf2", true}, {"missing.sf2", false}, {"dir.sf2", false}, {"", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        const QString value = path(c.value);
        qputenv("KAATOLA_SOUNDFONT", value.toLocal8Bit());
        EXPECT_EQ(audio::soundFontPlaces().chosen, value);
        QStringList want = system;
        if (c.first)
            want.prepend(value);
        EXPECT_EQ(soundFontCandidates(), want);
    }
}

// A file that is no soundfont, named first, leaves the music to the next one: the piece plays.
// The only test here that loads the music, which happens once for the whole program.
TEST_F(Environment, MusicPlaysWithTheFirstFontThatLoads)
{
    if (audio::soundFontCandidates().isEmpty())
        GTEST_SKIP() << "this system has no soundfont";
    qputenv("KAATOLA_SOUNDFONT", path("b.sf2").toLocal8Bit());
    QFile tune("tune.mid");
    ASSERT_TRUE(tune.open(QIODevice::WriteOnly));
    // One quarter note at 96 ticks a quarter, then the end of the track.
    tune.write(QByteArray("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\x0c\0\x90\x3c\x64\x60\x3c\0\0\xff\x2f\0", 34));
    tune.close();
    audio::MediaPlayer music(audio::MediaPlayer::DeviceType::Sequencer);
    music.setFileName("tune.mid");
    ASSERT_NO_THROW(music.open());
    music.play();
    EXPECT_TRUE(fixtures::waitUntil([&] { return music.positionMs() >= 200; }, 2000));
}

} // namespace
