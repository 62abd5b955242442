// Standard MIDI file writer.
#include "midi.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace midi {

namespace {

// Seven bits per byte, most significant group first, with the high bit set on all but the last.
// The groups are collected lowest first and then emitted backwards: 480 becomes 0x83 0x60. Five
// bytes hold any 32-bit value.
void putVarLen(std::vector<uint8_t> &out, uint32_t v)
{
    uint8_t buf[5];
    int n = 0;
    buf[n++] = v & 0x7f;
    while (v >>= 7)
        buf[n++] = 0x80 | (v & 0x7f);
    while (n > 0)
        out.push_back(buf[--n]);
}

void putBE(std::vector<uint8_t> &out, uint32_t v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back((v >> (8 * i)) & 0xff);
}

// A set top bit marks a status byte, so a larger value would derail the reader.
uint8_t data7(int v)
{
    if (v < 0 || v > 127)
        throw std::out_of_range("MIDI data byte out of range");
    return uint8_t(v);
}

uint8_t status(int kind, int channel)
{
    if (channel < 0 || channel > 15)
        throw std::out_of_range("MIDI channel out of range");
    return uint8_t(kind | channel);
}

} // namespace

Track::Track(const std::string &name) { meta(0, 0x03, std::vector<uint8_t>(name.begin(), name.end())); }

void Track::add(uint32_t tick, int rank, std::vector<uint8_t> data)
{
    m_events.push_back({tick, rank, uint32_t(m_events.size()), std::move(data)});
}

void Track::meta(uint32_t tick, uint8_t type, const std::vector<uint8_t> &payload)
{
    std::vector<uint8_t> d{0xff, type};
    putVarLen(d, uint32_t(payload.size()));
    d.insert(d.end(), payload.begin(), payload.end());
    add(tick, 1, std::move(d));
}

// Queues both ends of the note at once; chunk() sorts them later, so calls may come in any tick
// order. Velocity 0 is refused because a note-on with it means note-off.
void Track::note(uint32_t tick, uint32_t length, int channel, int key, int velocity)
{
    if (length == 0 || velocity <= 0)
        throw std::invalid_argument("empty note");
    add(tick, 2, {status(0x90, channel), data7(key), data7(velocity)});
    add(tick + length, 0, {status(0x80, channel), data7(key), 0x40});
}

void Track::program(uint32_t tick, int channel, int program) { add(tick, 1, {status(0xc0, channel), data7(program)}); }

void Track::control(uint32_t tick, int channel, int controller, int value)
{
    add(tick, 1, {status(0xb0, channel), data7(controller), data7(value)});
}

void Track::tempo(uint32_t tick, double bpm)
{
    // Microseconds per quarter note: 116 bpm gives 517241. Only 24 bits are stored, so tempos
    // below about 3.6 bpm do not fit.
    const auto us = uint32_t(std::lround(60'000'000.0 / bpm));
    meta(tick, 0x51, {uint8_t(us >> 16), uint8_t(us >> 8), uint8_t(us)});
}

void Track::timeSignature(uint32_t tick, int numerator, int denominatorPower)
{
    // The denominator is a power of two: 2 stands for quarter notes.
    meta(tick, 0x58, {data7(numerator), data7(denominatorPower), 24, 8});
}

void Track::keySignature(uint32_t tick, int sharps, bool minor)
{
    // Flats are negative and stored in two's complement, so one flat is 0xff.
    meta(tick, 0x59, {uint8_t(int8_t(sharps)), uint8_t(minor ? 1 : 0)});
}

std::vector<uint8_t> Track::chunk() const
{
    std::vector<Event> ev = m_events;
    // std::sort is not stable; seq keeps events of equal tick and rank in the order they were
    // added. Rank 0 for note-offs lets a repeated key be released before it is struck again.
    std::sort(ev.begin(), ev.end(), [](const Event &a, const Event &b) {
        if (a.tick != b.tick)
            return a.tick < b.tick;
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return a.seq < b.seq;
    });
    std::vector<uint8_t> body;
    uint32_t now = 0;
    for (const Event &e : ev) {
        // Times are stored as the distance from the previous event, which the sort keeps from
        // going negative.
        putVarLen(body, e.tick - now);
        now = e.tick;
        body.insert(body.end(), e.data.begin(), e.data.end());
    }
    // Taking the maximum keeps the unsigned subtraction from wrapping when events run past m_end.
    putVarLen(body, std::max(m_end, now) - now);
    body.insert(body.end(), {0xff, 0x2f, 0x00});

    std::vector<uint8_t> out{'M', 'T', 'r', 'k'};
    putBE(out, uint32_t(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<uint8_t> file(int ticksPerQuarter, const std::vector<Track> &tracks)
{
    std::vector<uint8_t> out{'M', 'T', 'h', 'd'};
    putBE(out, 6, 4);
    putBE(out, 1, 2);
    putBE(out, uint32_t(tracks.size()), 2);
    putBE(out, uint32_t(ticksPerQuarter), 2);
    for (const Track &t : tracks) {
        const auto c = t.chunk();
        out.insert(out.end(), c.begin(), c.end());
    }
    return out;
}

} // namespace midi
