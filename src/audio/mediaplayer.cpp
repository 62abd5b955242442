// Media players for MIDI music and wave sounds, on SDL2_mixer.
#include "audio/mediaplayer.h"

#include "audio/midilength.h"
#include "files/gamefiles.h"

#include <QElapsedTimer>
#include <QFile>

#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <vector>

namespace audio {

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr qint64 kBytesPerSecond = kRate * kChannels * 2;
constexpr const char *kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// FluidSynth at full mixer volume clips on dense chords; this leaves headroom for the game's pieces.
constexpr int kMusicVolume = MIX_MAX_VOLUME / 2;

MediaDeviceError deviceError(const char *what, const QString &file)
{
    return MediaDeviceError(QStringLiteral("%1 (%2): %3")
                                .arg(QString::fromUtf8(what), file, QString::fromUtf8(SDL_GetError()))
                                .toStdString());
}

// FluidSynth loads every soundfont with an OpenMP team as large as the machine (or OMP_NUM_THREADS)
// allows; the threads cost far more than they save on a soundfont this small. libgomp reads the
// variable when it is loaded, before main, so the limit is set here through the runtime itself,
// for the thread that loads the music, however the program was started. Without OpenMP in the
// process there is nothing to limit.
void limitOpenMp()
{
    using SetThreads = void (*)(int);
    static const auto setThreads = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
    if (setThreads)
        setThreads(1);
}

} // namespace

namespace detail {

struct PlayerState {
    // Wave audio: a chunk on a channel of its own.
    Mix_Chunk *chunk = nullptr;
    int channel = -1;
    bool fromStart = true;
    std::atomic<qint64> bytesPlayed{0}; // written by the mixer thread

    // Sequencer: the mixer's one music stream, timed here because FluidSynth tells no position.
    Mix_Music *music = nullptr;
    qint64 lengthMs = 0;
    qint64 playedMs = 0;     // before the current run
    QElapsedTimer runClock;  // valid while running
    bool running = false;
    bool started = false;    // holds a position (running or paused)

    qint64 musicElapsedMs() const { return playedMs + (running ? runClock.elapsed() : 0); }
};

} // namespace detail

using detail::PlayerState;

namespace {

// The one mixer device all players share.
struct Device {
    bool open = false;
    bool shutDown = false;
    std::vector<bool> channelTaken;
    std::vector<PlayerState *> players;
    const PlayerState *musicOwner = nullptr;
};

Device &device()
{
    static Device *d = new Device; // never destroyed: players may outlive static destruction order
    return *d;
}

void closeDevice()
{
    Device &d = device();
    if (!d.open)
        return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    d.open = false;
    d.channelTaken.clear();
    d.musicOwner = nullptr;
}

void releasePlayer(PlayerState *p);

// Players still alive when the program exits are released here, so the device closes cleanly.
void shutDownAtExit()
{
    Device &d = device();
    for (PlayerState *p : d.players)
        releasePlayer(p);
    closeDevice();
    d.shutDown = true;
}

void openDevice(const QString &file)
{
    Device &d = device();
    if (d.open)
        return;
    if (d.shutDown)
        throw MediaDeviceError(QStringLiteral("Sound device already closed at exit (%1)").arg(file).toStdString());
    // SDL would otherwise catch SIGINT and SIGTERM for an event queue nobody reads, and the game
    // could no longer be ended by its session or a plain kill.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw deviceError("No sound device", file);
    Mix_Init(MIX_INIT_MID); // without MIDI support only the music fails, when it is loaded
    // No format changes allowed: SDL converts for the hardware, and positions can count bytes.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, 1024, nullptr, 0) != 0) {
        MediaDeviceError e = deviceError("Sound device could not be opened", file);
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw e;
    }
    Mix_AllocateChannels(16);
    d.channelTaken.assign(16, false);
    Mix_SetSoundFonts(kSoundFont);
    Mix_VolumeMusic(kMusicVolume);
    d.open = true;
    static bool hooked = false;
    if (!hooked) {
        std::atexit(shutDownAtExit);
        hooked = true;
    }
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

// Counts the bytes the mixer actually takes from the player's chunk: the honest position.
void countPlayed(int, void *, int len, void *udata)
{
    static_cast<PlayerState *>(udata)->bytesPlayed.fetch_add(len, std::memory_order_relaxed);
}

void releasePlayer(PlayerState *p)
{
    Device &d = device();
    if (p->chunk) {
        Mix_HaltChannel(p->channel);
        Mix_FreeChunk(p->chunk);
        p->chunk = nullptr;
        if (p->channel >= 0 && size_t(p->channel) < d.channelTaken.size())
            d.channelTaken[size_t(p->channel)] = false;
        p->channel = -1;
    }
    if (p->music) {
        if (d.musicOwner == p) {
            Mix_HaltMusic();
            d.musicOwner = nullptr;
        }
        Mix_FreeMusic(p->music);
        p->music = nullptr;
    }
    p->running = p->started = false;
    p->playedMs = 0;
    p->fromStart = true;
    p->bytesPlayed = 0;
}

} // namespace

MediaPlayer::MediaPlayer(DeviceType type, QObject *parent) : QObject(parent), m_type(type), m_impl(new PlayerState)
{
    device().players.push_back(m_impl);
}

MediaPlayer::~MediaPlayer()
{
    close();
    Device &d = device();
    d.players.erase(std::remove(d.players.begin(), d.players.end(), m_impl), d.players.end());
    delete m_impl;
    if (d.players.empty())
        closeDevice();
}

MediaPlayer::DeviceType MediaPlayer::deviceType() const { return m_type; }
void MediaPlayer::setFileName(const QString &name) { m_fileName = name; }
QString MediaPlayer::fileName() const { return m_fileName; }

void MediaPlayer::open()
{
    close();
    openDevice(m_fileName);
    const QString file = files::locate(m_fileName);
    const QByteArray path = QFile::encodeName(file);
    if (m_type == DeviceType::WaveAudio) {
        Mix_Chunk *chunk = Mix_LoadWAV(path.constData());
        if (!chunk)
            throw deviceError("Sound file could not be opened", m_fileName);
        m_impl->chunk = chunk;
        m_impl->channel = takeChannel();
        return;
    }
    QString why;
    int notes = 0;
    const qint64 length = midiLengthMs(file, &why, &notes);
    if (length < 0)
        throw MediaDeviceError(QStringLiteral("Music file could not be opened (%1): %2").arg(m_fileName, why).toStdString());
    // A piece that sounds nothing would end at once, and the music loop would load it again and
    // again: it fails like any other music that cannot play.
    if (notes == 0 || length <= 0)
        throw MediaDeviceError(QStringLiteral("Music file has nothing to play (%1)").arg(m_fileName).toStdString());
    limitOpenMp(); // the soundfont is loaded now, on this thread
    Mix_Music *music = Mix_LoadMUS(path.constData());
    if (!music)
        throw deviceError("Music file could not be opened", m_fileName);
    m_impl->music = music;
    m_impl->lengthMs = length;
}

void MediaPlayer::close()
{
    if (!device().shutDown)
        releasePlayer(m_impl);
}

bool MediaPlayer::isOpen() const { return m_impl->chunk || m_impl->music; }

void MediaPlayer::play()
{
    emit playRequested();
    PlayerState &p = *m_impl;
    if (p.chunk) {
        if (!p.fromStart && Mix_Playing(p.channel)) { // holds a position: go on from there
            if (Mix_Paused(p.channel))
                Mix_Resume(p.channel);
            return;
        }
        Mix_HaltChannel(p.channel); // also drops the counter of the last run
        p.bytesPlayed = 0;
        if (Mix_RegisterEffect(p.channel, countPlayed, nullptr, &p) == 0)
            throw deviceError("Sound could not be played", m_fileName);
        if (Mix_PlayChannel(p.channel, p.chunk, 0) < 0) {
            // The mixer drops a channel's effects only when it stops playing; an idle channel would
            // keep pointing at this player after it is gone.
            const MediaDeviceError e = deviceError("Sound could not be played", m_fileName);
            Mix_UnregisterAllEffects(p.channel);
            throw e;
        }
        p.fromStart = false;
        return;
    }
    if (!p.music)
        return;
    Device &d = device();
    const bool ended = !Mix_PlayingMusic() || p.musicElapsedMs() >= p.lengthMs;
    if (d.musicOwner == &p && p.started && !ended) {
        if (!p.running) {
            Mix_ResumeMusic();
            p.runClock.start();
            p.running = true;
        }
        return;
    }
    if (Mix_PlayMusic(p.music, 0) != 0)
        throw deviceError("Music could not be played", m_fileName);
    d.musicOwner = &p;
    p.playedMs = 0;
    p.runClock.start();
    p.running = p.started = true;
}

void MediaPlayer::stop()
{
    emit stopRequested();
    PlayerState &p = *m_impl;
    if (p.chunk) {
        if (Mix_Playing(p.channel) && !Mix_Paused(p.channel))
            Mix_Pause(p.channel);
        return;
    }
    if (!p.music || device().musicOwner != &p || !p.running)
        return;
    Mix_PauseMusic();
    p.playedMs += p.runClock.elapsed();
    p.running = false;
}

void MediaPlayer::rewind()
{
    PlayerState &p = *m_impl;
    if (!isOpen())
        return;
    const bool wasPlaying = isPlaying();
    if (p.chunk) {
        Mix_HaltChannel(p.channel);
        p.bytesPlayed = 0;
        p.fromStart = true;
    } else {
        if (device().musicOwner != &p)
            return;
        // FluidSynth cannot seek: dropping the stream is the way back to the start.
        Mix_HaltMusic();
        p.running = p.started = false;
        p.playedMs = 0;
    }
    if (wasPlaying)
        play();
}

bool MediaPlayer::isPlaying() const
{
    const PlayerState &p = *m_impl;
    if (p.chunk)
        return Mix_Playing(p.channel) && !Mix_Paused(p.channel);
    // FluidSynth goes on reporting play for some three seconds after the last event; the piece
    // itself ends where its own time line does.
    return p.music && device().musicOwner == &p && p.running && Mix_PlayingMusic() && !Mix_PausedMusic()
        && p.musicElapsedMs() < p.lengthMs;
}

qint64 MediaPlayer::positionMs() const
{
    const PlayerState &p = *m_impl;
    if (p.chunk)
        return p.bytesPlayed.load(std::memory_order_relaxed) * 1000 / kBytesPerSecond;
    if (!p.music)
        return -1;
    if (device().musicOwner != &p || !p.started)
        return 0;
    return std::min(p.musicElapsedMs(), p.lengthMs);
}

} // namespace audio
