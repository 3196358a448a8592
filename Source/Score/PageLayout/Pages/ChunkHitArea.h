#pragma once

// CChunkHitArea: a handle of one of a chunk's editable points (a slur's
// control points, a beam's ends, a hairpin's ends) in a staff row. The
// shape-editing tool shows the handles and a drag moves them. Hit areas
// live in the score's hit-area pool and are addressed by index (see
// CRecordPool); the row and the chunk keep their indices.
//
// x is in layout units relative to the row's left x, y a vertical position
// code (CScoreDrawContext). GUI thread.

#include "Mac/MacMFC/WinTypes.h"
#include "Score/PageLayout/Pages/RecordPoolTypes.h"

namespace ov {

class CChunk;
class CENFStaff;
class COperationRecorder;

// Identifies the same handle after a row's hit areas were built again.
struct CHitAreaKey {
    DWORD chunkId = 0;
    int subKind = 0;
    int kind = 0;

    bool operator==(const CHitAreaKey& other) const
    {
        return chunkId == other.chunkId && subKind == other.subKind && kind == other.kind;
    }
    bool operator!=(const CHitAreaKey& other) const { return !(*this == other); }
};

class CChunkHitArea {
public:
    // Flag: the point moves in row coordinates (the chunk's move gets x
    // relative to the row).
    static constexpr int kRowCoordinates = 0x2;

    // Stores the point, the chunk's category of the handle (sub-kind), the
    // chunk and its number of the point (kind), then registers the hit area
    // with the chunk.
    void Set(int x, int y, int subKind, CChunk* chunk, int kind);
    // Makes this hit area and the one at partnerIndex each other's partner;
    // earlier partners of either are unpaired.
    void Pair(int partnerIndex);
    // The partner's record, or none.
    CChunkHitArea* GetPartner() const;
    CHitAreaKey GetKey() const;
    // Stops referring to the chunk; nothing else changes.
    void ForgetChunk() { m_pChunk = nullptr; }

    // A drag of the handle starts: a span piece's span data learns that a
    // shape edit begins.
    void BeginShapeDrag();
    // Moves the chunk's point to x (layout units of the page, as the row's
    // left x) and y (position code): in row coordinates with the flag set,
    // else within the chunk's own measure for a measure-anchored chunk,
    // else within the row's measure under x. Nothing without a chunk or
    // row, or when x finds no measure. A span piece's move runs inside a
    // shape edit of its span data; when the edit ends, the pieces may be
    // rebuilt, destroying the chunk and releasing this hit area.
    void MoveTo(int x, int y, COperationRecorder& recorder);
    // MoveTo (own x + dx, own y + dy).
    void MoveBy(int dx, int dy, COperationRecorder& recorder);
    // A drag to (x, y): a chunk that moves with the selection has the row
    // move the same handle of every selected chunk by the drag's distance;
    // any other chunk moves this handle alone.
    void Drag(int x, int y, COperationRecorder& recorder);

    CChunkHitAreaPool* GetPool() const { return m_pPool; }
    int GetIndex() const { return m_index; }
    CENFStaff* GetRow() const { return m_pRow; }
    void SetRow(CENFStaff* row) { m_pRow = row; }
    CChunk* GetChunk() const { return m_pChunk; }
    int GetKind() const { return m_kind; }
    int GetSubKind() const { return m_subKind; }
    int GetPartnerIndex() const { return m_partner; }
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetFlags() const { return m_flags; }
    void SetFlags(int flags) { m_flags = flags; }
    // A span handle's vertical offset from the span's end, which a drag
    // of the handle takes off its x.
    int GetHandleOffset() const { return m_handleOffset; }
    void SetHandleOffset(int offset) { m_handleOffset = offset; }
    // Where the handle was drawn last, device units.
    int GetDeviceX() const { return m_deviceX; }
    int GetDeviceY() const { return m_deviceY; }
    void SetDevicePosition(int x, int y)
    {
        m_deviceX = x;
        m_deviceY = y;
    }

private:
    friend class CRecordPool<CChunkHitArea>;

    void Init(CChunkHitAreaPool* pool, int index);
    // On release: the chunk lets it go (without releasing it), the row
    // takes it out of its list, a partner is unpaired.
    void Detach();
    void Unpair();

    CChunkHitAreaPool* m_pPool = nullptr;
    int m_index = -1;
    CENFStaff* m_pRow = nullptr;
    CChunk* m_pChunk = nullptr;
    int m_kind = 0;
    int m_subKind = 0;
    int m_partner = -1;
    int m_x = 0;
    int m_y = 0;
    int m_flags = 0;
    int m_handleOffset = 0;
    int m_deviceX = 0;
    int m_deviceY = 0;
};

} // namespace ov
