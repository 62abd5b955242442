// Mono 16-bit PCM WAV writer and level setting.
#include "wav.h"

#include <algorithm>
#include <cmath>

namespace wav {

void level(std::vector<double> &samples, double rmsDb, double peakDb)
{
    double peak = 0, sum = 0;
    for (double x : samples) {
        peak = std::max(peak, std::abs(x));
        sum += x * x;
    }
    // Silent or empty input leaves here unchanged, before the divisions by size, RMS and peak
    // below.
    if (peak == 0)
        return;
    const double rms = std::sqrt(sum / double(samples.size()));
    // The smaller gain wins: with RMS 0.05, peak 0.9 and targets of -20 and -1 dB, 2.0 loses to
    // about 0.99.
    const double gain = std::min(std::pow(10.0, rmsDb / 20.0) / rms, std::pow(10.0, peakDb / 20.0) / peak);
    for (double &x : samples)
        x *= gain;
}

namespace {
// Appends the low bytes of v, least significant first on any host: 0x1234 in 2 bytes becomes 34
// 12.
void put(std::vector<uint8_t> &out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back((v >> (8 * i)) & 0xff);
}
void tag(std::vector<uint8_t> &out, const char *t)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(t[i]));
}
} // namespace

std::vector<uint8_t> mono16(const std::vector<double> &samples, int rate)
{
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    tag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte tag and size field, hence 36 of the 44 header bytes.
    put(out, 36 + dataBytes, 4);
    tag(out, "WAVE");
    tag(out, "fmt ");
    put(out, 16, 4);
    put(out, 1, 2); // PCM
    put(out, 1, 2); // mono
    put(out, uint32_t(rate), 4);
    put(out, uint32_t(rate * 2), 4);
    put(out, 2, 2);
    put(out, 16, 2);
    tag(out, "data");
    put(out, dataBytes, 4);
    for (double x : samples) {
        // Clamping first keeps the result within ±32767, so the int16_t cast below cannot wrap.
        const long v = std::lround(std::clamp(x, -1.0, 1.0) * 32767.0);
        put(out, uint32_t(int16_t(v)), 2);
    }
    return out;
}

} // namespace wav
