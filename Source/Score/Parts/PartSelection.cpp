// CPart: the page view's selection services: clearing and refreshing the
// marks, and filling a selection from columns, from the marks and from a
// rubber band over the part's pages.

#include "Score/Parts/Part.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/Chunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Pagging/Pages/ENFPage.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/ScoreSelection.h"
#include "Score/Pagging/SelectionRect.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace ov {

namespace {

// The chunk, or the voices of a vertical event, when the test passes.
template <typename Test>
void PartAddChunk(CScoreSelection& selection, CChunk& chunk, Test test)
{
    // A vertical event is not added itself. Its voices are tested one by one, so an event with one
    // selected voice contributes just that voice, and empty slots are passed over.
    if (chunk.GetKind() != MakeKind("vert")) {
        if (test(chunk))
            selection.AddChunk(&chunk);
        return;
    }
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
    // The measure's list holds general score objects; the cast drops those that are not chunks.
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

// Every measure of the grid's columns first to last, column by column,
// staff by staff within a column.
template <typename Visit>
void PartForEachMeasure(const CSystemManager* grid, int first, int last, Visit visit)
{
    // RefreshMarks and SelectMarked pass their grid on unchecked and rely on this test.
    if (grid == nullptr)
        return;
    // A last column past the end is cut off here, but first is used as given and has to be 0 or
    // more. Rows without a measure are skipped.
    for (int column = first; column <= last && column < grid->GetSystemCount(); ++column) {
        const CSystem* system = grid->GetSystem(column);
        for (int row = 0; row < system->GetMeasureCount(); ++row) {
            if (CMeasure* measure = system->GetMeasure(row))
                visit(*measure, row);
        }
    }
}

void PartForEachMeasure(const CSystemManager* grid, const std::function<void(CMeasure&, int)>& visit)
{
    // For a null grid the range 0 to -1 is empty, and GetSystemCount is not called.
    PartForEachMeasure(grid, 0, grid != nullptr ? grid->GetSystemCount() - 1 : -1, visit);
}

void PartDeselectVoices(const CMeasure& measure)
{
    for (CScoreObject* object : measure.GetChunks()) {
        // The kind has to be tested before the static_cast below, which checks nothing itself.
        if (object->GetKind() != MakeKind("vert"))
            continue;
        const auto* event = static_cast<const CVerticalEventChunk*>(object);
        for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
            if (CChunk* voice = event->GetVoiceChunk(slot))
                voice->Deselect();
        }
    }
}

// The columns first to last (-1: from the first, to the last) clamped to
// the grid.
void PartColumnRange(const CSystemManager& grid, int& first, int& last)
{
    // With 5 columns, -1 to -1 becomes 0 to 4 and 3 to 9 becomes 3 to 4. The first column is not
    // held to the end: 7 to 9 becomes 7 to 4, an empty range for the loops that use it. An empty
    // grid gives 0 to -1, empty too.
    first = first < 0 ? 0 : first;
    last = last < 0 ? grid.GetSystemCount() - 1 : std::min(last, grid.GetSystemCount() - 1);
}

} // namespace

void CPart::ClearMarks()
{
    if (m_pManager == nullptr)
        return;
    m_pManager->DeselectAll();
    m_pManager->ClearMarks();
    // A measure deselects its own chunks; the voices of its vertical events
    // keep their marks unless told.
    PartForEachMeasure(m_pManager.get(), [](CMeasure& measure, int) { PartDeselectVoices(measure); });
    // Barlines are reached through the columns and spans through the staves, so neither is met in
    // the walk over measures above and each needs its own pass. Either barline of a column may be
    // absent.
    for (int column = 0; column < m_pManager->GetSystemCount(); ++column) {
        const CSystem* system = m_pManager->GetSystem(column);
        if (system->GetLeftBarline() != nullptr)
            system->GetLeftBarline()->Deselect();
        if (system->GetRightBarline() != nullptr)
            system->GetRightBarline()->Deselect();
    }
    for (int index = 0; index < m_pManager->GetStaffCount(); ++index) {
        for (CScoreObject* span : m_pManager->GetStaff(index)->GetSpanData())
            span->Deselect();
    }
}

// Derives the whole-measure mark from the present selection state, setting or removing it in both
// directions, so it has to run after the selection has changed.
void CPart::RefreshMarks()
{
    PartForEachMeasure(m_pManager.get(), [](CMeasure& measure, int) {
        if (measure.IsWhollySelected())
            measure.MarkWhole();
        else
            measure.UnmarkWhole();
    });
}

// Adds each measure of the range together with its chunks and voices, whether selected or not. A
// negative staffIndex takes in every staff; otherwise only the row of that index is used.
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

// Unlike SelectSystems this adds measures alone, without their chunks, and for one staff only:
// staffIndex goes straight to GetMeasure, so a negative value does not stand for all staves here.
void CPart::SelectStaffSystems(CScoreSelection& selection, int first, int last, int staffIndex) const
{
    if (m_pManager == nullptr)
        return;
    PartColumnRange(*m_pManager, first, last);
    for (int column = first; column <= last; ++column) {
        // GetSystem is used without a null test because the range was clamped to the grid's
        // columns just before.
        if (CMeasure* measure = m_pManager->GetSystem(column)->GetMeasure(staffIndex))
            selection.AddMeasure(measure);
    }
}

// Fills the selection from the marks on the page. A wholly selected measure contributes itself and
// all its chunks, while in another measure only the selected chunks and voices are added and the
// measure itself is left out.
void CPart::SelectMarked(CScoreSelection& selection) const
{
    PartForEachMeasure(m_pManager.get(), [&selection](CMeasure& measure, int) {
        if (measure.IsWhollySelected()) {
            PartAddChunks(selection, measure, PartAnyChunk);
            selection.AddMeasure(&measure);
        } else {
            PartAddChunks(selection, measure, PartSelectedChunk);
        }
    });
}

// Works in two stages: the pages collect the measures the band touches, then SelectBlock extends
// these over the grid and the result is merged into the caller's selection.
void CPart::AddMeasuresInRubberBand(CScoreSelection& selection, CScoreDrawContext& dc) const
{
    const CSelectionRect* band = selection.GetRubberBand();
    if (band == nullptr || m_pManager == nullptr)
        return;
    const CRect rect = band->GetCollectRect();
    std::vector<CMeasure*> touched;
    for (int index = 0; index < GetPageCount(); ++index)
        GetPage(index)->CollectMeasuresInRect(rect, dc, touched);
    // A separate selection keeps measures the caller had already selected from taking part in the
    // block.
    CScoreSelection block;
    for (CMeasure* measure : touched)
        block.AddMeasure(measure);
    block.SelectBlock(*m_pManager);
    // Measures of the block may already be in the caller's selection, hence the adding once.
    for (CMeasure* measure : block.GetMeasures())
        selection.AddMeasureOnce(measure);
}

// Needs no grid, only the pages. They append to one shared list, so the hit areas are added in
// page order. The palette's exclusive mode bits, its checked tool and the filter are handed on for
// the pages to judge by.
void CPart::AddBoxesInRubberBand(CScoreSelection& selection, CScoreDrawContext& dc, const CPaletteManager& palette,
                                 int filter) const
{
    const CSelectionRect* band = selection.GetRubberBand();
    if (band == nullptr)
        return;
    const CRect rect = band->GetCollectRect();
    std::vector<int> boxes;
    for (int index = 0; index < GetPageCount(); ++index)
        GetPage(index)->CollectBoxesInRect(rect, dc, palette.GetModeFlags() & kExclusiveModeMask,
                                           palette.GetCheckedTool(), filter, boxes);
    for (const int box : boxes)
        selection.AddHitArea(box);
}

} // namespace ov
