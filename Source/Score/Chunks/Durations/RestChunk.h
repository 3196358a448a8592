#pragma once

// CRestChunk: a rest (kind 'rest') in a voice slot of a vertical event. It
// adds to the duration chunk a staff position: the unshifted staff-position
// code (staff step in the low 16 bits, with the staff selector 0x80000 own
// staff, 0x200000 the staff above, 0x10000 the staff below). New rests sit
// on the middle line of the own staff, 0x88004.
//
// Rests are silent, take no beam and draw the rest glyph of their value
// with its dots and fermata. GUI thread.

#include "Score/Chunks/Durations/DurationChunk.h"

namespace ov {

class CRestChunk : public CDurationChunk {
public:
    static constexpr int kDefaultPosition = 0x88004;
    static constexpr int kOwnStaff = 0x80000;
    static constexpr int kStaffAbove = 0x200000;
    static constexpr int kStaffBelow = 0x10000;
    // The hit area a drag of the staff position uses.
    static constexpr int kHitAreaKind = 1;
    static constexpr int kHandlePosition = 6;

    // Unplaced, on the middle line of the own staff.
    CRestChunk(DWORD id, int durationCode, int dots);

    // Draws a new id and makes a rest of the code in the slot of the event
    // (-1: the first free one): with an undo history as a recorded
    // COpStemIns, otherwise directly. The new rest, or none when the event
    // refuses it.
    static CRestChunk* Insert(COperationRecorder& recorder, CVerticalEventChunk& event, int slot, int durationCode);

    int GetStaffPosition() const { return m_position; }
    // Stores the position.
    void SetStaffPosition(int position);
    // Records the position (COpRestBasePitch), or stores it without an
    // undo history.
    void SetStaffPositionRecorded(COperationRecorder& recorder, int position);
    // Width in quarter head widths: 8 for whole and half rests, 4 for a
    // quarter to a sixteenth, 6 for the double whole and the shorter values,
    // 2 for any other code.
    int GetWidth() const;
    bool IsOnStaffAbove() const { return (m_position & kStaffAbove) != 0; }
    bool IsOnStaffBelow() const { return (m_position & kStaffBelow) != 0; }
    bool IsOnOwnStaff() const { return (m_position & kOwnStaff) != 0; }

    bool IsSounding() const override;
    // A rest refuses every beam.
    bool SetBeam(CBeamChunkData* beam) override;
    // Position + 2 steps (+ 3 for a quarter, + 4 for codes 7 to 9), as a
    // vertical code.
    int GetTop() const override;
    // Position for whole and half rests, - 3 steps for codes 6 to 8, - 5
    // for code 9, - 2 otherwise.
    int GetBottom() const override;
    // Column offset + width.
    int GetRightExtent() const override;
    // Records the position moved by the steps.
    void MoveVertically(COperationRecorder& recorder, int steps) override;

    // --- Boxes, hit areas and drawing (RestChunkDrawing.cpp) ---
    // On a tablature staff one box a head wide around the event's x, from
    // the bottom line to 5 steps above the top line in slot 0, from 5 steps
    // below the bottom line to the top line in the others. Otherwise the
    // box runs from the column offset over the width (a whole rest alone in
    // its column one head width further left) and from GetBottom to GetTop;
    // a fermata adds a box over the same width above (flag 0x200) or below
    // (flag 0x400) it.
    void RegisterBoxes(CChunkBoxPool& pool, CChunkBox* eventBox, int lineSpacing, int xOffset,
                       std::vector<int>& rowBoxes) override;
    // Except on tablature staves: one hit area at the box's centre and the
    // staff position, kind 1, handle 6.
    void RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box) override;
    // A drag of the position handle records the dragged staff step.
    void MoveTo(CChunkHitArea* hitArea, int x, int y, COperationRecorder& recorder) override;
    // The main box draws the glyph, its dots and its fermata through the
    // drawing context; a fermata box draws nothing.
    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;

    // --- Palette and editing (RestChunkEdit.cpp) ---
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;
    // The command of the main box: the rest of its code.
    UINT GetCommandId() const override;
    using CChunk::GetCommandId;
    // For the fermata box above (0x200) or below (0x400) the fermata
    // command when the fermata lies on that side, else 0; for any other box
    // the rest command of the code (16403 for a code outside 1..9).
    UINT GetCommandId(const CChunkBox* box) const;
    // A rest has no beam and answers its dot command here: "Double Dot"
    // for two dots, "Dot" for any other number, 0 without dots.
    UINT GetBeamCommandId() const;
    // The secondary (beam) command: GetBeamCommandId.
    UINT GetCommandId2(const CPaletteManager& tools) const override;
    // The whole rest in its step "Delete rest": with an undo history its
    // values are recorded back to their defaults first, so that undo
    // restores them.
    bool Delete(COperationRecorder& recorder) override;
    // A fermata box deletes only the fermata ("Delete articulation"); any
    // other box the rest.
    bool Delete(COperationRecorder& recorder, const CChunkBox* box);
    // A new rest of the same code in the slot of the event, then its dots,
    // order key, fermata, fermata length and position recorded on it.
    void PasteInto(CVerticalEventChunk& event, int slot, COperationRecorder& recorder,
                   CPasteAssociationsMap& map) override;

    // After the duration-chunk body, the staff position.
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;

private:
    // Whether the rest stands on a tablature staff.
    bool IsOnTablature() const;

    int m_position = kDefaultPosition;
};

} // namespace ov
