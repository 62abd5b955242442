// Media players for MIDI music and wave sounds: each player's sound or piece on the one shared device.
#include "audio/mediaplayer.h"

#include "audio/device.h"
#include "audio/midifile.h"
#include "audio/music.h"
#include "audio/sounds.h"
#include "files/gamefiles.h"
#include "files/regularfile.h"

#include <QElapsedTimer>

#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>

namespace audio {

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
    qint64 playedMs = 0;    // before the current run
    QElapsedTimer runClock; // valid while running
    bool running = false;
    bool started = false;  // holds a position (running or paused)
    bool firstRun = false; // the run since the piece was started, which may have waited for the soundfont

    bool hasMusic() const { return !midi.isEmpty(); }
    // The current run, less the time the piece waited for the soundfont before it sounded.
    qint64 runMs() const
    {
        if (!running)
            return 0;
        const qint64 late = firstRun ? Music::instance().lateMs() : 0;
        return late < 0 ? 0 : std::max<qint64>(0, runClock.elapsed() - late);
    }
    qint64 musicElapsedMs() const { return playedMs + runMs(); }
};

void releasePlayer(PlayerState *p)
{
    Device &d = device();
    if (p->chunk) {
        Mix_HaltChannel(p->channel);
        Mix_FreeChunk(p->chunk);
        p->chunk = nullptr;
        freeChannel(p->channel);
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

} // namespace detail

using detail::Device;
using detail::device;
using detail::deviceError;
using detail::Music;
using detail::PlayerState;

namespace {

// Counts the bytes the mixer actually takes from the player's chunk: the honest position.
void countPlayed(int, void *, int len, void *udata)
{
    static_cast<PlayerState *>(udata)->bytesPlayed.fetch_add(len, std::memory_order_relaxed);
}

} // namespace

MediaPlayer::MediaPlayer(DeviceType type, QObject *parent)
    : QObject(parent)
    , m_type(type)
    , m_impl(new PlayerState)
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
        detail::closeDevice();
}

void MediaPlayer::preloadMusic()
{
    detail::hookExit(); // the loading thread is joined at exit
    Music::instance().want();
}

void MediaPlayer::deferMusicLoading(bool on) { Music::instance().setDeferred(on); }

MediaPlayer::MusicState MediaPlayer::musicState()
{
    switch (Music::instance().state()) {
    case Music::State::None: return MusicState::None;
    case Music::State::Loading: return MusicState::Loading;
    case Music::State::Loaded: return MusicState::Loaded;
    case Music::State::Failed: return MusicState::Failed;
    }
    return MusicState::None;
}

void MediaPlayer::preloadSounds(const QStringList &waveFiles) { detail::preloadSounds(waveFiles); }

MediaPlayer::DeviceType MediaPlayer::deviceType() const { return m_type; }
void MediaPlayer::setFileName(const QString &name) { m_fileName = name; }
QString MediaPlayer::fileName() const { return m_fileName; }

void MediaPlayer::open()
{
    detail::finishPreload();
    close();
    detail::openDevice(m_fileName);
    const QString file = files::locate(m_fileName);
    if (m_type == DeviceType::WaveAudio) {
        QString why;
        Mix_Chunk *chunk = detail::takeSound(m_fileName, file, &why);
        if (!chunk)
            throw MediaDeviceError(
                QStringLiteral("Äänitiedostoa %1 ei voi lukea: %2.").arg(m_fileName, why).toStdString());
        m_impl->chunk = chunk;
        m_impl->channel = detail::takeChannel();
        return;
    }
    QByteArray midi;
    try {
        midi = files::readAll(file);
    } catch (const files::FileError &e) {
        throw MediaDeviceError(
            QStringLiteral("Musiikkitiedostoa %1 ei voi lukea: %2.").arg(m_fileName, e.reason()).toStdString());
    }
    QString why;
    int notes = 0;
    const qint64 length = midiLengthMs(midi, &why, &notes);
    if (length < 0)
        throw MediaDeviceError(
            QStringLiteral("Music file could not be opened (%1): %2").arg(m_fileName, why).toStdString());
    // A piece that sounds nothing would end at once, and the music loop would load it again and
    // again: it fails like any other music that cannot play.
    if (notes == 0 || length <= 0)
        throw MediaDeviceError(QStringLiteral("Music file has nothing to play (%1)").arg(m_fileName).toStdString());
    preloadMusic();
    // The soundfont may still be loading: the piece then starts the moment it is there.
    const QString soundFont = Music::instance().failure();
    if (!soundFont.isEmpty())
        throw MediaDeviceError(
            QStringLiteral("Music file could not be opened (%1): %2").arg(m_fileName, soundFont).toStdString());
    m_impl->midi = midi;
    m_impl->lengthMs = length;
}

void MediaPlayer::close()
{
    detail::finishPreload();
    if (!device().shutDown)
        detail::releasePlayer(m_impl);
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
    p.running = p.started = p.firstRun = true;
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
    p.playedMs += p.runMs();
    p.running = p.firstRun = false;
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
        return p.bytesPlayed.load(std::memory_order_relaxed) * 1000 / detail::kBytesPerSecond;
    if (!p.hasMusic())
        return -1;
    if (device().musicOwner != &p || !p.started)
        return 0;
    return std::min(p.musicElapsedMs(), p.lengthMs);
}

} // namespace audio
