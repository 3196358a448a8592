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
// the pool of the last index it was given and hands every index back when it
// is destroyed.

#include "Score/ScoreObject.h"

#include <vector>

namespace ov {

class CENFWriter;
class IChunkRecordPool;

class CChunk : public CScoreObject {
public:
    CChunk(DWORD kind, DWORD id);
    // Releases every box (the record forgets the chunk first) and every hit
    // area back to its pool.
    ~CChunk() override;

    // Prepares the pending rows (PrepareRead); the base reads no bytes.
    void ReadBody(CENFReader& reader) override;

    virtual bool IsHidden() const;
    virtual void SetHiddenState(bool hidden);
    // The id the page view picks the chunk by; a per-measure span piece
    // answers its span data's id.
    virtual DWORD GetPickId() const;

    // Remembers the pool and appends the index to the hit-area list.
    virtual void AddHitArea(IChunkRecordPool* pool, int index);
    // Removes every entry equal to index; with release the pool clears the
    // record and frees the index.
    virtual void RemoveHitArea(int index, bool release);
    // When the box list holds index: removes every entry equal to it, makes
    // the record forget the chunk and, with release, clears the record and
    // frees the index. An index the chunk does not hold changes nothing.
    virtual void RemoveBox(int index, bool release);
    // Empties the box list without touching the pool.
    virtual void ClearBoxList();
    // Remembers the pool and appends the index to the box list; the first
    // box is the chunk's main box.
    virtual void AddBox(IChunkRecordPool* pool, int index);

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

    const std::vector<int>& GetBoxList() const { return m_boxes; }
    const std::vector<int>& GetHitAreaList() const { return m_hitAreas; }

private:
    std::vector<int> m_boxes;
    std::vector<int> m_hitAreas;
    BYTE m_hidden = 0;
    IChunkRecordPool* m_pBoxPool = nullptr;
    IChunkRecordPool* m_pHitAreaPool = nullptr;
};

} // namespace ov
