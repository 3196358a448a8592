#pragma once

// CChunk: the base of every notation object that a measure, a system or a
// staff holds (notes, stems, rests, vertical events, clefs, signatures,
// barlines, marks, texts, MIDI event chunks, span pieces and markers). It
// adds to the score object the chunk's drawing boxes and hit areas, kept as
// indices into record pools of the score, a hidden flag, and the operations
// through which the model, the file reader and writer and the page view
// treat every chunk alike.
//
// The pools belong to the score and outlive its chunks; a chunk remembers
// the pool of the last index it was given and releases every record it
// holds when it is destroyed (the records leave their staff rows too).

#include "Score/Chunks/AccidentalState.h"
#include "Score/PageLayout/Pages/RecordPoolTypes.h"
#include "Score/ScoreObject.h"

#include <vector>

namespace ov {

class CChunkBox;
class CChunkHitArea;
class CDurationChunk;
class CENFStaff;
class CENFWriter;
class COperationRecorder;
class CPaletteManager;
class CPasteAssociationsMap;
class CScoreDrawContext;
class CVerticalEventChunk;

class CChunk : public CScoreObject {
public:
    CChunk(DWORD kind, DWORD id);
    // Releases every box and every hit area (each record forgets the chunk
    // first).
    ~CChunk() override;

    // Prepares the pending rows (PrepareRead); the base reads no bytes.
    void ReadBody(CENFReader& reader) override;
    CChunk* AsChunk() override { return this; }
    // The chunk as a duration chunk (stem, rest, tablature stem), else
    // none: the answer of a dynamic_cast without its run-time type search,
    // which the stacking and linking of every column of a long score cannot
    // afford.
    virtual CDurationChunk* AsDurationChunk() { return nullptr; }
    virtual const CDurationChunk* AsDurationChunk() const { return nullptr; }

    // Old-file reader: the owner the chunk is read with (pending row 0),
    // after the class has made its pending rows.
    void SetOwnerId(DWORD id);

    virtual bool IsHidden() const;
    virtual void SetHiddenState(bool hidden);
    // The id the page view picks the chunk by; a per-measure span piece
    // answers its span data's id.
    virtual DWORD GetPickId() const;
    // The highlight the page view shows while a selection is pending.
    virtual bool IsHighlighted() const;
    virtual void SetHighlight();
    virtual void ClearHighlight();

    // Remembers the pool and appends the index to the hit-area list.
    virtual void AddHitArea(CChunkHitAreaPool* pool, int index);
    // Removes every entry equal to index; with release the record forgets
    // the chunk and is released.
    virtual void RemoveHitArea(int index, bool release);
    // When the box list holds index: removes every entry equal to it, makes
    // the record forget the chunk and, with release, clears the record and
    // frees the index (the box leaves its row). An index the chunk does not
    // hold changes nothing.
    virtual void RemoveBox(int index, bool release);
    // Empties the box list without touching the pool.
    virtual void ClearBoxList();
    // Remembers the pool and appends the index to the box list; the first
    // box is the chunk's main box.
    virtual void AddBox(CChunkBoxPool* pool, int index);

    // Moves the chunk by a drag of one of its hit areas to (x, y); the base
    // cannot be dragged and does nothing.
    virtual void MoveTo(CChunkHitArea* hitArea, int x, int y, COperationRecorder& recorder);
    // Adds the chunk's hit areas for the box to the staff row's list; the
    // base has none.
    virtual void RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box);
    // Draws the chunk into the box; every concrete class draws itself, the
    // base draws nothing.
    virtual void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra);
    // Deletes the chunk as a recorded edit; the base deletes nothing and
    // answers false.
    virtual bool Delete(COperationRecorder& recorder);
    // Moves the chunk to the voice as a recorded edit; the base has no voice.
    virtual void SetVoice(COperationRecorder& recorder, int voice);

    // Whether the chunk reacts to the current insertion or selection tool;
    // the base does not.
    virtual bool MatchesTool(DWORD toolFlags, UINT command, int mode) const;
    // The palette command that stands for the chunk's symbol; 0 for none.
    virtual UINT GetCommandId() const;
    // Further palette commands the chunk answers to (notes, rests and
    // stems); 0 in the base.
    virtual UINT GetCommandId2(const CPaletteManager& tools) const;
    virtual UINT GetCommandId3(const CPaletteManager& tools) const;
    virtual UINT GetCommandId4(const CPaletteManager& tools) const;
    virtual UINT GetCommandId5(const CPaletteManager& tools) const;

    // The chunk's main drawing box, the first of its box list, or none.
    // The record's address is valid until the next box is taken.
    CChunkBox* GetHitArea() const;
    // The first of the chunk's boxes in the staff row (the first box when no
    // row is given), or none.
    CChunkBox* FindBox(const CENFStaff* row) const;
    // Draws every box in list order, each in its own staff row, the boxes of
    // the given row (all of them when none is given) as the active row.
    void DrawBoxes(CScoreDrawContext& dc, const CENFStaff* row, DWORD stateFlags, int extra);
    // Draws only the boxes in the row, as the active row when it is one.
    void DrawBoxesInRow(const CENFStaff* row, CScoreDrawContext& dc, const CENFStaff* activeRow, DWORD stateFlags,
                        int extra);

    // False for a chunk that holds nothing it should (a stem without notes).
    virtual bool HasContent() const;
    // The chunk's voice; -1 for none.
    virtual int GetVoice() const;
    // A chunk held by this one with the id; none in the base.
    virtual CChunk* FindChild(DWORD id);
    // True for single symbols placed in a measure.
    virtual bool IsSingleSymbol() const;
    // When true, a drag converts the mouse position within the chunk's own
    // measure, otherwise within the whole staff row.
    virtual bool IsMeasureAnchored() const;

    // The chunk's record (head, WriteBody, closed length), then the records
    // of what it holds (WriteChildren). With includedOnly a class writes only
    // the children whose included mark is set.
    virtual void WriteRecord(CENFWriter& writer, bool includedOnly);
    // Whether the chunk is written to files at all: false for what is
    // rebuilt from its owners (span pieces, proxies of other staves), which
    // its measure then leaves out of its chunk list as well.
    virtual bool IsSaved() const;
    virtual void WriteChildren(CENFWriter& writer, bool includedOnly);
    // Makes the pending rows exactly three (extra rows dropped, missing rows
    // added empty); subclasses then size the rows they fill.
    virtual void PrepareRead();
    // Whether the chunk moves with the selection: its selected mark.
    virtual bool MovesWithSelection();
    // True for span start and end markers and pedal steps.
    virtual bool IsSpanMarker() const;
    // The record body; the base writes nothing.
    virtual void WriteBody(CENFWriter& writer, bool includedOnly);

    // What the measure's timing asks of a voice chunk (a note stem, rest or
    // tablature stem in a slot of a vertical event); other chunks keep the
    // base answers.
    // The length in ticks (43008 per quarter note); without full, less the
    // ticks grace columns borrowed from it. 0 in the base.
    virtual int GetDurationTicks(bool full) const;
    // The note value: 1 double whole, 2 whole, 3 half ... 9; 0 in the base.
    virtual int GetDurationCode() const;
    // The ticks grace columns take from the chunk; the base keeps none.
    virtual void SetGraceBorrow(int ticks);
    // The columns of the stems of the chunk's beam, in beam order; empty
    // when it is not beamed (the base).
    virtual std::vector<CVerticalEventChunk*> GetBeamColumns() const;
    // A note stem applies the accidentals of its notes that lie on the
    // staff of the selector (0x80000 own, 0x200000 above, 0x10000 below)
    // to the state, then, with UpdateVoicePitches, lets those notes take their
    // pitches from the pitch context of their column; other chunks hold no
    // notes and change nothing.
    virtual void ApplyVoiceAccidentals(AccidentalState& state, int selector);
    virtual void UpdateVoicePitches(int selector);
    // The note heads the chunk holds; 0 in the base.
    virtual int CountNotes() const;
    // The room the chunk's accidentals take left of its notes, in quarter
    // head widths; 0 in the base.
    virtual int GetAccidentalExtent() const;
    // Whether a note head of the chunk is tied forward or backward; false
    // in the base.
    virtual bool HasTies() const;
    // Pastes a copy of the chunk into the column: a voice into the slot, an
    // arpeggio (slot -1) as the column's arpeggio; the copy is noted in the
    // map. The base pastes nothing.
    virtual void PasteInto(CVerticalEventChunk& event, int slot, COperationRecorder& recorder,
                           CPasteAssociationsMap& map);

    // What a vertical event asks of its arpeggio, which keeps the chords
    // of a chain of arpeggios (one per staff) in one column: whether every
    // column of the chain accepts the position, and the move of every
    // column of the chain to it (false when the chunk moved nothing). A
    // chunk that links no chain accepts every position and moves nothing.
    virtual bool ChainCanMove(int position) const;
    virtual bool ChainMove(COperationRecorder& recorder, int position);

    const std::vector<int>& GetBoxList() const { return m_boxes; }
    // The pool the box list indexes; none before the first box.
    CChunkBoxPool* GetBoxPool() const { return m_pBoxPool; }
    const std::vector<int>& GetHitAreaList() const { return m_hitAreas; }

private:
    std::vector<int> m_boxes;
    std::vector<int> m_hitAreas;
    BYTE m_hidden = 0;
    BYTE m_highlighted = 0;
    CChunkBoxPool* m_pBoxPool = nullptr;
    CChunkHitAreaPool* m_pHitAreaPool = nullptr;
};

} // namespace ov
