// A finished note drag applied by the graphical view base: the start moved
// keeping the end, the end moved, the whole note moved; a start at or past
// the end and an end at or before the start change nothing. On a staff's
// track the notation is written again and one undo gives back the saved
// score, and the MIDI notes made again from it, and the score is laid out
// once; on a MIDI-only track one undo gives back the notes.

#include "MIDI/Views/MidiViewBaseFixture.h"

#include "MIDI/MidiModelDump.h"
#include "MIDI/MidiScoreTestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace ov {
namespace {

constexpr int kC5 = CNoteChunk::kOwnStaff | 0x7FFE;

struct SDragCase {
    const char* name;
    UINT operation;
    int column;   // the dragged note's column
    LONG time;    // its tick in the column
    LONG b;       // where the drag let go (absolute tick)
    bool changed;
    LONG start;   // then its start and tied length
    LONG length;
};

// The note-on of the part's first staff track starting at the absolute tick.
CMidiNote* NoteStartingAt(test::MidiScoreGrid& score, LONG tick)
{
    for (int column = 0; column < score.grid->GetSystemCount(); ++column) {
        for (CMidiTrackEvent* event : score.MidiMeasure(column)->GetEvents()) {
            auto* note = dynamic_cast<CMidiNote*>(event);
            if (note != nullptr && note->GetStatus() == CMidiTrackEvent::kNoteOn && note->GetPrevTie() == nullptr &&
                note->GetAbsoluteTime() == tick)
                return note;
        }
    }
    return nullptr;
}

// The values of the model without the ids that its notes take anew when
// they are made again from the notation.
std::string ValuesWithoutIds(CMidi& model)
{
    static const std::regex ids("(id|event|of) [0-9]+");
    return std::regex_replace(test::DumpMidiModelValues(model), ids, "$1 #");
}

// Quarters at 0, 120, 240 and 360 in the first column, two eighths, a half
// and a quarter in the second, the third empty; the model's recorder keeps
// an undo history.
struct DraggedScore {
    DraggedScore() : score(3)
    {
        score.document.midi = &score.model;
        score.midiDocument.recorder = &score.recorder;
        for (int position : { 0x0400, 0x1C00, 0x3000, 0x6800 })
            score.Chord(0, position, { kC5 });
        const std::pair<int, int> second[] = { { 0x0800, 5 }, { 0x1800, 5 }, { 0x3000, 3 }, { 0x6800, 4 } };
        for (const auto& [position, code] : second) {
            auto* event = new CVerticalEventChunk(score.NewId());
            event->SetPositionDirect(position);
            EXPECT_TRUE(score.Measure(1)->AddChunk(*event));
            auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(score.direct, *event, -1, code));
            EXPECT_NE(stem != nullptr ? CNoteChunk::Insert(score.direct, *stem, kC5) : nullptr, nullptr);
        }
        for (int column = 0; column < 2; ++column) {
            score.Measure(column)->UpdateTiming();
            score.model.RefreshMeasure(*score.Measure(column));
        }
    }
    test::MidiScoreGrid score;
};

class MidiViewBaseNoteDragTest : public ::testing::TestWithParam<SDragCase> {};

TEST_P(MidiViewBaseNoteDragTest, OnAStaffsTrackOneUndoGivesBackScoreAndModel)
{
    const SDragCase& c = GetParam();
    DraggedScore dragged;
    test::MidiScoreGrid& score = dragged.score;
    CMidiNote* note = NoteStartingAt(score, c.column * 480 + c.time);
    ASSERT_NE(note, nullptr);
    const std::vector<BYTE> saved = score.Save();
    const std::string midi = ValuesWithoutIds(score.model);
    CDrawTestView view;

    const int generation = score.score.GetLayoutGeneration();
    score.recorder.Begin(c.operation);
    EXPECT_EQ(view.ApplyNoteDrag(*note, c.operation, c.b), c.changed);
    score.recorder.End();
    // A layout advances the score's layout generation by as many steps as
    // the drag did: it laid the score out once.
    const int afterDrag = score.score.GetLayoutGeneration();
    const std::vector<BYTE> laidOut = score.Save();
    score.score.Relayout(nullptr);
    EXPECT_EQ(afterDrag - generation, score.score.GetLayoutGeneration() - afterDrag) << "one layout";
    EXPECT_EQ(score.Save(), laidOut) << "a second layout would change nothing";
    if (!c.changed) {
        EXPECT_EQ(score.Save(), saved);
        EXPECT_EQ(ValuesWithoutIds(score.model), midi);
        EXPECT_FALSE(score.history.CanUndo()) << "no step";
        return;
    }
    EXPECT_NE(score.Save(), saved) << "the notation follows";
    CMidiNote* moved = NoteStartingAt(score, c.start);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetTiedDuration(0), c.length);
    EXPECT_NE(moved->GetScoreObject(), nullptr) << "linked to a head";

    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.Save(), saved);
    EXPECT_EQ(ValuesWithoutIds(score.model), midi) << "the notes made again from the notation";
    EXPECT_FALSE(score.history.CanUndo()) << "one step";
}

const SDragCase kDragCases[] = {
    { "StartLater", CMidiViewBase::kDragStart, 0, 360, 420, true, 420, 60 },
    { "StartAtTheEnd", CMidiViewBase::kDragStart, 0, 360, 480, false, 0, 0 },
    { "StartPastTheEnd", CMidiViewBase::kDragStart, 0, 360, 600, false, 0, 0 },
    { "StartUnmoved", CMidiViewBase::kDragStart, 0, 360, 360, false, 0, 0 },
    { "EndEarlier", CMidiViewBase::kDragEnd, 0, 360, 420, true, 360, 60 },
    { "EndIntoTheNextMeasure", CMidiViewBase::kDragEnd, 1, 360, 1080, true, 840, 240 },
    { "EndAtTheStart", CMidiViewBase::kDragEnd, 0, 360, 360, false, 0, 0 },
    { "EndBeforeTheStart", CMidiViewBase::kDragEnd, 0, 360, 300, false, 0, 0 },
    { "MoveIntoAnEmptyMeasure", CMidiViewBase::kDragMove, 1, 360, 960, true, 960, 120 },
    { "MoveUnmoved", CMidiViewBase::kDragMove, 1, 360, 840, false, 0, 0 },
};

INSTANTIATE_TEST_SUITE_P(Drags, MidiViewBaseNoteDragTest, ::testing::ValuesIn(kDragCases),
                         [](const ::testing::TestParamInfo<SDragCase>& info) { return info.param.name; });

TEST(MidiViewBaseNoteDragOnMidiTest, OneUndoGivesTheNotesBack)
{
    test::MidiViewWorld world;
    CMidiNote* note = world.AddNote(1, 120, 60, 240, 100, false);
    const auto before = world.Notes();
    const std::string midi = test::DumpMidiModel(world.m.model, true);
    CDrawTestView view;
    const struct {
        UINT operation;
        LONG b;
        std::vector<LONG> after;  // track, start, pitch, velocity, length
    } cases[] = {
        { CMidiViewBase::kDragStart, 240, { 1, 240, 60, 100, 120 } },
        { CMidiViewBase::kDragEnd, 600, { 1, 120, 60, 100, 480 } },
        { CMidiViewBase::kDragMove, 500, { 1, 500, 60, 100, 240 } },
    };
    for (const auto& c : cases) {
        world.recorder.Begin(c.operation);
        EXPECT_TRUE(view.ApplyNoteDrag(*note, c.operation, c.b));
        world.recorder.End();
        EXPECT_EQ(world.Notes(), (std::vector<std::vector<LONG>>{ c.after })) << c.operation;
        ASSERT_EQ(world.history.Undo(), COperationHistory::EStepResult::Done);
        EXPECT_EQ(world.Notes(), before) << c.operation;
        EXPECT_EQ(test::DumpMidiModel(world.m.model, true), midi) << c.operation;
        EXPECT_FALSE(world.history.CanUndo());
    }
}

} // namespace
} // namespace ov
