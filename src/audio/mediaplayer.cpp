// Media players for MIDI music and wave sounds, on SDL2_mixer.
#include "audio/mediaplayer.h"

namespace audio {

struct MediaPlayer::Impl {};

MediaPlayer::MediaPlayer(DeviceType type, QObject *parent) : QObject(parent), m_type(type) {}
MediaPlayer::~MediaPlayer() { close(); }
MediaPlayer::DeviceType MediaPlayer::deviceType() const { return m_type; }
void MediaPlayer::setFileName(const QString &name) { m_fileName = name; }
QString MediaPlayer::fileName() const { return m_fileName; }
void MediaPlayer::open() { throw MediaDeviceError("not yet"); }
void MediaPlayer::close() {}
bool MediaPlayer::isOpen() const { return false; }
void MediaPlayer::play() {}
void MediaPlayer::stop() {}
void MediaPlayer::rewind() {}
bool MediaPlayer::isPlaying() const { return false; }
qint64 MediaPlayer::positionMs() const { return -1; }

} // namespace audio
