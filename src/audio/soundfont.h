// Which soundfont the music is played with: the player's, the build's, FluidSynth's default, the usual places.
#pragma once

#include <QString>
#include <QStringList>

namespace audio {

// Where a soundfont may be, best first.
struct SoundFontPlaces {
    QString chosen;       // $KAATOLA_SOUNDFONT
    QString built;        // the build's default (cmake -DKAATOLA_SOUNDFONT=…), for packagers
    QString fluidDefault; // FluidSynth's own synth.default-soundfont
    QStringList usual;    // where the distributions put theirs
};

// The places on this system, as this program was built.
SoundFontPlaces soundFontPlaces();

// The soundfonts worth trying, best first: every place that is a file, each file once (a link and
// the file it leads to are one). The music takes the first of them that loads.
QStringList soundFontCandidates(const SoundFontPlaces &places);
QStringList soundFontCandidates();

// For tests: the soundfont is opened only after this pause, as from a disk that takes its time
// (0, the default: at once). Set before the music is first wanted; it applies to one loading.
void setSoundFontOpenPause(int ms);

} // namespace audio
