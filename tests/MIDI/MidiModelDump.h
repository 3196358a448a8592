/*
 * Builds a string from a model by walking it part by part: a part's systems first, then its tracks
 * along their measure links, then the events in the order the measure holds them. Nothing is
 * sorted, so a changed order changes the text. The values dump begins with the whole plain dump
 * and then walks the tracks a second time, asking the model about the events one by one. A
 * difference in structure therefore shows before a difference in values.
 */
#pragma once

// A text picture of a MIDI model for tests that compare models: every part
// with its systems (index, id, start tick, time signature, measure count,
// own timing) and its tracks (index, id, linked staff, measures by system
// index, events with ids, statuses and absolute ticks), one line each.
// Without events only the grid of systems, tracks and measures is shown.
// DumpMidiModelValues adds the division, the instrument list and every
// value the operations' model answers for each event. A note's end event,
// made anew whenever its note is, shows as the end of its note.

#include "MIDI/Events/MidiDurationEndEvent.h"
#include "MIDI/Events/MidiDurationEvent.h"
#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Operations/Midi/MidiEditModel.h"

#include <sstream>
#include <string>

namespace ov::test {

// Pointers to the score object and the staff appear only as the words linked and staff. No address
// enters the text, so two separate models can give equal dumps.
inline std::string DumpMidiModel(const CMidi& model, bool events = true)
{
    std::ostringstream out;
    for (int p = 0; p < model.GetPartCount(); ++p) {
        const CMidiPart& part = *model.GetPart(p);
        out << "part " << p << " id " << part.GetId() << (part.GetScoreObject() != nullptr ? " linked" : "") << "\n";
        // The index comes from the system itself and isn't counted here, so a wrong stored index
        // shows in the text.
        for (const CMidiSystem* system = part.GetFirstSystem(); system != nullptr; system = system->GetNext()) {
            out << "  system " << system->GetIndex() << " id " << system->GetId() << " start "
                << system->GetStartTick() << " " << system->GetNumerator() << "/" << system->GetDenominator() << " x"
                << system->GetMeasureCount() << (system->HasOwnTiming() ? " own" : " score") << "\n";
        }
        for (int t = 0; t < part.GetTrackCount(); ++t) {
            const CMidiTrack& track = *part.GetTrack(t);
            out << "  track " << t << " id " << track.GetId() << (track.IsFixed() ? " fixed" : "")
                << (track.GetStaff() != nullptr ? " staff" : "") << (track.IsDrumTrack() ? " drums" : "") << "\n";
            // Measures are reached through the track's own chain, not through the systems. One
            // without a system still gets its line, with -1 as the system index.
            for (const CMidiMeasure* measure = track.GetFirstMeasure(); measure != nullptr;
                 measure = measure->GetNext()) {
                out << "    measure id " << measure->GetId() << " system "
                    << (measure->GetSystem() != nullptr ? measure->GetSystem()->GetIndex() : -1)
                    << (measure->RepeatsLast() ? " repeats" : "") << "\n";
                for (const CMidiTrackEvent* event : measure->GetEvents()) {
                    // Leaves only the event loop: the measure's line is already written and the
                    // walk goes on with the next measure.
                    if (!events)
                        break;
                    // A note's end is made anew with the note: its owner names it.
                    const auto* end = dynamic_cast<const CMidiDurationEndEvent*>(event);
                    // An end event without an owner falls through to the other branch and shows
                    // its own id.
                    if (end != nullptr && end->GetOwner() != nullptr)
                        out << "      end of " << end->GetOwner()->GetId();
                    else
                        out << "      event id " << event->GetId();
                    // Shared by both branches, so an end event also shows its status and tick.
                    out << " status " << event->GetStatus() << "/" << event->GetSubType() << " tick "
                        << event->GetAbsoluteTime() << "\n";
                }
            }
        }
    }
    return out.str();
}

inline std::string DumpMidiModelValues(CMidi& model)
{
    std::ostringstream out;
    out << DumpMidiModel(model) << "division " << model.GetDivision() << "\n";
    const CMidiInstrumentList* list = model.GetInstrumentList();
    // The null test sits in the loop condition: a model without an instrument list writes no
    // instrument lines.
    for (int index = 0; list != nullptr && index < list->GetCount(); ++index) {
        // The list supplies only the id. The values are asked of the model by that id, and an
        // instrument the model has no answer for is left out.
        const auto id = static_cast<DWORD>(list->GetInstrument(index)->GetId());
        SMidiInstrumentValues values;
        if (model.GetInstrument(id, values))
            out << "instrument " << id << " program " << values.program << " device " << values.device
                << " channel " << values.channel << (values.percussion ? " drums" : "")
                << (values.locked ? " locked" : "") << "\n";
    }
    for (int p = 0; p < model.GetPartCount(); ++p) {
        const CMidiPart& part = *model.GetPart(p);
        // A part without a drum track is written as 0.
        IMidiPathObject* drums = model.GetDrumTrack(*model.GetPart(p));
        out << "part " << p << " drum track " << (drums != nullptr ? drums->GetPathId() : 0) << "\n";
        for (int t = 0; t < part.GetTrackCount(); ++t) {
            CMidiTrack& track = *part.GetTrack(t);
            out << "  track " << t << " name " << static_cast<LPCSTR>(model.GetTrackName(track)) << "\n";
            for (const CMidiMeasure* measure = track.GetFirstMeasure(); measure != nullptr;
                 measure = measure->GetNext()) {
                for (CMidiTrackEvent* event : measure->GetEvents()) {
                    // End events are already in the first half of the dump, named by their note,
                    // so they get no line of values.
                    if (dynamic_cast<const CMidiDurationEndEvent*>(event) != nullptr)
                        continue;
                    // Declared afresh for each event, as are the two SMPTE variables below: a
                    // query that leaves them alone prints zeros and not the values of the event
                    // before.
                    int key = 0;
                    int mode = 0;
                    model.GetKeySignature(*event, key, mode);
                    DWORD smpte = 0;
                    BYTE fraction = 0;
                    model.GetSmpteOffset(*event, smpte, fraction);
                    // Id and the two times come straight from the event, the rest from the model's
                    // answers.
                    out << "    event " << event->GetId() << " times " << event->GetTime() << "/"
                        << event->GetSecondTime() << " value " << model.GetEventValue(*event) << " controller "
                        << model.GetControllerValue(*event) << " key " << model.GetKey(*event) << " signature "
                        << key << "/" << mode << " number " << model.GetMetaNumber(*event) << " smpte " << smpte
                        << "/" << static_cast<int>(fraction) << " text "
                        << static_cast<LPCSTR>(model.GetEventText(*event)) << " named "
                        << model.GetTextInstrument(*event) << " pitch " << model.GetNotePitch(*event)
                        << " velocity " << model.GetNoteVelocity(*event) << " tied "
                        << model.GetTiedDuration(*event) << " program " << model.GetProgram(*event) << " follows "
                        << model.GetFollowInstrument(*event) << " instrument " << model.GetEventInstrument(*event)
                        << " bytes";
                    // The cast makes the stream write a number; a BYTE on its own would be written
                    // as a character.
                    for (BYTE byte : model.GetEventData(*event))
                        out << " " << static_cast<int>(byte);
                    out << "\n";
                }
            }
        }
    }
    return out.str();
}

} // namespace ov::test
