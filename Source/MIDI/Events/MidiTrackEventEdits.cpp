// CMidiTrackEvent: the event list's columns, and moving and deleting the
// event through the operation recorder.

#include "MIDI/Events/MidiTrackEvent.h"

#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Params/MidiTimeParam.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Chunks/MidiEvents/MidiChunk.h"
#include "Score/Operations/Midi/MidiStructureOperations.h"
#include "Score/Operations/Midi/MidiRecordedEdits.h"
#include "Score/Operations/OperationRecorder.h"

#include <memory>

namespace ov {

namespace {

constexpr UINT kChangeStartTimeName = 44152;
constexpr UINT kStatusTitle = 20708;
constexpr UINT kVoiceTitle = 25005;
constexpr UINT kChannelTitle = 20711;
constexpr UINT kTimeTitle = 20709;
constexpr UINT kDurationTitle = 20710;
constexpr UINT kPitchTitle = 20718;
constexpr UINT kFirstValueTitle = 20712;

struct SStatusName {
    int status;
    UINT nameId;
};

// Both system-exclusive statuses share one name. The entries hold statuses without a channel, so
// 145 matches no row and gives an empty text.
constexpr SStatusName kStatusNames[] = {
    { CMidiTrackEvent::kNoteOff, 20485 },        { CMidiTrackEvent::kNoteOn, 20484 },
    { CMidiTrackEvent::kKeyPressure, 20486 },    { CMidiTrackEvent::kControlChange, 20487 },
    { CMidiTrackEvent::kProgramChange, 20488 },  { CMidiTrackEvent::kChannelPressure, 20489 },
    { CMidiTrackEvent::kPitchBend, 20490 },      { CMidiTrackEvent::kSystemExclusive, 20491 },
    { CMidiTrackEvent::kSystemEscape, 20491 },   { CMidiTrackEvent::kMeta, 20492 },
};

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace

CString GetStatusName(int status)
{
    for (const SStatusName& entry : kStatusNames) {
        if (entry.status == status)
            return LoadText(entry.nameId);
    }
    return CString();
}

CMidiParam* CMidiTrackEvent::CreateParam(int column)
{
    // An unplaced event has no system to count its time from, so it offers no time parameter.
    if (column == kColumnTime && m_pMeasure != nullptr)
        return new CMidiTimeParam(this, column, CString());
    return nullptr;
}

CString CMidiTrackEvent::GetColumnTitle(int column) const
{
    switch (column) {
    case kColumnStatus:
        return LoadText(kStatusTitle);
    case kColumnChannel:
        return LoadText(IsInScoreMeasure() ? kVoiceTitle : kChannelTitle);
    case kColumnTime:
        return LoadText(kTimeTitle);
    case kColumnDuration:
        return LoadText(kDurationTitle);
    case kColumnPitch:
        return LoadText(kPitchTitle);
    default:
        break;
    }
    // The value titles have consecutive string ids: column 5 takes 20712, column 7 takes 20714 and
    // column 9 takes 20716.
    if (column >= kColumnP1 && column < kColumnCount)
        return LoadText(kFirstValueTitle + static_cast<UINT>(column - kColumnP1));
    return CString();
}

CString CMidiTrackEvent::GetParamText(int column, int which) const
{
    if (column == kColumnStatus)
        return GetStatusName(m_status);
    if (column != kColumnTime)
        return CString();
    // A temporary time parameter makes the text, so the list shows the time just as the editing
    // parameter would. The cast is needed because the parameter takes a non-const event; which is
    // set as the time base before the refresh.
    CMidiTimeParam param(const_cast<CMidiTrackEvent*>(this), column, CString());
    param.SetTimeBase(which);
    param.Refresh();
    return param.GetText();
}

bool CMidiTrackEvent::ApplyParam(COperationRecorder& recorder, CMidiParam& param)
{
    auto* time = dynamic_cast<CMidiTimeParam*>(&param);
    // All refusals come before Begin, so a parameter that does not fit leaves nothing in the
    // recorder.
    if (param.GetColumn() != kColumnTime || time == nullptr || m_pMeasure == nullptr)
        return false;
    recorder.Begin(kChangeStartTimeName);
    MoveTo(recorder, time->GetValue());
    // Runs after the move, since the program changes that apply to a channel depend on where the
    // event now stands. In a score measure the channel column shows voices, and this step is left
    // out.
    if (!IsInScoreMeasure())
        SyncInstrument(recorder);
    recorder.End();
    return true;
}

LONG CMidiTrackEvent::MoveTo(COperationRecorder& recorder, LONG tick)
{
    // An unchanged tick records nothing and leaves the end of track alone.
    if (tick == GetAbsoluteTime())
        return tick;
    CMidiTrack* track = GetTrack();
    auto* chunk = dynamic_cast<CMidiChunk*>(GetScoreObject());
    CMidi* model = GetMidi();
    // A linked event moves through its chunk, which wants a system and a tick inside it: tick 2400
    // in a system starting at 1920 becomes 480. When no system holds the tick, 0 is returned
    // before anything is recorded.
    if (chunk != nullptr && track != nullptr && track->GetPart() != nullptr) {
        CMidiSystem* system = track->GetPart()->FindSystem(tick, false);
        if (system == nullptr)
            return 0;
        chunk->MoveToTime(recorder, *system, static_cast<int>(tick - system->GetStartTick()));
    } else if (model != nullptr) {
        // Unlinked events are given the absolute tick. An unplaced event has neither track nor
        // model, so it skips both branches and its own unchanged time is returned.
        SetMidiEventTime(recorder, *model, *this, tick, false);
    }
    if (track != nullptr)
        track->UpdateEndOfTrack(recorder, false);
    return GetAbsoluteTime();
}

void CMidiTrackEvent::Delete(COperationRecorder& recorder)
{
    // Track and model are reached through the measure, so both are fetched before the operation
    // takes the event out of it. The track is then still at hand for the end-of-track update.
    CMidiTrack* track = GetTrack();
    CMidi* model = GetMidi();
    // An event outside a model has nothing to be recorded against and is left as it is.
    if (model == nullptr)
        return;
    recorder.Perform(std::make_unique<COpMidiEventDel>(*model, *this));
    if (track != nullptr)
        track->UpdateEndOfTrack(recorder, false);
}

} // namespace ov
