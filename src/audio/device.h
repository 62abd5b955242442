// The one sound device all players share: its format, its opening and closing, its channels and the exit hook.
#pragma once

#include "audio/mediaplayer.h"

#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace audio::detail {

// The device's format, which never changes: a wave player's position counts the bytes it has played.
inline constexpr int kRate = 44100;
inline constexpr int kChannels = 2;
inline constexpr qint64 kBytesPerSecond = kRate * kChannels * 2;

// The one mixer device all players share.
struct Device {
    bool open = false;
    bool shutDown = false;
    std::vector<bool> channelTaken;
    std::vector<PlayerState *> players;
    const PlayerState *musicOwner = nullptr;
    // The last failure to open, and when: later opens within the retry time report it again.
    QElapsedTimer failedAt;
    const char *failedWhat = nullptr;
    QString failedWhy;
};

Device &device();

// `what` failed for `file`, in SDL's own words.
MediaDeviceError deviceError(const char *what, const QString &file);

// Opens the device unless it is open; the errors name `file`. Throws MediaDeviceError.
void openDevice(const QString &file);
void closeDevice();
// Releases the players and closes the device when the program exits; set once, from any thread.
void hookExit();

// A mixer channel of its own for a wave player: the device is given more when all are taken.
int takeChannel();
void freeChannel(int channel);

// Lets go of the player's sound, channel and music (defined with the players).
void releasePlayer(PlayerState *p);

} // namespace audio::detail
