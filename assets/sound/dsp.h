// Small signal-processing pieces for the sound synthesis: seeded noise, biquad filters, envelopes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace dsp {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// xorshift32: the same noise on every build and machine, whatever the standard library.
class Noise {
public:
    explicit Noise(uint32_t seed)
        : m_s(seed ? seed : 1u)
    {}
    // Uniform in [-1, 1).
    double operator()()
    {
        m_s ^= m_s << 13;
        m_s ^= m_s >> 17;
        m_s ^= m_s << 5;
        return double(m_s) / 2147483648.0 - 1.0;
    }
    // Uniform in [0, 1).
    double unit() { return 0.5 * ((*this)() + 1.0); }

private:
    uint32_t m_s;
};

// Biquad after the RBJ audio-EQ cookbook; coefficients may be changed while running.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };
    Biquad() = default;
    Biquad(Kind kind, double freq, double q) { set(kind, freq, q); }
    void set(Kind kind, double freq, double q)
    {
        const double w = kTwoPi * freq / kRate, c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
        double b0, b1, b2;
        switch (kind) {
        case Kind::LowPass:
            b0 = (1 - c) / 2;
            b1 = 1 - c;
            b2 = b0;
            break;
        case Kind::HighPass:
            b0 = (1 + c) / 2;
            b1 = -(1 + c);
            b2 = b0;
            break;
        default:
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
            break;
        }
        const double a0 = 1 + alpha;
        m_b0 = b0 / a0;
        m_b1 = b1 / a0;
        m_b2 = b2 / a0;
        m_a1 = -2 * c / a0;
        m_a2 = (1 - alpha) / a0;
    }
    double operator()(double x)
    {
        const double y = m_b0 * x + m_z1;
        m_z1 = m_b1 * x - m_a1 * y + m_z2;
        m_z2 = m_b2 * x - m_a2 * y;
        return y;
    }

private:
    double m_b0 = 1, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0, m_z1 = 0, m_z2 = 0;
};

// One-pole low-pass, for smoothing control signals and gentle tone shaping.
class OnePole {
public:
    explicit OnePole(double freq = 1000.0) { set(freq); }
    void set(double freq) { m_a = 1.0 - std::exp(-kTwoPi * freq / kRate); }
    double operator()(double x) { return m_y += m_a * (x - m_y); }

private:
    double m_a = 0, m_y = 0;
};

// Raised-cosine window over [0, 1], zero outside: a click-free envelope for short events.
inline double hann(double u) { return (u <= 0.0 || u >= 1.0) ? 0.0 : 0.5 - 0.5 * std::cos(kTwoPi * u); }

// Attack-then-exponential-decay envelope; t and the times are in seconds.
inline double strike(double t, double attack, double decay)
{
    if (t < 0.0)
        return 0.0;
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) / decay);
}

inline std::vector<double> silence(double seconds) { return std::vector<double>(size_t(seconds * kRate), 0.0); }

// Soft saturation: scales the peak to 1 and rounds it off with tanh, lowering the crest of the loudest
// moments without the harshness of hard clipping.
inline void saturate(std::vector<double> &s, double drive)
{
    double peak = 0;
    for (double x : s)
        peak = std::max(peak, std::abs(x));
    if (peak == 0)
        return;
    for (double &x : s)
        x = std::tanh(drive * x / peak) / std::tanh(drive);
}

// Fades the first and last moments to zero so that a file never starts or stops with a click.
inline void fadeEdges(std::vector<double> &s, double in, double out)
{
    const size_t ni = size_t(in * kRate), no = size_t(out * kRate);
    for (size_t i = 0; i < ni && i < s.size(); ++i)
        s[i] *= double(i) / double(ni);
    for (size_t i = 0; i < no && i < s.size(); ++i)
        s[s.size() - 1 - i] *= double(i) / double(no);
}

} // namespace dsp
