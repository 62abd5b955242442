// Which soundfont the music is played with: the player's, the build's, FluidSynth's default, the usual places.
#include "audio/soundfont.h"

#include <buildconfig.h>

#include <QFileInfo>
#include <QSet>

#include <fluidsynth.h>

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

} // namespace

SoundFontPlaces soundFontPlaces()
{
    return {
        qEnvironmentVariable("KAATOLA_SOUNDFONT"),
        QStringLiteral(KAATOLA_SOUNDFONT_DEFAULT),
        fluidSynthDefault(),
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
    consider(places.fluidDefault);
    for (const QString &path : places.usual)
        consider(path);
    return candidates;
}

QStringList soundFontCandidates() { return soundFontCandidates(soundFontPlaces()); }

} // namespace audio
