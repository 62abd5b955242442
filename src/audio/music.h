// The music: one FluidSynth synthesiser with the soundfont, rendering one piece at a time into the sound device.
#pragma once

#include <QByteArray>
#include <QString>

#include <SDL_stdinc.h>
#include <fluidsynth.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace audio::detail {

// One synthesiser with the soundfont, made once on a thread of its own and kept for the life of the
// program. Every start of a piece resets it: the piece starts from silence with its own instruments and
// controllers, as it did the first time. What goes on from where it was, as on a real sequencer, is the
// slow sweep of the chorus and the reverb and where the notes fall on FluidSynth's 1.45 ms processing
// grid. The mixer thread renders the piece into the device's buffer while it plays.
class Music {
public:
    static Music &instance();

    // Starts loading the soundfont, once.
    void preload();
    // Waits for the soundfont; an empty text when it is there, else what went wrong.
    QString ready();

    // The synthesiser as it was made, playing the piece from its start. False when FluidSynth
    // cannot take the piece.
    bool start(const QByteArray &midi);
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

} // namespace audio::detail
