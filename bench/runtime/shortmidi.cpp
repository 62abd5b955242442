/*
 * Assembles a one-track MIDI file in memory: a timed chord, then an end-of-track event whose delay
 * carries the silence, so the track lasts the requested time.
 */
#include "shortmidi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace bench {

std::string shortMidi(double seconds)
{
    auto be32 = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    // Seven bits a byte, high group first, the top bit set on all but the last: 9360 becomes C9
    // 10.
    auto vlq = [](uint32_t v) {
        std::string s(1, char(v & 0x7f));
        while (v >>= 7)
            s.insert(s.begin(), char(0x80 | (v & 0x7f)));
        return s;
    };
    const uint32_t division = 480;
    const uint32_t total = uint32_t(std::lround(seconds * 2 * division)); // 120 bpm: 2 quarters a second
    // For 10 seconds total is 9600 ticks and chord 240, leaving 9360 of silence; below one second
    // the chord shrinks to a quarter of the piece.
    const uint32_t chord = std::min<uint32_t>(division / 2, total / 4);   // a quarter of a second at most
    std::string t;
    t += vlq(0) + std::string("\xFF\x51\x03\x07\xA1\x20", 6); // 500000 us a quarter
    t += vlq(0) + std::string("\xC0\x0D", 2);                 // xylophone
    t += vlq(0) + std::string("\xB0\x0A\x00", 3);             // panned hard left
    const int keys[] = {72, 76, 79};
    for (int k : keys)
        t += vlq(0) + std::string{char(0x90), char(k), char(120)};
    for (size_t i = 0; i < std::size(keys); ++i)
        t += vlq(i == 0 ? chord : 0) + std::string{char(0x80), char(keys[i]), char(0)};
    t += vlq(total - chord) + std::string("\xFF\x2F\x00", 3);
    std::string f =
        "MThd" + be32(6) + std::string("\x00\x00\x00\x01", 4) + std::string{char(division >> 8), char(division & 0xff)};
    f += "MTrk" + be32(uint32_t(t.size())) + t;
    return f;
}

} // namespace bench
