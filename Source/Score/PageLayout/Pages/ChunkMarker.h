#pragma once

// CChunkMarker: a velocity or tempo marker of a staff row, the graphical
// controller drawn over a note's velocity or a tempo change. Markers live in
// the score's two marker pools and are addressed by index (see CRecordPool);
// the row keeps them in its velocity-marker and tempo-marker lists. The
// rectangle is in box space (CChunkBox). GUI thread.

#include "Mac/MacMFC/Rect.h"
#include "Score/PageLayout/Pages/RecordPoolTypes.h"

namespace ov {

class CChunk;
class CENFStaff;

class CChunkMarker {
public:
    const CRect& GetRect() const { return m_rect; }
    CChunk* GetChunk() const { return m_pChunk; }
    CENFStaff* GetRow() const { return m_pRow; }
    void SetRow(CENFStaff* row) { m_pRow = row; }
    CChunkMarkerPool* GetPool() const { return m_pPool; }
    int GetIndex() const { return m_index; }
    int GetAnchor() const { return m_anchor; }
    // The chunk the marker stands for, its rectangle and anchor x (box
    // space).
    void Set(CChunk* chunk, const CRect& rect, int anchor)
    {
        m_pChunk = chunk;
        m_rect = rect;
        m_anchor = anchor;
    }

private:
    friend class CRecordPool<CChunkMarker>;

    void Init(CChunkMarkerPool* pool, int index)
    {
        m_pPool = pool;
        m_index = index;
    }
    // Markers are known only to their row, which forgets them itself.
    void Detach() {}

    CRect m_rect;
    CENFStaff* m_pRow = nullptr;
    CChunk* m_pChunk = nullptr;
    CChunkMarkerPool* m_pPool = nullptr;
    int m_index = -1;
    int m_anchor = 0;
};

} // namespace ov
