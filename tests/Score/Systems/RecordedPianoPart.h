#pragma once

// The generated piano part of ten columns in a score with an undo history,
// laid out, for the tests of recorded grid edits: a slur over the first four
// eighths of every upper measure, a tie across every odd barline, a triplet
// ending every fourth measure, hairpins over the second and third and a
// pedal line over the first four measures of every five.

#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Systems/SystemManager.h"
#include "piano-score/PianoScoreGenerator.h"

namespace ov::test {

struct RecordedPianoPart {
    RecordedPianoPart()
    {
        score.SetDocument(&document);
        document.score = &score;
        history.SetDocument(&document);
        part = sample::BuildPianoPart(score, 10);
        if (part != nullptr)
            part->Relayout();
    }

    CSystemManager& Grid() { return *part->GetSystemManager(); }

    FakeScoreDocument document;
    CScore score;
    COperationHistory history;
    COperationRecorder recorder{ &document, &history, &document.idCounter };
    CPart* part = nullptr;
};

} // namespace ov::test
