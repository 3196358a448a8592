#pragma once

// A MIDI-only part in the fake model, a document that hands the model to
// the operations, and a recorder with an undo history over it: part 1 with
// tracks 20 "Melody" and 21 "Bass" and four-four systems 100, 200 and 300
// (measures 101/102, 201/202, 301/302), a division of 480 (1920 ticks per
// system), a note 1001 in measure 101 and instrument 7 on channel 2.

#include "Score/Operations/FakeMidiEditModel.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

namespace ov::test {

class MidiOperationsFixture {
public:
    MidiOperationsFixture() : part(model.AddPart(1)), recorder(&document, &history, &document.idCounter)
    {
        document.midi = &model;
        document.idCounter = 5000;
        model.AddTrack(part, 20, "Melody");
        model.AddTrack(part, 21, "Bass");
        for (DWORD id : { 100, 200, 300 })
            model.AddSystem(part, id);
        model.instruments[7] = SMidiInstrumentValues{ 5, 0, 2, false, true };
        note = &model.AddEventTo(Measure(0, 0), 1001, 144, 240);
        note->pitch = 60;
        note->velocity = 100;
        note->offVelocity = 100;
        note->duration = 480;
        note->instrument = 7;
    }

    FakeMidiMeasure& Measure(int track, int system) { return model.MeasureAt(part, track, system); }
    FakeMidiTrack& Track(int index) { return *part.tracks[static_cast<size_t>(index)]; }
    FakeMidiSystem& System(int index) { return *part.systems[static_cast<size_t>(index)]; }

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

    FakeMidiEditModel model;
    FakeMidiPart& part;
    FakeScoreDocument document;
    COperationHistory history;
    COperationRecorder recorder;
    FakeMidiEvent* note = nullptr;
};

} // namespace ov::test
