// The forest tune and the closing piece: melodies, harmony and the accompaniment patterns.
#include "music.h"

#include "midi.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace music {

namespace {

constexpr int kPpq = 480;
constexpr int kBar = 4 * kPpq;

// General MIDI programs (zero-based) and the drum keys used.
constexpr int kAccordion = 21, kHarp = 46, kAcousticBass = 32, kContrabass = 43, kStrings = 48;
constexpr int kKick = 36, kTambourine = 54, kMaracas = 70, kSideStick = 37;
constexpr int kDrumChannel = 9;

struct Note {
    int key; // below 0: a rest
    int length;
};

int noteLength(const std::string &tok, size_t &i)
{
    int total = 0;
    while (i < tok.size()) {
        int len = 0;
        switch (tok[i]) {
        case 'w': len = 4 * kPpq; break;
        case 'h': len = 2 * kPpq; break;
        case 'q': len = kPpq; break;
        case 'e': len = kPpq / 2; break;
        case 's': len = kPpq / 4; break;
        case 't': len = kPpq / 3; break; // eighth-note triplet
        default: throw std::invalid_argument("bad length in " + tok);
        }
        ++i;
        if (i < tok.size() && tok[i] == '.') {
            len += len / 2;
            ++i;
        }
        total += len;
    }
    if (total == 0)
        throw std::invalid_argument("no length in " + tok);
    return total;
}

// The words of a line of notes or chords; blanks and bar lines only separate.
std::vector<std::string> words(const std::string &text)
{
    std::vector<std::string> out;
    size_t p = 0;
    while (p < text.size()) {
        while (p < text.size() && (text[p] == ' ' || text[p] == '|'))
            ++p;
        if (p >= text.size())
            break;
        size_t q = p;
        while (q < text.size() && text[q] != ' ' && text[q] != '|')
            ++q;
        out.push_back(text.substr(p, q - p));
        p = q;
    }
    return out;
}

// A letter A..G with an optional '#' or 'b' at tok[i], as semitones above C (may be -1 or 12); i moves past it.
int pitchName(const std::string &tok, size_t &i)
{
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7}; // A..G
    int key = base[tok[i] - 'A'];
    ++i;
    if (i < tok.size() && tok[i] == '#') {
        ++key;
        ++i;
    } else if (i < tok.size() && tok[i] == 'b') {
        --key;
        ++i;
    }
    return key;
}

// "A4q D5e C#5e. rq": pitch (C4 = 60) and length letters w h q e s t, '.' dots, several letters add up.
std::vector<Note> line(const std::string &text)
{
    std::vector<Note> out;
    for (const std::string &tok : words(text)) {
        size_t i = 0;
        int key = -1;
        if (tok[0] == 'r') {
            i = 1;
        } else if (tok[0] >= 'A' && tok[0] <= 'G') {
            key = pitchName(tok, i);
            if (i >= tok.size() || !std::isdigit(static_cast<unsigned char>(tok[i])))
                throw std::invalid_argument("no octave in " + tok);
            key += 12 * (tok[i] - '0' + 1);
            ++i;
        } else {
            throw std::invalid_argument("bad note " + tok);
        }
        out.push_back({key, noteLength(tok, i)});
    }
    return out;
}

int lengthOf(const std::vector<Note> &notes)
{
    int t = 0;
    for (const Note &n : notes)
        t += n.length;
    return t;
}

struct Chord {
    int root;               // pitch class
    std::vector<int> tones; // intervals above the root
    bool operator==(const Chord &) const = default;
};

// "Dm A7 | Bb Gm": one symbol per half bar.
std::vector<Chord> chords(const std::string &text)
{
    std::vector<Chord> out;
    for (const std::string &s : words(text)) {
        if (s[0] < 'A' || s[0] > 'G')
            throw std::invalid_argument("bad chord " + s);
        size_t i = 0;
        const int root = pitchName(s, i);
        const std::string kind = s.substr(i);
        Chord c{(root + 12) % 12, {}};
        if (kind.empty())
            c.tones = {0, 4, 7};
        else if (kind == "m")
            c.tones = {0, 3, 7};
        else if (kind == "7")
            c.tones = {0, 4, 7, 10};
        else if (kind == "m7")
            c.tones = {0, 3, 7, 10};
        else
            throw std::invalid_argument("bad chord " + s);
        out.push_back(c);
    }
    return out;
}

// The lowest key of pitch class pc at or above lo.
int keyAbove(int pc, int lo)
{
    int k = lo + ((pc - lo) % 12 + 12) % 12;
    return k;
}

// Small, repeatable velocity changes so that repeated patterns do not sound mechanical; scale sets the
// loudness of a whole piece in one place.
class Humaniser {
public:
    explicit Humaniser(double scale)
        : m_scale(scale)
    {}
    int operator()(int velocity, int spread)
    {
        m_state = m_state * 1664525u + 1013904223u;
        const int r = spread ? int((m_state >> 16) % unsigned(2 * spread + 1)) - spread : 0;
        return std::clamp(int(std::lround(velocity * m_scale)) + r, 1, 127);
    }

private:
    double m_scale;
    uint32_t m_state = 20240611u;
};

// Beat accents: the first beat strongest, the third next, off-beats softest.
int accent(int tick, int velocity)
{
    const int inBar = tick % kBar;
    if (inBar == 0)
        return velocity + 8;
    if (inBar == 2 * kPpq)
        return velocity + 4;
    if (inBar % kPpq != 0)
        return velocity - 6;
    return velocity;
}

// Writes a melody; legato < length leaves a small gap between notes (plucked or detached playing).
int playLine(midi::Track &tr, int channel, int start, const std::vector<Note> &notes, int velocity, int gap,
             int transpose, Humaniser &hum)
{
    int t = start;
    for (const Note &n : notes) {
        if (n.key >= 0)
            tr.note(t, n.length - gap, channel, n.key + transpose, hum(accent(t - start, velocity), 4));
        t += n.length;
    }
    return t;
}

enum class BassStyle { OomPah, Walking };

// Bass on the chord roots: root and fifth on beats 1 and 3, or walking quarters that step into the next
// chord. leadIn is the chord that follows the last bar (the bass approaches its root on the last beat).
void playBass(midi::Track &tr, int channel, int start, const std::vector<Chord> &ch, BassStyle style,
              const Chord &leadIn, int velocity, Humaniser &hum)
{
    static const int scale[] = {0, 1, 2, 4, 5, 7, 9, 10};            // D minor with both C and C#
    auto root = [](const Chord &c) { return keyAbove(c.root, 38); }; // D2 .. C#3
    for (size_t h = 0; h < ch.size(); ++h) {
        const int t = start + int(h) * 2 * kPpq;
        const Chord &c = ch[h];
        const Chord &next = h + 1 < ch.size() ? ch[h + 1] : leadIn;
        const int r = root(c);
        const int fifth = r + 7 <= 50 ? r + 7 : r - 5;
        const bool repeatChord = h % 2 == 1 && ch[h - 1] == c;
        if (style == BassStyle::OomPah) {
            tr.note(t, kPpq - 60, channel, repeatChord ? fifth : r, hum(velocity + (h % 2 ? 0 : 6), 4));
        } else {
            tr.note(t, kPpq - 40, channel, repeatChord ? fifth : r, hum(velocity + (h % 2 ? 0 : 6), 4));
            int second = repeatChord ? r : fifth;
            if (!(next == c)) {
                // step into the next root from the scale tone just below it
                const int target = root(next);
                int below = target - 1;
                for (int d = 1; d <= 3; ++d) {
                    const int pc = ((target - d) % 12 + 12) % 12;
                    bool inScale = false;
                    for (int s : scale)
                        inScale = inScale || s == pc;
                    if (inScale) {
                        below = target - d;
                        break;
                    }
                }
                second = below;
            }
            tr.note(t + kPpq, kPpq - 40, channel, second, hum(velocity - 6, 4));
        }
    }
}

// Accordion left-hand chords on the off-beats (beats 2 and 4), close voicing around the fourth octave.
void playAfterBeats(midi::Track &tr, int channel, int start, const std::vector<Chord> &ch, int velocity, Humaniser &hum)
{
    for (size_t h = 0; h < ch.size(); ++h) {
        const int t = start + int(h) * 2 * kPpq + kPpq;
        for (int iv : ch[h].tones)
            tr.note(t, kPpq / 2, channel, keyAbove((ch[h].root + iv) % 12, 55), hum(velocity, 3));
    }
}

// Harp arpeggios in eighths, rising from the root through the fifth and octave to the tenth.
void playArpeggio(midi::Track &tr, int channel, int start, const std::vector<Chord> &ch, int velocity, bool rolling,
                  Humaniser &hum)
{
    const int end = start + int(ch.size()) * 2 * kPpq;
    for (size_t h = 0; h < ch.size(); ++h) {
        const Chord &c = ch[h];
        const int r = keyAbove(c.root, 50);
        const int third = r + c.tones[1] + 12, fifth = r + c.tones[2];
        const int rise[4] = {r, fifth, r + 12, third};
        const int fall[4] = {fifth + 12, third, r + 12, fifth};
        const int *pat = rolling && h % 2 == 1 ? fall : rise;
        for (int i = 0; i < 4; ++i) {
            const int t = start + int(h) * 2 * kPpq + i * kPpq / 2;
            // Each string rings for a quarter, but none past the end of the passage.
            const int len = std::min(kPpq, end - t);
            tr.note(t, len, channel, pat[i], hum(velocity - (i == 0 ? 0 : 8), 4));
        }
    }
}

struct DrumFeel {
    bool kick, tambourine, maracas, fillLastBar;
};

void playDrums(midi::Track &tr, int start, int bars, DrumFeel f, Humaniser &hum)
{
    for (int b = 0; b < bars; ++b) {
        const int t = start + b * kBar;
        const bool fill = f.fillLastBar && b == bars - 1;
        for (int beat = 0; beat < 4; ++beat) {
            const int tb = t + beat * kPpq;
            if (f.kick && beat % 2 == 0)
                tr.note(tb, kPpq / 4, kDrumChannel, kKick, hum(beat == 0 ? 62 : 52, 4));
            if (f.tambourine && beat % 2 == 1)
                tr.note(tb, kPpq / 4, kDrumChannel, kTambourine, hum(44, 4));
            if (f.maracas)
                for (int e = 0; e < 2; ++e)
                    tr.note(tb + e * kPpq / 2, kPpq / 4, kDrumChannel, kMaracas, hum(e ? 26 : 34, 3));
            if (fill && beat >= 2)
                for (int e = 0; e < 2; ++e)
                    tr.note(tb + e * kPpq / 2, kPpq / 4, kDrumChannel, kSideStick, hum(40 + 6 * e + 4 * beat, 3));
        }
    }
}

void setUp(midi::Track &tr, int channel, int program, int volume, int pan, int reverb)
{
    tr.program(0, channel, program);
    tr.control(0, channel, 7, volume);
    tr.control(0, channel, 10, pan);
    tr.control(0, channel, 11, 127);
    tr.control(0, channel, 91, reverb);
    tr.control(0, channel, 93, 0);
}

void checkLength(const std::vector<Note> &notes, int bars, const char *what)
{
    if (lengthOf(notes) != bars * kBar)
        throw std::logic_error(std::string("melody length does not fill its bars: ") + what);
}

} // namespace

// Form: A A' B B' A''. A is an eight-bar period in D minor (half cadence at bar 4, full cadence at bar 8);
// A' gives the tune to the harp with small changes; B moves to F major and back; A'' ends on a one-bar
// turnaround over A7 whose falling line leads straight into the first note when the tune restarts.
std::vector<uint8_t> forestTune()
{
    constexpr int kBars = 8;
    const char *harmonyA = "Dm Dm | Gm Dm | C C | A A | Dm Dm | Bb Bb | Gm A | Dm Dm";
    const char *harmonyA2 = "Dm Dm | Gm Dm | C C | A A | Dm Dm | Bb F | Gm A | Dm C";
    const char *harmonyB = "F F | C C | Bb F | C F | Dm Dm | Gm Gm | C A | Gm C";
    const char *harmonyB2 = "F F | C C | Bb F | C F | Dm Dm | Gm Gm | Gm A | A7 A7";
    const char *harmonyA3 = "Dm Dm | Gm Dm | C C | A A | Dm Dm | Bb Bb | Gm A | Dm A7";

    const auto a = line("A4q D5e E5e F5q E5e D5e | G5q F5e E5e D5h | E5q C5e D5e E5q G5q | "
                        "E5e F5e E5e D5e C#5q A4q | A4q D5e E5e F5q G5e A5e | Bb5q A5e G5e F5q D5q | "
                        "G5e F5e E5e D5e C#5q E5q | D5h. rq");
    const auto a2 = line("A4e A4e D5e E5e F5q E5e D5e | G5q F5e E5e D5q A4q | E5q C5e D5e E5e F5e G5q | "
                         "A5e G5e F5e E5e C#5q A4q | A4q D5e E5e F5q G5e A5e | Bb5q A5e G5e F5e G5e A5q | "
                         "G5e Bb5e A5e G5e E5q C#5q | D5h rq E5q");
    const auto b = line("C5q F5e G5e A5q. G5e | G5e A5e G5e F5e E5q C5q | D5q F5e G5e Bb5q A5q | "
                        "G5e F5e E5e G5e F5h | F5q A5e F5e D5q F5q | G5q Bb5e G5e D5q G5q | "
                        "E5q G5e F5e E5q C#5q | D5e E5e F5e D5e C5h");
    const auto b2 = line("C5e D5e F5e G5e A5q. G5e | G5e A5e G5e F5e E5e D5e C5q | D5q F5e G5e Bb5q A5q | "
                         "G5e F5e E5e G5e F5q C5q | D5q F5e A5e D6q A5q | Bb5q A5e G5e D5q G5q | "
                         "G5e F5e E5e D5e C#5q E5q | A5q G5e F5e E5q C#5q");
    const auto a3 = line("A4q D5e E5e F5q E5e D5e | G5q F5e E5e D5h | E5q C5e D5e E5q G5q | "
                         "E5e F5e E5e D5e C#5q A4q | A4q D5e E5e F5t G5t F5t G5e A5e | Bb5q A5e G5e F5q D5q | "
                         "G5e F5e E5e D5e C#5q E5q | D5q rq E5e D5e C#5e B4e");
    checkLength(a, kBars, "A");
    checkLength(a2, kBars, "A'");
    checkLength(b, kBars, "B");
    checkLength(b2, kBars, "B'");
    checkLength(a3, kBars, "A''");

    enum Ch { Lead = 0, Harp = 1, Chords = 2, Bass = 3 };
    midi::Track conductor("Metsan laulu");
    conductor.timeSignature(0, 4, 2);
    conductor.keySignature(0, -1, true);
    conductor.tempo(0, 116);
    midi::Track lead("Haitari"), harp("Kantele"), chordsTr("Haitarin bassot"), bass("Basso"), drums("Rummut");
    setUp(lead, Lead, kAccordion, 120, 54, 40);
    setUp(harp, Harp, kHarp, 124, 84, 50);
    setUp(chordsTr, Chords, kAccordion, 80, 44, 30);
    setUp(bass, Bass, kAcousticBass, 124, 64, 20);
    setUp(drums, kDrumChannel, 0, 100, 70, 30);
    Humaniser hum(1.1);

    const Chord tonic = chords("Dm")[0], relMajor = chords("F")[0];
    int t = 0;
    // A: accordion tune over harp arpeggios, bass on one and three, kick and tambourine.
    playLine(lead, Lead, t, a, 84, 24, 0, hum);
    playArpeggio(harp, Harp, t, chords(harmonyA), 58, false, hum);
    playBass(bass, Bass, t, chords(harmonyA), BassStyle::OomPah, tonic, 84, hum);
    playDrums(drums, t, kBars, {true, true, false, false}, hum);
    t += kBars * kBar;
    // A': the harp takes the tune, the accordion plays the off-beat chords, maracas join.
    playLine(harp, Harp, t, a2, 88, 0, 0, hum);
    playAfterBeats(chordsTr, Chords, t, chords(harmonyA2), 64, hum);
    playBass(bass, Bass, t, chords(harmonyA2), BassStyle::OomPah, relMajor, 84, hum);
    playDrums(drums, t, kBars, {true, true, true, false}, hum);
    t += kBars * kBar;
    // B: the accordion returns with the major-key strain, walking bass, rolling harp.
    playLine(lead, Lead, t, b, 86, 24, 0, hum);
    playArpeggio(harp, Harp, t, chords(harmonyB), 56, true, hum);
    playBass(bass, Bass, t, chords(harmonyB), BassStyle::Walking, relMajor, 80, hum);
    playDrums(drums, t, kBars, {true, true, false, false}, hum);
    t += kBars * kBar;
    // B': the harp doubles the tune an octave down under the accordion; a fill leads back home.
    playLine(lead, Lead, t, b2, 86, 24, 0, hum);
    playLine(harp, Harp, t, b2, 60, 0, -12, hum);
    playAfterBeats(chordsTr, Chords, t, chords(harmonyB2), 58, hum);
    playBass(bass, Bass, t, chords(harmonyB2), BassStyle::Walking, tonic, 80, hum);
    playDrums(drums, t, kBars, {true, true, true, true}, hum);
    t += kBars * kBar;
    // A'': everyone; the last bar turns round on A7 so the restart follows like another verse.
    playLine(lead, Lead, t, a3, 88, 24, 0, hum);
    // The harp rests over the turnaround: its long release would otherwise ring past the end.
    const auto a3Chords = chords(harmonyA3);
    playArpeggio(harp, Harp, t, std::vector<Chord>(a3Chords.begin(), a3Chords.end() - 1), 54, true, hum);
    playAfterBeats(chordsTr, Chords, t, chords(harmonyA3), 56, hum);
    playBass(bass, Bass, t, chords(harmonyA3), BassStyle::Walking, tonic, 84, hum);
    playDrums(drums, t, kBars, {true, true, true, false}, hum);
    t += kBars * kBar;

    // Every note ends by the last bar line, and so does every track: nothing rings into the restart.
    // The synthesiser keeps a finished piece "playing" while any voice still sounds, however faintly, so
    // the quiet harp release and drum samples are silenced at the bar line; the game then restarts the
    // tune sooner.
    harp.control(t, Harp, 120, 0);
    drums.control(t, kDrumChannel, 120, 0);
    std::vector<midi::Track> tracks{conductor, lead, harp, chordsTr, bass, drums};
    for (auto &tr : tracks)
        tr.setEnd(t);
    return midi::file(kPpq, tracks);
}

// Eight slow bars in D minor: the tune's opening motif, a half cadence, then iv-V-i with a ritardando
// and a long last chord that fades under a diminuendo.
std::vector<uint8_t> closingPiece()
{
    const char *harmony = "Dm Dm | Bb Bb | Gm C | A A | Dm Dm | Gm F | Gm A7 | Dm Dm";
    const auto tune = line("A4h D5q E5q | F5h. D5q | G5q F5q E5q D5q | C#5h. A4q | "
                           "D5q F5q A5q G5q | Bb5h A5q G5q | G5q F5q E5h | D5wh");
    const auto ch = chords(harmony);
    const int finalBar = 7 * kBar;
    const int endOfSound = finalBar + 6 * kPpq;
    if (lengthOf(tune) != endOfSound)
        throw std::logic_error("closing tune has the wrong length");

    enum Ch { Lead = 0, Harp = 1, Pad = 2, Bass = 3 };
    midi::Track conductor("Loppu");
    conductor.timeSignature(0, 4, 2);
    conductor.keySignature(0, -1, true);
    conductor.tempo(0, 69);
    conductor.tempo(6 * kBar, 64);
    conductor.tempo(6 * kBar + 2 * kPpq, 58);
    conductor.tempo(finalBar, 50);
    midi::Track lead("Haitari"), harp("Kantele"), pad("Jouset"), bass("Basso");
    setUp(lead, Lead, kAccordion, 116, 56, 60);
    setUp(harp, Harp, kHarp, 124, 80, 70);
    setUp(pad, Pad, kStrings, 92, 64, 70);
    setUp(bass, Bass, kContrabass, 120, 64, 40);
    Humaniser hum(1.1);

    playLine(lead, Lead, 0, tune, 80, 30, 0, hum);
    // Harp arpeggios up to the last bar, where it rolls the final chord and lets it ring.
    playArpeggio(harp, Harp, 0, std::vector<Chord>(ch.begin(), ch.end() - 2), 56, true, hum);
    const int roll[] = {38, 45, 50, 53, 57, 62};
    for (int i = 0; i < 6; ++i)
        harp.note(finalBar + i * 50, endOfSound - finalBar - i * 50, Harp, roll[i], hum(62 - 2 * i, 0));
    // Strings sustain each half bar's chord; the last one lasts to the end.
    for (size_t h = 0; h + 2 < ch.size(); ++h)
        for (int iv : ch[h].tones)
            pad.note(int(h) * 2 * kPpq, 2 * kPpq - 10, Pad, keyAbove((ch[h].root + iv) % 12, 53), hum(52, 2));
    for (int k : {50, 53, 57, 62})
        pad.note(finalBar, endOfSound - finalBar, Pad, k, hum(54, 0));
    // Bass in half notes, the final D held.
    for (size_t h = 0; h + 2 < ch.size(); ++h)
        bass.note(int(h) * 2 * kPpq, 2 * kPpq - 30, Bass, keyAbove(ch[h].root, 38), hum(70, 3));
    bass.note(finalBar, endOfSound - finalBar, Bass, 38, hum(72, 0));
    // Diminuendo over the last chord.
    for (int i = 1; i <= 12; ++i) {
        const int tick = finalBar + 2 * kPpq + i * (4 * kPpq) / 12;
        for (auto *tr : {&lead, &pad})
            tr->control(tick, tr == &lead ? Lead : Pad, 11, 127 - 6 * i);
    }

    // A beat after the last note-off, so the chord's release is heard before the piece ends.
    std::vector<midi::Track> tracks{conductor, lead, harp, pad, bass};
    for (auto &tr : tracks)
        tr.setEnd(endOfSound + kPpq);
    return midi::file(kPpq, tracks);
}

} // namespace music
