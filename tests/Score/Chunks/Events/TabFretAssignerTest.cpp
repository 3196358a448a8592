// The string assignment of the tablature notes of a column: the scored
// placements, the reference fret from the previous column, surplus notes
// deleted, the voice rule for equal pitches, and the column's refresh after
// a tablature change that runs it (recorded, undone in one step).

#include "Score/Chunks/Events/TabFretAssigner.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/TabulatureNoteChunk.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace ov {
namespace {

// The default tuning of a six-line staff, lowest string first.
constexpr int kAssignOpen[] = { 52, 57, 62, 67, 71, 76 };

// One tablature staff of one measure with the line count, columns at 0x1000
// steps.
struct TabFretAssignerScore {
    explicit TabFretAssignerScore(int lines = 6)
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
        measure = grid.At(0, 0);
        measure->SetStaffLines(lines);
        CClefChunk tablature(0);
        tablature.SetKindDirect(CClefChunk::kTablature);
        measure->CreateStartClef(tablature, grid.NewId());
    }

    CVerticalEventChunk* Event()
    {
        auto* event = new CVerticalEventChunk(grid.NewId());
        event->SetPositionDirect(m_nextColumn);
        m_nextColumn += 0x1000;
        EXPECT_TRUE(measure->AddChunk(*event));
        return event;
    }

    // A quarter stem in the slot with a note per (string, fret).
    CTabulatureStemChunk* Chord(CVerticalEventChunk& event, int slot, const std::vector<std::pair<int, int>>& notes)
    {
        auto* stem = dynamic_cast<CTabulatureStemChunk*>(CTabulatureStemChunk::Insert(&direct, event, slot, 4));
        for (const auto& [string, fret] : notes) {
            CTabulatureNoteChunk* note = stem != nullptr ? CTabulatureNoteChunk::Insert(direct, *stem, string) : nullptr;
            if (note == nullptr)
                return nullptr;
            note->SetParamRaw(CTabulatureNoteChunk::kParamFret, fret);
        }
        return stem;
    }

    test::MeasureGrid grid{ 1, 1 };
    CMeasure* measure = nullptr;
    COperationHistory history;
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
    COperationRecorder recorder{ &grid.document, &history, &grid.document.idCounter };

private:
    int m_nextColumn = 0x1000;
};

using StringFret = std::pair<int, int>;

StringFret TabAssignedPlace(const CTabulatureNoteChunk& note)
{
    return { note.GetString(), note.GetFret() };
}

TEST(TabFretAssignerTest, ChoosesTheCheapestPlacement)
{
    struct Case {
        const char* name;
        int lines;
        std::vector<StringFret> notes; // as entered
        std::vector<StringFret> placed; // the same notes afterwards
        int score;
    };
    const Case cases[] = {
        // 64 and 71: string 2 at fret 2 and the open string 4: 4 + 0 + 2.
        { "E4 and B4", 6, { { 0, 12 }, { 1, 14 } }, { { 2, 2 }, { 4, 0 } }, 6 },
        // An open-string chord costs nothing.
        { "open strings", 6, { { 0, 0 }, { 2, 0 }, { 5, 0 } }, { { 0, 0 }, { 2, 0 }, { 5, 0 } }, 0 },
        // A single note: the lowest fret that reaches it (69: string 3 at 2).
        { "A4", 6, { { 0, 17 } }, { { 3, 2 } }, 6 },
        // Three notes on three strings, frets 1, 6 and 6: 2 + 12 + 12, 500 for
        // the span of 5, + 1.
        { "a wide span", 3, { { 0, 1 }, { 1, 6 }, { 2, 6 } }, { { 0, 1 }, { 1, 6 }, { 2, 6 } }, 527 },
    };
    for (const Case& test : cases) {
        TabFretAssignerScore score(test.lines);
        CVerticalEventChunk* event = score.Event();
        CTabulatureStemChunk* stem = score.Chord(*event, 0, test.notes);
        ASSERT_NE(stem, nullptr) << test.name;
        std::vector<int> pitches;
        for (int index = 0; index < stem->CountNotes(); ++index)
            pitches.push_back(stem->GetNote(index)->GetMidiPitch());

        CTabFretAssigner assigner;
        assigner.Assign(score.direct, *event, -1);
        EXPECT_EQ(assigner.GetScore(), test.score) << test.name;
        ASSERT_EQ(stem->CountNotes(), static_cast<int>(test.placed.size())) << test.name;
        for (int index = 0; index < stem->CountNotes(); ++index) {
            const CTabulatureNoteChunk& note = *stem->GetNote(index);
            EXPECT_EQ(TabAssignedPlace(note), test.placed[static_cast<std::size_t>(index)]) << test.name << index;
            EXPECT_EQ(note.GetMidiPitch(), pitches[static_cast<std::size_t>(index)]) << test.name << index;
        }
    }
}

TEST(TabFretAssignerTest, TheReferenceFretComesFromThePreviousColumn)
{
    struct Case {
        std::vector<StringFret> previous; // none: no previous column
        int score;
    };
    // E4 and B4 as above: |R - 2| + 2 + |R - 0| + 0 + 2.
    const Case cases[] = {
        { {}, 6 },
        { { { 1, 7 }, { 3, 9 } }, 16 },  // lowest fret 7
        { { { 1, 0 }, { 3, 24 } }, 50 }, // lowest fret above 0: 24
        { { { 1, 25 } }, 6 },            // above 24 counts as 0
        { { { 1, 0 } }, 6 },             // no fret above 0
    };
    for (const Case& test : cases) {
        TabFretAssignerScore score;
        if (!test.previous.empty()) {
            ASSERT_NE(score.Chord(*score.Event(), 0, test.previous), nullptr);
        }
        CVerticalEventChunk* event = score.Event();
        ASSERT_NE(score.Chord(*event, 0, { { 0, 12 }, { 1, 14 } }), nullptr);
        CTabFretAssigner assigner;
        assigner.Assign(score.direct, *event, -1);
        EXPECT_EQ(assigner.GetScore(), test.score) << test.previous.size();
    }

    // A reference given is used as it is.
    TabFretAssignerScore score;
    CVerticalEventChunk* event = score.Event();
    ASSERT_NE(score.Chord(*event, 0, { { 0, 12 }, { 1, 14 } }), nullptr);
    CTabFretAssigner assigner;
    assigner.Assign(score.direct, *event, 3);
    EXPECT_EQ(assigner.GetScore(), 1 + 2 + 3 + 2);
}

TEST(TabFretAssignerTest, EqualPitchesPutTheHigherVoiceLower)
{
    TabFretAssignerScore score;
    CVerticalEventChunk* event = score.Event();
    // 67 in voice 0 and in voice 1.
    CTabulatureStemChunk* upper = score.Chord(*event, 0, { { 3, 0 } });
    CTabulatureStemChunk* lower = score.Chord(*event, 1, { { 2, 5 } });
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    CTabFretAssigner assigner;
    assigner.Assign(score.direct, *event, -1);
    EXPECT_EQ(TabAssignedPlace(*lower->GetNote(0)), (StringFret{ 2, 5 }));
    EXPECT_EQ(TabAssignedPlace(*upper->GetNote(0)), (StringFret{ 3, 0 }));
    EXPECT_EQ(assigner.GetScore(), 10 + 5);
}

TEST(TabFretAssignerTest, NotesBeyondTheStringsAreDeletedHighestFirst)
{
    TabFretAssignerScore score;
    CVerticalEventChunk* event = score.Event();
    // Seven notes on six strings: the open strings and 80 (string 5, fret 4).
    CTabulatureStemChunk* stem =
        score.Chord(*event, 0, { { 5, 4 }, { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 4, 0 }, { 5, 0 } });
    ASSERT_NE(stem, nullptr);
    // Out of reach of a six-line staff (above 76 + 24), so it goes first.
    CTabulatureNoteChunk* far = stem->GetNote(6);
    far->SetParamRaw(CTabulatureNoteChunk::kParamFret, 40);
    const std::vector<BYTE> before = test::SavedScoreBytes(score.grid.score);

    score.recorder.Begin(0);
    CTabFretAssigner assigner;
    assigner.Assign(score.recorder, *event, -1);
    score.recorder.End();
    ASSERT_EQ(stem->CountNotes(), 6);
    for (int index = 0; index < 6; ++index) {
        EXPECT_EQ(stem->GetNote(index)->GetMidiPitch(), index == 0 ? 80 : kAssignOpen[index - 1]) << index;
        EXPECT_NE(stem->GetNote(index), far);
    }
    // 80 on string 5 at fret 4 and the others open: 8 + 4.
    EXPECT_EQ(assigner.GetScore(), 12);

    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(stem->CountNotes(), 7);
    EXPECT_EQ(test::SavedScoreBytes(score.grid.score), before) << "one undo gives the column back";
}

TEST(TabFretAssignerTest, AColumnRefreshedAfterATablatureChangeIsLaidOutAgain)
{
    TabFretAssignerScore score;
    CVerticalEventChunk* previous = score.Event();
    ASSERT_NE(score.Chord(*previous, 0, { { 1, 7 } }), nullptr);
    CVerticalEventChunk* event = score.Event();
    CTabulatureStemChunk* stem = score.Chord(*event, 0, { { 0, 12 }, { 1, 14 } });
    ASSERT_NE(stem, nullptr);
    const std::vector<BYTE> before = test::SavedScoreBytes(score.grid.score);

    // Reference fret 7: strings 2 and 4 (frets 2 and 0) and strings 2 and 3
    // (frets 2 and 4) both score 16; the placement tried first wins.
    score.recorder.Begin(0);
    event->RefreshAfterTablatureChange(score.recorder);
    score.recorder.End();
    EXPECT_EQ(TabAssignedPlace(*stem->GetNote(0)), (StringFret{ 2, 2 }));
    EXPECT_EQ(TabAssignedPlace(*stem->GetNote(1)), (StringFret{ 3, 4 }));
    EXPECT_EQ(stem->GetNote(0)->GetCachedMidiPitch(), 64);
    EXPECT_EQ(stem->GetNote(1)->GetCachedMidiPitch(), 71);

    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(TabAssignedPlace(*stem->GetNote(0)), (StringFret{ 0, 12 }));
    EXPECT_EQ(test::SavedScoreBytes(score.grid.score), before);
    ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(TabAssignedPlace(*stem->GetNote(1)), (StringFret{ 3, 4 }));

    // A column without tablature notes is left alone.
    CVerticalEventChunk* empty = score.Event();
    const std::vector<BYTE> withEmpty = test::SavedScoreBytes(score.grid.score);
    empty->RefreshAfterTablatureChange(score.direct);
    EXPECT_EQ(test::SavedScoreBytes(score.grid.score), withEmpty);
}

} // namespace
} // namespace ov
