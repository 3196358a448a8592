// CStaff: making span data in the staff's list, rebuilding the spans'
// pieces and placing them, and the proxies of the staff's pedals.

#include "Score/Staves/Staff.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Marks/PedalChunk.h"
#include "Score/Format/ObjectFactory.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/Beams/LongTremoloChunkData.h"
#include "Score/Spans/Dynamics/DynamicCommonChunkData.h"
#include "Score/Spans/Dynamics/TempoChunkData.h"
#include "Score/Spans/GlissChunkData.h"
#include "Score/Spans/LongChunk.h"
#include "Score/Spans/LongChunkData.h"
#include "Score/Spans/Pedals/LongPedalStepChunk.h"
#include "Score/Spans/TrillChunkData.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace ov {

namespace {

// Whether the span's last piece lies in the column of the grid or after
// it; a span without pieces may gain some there.
bool StaffSpanReaches(const CLongChunkData& span, const CSystemManager& grid, int column)
{
    const CLongChunk* last = span.GetLastChunk();
    const CMeasure* measure = last != nullptr ? last->GetMeasure() : nullptr;
    return measure == nullptr || grid.GetSystemIndex(measure->GetSystem()) >= column;
}

} // namespace

bool CStaff::CreateLongChunkData(DWORD kind, DWORD id, int subType, int listIndex)
{
    if (FindSpanData(id) != nullptr)
        return false;
    std::unique_ptr<CScoreObject> made(CreateSpanOfKind(kind, id, subType));
    auto* span = made != nullptr ? made->AsSpanData() : nullptr;
    if (span == nullptr || !span->SetStaff(this))
        return false;
    if (subType != 0)
        span->SetSubTypeDirect(subType);
    made.release();
    // The list's order is the file's: a span made again by an undo goes
    // back to where it stood.
    if (listIndex >= 0 && listIndex < static_cast<int>(m_spanData.size()) - 1) {
        m_spanData.pop_back();
        m_spanData.insert(std::next(m_spanData.begin(), listIndex), span);
    }
    return true;
}

int CStaff::GetSpanDataIndex(const CScoreObject& spanData) const
{
    const auto found = std::find(m_spanData.begin(), m_spanData.end(), &spanData);
    return found != m_spanData.end() ? static_cast<int>(std::distance(m_spanData.begin(), found)) : -1;
}

void CStaff::UpdateSpans(int firstColumn)
{
    // On a copy: a span may leave the list while it rebuilds. One block
    // for the copy, not a list node per span.
    std::vector<CLongChunkData*> spans;
    spans.reserve(m_spanData.size());
    for (CScoreObject* object : m_spanData) {
        if (auto* span = object->AsSpanData())
            spans.push_back(span);
    }
    for (CLongChunkData* span : spans) {
        if (firstColumn > 0 && m_pManager != nullptr && !StaffSpanReaches(*span, *m_pManager, firstColumn))
            continue;
        span->RebuildChunks();
        if (!span->PlacesPiecesOnRebuild())
            span->UpdateGeometry();
    }
}

void CStaff::LayoutSpans()
{
    for (CScoreObject* object : m_spanData) {
        if (auto* span = object->AsSpanData())
            span->UpdateGeometry();
    }
}

void CStaff::RefreshSpanMidi()
{
    // Each class of span keeps a group of its own kind.
    for (CScoreObject* object : m_spanData) {
        if (auto* slur = dynamic_cast<CSlurChunkData*>(object))
            slur->RefreshMidi();
        else if (auto* trill = dynamic_cast<CTrillChunkData*>(object))
            trill->RefreshMidi();
        else if (auto* glissando = dynamic_cast<CGlissChunkData*>(object))
            glissando->RefreshMidi();
        else if (auto* tremolo = dynamic_cast<CLongTremoloChunkData*>(object))
            tremolo->RefreshMidi();
        else if (auto* dynamic = dynamic_cast<CDynamicCommonChunkData*>(object))
            dynamic->RefreshMidi();
        else if (auto* tempo = dynamic_cast<CTempoChunkData*>(object))
            tempo->RefreshMidi();
    }
}

void CStaff::ResolvePedalsAll(std::vector<CVerticalEventChunk*>* events)
{
    // Columns past the grid's, which a damaged file may list, give no
    // events.
    const std::size_t columns = m_pManager != nullptr ? static_cast<std::size_t>(m_pManager->GetSystemCount()) : 0;
    std::vector<CScoreObject*> marks;
    for (std::size_t column = 0; column < m_measures.size(); ++column) {
        CMeasure* measure = m_measures[column];
        if (measure == nullptr)
            continue;
        // Gathered first: the marks change the lists of other measures. The
        // kinds pick them: pedal marks are few among a long score's chunks,
        // and a run-time type search for each chunk is not.
        marks.clear();
        const bool gathers = events != nullptr && column < columns;
        for (CScoreObject* object : measure->GetChunks()) {
            const DWORD kind = object->GetKind();
            if (kind == MakeKind("pedl") || kind == MakeKind("ped^"))
                marks.push_back(object);
            else if (CVerticalEventChunk* event = gathers ? AsVerticalEvent(object) : nullptr)
                events->push_back(event);
        }
        for (CScoreObject* object : marks) {
            if (auto* mark = dynamic_cast<CPedalChunk*>(object))
                mark->UpdateProxies();
            else if (auto* step = dynamic_cast<CLongPedalStepChunk*>(object))
                step->UpdateProxies();
        }
    }
}

} // namespace ov
