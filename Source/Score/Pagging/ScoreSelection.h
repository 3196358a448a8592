#pragma once

// CScoreSelection: what is selected in a score page view: the drawing boxes
// picked on the page (its hit areas), the chunks behind them, the measures,
// the rubber band the selection was made from and the rectangle it covered.
// The lists refer to objects the score and its pages own; the selection
// owns none of them and is rebuilt after every layout. The boxes are kept as
// indexes of the score's box pool, whose records move when it grows. Its
// ScoreContext owns it. GUI thread only.

#include "Mac/MacMFC/Rect.h"
#include "Mac/MacMFC/WinTypes.h"
#include "Score/PageLayout/Pages/RecordPoolTypes.h"

#include <memory>
#include <vector>

namespace ov {

class CChunk;
class CMeasure;
class CPaletteManager;
class CSelectionRect;
class CSystemManager;
class ScoreContext;

class CScoreSelection {
public:
    // State numbers.
    static constexpr int kStateNew = 0;
    static constexpr int kStateFinished = 1; // finished by a left-button drag
    static constexpr int kStateRubberBand = 2; // finished by a right-button rubber band

    // GetCommonVoice without chunks.
    static constexpr int kNoVoice = -2;
    // GetCommonVoice of chunks in different voices, or of a chunk without one.
    static constexpr int kMixedVoices = -1;
    // GetFirstMeasureNumber without measures.
    static constexpr int kNoFirstMeasure = 2147483647;
    // GetLastMeasureNumber without measures.
    static constexpr int kNoLastMeasure = -1;

    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }

    // Indexes of the score's box pool.
    const std::vector<int>& GetHitAreas() const { return m_hitAreas; }
    const std::vector<CChunk*>& GetChunks() const { return m_chunks; }
    const std::vector<CMeasure*>& GetMeasures() const { return m_measures; }

    // Append; a chunk may stand in the list more than once.
    void AddHitArea(int boxIndex) { m_hitAreas.push_back(boxIndex); }
    void AddChunk(CChunk* chunk) { m_chunks.push_back(chunk); }
    void AddMeasure(CMeasure* measure) { m_measures.push_back(measure); }
    // Appends the measure unless the list holds it.
    void AddMeasureOnce(CMeasure* measure);
    // Appends the other selection's chunks and measures that this one does
    // not hold yet (adding to a selection with Control).
    void AddFrom(const CScoreSelection& other);

    void ClearHitAreas() { m_hitAreas.clear(); }
    void ClearChunks() { m_chunks.clear(); }
    void ClearMeasures() { m_measures.clear(); }

    // All three lists are empty.
    bool IsEmpty() const { return m_hitAreas.empty() && m_chunks.empty() && m_measures.empty(); }

    // Stores the band (or none); a band's anchor and current point (view
    // pixels) become the rectangle.
    void SetRect(const CSelectionRect* band);
    // The rectangle alone: the whole page for Select All (view units).
    void SetRect(const CRect& rect) { m_rect = rect; }
    // The rubber band the selection was made from, or none. The context
    // owns the band and tells the selection when it deletes it.
    const CSelectionRect* GetRubberBand() const { return m_pRubberBand; }
    void ForgetRubberBand() { m_pRubberBand = nullptr; }
    // The band's two corners, or the whole page for Select All (view units).
    const CRect& GetRect() const { return m_rect; }

    // Rebuilds the chunk list from the hit areas (records of the pool): the
    // chunk of every box that answers the palette's exclusive mode bits and
    // checked tool (and the filter) is appended, once per box.
    void CollectChunks(CChunkBoxPool& pool, const CPaletteManager& palette, int filter = 0);
    // Rebuilds the measure list from the chunks: a chunk of a measure gives
    // that measure, a note stem the measure of its vertical event, each
    // measure once. When no chunk gives one the measures stay as they were.
    void CollectMeasures();
    // Widens the measures to the block from the lowest to the highest staff
    // and system index among them (indexes of the grid), staff by staff;
    // each measure of the block gets its block mark. Nothing without
    // measures.
    void SelectBlock(const CSystemManager& grid);
    // The voice slot (0 to 3) every chunk shares (a stem or rest reports
    // its slot, anything else none); kMixedVoices when they differ or a
    // chunk has none, kNoVoice without chunks.
    int GetCommonVoice() const;
    // The smallest and largest bar number of the measures' columns;
    // kNoFirstMeasure and kNoLastMeasure without measures.
    int GetFirstMeasureNumber() const;
    int GetLastMeasureNumber() const;
    // Among the measures of the staff (every staff for -1): the one of the
    // lowest staff index, among those the one of the lowest column index;
    // none when there is none.
    CMeasure* GetTopLeftMeasure(int staffIndex) const;
    // Every chunk and measure gets its selection mark.
    void MarkSelected() const;
    // Through the context every box is redrawn highlighted (on) or plain
    // (off), and every measure's block mark set or cleared and redrawn.
    void ShowSelected(ScoreContext& context, bool on) const;
    // A new selection of this one's hit areas and measures that the other
    // does not hold, in order; no chunks, band or rectangle.
    std::unique_ptr<CScoreSelection> Difference(const CScoreSelection& other) const;

private:
    int m_state = kStateNew;
    std::vector<int> m_hitAreas;
    std::vector<CChunk*> m_chunks;
    std::vector<CMeasure*> m_measures;
    const CSelectionRect* m_pRubberBand = nullptr;
    CRect m_rect{ 0, 0, 0, 0 };
};

} // namespace ov
