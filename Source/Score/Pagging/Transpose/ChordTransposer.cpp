/*
 * Moves a chord's root and bass by turning each note byte into a semitone from 0 to 11, shifting
 * it and looking the result up in a sharp or flat spelling table. Apply builds the moved record
 * through Transpose, and records a change only when the bytes differ.
 */
#include "Score/Pagging/Transpose/ChordTransposer.h"

#include "Score/ModelOperations/Chunks/GuitarChordOperations.h"
#include "Score/Operations/OperationRecorder.h"

#include <memory>

namespace ov {

namespace {

constexpr int kLetterMask = 0x3F;
constexpr int kSharpBit = 0x40;
constexpr int kFlatBit = 0x80;
// Semitones of the letters 1 C .. 7 B.
constexpr int kLetterSemitone[8] = { 0, 0, 2, 4, 5, 7, 9, 11 };
// Indexed by semitone from C; each entry is a letter, with the accidental bit where the note needs
// one.
constexpr int kSharpSpelling[12] = { 1, 0x41, 2, 0x42, 3, 4, 0x44, 5, 0x45, 6, 0x46, 7 };
constexpr int kFlatSpelling[12] = { 1, 0x82, 2, 0x83, 3, 4, 0x85, 5, 0x86, 6, 0x87, 7 };

} // namespace

int TChordTransposer::TransposeNote(int note, int semitoneShift, int spellingKey)
{
    const int letter = note & kLetterMask;
    // Returns before the letter is used as an index into the semitone table.
    if (letter == 0 || letter > CGuitarChordChunk::kLastLetter)
        return note;
    int semitone = kLetterSemitone[letter] + semitoneShift;
    if ((note & kSharpBit) != 0)
        ++semitone;
    if ((note & kFlatBit) != 0)
        --semitone;
    // The remainder of a negative number is negative in C++, hence the added 12. C moved by -2
    // gives -2, then 10, spelled 0x87 with flats or 0x46 with sharps.
    semitone = ((semitone % 12) + 12) % 12;
    return spellingKey < 0 ? kFlatSpelling[semitone] : kSharpSpelling[semitone];
}

CGuitarChordChunk::ChordRecord TChordTransposer::Transpose(const CGuitarChordChunk::ChordRecord& record,
                                                           int semitoneShift, int spellingKey)
{
    CGuitarChordChunk::ChordRecord moved = record;
    for (int byte : { CGuitarChordChunk::kRootByte, CGuitarChordChunk::kBassByte }) {
        BYTE& note = moved[static_cast<std::size_t>(byte)];
        note = static_cast<BYTE>(TransposeNote(note, semitoneShift, spellingKey));
    }
    return moved;
}

void TChordTransposer::Apply(CGuitarChordChunk& chord, COperationRecorder& recorder, int semitoneShift,
                             int spellingKey)
{
    const CGuitarChordChunk::ChordRecord moved = Transpose(chord.GetRecord(), semitoneShift, spellingKey);
    // A shift of 0 can still change the record: E sharp, 0x43, comes back as F, 4.
    if (moved == chord.GetRecord())
        return;
    const int mode = chord.GetDisplayModeByte();
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpGuitarChordChunkChange>(chord, moved, mode); },
        [&] { chord.SetChordDirect(moved, mode); });
}

} // namespace ov
