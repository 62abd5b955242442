// The wave sounds: their loading thread, the sounds it keeps, and each sound copied to a buffer of its own size.
#include "audio/sounds.h"

#include "audio/device.h"
#include "files/gamefiles.h"
#include "files/regularfile.h"

#include <SDL.h>

#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace audio::detail {

namespace {

// Sounds loaded ahead, with the device. A sound that did not load is not kept: open() loads it
// again and reports what went wrong then.
struct SoundPreload {
    std::mutex lock;
    std::thread thread;
    std::map<QString, Mix_Chunk *> sounds; // by the name open() is asked for
};

SoundPreload &soundPreload()
{
    static SoundPreload *p = new SoundPreload; // never destroyed: joined by the first open() or at exit
    return *p;
}

// The sound as the mixer converted it, in a buffer of its own size: the mixer keeps the larger one it
// converted in (four times the file's samples for a mono file), and five sounds are held all game.
// The file is read here, not by the mixer, so that a pipe or a device under its name fails at once.
Mix_Chunk *loadWave(const QString &path, QString *why)
{
    QByteArray bytes;
    try {
        bytes = files::readAll(path);
    } catch (const files::FileError &e) {
        *why = e.reason();
        return nullptr;
    }
    Mix_Chunk *loaded = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.constData(), int(bytes.size())), 1);
    if (!loaded) {
        *why = QStringLiteral("tiedosto ei ole kelvollinen äänitiedosto");
        return nullptr;
    }
    if (loaded->alen == 0)
        return loaded;
    auto *exact = static_cast<Uint8 *>(SDL_malloc(loaded->alen));
    if (!exact)
        return loaded;
    std::memcpy(exact, loaded->abuf, loaded->alen);
    Mix_Chunk *chunk = Mix_QuickLoad_RAW(exact, loaded->alen);
    if (!chunk) {
        SDL_free(exact);
        return loaded;
    }
    chunk->allocated = 1; // the mixer frees the buffer with the chunk
    chunk->volume = loaded->volume;
    Mix_FreeChunk(loaded);
    return chunk;
}

} // namespace

void preloadSounds(const QStringList &waveFiles)
{
    SoundPreload &p = soundPreload();
    std::lock_guard<std::mutex> l(p.lock);
    if (p.thread.joinable() || !p.sounds.empty() || device().open || waveFiles.isEmpty())
        return;
    hookExit();
    // The paths are found here: the lookup asks the application for the program's folder.
    std::vector<std::pair<QString, QString>> files;
    for (const QString &name : waveFiles)
        files.emplace_back(name, files::locate(name));
    p.thread = std::thread([files] {
        // SDL keeps its error text for each thread; a thread it did not start frees it itself.
        struct ThreadEnd {
            ~ThreadEnd() { SDL_TLSCleanup(); }
        } end;
        SoundPreload &preload = soundPreload();
        try {
            openDevice(files.front().first);
        } catch (const MediaDeviceError &) {
            return; // remembered: every open() reports it as its own
        }
        QString why; // reported again by the open() that loads it anew
        for (const auto &[name, path] : files)
            if (Mix_Chunk *chunk = loadWave(path, &why))
                preload.sounds[name] = chunk;
    });
}

void finishPreload()
{
    SoundPreload &p = soundPreload();
    std::lock_guard<std::mutex> l(p.lock);
    if (p.thread.joinable())
        p.thread.join();
}

Mix_Chunk *takeSound(const QString &name, const QString &path, QString *why)
{
    // The loading thread has ended: open() waited for it.
    auto &preloaded = soundPreload().sounds;
    if (const auto it = preloaded.find(name); it != preloaded.end()) {
        Mix_Chunk *chunk = it->second;
        preloaded.erase(it);
        return chunk;
    }
    return loadWave(path, why);
}

void freePreloadedSounds()
{
    finishPreload();
    for (auto &[name, chunk] : soundPreload().sounds)
        Mix_FreeChunk(chunk);
    soundPreload().sounds.clear();
}

} // namespace audio::detail
