// Tests of the generated music and sounds: file formats, lengths, levels, and playing through MediaPlayer.
#include "audio/mediaplayer.h"
#include "fixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using audio::MediaPlayer;

// Both ends of the range count as valid, and the file must lie in the game folder under this exact
// name.
struct Band {
    const char *file;
    double minSeconds, maxSeconds;
};

// The format, level, generator and playback tests all loop over this table, so a file added here
// is checked by each of them.
const Band kWaves[] = {{"SAHA.WAV", 0.6, 1.0},
                       {"KIRVES.WAV", 0.3, 0.6},
                       {"HAULIKKO.WAV", 1.0, 1.5},
                       {"LINTU.WAV", 1.0, 2.0},
                       {"VARIS.WAV", 1.0, 1.5}};
const Band kTunes[] = {{"MUSA.MID", 60, 120}, {"FIN.MID", 15, 40}};

// A file that cannot be opened gives an empty array. readWave and readMidi then fail their size
// checks, so a missing file shows up as ok == false.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString gamePath(const char *file) { return QDir(fixtures::gameDir()).filePath(QString::fromLatin1(file)); }

// Little-endian read that starts from the highest byte: 0x22 0x56 gives 0x5622, which is 22050.
// The caller must have checked that the bytes lie inside d, and no more than four fit the result.
uint32_t le(const QByteArray &d, qsizetype at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | uint8_t(d[at + i]);
    return v;
}

// Big-endian read for MIDI: 0x07 0xA1 0x20 gives 500000. The same bounds rule as for le holds.
uint32_t be(const QByteArray &d, qsizetype at, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | uint8_t(d[at + i]);
    return v;
}

// ok is set last, and a rejected file may leave other fields half filled, so callers must check ok
// before they use anything else.
struct WaveInfo {
    bool ok = false;
    int format = 0, channels = 0, rate = 0, bits = 0;
    double seconds = 0, peakDb = 0, rmsDb = 0;
};

// Walks the RIFF chunks rather than assuming a 44-byte header.
WaveInfo readWave(const QString &path)
{
    WaveInfo w;
    const QByteArray d = readAll(path);
    if (d.size() < 12 || d.left(4) != "RIFF" || d.mid(8, 4) != "WAVE")
        return w;
    // The first chunk follows "RIFF", the size and "WAVE", 12 bytes in all. dataAt stays -1 until
    // a data chunk is met.
    qsizetype p = 12, dataAt = -1;
    uint32_t dataBytes = 0;
    while (p + 8 <= d.size()) {
        const QByteArray id = d.mid(p, 4);
        const uint32_t len = le(d, p + 4, 4);
        // A chunk that claims to reach past the file's end rejects the file, which keeps the
        // header and sample reads below inside d.
        if (p + 8 + qsizetype(len) > d.size())
            return w;
        // The sample width sits 14 bytes into the chunk body and is two bytes long, so at least 16
        // bytes are needed.
        if (id == "fmt " && len >= 16) {
            w.format = int(le(d, p + 8, 2));
            w.channels = int(le(d, p + 10, 2));
            w.rate = int(le(d, p + 12, 4));
            w.bits = int(le(d, p + 22, 2));
        } else if (id == "data") {
            dataAt = p + 8;
            dataBytes = len;
        }
        // RIFF pads a chunk of odd length with one byte: a length of 5 moves on by 8 + 5 + 1 = 14.
        p += 8 + len + (len & 1);
    }
    // The sample loop understands 16-bit mono only, and the rate is a divisor below. The format
    // tag is left for the test to check.
    if (dataAt < 0 || w.rate <= 0 || w.channels != 1 || w.bits != 16)
        return w;
    const qsizetype n = dataBytes / 2;
    w.seconds = double(n) / w.rate;
    double peak = 0, sum = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // The cast to int16_t brings back the sign: bytes 00 80 read as 0x8000, become -32768 and
        // give -1.0.
        const double x = int16_t(le(d, dataAt + 2 * i, 2)) / 32768.0;
        peak = std::max(peak, std::abs(x));
        sum += x * x;
    }
    // The floor keeps log10 away from zero, so pure silence gives -180 dB. A peak of half scale
    // gives about -6 dB.
    w.peakDb = 20 * std::log10(std::max(peak, 1e-9));
    // sum holds squares, so 10 * log10 of their mean equals 20 * log10 of its root. Counting at
    // least one sample avoids dividing by zero when the data chunk is empty.
    w.rmsDb = 10 * std::log10(std::max(sum / double(std::max<qsizetype>(n, 1)), 1e-18));
    w.ok = true;
    return w;
}

struct MidiInfo {
    bool ok = false;
    int format = -1, tracks = 0, chunks = 0;
    bool everyTrackEnds = true;
    // hangingNotes adds up, over each channel and key, how far the note-ons and note-offs fail to
    // match.
    int hangingNotes = 0, notes = 0;
    double seconds = 0, firstNoteSeconds = 0, lastNoteOffSeconds = 0;
};

// Reads a standard MIDI file far enough to check its structure and to time it with its tempo map.
MidiInfo readMidi(const QString &path)
{
    MidiInfo m;
    const QByteArray d = readAll(path);
    // 14 bytes are the chunk name, the length and the six header bytes that are read next.
    if (d.size() < 14 || d.left(4) != "MThd" || be(d, 4, 4) != 6)
        return m;
    m.format = int(be(d, 8, 2));
    m.tracks = int(be(d, 10, 2));
    const int ppq = int(be(d, 12, 2));
    // A division with the top bit set counts in SMPTE frames instead of ticks per quarter, which
    // the timing below cannot convert. Zero would be a divisor.
    if (ppq <= 0 || ppq >= 0x8000)
        return m;
    std::vector<std::pair<uint32_t, uint32_t>> tempos; // tick, microseconds per quarter
    uint32_t endTick = 0, firstOn = UINT32_MAX, lastOff = 0;
    qsizetype p = 14;
    while (p + 8 <= d.size()) {
        const uint32_t len = be(d, p + 4, 4);
        const qsizetype q0 = p + 8, end = q0 + qsizetype(len);
        // Unlike readWave, this does not skip unknown chunks: anything but a track that fits in
        // the file ends the reading with ok false.
        if (d.mid(p, 4) != "MTrk" || end > d.size())
            return m;
        ++m.chunks;
        qsizetype q = q0;
        // Ticks and running status start afresh in each track, so these must be set inside the
        // chunk loop.
        uint32_t tick = 0;
        uint8_t status = 0;
        bool ended = false;
        std::map<int, int> sounding;
        // Reads a variable-length number, seven bits a byte, where a set top bit means more
        // follows: 0x81 0x48 is 128 + 72 = 200. It moves q on, and returns false if the chunk ends
        // first or four bytes pass without a last one.
        auto varLen = [&](uint32_t &v) {
            v = 0;
            for (int i = 0; i < 4 && q < end; ++i) {
                const uint8_t b = uint8_t(d[q++]);
                v = (v << 7) | (b & 0x7f);
                if (!(b & 0x80))
                    return true;
            }
            return false;
        };
        // Reading stops at end-of-track even when bytes remain; q then falls short of end and the
        // check after the loop notices it.
        while (q < end && !ended) {
            uint32_t delta = 0;
            if (!varLen(delta) || q >= end)
                return m;
            tick += delta;
            const uint8_t b = uint8_t(d[q]);
            if (b == 0xff) {
                if (q + 2 > end)
                    return m;
                const uint8_t type = uint8_t(d[q + 1]);
                q += 2;
                uint32_t l = 0;
                if (!varLen(l) || q + qsizetype(l) > end)
                    return m;
                // Tempo changes from every track go into one list, because they apply to the whole
                // file.
                if (type == 0x51 && l == 3)
                    tempos.push_back({tick, be(d, q, 3)});
                if (type == 0x2f)
                    ended = true;
                q += l;
            } else if (b == 0xf0 || b == 0xf7) {
                ++q;
                uint32_t l = 0;
                if (!varLen(l) || q + qsizetype(l) > end)
                    return m;
                q += l;
            } else {
                // A byte without the top bit is data under running status: the last status is used
                // again and q stays put. After 90 3C 64, the bytes 60 3C 00 are a delta of 96 and
                // a note-on for the same key with velocity 0.
                if (b & 0x80) {
                    status = b;
                    ++q;
                } else if (!status) {
                    return m;
                }
                const int kind = status & 0xf0;
                // Program change and channel pressure carry one data byte. A wrong count here
                // would throw off each event that follows.
                const int n = (kind == 0xc0 || kind == 0xd0) ? 1 : 2;
                if (q + n > end)
                    return m;
                // One number for channel and key together: channel 9, key 36 gives 9 * 128 + 36 =
                // 1188.
                const int key = (status & 0x0f) * 128 + uint8_t(d[q]);
                if (kind == 0x90 && uint8_t(d[q + 1]) > 0) {
                    ++sounding[key];
                    ++m.notes;
                    firstOn = std::min(firstOn, tick);
                } else if (kind == 0x80 || kind == 0x90) {
                    --sounding[key];
                    lastOff = std::max(lastOff, tick);
                }
                q += n;
            }
        }
        // End-of-track must be there and be the chunk's last event.
        if (!ended || q != end)
            m.everyTrackEnds = false;
        // An off without its on leaves -1. Taking absolute values keeps it from cancelling a note
        // left sounding on another key.
        for (const auto &[key, count] : sounding)
            m.hangingNotes += std::abs(count);
        endTick = std::max(endTick, tick);
        p = end;
    }
    // Tracks were read one after another, so their tempo changes must be put in tick order before
    // the walk below.
    std::sort(tempos.begin(), tempos.end());
    // Adds up the stretches of constant tempo before the tick. With 96 ticks a quarter and a
    // change from 500000 to 250000 at tick 96, tick 192 comes at 0.5 + 0.25 = 0.75 s.
    auto seconds = [&](uint32_t at) {
        double s = 0;
        // MIDI's tempo until the first change is 500000 microseconds a quarter, or 120 quarters a
        // minute.
        uint32_t prev = 0, us = 500000;
        for (const auto &[tick, tempo] : tempos) {
            if (tick >= at)
                break;
            s += double(tick - prev) * us / ppq / 1e6;
            prev = tick;
            us = tempo;
        }
        return s + double(at - prev) * us / ppq / 1e6;
    };
    m.seconds = seconds(endTick);
    m.firstNoteSeconds = firstOn == UINT32_MAX ? 0 : seconds(firstOn);
    m.lastNoteOffSeconds = seconds(lastOff);
    m.ok = true;
    return m;
}

// Plays the file to its end and returns the seconds that took, or a negative value if it never ended.
double playThrough(MediaPlayer &player, double expectedSeconds)
{
    QElapsedTimer t;
    t.start();
    player.play();
    if (!player.isPlaying())
        return -1;
    // Twice the expected length plus three seconds, in milliseconds: a sound of 1 s may take up to
    // 5000 ms before it counts as never ending.
    const int bound = int(expectedSeconds * 2000) + 3000;
    if (!fixtures::waitUntil([&] { return !player.isPlaying(); }, bound))
        return -2;
    return t.elapsed() / 1000.0;
}

TEST(SoundFiles, WavesAreMono16BitPcmOfTheirLength)
{
    for (const Band &b : kWaves) {
        SCOPED_TRACE(b.file);
        const WaveInfo w = readWave(gamePath(b.file));
        ASSERT_TRUE(w.ok) << "not a readable mono 16-bit WAV";
        EXPECT_EQ(w.format, 1);
        EXPECT_TRUE(w.rate == 22050 || w.rate == 44100) << w.rate;
        EXPECT_GE(w.seconds, b.minSeconds);
        EXPECT_LE(w.seconds, b.maxSeconds);
    }
}

TEST(SoundFiles, WavesStayBelowFullScaleAndAreBalanced)
{
    // Both start at or beyond the reachable levels, 0 dB at the top and -180 dB at the bottom, so
    // the first file replaces them.
    double quietest = 0, loudest = -200;
    for (const Band &b : kWaves) {
        SCOPED_TRACE(b.file);
        const WaveInfo w = readWave(gamePath(b.file));
        ASSERT_TRUE(w.ok);
        EXPECT_LE(w.peakDb, -1.0);
        EXPECT_GT(w.rmsDb, -30.0) << "too quiet to hear over the music";
        quietest = std::min(quietest, w.rmsDb);
        loudest = std::max(loudest, w.rmsDb);
    }
    // 6 dB is about a factor of two in RMS amplitude.
    EXPECT_LE(loudest - quietest, 6.0) << "loudest " << loudest << " dBFS, quietest " << quietest << " dBFS";
}

TEST(SoundFiles, TunesAreWellFormedMidiOfTheirLength)
{
    for (const Band &b : kTunes) {
        SCOPED_TRACE(b.file);
        const MidiInfo m = readMidi(gamePath(b.file));
        ASSERT_TRUE(m.ok) << "not a readable MIDI file";
        EXPECT_TRUE(m.format == 0 || m.format == 1) << m.format;
        EXPECT_EQ(m.chunks, m.tracks);
        EXPECT_TRUE(m.format != 0 || m.tracks == 1);
        EXPECT_TRUE(m.everyTrackEnds);
        EXPECT_GT(m.notes, 0);
        EXPECT_EQ(m.hangingNotes, 0);
        EXPECT_GE(m.seconds, b.minSeconds);
        EXPECT_LE(m.seconds, b.maxSeconds);
    }
}

// The day clock restarts the tune the moment it ends: it must start at once and stop with its last notes.
TEST(SoundFiles, ForestTuneLoopsWithoutGaps)
{
    const MidiInfo m = readMidi(gamePath("MUSA.MID"));
    ASSERT_TRUE(m.ok);
    EXPECT_LE(m.firstNoteSeconds, 0.05);
    EXPECT_GE(m.lastNoteOffSeconds, m.seconds - 0.25);
}

// Two runs of the generator give the same bytes, and the same as the files the build left.
TEST(SoundFiles, GeneratorIsDeterministic)
{
    const QString gen = QDir(fixtures::gameDir()).filePath("../assets/sound/soundgen");
    ASSERT_TRUE(QFileInfo::exists(gen)) << gen.toStdString();
    for (const char *run : {"a", "b"}) {
        // The result of mkdir is not checked, so a folder left from an earlier run does no harm.
        // If the folder cannot be made, the checks on the files read from it catch that.
        QDir().mkdir(run);
        ASSERT_EQ(QProcess::execute(gen, {QDir::current().filePath(run)}), 0);
    }
    std::vector<const char *> files;
    for (const Band &b : kWaves)
        files.push_back(b.file);
    for (const Band &b : kTunes)
        files.push_back(b.file);
    for (const char *f : files) {
        SCOPED_TRACE(f);
        const QByteArray a = readAll(QDir("a").filePath(f)), bytes = readAll(QDir("b").filePath(f));
        // Two missing files would both read as empty and compare equal, so emptiness must fail
        // first.
        ASSERT_FALSE(a.isEmpty());
        EXPECT_TRUE(a == bytes) << "two runs differ";
        EXPECT_TRUE(a == readAll(gamePath(f))) << "differs from the built file";
    }
}

TEST(SoundPlayback, EachSoundPlaysForAboutItsLength)
{
    for (const Band &b : kWaves) {
        SCOPED_TRACE(b.file);
        const WaveInfo w = readWave(gamePath(b.file));
        ASSERT_TRUE(w.ok);
        MediaPlayer player(MediaPlayer::DeviceType::WaveAudio);
        player.setFileName(gamePath(b.file));
        ASSERT_NO_THROW(player.open());
        EXPECT_TRUE(player.isOpen());
        const double took = playThrough(player, w.seconds);
        // The negative codes of playThrough fail this check too, and the message then tells which
        // of the two happened. For a sound of 1 s the accepted range is 0.5 to 2.3 s.
        EXPECT_GE(took, 0.5 * w.seconds) << "started " << (took != -1) << ", ended " << (took != -2);
        EXPECT_LE(took, 2.0 * w.seconds + 0.3);
        player.close();
        EXPECT_FALSE(player.isOpen());
    }
}

// The closing piece is played once to its end; the end must come when the file says.
TEST(SoundPlayback, ClosingPiecePlaysForAboutItsLength)
{
    const MidiInfo m = readMidi(gamePath("FIN.MID"));
    ASSERT_TRUE(m.ok);
    MediaPlayer player(MediaPlayer::DeviceType::Sequencer);
    player.setFileName(gamePath("FIN.MID"));
    ASSERT_NO_THROW(player.open());
    const double took = playThrough(player, m.seconds);
    EXPECT_GE(took, 0.5 * m.seconds) << "started " << (took != -1) << ", ended " << (took != -2);
    EXPECT_LE(took, 2.0 * m.seconds);
}

// The forest tune is far too long to sit through here: it starts, goes on, and stops when told.
TEST(SoundPlayback, ForestTunePlaysAndStops)
{
    MediaPlayer player(MediaPlayer::DeviceType::Sequencer);
    player.setFileName(gamePath("MUSA.MID"));
    ASSERT_NO_THROW(player.open());
    player.play();
    EXPECT_TRUE(player.isPlaying());
    // The condition is never true, so this waits out the two seconds.
    fixtures::waitUntil([] { return false; }, 2000);
    EXPECT_TRUE(player.isPlaying());
    player.stop();
    EXPECT_FALSE(player.isPlaying());
    // Playing again after a stop must work without another open().
    player.play();
    EXPECT_TRUE(player.isPlaying());
    player.stop();
    player.close();
    EXPECT_FALSE(player.isOpen());
}

} // namespace
