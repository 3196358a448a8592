// CENFStaff: the velocity and tempo overlays of a row: their markers in the
// score's marker pools, their drawing, and setting velocities along a line
// drawn over the row.

#include "Score/PageLayout/Pages/ENFStaff.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Marks/TempoMarkChunk.h"
#include "Score/Chunks/Marks/TempoRubatoChunk.h"
#include "Score/Chunks/Marks/TempoSymbolChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkMarker.h"
#include "Score/PageLayout/Pages/ENFColumnRecord.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Spans/Dynamics/DynamicCommonChunkData.h"
#include "Score/Spans/LongChunk.h"

#include <algorithm>
#include <map>
#include <set>

namespace ov {

namespace {

// The velocity an event has until someone sets another.
constexpr int kOverlayDefaultVelocity = 85;
// The level of a tempo mark or word, and of p = 100 for their guide line.
constexpr int kOverlayTempoLevel = 0;
constexpr int kOverlayFullTempo = 100;
constexpr COLORREF kOverlayTempoStepColour = 0x0080FF;
constexpr COLORREF kOverlayTempoGuideColour = 0x008092;
// The staff-selector bits of a position code.
constexpr int kOverlaySelectorMask = 0x2F000000;
// Velocity markers stand this far left of their event's box; the bars are
// drawn at the marker's centre.
constexpr int kOverlayVelocityMarkerWidth = 4;
constexpr int kOverlayVelocityBarOffset = 2;
constexpr int kOverlayTempoMarkerWidth = 5;

// Vertical position code of a step of the own staff.
constexpr int OverlayOwnCode(int step)
{
    return (CScoreDrawContext::kRowSelf | step) << 8;
}

int OverlayTempoCode(int deviation)
{
    return CTempoRubatoChunk::HeightFromRubato(deviation);
}

bool OverlayIsTempoKind(DWORD kind)
{
    return kind == MakeKind("temk") || kind == MakeKind("temp") || kind == MakeKind("temr");
}

// The vertical event of a box with notes, or none.
CVerticalEventChunk* OverlayEventWithNotes(const CChunkBox* box)
{
    auto* event = box != nullptr ? dynamic_cast<CVerticalEventChunk*>(box->GetChunk()) : nullptr;
    return event != nullptr && event->CountNotes() > 0 ? event : nullptr;
}

// The beats per minute a tempo mark or word shows.
int OverlayBeatsPerMinute(const CChunk* chunk)
{
    if (const auto* mark = dynamic_cast<const CTempoMarkChunk*>(chunk)) {
        int unit = 0;
        int dots = 0;
        int beatsPerMinute = 0;
        mark->GetTempoMark(unit, dots, beatsPerMinute);
        return beatsPerMinute;
    }
    const auto* word = dynamic_cast<const CTempoSymbolChunk*>(chunk);
    return word != nullptr ? word->GetTempo() : 0;
}

// Enters the codes of the events a crescendo or hairpin covers that have a
// box in the row and still the default velocity: the velocity interpolated
// between the span's start and end by the events' places, measured from the
// first covered event across the measures' laid-out widths.
void OverlayEnterDynamicSpan(const CENFStaff& row, const CDynamicCommonChunkData& span, std::map<int, int>& codes)
{
    const int start = span.GetBeginVelocity();
    const int end = span.GetEndVelocity();
    const std::vector<CVerticalEventChunk*> events = span.GetCoveredEvents();
    if (start == end || events.empty())
        return;
    std::vector<long long> places;
    places.reserve(events.size());
    const CMeasure* measure = events.front()->GetMeasure();
    long long measureOffset = 0;
    for (const CVerticalEventChunk* event : events) {
        while (measure != nullptr && measure != event->GetMeasure()) {
            measureOffset += measure->GetWidth();
            measure = measure->GetNext();
        }
        places.push_back(measureOffset + event->GetX());
    }
    const long long extent = places.back() - places.front();
    const long long difference = std::abs(end - start);
    for (std::size_t index = 0; index < events.size(); ++index) {
        const int box = row.FindVerticalEventBox(events[index]);
        if (box < 0 || events[index]->GetAverageVelocity() != kOverlayDefaultVelocity)
            continue;
        long long velocity = start;
        if (extent >= 1) {
            const long long change = (places[index] - places.front()) * difference / extent;
            velocity = end > start ? start + change : start - change;
        }
        codes[box] = CENFStaff::VelocityCode(static_cast<int>(velocity));
    }
}

} // namespace

void CENFStaff::BuildVelocityMarkers()
{
    ReleaseMarkers(*m_pVelocityMarkerPool, m_velocityMarkers);
    for (const int boxIndex : m_eventBoxes) {
        const CChunkBox* box = m_pBoxPool->FindRecord(boxIndex);
        CVerticalEventChunk* event = OverlayEventWithNotes(box);
        if (event == nullptr)
            continue;
        const int left = box->GetRect().left;
        const int index = m_pVelocityMarkerPool->Take();
        CChunkMarker& marker = m_pVelocityMarkerPool->GetRecord(index);
        marker.Set(event,
                   CRect(left - kOverlayVelocityMarkerWidth, OverlayOwnCode(kOverlayBandBottom >> 8), left,
                         OverlayOwnCode(kOverlayBandTop >> 8)),
                   left - kOverlayVelocityMarkerWidth);
        marker.SetRow(this);
        m_velocityMarkers.push_back(index);
    }
    m_velocityMarkersBuilt = true;
}

void CENFStaff::BuildTempoMarkers()
{
    ReleaseMarkers(*m_pTempoMarkerPool, m_tempoMarkers);
    for (std::size_t measureIndex = 0; measureIndex < m_measures.size(); ++measureIndex) {
        const CMeasure* measure = m_measures[measureIndex];
        if (measure == nullptr)
            continue;
        const int measureX = GetMeasureX(measureIndex);
        for (CScoreObject* object : measure->GetChunks()) {
            auto* chunk = dynamic_cast<CMeasureChunk*>(object);
            if (chunk == nullptr || !OverlayIsTempoKind(chunk->GetKind()))
                continue;
            const auto* rubato = dynamic_cast<const CTempoRubatoChunk*>(chunk);
            const int x = measureX + chunk->GetX();
            const int y = OverlayTempoCode(rubato != nullptr ? rubato->GetRubato() : kOverlayTempoLevel);
            const int index = m_pTempoMarkerPool->Take();
            CChunkMarker& marker = m_pTempoMarkerPool->GetRecord(index);
            marker.Set(chunk, CRect(x, y, x + kOverlayTempoMarkerWidth, y), x);
            marker.SetRow(this);
            // Before every marker at the same x or further right.
            const auto place = std::find_if(m_tempoMarkers.begin(), m_tempoMarkers.end(), [&](int other) {
                return m_pTempoMarkerPool->GetRecord(other).GetRect().left >= x;
            });
            m_tempoMarkers.insert(place, index);
        }
    }
    m_tempoMarkersBuilt = true;
}

void CENFStaff::DrawVelocities(CScoreDrawContext& dc)
{
    if (IsOssia())
        return;
    if (!m_velocityMarkersBuilt)
        BuildVelocityMarkers();
    std::map<int, int> codes;
    for (const int boxIndex : m_eventBoxes) {
        if (const CVerticalEventChunk* event = OverlayEventWithNotes(m_pBoxPool->FindRecord(boxIndex)))
            codes[boxIndex] = VelocityCode(event->GetAverageVelocity());
    }
    std::set<const CDynamicCommonChunkData*> spans;
    for (const int boxIndex : m_chunkBoxes) {
        const CChunkBox* box = m_pBoxPool->FindRecord(boxIndex);
        const auto* piece = box != nullptr ? dynamic_cast<const CLongChunk*>(box->GetChunk()) : nullptr;
        if (piece == nullptr || (piece->GetKind() != MakeKind("cre~") && piece->GetKind() != MakeKind("dyn~")))
            continue;
        const auto* span = dynamic_cast<const CDynamicCommonChunkData*>(piece->GetSpanData());
        // A span shows a piece in every measure of the row it crosses.
        if (span != nullptr && spans.insert(span).second)
            OverlayEnterDynamicSpan(*this, *span, codes);
    }
    dc.SetStaffRow(this);
    dc.PushOrigin();
    dc.SetOriginToStaff();
    for (const auto& [boxIndex, code] : codes)
        dc.DrawPositionMarker(m_pBoxPool->GetRecord(boxIndex).GetRect().left - kOverlayVelocityBarOffset, code);
    dc.PopOrigin();
}

void CENFStaff::DrawTempoCurve(CScoreDrawContext& dc, const std::vector<CENFColumnRecord>& columns,
                               CENFStaff* previous)
{
    if (IsOssia())
        return;
    if (!m_tempoMarkersBuilt)
        BuildTempoMarkers();
    int endX = 0;
    for (std::size_t index = 0; index < m_measures.size(); ++index) {
        const int inset = index < columns.size() ? columns[index].rightInset : 0;
        endX += (m_measures[index] != nullptr ? m_measures[index]->GetWidth() : 0) - inset;
    }
    int y = OverlayTempoCode(kOverlayTempoLevel);
    if (previous != nullptr && !previous->IsOssia()) {
        // The previous line may lie on a page that was not drawn.
        if (!previous->AreTempoMarkersBuilt())
            previous->BuildTempoMarkers();
        if (!previous->m_tempoMarkers.empty())
            y = previous->m_pTempoMarkerPool->GetRecord(previous->m_tempoMarkers.back()).GetRect().top;
    }
    dc.SetStaffRow(this);
    dc.PushOrigin();
    dc.SetOriginToStaff();
    int x = 0;
    for (const int index : m_tempoMarkers) {
        const CChunkMarker& marker = m_pTempoMarkerPool->GetRecord(index);
        const int markerX = marker.GetRect().left;
        const int markerY = marker.GetRect().top;
        dc.DrawMarkerLine(x, markerX, y);
        dc.DrawVerticalLine(markerX, y, markerY, kOverlayTempoStepColour);
        const CChunk* chunk = marker.GetChunk();
        if (chunk != nullptr && chunk->GetKind() != MakeKind("temr")) {
            dc.DrawVerticalLine(markerX, kOverlayBandBottom, OverlayTempoCode(kOverlayFullTempo),
                                kOverlayTempoGuideColour);
            CString text;
            text.Format("BPM=%i", OverlayBeatsPerMinute(chunk));
            dc.DrawMeasureNumberText(markerX, kOverlayBandTop, text);
        }
        x = markerX;
        y = markerY;
    }
    dc.DrawMarkerLine(x, endX, y);
    dc.PopOrigin();
}

bool CENFStaff::SetVelocitiesAlongLine(COperationRecorder& recorder, int x1, int y1, int x2, int y2)
{
    if (x1 == x2)
        return false;
    if (!m_velocityMarkersBuilt)
        BuildVelocityMarkers();
    const bool leftFirst = x1 < x2;
    const int xl = leftFirst ? x1 : x2;
    const int xr = leftFirst ? x2 : x1;
    const int yl = (leftFirst ? y1 : y2) & ~kOverlaySelectorMask;
    const int yr = (leftFirst ? y2 : y1) & ~kOverlaySelectorMask;
    const double slope = static_cast<double>(yr - yl) / (xr - xl);
    bool changed = false;
    for (const int index : m_velocityMarkers) {
        const CChunkMarker& marker = m_pVelocityMarkerPool->GetRecord(index);
        const int x = marker.GetRect().left + kOverlayVelocityBarOffset;
        auto* event = dynamic_cast<CVerticalEventChunk*>(marker.GetChunk());
        if (event == nullptr || x < xl || x > xr)
            continue;
        const int y = std::clamp(yl + static_cast<int>(slope * (x - xl)), kOverlayBandBottom, kOverlayBandTop);
        // The band's top is 128 steps up, one more than a MIDI velocity holds.
        const int velocity = std::min((y - kOverlayBandBottom) / kVelocityCodeStep, kLargestVelocity);
        if (velocity == event->GetAverageVelocity())
            continue;
        event->SetVelocity(recorder, velocity);
        changed = true;
    }
    return changed;
}

} // namespace ov
