// Playing length of a standard MIDI file, read from its events and tempo changes.
#pragma once

#include <QByteArray>
#include <QString>

namespace audio {

// Milliseconds from the first tick to the last end of track, or -1 with the reason in *why. *notes,
// when asked for, gets the number of notes the piece sounds (note-ons of a non-zero velocity).
qint64 midiLengthMs(const QByteArray &data, QString *why = nullptr, int *notes = nullptr);
qint64 midiLengthMs(const QString &fileName, QString *why = nullptr, int *notes = nullptr);

} // namespace audio
