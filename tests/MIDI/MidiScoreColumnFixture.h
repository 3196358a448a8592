#pragma once

// A MIDI-only model of one 4/4 system whose first system and second track's
// measure stand for the column and measure of a one-staff score grid, with
// a recorder over the grid's document: for MIDI events whose edits go
// through the score.

#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/Model/MidiMeasure.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

namespace ov::test {

class MidiScoreColumnFixture : public testing::Test {
protected:
    void SetUp() override
    {
        grid.document.score = &grid.score;
        grid.document.midi = &model.model;
        history.SetDocument(&grid.document);
        model.part->GetSystemAt(0)->LinkScoreObject(grid.grid->GetSystem(0));
        Measure().LinkScoreObject(grid.At(0, 0));
    }
    void TearDown() override
    {
        Measure().LinkScoreObject(nullptr);
        model.part->GetSystemAt(0)->LinkScoreObject(nullptr);
    }

    // The MIDI measure that stands for the score measure.
    CMidiMeasure& Measure() const { return *model.Measure(0, 1); }

    MidiOnlyModel model{ { { 4, 4 } } };
    MeasureGrid grid{ 1, 1 };
    COperationHistory history;
    COperationRecorder recorder{ &grid.document, &history, &grid.document.idCounter };
};

} // namespace ov::test
