#pragma once

// The notes of a Standard MIDI File as the program's reader reads them, for
// comparing the performance of a recognised score with the notes its pages
// print: each note's onset and length in ticks of the file's division and
// its pitch. Used by the whole-score accuracy benchmark and its matcher's
// tests.

#include <QtCore/QString>

#include <cstdint>
#include <vector>

namespace ov::test {

struct SPlayedNote {
    std::int64_t onset = 0;
    int pitch = 0;
    std::int64_t length = 0;

    // By onset, then pitch, then length.
    bool operator<(const SPlayedNote& other) const;
};

struct SPlayedNotes {
    // Ticks per quarter note.
    int division = 1;
    // In the order of SPlayedNote.
    std::vector<SPlayedNote> notes;

    // The onset of the note in quarter notes from the start.
    double Quarters(std::int64_t ticks) const { return static_cast<double>(ticks) / division; }
};

// Every note of the file at the path, a note the reader split into tied
// pieces at its measures taken whole again. Where one key sounds twice at
// once on a channel the reader ends the newer note first, which pairs the
// lengths otherwise than first in, first out would but leaves every onset.
// False, with the reader's reason, when the file cannot be read.
bool ReadPlayedNotes(const QString& path, SPlayedNotes& played, QString& error);

} // namespace ov::test
