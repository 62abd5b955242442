// Media players for MIDI music and wave sounds, on SDL2_mixer and FluidSynth.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace audio {

namespace detail {
struct PlayerState;
}

// A failure of the sound device or of the file a player was asked to open.
class MediaDeviceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One player bound to one file. All players share one mixer device, opened on the first open();
// a sequencer player plays through the single music stream (FluidSynth rendering into the mixer's
// buffer), each wave player has a channel of its own, so different players sound together.
class MediaPlayer : public QObject {
    Q_OBJECT
public:
    enum class DeviceType { Sequencer, WaveAudio };

    explicit MediaPlayer(DeviceType type, QObject *parent = nullptr);
    ~MediaPlayer() override;

    // The music will be played: the soundfont starts loading on a thread of its own as soon as the
    // sound device is open (at once when it is), never before. A sequencer player's open() does not
    // wait for it: a piece played before it is there starts the moment it is. Loaded once for the
    // whole program; without a device, or with the music never wanted, nothing of it is loaded.
    static void preloadMusic();
    // While deferred, a soundfont about to load waits (a piece asked for waits with it): start-up
    // defers it until its first picture is on the screen.
    static void deferMusicLoading(bool on);
    // Whether a synthesiser with its soundfont is in memory: none made, being loaded, there, or failed.
    enum class MusicState { None, Loading, Loaded, Failed };
    static MusicState musicState();
    // Opens the sound device and loads the named wave files on a thread of their own; a later open()
    // of a wave player with one of these names takes its sound from there, with the same result or
    // error it would have had. Every open() first waits for that thread.
    static void preloadSounds(const QStringList &waveFiles);

    DeviceType deviceType() const;
    void setFileName(const QString &name);
    QString fileName() const;

    void open(); // closes what it held, then opens the device with the file; throws MediaDeviceError
    void close();
    bool isOpen() const;

    void play();            // asynchronous, returns at once; ended -> starts from the beginning; playing -> goes on
    void stop();            // stops, keeping the position
    void rewind();          // position back to the start (stays stopped if stopped)
    bool isPlaying() const; // playing right now

    // Milliseconds played from the start of the file, or -1 when not known (not open).
    qint64 positionMs() const;

signals:
    // Told on every call of play() and stop(), whatever the player could do with it.
    void playRequested();
    void stopRequested();

private:
    DeviceType m_type;
    QString m_fileName;
    detail::PlayerState *m_impl = nullptr;
};

} // namespace audio
