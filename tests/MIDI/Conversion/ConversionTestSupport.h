#pragma once

// A MIDI-only model at a chosen division for the conversion tests: one part
// with its fixed track and note tracks, one system per time signature, notes
// placed by system and tick (split into tied pieces past a barline), and a
// recorder with a history over the model.

#include "MIDI/Events/MidiNote.h"
#include "MIDI/MidiModelTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ScoreTestSupport.h"

#include <initializer_list>
#include <utility>

namespace ov::test {

struct ConversionModel {
    ConversionModel(int division, std::initializer_list<std::pair<int, int>> signatures, int tracks = 1)
        : m(signatures, tracks)
    {
        m.model.SetDivision(division);
        m.part->GetFirstSystem()->RecomputeStartTicks();
        m.document.model = &m.model;
        operations.midi = &m.model;
    }

    CMidiTrack& Track(int track = 1) const { return *m.part->GetTrack(track); }
    CMidiMeasure& Measure(int system, int track = 1) const { return *m.Measure(system, track); }
    LONG SystemStart(int system) const { return m.part->GetSystemAt(system)->GetStartTick(); }

    // A note of the pitch at the tick of the system, lasting the ticks over
    // as many pieces as its barlines make.
    CMidiNote* Note(int system, LONG time, LONG duration, int pitch = 60, int track = 1)
    {
        auto* note = new CMidiNote(m.model.NewId(), pitch, 100, time, 0);
        Measure(system, track).AddEvent(*note);
        Track(track).SetNoteDuration(*note, duration);
        return note;
    }

    MidiOnlyModel m;
    FakeScoreDocument operations;
    COperationHistory history;
    COperationRecorder recorder{ &operations, &history, &m.document.idCounter };
};

} // namespace ov::test
