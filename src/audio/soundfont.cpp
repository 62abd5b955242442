// Which soundfont the music is played with: the player's, the build's, the packaged one, FluidSynth's default, the usual places.
#include "audio/soundfont.h"

#include "audio/music.h"

#include <buildconfig.h>

#include <QFileInfo>
#include <QSet>

#include <fluidsynth.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace audio {

namespace {

// FluidSynth's default as its own build set it, read from settings nobody has changed.
QString fluidSynthDefault()
{
    fluid_settings_t *settings = new_fluid_settings();
    if (!settings)
        return {};
    char *path = nullptr;
    QString result;
    if (fluid_settings_dupstr(settings, "synth.default-soundfont", &path) == FLUID_OK && path)
        result = QString::fromLocal8Bit(path);
    fluid_free(path);
    delete_fluid_settings(settings);
    return result;
}

std::atomic<int> openPauseMs{0};

// The file callbacks of FluidSynth's own loader, on stdio, with the pause before the first opening
// (the later ones read the samples of the instruments the music uses).
void *openFont(const char *path)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(openPauseMs.exchange(0)));
    return std::fopen(path, "rb");
}
int readFont(void *buf, fluid_long_long_t count, void *f)
{
    return std::fread(buf, 1, size_t(count), static_cast<FILE *>(f)) == size_t(count) ? FLUID_OK : FLUID_FAILED;
}
int seekFont(void *f, fluid_long_long_t offset, int origin)
{
    return fseeko(static_cast<FILE *>(f), off_t(offset), origin) == 0 ? FLUID_OK : FLUID_FAILED;
}
fluid_long_long_t tellFont(void *f) { return ftello(static_cast<FILE *>(f)); }
int closeFont(void *f) { return std::fclose(static_cast<FILE *>(f)) == 0 ? FLUID_OK : FLUID_FAILED; }

} // namespace

void setSoundFontOpenPause(int ms) { openPauseMs = ms; }

void detail::addSoundFontReader(fluid_settings_t *settings, fluid_synth_t *synth)
{
    if (openPauseMs.load() <= 0)
        return;
    fluid_sfloader_t *loader = new_fluid_defsfloader(settings);
    if (!loader)
        return;
    fluid_sfloader_set_callbacks(loader, openFont, readFont, seekFont, tellFont, closeFont);
    fluid_synth_add_sfloader(synth, loader); // tried before the loader FluidSynth made itself
}

SoundFontPlaces soundFontPlaces(bool askFluidSynth)
{
    return {
        qEnvironmentVariable("KAATOLA_SOUNDFONT"),
        QStringLiteral(KAATOLA_SOUNDFONT_DEFAULT),
        askFluidSynth ? fluidSynthDefault() : QString(),
        {
            // Debian and Ubuntu: the system's chosen General MIDI soundfont, then the packaged ones.
            QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2"),
            QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2"),
            QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2"),
            // Fedora and Arch.
            QStringLiteral("/usr/share/soundfonts/default.sf2"),
            QStringLiteral("/usr/share/soundfonts/FluidR3_GM.sf2"),
            QStringLiteral("/usr/share/soundfonts/freepats-general-midi.sf2"),
        },
        QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2"),
    };
}

QStringList soundFontCandidates(const SoundFontPlaces &places)
{
    QStringList candidates;
    QSet<QString> seen;
    const auto consider = [&](const QString &path) {
        const QFileInfo info(path);
        if (path.isEmpty() || !info.isFile())
            return;
        const QString file = info.canonicalFilePath();
        if (seen.contains(file))
            return;
        seen.insert(file);
        candidates << path;
    };
    consider(places.chosen);
    consider(places.built);
    consider(places.packaged);
    consider(places.fluidDefault);
    for (const QString &path : places.usual)
        consider(path);
    return candidates;
}

QStringList soundFontCandidates() { return soundFontCandidates(soundFontPlaces()); }

} // namespace audio
