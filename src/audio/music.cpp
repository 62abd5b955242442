// The music: the soundfont's loading thread, the synthesiser and its reset, the kept instruments, the rendering.
#include "audio/music.h"

#include "audio/device.h"
#include "audio/midifile.h"
#include "audio/soundfont.h"

#include <QFile>

#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <utility>
#include <vector>

namespace audio::detail {

namespace {

// The music's level is the one SDL_mixer 2.6 gave FluidSynth at half its music volume (volume × 1.2 /
// 128): FluidSynth at full gain clips on dense chords, and the game's pieces were balanced at this one.
constexpr float kMusicGain = 0.6f;
// Voices FluidSynth may play at once: twice what the densest of the game's pieces needs, so no voice
// is ever cut short to make room.
constexpr int kVoices = 128;
// The loading thread's nice value: it runs on a core nothing else wants, and takes a share of a busy
// one small enough for the window beside it, large enough to be done within a second or two.
constexpr int kLoaderNice = 10;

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

Music &Music::instance()
{
    static Music *m = new Music; // never destroyed: the mixer thread may still call in at exit
    return *m;
}

void Music::want()
{
    {
        std::lock_guard<std::mutex> l(m_loadLock);
        m_wanted = true;
    }
    if (device().open)
        deviceOpened();
}

void Music::deviceOpened()
{
    std::lock_guard<std::mutex> l(m_loadLock);
    if (!m_wanted || m_loadStarted)
        return;
    m_loadStarted = true;
    // Whether there is any, told here, so that a machine without a soundfont says so at once, as a
    // failure to open; FluidSynth is asked for its default only when no other place has one. The
    // loading thread finds them all again.
    if (soundFontCandidates(soundFontPlaces(false)).isEmpty() && soundFontCandidates().isEmpty()) {
        m_loadError = QStringLiteral("No SoundFont found");
        m_state = State::Failed;
        return;
    }
    m_state = State::Loading;
    if (!m_deferred)
        startLoader();
}

void Music::startLoader()
{
    if (m_loaderStarted)
        return;
    m_loaderStarted = true;
    m_loader = std::thread([this] { load(); });
}

void Music::setDeferred(bool on)
{
    std::lock_guard<std::mutex> l(m_loadLock);
    m_deferred = on;
    if (!on && m_state == State::Loading)
        startLoader();
}

QString Music::failure()
{
    std::lock_guard<std::mutex> l(m_loadLock);
    if (m_state == State::Failed && m_loader.joinable())
        m_loader.join(); // it has ended: its error is all written
    return m_state == State::Failed ? m_loadError : QString();
}

bool Music::start(const QByteArray &midi)
{
    std::lock_guard<std::mutex> c(m_control);
    haltNow();
    if (m_state == State::Loading) {
        m_waiting = midi;
        m_waitingActive = true;
        m_askedAt.start();
        m_lateMs = -1;
        m_sounding = true;
        return true;
    }
    if (m_state != State::Loaded)
        return false;
    m_lateMs = 0;
    return startNow(midi);
}

bool Music::startNow(const QByteArray &midi)
{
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

void Music::halt()
{
    std::lock_guard<std::mutex> c(m_control);
    haltNow();
}

void Music::haltNow()
{
    m_waiting.clear();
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

void Music::setActive(bool on)
{
    std::lock_guard<std::mutex> c(m_control);
    if (!m_waiting.isEmpty()) {
        m_waitingActive = on;
        return;
    }
    std::lock_guard<std::mutex> l(m_render);
    m_active = on && m_player && m_sounding;
}

void Music::mix(void *, Uint8 *stream, int len)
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

void Music::release()
{
    std::thread loader;
    {
        std::lock_guard<std::mutex> l(m_loadLock);
        loader = std::move(m_loader);
    }
    if (loader.joinable())
        loader.join(); // outside the lock: the loading thread takes it at its end
    halt();
    if (m_synth)
        delete_fluid_synth(m_synth); // the soundfont goes with it
    m_font = nullptr;
    m_synth = nullptr;
    if (m_settings)
        delete_fluid_settings(m_settings);
    m_settings = nullptr;
}

// The soundfont's samples are read when an instrument is first chosen, and let go when no channel
// has it any more. The ones the piece chooses, and the ones every channel starts with, are read
// here, before the piece plays, and kept for the life of the program: the mixer thread never waits
// for the disk when a program changes, and a reset or the next loop reads nothing again.
void Music::keepInstruments(const QByteArray &midi)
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

void Music::load()
{
    // Beside the window being built and shown, never in its way: the loading thread yields its core
    // to every other thread of the program.
    setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), kLoaderNice);
    limitOpenMp(); // the soundfont is loaded now, on this thread
    const QString error = [&]() -> QString {
        m_settings = new_fluid_settings();
        if (!m_settings)
            return QStringLiteral("FluidSynth failed to start");
        fluid_settings_setnum(m_settings, "synth.sample-rate", kRate);
        // Only the samples of the instruments in use are held: the game's pieces choose a few of the
        // soundfont's instruments, and its samples are most of its size.
        fluid_settings_setint(m_settings, "synth.dynamic-sample-loading", 1);
        // The game's pieces sound at most 65 voices at once; FluidSynth sets aside memory for every
        // voice it may play.
        fluid_settings_setint(m_settings, "synth.polyphony", kVoices);
        m_synth = new_fluid_synth(m_settings);
        if (!m_synth)
            return QStringLiteral("FluidSynth failed to start");
        addSoundFontReader(m_settings, m_synth);
        // The first candidate that loads wins.
        const QStringList fonts = soundFontCandidates();
        for (const QString &font : fonts) {
            const int id = fluid_synth_sfload(m_synth, QFile::encodeName(font).constData(), 1);
            m_font = id == FLUID_FAILED ? nullptr : fluid_synth_get_sfont_by_id(m_synth, id);
            if (m_font)
                return {};
        }
        return QStringLiteral("Failed to load a SoundFont of %1").arg(fonts.join(u", "));
    }();
    std::lock_guard<std::mutex> c(m_control);
    {
        std::lock_guard<std::mutex> l(m_loadLock);
        m_loadError = error;
        m_state = error.isEmpty() ? State::Loaded : State::Failed;
    }
    if (m_waiting.isEmpty())
        return;
    const QByteArray midi = std::exchange(m_waiting, {});
    if (!error.isEmpty() || !startNow(midi)) {
        m_sounding = false; // the music's next check finds it silent and says why
        return;
    }
    m_lateMs = m_askedAt.elapsed();
    if (!m_waitingActive) {
        std::lock_guard<std::mutex> l(m_render);
        m_active = false;
    }
}

} // namespace audio::detail
