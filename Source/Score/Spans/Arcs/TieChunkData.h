#pragma once

// CTieChunkData: a tie (kind 'tie-'): an arc span that joins two note heads
// of one staff, naming its start and end heads directly (no markers). One
// piece (CTieChunk, 'tie~', never written) stands in every measure from the
// start head's measure to the end head's. Its shape follows the heads and
// the length it covers; it cannot be dragged. In playback the end head's
// MIDI note joins the start head's tie chain.
//
// Ties never close a chain on itself: a tie whose heads are the same head,
// or that would close a circle of ties, is refused when linked (and makes a
// file that asks for it corrupt).
//
// Creating and deleting the span and its associations are applied directly
// and, with an undo history, print the not-implemented warning; the points
// are recorded (COpArcChangePoint). GUI thread, or the worker thread that
// builds a score no view shows yet.

#include "Mac/MacMFC/Rect.h"
#include "Score/Chunks/Notes/NoteSpanLink.h"
#include "Score/Spans/Arcs/ArcChunkData.h"

#include <array>
#include <vector>

namespace ov {

class CChunkBox;
class CNoteChunk;
class CPasteAssociationsMap;

class CTieChunkData : public CArcChunkData, public INoteSpan {
public:
    // Span property 1: the tie curves downward.
    static constexpr int kPropertyBelow = 1;
    static constexpr UINT kInsertTieStep = 44050;
    static constexpr UINT kInsertMultipleTieStep = 44051;
    static constexpr UINT kDeleteTieStep = 44052;
    static constexpr UINT kDeleteMultipleTieStep = 44053;
    // 1.125 steps between a head's centre and the tie's end.
    static constexpr int kHeadClearance = 288;

    // No heads, curving downward, the arc defaults.
    explicit CTieChunkData(DWORD id);
    // The end head loses its incoming tie (and its MIDI chain), the start
    // head its outgoing tie; the base destroys the pieces.
    ~CTieChunkData() override;

    // --- The heads ---
    DWORD GetSpanId() const override { return GetId(); }
    CNoteChunk* GetStartNote() const override { return m_notes[0]; }
    CNoteChunk* GetEndNote() const override { return m_notes[1]; }
    void ForgetNote(CNoteChunk& note) override;
    bool NamesNote(DWORD noteId, bool asEnd) const override;
    // The association step: with a start head the head becomes the end
    // (its incoming tie and the MIDI chain are set), else the start. False,
    // changing nothing, when the head would be tied to itself or close a
    // circle, or already has a tie at that end.
    bool AddNote(CNoteChunk& note);
    // The deassociation step: the start or end head that is the head loses
    // its link (the end head its MIDI chain).
    void RemoveNote(CNoteChunk& note);
    // The span association steps for a note head: AddNote, RemoveNote, each
    // followed by the pieces' rebuild. False for any other chunk.
    bool AssociateWithSpan(CChunk& chunk) override;
    bool DeassociateFromSpan(CChunk& chunk) override;
    // Head 0 (start) or 1 (end) and its link; none clears. False, changing
    // nothing, when refused as AddNote refuses.
    bool SetNote(int index, CNoteChunk* note);
    // Whether the head is one of the tie's, or, searching backward
    // (direction 0 or -1) from the start head and forward (0 or 1) from the
    // end head, one of the chain's.
    bool ChainContains(const CNoteChunk& note, int direction) const;
    // Both heads on the same staff position.
    bool LinksSameStep() const;

    // --- Shape ---
    bool IsBelow() const { return m_below; }
    void SetBelow(bool below) { m_below = below; }
    double GetStartFactor() const { return m_startFactor; }
    double GetEndFactor() const { return m_endFactor; }
    // 48 below one unit of length, 128 below four, 768 above sixteen, 512
    // above eight, else 256; negative when below.
    int ArcHeight(int unit, int length) const;
    static int ControlDistance(int length) { return length / 3; }
    // Before and after lengths of each piece within its staff row: the ties
    // of one row are one curve, a new row starts a new one. rows names each
    // piece's row (any identity) and widths the width of its box.
    static void ComputeRowLengths(const std::vector<const void*>& rows, const std::vector<int>& widths,
                                  std::vector<int>& before, std::vector<int>& after);
    // The drawn curve of a piece with the box (page x; box.left 0 is the
    // row's left edge), its row's before and after lengths, the row's line
    // spacing and width: a piece that opens its row continues from the
    // previous row half a line space before the measure's content, one that
    // closes its row runs on to its edge.
    ArcCurve GetDrawnCurve(const CLongChunk& piece, const CRect& box, int before, int after, int lineSpacing,
                           int rowWidth) const;
    // The curve the piece draws in the box: the pieces with a box in the
    // same staff row are measured end to end (their row lengths), the row's
    // width is that of its measures. False for a box outside any row.
    bool GetRowCurve(const CLongChunk& piece, const CChunkBox& box, ArcCurve& curve) const;
    // The drawing box of a piece whose measure lies at x: its x extent and
    // the extreme heights of the stored points.
    CRect GetBoxRect(const CLongChunk& piece, int x) const;

    // --- Edits ---
    // Deletes the tie when its heads lie in two staves; moves it into the
    // staff of both heads when that is not its own. Nothing without both.
    void FollowStaff(COperationRecorder& recorder);
    // A copy in the staff joining the heads the map knows for this tie's
    // heads. False, creating nothing, for a tablature staff.
    bool PasteInto(CStaff& staff, COperationRecorder& recorder, const CPasteAssociationsMap& map);

    // --- Span data ---
    // Pieces from the start head's measure to the end head's when both heads
    // have stems, then the layout; without them no pieces.
    void RebuildChunks() override;
    // Pieces from head to head, the start and end factors, the control
    // distances, the end heights beside the heads and the arc height.
    void UpdateGeometry() override;
    bool PlacesPiecesOnRebuild() const override { return true; }
    bool IsComplete() const override;
    // Hidden itself, or a missing or hidden head hides the tie.
    bool IsHidden() const override;
    bool IsIncluded() const override;
    // Included with both heads when both are selected.
    bool IncludeIfSelected() override;
    // "Delete tie": below flag and shown state recorded, the points, then
    // the heads and the span. True when done.
    bool Delete(COperationRecorder& recorder, int flag) override;
    // Property 1: the below flag as 0 or 1.
    int GetProperty(int index) const override;
    void SetProperty(int index, int value) override;
    using CLongChunkData::SetProperty;
    // The start head's voice.
    int GetVoice() const override;
    // Without either head the pieces and the tie go: the tie leaves its
    // staff and answers true (the caller deletes it). A head kept only as
    // read counts as present.
    bool RemoveIfEmpty(CScoreObjectList* removed) override;

    // Span and arc body, start and end head ids, below flag.
    void PrepareRead() override;
    void ReadBody(CENFReader& reader) override;
    // A 'note' named as start or end head is linked (refused when the head
    // is tied elsewhere or the link would close a circle); a head kept as a
    // record is remembered by id.
    void ResolveReference(CScoreObject* object) override;
    bool KeepsStoredIds() const override;
    void WriteBody(CENFWriter& writer) override;
    void DropLinks() override;

protected:
    CLongChunk* MakePiece(DWORD id) override;

private:
    // The pending row of the two head ids.
    static constexpr std::size_t kNoteRow = 2;

    // Whether the head may take this tie at that end.
    bool CanLink(const CNoteChunk& note, int index) const;
    void JoinMidi();
    void UnjoinMidi(CNoteChunk& endNote);

    std::array<CNoteChunk*, 2> m_notes{};
    // Ids of heads kept as records (no class of their own), written back.
    std::array<DWORD, 2> m_keptNoteIds{};
    bool m_below = true;
    double m_startFactor = 1.2;
    double m_endFactor = 0.2;
};

} // namespace ov
