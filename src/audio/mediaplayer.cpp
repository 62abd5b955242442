// Media players for MIDI music and wave sounds: waves on SDL2_mixer's channels, MIDI through FluidSynth into the same device.
#include "audio/mediaplayer.h"

#include "audio/midifile.h"
#include "audio/soundfont.h"
#include "files/gamefiles.h"

#include <QElapsedTimer>
#include <QFile>

#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace audio {

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr qint64 kBytesPerSecond = kRate * kChannels * 2;
// The music's level is the one SDL_mixer 2.6 gave FluidSynth at half its music volume (volume × 1.2 /
// 128): FluidSynth at full gain clips on dense chords, and the game's pieces were balanced at this one.
constexpr float kMusicGain = 0.6f;
// Voices FluidSynth may play at once: twice what the densest of the game's pieces needs, so no voice
// is ever cut short to make room.
constexpr int kVoices = 128;
// After the sound device has failed to open it is tried again only this often: every attempt makes
// SDL load and probe each of its drivers, which costs the user-interface thread over a millisecond.
constexpr qint64 kDeviceRetryMs = 10000;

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

// The music: one synthesiser with the soundfont, made once on a thread of its own and kept for the
// life of the program. Every start of a piece resets it: the piece starts from silence with its own
// instruments and controllers, as it did the first time. What goes on from where it was, as on a real
// sequencer, is the slow sweep of the chorus and the reverb and where the notes fall on FluidSynth's
// 1.45 ms processing grid. The mixer thread renders the piece into the device's buffer while it plays.
class Music {
public:
    static Music &instance()
    {
        static Music *m = new Music; // never destroyed: the mixer thread may still call in at exit
        return *m;
    }

    // Starts loading the soundfont, once.
    void preload()
    {
        std::lock_guard<std::mutex> l(m_loadLock);
        if (m_loadStarted)
            return;
        m_loadStarted = true;
        m_loader = std::thread([this] { load(); });
    }

    // Waits for the soundfont; an empty text when it is there, else what went wrong.
    QString ready()
    {
        preload();
        std::lock_guard<std::mutex> l(m_loadLock);
        if (m_loader.joinable())
            m_loader.join();
        return m_loadError;
    }

    // The synthesiser as it was made, playing the piece from its start. False when FluidSynth
    // cannot take the piece.
    bool start(const QByteArray &midi)
    {
        halt();
        // No voice, controller, program or echo of the last piece is left: the channels, the voices
        // and the reverb and chorus start again from silence.
        if (m_synthUsed)
            fluid_synth_system_reset(m_synth);
        m_synthUsed = true;
        keepInstruments(midi);
        fluid_synth_set_gain(m_synth, kMusicGain);
        fluid_player_t *player = new_fluid_player(m_synth);
        if (!player)
            return false;
        if (fluid_player_add_mem(player, midi.constData(), size_t(midi.size())) != FLUID_OK) {
            delete_fluid_player(player);
            return false;
        }
        // Played once, as the mixer played a piece asked for once.
        fluid_player_set_loop(player, 1);
        fluid_player_play(player);
        std::lock_guard<std::mutex> l(m_render);
        m_player = player;
        m_sounding = true;
        m_active = true;
        return true;
    }

    // Drops the piece: silence from the next buffer on.
    void halt()
    {
        fluid_player_t *player = nullptr;
        {
            std::lock_guard<std::mutex> l(m_render);
            player = m_player;
            m_player = nullptr;
            m_active = false;
            m_sounding = false;
        }
        if (player)
            delete_fluid_player(player);
    }

    // Pause and go on: a paused piece is not rendered, so it goes on exactly where it stopped.
    void setActive(bool on)
    {
        std::lock_guard<std::mutex> l(m_render);
        m_active = on && m_player && m_sounding;
    }

    // The piece has not come to its end yet (FluidSynth lets it ring on a while after its last event).
    bool sounding() const { return m_sounding; }

    // The mixer thread: the music goes into the buffer before the channels are mixed over it.
    static void mix(void *, Uint8 *stream, int len)
    {
        Music &m = instance();
        std::lock_guard<std::mutex> l(m.m_render);
        if (!m.m_active)
            return;
        fluid_synth_write_s16(m.m_synth, len / (kChannels * 2), stream, 0, 2, stream, 1, 2);
        if (fluid_player_get_status(m.m_player) != FLUID_PLAYER_PLAYING) {
            m.m_active = false;
            m.m_sounding = false;
        }
    }

    // At exit, once the device is closed.
    void release()
    {
        {
            std::lock_guard<std::mutex> l(m_loadLock);
            if (m_loader.joinable())
                m_loader.join();
        }
        halt();
        if (m_synth)
            delete_fluid_synth(m_synth); // the soundfont goes with it
        m_synth = nullptr;
        if (m_settings)
            delete_fluid_settings(m_settings);
        m_settings = nullptr;
    }

private:
    // The soundfont's samples are read when an instrument is first chosen, and let go when no channel
    // has it any more. The ones the piece chooses, and the ones every channel starts with, are read
    // here, before the piece plays, and kept for the life of the program: the mixer thread never waits
    // for the disk when a program changes, and a reset or the next loop reads nothing again.
    void keepInstruments(const QByteArray &midi)
    {
        std::vector<MidiInstrument> wanted = midiInstruments(midi);
        wanted.push_back({0, 0, false});
        wanted.push_back({128, 0, true});
        const int id = fluid_sfont_get_id(m_font);
        for (const MidiInstrument &i : wanted) {
            // Where the soundfont lacks the instrument, FluidSynth plays the same program of the first
            // bank, and a missing drum kit as the standard one.
            MidiInstrument played = i;
            if (!fluid_sfont_get_preset(m_font, played.bank, played.program))
                played.bank = i.drums ? 128 : 0;
            if (!fluid_sfont_get_preset(m_font, played.bank, played.program) && i.drums)
                played.program = 0;
            if (fluid_sfont_get_preset(m_font, played.bank, played.program))
                fluid_synth_pin_preset(m_synth, id, played.bank, played.program);
        }
    }

    void load()
    {
        limitOpenMp(); // the soundfont is loaded now, on this thread
        m_settings = new_fluid_settings();
        if (!m_settings) {
            m_loadError = QStringLiteral("FluidSynth failed to start");
            return;
        }
        fluid_settings_setnum(m_settings, "synth.sample-rate", kRate);
        // Only the samples of the instruments in use are held: the game's pieces choose a few of the
        // soundfont's instruments, and its samples are most of its size.
        fluid_settings_setint(m_settings, "synth.dynamic-sample-loading", 1);
        // The game's pieces sound at most 65 voices at once; FluidSynth sets aside memory for every
        // voice it may play.
        fluid_settings_setint(m_settings, "synth.polyphony", kVoices);
        m_synth = new_fluid_synth(m_settings);
        if (!m_synth) {
            m_loadError = QStringLiteral("FluidSynth failed to start");
            return;
        }
        const QStringList fonts = soundFontCandidates();
        for (const QString &font : fonts) {
            const int id = fluid_synth_sfload(m_synth, QFile::encodeName(font).constData(), 1);
            m_font = id == FLUID_FAILED ? nullptr : fluid_synth_get_sfont_by_id(m_synth, id);
            if (m_font)
                return;
        }
        m_loadError = fonts.isEmpty() ? QStringLiteral("No SoundFont found")
                                      : QStringLiteral("Failed to load a SoundFont of %1").arg(fonts.join(u", "));
    }

    std::mutex m_loadLock;
    bool m_loadStarted = false;
    std::thread m_loader;
    QString m_loadError;

    fluid_settings_t *m_settings = nullptr;
    fluid_synth_t *m_synth = nullptr;
    bool m_synthUsed = false; // it has played: the next piece needs it reset
    fluid_sfont_t *m_font = nullptr;

    std::mutex m_render; // held by the mixer thread while it renders
    fluid_player_t *m_player = nullptr;
    bool m_active = false;
    std::atomic<bool> m_sounding{false};
};

} // namespace

namespace detail {

struct PlayerState {
    // Wave audio: a chunk on a channel of its own.
    Mix_Chunk *chunk = nullptr;
    int channel = -1;
    bool fromStart = true;
    std::atomic<qint64> bytesPlayed{0}; // written by the mixer thread

    // Sequencer: the piece itself, played by the one music stream, timed here because FluidSynth
    // tells no position.
    QByteArray midi;
    qint64 lengthMs = 0;
    qint64 playedMs = 0;     // before the current run
    QElapsedTimer runClock;  // valid while running
    bool running = false;
    bool started = false;    // holds a position (running or paused)

    bool hasMusic() const { return !midi.isEmpty(); }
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
    // The last failure to open, and when: later opens within kDeviceRetryMs report it again.
    QElapsedTimer failedAt;
    const char *failedWhat = nullptr;
    QString failedWhy;
};

Device &device()
{
    static Device *d = new Device; // never destroyed: players may outlive static destruction order
    return *d;
}

// Sounds loaded ahead, with the device, on a thread of their own. Every open() first waits for that
// thread, so the device and the chunks are only ever touched by one thread at a time. A sound that
// did not load is not kept: open() loads it again and reports what went wrong then.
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

void finishPreload()
{
    SoundPreload &p = soundPreload();
    std::lock_guard<std::mutex> l(p.lock);
    if (p.thread.joinable())
        p.thread.join();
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

void releasePlayer(PlayerState *p);

// Players still alive when the program exits are released here, so the device closes cleanly.
void shutDownAtExit()
{
    finishPreload();
    for (auto &[name, chunk] : soundPreload().sounds)
        Mix_FreeChunk(chunk);
    soundPreload().sounds.clear();
    Device &d = device();
    for (PlayerState *p : d.players)
        releasePlayer(p);
    closeDevice();
    Music::instance().release();
    d.shutDown = true;
}

void hookExit()
{
    // Once, whichever thread comes first: the loading threads open the device too.
    static const bool hooked = (std::atexit(shutDownAtExit), true);
    (void)hooked;
}

[[noreturn]] void failOpening(const char *what, const QString &file)
{
    Device &d = device();
    d.failedAt.start();
    d.failedWhat = what;
    d.failedWhy = QString::fromUtf8(SDL_GetError());
    throw deviceError(what, file);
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

// The sound as the mixer converted it, in a buffer of its own size: the mixer keeps the larger one it
// converted in (four times the file's samples for a mono file), and five sounds are held all game.
Mix_Chunk *loadWave(const QByteArray &path)
{
    Mix_Chunk *loaded = Mix_LoadWAV(path.constData());
    if (!loaded || loaded->alen == 0)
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
    if (p->hasMusic()) {
        if (d.musicOwner == p) {
            Music::instance().halt();
            d.musicOwner = nullptr;
        }
        p->midi.clear();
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

void MediaPlayer::preloadMusic()
{
    Music::instance().preload();
    hookExit(); // the loading thread is joined at exit
}

void MediaPlayer::preloadSounds(const QStringList &waveFiles)
{
    SoundPreload &p = soundPreload();
    std::lock_guard<std::mutex> l(p.lock);
    if (p.thread.joinable() || !p.sounds.empty() || device().open || waveFiles.isEmpty())
        return;
    hookExit();
    // The paths are found here: the lookup asks the application for the program's folder.
    std::vector<std::pair<QString, QByteArray>> files;
    for (const QString &name : waveFiles)
        files.emplace_back(name, QFile::encodeName(files::locate(name)));
    p.thread = std::thread([files] {
        // SDL keeps its error text for each thread; a thread it did not start frees it itself.
        struct ThreadEnd {
            ~ThreadEnd() { SDL_TLSCleanup(); }
        } end;
        SoundPreload &p = soundPreload();
        try {
            openDevice(files.front().first);
        } catch (const MediaDeviceError &) {
            return; // remembered: every open() reports it as its own
        }
        for (const auto &[name, path] : files)
            if (Mix_Chunk *chunk = loadWave(path))
                p.sounds[name] = chunk;
    });
}

MediaPlayer::DeviceType MediaPlayer::deviceType() const { return m_type; }
void MediaPlayer::setFileName(const QString &name) { m_fileName = name; }
QString MediaPlayer::fileName() const { return m_fileName; }

void MediaPlayer::open()
{
    finishPreload();
    close();
    openDevice(m_fileName);
    const QString file = files::locate(m_fileName);
    const QByteArray path = QFile::encodeName(file);
    if (m_type == DeviceType::WaveAudio) {
        Mix_Chunk *chunk = nullptr;
        auto &preloaded = soundPreload().sounds;
        if (const auto it = preloaded.find(m_fileName); it != preloaded.end()) {
            chunk = it->second;
            preloaded.erase(it);
        } else {
            chunk = loadWave(path);
        }
        if (!chunk)
            throw deviceError("Sound file could not be opened", m_fileName);
        m_impl->chunk = chunk;
        m_impl->channel = takeChannel();
        return;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw MediaDeviceError(
            QStringLiteral("Music file could not be opened (%1): %2").arg(m_fileName, f.errorString()).toStdString());
    const QByteArray midi = f.readAll();
    QString why;
    int notes = 0;
    const qint64 length = midiLengthMs(midi, &why, &notes);
    if (length < 0)
        throw MediaDeviceError(QStringLiteral("Music file could not be opened (%1): %2").arg(m_fileName, why).toStdString());
    // A piece that sounds nothing would end at once, and the music loop would load it again and
    // again: it fails like any other music that cannot play.
    if (notes == 0 || length <= 0)
        throw MediaDeviceError(QStringLiteral("Music file has nothing to play (%1)").arg(m_fileName).toStdString());
    preloadMusic();
    const QString soundFont = Music::instance().ready();
    if (!soundFont.isEmpty())
        throw MediaDeviceError(
            QStringLiteral("Music file could not be opened (%1): %2").arg(m_fileName, soundFont).toStdString());
    m_impl->midi = midi;
    m_impl->lengthMs = length;
}

void MediaPlayer::close()
{
    finishPreload();
    if (!device().shutDown)
        releasePlayer(m_impl);
}

bool MediaPlayer::isOpen() const { return m_impl->chunk || m_impl->hasMusic(); }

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
    if (!p.hasMusic())
        return;
    Device &d = device();
    Music &music = Music::instance();
    const bool ended = !music.sounding() || p.musicElapsedMs() >= p.lengthMs;
    if (d.musicOwner == &p && p.started && !ended) {
        if (!p.running) {
            music.setActive(true);
            p.runClock.start();
            p.running = true;
        }
        return;
    }
    d.musicOwner = &p;
    if (!music.start(p.midi)) {
        d.musicOwner = nullptr;
        p.running = p.started = false;
        throw MediaDeviceError(QStringLiteral("Music could not be played (%1)").arg(m_fileName).toStdString());
    }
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
    if (!p.hasMusic() || device().musicOwner != &p || !p.running)
        return;
    Music::instance().setActive(false);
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
        // FluidSynth cannot seek back cleanly: dropping the piece is the way back to the start.
        Music::instance().halt();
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
    return p.hasMusic() && device().musicOwner == &p && p.running && Music::instance().sounding()
        && p.musicElapsedMs() < p.lengthMs;
}

qint64 MediaPlayer::positionMs() const
{
    const PlayerState &p = *m_impl;
    if (p.chunk)
        return p.bytesPlayed.load(std::memory_order_relaxed) * 1000 / kBytesPerSecond;
    if (!p.hasMusic())
        return -1;
    if (device().musicOwner != &p || !p.started)
        return 0;
    return std::min(p.musicElapsedMs(), p.lengthMs);
}

} // namespace audio
