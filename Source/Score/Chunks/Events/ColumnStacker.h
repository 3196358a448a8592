#pragma once

// CColumnStacker: one stacking run of one vertical event. It places the
// event's voices side by side so that chords, rests and their accidentals
// do not collide: each duration chunk gets its column offset and each note
// head that shows an accidental its accidental offset. Made for one run
// (Run) and discarded; the results live in the chunks.
//
// Units: horizontal values are quarter head widths from the column's x;
// vertical values are staff steps (unshifted staff-position codes, the own
// staff around 0x88000). GUI thread.

#include <vector>

namespace ov {

class CDurationChunk;
class CNoteChunk;
class CStemChunk;
class CVerticalEventChunk;

class CColumnStacker {
public:
    // The steps of the own staff the cells may cover: 256 either side of
    // the reference step 0x88000.
    static constexpr int kLowestStep = 0x87F00;
    static constexpr int kHighestStep = 0x88100;

    explicit CColumnStacker(CVerticalEventChunk& event);

    // Resets the column offsets, orders the voices, places them and their
    // accidentals. A stem without heads, an empty column or one whose
    // range collapses leaves the offsets at 0 and the accidental offsets
    // as they were.
    void Run();

    // The voices in placing order, after Run.
    const std::vector<CDurationChunk*>& GetVoices() const { return m_voices; }

private:
    struct SCell {
        CNoteChunk* note = nullptr;
        // Right edge of what occupies the step; 0 free.
        int level = 0;
    };
    struct SAccidental {
        int step = 0;
        bool assigned = false;
        int column = 0;
        int passOrder = 0;
        int noteColumn = 0;
        int above = 0;
        int below = 0;
        int width = 0;
        bool normalSide = false;
    };

    void CollectVoices();
    void ExchangeIdenticalChords();
    bool FindRange();
    void PlaceChord(CStemChunk& stem);
    void PlaceOther(CDurationChunk& chunk);
    void PlaceAccidentals();
    void CollectAccidentals();
    void AssignPasses();
    int FindAccidentalColumn(const SAccidental& record) const;

    // The cell of a step, none outside the array.
    SCell* CellAt(int step);
    int Clamp(int step, int margin) const;

    CVerticalEventChunk& m_event;
    std::vector<CDurationChunk*> m_voices;
    std::vector<SCell> m_cells;
    int m_low = 0;
    int m_high = 0;
    std::vector<SAccidental> m_accidentals;
};

} // namespace ov
