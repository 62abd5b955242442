// What a standard MIDI file holds: its playing length and the instruments it chooses.
#include "audio/midifile.h"

#include "files/regularfile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <tuple>

namespace audio {

namespace {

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

// One event of a track as the walk hands it on: a channel message (status 0x80 to 0xef with its one
// or two data bytes) or a meta event (status 0xff, its type and its data).
struct Event {
    uint32_t track = 0;
    uint64_t tick = 0;
    uint32_t status = 0;
    uint32_t data1 = 0; // channel messages: the first data byte; meta events: the type
    uint32_t data2 = 0; // channel messages: the second data byte, if any
    const uchar *meta = nullptr;
    uint32_t metaLength = 0;
};

struct Header {
    uint32_t tracks = 0;
    uint32_t division = 0;
};

// Reads the header and every track in turn, handing each event on; false with the reason in *why
// when the file is not a MIDI file or breaks off. Events already handed on stay handed on.
template <typename OnEvent>
bool walkMidi(const QByteArray &data, Header *header, QString *why, OnEvent onEvent)
{
    const auto fault = [why](const QString &text) {
        fail(why, text);
        return false;
    };
    Reader r{reinterpret_cast<const uchar *>(data.constData()),
             reinterpret_cast<const uchar *>(data.constData()) + data.size()};
    if (data.size() < 14 || !data.startsWith("MThd"))
        return fault(QStringLiteral("not a standard MIDI file"));
    r.skip(4);
    const uint32_t headerLength = r.be(4);
    r.be(2); // format: 0 and 1 keep one time line, 2 plays its tracks one after another (rare, treated alike)
    header->tracks = r.be(2);
    header->division = r.be(2);
    if (headerLength < 6 || header->division == 0 || header->tracks == 0)
        return fault(QStringLiteral("broken MIDI header"));
    r.skip(headerLength - 6);

    for (uint32_t t = 0; t < header->tracks; ++t) {
        while (r.ok && r.p + 8 <= r.end && std::equal(r.p, r.p + 4, "MTrk") == false) { // foreign chunk
            r.skip(4);
            r.skip(r.be(4));
        }
        if (!r.ok || r.p + 8 > r.end)
            return fault(QStringLiteral("MIDI file ends before track %1").arg(t + 1));
        r.skip(4);
        const uint32_t length = r.be(4);
        if (uint64_t(r.end - r.p) < length)
            return fault(QStringLiteral("MIDI track %1 is cut short").arg(t + 1));
        Reader tr{r.p, r.p + length};
        r.skip(length);
        Event e;
        e.track = t;
        uint32_t status = 0;
        bool ended = false;
        while (tr.ok && !ended && tr.p < tr.end) {
            e.tick += tr.vlq();
            uint32_t b = tr.byte();
            if (b < 0x80) { // running status: the byte is already data
                if (status < 0x80)
                    return fault(QStringLiteral("MIDI track %1 has data without a status").arg(t + 1));
                --tr.p;
                b = status;
            }
            e.status = b;
            if (b == 0xff) {
                e.data1 = tr.byte();
                e.metaLength = tr.vlq();
                e.meta = tr.p;
                tr.skip(e.metaLength);
                ended = e.data1 == 0x2f;
            } else if (b == 0xf0 || b == 0xf7) {
                e.data1 = e.data2 = 0;
                tr.skip(tr.vlq());
            } else if (b >= 0x80 && b < 0xf0) {
                status = b;
                e.data1 = tr.byte();
                e.data2 = (b & 0xf0) == 0xc0 || (b & 0xf0) == 0xd0 ? 0 : tr.byte();
            } else {
                return fault(QStringLiteral("MIDI track %1 has an unknown event").arg(t + 1));
            }
            if (tr.ok)
                onEvent(e);
        }
        if (!tr.ok)
            return fault(QStringLiteral("MIDI track %1 is cut short").arg(t + 1));
    }
    return true;
}

} // namespace

qint64 midiLengthMs(const QByteArray &data, QString *why, int *notes)
{
    if (notes)
        *notes = 0;
    int sounding = 0;
    std::map<uint64_t, uint32_t> tempos; // tick -> microseconds per quarter note
    uint64_t lastTick = 0;
    Header header;
    const bool read = walkMidi(data, &header, why, [&](const Event &e) {
        lastTick = std::max(lastTick, e.tick);
        if (e.status == 0xff && e.data1 == 0x51 && e.metaLength == 3)
            tempos[e.tick] = uint32_t(e.meta[0]) << 16 | uint32_t(e.meta[1]) << 8 | e.meta[2];
        else if ((e.status & 0xf0) == 0x90 && e.data2 > 0) // velocity 0 is a note-off
            ++sounding;
    });
    if (!read)
        return -1;

    if (notes)
        *notes = sounding;
    const uint32_t division = header.division;
    if (division & 0x8000) { // frames per second and ticks per frame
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

std::vector<MidiInstrument> midiInstruments(const QByteArray &data)
{
    // The bank selects and program changes of all tracks on one time line: a track may select the
    // bank that another track's program change then uses. At the same tick the earlier track goes first.
    struct Choice {
        uint64_t tick;
        uint32_t track;
        size_t order;
        uint32_t status;
        uint32_t value;
    };
    std::vector<Choice> choices;
    Header header;
    walkMidi(data, &header, nullptr, [&](const Event &e) {
        const uint32_t kind = e.status & 0xf0;
        if (kind == 0xc0 || (kind == 0xb0 && e.data1 == 0))
            choices.push_back({e.tick, e.track, choices.size(), e.status, kind == 0xc0 ? e.data1 : e.data2});
    });
    std::sort(choices.begin(), choices.end(), [](const Choice &a, const Choice &b) {
        return std::tie(a.tick, a.track, a.order) < std::tie(b.tick, b.track, b.order);
    });
    constexpr uint32_t kDrumChannel = 9;
    std::array<int, 16> bank{};
    std::vector<MidiInstrument> found;
    for (const Choice &c : choices) {
        const uint32_t channel = c.status & 0x0f;
        if ((c.status & 0xf0) == 0xb0) {
            bank[channel] = int(c.value);
            continue;
        }
        const MidiInstrument chosen{channel == kDrumChannel ? 128 : bank[channel], int(c.value),
                                    channel == kDrumChannel};
        if (std::find(found.begin(), found.end(), chosen) == found.end())
            found.push_back(chosen);
    }
    return found;
}

qint64 midiLengthMs(const QString &fileName, QString *why, int *notes)
{
    if (notes)
        *notes = 0;
    try {
        return midiLengthMs(files::readAll(fileName), why, notes);
    } catch (const files::FileError &e) {
        return fail(why, e.reason());
    }
}

} // namespace audio
