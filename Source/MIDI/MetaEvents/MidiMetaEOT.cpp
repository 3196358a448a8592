// CMidiMetaEOT: the track forgets its end when the event goes and adopts
// one that arrives while it has none.

#include "MIDI/MetaEvents/MidiMetaEOT.h"

#include "MIDI/Events/MidiEventFactory.h"
#include "MIDI/Files/MidiByteBuffer.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Operations/Midi/MidiStructureOperations.h"
#include "Score/Operations/Midi/MidiValueOperations.h"
#include "Score/Operations/OperationRecorder.h"

namespace ov {

namespace {

constexpr UINT kInsertEndOfTrackName = 44181;

} // namespace

// Clears the track's reference to this event, which would otherwise dangle once the event is gone.
CMidiMetaEOT::~CMidiMetaEOT()
{
    if (CMidiTrack* track = GetTrack())
        track->ForgetEndOfTrack(*this);
}

CMidiMetaEOT* CMidiMetaEOT::Insert(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick)
{
    // Must come first: the next line follows track, part and model without testing them.
    if (!HasModel(measure))
        return nullptr;
    CMidi& model = measure.GetTrack()->GetPart()->GetModel();
    recorder.Begin(kInsertEndOfTrackName);
    // Drawn before the branch, so the recorded and the direct insertion use the same id and the
    // event can be found by it below.
    const DWORD id = recorder.NewId();
    if (recorder.HasUndoHistory()) {
        recorder.Perform(std::make_unique<COpMidiEventIns>(model, measure, id, tick, kMeta, kMetaEndOfTrack));
    } else {
        auto* made = new CMidiMetaEOT(static_cast<LONG>(id));
        made->SetTimes(tick, tick);
        measure.AddEvent(*made);
    }
    // The operation creates the event itself, so it is looked up by id; null when the measure has
    // none.
    auto* end = dynamic_cast<CMidiMetaEOT*>(measure.FindEventById(static_cast<LONG>(id)));
    recorder.End();
    return end;
}

CMidiTrackEvent* CMidiMetaEOT::Clone() const
{
    auto* copy = new CMidiMetaEOT(GetId());
    copy->SetTimes(GetTime(), GetSecondTime());
    return copy;
}

bool CMidiMetaEOT::AttachToMeasure(CMidiMeasure& measure)
{
    // The base attaches first, and the track is offered the event only if that succeeded.
    const bool attached = CMidiMetaEvent::AttachToMeasure(measure);
    if (attached && measure.GetTrack() != nullptr)
        measure.GetTrack()->AdoptEndOfTrack(*this);
    return attached;
}

bool CMidiMetaEOT::DetachFromMeasure(CMidiMeasure& measure, bool destroy)
{
    // Only for destruction: a plain detach leaves the track's end as it is. It runs before the
    // base call, while the event still knows its measure.
    if (destroy && GetMeasure() == &measure && measure.GetTrack() != nullptr)
        measure.GetTrack()->ForgetEndOfTrack(*this);
    return CMidiMetaEvent::DetachFromMeasure(measure, destroy);
}

bool CMidiMetaEOT::ReadData(int /*length*/, CMidiByteBuffer& /*buffer*/)
{
    // Succeeds without taking bytes from the buffer.
    return true;
}

bool CMidiMetaEOT::WriteToFile(CMidiByteBuffer& buffer, int /*which*/) const
{
    return WriteMeta(buffer, {});
}

LONG CMidiMetaEOT::MoveTo(COperationRecorder& recorder, LONG tick)
{
    CMidi* model = GetMidi();
    // The same tick or a missing model records nothing and answers the present time.
    if (tick == GetAbsoluteTime() || model == nullptr)
        return GetAbsoluteTime();
    recorder.Perform(std::make_unique<COpMidiEventTimeChg>(*model, *this, tick, true));
    // Read again after the operation, so the caller gets the time the event really has, not the
    // one asked for.
    return GetAbsoluteTime();
}

void CMidiMetaEOT::Delete(COperationRecorder& recorder)
{
    // An event outside a model is left alone, as the operation needs one.
    if (CMidi* model = GetMidi())
        recorder.Perform(std::make_unique<COpMidiEventDel>(*model, *this));
}

} // namespace ov
