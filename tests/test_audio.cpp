// Tests of the media players: playing, stopping, rewinding, errors and a missing device.
#include "audio/mediaplayer.h"
#include "audio/midifile.h"
#include "fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <vector>

using audio::MediaDeviceError;
using audio::MediaPlayer;
using fixtures::waitUntil;

namespace {

constexpr int kToneMs = 500;
// What a player has played since it started over cannot run ahead of the time since then by more
// than the buffer the mixer fills in advance (about 23 ms); one that went on instead is far ahead.
constexpr int kMixAheadMs = 60;

void writeFile(const QString &name, const QByteArray &data)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

void putLe(QByteArray &b, uint32_t v, int n)
{
    for (int i = 0; i < n; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}

void putBe(QByteArray &b, uint32_t v, int n)
{
    for (int i = n - 1; i >= 0; --i)
        b.append(char((v >> (8 * i)) & 0xff));
}

// A mono 16-bit tone at 44100 Hz.
QByteArray toneWav(int ms)
{
    const int frames = 44100 * ms / 1000;
    QByteArray b("RIFF");
    putLe(b, 36 + frames * 2, 4);
    b.append("WAVEfmt ");
    putLe(b, 16, 4);
    putLe(b, 1, 2);
    putLe(b, 1, 2);
    putLe(b, 44100, 4);
    putLe(b, 44100 * 2, 4);
    putLe(b, 2, 2);
    putLe(b, 16, 2);
    b.append("data");
    putLe(b, frames * 2, 4);
    for (int i = 0; i < frames; ++i)
        putLe(b, uint32_t(int16_t(8000 * std::sin(i * 2 * M_PI * 440 / 44100))) & 0xffff, 2);
    return b;
}

void putVlq(QByteArray &b, uint32_t v)
{
    QByteArray rev;
    rev.append(char(v & 0x7f));
    while (v >>= 7)
        rev.prepend(char(0x80 | (v & 0x7f)));
    b.append(rev);
}

// A format-0 MIDI file: `notes` piano notes one after another, each `ticks` long at 96 ticks a
// quarter; a tempo change (microseconds a quarter) may come before note `tempoAt`.
QByteArray midiFile(int notes, int ticks, int tempoAt = -1, uint32_t tempo = 500000, int trailingTicks = 0)
{
    QByteArray t;
    for (int i = 0; i < notes; ++i) {
        if (i == tempoAt) {
            putVlq(t, 0);
            t.append("\xff\x51\x03", 3);
            putBe(t, tempo, 3);
        }
        putVlq(t, 0);
        t.append(char(0x90)).append(char(60 + i)).append(char(100));
        putVlq(t, uint32_t(ticks));
        t.append(char(60 + i)).append(char(0)); // running status: note on, velocity 0
    }
    putVlq(t, uint32_t(trailingTicks));
    t.append("\xff\x2f\x00", 3);
    QByteArray b("MThd");
    putBe(b, 6, 4);
    putBe(b, 0, 2);
    putBe(b, 1, 2);
    putBe(b, 96, 2);
    b.append("MTrk");
    putBe(b, uint32_t(t.size()), 4);
    return b + t;
}

// A format-1 MIDI file of the given tracks, each its events as bytes (delta times included), at 96
// ticks a quarter; every track gets its end.
QByteArray midiTracks(const std::vector<QByteArray> &tracks)
{
    QByteArray b("MThd");
    putBe(b, 6, 4);
    putBe(b, 1, 2);
    putBe(b, uint32_t(tracks.size()), 2);
    putBe(b, 96, 2);
    for (const QByteArray &events : tracks) {
        const QByteArray t = events + QByteArray("\x00\xff\x2f\x00", 4);
        b.append("MTrk");
        putBe(b, uint32_t(t.size()), 4);
        b.append(t);
    }
    return b;
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// A piece on three instruments: strings after a bank select, a flute, and drums on the tenth channel.
QByteArray threeInstrumentPiece()
{
    return midiTracks({bytes({0, 0xb0, 0, 8, 0, 0xc0, 48, 0, 0x90, 60, 90, 96, 0x80, 60, 0}),
                       bytes({0, 0xc1, 73, 0, 0x91, 72, 90, 96, 0x81, 72, 0}),
                       bytes({0, 0xc9, 0, 0, 0x99, 36, 100, 48, 0x89, 36, 0})});
}

void pause(int ms)
{
    waitUntil([] { return false; }, ms);
}

std::unique_ptr<MediaPlayer> openWave(const QString &name, int ms = kToneMs)
{
    writeFile(name, toneWav(ms));
    auto p = std::make_unique<MediaPlayer>(MediaPlayer::DeviceType::WaveAudio);
    p->setFileName(name);
    p->open();
    return p;
}

TEST(MidiLength, FollowsTempoChangesAndTheEndOfTrack)
{
    // Two quarter notes at 120 bpm, then two at 60 bpm: 0.5 + 0.5 + 1 + 1 s.
    EXPECT_EQ(audio::midiLengthMs(midiFile(4, 96, 2, 1000000)), 3000);
    // A rest before the end of track counts: 4 x 125 ms + 250 ms.
    EXPECT_EQ(audio::midiLengthMs(midiFile(4, 24, -1, 0, 48)), 750);
    QString why;
    EXPECT_EQ(audio::midiLengthMs(midiFile(4, 96).left(30), &why), -1);
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(audio::midiLengthMs(QByteArray("RIFF....WAVEfmt "), &why), -1);
}

} // namespace

namespace audio {
void PrintTo(const MidiInstrument &i, std::ostream *os)
{
    *os << (i.drums ? "drums " : "") << i.bank << ':' << i.program;
}
} // namespace audio

namespace {

struct InstrumentCase {
    const char *what;
    QByteArray midi;
    std::vector<audio::MidiInstrument> expected;
};

void PrintTo(const InstrumentCase &c, std::ostream *os) { *os << c.what; }

class MidiInstruments : public testing::TestWithParam<InstrumentCase> {};

TEST_P(MidiInstruments, AreThoseTheProgramChangesChoose)
{
    EXPECT_EQ(audio::midiInstruments(GetParam().midi), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, MidiInstruments,
    testing::Values(
        InstrumentCase{"no program change", midiFile(4, 96), {}},
        InstrumentCase{
            "a bank, a flute, drums", threeInstrumentPiece(), {{8, 48, false}, {0, 73, false}, {128, 0, true}}},
        InstrumentCase{"running status, each once",
                       midiTracks({bytes({0, 0xc2, 5, 10, 6, 10, 5})}),
                       {{0, 5, false}, {0, 6, false}}},
        // The bank of one track reaches the program change of another at the same tick, but not
        // one made before it.
        InstrumentCase{
            "a bank from another track",
            midiTracks({bytes({0, 0xb3, 0, 2, 96, 0xb3, 0, 4}), bytes({0, 0xc3, 10, 95, 0xc3, 10, 2, 0xc3, 11})}),
            {{2, 10, false}, {4, 11, false}}},
        InstrumentCase{"drums ignore the bank", midiTracks({bytes({0, 0xb9, 0, 3, 0, 0xc9, 25})}), {{128, 25, true}}},
        InstrumentCase{
            "a broken track after a good one", midiTracks({bytes({0, 0xc0, 1}), bytes({0, 0x40, 0})}), {{0, 1, false}}},
        InstrumentCase{"not a MIDI file", QByteArray("RIFF....WAVEfmt "), {}}));

TEST(WavePlayer, PlayWhilePlayingGoesOnWithoutASecondCopy)
{
    auto p = openWave("tone.wav");
    p->play();
    ASSERT_TRUE(waitUntil([&] { return p->positionMs() >= 150; }, 2000));
    const qint64 before = p->positionMs();
    p->play();
    EXPECT_TRUE(p->isPlaying());
    EXPECT_GE(p->positionMs(), before); // a restart would have dropped back towards 0
    EXPECT_EQ(Mix_Playing(-1), 1);
    ASSERT_TRUE(waitUntil([&] { return !p->isPlaying(); }, 3000));
    EXPECT_NEAR(double(p->positionMs()), kToneMs, 30);
}

TEST(WavePlayer, StopKeepsThePositionAndPlayGoesOnFromThere)
{
    auto p = openWave("tone.wav");
    p->play();
    ASSERT_TRUE(waitUntil([&] { return p->positionMs() >= 150; }, 2000));
    p->stop();
    EXPECT_FALSE(p->isPlaying());
    const qint64 stoppedAt = p->positionMs();
    pause(200);
    EXPECT_EQ(p->positionMs(), stoppedAt);
    EXPECT_FALSE(p->isPlaying());
    p->play();
    EXPECT_TRUE(p->isPlaying());
    EXPECT_GE(p->positionMs(), stoppedAt);
    ASSERT_TRUE(waitUntil([&] { return !p->isPlaying(); }, 3000));
    EXPECT_NEAR(double(p->positionMs()), kToneMs, 30);
}

TEST(WavePlayer, RewindGoesBackToTheStart)
{
    auto p = openWave("tone.wav");
    p->play();
    ASSERT_TRUE(waitUntil([&] { return p->positionMs() >= 200; }, 2000));
    p->stop();
    p->rewind();
    EXPECT_EQ(p->positionMs(), 0);
    EXPECT_FALSE(p->isPlaying());
    pause(100);
    EXPECT_FALSE(p->isPlaying());
    QElapsedTimer since;
    since.start();
    p->play();
    EXPECT_TRUE(p->isPlaying());
    EXPECT_LE(p->positionMs(), since.elapsed() + kMixAheadMs);

    // Rewinding a playing sound starts it over and it plays on.
    ASSERT_TRUE(waitUntil([&] { return p->positionMs() >= 200; }, 2000));
    since.restart();
    p->rewind();
    EXPECT_TRUE(p->isPlaying());
    EXPECT_LE(p->positionMs(), since.elapsed() + kMixAheadMs);
}

TEST(WavePlayer, PlayAfterTheEndStartsFromTheBeginning)
{
    auto p = openWave("tone.wav");
    QElapsedTimer clock;
    clock.start();
    p->play();
    ASSERT_TRUE(waitUntil([&] { return !p->isPlaying(); }, 3000));
    EXPECT_GE(clock.elapsed(), kToneMs - 100); // the sound takes its own time, even on the dummy device
    clock.restart();
    p->play();
    EXPECT_TRUE(p->isPlaying());
    EXPECT_LE(p->positionMs(), clock.elapsed() + kMixAheadMs);
}

TEST(WavePlayer, OpeningAgainReplacesTheFile)
{
    auto p = openWave("long.wav", 2000);
    p->play();
    ASSERT_TRUE(waitUntil([&] { return p->positionMs() >= 100; }, 2000));
    writeFile("short.wav", toneWav(200));
    p->setFileName("short.wav");
    p->open();
    EXPECT_TRUE(p->isOpen());
    EXPECT_FALSE(p->isPlaying()); // what it held was closed
    p->play();
    ASSERT_TRUE(waitUntil([&] { return !p->isPlaying(); }, 3000));
    EXPECT_NEAR(double(p->positionMs()), 200, 30);
}

TEST(Players, SeveralSoundTogether)
{
    auto saw = openWave("saw.wav", 1000);
    auto bird = openWave("bird.wav", 1000);
    writeFile("music.mid", midiFile(8, 96));
    MediaPlayer music(MediaPlayer::DeviceType::Sequencer);
    music.setFileName("music.mid");
    music.open();
    music.play();
    saw->play();
    bird->play();
    ASSERT_TRUE(waitUntil([&] { return saw->positionMs() >= 200 && bird->positionMs() >= 200; }, 2000));
    EXPECT_TRUE(saw->isPlaying());
    EXPECT_TRUE(bird->isPlaying());
    EXPECT_TRUE(music.isPlaying());
    saw->stop();
    EXPECT_TRUE(bird->isPlaying());
    EXPECT_TRUE(music.isPlaying());
}

TEST(MidiPlayer, PlaysStopsGoesOnAndEndsWithThePiece)
{
    writeFile("tune.mid", midiFile(4, 48)); // four notes of 250 ms
    MediaPlayer p(MediaPlayer::DeviceType::Sequencer);
    EXPECT_EQ(p.deviceType(), MediaPlayer::DeviceType::Sequencer);
    p.setFileName("tune.mid");
    p.open();
    ASSERT_TRUE(p.isOpen());
    EXPECT_FALSE(p.isPlaying());
    p.play();
    EXPECT_TRUE(p.isPlaying());
    ASSERT_TRUE(waitUntil([&] { return p.positionMs() >= 300; }, 2000));
    p.play(); // goes on
    EXPECT_GE(p.positionMs(), 300);
    p.stop();
    EXPECT_FALSE(p.isPlaying());
    const qint64 stoppedAt = p.positionMs();
    pause(300);
    EXPECT_EQ(p.positionMs(), stoppedAt);
    p.play();
    EXPECT_TRUE(p.isPlaying());
    EXPECT_GE(p.positionMs(), stoppedAt);
    // FluidSynth rings on for seconds after the last note; the piece itself has ended by then.
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(waitUntil([&] { return !p.isPlaying(); }, 5000));
    EXPECT_LT(clock.elapsed(), 1000 - stoppedAt + 500);
    clock.restart();
    p.play();
    EXPECT_TRUE(p.isPlaying());
    EXPECT_LE(p.positionMs(), clock.elapsed()); // the piece's own clock starts with the play
}

TEST(MidiPlayer, RewindWhileStoppedStartsOverOnPlay)
{
    writeFile("tune.mid", midiFile(4, 48));
    MediaPlayer p(MediaPlayer::DeviceType::Sequencer);
    p.setFileName("tune.mid");
    p.open();
    p.play();
    ASSERT_TRUE(waitUntil([&] { return p.positionMs() >= 300; }, 2000));
    p.stop();
    p.rewind();
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(p.positionMs(), 0);
    QElapsedTimer since;
    since.start();
    p.play();
    EXPECT_TRUE(p.isPlaying());
    EXPECT_LE(p.positionMs(), since.elapsed());
}

// What the process has read from files so far.
qint64 bytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// The music loop opens the piece again every time it ends: that must read no sample of the
// soundfont again, not even of the instruments the piece changes to.
TEST(MidiPlayer, OpeningAgainAfterTheEndReadsOnlyThePiece)
{
    writeFile("tune.mid", threeInstrumentPiece()); // half a second
    MediaPlayer p(MediaPlayer::DeviceType::Sequencer);
    p.setFileName("tune.mid");
    p.open();
    p.play();
    ASSERT_TRUE(waitUntil([&] { return !p.isPlaying(); }, 3000));
    const qint64 before = bytesRead();
    ASSERT_GE(before, 0);
    QElapsedTimer clock;
    clock.start();
    p.open();
    p.play();
    EXPECT_TRUE(p.isPlaying());
    EXPECT_LE(p.positionMs(), clock.elapsed());
    ASSERT_TRUE(waitUntil([&] { return !p.isPlaying(); }, 3000));
    EXPECT_LT(bytesRead() - before, 16 * 1024) << "samples of the soundfont were read again";
}

struct BadFile {
    const char *name;
    MediaPlayer::DeviceType type;
    QByteArray content; // null: the file is not there; "" is a file of no bytes
};

void PrintTo(const BadFile &c, std::ostream *os) { *os << c.name; }

class PlayerOpenError : public testing::TestWithParam<BadFile> {};

TEST_P(PlayerOpenError, IsAMediaDeviceErrorNamingTheFile)
{
    const BadFile &c = GetParam();
    if (!c.content.isNull())
        writeFile(c.name, c.content);
    MediaPlayer p(c.type);
    p.setFileName(c.name);
    try {
        p.open();
        FAIL() << "opened " << c.name;
    } catch (const MediaDeviceError &e) {
        EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
    }
    EXPECT_FALSE(p.isOpen());
    p.play(); // an unopened player stays silent
    EXPECT_FALSE(p.isPlaying());
}

INSTANTIATE_TEST_SUITE_P(
    Files, PlayerOpenError,
    testing::Values(BadFile{"SAHA.WAV", MediaPlayer::DeviceType::WaveAudio, {}},
                    BadFile{"garbage.wav", MediaPlayer::DeviceType::WaveAudio, QByteArray(4000, '\x5a')},
                    BadFile{"MUSA.MID", MediaPlayer::DeviceType::Sequencer, {}},
                    BadFile{"garbage.mid", MediaPlayer::DeviceType::Sequencer, QByteArray(4000, '\x5a')},
                    BadFile{"cut.mid", MediaPlayer::DeviceType::Sequencer, midiFile(8, 96).left(40)},
                    BadFile{"sound.wav", MediaPlayer::DeviceType::Sequencer, toneWav(100)},
                    // Pieces that sound nothing would end at once and be loaded again on every tick.
                    BadFile{"empty.mid", MediaPlayer::DeviceType::Sequencer, QByteArray("")},
                    BadFile{"silent.mid", MediaPlayer::DeviceType::Sequencer, midiFile(0, 96)},
                    BadFile{"rest.mid", MediaPlayer::DeviceType::Sequencer, midiFile(0, 96, -1, 0, 960)},
                    BadFile{"instant.mid", MediaPlayer::DeviceType::Sequencer, midiFile(4, 0)}),
    [](const testing::TestParamInfo<BadFile> &i) { return std::to_string(i.index); });

// A file not in the working folder is opened from beside the program (names no other test uses).
TEST(Players, AFileMissingHereIsOpenedFromBesideTheProgram)
{
    const std::pair<MediaPlayer::DeviceType, QByteArray> files[] = {
        {MediaPlayer::DeviceType::WaveAudio, toneWav(100)}, {MediaPlayer::DeviceType::Sequencer, midiFile(4, 48)}};
    for (const auto &[type, data] : files) {
        const QString name = type == MediaPlayer::DeviceType::WaveAudio ? QStringLiteral("kaatola_test_beside.wav")
                                                                        : QStringLiteral("kaatola_test_beside.mid");
        SCOPED_TRACE(name.toStdString());
        const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
        writeFile(beside, data);
        MediaPlayer p(type);
        p.setFileName(name);
        EXPECT_NO_THROW(p.open());
        QFile::remove(beside);
        EXPECT_TRUE(p.isOpen());
        EXPECT_EQ(p.fileName(), name);
        p.play();
        EXPECT_TRUE(p.isPlaying());
    }
}

// Sounds loaded ahead at start-up open as they would have: one that is there plays, a missing one
// fails naming itself.
TEST(Players, PreloadedSoundsOpenAsTheyWouldHave)
{
    writeFile("ahead.wav", toneWav(200));
    MediaPlayer::preloadSounds({"ahead.wav", "missing.wav"});
    MediaPlayer ahead(MediaPlayer::DeviceType::WaveAudio);
    ahead.setFileName("ahead.wav");
    ASSERT_NO_THROW(ahead.open());
    ahead.play();
    EXPECT_TRUE(ahead.isPlaying());
    MediaPlayer missing(MediaPlayer::DeviceType::WaveAudio);
    missing.setFileName("missing.wav");
    try {
        missing.open();
        FAIL() << "opened a missing file";
    } catch (const MediaDeviceError &e) {
        EXPECT_NE(std::string(e.what()).find("missing.wav"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(missing.isOpen());
}

TEST(Players, UnopenedOrClosedPlayersDoNothing)
{
    for (auto type : {MediaPlayer::DeviceType::WaveAudio, MediaPlayer::DeviceType::Sequencer}) {
        MediaPlayer p(type);
        EXPECT_FALSE(p.isOpen());
        EXPECT_NO_THROW(p.play());
        EXPECT_NO_THROW(p.stop());
        EXPECT_NO_THROW(p.rewind());
        EXPECT_FALSE(p.isPlaying());
        EXPECT_EQ(p.positionMs(), -1);
    }
    auto w = openWave("tone.wav");
    w->play();
    w->close();
    EXPECT_FALSE(w->isOpen());
    EXPECT_FALSE(w->isPlaying());
    w->play();
    EXPECT_FALSE(w->isPlaying());
    EXPECT_EQ(Mix_Playing(-1), 0);
}

// Runs only inside the child process started below, where no sound device can be had.
TEST(NoDevice, ChildOpenFailsAtOnce)
{
    if (qEnvironmentVariable("KAATOLA_AUDIO_CHILD") != "1")
        GTEST_SKIP() << "runs in the child process of NoDevice.OpenIsAMediaDeviceError";
    writeFile("LINTU.WAV", toneWav(100));
    writeFile("MUSA.MID", midiFile(4, 48));
    const std::pair<MediaPlayer::DeviceType, std::string> players[] = {
        {MediaPlayer::DeviceType::WaveAudio, "LINTU.WAV"}, {MediaPlayer::DeviceType::Sequencer, "MUSA.MID"}};
    for (const auto &[type, file] : players) {
        MediaPlayer p(type);
        p.setFileName(QString::fromStdString(file));
        try {
            p.open();
            FAIL() << "opened without a device";
        } catch (const MediaDeviceError &e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(file), std::string::npos) << text;
            EXPECT_NE(text.find("no_such_driver"), std::string::npos) << text; // SDL's own words
        }
        EXPECT_FALSE(p.isOpen());
        p.play();
        p.stop();
        p.rewind();
        EXPECT_FALSE(p.isPlaying());
    }
}

TEST(NoDevice, OpenIsAMediaDeviceError)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SDL_AUDIODRIVER", "no_such_driver");
    env.insert("KAATOLA_AUDIO_CHILD", "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=NoDevice.ChildOpenFailsAtOnce"});
    ASSERT_TRUE(child.waitForFinished(30000)) << "the child hung";
    const QString out = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << qPrintable(out);
    EXPECT_EQ(child.exitCode(), 0) << qPrintable(out);
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << qPrintable(out);
}

int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Runs only inside the child process started below: how many threads loading the music adds.
TEST(OpenMp, ChildCountsThreadsOfAMusicLoad)
{
    if (qEnvironmentVariable("KAATOLA_AUDIO_CHILD") != "3")
        GTEST_SKIP() << "runs in the child process of OpenMp.LoadingMusicStartsNoThreadTeam";
    auto wave = openWave("tone.wav", 100); // the device and its mixing thread first
    writeFile("MUSA.MID", midiFile(4, 48));
    const int before = threadCount();
    MediaPlayer music(MediaPlayer::DeviceType::Sequencer);
    music.setFileName("MUSA.MID");
    music.open();
    std::printf("added=%d\n", threadCount() - before);
    std::fflush(stdout);
}

// FluidSynth loads its soundfont with an OpenMP team as large as the machine unless told otherwise;
// the limit must hold whether or not OMP_NUM_THREADS was set when the program started.
TEST(OpenMp, LoadingMusicStartsNoThreadTeam)
{
    for (const char *omp : {"", "8"}) {
        SCOPED_TRACE(*omp ? "OMP_NUM_THREADS=8" : "OMP_NUM_THREADS unset");
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("OMP_NUM_THREADS");
        if (*omp)
            env.insert("OMP_NUM_THREADS", omp);
        env.insert("KAATOLA_AUDIO_CHILD", "3");
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=OpenMp.ChildCountsThreadsOfAMusicLoad"});
        ASSERT_TRUE(child.waitForFinished(30000)) << "the child hung";
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
        const qsizetype at = out.indexOf("added=");
        ASSERT_GE(at, 0) << qPrintable(out);
        EXPECT_LE(out.mid(at + 6).section('\n', 0, 0).toInt(), 1) << qPrintable(out);
    }
}

// Runs only inside the child process started below: opens the sound device and waits to be ended.
TEST(Signals, ChildWaitsWithTheDeviceOpen)
{
    if (qEnvironmentVariable("KAATOLA_AUDIO_CHILD") != "2")
        GTEST_SKIP() << "runs in the child process of Signals.TerminateEndsAProgramWithSound";
    writeFile("LINTU.WAV", toneWav(100));
    MediaPlayer p(MediaPlayer::DeviceType::WaveAudio);
    p.setFileName("LINTU.WAV");
    p.open();
    std::fputs("device open\n", stdout);
    std::fflush(stdout);
    waitUntil([] { return false; }, 20000);
}

// The sound library must not take over the termination signals: a desktop session ends the game with them.
TEST(Signals, TerminateEndsAProgramWithSound)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KAATOLA_AUDIO_CHILD", "2");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=Signals.ChildWaitsWithTheDeviceOpen"});
    QByteArray out;
    ASSERT_TRUE(waitUntil(
        [&] {
            child.waitForReadyRead(50);
            out += child.readAllStandardOutput();
            return out.contains("device open");
        },
        15000))
        << out.constData() << child.readAllStandardError().constData();
    child.terminate();
    const bool ended = child.waitForFinished(5000);
    if (!ended)
        child.kill();
    ASSERT_TRUE(ended) << "the child ignored the termination signal";
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit); // ended by the signal, not by its own return
}

} // namespace
