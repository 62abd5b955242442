// The music: one FluidSynth synthesiser with the soundfont, rendering one piece at a time into the sound device.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <SDL_stdinc.h>
#include <fluidsynth.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace audio::detail {

// Makes the synthesiser read its soundfonts through the pause of setSoundFontOpenPause, when one is
// set (soundfont.cpp).
void addSoundFontReader(fluid_settings_t *settings, fluid_synth_t *synth);

// One synthesiser with the soundfont, made once on a thread of its own (once the sound device is
// open) and kept for the life of the program. Every start of a piece resets it: the piece starts from silence with its own instruments and
// controllers, as it did the first time. What goes on from where it was, as on a real sequencer, is the
// slow sweep of the chorus and the reverb and where the notes fall on FluidSynth's 1.45 ms processing
// grid. The mixer thread renders the piece into the device's buffer while it plays.
class Music {
public:
    static Music &instance();

    // The music will be played: its soundfont loads as soon as the sound device is open, never
    // before, so a machine without a device or a player without music never holds one.
    void want();
    // The device has opened: the soundfont starts loading, once, if the music is wanted.
    void deviceOpened();
    // While deferred, the soundfont waits to start loading (the music still counts as loading).
    void setDeferred(bool on);
    // What went wrong loading the soundfont; empty while it loads and once it is there. Never waits.
    QString failure();

    enum class State { None, Loading, Loaded, Failed };
    // Whether a synthesiser with a soundfont is in memory, or being made.
    State state() const { return m_state; }

    // The synthesiser as it was made, playing the piece from its start. False when FluidSynth
    // cannot take the piece. While the soundfont still loads the piece waits for it and starts the
    // moment it is there, from its start.
    bool start(const QByteArray &midi);
    // How long the piece playing waited for the soundfont: -1 while it still waits.
    qint64 lateMs() const { return m_lateMs; }
    // Drops the piece: silence from the next buffer on.
    void halt();
    // Pause and go on: a paused piece is not rendered, so it goes on exactly where it stopped.
    void setActive(bool on);
    // The piece has not come to its end yet (FluidSynth lets it ring on a while after its last event).
    bool sounding() const { return m_sounding; }

    // The mixer thread: the music goes into the buffer before the channels are mixed over it.
    static void mix(void *, Uint8 *stream, int len);

    // At exit, once the device is closed.
    void release();

private:
    void keepInstruments(const QByteArray &midi);
    void load();
    // With m_control held.
    bool startNow(const QByteArray &midi);
    void haltNow();

    std::mutex m_loadLock;
    bool m_wanted = false;
    bool m_loadStarted = false;
    bool m_deferred = false;
    bool m_loaderStarted = false;
    std::thread m_loader;
    void startLoader(); // with m_loadLock held
    QString m_loadError;
    std::atomic<State> m_state{State::None};

    fluid_settings_t *m_settings = nullptr;
    fluid_synth_t *m_synth = nullptr;
    fluid_sfont_t *m_font = nullptr;

    // Held by whoever starts, stops or drops a piece: the main thread, or the loading thread when
    // it starts the piece that waited for the soundfont.
    std::mutex m_control;
    bool m_synthUsed = false; // it has played: the next piece needs it reset
    QByteArray m_waiting;     // the piece waiting for the soundfont
    bool m_waitingActive = false;
    QElapsedTimer m_askedAt; // when the waiting piece was asked for
    std::atomic<qint64> m_lateMs{0};

    std::mutex m_render; // held by the mixer thread while it renders
    fluid_player_t *m_player = nullptr;
    bool m_active = false;
    std::atomic<bool> m_sounding{false};
};

} // namespace audio::detail
