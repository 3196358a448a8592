// CMidiTimeSignature: recorded changes, insertion and deletion, through the
// score column where the system stands for one.

#include "MIDI/MetaEvents/MidiTimeSignature.h"

#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Params/MidiNumericParam.h"
#include "Score/Chunks/Chunk.h"
#include "Score/Operations/Midi/MidiValueOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Systems/System.h"

namespace ov {

namespace {

constexpr UINT kChangeSignatureName = 44068;
constexpr UINT kSignatureInsertName = 44181;
constexpr UINT kSignatureDeleteName = 44182;

} // namespace

// The system's record, not this event's own, decides whether anything changes: an equal signature
// or an event without a system leaves the recorder untouched. A system with a score column passes
// the change to the column, with only numerator and denominator. Otherwise the system's record is
// changed, recorded or directly.
void CMidiTimeSignature::ChangeSignature(COperationRecorder& recorder, const SMidiTimeSignature& signature)
{
    CMidiSystem* system = GetSystem();
    if (system == nullptr || signature == system->GetTimeSignatureRecord())
        return;
    if (CSystem* column = system->GetScoreSystem()) {
        column->SetTimeSignature(recorder, signature.numerator, signature.denominator);
        column->UpdateTiming();
        return;
    }
    CMidi& model = system->GetModel();
    // The id is drawn once, before either lambda runs, so the recorded and the direct path use the
    // same one.
    const DWORD eventId = recorder.NewId();
    RecordOrApply(
        &recorder, [&] { return COpMidiTimeSignatureChg::FromEvent(model, *this, signature, eventId); },
        [&] { system->ApplyTimeSignatureRecord(signature, static_cast<LONG>(eventId)); });
}

// Where the system has a score column, the measure serves only to find the system and the tick is
// ignored. Elsewhere a plain event goes into the measure that FirstMeasureOf gives and then
// receives its values. The result is null when no time signature event came back.
CMidiTimeSignature* CMidiTimeSignature::Insert(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick,
                                               const SMidiTimeSignature& signature)
{
    CMidiSystem* system = measure.GetSystem();
    if (system != nullptr && system->GetScoreSystem() != nullptr)
        return dynamic_cast<CMidiTimeSignature*>(system->ChangeTimeSignature(recorder, signature));
    recorder.Begin(kSignatureInsertName);
    // The event has to be placed before it gets its signature, because ChangeSignature reaches the
    // record through the event's system.
    auto* made =
        dynamic_cast<CMidiTimeSignature*>(InsertPlain(recorder, FirstMeasureOf(measure), tick, kMetaTimeSignature));
    if (made != nullptr)
        made->ChangeSignature(recorder, signature);
    recorder.End();
    return made;
}

bool CMidiTimeSignature::ApplyParam(COperationRecorder& recorder, CMidiParam& param)
{
    const int column = param.GetColumn();
    // Four consecutive columns map to the four fields: kColumnP1 + 1 gives index 1, the
    // denominator. Other columns belong to the base class.
    if (column < kColumnP1 || column > kColumnP1 + 3)
        return CMidiMetaEvent::ApplyParam(recorder, param);
    auto* number = dynamic_cast<CMidiNumericParam*>(&param);
    if (number == nullptr)
        return false;
    // Starting from the current signature keeps the three fields that are not edited.
    SMidiTimeSignature signature = GetSignature();
    int* const fields[] = { &signature.numerator, &signature.denominator, &signature.third, &signature.fourth };
    *fields[column - kColumnP1] = number->GetValue();
    recorder.Begin(kChangeSignatureName);
    ChangeSignature(recorder, signature);
    recorder.End();
    return true;
}

void CMidiTimeSignature::Delete(COperationRecorder& recorder)
{
    const CMidiSystem* system = GetSystem();
    // With a score column the function ends here, even when nothing was deleted.
    if (CSystem* column = system != nullptr ? system->GetScoreSystem() : nullptr) {
        // Only a time signature that starts in the column stands for this
        // event; one carried in from before is not deleted from here.
        if (column->StartsTimeSignature())
            column->GetTimeSignature()->Delete(recorder);
        return;
    }
    recorder.Begin(kSignatureDeleteName);
    CMidiTrackEvent::Delete(recorder);
    recorder.End();
}

CMidiTrackEvent* CMidiTimeSignature::CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick)
{
    // Going through Insert means that the copy follows the same rule: with a score column it
    // changes the system's signature and ignores the tick.
    return Insert(recorder, measure, tick, GetSignature());
}

} // namespace ov
