// Playing length of a standard MIDI file, read from its events and tempo changes.
#include "audio/midilength.h"

#include <QFile>

#include <algorithm>
#include <cstdint>
#include <map>

namespace audio {

namespace {

// A cursor over bytes it does not own. Running out clears ok and gives zeros instead of reading
// past end, so a caller may make several reads and test ok once afterwards.
struct Reader {
    const uchar *p;
    const uchar *end;
    bool ok = true;

    uint32_t byte()
    {
        if (p >= end) {
            ok = false;
            return 0;
        }
        return *p++;
    }
    uint32_t be(int n)
    {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | byte();
        return v;
    }
    // Seven bits a byte, highest first, and a set top bit means another follows: 0x81 0x48 gives 1
    // * 128 + 72 = 200. A fourth byte that still asks for more is a fault.
    uint32_t vlq()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const uint32_t b = byte();
            v = (v << 7) | (b & 0x7f);
            if (!(b & 0x80))
                return v;
        }
        ok = false;
        return 0;
    }
    void skip(uint32_t n)
    {
        // Compares with what is left, since p + n could lie beyond the buffer.
        if (uint64_t(end - p) < n) {
            ok = false;
            p = end;
        } else {
            p += n;
        }
    }
};

qint64 fail(QString *why, const QString &text)
{
    if (why)
        *why = text;
    return -1;
}

} // namespace

qint64 midiLengthMs(const QByteArray &data, QString *why, int *notes)
{
    int sounding = 0;
    if (notes)
        *notes = 0;
    Reader r{reinterpret_cast<const uchar *>(data.constData()), reinterpret_cast<const uchar *>(data.constData()) + data.size()};
    // 14 bytes are the tag, the length and three 16-bit fields, so the header reads below cannot
    // run out.
    if (data.size() < 14 || !data.startsWith("MThd"))
        return fail(why, QStringLiteral("not a standard MIDI file"));
    r.skip(4);
    const uint32_t headerLength = r.be(4);
    r.be(2); // format: 0 and 1 keep one time line, 2 plays its tracks one after another (rare, treated alike)
    const uint32_t tracks = r.be(2);
    const uint32_t division = r.be(2);
    if (headerLength < 6 || division == 0 || tracks == 0)
        return fail(why, QStringLiteral("broken MIDI header"));
    // A longer header is stepped over; the check above keeps this subtraction from wrapping round.
    r.skip(headerLength - 6);

    std::map<uint64_t, uint32_t> tempos; // tick -> microseconds per quarter note
    uint64_t lastTick = 0;
    for (uint32_t t = 0; t < tracks; ++t) {
        while (r.ok && r.p + 8 <= r.end && std::equal(r.p, r.p + 4, "MTrk") == false) { // foreign chunk
            r.skip(4);
            r.skip(r.be(4));
        }
        if (!r.ok || r.p + 8 > r.end)
            return fail(why, QStringLiteral("MIDI file ends before track %1").arg(t + 1));
        r.skip(4);
        const uint32_t length = r.be(4);
        if (uint64_t(r.end - r.p) < length)
            return fail(why, QStringLiteral("MIDI track %1 is cut short").arg(t + 1));
        // The track gets a reader of its own, so its events cannot run into the next chunk, and r
        // already stands behind it however early the track ends.
        Reader tr{r.p, r.p + length};
        r.skip(length);
        // Every track counts from tick 0, and the delta times add up to an absolute tick.
        uint64_t tick = 0;
        uint32_t status = 0;
        bool ended = false;
        while (tr.ok && !ended && tr.p < tr.end) {
            tick += tr.vlq();
            uint32_t b = tr.byte();
            if (b < 0x80) { // running status: the byte is already data
                if (status < 0x80)
                    return fail(why, QStringLiteral("MIDI track %1 has data without a status").arg(t + 1));
                // Puts the data byte back, for the branches below to read as the first one after
                // the repeated status.
                --tr.p;
                b = status;
            }
            if (b == 0xff) {
                const uint32_t type = tr.byte();
                const uint32_t len = tr.vlq();
                if (type == 0x51 && len == 3) {
                    // Tempos of all tracks share one map; at the same tick the one read last wins.
                    tempos[tick] = tr.be(3);
                } else {
                    tr.skip(len);
                    ended = type == 0x2f;
                }
            } else if (b == 0xf0 || b == 0xf7) {
                tr.skip(tr.vlq());
            } else if ((b & 0xf0) == 0x90) {
                status = b;
                tr.byte(); // the key
                if (tr.byte() > 0) // velocity 0 is a note-off
                    ++sounding;
            } else if (b >= 0x80 && b < 0xf0) {
                status = b;
                // Program change and channel pressure carry one data byte, the other messages two.
                tr.skip((b & 0xf0) == 0xc0 || (b & 0xf0) == 0xd0 ? 1 : 2);
            } else {
                return fail(why, QStringLiteral("MIDI track %1 has an unknown event").arg(t + 1));
            }
        }
        if (!tr.ok)
            return fail(why, QStringLiteral("MIDI track %1 is cut short").arg(t + 1));
        lastTick = std::max(lastTick, tick);
    }

    // Handed over only after every track was read, so a broken file leaves the count at 0.
    if (notes)
        *notes = sounding;
    if (division & 0x8000) { // frames per second and ticks per frame
        // The high byte is the negated frame rate: 0xE728 gives 25 frames of 40 ticks, so 1000
        // ticks last one second.
        const int fps = -int(int8_t(division >> 8));
        const int perFrame = int(division & 0xff);
        if (fps <= 0 || perFrame <= 0)
            return fail(why, QStringLiteral("broken MIDI time division"));
        return qint64(lastTick * 1000 / uint64_t(fps * perFrame));
    }
    // Quarter-note ticks: add up the time of each stretch between tempo changes.
    double us = 0;
    uint64_t at = 0;
    uint32_t tempo = 500000;
    // The map runs in tick order. With division 480, lastTick 960 and a tempo of 250000 at tick
    // 480, the stretches are 500000 and 250000 microseconds, 750 ms in all.
    for (const auto &[tick, value] : tempos) {
        if (tick >= lastTick)
            break;
        us += double(tick - at) * tempo / division;
        at = tick;
        tempo = value;
    }
    us += double(lastTick - at) * tempo / division;
    return qint64(us / 1000.0 + 0.5);
}

qint64 midiLengthMs(const QString &fileName, QString *why, int *notes)
{
    if (notes)
        *notes = 0;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return fail(why, f.errorString());
    return midiLengthMs(f.readAll(), why, notes);
}

} // namespace audio
