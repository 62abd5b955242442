// Writing mono 16-bit PCM WAV files, and setting a sound's level before it is written.
#pragma once

#include <cstdint>
#include <vector>

namespace wav {

// Scales the samples to the target RMS level (dBFS), but never so far that the peak passes peakDb.
void level(std::vector<double> &samples, double rmsDb, double peakDb);

std::vector<uint8_t> mono16(const std::vector<double> &samples, int rate);

} // namespace wav
