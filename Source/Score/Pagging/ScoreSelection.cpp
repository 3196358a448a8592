// CScoreSelection: building the lists from picked boxes, the measure block,
// the questions commands ask of a selection, and marking and showing it.

#include "Score/Pagging/ScoreSelection.h"

#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/MeasureChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Pagging/SelectionRect.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>

namespace ov {

namespace {

// Compares pointers, not contents, in a linear scan. A null item is found only if the list itself
// holds a null.
template <typename T>
bool SelectionHolds(const std::vector<T*>& list, const T* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Gives -1 for a measure that stands on no staff, so callers can compare indexes without testing
// the pointer first.
int SelectionStaffIndex(const CMeasure& measure)
{
    return measure.GetStaff() != nullptr ? measure.GetStaff()->GetIndex() : -1;
}

int SelectionSystemIndex(const CMeasure& measure)
{
    return measure.GetSystem() != nullptr ? measure.GetSystem()->GetIndex() : -1;
}

// The bar numbers of the measures' columns folded by pick from none.
template <typename Pick>
int SelectionBarNumber(const std::vector<CMeasure*>& measures, int none, Pick pick)
{
    // The start value doubles as the answer for an empty list, so it must lose against every real
    // bar number under pick. Measures without a system are passed over; if all of them lack one,
    // none comes back as well.
    int result = none;
    for (const CMeasure* measure : measures) {
        if (measure->GetSystem() != nullptr)
            result = pick(result, measure->GetSystem()->GetBarNumber());
    }
    return result;
}

} // namespace

void CScoreSelection::AddMeasureOnce(CMeasure* measure)
{
    if (measure != nullptr && !SelectionHolds(m_measures, measure))
        m_measures.push_back(measure);
}

void CScoreSelection::AddFrom(const CScoreSelection& other)
{
    // Hit areas, band, rectangle and state of the other selection are not taken over. The check
    // also runs against chunks just appended, so a chunk listed twice in the other selection
    // arrives once.
    for (CChunk* chunk : other.m_chunks) {
        if (!SelectionHolds(m_chunks, chunk))
            m_chunks.push_back(chunk);
    }
    for (CMeasure* measure : other.m_measures)
        AddMeasureOnce(measure);
}

void CScoreSelection::SetRect(const CSelectionRect* band)
{
    m_pRubberBand = band;
    // Without a band the rectangle keeps its last value. The corners are taken as dragged, so left
    // may exceed right and top may exceed bottom.
    if (band != nullptr) {
        const CPoint& anchor = band->GetAnchor().pixel;
        const CPoint& current = band->GetCurrent().pixel;
        m_rect = CRect(anchor.x, anchor.y, current.x, current.y);
    }
}

void CScoreSelection::CollectChunks(CChunkBoxPool& pool, const CPaletteManager& palette, int filter)
{
    m_chunks.clear();
    // Only the exclusive mode bits take part in the match; other palette flags are masked out
    // here.
    const DWORD modes = palette.GetModeFlags() & kExclusiveModeMask;
    const UINT tool = palette.GetCheckedTool();
    for (const int index : m_hitAreas) {
        const CChunkBox* box = pool.FindRecord(index);
        // An index without a record and a box without a chunk are both skipped. Two boxes of one
        // chunk append it twice, which CollectMeasures evens out through AddMeasureOnce.
        if (box != nullptr && box->GetChunk() != nullptr && box->MatchesTool(modes, tool, filter))
            m_chunks.push_back(box->GetChunk());
    }
}

void CScoreSelection::CollectMeasures()
{
    // The old list is set aside, not dropped, so that it can be put back when no chunk leads to a
    // measure. The swap also leaves m_measures empty for the rebuild.
    std::vector<CMeasure*> previous;
    previous.swap(m_measures);
    for (const CChunk* chunk : m_chunks) {
        CMeasure* measure = nullptr;
        const auto* stem = dynamic_cast<const CDurationChunk*>(chunk);
        // The measure chunk test comes first, and the stem branch is tried only when it fails. Any
        // other kind leaves measure null, which AddMeasureOnce ignores.
        if (const auto* inMeasure = dynamic_cast<const CMeasureChunk*>(chunk))
            measure = inMeasure->GetMeasure();
        else if (stem != nullptr && stem->GetKind() == MakeKind("stem"))
            measure = stem->GetMeasure();
        AddMeasureOnce(measure);
    }
    if (m_measures.empty())
        m_measures.swap(previous);
}

void CScoreSelection::SelectBlock(const CSystemManager& grid)
{
    int firstStaff = -1;
    int lastStaff = -1;
    int firstSystem = -1;
    int lastSystem = -1;
    // First pass: find the extremes of both indexes. With measures at staff 0, system 4 and staff
    // 2, system 2 the block becomes staves 0 to 2 and systems 2 to 4, up to nine measures.
    for (const CMeasure* measure : m_measures) {
        const int staff = SelectionStaffIndex(*measure);
        const int system = SelectionSystemIndex(*measure);
        // A measure without a staff or system has no place in the grid. It does not widen the
        // block, and it drops out of the list when the block is rebuilt.
        if (staff < 0 || system < 0)
            continue;
        // The minimum needs the test for -1, as -1 would otherwise win every comparison. The
        // maximum does not, because -1 lies below every valid index.
        firstStaff = firstStaff < 0 ? staff : std::min(firstStaff, staff);
        lastStaff = std::max(lastStaff, staff);
        firstSystem = firstSystem < 0 ? system : std::min(firstSystem, system);
        lastSystem = std::max(lastSystem, system);
    }
    // No measure had a place in the grid, so the list stays untouched.
    if (firstStaff < 0)
        return;
    // Clearing is possible only now that the bounds are known. The originals that have a place
    // come back through the grid, in staff order and then system order, whatever order they were
    // picked in.
    m_measures.clear();
    for (int staff = firstStaff; staff <= lastStaff; ++staff) {
        for (int system = firstSystem; system <= lastSystem; ++system) {
            const CSystem* column = grid.GetSystem(system);
            CMeasure* measure = column != nullptr ? column->GetMeasure(staff) : nullptr;
            // Gaps in the grid, a missing column or no measure for the staff, are left out of the
            // block.
            if (measure == nullptr)
                continue;
            m_measures.push_back(measure);
            measure->MarkWhole();
        }
    }
}

int CScoreSelection::GetCommonVoice() const
{
    if (m_chunks.empty())
        return kNoVoice;
    int common = kNoVoice;
    for (const CChunk* chunk : m_chunks) {
        const DWORD kind = chunk->GetKind();
        const int voice = kind == MakeKind("stem") || kind == MakeKind("rest") ? chunk->GetVoice() : kMixedVoices;
        // Negative voices return at once, so common can hold only kNoVoice or a real slot and
        // kNoVoice safely means that no chunk has been seen yet. Voices 1, 1, 2 give kMixedVoices
        // at the third chunk.
        if (voice < 0 || (common != kNoVoice && voice != common))
            return kMixedVoices;
        common = voice;
    }
    return common;
}

int CScoreSelection::GetFirstMeasureNumber() const
{
    // kNoFirstMeasure is the largest int, so the first bar number replaces it: bars 7 and 3 fold
    // to 7, then 3.
    return SelectionBarNumber(m_measures, kNoFirstMeasure, [](int a, int b) { return std::min(a, b); });
}

int CScoreSelection::GetLastMeasureNumber() const
{
    return SelectionBarNumber(m_measures, kNoLastMeasure, [](int a, int b) { return std::max(a, b); });
}

CMeasure* CScoreSelection::GetTopLeftMeasure(int staffIndex) const
{
    CMeasure* best = nullptr;
    for (CMeasure* measure : m_measures) {
        const int staff = SelectionStaffIndex(*measure);
        if (staffIndex != -1 && staff != staffIndex)
            continue;
        // Staff decides before system: staff 0, system 5 beats staff 1, system 2. On a full tie
        // the measure that comes first in the list stays.
        if (best == nullptr || staff < SelectionStaffIndex(*best)
            || (staff == SelectionStaffIndex(*best) && SelectionSystemIndex(*measure) < SelectionSystemIndex(*best)))
            best = measure;
    }
    return best;
}

void CScoreSelection::MarkSelected() const
{
    for (CChunk* chunk : m_chunks)
        chunk->Select();
    for (CMeasure* measure : m_measures)
        measure->SelectWhole();
}

void CScoreSelection::ShowSelected(ScoreContext& context, bool on) const
{
    CChunkBoxPool& pool = context.GetScore()->GetBoxPool();
    // Boxes are looked up by index on each call, since a kept record pointer would go stale when
    // the pool grows.
    for (const int index : m_hitAreas)
        context.DrawBoxState(pool.FindRecord(index), on, false);
    for (CMeasure* measure : m_measures)
        context.DrawMeasureState(measure, on);
}

std::unique_ptr<CScoreSelection> CScoreSelection::Difference(const CScoreSelection& other) const
{
    // The new selection starts in kStateNew. Duplicates within this selection's own lists are
    // carried over, as each entry is checked only against the other selection.
    auto result = std::make_unique<CScoreSelection>();
    for (const int index : m_hitAreas) {
        if (std::find(other.m_hitAreas.begin(), other.m_hitAreas.end(), index) == other.m_hitAreas.end())
            result->m_hitAreas.push_back(index);
    }
    for (CMeasure* measure : m_measures) {
        if (!SelectionHolds(other.m_measures, measure))
            result->m_measures.push_back(measure);
    }
    return result;
}

} // namespace ov
