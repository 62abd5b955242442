// The music loop, the end music, the start-up opening of the sounds and the short sounds.
#include "core/sound.h"

#include "audio/mediaplayer.h"
#include "core/settings.h"

namespace core {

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
    } catch (const audio::MediaDeviceError &) {
        if (m_say)
            m_say(QString::fromUtf8(kSoundError));
        return false;
    }
    return true;
}

bool Sound::playMusic(const char *file, bool stopFirst)
{
    try {
        if (stopFirst)
            m_mid->stop();
        m_mid->setFileName(QString::fromLatin1(file));
        m_mid->open();
        m_mid->play();
    } catch (const audio::MediaDeviceError &) {
        return false;
    }
    return true;
}

void Sound::startMusic()
{
    m_musicErrorShown = false;
    if (!m_musicOn)
        return;
    if (playMusic(kMusicFile, false))
        return;
    m_musicErrorShown = true;
    if (m_say)
        m_say(QString::fromUtf8(kMusicError));
}

void Sound::checkMusic()
{
    if (!m_musicOn || m_mid->isPlaying())
        return;
    if (playMusic(kMusicFile, false)) {
        m_musicErrorShown = false;
        return;
    }
    if (m_musicErrorShown)
        return;
    // Set before the message: further ticks run behind it and must stay quiet.
    m_musicErrorShown = true;
    if (m_say)
        m_say(QString::fromUtf8(kMusicError));
}

void Sound::endMusic()
{
    if (!m_musicOn)
        return;
    if (playMusic(kEndMusicFile, true))
        return;
    if (m_say)
        m_say(QString::fromUtf8(kMusicError));
}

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
    m_soundsOn = on;
    if (on && m_soundsWaiting)
        openSounds();
}

} // namespace core
