// Playing length of a standard MIDI file, read from its events and tempo changes.
#pragma once

#include <QByteArray>
#include <QString>

namespace audio {

// Milliseconds from the first tick to the last end of track, or -1 with the reason in *why.
qint64 midiLengthMs(const QByteArray &data, QString *why = nullptr);
qint64 midiLengthMs(const QString &fileName, QString *why = nullptr);

} // namespace audio
