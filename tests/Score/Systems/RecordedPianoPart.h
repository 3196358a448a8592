#pragma once

// The generated piano part of ten columns in a score with an undo history,
// laid out, for the tests of recorded grid edits: a slur over the first four
// eighths of every upper measure, a tie across every odd barline, a triplet
// ending every fourth measure, hairpins over the second and third and a
// pedal line over the first four measures of every five.

#include "Score/GridTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Systems/SystemManager.h"
#include "piano-score/PianoScoreGenerator.h"

#include <gtest/gtest.h>

#include <vector>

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

    // After one recorded edit: the part laid out saves and reloads as it
    // is; its one undo step gives the columns and bytes of before back, and
    // redo the bytes of after.
    void ExpectUndoAndRedo(const std::vector<BYTE>& before, int columns, const char* what)
    {
        part->Relayout();
        const std::vector<BYTE> after = SavedScoreBytes(score);
        ExpectScoreReloads(score, what);
        ASSERT_EQ(history.GetUndoCount(), 1);
        ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
        part->Relayout();
        EXPECT_EQ(Grid().GetSystemCount(), columns);
        EXPECT_EQ(SavedScoreBytes(score), before);
        ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
        part->Relayout();
        EXPECT_EQ(SavedScoreBytes(score), after);
    }

    FakeScoreDocument document;
    CScore score;
    COperationHistory history;
    COperationRecorder recorder{ &document, &history, &document.idCounter };
    CPart* part = nullptr;
};

} // namespace ov::test
