/*
 * Keeps a tempo change over a run of events: a start and an end percent, the events between two
 * markers, and a group in the MIDI model that holds their notes. RefreshMidi makes the group if
 * needed and refills it, while a change of percent goes through RefreshRamp, which recomputes the
 * existing group. The span lists the events registered with it and tells them so, and both sides
 * of that link must change together. The destructor takes down both the event links and the group.
 */
#include "Score/Spans/Dynamics/TempoChunkData.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ENFValues.h"
#include "Score/Measures/Measure.h"
#include "Score/MidiModel.h"
#include "Score/ModelOperations/Chunks/TempoOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"

#include <algorithm>

namespace ov {

namespace {

constexpr UINT kTempoSpanPropertiesStep = 44108;

} // namespace

CTempoChunkData::CTempoChunkData(DWORD kind, DWORD id) : CLongChunkData(kind, id) {}

CTempoChunkData::~CTempoChunkData()
{
    // Comes first, so that no registered event is left pointing at a destroyed span.
    ReleaseEvents();
    // The span has left its staff by now: the group goes to the model that
    // made it.
    CMidiSyncObject* group = UnlinkMidi();
    if (group != nullptr && m_pGroupModel != nullptr)
        m_pGroupModel->DeleteAccelerandoGroup(*group);
}

void CTempoChunkData::SetStartPercentDirect(int percent)
{
    m_startPercent = percent;
    RefreshRamp();
}

void CTempoChunkData::SetEndPercentDirect(int percent)
{
    m_endPercent = percent;
    RefreshRamp();
}

bool CTempoChunkData::SetStartEndPercent(COperationRecorder& recorder, int start, int end)
{
    recorder.Begin(kTempoSpanPropertiesStep);
    const bool done = RecordOrApply(
        &recorder, [&] { return std::make_unique<COpAccelBeginEndValues>(*this, start, end); },
        [&] {
            // Applied directly, the pair refreshes playback twice, once per setter; the second
            // pass sees both new values.
            SetStartPercentDirect(start);
            SetEndPercentDirect(end);
        });
    recorder.End();
    return done;
}

void CTempoChunkData::AddEvent(CVerticalEventChunk& event)
{
    // Keeps the list free of duplicates. The entry is added before the event is told, so if the
    // event calls back here, this test ends the exchange.
    if (std::find(m_registered.begin(), m_registered.end(), &event) != m_registered.end())
        return;
    m_registered.push_back(&event);
    event.AddTempoSpan(*this);
}

void CTempoChunkData::RemoveEvent(CVerticalEventChunk& event)
{
    const auto found = std::find(m_registered.begin(), m_registered.end(), &event);
    if (found == m_registered.end())
        return;
    // Erased before the event is told, for the same reason as in AddEvent: a call back finds
    // nothing and returns.
    m_registered.erase(found);
    event.RemoveTempoSpan(*this);
}

void CTempoChunkData::RegisterCoveredEvents()
{
    // Old links go first, so that events which no longer lie between the markers lose theirs.
    ReleaseEvents();
    for (CVerticalEventChunk* event : GetCoveredEvents())
        event->AddTempoSpan(*this);
}

void CTempoChunkData::ReleaseEvents()
{
    // The list shrinks inside the loop, so it is read again from the back each time instead of
    // being iterated. RemoveEvent takes a reference to the event itself, not to the list slot, so
    // erasing the slot does no harm.
    while (!m_registered.empty())
        RemoveEvent(*m_registered.back());
}

std::vector<CVerticalEventChunk*> CTempoChunkData::GetCoveredEvents() const
{
    return GetEventsBetweenMarkers();
}

CVerticalEventChunk* CTempoChunkData::GetFirstEvent() const
{
    const std::vector<CVerticalEventChunk*> events = GetCoveredEvents();
    return events.empty() ? nullptr : events.front();
}

CVerticalEventChunk* CTempoChunkData::GetLastEvent() const
{
    const std::vector<CVerticalEventChunk*> events = GetCoveredEvents();
    return events.empty() ? nullptr : events.back();
}

int CTempoChunkData::GetStartTick() const
{
    const CVerticalEventChunk* event = GetFirstEvent();
    const IMidiModel* midi = GetMidiModel();
    // Without an event, a model or a measure the answer is 0, which a caller cannot tell from a
    // real tick 0.
    if (event == nullptr || midi == nullptr || event->GetMeasure() == nullptr)
        return 0;
    return midi->GetMeasureStartTick(*event->GetMeasure()) + event->GetTimeOffset();
}

int CTempoChunkData::GetEndTick() const
{
    const CVerticalEventChunk* event = GetLastEvent();
    const IMidiModel* midi = GetMidiModel();
    if (event == nullptr || midi == nullptr || event->GetMeasure() == nullptr)
        return 0;
    // Adds the last event's tick length, so that a span over one event still has an extent. With a
    // measure start of 1920, an offset of 480 and a length of 240 the end is 2640, where
    // GetStartTick gives 2400 for the same event.
    return midi->GetMeasureStartTick(*event->GetMeasure()) + event->GetTimeOffset() + event->GetMaxTicks(true);
}

void CTempoChunkData::RefreshMidi()
{
    IMidiModel* midi = GetMidiModel();
    CMidiSyncObject* group = EnsureMidiGroup();
    if (midi == nullptr || group == nullptr)
        return;
    // Emptied before refilling, so that notes of events outside the present range drop out and the
    // others are not entered twice.
    midi->ClearAccelerandoGroup(*group);
    for (CVerticalEventChunk* event : GetCoveredEvents()) {
        CMeasure* measure = event->GetMeasure();
        if (measure == nullptr)
            continue;
        for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
            auto* stem = AsStem(event->GetVoiceChunk(slot));
            // The null test stands in the loop condition, so a voice slot that holds no stem
            // simply adds nothing.
            for (int index = 0; stem != nullptr && index < stem->GetNoteCount(); ++index) {
                if (CChunk* note = stem->GetNote(index))
                    midi->AddAccelerandoNote(*group, *note, *measure);
            }
        }
    }
    // Done once, after all notes are in, because the ramp depends on the whole group.
    midi->RecomputeAccelerandoGroup(*group);
}

void CTempoChunkData::MarkChunks(bool mark)
{
    // The covered events are looked up anew on each call, so unmark before the markers move;
    // otherwise events that left the range stay marked.
    for (CVerticalEventChunk* event : GetCoveredEvents()) {
        if (mark)
            event->Mark();
        else
            event->Unmark();
    }
}

void CTempoChunkData::ReadBody(CENFReader& reader)
{
    CLongChunkData::ReadBody(reader);
    // The two percents are not part of this body.
    m_basePitch = ReadEnfI32(reader);
}

void CTempoChunkData::WriteBody(CENFWriter& writer)
{
    CLongChunkData::WriteBody(writer);
    WriteEnfI32(writer, m_basePitch);
}

// Stores the pair without touching playback, unlike the direct setters; a caller that needs the
// change heard has to refresh afterwards.
void CTempoChunkData::SetPercents(int start, int end)
{
    m_startPercent = start;
    m_endPercent = end;
}

IMidiModel* CTempoChunkData::GetMidiModel() const
{
    // Any missing link from staff to part to score ends in null, which is why the callers test the
    // model first.
    const CPart* part = GetStaff() != nullptr ? GetStaff()->GetPart() : nullptr;
    const CScore* score = part != nullptr ? part->GetScore() : nullptr;
    return score != nullptr ? score->GetMidi() : nullptr;
}

CMidiSyncObject* CTempoChunkData::EnsureMidiGroup()
{
    if (GetMidiGroup() == nullptr) {
        // Remembered here because the lookup depends on the staff, which may be gone when the
        // group has to be deleted.
        m_pGroupModel = GetMidiModel();
        if (m_pGroupModel != nullptr)
            m_pGroupModel->CreateAccelerandoGroup(*this);
    }
    // Asked for again, since creating the group is expected to link it to this span; without a
    // model the result is null.
    return GetMidiGroup();
}

void CTempoChunkData::RefreshRamp()
{
    IMidiModel* midi = GetMidiModel();
    if (midi == nullptr)
        return;
    // Changes the ramp over the notes already in the group. No group is made here; that is left to
    // RefreshMidi.
    if (CMidiSyncObject* group = GetMidiGroup())
        midi->RecomputeAccelerandoGroup(*group);
    if (GetStaff() != nullptr)
        midi->RefreshTrack(*GetStaff());
}

} // namespace ov
