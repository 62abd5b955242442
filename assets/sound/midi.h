// Standard MIDI file writer: tracks of timed events, written out as a format 1 file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace midi {

class Track {
public:
    explicit Track(const std::string &name);

    void note(uint32_t tick, uint32_t length, int channel, int key, int velocity);
    void program(uint32_t tick, int channel, int program);
    void control(uint32_t tick, int channel, int controller, int value);
    void tempo(uint32_t tick, double bpm);
    void timeSignature(uint32_t tick, int numerator, int denominatorPower);
    void keySignature(uint32_t tick, int sharps, bool minor);
    // The end-of-track event goes here, or after the last event if that is later.
    void setEnd(uint32_t tick) { m_end = tick; }

    // The bytes of the MTrk chunk, header included.
    std::vector<uint8_t> chunk() const;

private:
    struct Event {
        uint32_t tick;
        int rank; // at one tick: note-offs first, then settings, then note-ons
        uint32_t seq;
        std::vector<uint8_t> data;
    };
    void add(uint32_t tick, int rank, std::vector<uint8_t> data);
    void meta(uint32_t tick, uint8_t type, const std::vector<uint8_t> &payload);

    std::vector<Event> m_events;
    uint32_t m_end = 0;
};

std::vector<uint8_t> file(int ticksPerQuarter, const std::vector<Track> &tracks);

} // namespace midi
