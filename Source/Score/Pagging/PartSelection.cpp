// CPart: the page view's selection services: filling a selection from
// columns, from the marks and from a rubber band over the part's pages. They
// fill the editing controller's selection, so they stand on its floor beside
// it; the part's own marks are kept in Score/Parts/PartMarks.cpp.

#include "Score/Parts/Part.h"

#include "Score/Chunks/Chunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/ScoreSelection.h"
#include "Score/Pagging/SelectionRect.h"
#include "Score/Parts/PartMeasureWalk.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <vector>

namespace ov {

namespace {

// The chunk, or the voices of a vertical event, when the test passes.
template <typename Test>
void PartAddChunk(CScoreSelection& selection, CChunk& chunk, Test test)
{
    // A vertical event is never added itself: the test runs on each of its voices, so an event
    // with one marked voice yields just that voice.
    if (chunk.GetKind() != MakeKind("vert")) {
        if (test(chunk))
            selection.AddChunk(&chunk);
        return;
    }
    // The unchecked cast relies on the kind alone, so only a CVerticalEventChunk may carry "vert".
    const auto& event = static_cast<const CVerticalEventChunk&>(chunk);
    for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
        CChunk* voice = event.GetVoiceChunk(slot);
        if (voice != nullptr && test(*voice))
            selection.AddChunk(voice);
    }
}

template <typename Test>
void PartAddChunks(CScoreSelection& selection, const CMeasure& measure, Test test)
{
    // The measure's list holds general score objects; those that are no chunks are passed over.
    for (CScoreObject* object : measure.GetChunks()) {
        if (auto* chunk = dynamic_cast<CChunk*>(object))
            PartAddChunk(selection, *chunk, test);
    }
}

bool PartAnyChunk(const CChunk&)
{
    return true;
}

bool PartSelectedChunk(const CChunk& chunk)
{
    return chunk.IsSelected();
}

// The columns first to last (-1: from the first, to the last) clamped to
// the grid.
void PartColumnRange(const CSystemManager& grid, int& first, int& last)
{
    // With 8 columns, -1 and -1 become 0 and 7, and 3 and 20 become 3 and 7. An empty grid gives a
    // last of -1. The first column is not limited upwards, so callers must accept first > last as
    // an empty range.
    first = first < 0 ? 0 : first;
    last = last < 0 ? grid.GetSystemCount() - 1 : std::min(last, grid.GetSystemCount() - 1);
}

} // namespace

// A negative staffIndex takes every staff. Each measure goes in together with all its chunks,
// unlike in SelectStaffSystems.
void CPart::SelectSystems(CScoreSelection& selection, int first, int last, int staffIndex) const
{
    if (m_pManager == nullptr)
        return;
    PartColumnRange(*m_pManager, first, last);
    PartForEachMeasure(m_pManager.get(), first, last, [&selection, staffIndex](CMeasure& measure, int row) {
        if (staffIndex >= 0 && row != staffIndex)
            return;
        PartAddChunks(selection, measure, PartAnyChunk);
        selection.AddMeasure(&measure);
    });
}

// Adds the measures of one staff without their chunks. Here staffIndex goes straight to the
// column's lookup, so a negative value does not mean every staff.
void CPart::SelectStaffSystems(CScoreSelection& selection, int first, int last, int staffIndex) const
{
    if (m_pManager == nullptr)
        return;
    PartColumnRange(*m_pManager, first, last);
    for (int column = first; column <= last; ++column) {
        // A column may have no measure for this staff; it is skipped and the range goes on.
        if (CMeasure* measure = m_pManager->GetSystem(column)->GetMeasure(staffIndex))
            selection.AddMeasure(measure);
    }
}

void CPart::SelectMarked(CScoreSelection& selection) const
{
    PartForEachMeasure(m_pManager.get(), [&selection](CMeasure& measure, int) {
        // A wholly selected measure brings all its chunks and itself. Otherwise only the
        // individually marked chunks are taken and the measure stays out, so that a partial mark
        // does not grow into a whole measure.
        if (measure.IsWhollySelected()) {
            PartAddChunks(selection, measure, PartAnyChunk);
            selection.AddMeasure(&measure);
        } else {
            PartAddChunks(selection, measure, PartSelectedChunk);
        }
    });
}

// Works in three steps: every page reports the measures under the band, SelectBlock runs over them
// against the grid, and the result is merged into the caller's selection. Without a band or a grid
// the selection stays unchanged.
void CPart::AddMeasuresInRubberBand(CScoreSelection& selection, CScoreDrawContext& dc) const
{
    const CSelectionRect* band = selection.GetRubberBand();
    if (band == nullptr || m_pManager == nullptr)
        return;
    const CRect rect = band->GetCollectRect();
    std::vector<CMeasure*> touched;
    for (int index = 0; index < GetPageCount(); ++index)
        GetPage(index)->CollectMeasuresInRect(rect, dc, touched);
    // A scratch selection makes the block start from the touched measures alone; measures the
    // caller had already selected do not take part in it.
    CScoreSelection block;
    for (CMeasure* measure : touched)
        block.AddMeasure(measure);
    block.SelectBlock(*m_pManager);
    for (CMeasure* measure : block.GetMeasures())
        selection.AddMeasureOnce(measure);
}

// Unlike the measure variant, this adds hit areas exactly as the pages report them, with no block
// step, and needs no grid.
void CPart::AddBoxesInRubberBand(CScoreSelection& selection, CScoreDrawContext& dc, const CPaletteManager& palette,
                                 int filter) const
{
    const CSelectionRect* band = selection.GetRubberBand();
    if (band == nullptr)
        return;
    const CRect rect = band->GetCollectRect();
    std::vector<int> boxes;
    // Only the exclusive modes are passed on, so bits such as kModeAutoBeaming do not reach the
    // pages' choice of boxes.
    for (int index = 0; index < GetPageCount(); ++index)
        GetPage(index)->CollectBoxesInRect(rect, dc, palette.GetModeFlags() & kExclusiveModeMask,
                                           palette.GetCheckedTool(), filter, boxes);
    // The selection is filled only after the last page has been searched, in page order.
    for (const int box : boxes)
        selection.AddHitArea(box);
}

} // namespace ov
