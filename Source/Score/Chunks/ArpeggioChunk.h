#pragma once

// CArpeggioChunk: the wavy line beside a chord (kind 'arpg') that rolls the
// chord's notes in playback. It lives in its vertical event's arpeggio slot
// (not in a measure's chunk list) and is written by its event. An arpeggio
// that runs through several staves is a chain, one arpeggio per staff, each
// linked to the one in the staff above and the one below (A.below = B
// exactly when B.above = A; a chain never closes on itself). The lowest of a
// chain draws the whole line; the highest performs the roll of all of its
// notes (a CMidiArpeggio note group).
//
// The extent (top and bottom staff-position codes, compared as plain
// numbers with their selector bits) limits the rolled notes where the chain
// does not continue. Walks along a chain never take more steps than the
// part has staves.
//
// Edits take a COperationRecorder: with an undo history they perform
// COpArpeggioIns, COpArpeggioDel, COpArpeggioProperty,
// COpArpeggioChangePitches and COpArpeggioConnect, whose apply steps are the
// direct setters here. GUI thread, or the worker thread that builds a score
// no view shows yet.

#include "Mac/MacMFC/Rect.h"
#include "Score/Chunks/Chunk.h"
#include "Score/Spans/SpanNoteGroup.h"

#include <vector>

namespace ov {

class CNoteChunk;
class CStaff;

class CArpeggioChunk : public CChunk {
public:
    static constexpr int kRollUp = 0;
    static constexpr int kRollDown = 1;
    static constexpr int kDefaultTop = 0x7fffffff;
    static constexpr int kDefaultBottom = 0;
    static constexpr UINT kCommand = 16556;
    static constexpr UINT kInsertStep = 44118;
    static constexpr UINT kDeleteStep = 44119;
    static constexpr UINT kPropertiesStep = 44163;
    // The setting of the default spread, and its registered default.
    static constexpr UINT kSpreadSetting = 1062;
    static constexpr int kDefaultSpread = 32;
    // Handles of the top and the bottom end.
    static constexpr int kHandleTop = 0;
    static constexpr int kHandleBottom = 1;
    static constexpr int kHitAreaKind = 1;
    // Drawing flag of an arpeggio whose line comes from the staff above.
    static constexpr DWORD kContinuedFlag = 8;

    // No links, no event, the full extent, the spread of setting 1062.
    CArpeggioChunk(DWORD id, int type);
    // The event's slot is cleared; the linked arpeggios lose their links to
    // this one and recompute their notes; the MIDI group is deleted.
    ~CArpeggioChunk() override;

    // --- Structure ---
    int GetType() const { return m_type; }
    CArpeggioChunk* GetAbove() const { return m_pAbove; }
    CArpeggioChunk* GetBelow() const { return m_pBelow; }
    CVerticalEventChunk* GetVerticalEvent() const { return m_pEvent; }
    int GetTop() const { return m_top; }
    int GetBottom() const { return m_bottom; }
    int GetSpread() const { return m_spread; }
    // The event takes the arpeggio into its slot; the notes follow.
    // False, changing nothing, when the event holds another arpeggio.
    bool SetVerticalEvent(CVerticalEventChunk* event);
    // What COpArpeggioConnect applies: other becomes the arpeggio below
    // (none unlinks); with both the former partners lose their links to
    // these two and other takes this as its arpeggio above; each changed
    // arpeggio recomputes its notes. False, changing nothing, when other
    // is this arpeggio or lies above it in the chain.
    bool Link(CArpeggioChunk* other, bool both);
    // Records the link of lower below upper (COpArpeggioConnect).
    static bool LinkRecorded(CArpeggioChunk& upper, COperationRecorder& recorder, CArpeggioChunk& lower);
    // Records the unlinking of other, the arpeggio above or below.
    bool UnlinkRecorded(COperationRecorder& recorder, CArpeggioChunk& other);
    // What COpArpeggioChangePitches applies: the extent, then the notes.
    void SetExtent(int top, int bottom);
    static bool SetExtentRecorded(CArpeggioChunk& arpeggio, COperationRecorder& recorder, int top, int bottom);
    // What COpArpeggioProperty applies: the spread (0 to 255), passed on
    // along the chain; the highest arpeggio refreshes its group and the
    // MIDI measure of its event.
    void SetSpread(int spread);
    static bool SetSpreadRecorded(CArpeggioChunk& arpeggio, COperationRecorder& recorder, int spread);
    // Records COpArpeggioIns on the event under a new id and answers the
    // arpeggio the event now holds, or none.
    static CArpeggioChunk* InsertArpeggio(COperationRecorder& recorder, CVerticalEventChunk& event, int type);
    // What COpArpeggioDel applies: the event forgets the arpeggio, its
    // group is emptied; with destroy it is deleted.
    void Detach(bool destroy);

    // --- Chain ---
    // The most steps a walk along the chain takes: the part's staff count
    // (1 without a part).
    int GetChainLimit() const;
    // The highest (lowest) arpeggio of the chain.
    CArpeggioChunk* GetHighest();
    CArpeggioChunk* GetLowest();
    // Whether every column of the chain accepts the position, and the
    // move of every column of the chain to it.
    bool ChainCanMove(int position) const override;
    bool ChainMove(COperationRecorder& recorder, int position) override;
    // The widest chord of this arpeggio's event and those of the chain above
    // (up) and below (down), in quarter head widths, plus 2.
    int ChainWidth(bool up, bool down) const;

    // --- Playback ---
    // The heads of the event's stems it rolls: those within the extent, or
    // beyond it on a side where the chain continues.
    std::vector<CNoteChunk*> GetRolledNotes() const;
    // The rolled heads of the whole chain from the top down.
    std::vector<CNoteChunk*> GetChainNotes();
    // The group emptied and filled with the rolled notes, then refreshed.
    void RecomputeNotes();
    // The ticks a chord whose shortest note lasts shortestTicks is rolled
    // over: shortestTicks x spread / 128.
    int GetRollTicks(int shortestTicks) const;

    // --- Page view ---
    // The box left of the chord at x for the row's line spacing s: it ends
    // e = (9s/8 x ChainWidth) / 4 left of x and is 9s/8 wide, from one step
    // below the bottom up to one step above the top; the anchor is its right
    // edge.
    CRect GetArpeggioBox(int x, int lineSpacing) const;
    void RegisterArpeggioBoxes(CChunkBoxPool& pool, int x, int lineSpacing, std::vector<int>& rowBoxes);
    // Handle 0 at the top without an arpeggio above, handle 1 at the bottom
    // without one below, each in the middle of the box.
    void RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box) override;
    // A drag of a handle records the extent reaching y.
    void MoveTo(CChunkHitArea* hitArea, int x, int y, COperationRecorder& recorder) override;
    // The lowest arpeggio of a chain draws the line from the highest one's
    // top to its own bottom; with extra the one below draws instead.
    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;
    // "Delete arpeggio" with the whole chain; true.
    bool Delete(COperationRecorder& recorder) override;
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;
    UINT GetCommandId() const override { return kCommand; }
    using CChunk::GetCommandId;
    // The whole chain is selected and deselected together.
    void Select() override;
    void Deselect() override;
    // A copy on the event with this extent and spread, noted in the map;
    // linked to the copies of its partners already pasted.
    void PasteInto(CVerticalEventChunk& event, int slot, COperationRecorder& recorder,
                   CPasteAssociationsMap& map) override;

    // --- Record ---
    // Event, above and below ids, type, top, bottom, spread.
    void PrepareRead() override;
    void ReadBody(CENFReader& reader) override;
    // The 'vert' of the stored event id becomes the event, refused unless
    // it names this arpeggio in return; the 'arpg' of
    // the stored above (below) id the link above (below), refused unless
    // that one names this arpeggio below (above) in return and the chain
    // stays open.
    void ResolveReference(CScoreObject* object) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;
    void DropLinks() override;

private:
    static constexpr std::size_t kLinkRow = 1;

    // Delete: this arpeggio and, through at most steps links, its partners.
    void DeleteWithPartners(COperationRecorder& recorder, int steps);
    // Whether other lies above this one in the chain.
    bool HasAbove(const CArpeggioChunk& other) const;
    CStaff* GetStaff() const;

    int m_type;
    CArpeggioChunk* m_pAbove = nullptr;
    CArpeggioChunk* m_pBelow = nullptr;
    CVerticalEventChunk* m_pEvent = nullptr;
    int m_top = kDefaultTop;
    int m_bottom = kDefaultBottom;
    int m_spread;
    CSpanNoteGroup m_midiGroup;
};

} // namespace ov
