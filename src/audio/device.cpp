// The sound device: opened on the first open(), retried only now and then after a failure, closed at exit.
#include "audio/device.h"

#include "audio/music.h"
#include "audio/sounds.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>

namespace audio::detail {

namespace {

// After the sound device has failed to open it is tried again only this often: every attempt makes
// SDL load and probe each of its drivers, which costs the user-interface thread over a millisecond.
constexpr qint64 kDeviceRetryMs = 10000;

[[noreturn]] void failOpening(const char *what, const QString &file)
{
    Device &d = device();
    d.failedAt.start();
    d.failedWhat = what;
    d.failedWhy = QString::fromUtf8(SDL_GetError());
    throw deviceError(what, file);
}

// Players still alive when the program exits are released here, so the device closes cleanly.
void shutDownAtExit()
{
    freePreloadedSounds();
    Device &d = device();
    for (PlayerState *p : d.players)
        releasePlayer(p);
    closeDevice();
    Music::instance().release();
    d.shutDown = true;
}

} // namespace

Device &device()
{
    static Device *d = new Device; // never destroyed: players may outlive static destruction order
    return *d;
}

MediaDeviceError deviceError(const char *what, const QString &file)
{
    return MediaDeviceError(QStringLiteral("%1 (%2): %3")
                                .arg(QString::fromUtf8(what), file, QString::fromUtf8(SDL_GetError()))
                                .toStdString());
}

void openDevice(const QString &file)
{
    Device &d = device();
    if (d.open)
        return;
    if (d.shutDown)
        throw MediaDeviceError(QStringLiteral("Sound device already closed at exit (%1)").arg(file).toStdString());
    if (d.failedAt.isValid() && d.failedAt.elapsed() < kDeviceRetryMs)
        throw MediaDeviceError(
            QStringLiteral("%1 (%2): %3").arg(QString::fromUtf8(d.failedWhat), file, d.failedWhy).toStdString());
    // SDL would otherwise catch SIGINT and SIGTERM for an event queue nobody reads, and the game
    // could no longer be ended by its session or a plain kill.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        failOpening("No sound device", file);
    // No format changes allowed: SDL converts for the hardware, and positions can count bytes.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, 1024, nullptr, 0) != 0) {
        const QString why = QString::fromUtf8(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetError("%s", why.toUtf8().constData());
        failOpening("Sound device could not be opened", file);
    }
    d.failedAt.invalidate();
    Mix_AllocateChannels(8);
    d.channelTaken.assign(8, false);
    Mix_HookMusic(Music::mix, nullptr);
    d.open = true;
    hookExit();
    Music::instance().deviceOpened();
}

void closeDevice()
{
    Device &d = device();
    if (!d.open)
        return;
    Mix_HookMusic(nullptr, nullptr);
    Music::instance().halt();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    d.open = false;
    d.channelTaken.clear();
    d.musicOwner = nullptr;
}

void hookExit()
{
    // Once, whichever thread comes first: the loading threads open the device too.
    [[maybe_unused]] static const bool hooked = (std::atexit(shutDownAtExit), true);
}

int takeChannel()
{
    Device &d = device();
    auto it = std::find(d.channelTaken.begin(), d.channelTaken.end(), false);
    if (it == d.channelTaken.end()) {
        const int more = int(d.channelTaken.size()) * 2;
        Mix_AllocateChannels(more);
        d.channelTaken.resize(size_t(more), false);
        it = std::find(d.channelTaken.begin(), d.channelTaken.end(), false);
    }
    *it = true;
    return int(it - d.channelTaken.begin());
}

void freeChannel(int channel)
{
    Device &d = device();
    if (channel >= 0 && size_t(channel) < d.channelTaken.size())
        d.channelTaken[size_t(channel)] = false;
}

} // namespace audio::detail
