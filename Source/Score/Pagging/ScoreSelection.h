#pragma once

// CScoreSelection: what is selected in a score page view: the drawing boxes
// picked on the page, the chunks, the measures, the rubber band the
// selection was made from and the rectangle it covered. The lists refer to
// objects the score and its pages own; the selection owns none of them and
// is rebuilt after every layout. Its ScoreContext owns it. GUI thread only.

#include "Mac/MacMFC/Rect.h"

#include <vector>

namespace ov {

class CChunk;
class CChunkBox;
class CMeasure;
class CSelectionRect;

class CScoreSelection {
public:
    // State numbers.
    static constexpr int kStateNew = 0;
    static constexpr int kStateFinished = 1; // finished by a left-button drag
    static constexpr int kStateRubberBand = 2; // finished by a right-button rubber band

    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }

    std::vector<CChunkBox*>& GetBoxes() { return m_boxes; }
    const std::vector<CChunkBox*>& GetBoxes() const { return m_boxes; }
    std::vector<CChunk*>& GetChunks() { return m_chunks; }
    const std::vector<CChunk*>& GetChunks() const { return m_chunks; }
    std::vector<CMeasure*>& GetMeasures() { return m_measures; }
    const std::vector<CMeasure*>& GetMeasures() const { return m_measures; }

    void ClearBoxes() { m_boxes.clear(); }
    void ClearChunks() { m_chunks.clear(); }
    void ClearMeasures() { m_measures.clear(); }

    // All three lists are empty.
    bool IsEmpty() const { return m_boxes.empty() && m_chunks.empty() && m_measures.empty(); }

    // The rubber band the selection was made from (owned by the context
    // while it is dragged), or none.
    const CSelectionRect* GetRubberBand() const { return m_pRubberBand; }
    void SetRubberBand(const CSelectionRect* band) { m_pRubberBand = band; }
    // The band's two corners, or the whole page for Select All (view units).
    const CRect& GetRect() const { return m_rect; }
    void SetRect(const CRect& rect) { m_rect = rect; }

private:
    int m_state = kStateNew;
    std::vector<CChunkBox*> m_boxes;
    std::vector<CChunk*> m_chunks;
    std::vector<CMeasure*> m_measures;
    const CSelectionRect* m_pRubberBand = nullptr;
    CRect m_rect{ 0, 0, 0, 0 };
};

} // namespace ov
