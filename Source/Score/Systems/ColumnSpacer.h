#pragma once

// CColumnSpacer: places the notes of one measure column horizontally. Every
// distinct musical time at which a staff of the column has a (non-grace)
// vertical event becomes a slot; each slot asks for the room its widest
// event needs on the left (accidentals, the grace notes and clef changes
// before it) and on the right (heads and flags), and the width left over is
// shared out in proportion to the time between the slots. The events then
// move to their slot's position, grace notes are tucked against their main
// notes, clef changes set just before the notes they precede, every other
// chunk moved proportionally between its neighbouring slots, and a lone
// whole rest centred. When the notes do not fit, the column may widen
// itself once.
//
// Positions are those of the measure chunks (1/0x8000 of the content area).
// Every move asks the chunk's ClampPosition and goes through its recorded
// MoveToPosition, so a run is one undoable step inside a transaction and
// applies directly without an undo history. Ossia staves are neither
// measured nor moved.
//
// A transient working object made for one run. GUI thread.

#include <climits>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace ov {

class CMeasure;
class CMeasureChunk;
class COperationRecorder;
class CSystem;

// One musical time of the column.
struct TSpacingSlot {
    // Marks a row without a vertical event at the slot's key.
    static constexpr int kNoEvent = INT_MIN;

    // Ticks: a vertical event's time offset less its grace borrow.
    int key = 0;
    // The largest room any row asked for on either side (position units).
    int leftSpace = 0;
    int rightSpace = 0;
    // Computed by the fit.
    int newPosition = 0;
    // One per row: the position of the row's event at the key before the
    // spacing, or kNoEvent.
    std::vector<int> oldPositions;
};

class CColumnSpacer {
public:
    // The document setting "Constrain measure widths" (default on); the
    // column may widen only while it is off.
    static constexpr unsigned kConstrainWidthsSetting = 8352;

    CColumnSpacer(CSystem& column, COperationRecorder& recorder);

    // Collects and fits; when the fit fails, widens the column once by a
    // quarter beyond the room the slots need (unless widths are
    // constrained) and collects and fits again. Moves the chunks when a fit
    // succeeds.
    void Run();

    // Sizes the column to the width its notes call for, wider or narrower
    // than before: the slots then take all but the least free room (a
    // quarter of the measure), which the fit shares out by time. Nothing
    // changes for a column without duration or slots. An imported score's
    // columns are sized so before they are spaced.
    void FitWidthToNotes();

    // Rebuilds the slot list from the measures of the column.
    void Collect();
    // Assigns every slot its new position; false when the column's duration
    // is 0 or the slots leave too little room (then the required width is
    // stored).
    bool Fit();
    // Moves the chunks of every measure to the positions of the fit.
    void Apply();

    const std::vector<TSpacingSlot>& GetSlots() const { return m_slots; }
    int GetSlotCount() const { return static_cast<int>(m_slots.size()); }
    int GetRequiredWidth() const { return m_requiredWidth; }
    bool MayWiden() const { return m_mayWiden; }

private:
    // The measure of a row that is spaced: one that exists and stands on no
    // ossia staff; none otherwise.
    CMeasure* SpacedMeasure(int row) const;
    void CollectMeasure(const CMeasure& measure, int row);
    void AddSlot(int key, int left, int right, int row, int position);
    // The slot of the key, or none.
    const TSpacingSlot* FindSlot(int key) const;
    // One pass over the main events of the measure; true when any moved.
    bool PlaceEvents(CMeasure& measure);
    bool PlaceGraceEventsAndClefs(CMeasure& measure, int row);
    int ClefTarget(const CMeasureChunk& clef, int row) const;
    void PlaceOtherChunks(CMeasure& measure, int row);
    int ProportionalTarget(int position, int row) const;
    void CentreLoneWholeRest(CMeasure& measure);
    // Moves the chunk to the target, or to the alternative its
    // ClampPosition offers; true when it moved.
    bool MoveTowards(CMeasureChunk& chunk, int target);
    // The recorded move; with an undo history the measure's chunk order is
    // recorded before its first move.
    void Move(CMeasureChunk& chunk, int position);

    int m_firstRow = 0;
    int m_lastRow = 0;
    bool m_mayWiden = false;
    std::vector<TSpacingSlot> m_slots;
    // While the slots are collected: the index of each key's slot.
    std::unordered_map<int, std::size_t> m_slotIndex;
    int m_requiredWidth = 0;
    CSystem& m_column;
    COperationRecorder& m_recorder;
    // The measures whose chunk order is recorded.
    std::vector<const CMeasure*> m_ordered;
};

} // namespace ov
