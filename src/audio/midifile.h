// What a standard MIDI file holds: its playing length and the instruments it chooses.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace audio {

// Milliseconds from the first tick to the last end of track, or -1 with the reason in *why. *notes,
// when asked for, gets the number of notes the piece sounds (note-ons of a non-zero velocity).
qint64 midiLengthMs(const QByteArray &data, QString *why = nullptr, int *notes = nullptr);
qint64 midiLengthMs(const QString &fileName, QString *why = nullptr, int *notes = nullptr);

// An instrument as a General MIDI synthesiser chooses it: the tenth channel plays drums, and the
// other channels take the bank last selected (controller 0) when their program changes.
struct MidiInstrument {
    int bank = 0;
    int program = 0;
    bool drums = false;
    friend bool operator==(const MidiInstrument &, const MidiInstrument &) = default;
};

// Every instrument the piece's program changes choose, each once, in the order they come. A file
// that cannot be read gives what was found before the fault.
std::vector<MidiInstrument> midiInstruments(const QByteArray &data);

} // namespace audio
