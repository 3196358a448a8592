// ScoreContext: the velocity and tempo overlays of the rows the page
// drawing hands over, and the tempo points the tempo controller draws.

#include "Score/Pagging/ScoreContext.h"

#include "Score/Chunks/Marks/TempoRubatoChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ObjectIds.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Parts/Part.h"
#include "Score/Systems/SystemManager.h"

#include <vector>

namespace ov {

namespace {

// A position code without its staff-selector bits (0x2F000000).
constexpr int kOverlaysCodeMask = static_cast<int>(0xD0FFFFFF);

// Remembers where a new tempo mark belongs, so that the marks can be created after the walk
// through the measures is over.
struct SOverlaysEventPlace {
    CMeasure* measure;
    int position;
};

} // namespace

void ScoreContext::DrawVelocityOverlay(CScoreDrawContext& dc, CENFStaff& row)
{
    row.DrawVelocities(dc);
}

void ScoreContext::DrawTempoOverlay(CScoreDrawContext& dc, CENFStaff& row, CENFStaff* previousRow)
{
    // Stands in for the column records of a row that belongs to no line, so the curve can be drawn
    // without a special case.
    static const std::vector<CENFColumnRecord> noColumns;
    const CENFSystem* line = row.GetLine();
    row.DrawTempoCurve(dc, line != nullptr ? line->GetColumnRecords() : noColumns, previousRow);
}

// Replaces the tempo marks between two x positions of a drag by marks at the height of
// positionCode. It first collects what lies in the swept range, then deletes the old marks, then
// creates one mark for each event found. Returns true only if something was deleted or created.
bool ScoreContext::DrawTempoPoints(int previousX, int positionCode, int x)
{
    RefreshIfStale();
    // With equal x positions the swept range is empty, so there is nothing to do.
    if (m_pStaffRow == nullptr || m_pRecorder == nullptr || previousX == x)
        return false;
    // After the previous x up to the new one, whichever way the drag went.
    const auto swept = [&](int at) { return previousX < x ? at > previousX && at <= x : at >= x && at < previousX; };
    // Chunks are only gathered during the walk. Deleting or adding them there would change the
    // lists being walked.
    std::vector<CMeasureChunk*> replaced;
    std::vector<SOverlaysEventPlace> events;
    int measureX = 0;
    for (CMeasure* measure : m_pStaffRow->GetMeasures()) {
        if (measure == nullptr)
            continue;
        for (CScoreObject* object : measure->GetChunks()) {
            auto* chunk = dynamic_cast<CMeasureChunk*>(object);
            // Chunk positions count from their measure, so the widths of the measures before it
            // are added. From 100 to 130 the sweep takes 101 to 130, and back from 130 to 100 it
            // takes 100 to 129.
            if (chunk == nullptr || !swept(measureX + chunk->GetX()))
                continue;
            if (chunk->GetKind() == MakeKind("temr"))
                replaced.push_back(chunk);
            else if (chunk->GetKind() == MakeKind("vert"))
                events.push_back({ measure, chunk->GetPosition() });
        }
        measureX += measure->GetWidth();
    }
    bool changed = false;
    // Delete stands on the left of the || so that it runs for each chunk, even once changed is
    // true.
    for (CMeasureChunk* chunk : replaced)
        changed = chunk->Delete(*m_pRecorder) || changed;
    // The mask drops the staff-selector bits before the height is converted: 0x21000010 becomes
    // 0x10.
    const int deviation = CTempoRubatoChunk::RubatoFromHeight(positionCode & kOverlaysCodeMask);
    for (const SOverlaysEventPlace& place : events) {
        const DWORD id = m_pIdCounter != nullptr ? NextObjectId(*m_pIdCounter) : m_pRecorder->NewId();
        CTempoRubatoChunk* mark = CreateRubato(*m_pRecorder, *place.measure, place.position, id, deviation);
        if (mark == nullptr)
            continue;
        if (mark->IsHidden())
            mark->SetHidden(*m_pRecorder, false);
        changed = true;
    }
    if (!changed)
        return false;
    // The new tempo is passed on through the part's systems before the row builds its markers
    // again.
    if (m_pPart != nullptr)
        m_pPart->GetSystemManager()->PropagateTempo();
    m_pStaffRow->BuildTempoMarkers();
    return true;
}

} // namespace ov
