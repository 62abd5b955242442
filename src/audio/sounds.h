// The wave sounds: each held at the size the mixer plays it, the ones asked for ahead loaded on a thread of their own.
#pragma once

#include <QString>
#include <QStringList>

#include <SDL_mixer.h>

namespace audio::detail {

// Opens the device and loads the named files on a thread of their own, unless sounds were loaded
// ahead already, are being loaded, or the device is open.
void preloadSounds(const QStringList &waveFiles);
// Waits for the loading thread, if there is one. Every open() does so first, so the device and the
// sounds are only ever touched by one thread at a time.
void finishPreload();
// The sound by the name open() was asked for: the one loaded ahead, else read now from `path`. Null
// when it does not load, with the reason in Finnish in `why`.
Mix_Chunk *takeSound(const QString &name, const QString &path, QString *why);
// At exit: the loading thread is waited for and the sounds no player took are freed.
void freePreloadedSounds();

} // namespace audio::detail
