// The music loop, the end music, the start-up opening of the sounds and the short sounds.
#include "core/sound.h"

#include "audio/mediaplayer.h"
#include "core/settings.h"

#include <cstdio>

namespace core {

// Plays the game's music through one player and its five short sounds through an array of others,
// none of which it deletes. The sounds are opened together by openSounds, at once or, if they were
// switched off, when setSoundsOn first turns them on; music files are opened afresh at each start.
// Device errors while opening or playing are caught here: music and opening failures can reach the
// player through m_say, while those of the short sounds are dropped.
Sound::Sound(audio::MediaPlayer *midPlayer, const std::array<audio::MediaPlayer *, 5> &wavePlayers, Say say)
    : m_mid(midPlayer)
    , m_waves(wavePlayers)
    , m_say(std::move(say))
{}

void Sound::preloadSounds()
{
    QStringList waves;
    for (const char *f : kWaveFiles)
        waves << QString::fromLatin1(f);
    audio::MediaPlayer::preloadSounds(waves);
}

void Sound::preloadAudio()
{
    // Loading it beside the windows being built would slow them down, low as its priority is.
    audio::MediaPlayer::deferMusicLoading(true);
    if (Settings::music())
        audio::MediaPlayer::preloadMusic();
    if (Settings::sounds())
        preloadSounds();
}

void Sound::startUpShown() { audio::MediaPlayer::deferMusicLoading(false); }

bool Sound::openSounds()
{
    m_soundsWaiting = !m_soundsOn;
    if (m_soundsWaiting)
        return true;
    try {
        for (std::size_t i = 0; i < m_waves.size(); ++i) {
            m_waves[i]->setFileName(QString::fromLatin1(kWaveFiles[i]));
            m_waves[i]->open();
        }
    } catch (const audio::MediaDeviceError &e) {
        report(kSoundError, QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

void Sound::report(const char *message, const QString &reason)
{
    // The message says what went wrong, as it always has; the terminal, or the session's log, gets
    // why, and where the switches are that keep the game quiet.
    const QString line = QStringLiteral("kaatola: %1 %2\nkaatola: Musiikin ja äänet saa pois valikon Peli "
                                        "kohdista Musiikki ja Äänet.\n")
                             .arg(QString::fromUtf8(message), reason);
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    if (m_say)
        m_say(QString::fromUtf8(message));
}

bool Sound::playMusic(const char *file, bool stopFirst, QString *reason)
{
    try {
        if (stopFirst)
            m_mid->stop();
        m_mid->setFileName(QString::fromLatin1(file));
        m_mid->open();
        m_mid->play();
    } catch (const audio::MediaDeviceError &e) {
        *reason = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

void Sound::startMusic()
{
    m_musicErrorShown = false;
    if (!m_musicOn)
        return;
    QString reason;
    if (playMusic(kMusicFile, false, &reason))
        return;
    m_musicErrorShown = true;
    report(kMusicError, reason);
}

void Sound::checkMusic()
{
    if (!m_musicOn || m_mid->isPlaying())
        return;
    QString reason;
    if (playMusic(kMusicFile, false, &reason)) {
        m_musicErrorShown = false;
        return;
    }
    if (m_musicErrorShown)
        return;
    // Set before the message: further ticks run behind it and must stay quiet.
    m_musicErrorShown = true;
    report(kMusicError, reason);
}

void Sound::endMusic()
{
    if (!m_musicOn)
        return;
    QString reason;
    if (playMusic(kEndMusicFile, true, &reason))
        return;
    report(kMusicError, reason);
}

// The short sounds all pass through here, so the switch and the device errors are handled in one
// place. Other exceptions still get out.
void Sound::quietly(const std::function<void()> &f)
{
    if (!m_soundsOn)
        return;
    try {
        f();
    } catch (const audio::MediaDeviceError &) {}
}

void Sound::saw()
{
    quietly([this] { m_waves[0]->play(); });
}
void Sound::axe()
{
    quietly([this] { m_waves[1]->play(); });
}

void Sound::stopFelling()
{
    // Each player gets its own quietly call, so a failure on the saw does not keep the axe from
    // being stopped.
    for (audio::MediaPlayer *p : {m_waves[0], m_waves[1]})
        quietly([p] {
            p->stop();
            p->rewind();
        });
}

void Sound::shotgun()
{
    quietly([this] { m_waves[2]->play(); });
}
void Sound::bird()
{
    quietly([this] { m_waves[3]->play(); });
}
void Sound::crow()
{
    quietly([this] { m_waves[4]->play(); });
}

void Sound::setMusicOn(bool on)
{
    // Set before the player is touched, so the music stays off even if stopping or closing fails.
    m_musicOn = on;
    if (on)
        return;
    try {
        m_mid->stop();
        m_mid->close();
    } catch (const audio::MediaDeviceError &) {}
}

void Sound::setSoundsOn(bool on)
{
    // Must come before openSounds, which reads it and would otherwise only put the opening off
    // again.
    m_soundsOn = on;
    if (on && m_soundsWaiting)
        openSounds();
}

} // namespace core
