#pragma once

// CGlissChunkData: a glissando (kind 'gli-'): a straight line that joins two
// note heads and slides between their pitches in playback. It names its
// heads directly (its marker ids are stored as 0), lives in its staff's span
// list and has one piece (CGlissChunk, 'gli~', never written) in every
// measure from the start head's measure to the end head's. Each head keeps
// its outgoing or incoming glissando link back. In playback the heads form
// a CMidiGlissando note group.
//
// Created empty (COpLongChunkCreate) and completed by two associations
// (COpLongChunkAssociate), which AssociateWithSpan applies. GUI thread, or the
// worker thread that builds a score no view shows yet.

#include "Score/Chunks/Notes/NoteSpanLink.h"
#include "Score/Spans/LongChunk.h"
#include "Score/Spans/LongChunkData.h"
#include "Score/Spans/SpanNoteGroup.h"

#include <array>

namespace ov {

class CNoteChunk;
class CPasteAssociationsMap;

class CGlissChunkData : public CLongChunkData, public INoteSpan {
public:
    static constexpr UINT kInsertGlissandoStep = 44079;
    static constexpr UINT kDeleteGlissandoStep = 44080;
    // How far a piece's box reaches past the line's ends, vertically (half
    // a step: the pen's width).
    static constexpr int kBoxMargin = 128;

    // The line's ends for a piece in a box: x in layout units, y vertical
    // codes.
    struct SLine {
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
    };

    // No heads; the layout's factors 1.3 and 0.3.
    explicit CGlissChunkData(DWORD id);
    // The end head and then the start head lose their links; the base
    // destroys the pieces; the MIDI group is deleted.
    ~CGlissChunkData() override;

    // --- The heads ---
    DWORD GetSpanId() const override { return GetId(); }
    CNoteChunk* GetStartNote() const override { return m_notes[0]; }
    CNoteChunk* GetEndNote() const override { return m_notes[1]; }
    void ForgetNote(CNoteChunk& note) override;
    bool NamesNote(DWORD noteId, bool asEnd) const override;
    // The association step: with a start head the head becomes the end head
    // (its incoming link set), else the start head (its outgoing link set);
    // its MIDI note joins the group. False, changing nothing, when both
    // heads are there or the head is the start head.
    bool AddGlissNote(CNoteChunk& note);
    // The deassociation step: the start or end head that is the head loses
    // its link and its MIDI note leaves the group.
    void RemoveGlissNote(CNoteChunk& note);

    // --- Layout ---
    double GetStartFactor() const { return m_startFactor; }
    double GetEndFactor() const { return m_endFactor; }
    int GetTotalLength() const { return m_totalLength; }
    // The line drawn in a piece's box (page x) for its row's line spacing.
    SLine GetDrawnLine(const CLongChunk& piece, int left, int right, int lineSpacing) const;

    // --- Edits ---
    // The group emptied, then the MIDI notes of the start and end head; the
    // group's measures are performed again.
    void RefreshMidi();
    // Deleted when its heads lie in two staves; moved into the staff of both
    // heads when that is not its own. Nothing without both.
    void FollowStaff(COperationRecorder& recorder);
    // A new glissando in the staff joining the heads the map knows for this
    // one's heads. The new glissando, or none.
    CGlissChunkData* PasteInto(CStaff& staff, COperationRecorder& recorder, const CPasteAssociationsMap& map);

    // --- Span data ---
    // Pieces from the start head's measure to the end head's when both are
    // there, then the layout; without them no pieces.
    void RebuildChunks() override;
    // The first piece starts at the start head's stem, the last ends at the
    // end head's; the total length (at least 1) and the factors from the
    // heads' head-left flags.
    void UpdateGeometry() override;
    bool IsComplete() const override;
    bool IsIncluded() const override;
    // The own flag from the heads: each selected head becomes included;
    // answers whether both heads are included.
    bool IncludeIfSelected() override;
    // "Delete glissando": the end and start heads deassociated, then the
    // span deleted. True.
    bool Delete(COperationRecorder& recorder, int flag) override;
    // The start head's voice, -1 without.
    int GetVoice() const override;
    bool AssociateWithSpan(CChunk& chunk) override;
    bool DeassociateFromSpan(CChunk& chunk) override;

    // Span body, start and end head ids.
    void PrepareRead() override;
    void ReadBody(CENFReader& reader) override;
    // A 'note' named as start or end head is linked; any other object named
    // there makes the load fail.
    void ResolveReference(CScoreObject* object) override;
    void WriteBody(CENFWriter& writer) override;
    void DropLinks() override;

private:
    static constexpr std::size_t kNoteRow = 2;

    void SetNote(std::size_t index, CNoteChunk* note);

    std::array<CNoteChunk*, 2> m_notes{};
    double m_startFactor = 1.3;
    double m_endFactor = 0.3;
    int m_totalLength = 1;
    CSpanNoteGroup m_midiGroup;
};

// CGlissChunk: the piece of a glissando in one measure (kind 'gli~'); made
// and owned by its data. Its pick id and voice are the data's; it has no
// command, no tool and no hit areas.
class CGlissChunk : public CLongChunk {
public:
    CGlissChunk(DWORD id, CGlissChunkData* glissando);

    CGlissChunkData* GetGlissando() const;

    int GetVoice() const override;
    // The straight line of width 2, clipped to the box.
    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;
    bool Delete(COperationRecorder& recorder) override;
    // From the piece's start to its end, at the fixed heights.
    void RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes) override;
    void RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box) override;
};

// Creates a glissando under the id in the staff and associates the start
// head and then the end head (recorded with an undo history). The caller
// opens the step. The glissando, or none when the staff refuses it.
CGlissChunkData* CreateGlissandoSpan(COperationRecorder& recorder, CStaff& staff, DWORD id, CNoteChunk& start,
                                     CNoteChunk& end);

} // namespace ov
