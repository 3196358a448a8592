#pragma once

// CChunkBox: a drawing box, the rectangle a chunk occupies in a staff row
// (CENFStaff). The row draws its chunks through their boxes, the mouse picks
// chunks by box and the rubber band selects by box. Boxes live in the
// score's box pool and are addressed by index (see CRecordPool); the row
// keeps them in its three box lists, the chunk in its box list.
//
// x is in layout units relative to the row's left x; y is a vertical
// position code: a staff step with its row selector, shifted left by 8
// (CScoreDrawContext). GUI thread.

#include "Mac/MacMFC/Rect.h"
#include "Mac/MacMFC/WinTypes.h"
#include "Score/PageLayout/Pages/RecordPoolTypes.h"

#include <vector>

namespace ov {

class CChunk;
class CENFStaff;
class CScoreDrawContext;

class CChunkBox {
public:
    // Flags.
    static constexpr int kFirst = 0x4; // barline box at a line's start
    static constexpr int kLast = 0x8; // barline box at a line's end
    static constexpr int kVerticalEvent = 0x10;
    static constexpr int kBarline = 0x20;
    static constexpr int kRepeatStart = 0x40; // repeat-start part of a barline box
    static constexpr int kMarksAbove = 0x200; // the marks (fermata) above a chunk
    static constexpr int kMarksBelow = 0x400; // the marks (fermata) below a chunk

    // Stores the rectangle (normalised), the chunk and the anchor, then
    // registers the box with the chunk. The caller puts the index into one
    // of the row's box lists and adds the flags.
    void Set(CChunk* chunk, int x1, int y1, int x2, int y2, int anchor);
    // Grows the rectangle to include the other (an empty rectangle takes
    // the other's place).
    void Include(const CRect& rect);
    // Stores the chunk; a chunk (not none) registers the box.
    void SetChunk(CChunk* chunk);
    // Stops referring to the chunk; nothing else changes.
    void ForgetChunk() { m_pChunk = nullptr; }

    // Draws the chunk in the box with the state flags, which gain 1 for a
    // selected chunk, 2 for a highlighted one and 0x10 for a hidden one.
    // Nothing is drawn without a chunk, or when a clip rectangle (box
    // space) is given and the box does not intersect it.
    void Draw(CScoreDrawContext& dc, UINT stateFlags, const CRect* clip, int extra);
    // The lyrics of a vertical event's box, with the boxes of the columns
    // before and after it in the row (none at the ends); nothing for other
    // chunks.
    void DrawVerticalEvent(CScoreDrawContext& dc, const CChunkBox* previous, const CChunkBox* next) const;
    // The chunk's own drawing of all its boxes (every row).
    void DrawChunk(CScoreDrawContext& dc, const CENFStaff* row, UINT stateFlags, int extra);
    // The line spacing of the box's row; 0 without a row.
    int GetLineSpacing() const;
    void SetHighlight();
    void ClearHighlight();
    // The chunk's answer; false without a chunk.
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const;
    // Whether the rectangle's centre lies within the box widened on each
    // side by half the rectangle's width and heightened by half its height.
    bool Intersects(const CRect& rect) const { return Intersects(m_rect, rect); }
    // The same test for any box rectangle.
    static bool Intersects(const CRect& box, const CRect& rect);
    // Whether the box's vertical centre lies below y.
    bool IsAbove(int y) const;
    // The chunk's hit areas for this box, appended to the row's list; not
    // for a box without a row, nor for a barline on an ossia row.
    void RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas);

    // min(width, 65535) x min(height, 65535): the order in which a row
    // picks its boxes.
    unsigned GetArea() const;

    const CRect& GetRect() const { return m_rect; }
    CChunk* GetChunk() const { return m_pChunk; }
    CENFStaff* GetRow() const { return m_pRow; }
    void SetRow(CENFStaff* row) { m_pRow = row; }
    CChunkBoxPool* GetPool() const { return m_pPool; }
    int GetIndex() const { return m_index; }
    int GetAnchor() const { return m_anchor; }
    int GetFlags() const { return m_flags; }
    void SetFlags(int flags) { m_flags = flags; }
    void AddFlags(int flags) { m_flags |= flags; }

private:
    friend class CRecordPool<CChunkBox>;

    void Init(CChunkBoxPool* pool, int index);
    // On release: the chunk lets the box go (without releasing it) and the
    // row takes it out of its lists.
    void Detach();

    CRect m_rect;
    CENFStaff* m_pRow = nullptr;
    CChunk* m_pChunk = nullptr;
    CChunkBoxPool* m_pPool = nullptr;
    int m_index = -1;
    int m_anchor = 0;
    int m_flags = 0;
};

} // namespace ov
