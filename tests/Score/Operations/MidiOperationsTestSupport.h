#pragma once

// A MIDI-only part of a real MIDI model, a document that hands the model to
// the operations, and a recorder with an undo history over it: part 1 with
// its fixed track and tracks 20 "Melody" and 21 "Bass", four-four systems
// 100, 200 and 300 (measures 101/102, 201/202, 301/302 of the two tracks,
// 103, 203, 303 of the fixed track), a division of 480 (1920 ticks per
// system), a note 1001 in measure 101 at 240 lasting 480, and instrument 7
// on channel 2 playing it. Objects made later take ids from 5000 on.

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/MidiModelDump.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/Model/Midi.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace ov::test {

class MidiOperationsFixture {
public:
    static constexpr DWORD kInstrument = 7;

    MidiOperationsFixture() : recorder(&document, &history, &midiDocument.idCounter)
    {
        midiDocument.idCounter = 0;
        midiDocument.instruments = &instruments;
        midiDocument.model = &model;
        document.midi = &model;
        part = model.InsertNewPart(0);
        part->SetId(1);
        model.SetDivision(480);
        model.InsertTrack(*part, 20, 1, "Melody");
        model.InsertTrack(*part, 21, 2, "Bass");
        for (int system = 0; system < 3; ++system) {
            const auto id = static_cast<DWORD>(100 * (system + 1));
            model.InsertSystem(*part, id, system, false);
            IMidiPathObject* made = model.FindSystem(*part, id);
            model.InsertMeasure(Track(0), *made, id + 1);
            model.InsertMeasure(Track(1), *made, id + 2);
            model.InsertMeasure(*part->GetTrack(0), *made, id + 3);
        }
        model.AddInstrument(kInstrument, SMidiInstrumentValues{ 5, 0, 2, false, true });
        note = dynamic_cast<CMidiNote*>(&AddEventTo(Measure(0, 0), 1001, 144, 240));
        model.SetNotePitch(*note, 60);
        model.SetNoteVelocities(*note, 100, 100);
        model.SetNoteDuration(Track(0), *note, 480);
        model.SetEventInstrument(*note, kInstrument);
        midiDocument.idCounter = 5000;
    }

    CMidiMeasure& Measure(int track, int system) const
    {
        return *System(system).GetTrackMeasure(Track(track));
    }
    // The tracks after the fixed one: 0 "Melody", 1 "Bass".
    CMidiTrack& Track(int index) const { return *part->GetTrack(index + 1); }
    CMidiSystem& System(int index) const { return *part->GetSystemAt(index); }
    std::string Dump() { return DumpMidiModelValues(model); }

    // An empty event of the kind made by the model's factory, in the measure
    // at the time.
    CMidiTrackEvent& AddEventTo(CMidiMeasure& measure, DWORD id, int status, LONG time, int subtype = 0)
    {
        IMidiPathObject* added = model.AddEvent(measure, model.CreateMidiEvent(id, status, subtype));
        auto* event = dynamic_cast<CMidiTrackEvent*>(added);
        EXPECT_NE(event, nullptr) << status;
        model.SetEventTimes(*event, time, time);
        return *event;
    }

    // Records one transaction; whether every atom applied.
    template <typename Body>
    bool Transaction(Body&& body)
    {
        recorder.Begin(0);
        const bool applied = body();
        recorder.End();
        return applied;
    }
    bool Record(std::unique_ptr<CAtomOperation> atom)
    {
        return Transaction([&] { return recorder.Perform(std::move(atom)); });
    }

    FakeMidiDocument midiDocument;
    CMidiInstrumentList instruments{ &midiDocument };
    CMidi model{ &midiDocument };
    CMidiPart* part = nullptr;
    FakeScoreDocument document;
    COperationHistory history;
    COperationRecorder recorder;
    CMidiNote* note = nullptr;
};

} // namespace ov::test
