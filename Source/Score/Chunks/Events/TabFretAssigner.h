#pragma once

// CTabFretAssigner: chooses the strings and frets of every tablature note
// of one vertical event at once. Each way of putting the notes, lowest
// pitch first, on strings in rising order is scored with fixed penalties
// (notes below their open string, frets beyond a string's reach, distance
// from a reference fret, a wide hand span); the best is recorded. Notes
// that find no string are deleted. Made on the stack by the vertical event
// for one assignment. GUI thread.

#include <cstddef>
#include <vector>

namespace ov {

class CMeasure;
class COperationRecorder;
class CTabulatureNoteChunk;
class CVerticalEventChunk;

class CTabFretAssigner {
public:
    // The largest fret the reference may be taken from the previous column.
    static constexpr int kMaxReferenceFret = 24;
    // Notes put on a string at most, over all placements tried: a staff of
    // very many strings holding very many notes would otherwise be searched
    // for hours; the search stops there and takes the best placement found.
    static constexpr long kMaxPlacements = 1000000;

    // Records fret (parameter 5) and then string (parameter 6) of every
    // tablature note of the event's tablature stems. A negative reference
    // fret is taken from the previous column of the staff (its lowest fret,
    // 0 without one or above 24). Nothing for an event outside a measure or
    // without tablature notes.
    void Assign(COperationRecorder& recorder, CVerticalEventChunk& event, int referenceFret);

    // The score of the placement chosen by the last assignment; -1 when
    // none was made.
    int GetScore() const { return m_score; }

private:
    // One placement: the note on each string (none for an empty string)
    // and its fret (-1 for an empty string).
    struct SCandidate {
        std::vector<CTabulatureNoteChunk*> notes;
        std::vector<int> frets;
    };

    int ScoreOf(const SCandidate& candidate, int referenceFret) const;
    // Places note index (and the following ones) on strings from first on,
    // keeping the best complete placement.
    void Place(SCandidate& candidate, std::size_t index, int first, int partial, int referenceFret);

    std::vector<CTabulatureNoteChunk*> m_notes;
    // The notes' pitches as they stood before the assignment.
    std::vector<int> m_pitches;
    CMeasure* m_pMeasure = nullptr;
    // No completion scores below partial + this (a negative fret lowers the
    // hand-position term).
    int m_lowestExtra = 0;
    SCandidate m_best;
    int m_score = -1;
    long m_placements = 0;
};

} // namespace ov
