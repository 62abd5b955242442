// Synthesis of the saw, axe, shotgun, songbird and crow sounds.
#include "sounds.h"

#include "dsp.h"
#include "wav.h"

#include <algorithm>
#include <cmath>

namespace sounds {

using dsp::Biquad;
using dsp::kRate;
using dsp::kTwoPi;
using BQ = dsp::Biquad::Kind;

// A push and a pull: the blade speeds up and slows down in each, and every tooth that passes scrapes
// a little burst of wood noise, so the rasp's pulse rate follows the blade's speed.
std::vector<double> saw()
{
    const double push = 0.44, pull = 0.40, total = push + pull;
    auto out = dsp::silence(total);
    dsp::Noise noise(0x5a4a);
    Biquad rasp(BQ::BandPass, 3200, 0.9), body(BQ::BandPass, 1100, 1.4), hiss(BQ::HighPass, 5500, 0.7);
    Biquad top(BQ::LowPass, 9000, 0.7);
    dsp::OnePole jitter(30);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const bool pushing = t < push;
        const double u = pushing ? t / push : (t - push) / pull;
        const double speed = std::pow(std::sin(std::numbers::pi * u), 0.8);
        const double toothRate = (pushing ? 190.0 : 160.0) * speed * (1.0 + 0.25 * jitter(noise()));
        phase += toothRate / kRate;
        const double f = phase - std::floor(phase);
        const double tooth = 0.12 + 0.88 * std::exp(-6.0 * f);
        // Faster strokes bite higher.
        rasp.set(BQ::BandPass, 2400 + 1600 * speed, 0.9);
        const double n = noise();
        const double s = 0.9 * rasp(n) * tooth + 0.6 * body(n) * tooth * tooth + 0.08 * hiss(n);
        const double gain = (pushing ? 1.0 : 0.8) * std::pow(speed, 1.3);
        out[i] = top(s) * gain;
    }
    dsp::saturate(out, 1.5);
    dsp::fadeEdges(out, 0.005, 0.01);
    return out;
}

// The head strikes: a broadband click, a short crack of splitting fibres, the low thud of the trunk
// and a few damped modes of the wood body.
std::vector<double> axe()
{
    auto out = dsp::silence(0.45);
    dsp::Noise noise(0xa7e);
    Biquad clickHp(BQ::HighPass, 1500, 0.7), crackBp(BQ::BandPass, 3600, 0.8), thumpLp(BQ::LowPass, 300, 0.7);
    struct Mode {
        double f, decay, amp, phase;
    };
    // Wet, fibrous wood is heavily damped: the modes die within a few tens of milliseconds.
    const Mode modes[] = {{310, 0.040, 0.50, 0.3},  {585, 0.030, 0.45, 1.1},  {870, 0.024, 0.35, 2.0},
                          {1240, 0.018, 0.30, 0.7}, {1720, 0.014, 0.22, 2.6}, {2450, 0.010, 0.16, 1.7}};
    double thudPhase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double n = noise();
        double s = 1.6 * clickHp(n) * dsp::strike(t, 0.0002, 0.0015);
        // The crack: crackle bursts scattered over the first 40 ms.
        const double crackle = (noise.unit() < 0.12 ? 1.0 : 0.25);
        s += 1.1 * crackBp(n) * crackle * dsp::strike(t - 0.004, 0.001, 0.016);
        const double thudFreq = 85 + 55 * std::exp(-t / 0.03);
        thudPhase += kTwoPi * thudFreq / kRate;
        s += 0.9 * std::sin(thudPhase) * dsp::strike(t, 0.001, 0.045);
        s += 0.6 * thumpLp(n) * dsp::strike(t, 0.0005, 0.025);
        for (const Mode &m : modes)
            s += m.amp * std::sin(kTwoPi * m.f * t + m.phase) * dsp::strike(t, 0.0005, m.decay);
        out[i] = s;
    }
    dsp::saturate(out, 1.5);
    dsp::fadeEdges(out, 0.0, 0.05);
    return out;
}

// A hard noise burst with a low boom, then the forest throws it back: a string of ever duller, softer
// reflections blurred into a rolling rumble.
std::vector<double> shotgun()
{
    const double len = 1.35;
    const size_t n = size_t(len * kRate);
    std::vector<double> blast(n, 0.0);
    dsp::Noise noise(0x5407);
    Biquad blastLp(BQ::LowPass, 7000, 0.7), boomLp(BQ::LowPass, 220, 0.8);
    double boomPhase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double w = noise();
        double s = blastLp(w) * (dsp::strike(t, 0.0005, 0.018) + 0.25 * dsp::strike(t, 0.0005, 0.08));
        boomPhase += kTwoPi * (40 + 25 * std::exp(-t / 0.05)) / kRate;
        s += 0.8 * std::sin(boomPhase) * dsp::strike(t, 0.002, 0.12);
        s += 0.9 * boomLp(w) * dsp::strike(t, 0.001, 0.15);
        blast[i] = s;
    }
    // The muzzle report is louder than anything can record cleanly; rounding it off keeps the blast
    // heavy without a needle-thin peak.
    dsp::saturate(blast, 2.5);

    std::vector<double> out = blast;
    struct Tap {
        double delay, gain, cutoff;
    };
    const Tap taps[] = {{0.140, 0.42, 3200}, {0.230, 0.34, 2600}, {0.335, 0.30, 2000}, {0.465, 0.24, 1500},
                        {0.610, 0.18, 1100}, {0.780, 0.12, 850},  {0.960, 0.08, 650}};
    for (const Tap &tap : taps) {
        Biquad lp(BQ::LowPass, tap.cutoff, 0.7), lp2(BQ::LowPass, tap.cutoff, 0.7);
        // Each reflection comes back along several nearby paths (trunks at slightly different distances).
        const double spread[] = {0.0, 0.011, 0.023, 0.037};
        const double share[] = {0.5, 0.25, 0.15, 0.1};
        std::vector<double> echo(n, 0.0);
        for (int k = 0; k < 4; ++k) {
            const size_t d = size_t((tap.delay + spread[k]) * kRate);
            for (size_t i = d; i < n; ++i)
                echo[i] += share[k] * blast[i - d];
        }
        for (size_t i = 0; i < n; ++i)
            out[i] += 1.6 * tap.gain * lp2(lp(echo[i]));
    }
    // The rumble between the reflections: dull noise swelling around each of them.
    Biquad rumbleLp(BQ::LowPass, 450, 0.7), rumbleLp2(BQ::LowPass, 450, 0.7);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        double env = 0;
        for (const Tap &tap : taps)
            env += tap.gain * std::exp(-std::pow((t - tap.delay - 0.03) / 0.07, 2));
        out[i] += 0.5 * rumbleLp2(rumbleLp(noise())) * env;
    }
    dsp::fadeEdges(out, 0.0, 0.25);
    return out;
}

namespace {

// One bird note: a sine whose frequency follows freq(u) over the note (u from 0 to 1).
template <class F>
void chirp(std::vector<double> &out, double start, double length, double amp, F freq)
{
    double phase = 0;
    const size_t i0 = size_t(start * kRate), len = size_t(length * kRate);
    for (size_t k = 0; k < len && i0 + k < out.size(); ++k) {
        const double u = double(k) / double(len);
        phase += kTwoPi * freq(u) / kRate;
        const double env = std::pow(std::sin(std::numbers::pi * u), 1.5);
        out[i0 + k] += amp * env * (std::sin(phase) + 0.08 * std::sin(2 * phase));
    }
}

} // namespace

// Three quick falling chirps, a fast trill, a thin high whistle and a falling note, then a last upswing.
std::vector<double> bird()
{
    auto out = dsp::silence(1.6);
    dsp::Noise noise(0xb12d);
    chirp(out, 0.02, 0.055, 0.8, [](double u) { return 5800 - 2600 * u; });
    chirp(out, 0.13, 0.055, 0.9, [](double u) { return 6000 - 2700 * u; });
    chirp(out, 0.24, 0.08, 0.9, [](double u) { return 3500 + 2000 * std::sin(std::numbers::pi * u) + 500 * u; });
    for (int k = 0; k < 11; ++k) {
        const double start = 0.40 + k * 0.048, lift = 150 * noise();
        chirp(out, start, 0.034, 0.75 + 0.1 * noise(), [lift](double u) { return 3800 + lift + 1100 * u; });
    }
    chirp(out, 0.98, 0.14, 0.55, [](double u) { return 6100 + 180 * std::sin(kTwoPi * 28 * u * 0.14); });
    chirp(out, 1.15, 0.16, 0.85, [](double u) { return 5000 - 2400 * u * u; });
    chirp(out, 1.42, 0.06, 0.8, [](double u) { return 2800 + 1900 * u; });
    // The bird is small: nothing below 1.5 kHz.
    Biquad hp(BQ::HighPass, 1500, 0.7);
    for (double &x : out)
        x = hp(x);
    dsp::fadeEdges(out, 0.002, 0.02);
    return out;
}

// Three "kraa" calls: a buzzy harmonic source with pitch falling through each call, rough flutter and
// breath noise, shaped by two broad formants.
std::vector<double> crow()
{
    const double len = 1.3;
    auto src = dsp::silence(len);
    dsp::Noise noise(0xc20);
    struct Caw {
        double start, length, f0, f1, amp;
    };
    const Caw caws[] = {{0.03, 0.27, 660, 510, 1.0}, {0.44, 0.27, 640, 490, 0.95}, {0.86, 0.33, 610, 440, 0.85}};
    dsp::OnePole jitterLp(40);
    Biquad breathBp(BQ::BandPass, 1500, 0.8);
    for (const Caw &c : caws) {
        double phase = 0;
        const size_t i0 = size_t(c.start * kRate), cnt = size_t(c.length * kRate);
        for (size_t k = 0; k < cnt; ++k) {
            const double u = double(k) / double(cnt), t = u * c.length;
            // A short rise into the call, then the long fall.
            const double f0 =
                (c.f0 + (c.f1 - c.f0) * u) * (1.0 - 0.06 * std::exp(-t / 0.02)) * (1.0 + 0.03 * jitterLp(noise()));
            phase += f0 / kRate;
            const double p = phase - std::floor(phase);
            double s = 0;
            for (int h = 1; h * f0 < 8000; ++h)
                s += std::sin(kTwoPi * h * p) / h;
            // Period doubling (every other pulse weaker) and a slow flutter make the voice hoarse.
            const double flutter =
                (0.6 + 0.4 * std::sin(kTwoPi * 75 * t)) * (0.75 + 0.25 * std::cos(std::numbers::pi * phase));
            const double env = std::min(1.0, t / 0.025) * std::min(1.0, (c.length - t) / 0.09);
            src[i0 + k] += c.amp * env * (s * flutter + 1.4 * breathBp(noise()));
        }
    }
    auto out = dsp::silence(len);
    Biquad f1(BQ::BandPass, 1150, 3.0), f2(BQ::BandPass, 1800, 4.0), f3(BQ::BandPass, 2900, 5.0),
        low(BQ::LowPass, 900, 0.7);
    for (size_t i = 0; i < out.size(); ++i) {
        const double x = src[i];
        out[i] = 1.0 * f1(x) + 0.8 * f2(x) + 0.35 * f3(x) + 0.25 * low(x);
    }
    dsp::fadeEdges(out, 0.002, 0.02);
    return out;
}

std::vector<Sound> all()
{
    // RMS targets over each whole file (dBFS); the shot is allowed to be a little louder.
    std::vector<Sound> s{{"SAHA.WAV", saw()},
                         {"KIRVES.WAV", axe()},
                         {"HAULIKKO.WAV", shotgun()},
                         {"LINTU.WAV", bird()},
                         {"VARIS.WAV", crow()}};
    const double target[] = {-20, -20, -19, -22, -20};
    for (size_t i = 0; i < s.size(); ++i)
        wav::level(s[i].samples, target[i], -1.5);
    return s;
}

} // namespace sounds
