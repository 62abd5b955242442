// A short piece for the loop runs.
#pragma once

#include <string>

namespace bench {

// One short xylophone chord, then silence to the end of the track: seconds long, in the game's own
// format. The chord dies away well before the end, so each loop starts with an onset out of silence,
// and it sounds on the left only: the game's sounds, the same on both sides, cancel in left minus right.
std::string shortMidi(double seconds);

} // namespace bench
