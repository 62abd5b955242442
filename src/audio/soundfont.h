// Which soundfont the music is played with: the player's, the build's, the packaged one, FluidSynth's default, the usual places.
#pragma once

#include <QString>
#include <QStringList>

namespace audio {

// Where a soundfont may be. Tried in the order chosen, built, packaged, fluidDefault, usual: the
// music's pieces were balanced on the packaged one, which costs far less than the large fonts a
// system may name as its default (FluidR3, 148 MB: some 2.7 times the music's CPU and 25 MiB more).
struct SoundFontPlaces {
    QString chosen;       // $KAATOLA_SOUNDFONT
    QString built;        // the build's default (cmake -DKAATOLA_SOUNDFONT=…), for packagers
    QString fluidDefault; // FluidSynth's own synth.default-soundfont
    QStringList usual;    // where the distributions put theirs
    QString packaged;     // the one the game's package depends on (TimGM6mb)
};

// The places on this system, as this program was built. Asking FluidSynth for its default makes
// its settings, a few milliseconds of work: without askFluidSynth that place stays empty.
SoundFontPlaces soundFontPlaces(bool askFluidSynth = true);

// The soundfonts worth trying, best first: every place that is a file, each file once (a link and
// the file it leads to are one). The music takes the first of them that loads.
QStringList soundFontCandidates(const SoundFontPlaces &places);
QStringList soundFontCandidates();

// For tests: the soundfont is opened only after this pause, as from a disk that takes its time
// (0, the default: at once). Set before the music is first wanted; it applies to one loading.
void setSoundFontOpenPause(int ms);

} // namespace audio
