#pragma once

// CStaffPositionRecord: where one staff of a part stands in a system line,
// kept in the score's staff-position pool (see CRecordPool) by the line:
// the staff, its staff row (none when the staff is hidden in the line), the
// line, the vertical offset of the staff's middle in the line (layout
// units) and the marker rectangle the drawing fills in device units.
// GUI thread.

#include "Mac/MacMFC/Rect.h"
#include "Score/PageLayout/Pages/RecordPoolTypes.h"

namespace ov {

class CENFStaff;
class CENFSystem;
class CStaff;

class CStaffPositionRecord {
public:
    CStaff* GetStaff() const { return m_pStaff; }
    void SetStaff(CStaff* staff) { m_pStaff = staff; }
    CENFStaff* GetRow() const { return m_pRow; }
    void SetRow(CENFStaff* row) { m_pRow = row; }
    CENFSystem* GetLine() const { return m_pLine; }
    void SetLine(CENFSystem* line) { m_pLine = line; }
    int GetOffsetX() const { return m_offsetX; }
    int GetOffsetY() const { return m_offsetY; }
    void SetOffsetY(int offset) { m_offsetY = offset; }
    const CRect& GetMarkerRect() const { return m_markerRect; }
    void SetMarkerRect(const CRect& rect) { m_markerRect = rect; }
    CStaffPositionPool* GetPool() const { return m_pPool; }
    int GetIndex() const { return m_index; }

private:
    friend class CRecordPool<CStaffPositionRecord>;

    void Init(CStaffPositionPool* pool, int index)
    {
        m_pPool = pool;
        m_index = index;
    }
    // The line keeps the index and forgets it itself.
    void Detach() {}

    CStaff* m_pStaff = nullptr;
    CENFStaff* m_pRow = nullptr;
    CENFSystem* m_pLine = nullptr;
    CStaffPositionPool* m_pPool = nullptr;
    int m_index = -1;
    int m_offsetX = 0;
    int m_offsetY = 0;
    CRect m_markerRect;
};

} // namespace ov
