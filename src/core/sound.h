// Music and sounds: the six media players of the main window and the operations the game plays them with.
#pragma once

#include <QString>

#include <array>
#include <functional>

namespace audio {
class MediaPlayer;
}

namespace core {

class Sound {
public:
    using Say = std::function<void(const QString &message)>;

    static constexpr const char *kMusicFile = "MUSA.MID";
    static constexpr const char *kEndMusicFile = "FIN.MID";
    static constexpr std::array<const char *, 5> kWaveFiles{"SAHA.WAV", "KIRVES.WAV", "HAULIKKO.WAV", "LINTU.WAV",
                                                            "VARIS.WAV"};
    static constexpr const char *kSoundError = "Ongelma äänen soittamisessa.";
    static constexpr const char *kMusicError = "Ongelma musiikin soittamisessa.";

    // say shows a message (the message window); it may wait until the player closes it.
    Sound(audio::MediaPlayer *midPlayer, const std::array<audio::MediaPlayer *, 5> &wavePlayers, Say say);

    // Starts opening the sound device and loading the five sounds on a thread of its own while the
    // windows are built; openSounds then finds them ready and reports any failure as it would have.
    static void preloadSounds();
    // Start-up, as the player's settings have it: the sounds as above when they are on; the music's
    // soundfont, when the music is on, once the sound device is open and start-up has shown its
    // first picture (startUpShown). Music off, or no device, loads no soundfont and no synthesiser.
    static void preloadAudio();
    // The first picture of start-up is on the screen: the soundfont may load (and the music sound).
    static void startUpShown();

    // Start-up: the five wave players in order as one group; the first failure skips the rest and is
    // reported once. Returns whether all five opened.
    bool openSounds();

    // New game: MUSA.MID from the start; a failure is always reported.
    void startMusic();
    // Day clock: plays MUSA.MID again when it has stopped. After a failure it keeps trying quietly and
    // reports again only once the music has played in between (or after a new game).
    void checkMusic();
    // End of a game: the loop stops and FIN.MID plays once; a failure is reported and the game goes on.
    void endMusic();

    // Felling, hunting and bird calls. A player that failed to open stays silent, and a failure of the
    // device here leaves the game as it would be without the sound.
    void saw();
    void axe();
    void stopFelling();
    void shotgun();
    void bird();
    void crow();

    bool musicErrorShown() const { return m_musicErrorShown; }

    // The player's switches, on unless chosen otherwise. Off plays nothing and opens nothing: music off
    // stops and closes the music player; sounds off leave the five players unopened until switched on.
    // Switching music on plays nothing by itself: the day clock (or a new game) starts it.
    void setMusicOn(bool on);
    bool musicOn() const { return m_musicOn; }
    void setSoundsOn(bool on);
    bool soundsOn() const { return m_soundsOn; }

private:
    bool playMusic(const char *file, bool stopFirst, QString *reason);
    // Shows the message, and writes it with the device's reason on standard error.
    void report(const char *message, const QString &reason);
    void quietly(const std::function<void()> &f);

    audio::MediaPlayer *m_mid;
    std::array<audio::MediaPlayer *, 5> m_waves;
    Say m_say;
    bool m_musicErrorShown = false;
    bool m_musicOn = true;
    bool m_soundsOn = true;
    // The start-up asked for the sounds while they were off: they open when first switched on.
    bool m_soundsWaiting = false;
};

} // namespace core
