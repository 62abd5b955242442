// The game's two pieces of music, composed here and returned as standard MIDI file bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace music {

// The forest tune that loops through a day (D minor, accordion, harp, bass and light percussion).
std::vector<uint8_t> forestTune();
// The slower closing piece played when a game ends.
std::vector<uint8_t> closingPiece();

} // namespace music
