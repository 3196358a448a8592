// CMidiSystem: the time signature of a run of systems and its event.

#include "MIDI/Model/MidiSystem.h"

#include "MIDI/MetaEvents/MidiTimeSignature.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "Score/Operations/Midi/MidiValueOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Systems/System.h"

#include <algorithm>

namespace ov {

// Sets a time signature on a system and carries it through the systems that follow, up to the next
// one with an event of its own. Each system stores the values itself, and the event in its first
// measure marks where a run begins. SetTimeSignature fills a record and passes it to
// ChangeTimeSignature, which goes through the score system if there is one and otherwise records
// or applies the change here.
void CMidiSystem::ApplyTimeSignature(int numerator, int denominator, int clocks, int thirtySeconds, LONG eventId)
{
    // A zero or negative value would give measures without length.
    numerator = std::max(numerator, 1);
    denominator = std::max(denominator, 1);
    for (CMidiSystem* system = this; system != nullptr; system = system->GetNext()) {
        // With an event in system 3, a change at system 1 reaches 1 and 2 only. This system's own
        // event does not stop the loop.
        if (system != this && system->GetTimeSignatureEvent() != nullptr)
            break;
        system->m_numerator = numerator;
        system->m_denominator = denominator;
        system->m_clocksPerClick = clocks;
        system->m_thirtySecondsPerQuarter = thirtySeconds;
    }
    // Start ticks follow from the measure lengths, so they are recomputed once the whole run has
    // its values.
    RecomputeStartTicks();
    CMidiMeasure* first = GetFirstMeasure();
    if (first == nullptr || GetTimeSignatureEvent() != nullptr)
        return;
    // Compared after the new values are stored: a system that now equals its predecessor merely
    // continues it and needs no event. The first system has no predecessor and gets one.
    if (m_pPrev != nullptr && SameTimeSignature(*m_pPrev))
        return;
    auto* event = new CMidiTimeSignature(eventId != 0 ? eventId : GetModel().NewId());
    first->AddEvent(*event);
}

void CMidiSystem::ApplyTimeSignatureRecord(const SMidiTimeSignature& record, LONG eventId)
{
    ApplyTimeSignature(record.numerator, record.denominator, record.third, record.fourth, eventId);
}

CMidiTrackEvent* CMidiSystem::GetTimeSignatureEvent() const
{
    const CMidiMeasure* first = GetFirstMeasure();
    return first != nullptr ? first->FindNext(nullptr, CMidiTrackEvent::kMeta, CMidiTrackEvent::kMetaTimeSignature)
                            : nullptr;
}

void CMidiSystem::SetTimeSignature(COperationRecorder& recorder, int numerator, int denominator)
{
    // Equal values alone do not end the call: a system that only inherits 4/4 goes on when 4/4 is
    // asked for.
    if (numerator == m_numerator && denominator == m_denominator && GetTimeSignatureEvent() != nullptr)
        return;
    // Starting from the present record keeps its other two values unchanged.
    SMidiTimeSignature record = GetTimeSignatureRecord();
    record.numerator = numerator;
    record.denominator = denominator;
    ChangeTimeSignature(recorder, record);
}

CMidiTrackEvent* CMidiSystem::ChangeTimeSignature(COperationRecorder& recorder, const SMidiTimeSignature& record)
{
    if (record == GetTimeSignatureRecord() && GetTimeSignatureEvent() != nullptr)
        return GetTimeSignatureEvent();
    if (CSystem* column = GetScoreSystem()) {
        column->SetTimeSignature(recorder, record.numerator, record.denominator);
        return GetTimeSignatureEvent();
    }
    // Drawn before the choice, so the recorded operation and the direct call use the same id for
    // the event.
    const DWORD eventId = recorder.NewId();
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpMidiTimeSignatureChg>(GetModel(), *this, record, eventId); },
        [&] { ApplyTimeSignatureRecord(record, static_cast<LONG>(eventId)); });
    return GetTimeSignatureEvent();
}

} // namespace ov
