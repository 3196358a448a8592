// Pedal lines: the messages of their steps by role, their pieces and the
// drawing numbers, step proxies in a grand staff, handles and drags,
// deletion with undo, paste and whole scores saved and loaded again
// playing the same messages.

#include "Score/Spans/Pedals/LongPedalChunkData.h"

#include "Score/Chunks/ControlChangeTestSupport.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Spans/Pedals/LongPedalChunk.h"
#include "Score/Spans/Pedals/LongPedalStepChunk.h"
#include "Score/Spans/Pedals/LongPedalStepVisitingChunk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::ControlMessagesOf;
using test::CountControllersInRow;
using test::MirroredMeasureGrid;
using test::PlayedControllers;

// An object of another class would enter the list as a null pointer, so the tests check the size,
// and the entries are used on the understanding that a pedal line collects nothing but its pieces.
std::vector<CLongPedalChunk*> PiecesOf(const CLongPedalChunkData& line)
{
    CScoreObjectList list;
    line.CollectChunks(list);
    std::vector<CLongPedalChunk*> pieces;
    for (CScoreObject* object : list)
        pieces.push_back(dynamic_cast<CLongPedalChunk*>(object));
    return pieces;
}

// Steps and proxies are counted by tag among the measure's chunks, which shows whether they are
// really placed there and not merely known to the line.
int CountKind(const CMeasure& measure, const char* tag)
{
    int count = 0;
    for (const CScoreObject* chunk : measure.GetChunks())
        count += chunk->GetKind() == test::KindOf(tag) ? 1 : 0;
    return count;
}

// Gives null when the staff has no pedal line; other kinds of span data are passed over.
CLongPedalChunkData* FirstLine(const CStaff& staff)
{
    for (CScoreObject* span : staff.GetSpanData()) {
        if (auto* line = dynamic_cast<CLongPedalChunkData*>(span))
            return line;
    }
    return nullptr;
}

bool HoldsTag(const std::vector<BYTE>& bytes, const char* tag)
{
    // Building the string from a pair of iterators keeps the zero bytes of the file, where a plain
    // character pointer would stop at the first one. The tag may match anywhere in the bytes, not
    // just at the start of a record.
    return std::string(bytes.begin(), bytes.end()).find(tag) != std::string::npos;
}

// Three staves of three columns played by a real MIDI model; the first
// two staves form a grand staff.
class LongPedalChunkDataTest : public testing::Test {
protected:
    void SetUp() override
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
        Group(true);
    }

    // Both staves are written together, since it takes the pair to form the grand staff. The flags
    // are set directly; after ungrouping, the grand staff test calls ResolvePedals before it looks
    // at the proxies again.
    void Group(bool grouped)
    {
        grid.grid->GetStaff(0)->SetGroupingFlagsDirect(grouped ? 0x300 : 0);
        grid.grid->GetStaff(1)->SetGroupingFlagsDirect(grouped ? 0x500 : 0);
    }

    // A line of the kind on the row with steps at beats 1, 3 and 5: the
    // first two in the first column, the last at the start of the second.
    CLongPedalChunkData* ThreeStepLine(int row, int kind)
    {
        // Create makes the line with its two outer steps, and the middle one is added afterwards.
        // A measure has 0x8000 positions, so 0x4000 is the third of four beats.
        CLongPedalChunkData* line = CLongPedalChunkData::Create(direct, kind, *grid.At(row, 0), 0, *grid.At(row, 1), 0);
        // The assertions that stop a test work only in functions returning void, so the failure is
        // noted here and the null is returned for the caller to assert on.
        EXPECT_NE(line, nullptr);
        if (line == nullptr)
            return nullptr;
        EXPECT_NE(CLongPedalStepChunk::Create(direct, *grid.At(row, 0), 0x4000, *line), nullptr);
        // The rebuild comes after the middle step is in, so that the pieces take it up.
        line->RebuildChunks();
        return line;
    }

    // The pools outlive the chunks that hold records of them.
    CChunkBoxPool boxPool;
    CChunkHitAreaPool hitPool;
    MirroredMeasureGrid grid{ 3, 3 };
    // This recorder has no history, so what goes through it cannot be undone; the other one feeds
    // the history. Both draw ids from the document's one counter, which keeps their objects from
    // sharing an id.
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
    COperationHistory history;
    COperationRecorder recorder{ &grid.document, &history, &grid.document.idCounter };
};

// A step's messages depend on its place. The first sends 0 and then 127, a middle one 0, 0 and
// 127, and the last a single 0, each for the four voices v0 to v3: 2 * 4 = 8, 3 * 4 = 12 and 1 * 4
// = 4. Row 2 is outside the grand staff, so no proxies add to the counts.
TEST_F(LongPedalChunkDataTest, StepsPressChangeAndReleaseByTheirPlaceInTheLine)
{
    CLongPedalChunkData* line = ThreeStepLine(2, CLongPedalChunkData::kNotched);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->GetSteps().size(), 3u);
    struct Row {
        int messages;
        std::vector<std::string> firstVoice;
    };
    const Row rows[] = {
        { 8, { "v0=0", "v0=127" } },
        { 12, { "v0=0", "v0=0", "v0=127" } },
        { 4, { "v0=0" } },
    };
    for (std::size_t index = 0; index < 3; ++index) {
        const CLongPedalStepChunk* step = line->GetSteps()[index];
        EXPECT_EQ(step->GetMessageCount(), rows[index].messages) << index;
        const std::vector<std::string> messages = ControlMessagesOf(*step);
        // The sizes must agree before the next check, which takes a range of fixed length from the
        // front of the list.
        ASSERT_EQ(static_cast<int>(messages.size()), rows[index].messages) << "every message is played";
        EXPECT_EQ(std::vector<std::string>(messages.begin(), messages.begin() + rows[index].firstVoice.size()),
                  rows[index].firstVoice);
        EXPECT_EQ(messages.back().substr(0, 2), "v3");
        // Controller 64 is the sustain pedal in MIDI, where 127 presses it and 0 releases it.
        EXPECT_EQ(step->GetController(0), 64);
    }
    EXPECT_EQ(line->GetSteps()[1]->GetTicks(0), 0x15000);
    EXPECT_EQ(CountControllersInRow(grid.model, 2), 24);
    EXPECT_TRUE(line->IsComplete());
    EXPECT_EQ(line->GetLineKind(), CLongPedalChunkData::kNotched);
    EXPECT_EQ(line->GetBasePitch(), 0x87FF000);
    EXPECT_EQ(line->GetHeight(), 2304);

    // A step after the last one turns the old last step into a change.
    CLongPedalStepChunk* later = CLongPedalStepChunk::Create(direct, *grid.At(2, 2), 0x2000, *line);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(line->GetSteps().back(), later);
    // The old last step grows from 4 messages to 12 because it must now press again, and the new
    // last step brings 4 of its own: 36 where there were 24.
    EXPECT_EQ(CountControllersInRow(grid.model, 2), 8 + 12 + 12 + 4);
}

TEST_F(LongPedalChunkDataTest, PiecesSpanTheStepsMeasuresAndGiveTheDrawingNumbers)
{
    CLongPedalChunkData* line = ThreeStepLine(2, CLongPedalChunkData::kNotched);
    ASSERT_NE(line, nullptr);
    const std::vector<CLongPedalChunk*> pieces = PiecesOf(*line);
    // The line touches two measures, so it has two pieces; x values of steps and pieces count from
    // the left of their own measure.
    ASSERT_EQ(pieces.size(), 2u);
    const int width = grid.At(2, 0)->GetWidth();
    const int middleX = line->GetSteps()[1]->GetX();
    const int lastX = line->GetSteps()[2]->GetX();
    EXPECT_EQ(pieces[0]->GetMeasure(), grid.At(2, 0));
    EXPECT_EQ(pieces[0]->GetStartX(), line->GetSteps()[0]->GetX());
    // The line goes on into the next measure, so this piece runs to the full width. The part
    // beyond it is kept as the length after, which here is just the x of the last step.
    EXPECT_EQ(pieces[0]->GetEndX(), width);
    EXPECT_EQ(pieces[0]->GetLengthBefore(), 0);
    EXPECT_EQ(pieces[0]->GetLengthAfter(), lastX);
    EXPECT_EQ(pieces[1]->GetStartX(), 0);
    EXPECT_EQ(pieces[1]->GetEndX(), lastX);
    EXPECT_EQ(pieces[1]->GetLengthBefore(), width - pieces[0]->GetStartX());
    // The total is the rest of the first measure plus the way to the last step in the second. It
    // is never below 1, even for a line without any extent.
    EXPECT_EQ(line->GetTotalLength(), std::max(width - pieces[0]->GetStartX() + lastX, 1));
    EXPECT_EQ(pieces[0]->GetSteps().size(), 2u);
    EXPECT_EQ(pieces[1]->GetSteps().size(), 1u);

    // The drawing numbers describe the line beyond the piece: the end is the given right edge plus
    // the length after, not the edge itself. Notches count from the piece's start, and the hook
    // lies one line height, 2304, from the line.
    const CLongPedalChunk::SDrawing drawing = pieces[0]->GetDrawing(1000, 1000 + width);
    EXPECT_EQ(drawing.startX, 1000);
    EXPECT_EQ(drawing.endX, 1000 + width + lastX);
    EXPECT_EQ(drawing.lineY, 0x87FF000);
    EXPECT_EQ(drawing.hookY, 0x87FF000 + 2304);
    // Two steps lie in this piece but there is one notch, because the first step opens the line
    // and a notch stands for a change in between.
    EXPECT_EQ(drawing.notches, std::vector<int>{ middleX - pieces[0]->GetStartX() });
    EXPECT_TRUE(pieces[1]->GetDrawing(0, lastX).notches.empty()) << "the last step closes the line";

    // A bracket has no notches; both answer their palette command.
    CLongPedalChunkData* bracket = ThreeStepLine(0, CLongPedalChunkData::kBracket);
    ASSERT_NE(bracket, nullptr);
    EXPECT_TRUE(PiecesOf(*bracket)[0]->GetDrawing(0, width).notches.empty());
    EXPECT_EQ(PiecesOf(*bracket)[0]->GetCommandId(), 16535u);
    EXPECT_EQ(pieces[0]->GetCommandId(), 16534u);
    // With flag 0x10 a piece answers to the command of its own line kind alone, so the bracket
    // turns down 16534. With 0x10010 it matches although the command is 0.
    EXPECT_TRUE(pieces[0]->MatchesTool(0x10, 16534, 0));
    EXPECT_FALSE(PiecesOf(*bracket)[0]->MatchesTool(0x10, 16534, 0));
    EXPECT_TRUE(PiecesOf(*bracket)[0]->MatchesTool(0x40, 16535, 0));
    EXPECT_TRUE(PiecesOf(*bracket)[0]->MatchesTool(0x10010, 0, 0));

    // Boxes and handles: the first and last steps two each, a middle one.
    std::vector<int> boxes;
    pieces[0]->RegisterBoxes(boxPool, 100, 600, boxes);
    ASSERT_EQ(boxes.size(), 1u);
    CChunkBox& box = boxPool.GetRecord(boxes[0]);
    // The first argument after the pool is the left edge of the measure, so the box begins at 100
    // plus the piece's start and ends at 100 plus the width. Vertically it spans the line height
    // from the base pitch.
    EXPECT_EQ(box.GetRect(), CRect(100 + pieces[0]->GetStartX(), 0x87FF000, 100 + width, 0x87FF000 + 2304));
    std::vector<int> hitAreas;
    pieces[0]->RegisterHitAreas(hitPool, hitAreas, &box);
    // Hit areas belong to the steps inside the piece. The first step gives one on the line and one
    // at the hook, the middle step one at half the height, 2304 / 2 = 1152; the last step lies in
    // the other piece.
    ASSERT_EQ(hitAreas.size(), 3u);
    std::vector<std::pair<int, int>> codes;
    for (int index : hitAreas)
        codes.emplace_back(hitPool.GetRecord(index).GetKind(), hitPool.GetRecord(index).GetY());
    EXPECT_EQ(codes, (std::vector<std::pair<int, int>>{
                         { 3, 0x87FF000 }, { 5, 0x87FF000 + 2304 }, { 1, 0x87FF000 + 1152 } }));
    EXPECT_EQ(hitPool.GetRecord(hitAreas[2]).GetX(), 100 + middleX);

    // The height handle of the first step sets the height.
    CChunkHitArea& height = hitPool.GetRecord(hitAreas[1]);
    // The new height is the distance of the drag from the base pitch, 3000, and the base pitch
    // itself stays.
    line->GetSteps()[0]->MoveTo(&height, height.GetX(), 0x87FF000 + 3000, direct);
    EXPECT_EQ(line->GetHeight(), 3000);
    EXPECT_EQ(line->GetBasePitch(), 0x87FF000);
    CChunkHitArea& base = hitPool.GetRecord(hitAreas[0]);
    // The handle on the line moves the base pitch and leaves the height alone, so the hook travels
    // with the line.
    line->GetSteps()[0]->MoveTo(&base, base.GetX(), 0x87FF400, direct);
    EXPECT_EQ(line->GetBasePitch(), 0x87FF400);
    EXPECT_EQ(line->GetHeight(), 3000);
}

TEST_F(LongPedalChunkDataTest, StepsOfAGrandStaffLineHaveProxiesThatFollowTheGrouping)
{
    CLongPedalChunkData* line = ThreeStepLine(0, CLongPedalChunkData::kNotched);
    ASSERT_NE(line, nullptr);
    for (const CLongPedalStepChunk* step : line->GetSteps()) {
        ASSERT_EQ(step->GetProxies().size(), 1u);
        EXPECT_EQ(step->GetProxies().front()->GetMeasure()->GetStaff(), grid.grid->GetStaff(1));
        EXPECT_EQ(step->GetProxies().front()->GetPosition(), step->GetPosition());
    }
    // Two of the three steps lie in the first column, so this measure holds two proxies.
    EXPECT_EQ(CountKind(*grid.At(1, 0), "lpv~"), 2);
    EXPECT_EQ(CountControllersInRow(grid.model, 0), 24);
    EXPECT_EQ(CountControllersInRow(grid.model, 1), 24);
    EXPECT_EQ(CountControllersInRow(grid.model, 2), 0);

    Group(false);
    grid.grid->ResolvePedals();
    EXPECT_EQ(CountKind(*grid.At(1, 0), "lpv~"), 0);
    // Proxies and their messages go together; the line's own 24 messages in row 0 must survive the
    // ungrouping.
    EXPECT_EQ(CountControllersInRow(grid.model, 1), 0);
    EXPECT_EQ(CountControllersInRow(grid.model, 0), 24);
}

TEST_F(LongPedalChunkDataTest, DeletingTakesEveryStepAndUndoBringsTheLineBack)
{
    CLongPedalChunkData* line = ThreeStepLine(2, CLongPedalChunkData::kNotched);
    ASSERT_NE(line, nullptr);
    // The id is read beforehand, because the pointer must not be used once the line is deleted.
    const DWORD id = line->GetId();
    CStaff& staff = *grid.grid->GetStaff(2);
    EXPECT_TRUE(line->Delete(recorder, 0));
    EXPECT_EQ(staff.FindSpanData(id), nullptr);
    EXPECT_EQ(CountKind(*grid.At(2, 0), "ped^") + CountKind(*grid.At(2, 1), "ped^"), 0);
    EXPECT_EQ(CountControllersInRow(grid.model, 2), 0);

    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    // Undo brings the line back under its old id, so it is looked up again rather than reached
    // through the old pointer.
    auto* back = dynamic_cast<CLongPedalChunkData*>(staff.FindSpanData(id));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetLineKind(), CLongPedalChunkData::kNotched);
    EXPECT_EQ(back->GetSteps().size(), 3u);
    // The steps are back already, and the messages are counted after the pieces have been rebuilt.
    back->RebuildChunks();
    EXPECT_EQ(CountControllersInRow(grid.model, 2), 24);

    // Deleting without a history takes another way than the recorded deletion above and has to
    // leave just as little behind.
    EXPECT_TRUE(back->Delete(direct, 0));
    EXPECT_EQ(staff.FindSpanData(id), nullptr);
    EXPECT_EQ(CountKind(*grid.At(2, 0), "ped^"), 0);
}

TEST_F(LongPedalChunkDataTest, APastedBracketStaysABracketWithItsStepsCarriedOn)
{
    CLongPedalChunkData* line = ThreeStepLine(2, CLongPedalChunkData::kBracket);
    ASSERT_NE(line, nullptr);
    // Both values differ from the defaults 0x87FF000 and 2304, so a copy that merely kept its
    // defaults would be noticed.
    line->SetBasePitchDirect(0x87FF800);
    line->SetHeightDirect(1000);
    CPasteAssociationsMap map;
    map.AddMeasureAssociation(grid.At(2, 0)->GetId(), 0, grid.At(1, 1));
    map.AddMeasureAssociation(grid.At(2, 1)->GetId(), 0, grid.At(1, 2));
    // The offset is added to each position and carried over the measure's 0x8000. The first step
    // goes to 0xA000 in column 1, which is 0x2000 in column 2; the second goes to 0xE000, which is
    // 0x6000 there. The third would leave column 2 with no measure to follow.
    CLongPedalChunkData* copy = line->Paste(*grid.grid->GetStaff(1), direct, map, 0xA000);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(map.FindObject(line->GetId()), copy);
    EXPECT_EQ(copy->GetLineKind(), CLongPedalChunkData::kBracket);
    EXPECT_EQ(copy->GetBasePitch(), 0x87FF800);
    EXPECT_EQ(copy->GetHeight(), 1000);
    ASSERT_EQ(copy->GetSteps().size(), 2u) << "the step carried past the last column is left out";
    EXPECT_EQ(copy->GetSteps()[0]->GetMeasure(), grid.At(1, 2));
    EXPECT_EQ(copy->GetSteps()[0]->GetPosition(), 0x2000);
    EXPECT_EQ(copy->GetSteps()[1]->GetMeasure(), grid.At(1, 2));
    EXPECT_EQ(copy->GetSteps()[1]->GetPosition(), 0x6000);
}

TEST_F(LongPedalChunkDataTest, ScoresWithPedalLinesLoadAndSaveByteForBytePlayingTheSameMessages)
{
    ThreeStepLine(0, CLongPedalChunkData::kNotched);
    CLongPedalChunkData* bracket =
        CLongPedalChunkData::Create(direct, CLongPedalChunkData::kBracket, *grid.At(2, 1), 0x1000, *grid.At(2, 2), 0x7000);
    ASSERT_NE(bracket, nullptr);
    grid.part->Relayout();
    const std::vector<std::string> played = PlayedControllers(grid.model);
    // The notched line plays 24 messages in each staff of the pair, 48 in all. The bracket has
    // just a first and a last step in the single staff, 8 + 4 = 12.
    EXPECT_EQ(played.size(), 48u + 12u);
    const std::vector<BYTE> saved = test::SavedScoreBytes(grid.score);
    // Line and steps are written; pieces and proxies are not, since they follow from the steps and
    // the grouping. The checks after loading show that they are made anew.
    EXPECT_TRUE(HoldsTag(saved, "ped-"));
    EXPECT_TRUE(HoldsTag(saved, "ped^"));
    EXPECT_FALSE(HoldsTag(saved, "ped~"));
    EXPECT_FALSE(HoldsTag(saved, "lpv~"));

    test::FakeScoreDocument document;
    CScore loaded;
    test::FakeMidiDocument loadedMidiDocument;
    // Goes before the loaded score.
    CMidi loadedModel{ &loadedMidiDocument };
    CENFReader reader(saved.data(), static_cast<int>(saved.size()), &document);
    ASSERT_TRUE(loaded.Load(&document, reader));
    ASSERT_EQ(loaded.GetPartCount(), 1);
    CPart* part = loaded.GetPart(0);
    const CLongPedalChunkData* line = FirstLine(*part->GetSystemManager()->GetStaff(0));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetSteps().size(), 3u);
    EXPECT_EQ(PiecesOf(*line).size(), 2u);
    EXPECT_EQ(line->GetSteps()[0]->GetProxies().size(), 1u);
    loaded.LinkMidi(loadedModel, true);
    // The messages are compared as text, so the renumbered ids of the loaded score do not matter.
    EXPECT_EQ(PlayedControllers(loadedModel), played);
    // The loaded score lets go of the model before the model is destroyed.
    loaded.UnlinkMidi();
    // Loading renumbers; what is saved then loads and saves the same.
    const std::vector<BYTE> second = test::SavedScoreBytes(loaded);
    test::FakeScoreDocument againDocument;
    CScore again;
    CENFReader againReader(second.data(), static_cast<int>(second.size()), &againDocument);
    ASSERT_TRUE(again.Load(&againDocument, againReader));
    EXPECT_EQ(test::SavedScoreBytes(again), second);
}

} // namespace
} // namespace ov
