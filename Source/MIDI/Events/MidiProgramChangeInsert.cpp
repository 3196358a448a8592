/*
 * Finds the program change that sits at an exact tick of a track, or makes one there. The search
 * only reads the track, and also yields the last change it met at or before the tick; the
 * insertion takes its instrument and program from that one. Because the insertion may also add a
 * system or an instrument, it has to run inside an open transaction. FindOrInsertProgramChange
 * ties the two together and reports whether it left a transaction for the caller to close.
 */
#include "MIDI/Events/MidiProgramChangeInsert.h"

#include "MIDI/Events/MidiProgramChange.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Staves/Staff.h"

namespace ov {

namespace {

constexpr UINT kInsertMidiEventStep = 44181;

} // namespace

CMidiProgramChange* FindProgramChangeAt(const CMidiTrack& track, LONG tick, CMidiProgramChange*& before)
{
    before = nullptr;
    for (CMidiMeasure* measure = track.GetFirstMeasure(); measure != nullptr; measure = measure->GetNext()) {
        for (CMidiTrackEvent* event : measure->GetEvents()) {
            auto* change = dynamic_cast<CMidiProgramChange*>(event);
            // Later changes are skipped. The last one kept is the nearest only because measures
            // and their events are walked in time order.
            if (change == nullptr || change->GetAbsoluteTime() > tick)
                continue;
            before = change;
            if (change->GetAbsoluteTime() == tick)
                return change;
        }
    }
    return nullptr;
}

CMidiProgramChange* InsertProgramChangeAt(COperationRecorder& recorder, CMidiTrack& track, int voice, LONG tick,
                                          CMidiProgramChange* before)
{
    CMidiPart* part = track.GetPart();
    if (part == nullptr)
        return nullptr;
    // This must run before the measure is looked up, since the tick may lie where the track has no
    // measure yet.
    part->GetOrCreateSystemAtRecorded(recorder, tick, false);
    CMidiMeasure* measure = track.GetMeasureAtTick(tick, false);
    if (measure == nullptr || measure->GetSystem() == nullptr)
        return nullptr;
    CStaff* staff = track.GetStaff();
    CMidiInstrument* instrument = nullptr;
    int program = 0;
    // If the change before holds program 12, the new one starts with the same instrument and 12,
    // so what sounds does not change until it is edited.
    if (before != nullptr) {
        instrument = before->GetInstrument();
        program = before->GetProgram();
    } else if (staff != nullptr) {
        instrument = staff->GetVoiceInstrument(voice);
    } else if (CMidiInstrumentList* list = part->GetModel().GetInstrumentList()) {
        instrument = list->GetInstrumentForTrack(recorder, track, voice, 0, false);
    }
    // Insert counts from the system's start: absolute tick 5000 in a system starting at 3840
    // becomes 1160.
    return CMidiProgramChange::Insert(recorder, *measure, instrument, tick - measure->GetSystem()->GetStartTick(),
                                      staff == nullptr, program);
}

CMidiProgramChange* FindOrInsertProgramChange(COperationRecorder& recorder, CMidiTrack& track, int voice, LONG tick,
                                              bool& opened)
{
    opened = false;
    CMidiProgramChange* before = nullptr;
    if (CMidiProgramChange* found = FindProgramChangeAt(track, tick, before))
        return found;
    recorder.Begin(kInsertMidiEventStep);
    opened = true;
    CMidiProgramChange* made = InsertProgramChangeAt(recorder, track, voice, tick, before);
    // Cancel closes the transaction here, so opened returns to false and the caller must not end
    // or cancel it again.
    if (made == nullptr) {
        recorder.Cancel();
        opened = false;
    }
    return made;
}

} // namespace ov
