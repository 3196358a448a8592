// Ties: the arc-height table, a new curve in every staff row, the head-left
// offsets, the record with its below flag, links that never tie a head to
// itself or close a circle, the tied heads' MIDI notes chained in a real
// MIDI model, paste and the staff check.

#include "Score/Spans/Arcs/TieChunkData.h"

#include "MIDI/Events/MidiNote.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Format/ObjectFactory.h"
#include "Score/PageLayout/Pages/ChunkMarker.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Drawing/RecordingScoreDrawContext.h"
#include "Score/Pagging/RowBoxesTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Spans/ArcTestSupport.h"
#include "Score/Spans/Arcs/TieChunk.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::ArcScore;
using test::ByteBuilder;
using test::MirroredArcScore;

constexpr int kTieSpacing = 609;

std::vector<CTieChunk*> TiePiecesOf(const CTieChunkData& tie)
{
    CScoreObjectList list;
    tie.CollectChunks(list);
    std::vector<CTieChunk*> pieces;
    for (CScoreObject* object : list)
        pieces.push_back(dynamic_cast<CTieChunk*>(object));
    return pieces;
}

CTieChunkData* TieOf(CNoteChunk* head)
{
    return head != nullptr ? dynamic_cast<CTieChunkData*>(head->GetTieOut()) : nullptr;
}

CMidiNote* MidiNoteOf(const CNoteChunk* head)
{
    return head != nullptr ? dynamic_cast<CMidiNote*>(head->GetMidiNote()) : nullptr;
}

TEST(TieChunkDataTest, ArcHeightsByUnitAndLength)
{
    const std::pair<int, int> cases[] = { { 600, 48 }, { 608, 48 },   { 2000, 128 }, { 2436, 256 },
                                          { 4000, 256 }, { 6000, 512 }, { 9744, 512 }, { 10000, 768 } };
    CTieChunkData tie(1);
    for (const auto& [length, height] : cases) {
        tie.SetBelow(true);
        EXPECT_EQ(tie.ArcHeight(kTieSpacing, length), -height) << length;
        tie.SetBelow(false);
        EXPECT_EQ(tie.ArcHeight(kTieSpacing, length), height) << length;
    }
    EXPECT_EQ(CTieChunkData::ControlDistance(3001), 1000);
}

TEST(TieChunkDataTest, TieFollowsItsHeadsWithinAMeasure)
{
    MirroredArcScore score(1);
    CStemChunk* first = score.Chord(0, 0x1000, { 0x8004 });
    CStemChunk* second = score.Chord(0, 0x5000, { 0x8004 });
    ASSERT_TRUE(first && second);
    CMidiNote* start = MidiNoteOf(score.Head(first));
    CMidiNote* end = MidiNoteOf(score.Head(second));
    ASSERT_TRUE(start != nullptr && end != nullptr);
    EXPECT_EQ(start->GetTime() + start->GetDuration(), end->GetTime()) << "the second quarter follows the first";
    COperationRecorder direct = score.Direct();
    ASSERT_NE(score.Head(first)->CreateTieTo(direct, *score.Head(second), false), nullptr);
    CTieChunkData* tie = TieOf(score.Head(first));
    ASSERT_NE(tie, nullptr);
    EXPECT_EQ(tie->GetEndNote(), score.Head(second));
    EXPECT_EQ(score.Head(second)->GetTieIn(), tie);
    EXPECT_TRUE(tie->IsBelow()) << "a head on the middle line is tied below";
    EXPECT_TRUE(tie->LinksSameStep());
    EXPECT_EQ(tie->GetVoice(), 0);
    EXPECT_EQ(start->GetNextTie(), end) << "the tied quarters sound as one note";
    EXPECT_EQ(start->GetEndEvent(), nullptr) << "the chain's one note-off is the second note's";
    const std::vector<CTieChunk*> pieces = TiePiecesOf(*tie);
    ASSERT_EQ(pieces.size(), 1u);
    const int startX = first->GetX(-1);
    const int endX = second->GetX(-1);
    EXPECT_EQ(pieces[0]->GetStartX(), startX);
    EXPECT_EQ(pieces[0]->GetEndX(), endX);
    EXPECT_EQ(tie->GetPoint(3).x, endX - startX);
    EXPECT_EQ(tie->GetPoint(1).x, (endX - startX) / 3);
    EXPECT_EQ(tie->GetPoint(0).y, (0x80000 | 0x8004) * 256 - 288);
    EXPECT_EQ(tie->GetPoint(1).y, tie->ArcHeight(kTieSpacing, endX - startX));

    // The head-left flag: 0.2 line spacings in from the piece's edge, else
    // 1.2.
    const CRect box = tie->GetBoxRect(*pieces[0], 0);
    score.Head(first)->SetLeftOfStem(true);
    tie->UpdateGeometry();
    EXPECT_DOUBLE_EQ(tie->GetStartFactor(), 0.2);
    EXPECT_EQ(tie->GetDrawnCurve(*pieces[0], box, 0, 0, kTieSpacing, 0x4000)[0].x, box.left + 121);
    score.Head(first)->SetLeftOfStem(false);
    tie->UpdateGeometry();
    EXPECT_DOUBLE_EQ(tie->GetStartFactor(), 1.2);
    EXPECT_EQ(tie->GetDrawnCurve(*pieces[0], box, 0, 0, kTieSpacing, 0x4000)[0].x, box.left + 730);

    // A dotted head's tie starts clear of the dots: with the stem's heads
    // left of it the first stands 3/4 spacing past the stem line, the next
    // 3/4 further on, and the tie 0.65 past the last, also where it would
    // start past the whole head.
    struct SDotted {
        bool leftOfStem;
        int dots;
        double factor;
    };
    const SDotted dotted[] = {{true, 1, 1.4}, {false, 1, 1.4}, {false, 2, 2.15}, {true, 0, 0.2}};
    for (const SDotted& d : dotted) {
        score.Head(first)->SetLeftOfStem(d.leftOfStem);
        first->SetDots(direct, d.dots, false);
        tie->UpdateGeometry();
        EXPECT_DOUBLE_EQ(tie->GetStartFactor(), d.factor) << d.leftOfStem << " " << d.dots;
    }
    score.Head(first)->SetLeftOfStem(false);

    // Hidden with its start head.
    EXPECT_FALSE(tie->IsHidden());
    first->SetHiddenState(true);
    EXPECT_TRUE(tie->IsHidden());
    first->SetHiddenState(false);

    // Deleting unties both heads and the MIDI chain.
    EXPECT_TRUE(tie->Delete(direct, 0));
    EXPECT_EQ(score.Head(first)->GetTieOut(), nullptr);
    EXPECT_EQ(score.Head(second)->GetTieIn(), nullptr);
    EXPECT_EQ(start->GetNextTie(), nullptr);
    EXPECT_EQ(end->GetPrevTie(), nullptr);
    EXPECT_NE(start->GetEndEvent(), nullptr) << "each note sounds its own end again";
    EXPECT_TRUE(score.Staff()->GetSpanData().empty());
}

// A chain of ties over three measures: each measure finds the farthest
// measures its ties reach, and the head's tie range covers the chain.
TEST(TieChunkDataTest, MeasuresFindTheMeasuresTheirTiesReach)
{
    ArcScore score(3);
    CStemChunk* first = score.Chord(0, 0x6000, { 0x8006 });
    CStemChunk* second = score.Chord(1, 0x4000, { 0x8006 });
    CStemChunk* third = score.Chord(2, 0x1000, { 0x8006 });
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(score.Measure(1)->GetFirstTiedMeasure(), nullptr) << "no tie yet";
    COperationRecorder direct = score.Direct();
    ASSERT_NE(score.Head(first)->CreateTie(direct, *score.Head(second), false, 0), nullptr);
    ASSERT_NE(score.Head(second)->CreateTie(direct, *score.Head(third), false, 0), nullptr);

    EXPECT_EQ(score.Measure(0)->GetFirstTiedMeasure(), nullptr) << "the measure itself";
    EXPECT_EQ(score.Measure(0)->GetLastTiedMeasure(), score.Measure(1));
    EXPECT_EQ(score.Measure(1)->GetFirstTiedMeasure(), score.Measure(0));
    EXPECT_EQ(score.Measure(1)->GetLastTiedMeasure(), score.Measure(2));
    EXPECT_EQ(score.Measure(2)->GetLastTiedMeasure(), nullptr);
    CMeasure* from = nullptr;
    CMeasure* to = nullptr;
    score.Measure(0)->GetTieRange(from, to);
    EXPECT_EQ(from, score.Measure(0));
    EXPECT_EQ(to, score.Measure(2));
    score.Measure(2)->GetTieRange(from, to);
    EXPECT_EQ(from, score.Measure(0));
    EXPECT_EQ(to, score.Measure(2));
}

TEST(TieChunkDataTest, TieAcrossALineBreakDrawsTwoCurves)
{
    ArcScore score(2);
    CStemChunk* last = score.Chord(0, 0x6000, { 0x8006 });
    CStemChunk* next = score.Chord(1, 0x1000, { 0x8006 });
    ASSERT_TRUE(last && next);
    score.grid.grid->GetSystem(1)->SetLeftInset(250);
    score.Measure(1)->SetSpacingInForce(kTieSpacing);
    COperationRecorder direct = score.Direct();
    ASSERT_NE(score.Head(last)->CreateTie(direct, *score.Head(next), false, 0), nullptr);
    CTieChunkData* tie = TieOf(score.Head(last));
    ASSERT_NE(tie, nullptr);
    EXPECT_FALSE(tie->IsBelow());
    const std::vector<CTieChunk*> pieces = TiePiecesOf(*tie);
    ASSERT_EQ(pieces.size(), 2u);

    // The first measure ends its row at 1000 + its width; the second opens
    // the next row.
    const int width = test::MeasureGrid::kColumnWidth;
    const CRect firstBox = tie->GetBoxRect(*pieces[0], 1000);
    const CRect secondBox = tie->GetBoxRect(*pieces[1], 0);
    EXPECT_EQ(firstBox.right, 1000 + width);
    std::vector<int> before;
    std::vector<int> after;
    int rowA = 0;
    int rowB = 0;
    CTieChunkData::ComputeRowLengths({ &rowA, &rowB }, { firstBox.Width(), secondBox.Width() }, before, after);
    EXPECT_EQ(before, (std::vector<int>{ 0, 0 }));
    EXPECT_EQ(after, (std::vector<int>{ 0, 0 }));
    const ArcCurve firstCurve = tie->GetDrawnCurve(*pieces[0], firstBox, 0, 0, kTieSpacing, 1000 + width);
    const ArcCurve secondCurve = tie->GetDrawnCurve(*pieces[1], secondBox, 0, 0, kTieSpacing, 5000);
    EXPECT_EQ(firstCurve[0].x, firstBox.left + static_cast<int>(kTieSpacing * tie->GetStartFactor()));
    EXPECT_EQ(firstCurve[3].x, 1000 + width) << "the first curve ends at the row's edge";
    EXPECT_EQ(secondCurve[0].x, 250 - kTieSpacing / 2) << "half a line space before the content";
    EXPECT_EQ(secondCurve[3].x, secondBox.right - static_cast<int>(kTieSpacing * tie->GetEndFactor()));
    EXPECT_GT(firstCurve[1].y, firstCurve[0].y);

    // Within one row both pieces form one curve.
    CTieChunkData::ComputeRowLengths({ &rowA, &rowA }, { 300, 500 }, before, after);
    EXPECT_EQ(before, (std::vector<int>{ 0, 300 }));
    EXPECT_EQ(after, (std::vector<int>{ 500, 0 }));
}

TEST(TieChunkDataTest, PiecesDrawOneCurvePerStaffRow)
{
    const int width = test::MeasureGrid::kColumnWidth;
    // The two measures in one row, or each opening a row of its own.
    for (const bool lineBreak : { false, true }) {
        ArcScore score(2);
        CStemChunk* last = score.Chord(0, 0x6000, { 0x8006 }, 1);
        CStemChunk* next = score.Chord(1, 0x1000, { 0x8006 }, 1);
        ASSERT_TRUE(last && next);
        score.grid.grid->GetSystem(1)->SetLeftInset(250);
        COperationRecorder direct = score.Direct();
        ASSERT_NE(score.Head(last)->CreateTie(direct, *score.Head(next), false, 0), nullptr);
        CTieChunkData* tie = TieOf(score.Head(last));
        ASSERT_NE(tie, nullptr);
        const std::vector<CTieChunk*> pieces = TiePiecesOf(*tie);
        ASSERT_EQ(pieces.size(), 2u);

        CChunkMarkerPool velocities;
        CChunkMarkerPool tempos;
        CENFStaff firstRow(score.Staff(), nullptr, score.boxes, score.hitAreas, velocities, tempos);
        CENFStaff secondRow(score.Staff(), nullptr, score.boxes, score.hitAreas, velocities, tempos);
        firstRow.AddMeasure(score.Measure(0));
        (lineBreak ? secondRow : firstRow).AddMeasure(score.Measure(1));
        CENFStaff* rows[] = { &firstRow, lineBreak ? &secondRow : &firstRow };
        const int offsets[] = { 0, lineBreak ? 0 : width };
        test::RowBoxes placed(score.boxes);
        std::vector<int> indices;
        for (std::size_t index = 0; index < 2; ++index) {
            std::vector<int> rowBoxes;
            pieces[index]->RegisterBoxes(score.boxes, offsets[index], width, rowBoxes);
            ASSERT_EQ(rowBoxes.size(), 1u);
            placed.Place(rowBoxes[0], *rows[index]);
            indices.push_back(rowBoxes[0]);
        }
        const std::vector<CChunkBox*> boxes = { &score.boxes.GetRecord(indices[0]),
                                                &score.boxes.GetRecord(indices[1]) };

        test::RecordingScoreDrawContext dc;
        for (std::size_t index = 0; index < 2; ++index)
            pieces[index]->Draw(dc, boxes[index], CScoreDrawContext::kStateActiveRow, 0);
        ASSERT_EQ(dc.curves.size(), 2u);
        for (std::size_t index = 0; index < 2; ++index) {
            EXPECT_EQ(dc.begins[index].flags, CScoreDrawContext::kStateActiveRow) << "the caller's state unchanged";
            EXPECT_EQ(dc.begins[index].voice, 1);
            EXPECT_EQ(dc.curves[index].clipStart, boxes[index]->GetRect().left);
            EXPECT_EQ(dc.curves[index].clipEnd, boxes[index]->GetRect().right);
        }
        const auto& first = dc.curves[0].points;
        const auto& second = dc.curves[1].points;
        const int pullIn = static_cast<int>(kTieSpacing * tie->GetStartFactor());
        const int pullOut = static_cast<int>(kTieSpacing * tie->GetEndFactor());
        EXPECT_EQ(first[0], boxes[0]->GetRect().left + pullIn);
        EXPECT_EQ(first[1], (ArcScore::kOwnStaffHead | 0x8006) * 256 + 288);
        EXPECT_GT(first[3], first[1]) << "arched up";
        if (!lineBreak) {
            EXPECT_EQ(first, second) << "one curve in one row";
            EXPECT_EQ(first[6], boxes[1]->GetRect().right - pullOut);
        } else {
            EXPECT_EQ(first[6], width) << "the first curve runs on to the row's edge";
            EXPECT_EQ(second[0], 250 - kTieSpacing / 2) << "half a line space before the content";
            EXPECT_EQ(second[6], boxes[1]->GetRect().right - pullOut);
        }
    }
}

TEST(TieChunkDataTest, HeadsAreNeverTiedToThemselvesOrInACircle)
{
    ArcScore score(1);
    CStemChunk* a = score.Chord(0, 0x1000, { 0x8004 });
    CStemChunk* b = score.Chord(0, 0x5000, { 0x8004 });
    ASSERT_TRUE(a && b);
    auto* self = new CTieChunkData(score.grid.NewId());
    ASSERT_TRUE(self->SetStaff(score.Staff()));
    EXPECT_TRUE(self->AddNote(*score.Head(a)));
    EXPECT_FALSE(self->AddNote(*score.Head(a)));
    EXPECT_EQ(self->GetEndNote(), nullptr);

    auto* forward = new CTieChunkData(score.grid.NewId());
    ASSERT_TRUE(forward->SetStaff(score.Staff()));
    EXPECT_FALSE(forward->AddNote(*score.Head(a))) << "the head has its outgoing tie";
    EXPECT_TRUE(self->AddNote(*score.Head(b)));
    EXPECT_TRUE(forward->SetNote(0, score.Head(b)));
    EXPECT_FALSE(forward->SetNote(1, score.Head(a))) << "a back to a closes a circle";
    EXPECT_EQ(score.Head(a)->GetTieIn(), nullptr);
    EXPECT_TRUE(self->ChainContains(*score.Head(b), 0));
}

TEST(TieChunkDataTest, RecordReadsAnyBelowByteAsTrueAndWritesOne)
{
    const std::vector<BYTE> body = ByteBuilder()
                                       .U32(0)
                                       .U32(0)
                                       .U32(0)
                                       .U8(0)
                                       .U32(0)
                                       .U32(0x8800A00)
                                       .U32(100)
                                       .U32(-48)
                                       .U32(100)
                                       .U32(-48)
                                       .U32(300)
                                       .U32(0x8800A00)
                                       .U32(21)
                                       .U32(22)
                                       .U8(2)
                                       .Get();
    auto reader = test::ReaderOf(body, 586);
    CTieChunkData tie(20);
    tie.ReadBody(*reader);
    EXPECT_FALSE(reader->IsCorrupt());
    EXPECT_TRUE(tie.IsBelow());
    EXPECT_EQ(tie.GetProperty(CTieChunkData::kPropertyBelow), 1);
    CENFWriter writer;
    tie.WriteBody(writer);
    std::vector<BYTE> expected = body;
    expected.back() = 1;
    // Unlinked heads are not written back: only heads kept as records are.
    std::fill(expected.end() - 9, expected.end() - 1, 0);
    EXPECT_EQ(std::vector<BYTE>(writer.GetData(), writer.GetData() + writer.GetPosition()), expected);

    // A tie from a head to itself is corrupt.
    std::vector<BYTE> self = body;
    self[self.size() - 2] = 21;
    auto selfReader = test::ReaderOf(self, 586);
    CTieChunkData selfTie(20);
    selfTie.ReadBody(*selfReader);
    EXPECT_TRUE(selfReader->IsCorrupt());
}

TEST(TieChunkDataTest, ScoreWithATieSavesByteForByteAndACraftedSelfTieFails)
{
    ArcScore score(2);
    CStemChunk* first = score.Chord(0, 0x6000, { 0x8004, 0x8008 });
    CStemChunk* second = score.Chord(1, 0x2000, { 0x8004, 0x8008 });
    ASSERT_TRUE(first && second);
    COperationRecorder direct = score.Direct();
    ASSERT_NE(score.Head(first, 1)->CreateTieTo(direct, *score.Head(second, 1), false), nullptr);
    // Its curve is saved as laid out on the page, as loading lays it out.
    score.grid.part->Relayout();
    const std::vector<BYTE> saved = score.Save();
    EXPECT_TRUE(test::ArcHoldsKind(saved, "tie-"));
    EXPECT_FALSE(test::ArcHoldsKind(saved, "tie~"));
    test::FakeScoreDocument document;
    CScore loaded;
    ASSERT_TRUE(test::ArcLoad(loaded, saved, &document));
    EXPECT_EQ(test::SavedScoreBytes(loaded), saved);

    // The same file with the tie's end head id made its start head id.
    const CTieChunkData* tie = TieOf(score.Head(first, 1));
    ASSERT_NE(tie, nullptr);
    std::vector<BYTE> crafted = saved;
    const std::vector<BYTE> ids = ByteBuilder().U32(score.Head(first, 1)->GetId()).U32(score.Head(second, 1)->GetId()).Get();
    auto found = std::search(crafted.begin(), crafted.end(), ids.begin(), ids.end());
    ASSERT_NE(found, crafted.end());
    std::copy(ids.begin(), ids.begin() + 4, found + 4);
    test::FakeScoreDocument otherDocument;
    CScore refused;
    EXPECT_FALSE(test::ArcLoad(refused, crafted, &otherDocument));
}

TEST(TieChunkDataTest, TieOrHeadTheLoadDropsLeavesNoLinkToIt)
{
    ArcScore score(2);
    CStemChunk* first = score.Chord(0, 0x6000, { 0x8004 });
    CStemChunk* second = score.Chord(1, 0x2000, { 0x8004 });
    ASSERT_TRUE(first && second);
    COperationRecorder direct = score.Direct();
    ASSERT_NE(score.Head(first)->CreateTieTo(direct, *score.Head(second), false), nullptr);
    const CTieChunkData* tie = TieOf(score.Head(first));
    ASSERT_NE(tie, nullptr);
    score.grid.part->Relayout();
    test::ExpectEachDroppedCleanly(score.Save(), { { "tie-", tie->GetId() },
                                                   { "vert", first->GetVerticalEvent()->GetId() },
                                                   { "vert", second->GetVerticalEvent()->GetId() } });
}

TEST(TieChunkDataTest, PastedTieJoinsTheMappedHeads)
{
    ArcScore score(4);
    CStemChunk* a = score.Chord(0, 0x6000, { 0x8004 });
    CStemChunk* b = score.Chord(1, 0x2000, { 0x8004 });
    CStemChunk* c = score.Chord(2, 0x6000, { 0x8004 });
    CStemChunk* d = score.Chord(3, 0x2000, { 0x8004 });
    ASSERT_TRUE(a && b && c && d);
    COperationRecorder direct = score.Direct();
    ASSERT_NE(score.Head(a)->CreateTie(direct, *score.Head(b), false, 0), nullptr);
    CTieChunkData* tie = TieOf(score.Head(a));
    ASSERT_NE(tie, nullptr);
    CPasteAssociationsMap map;
    map.AddAssociation(score.Head(a)->GetId(), score.Head(c));
    map.AddAssociation(score.Head(b)->GetId(), score.Head(d));
    EXPECT_TRUE(tie->PasteInto(*score.Staff(), direct, map));
    CTieChunkData* pasted = TieOf(score.Head(c));
    ASSERT_NE(pasted, nullptr);
    EXPECT_NE(pasted, tie);
    EXPECT_EQ(pasted->GetEndNote(), score.Head(d));
    EXPECT_FALSE(pasted->IsBelow());
    EXPECT_EQ(TiePiecesOf(*pasted).size(), 2u);
}

TEST(TieChunkDataTest, TieWhoseHeadsEndInTwoStavesIsDeleted)
{
    ArcScore score(1, false, 2);
    CStemChunk* upper = score.Chord(0, 0x1000, { 0x8004 });
    CStemChunk* lower = score.ChordIn(*score.EventIn(1, 0, 0x5000), { 0x8004 }, 0);
    ASSERT_TRUE(upper && lower);
    auto* tie = new CTieChunkData(score.grid.NewId());
    ASSERT_TRUE(tie->SetStaff(score.Staff()));
    ASSERT_TRUE(tie->AddNote(*score.Head(upper)));
    ASSERT_TRUE(tie->AddNote(*score.Head(lower)));
    COperationRecorder direct = score.Direct();
    tie->FollowStaff(direct);
    EXPECT_TRUE(score.Staff()->GetSpanData().empty());
    EXPECT_EQ(score.Head(upper)->GetTieOut(), nullptr);
    EXPECT_EQ(score.Head(lower)->GetTieIn(), nullptr);
}

TEST(TieChunkDataTest, StemAnswersForTheTiesOfItsChord)
{
    ArcScore score(1);
    CStemChunk* first = score.Chord(0, 0x1000, { 0x8004, 0x8008 });
    CStemChunk* second = score.Chord(0, 0x4000, { 0x8004, 0x8008 });
    CStemChunk* third = score.Chord(0, 0x6000, { 0x8004 });
    ASSERT_TRUE(first && second && third);
    COperationRecorder direct = score.Direct();
    ASSERT_NE(score.Head(first, 0)->CreateTieTo(direct, *score.Head(second, 0), false), nullptr);
    ASSERT_NE(score.Head(first, 1)->CreateTieTo(direct, *score.Head(second, 1), false), nullptr);
    EXPECT_EQ(first->GetTiedChunk(1), second);
    EXPECT_EQ(second->GetTiedChunk(0), first);
    EXPECT_EQ(first->GetTiedChunk(0), nullptr);
    // Outgoing ties to two different stems: none.
    ASSERT_NE(score.Head(second, 0)->CreateTieTo(direct, *score.Head(third, 0), false), nullptr);
    CStemChunk* fourth = score.Chord(0, 0x7000, { 0x8008 });
    ASSERT_NE(fourth, nullptr);
    ASSERT_NE(score.Head(second, 1)->CreateTieTo(direct, *score.Head(fourth), false), nullptr);
    EXPECT_EQ(second->GetTiedChunk(1), nullptr);
    first->DeleteMultipleTie(direct);
    EXPECT_EQ(score.Head(first, 0)->GetTieOut(), nullptr);
    EXPECT_EQ(score.Head(first, 1)->GetTieOut(), nullptr);
    EXPECT_EQ(second->GetTiedChunk(0), nullptr);
    EXPECT_EQ(score.Staff()->GetSpanData().size(), 2u);
}

// A whole note tied over the barline to the quarter that opens the next
// measure: the tie's steps and their undo join and part their MIDI notes.
TEST(TieChunkDataTest, TiesAreCreatedAndDeletedAsUndoableSteps)
{
    MirroredArcScore score(2);
    CStemChunk* first = score.Chord(0, 0x6000, { 0x8004 }, 0, 2);
    CStemChunk* second = score.Chord(1, 0x2000, { 0x8004 });
    ASSERT_TRUE(first && second);
    CNoteChunk* start = score.Head(first);
    CNoteChunk* end = score.Head(second);
    CMidiNote* sounding = MidiNoteOf(start);
    CMidiNote* held = MidiNoteOf(end);
    ASSERT_TRUE(sounding != nullptr && held != nullptr);
    const auto joined = [&] { return sounding->GetNextTie() == held && held->GetPrevTie() == sounding; };
    COperationRecorder recorder = score.Recorded();
    ASSERT_NE(start->CreateTieTo(recorder, *end, false), nullptr);
    CTieChunkData* tie = TieOf(start);
    ASSERT_NE(tie, nullptr);
    const DWORD id = tie->GetId();
    EXPECT_EQ(TiePiecesOf(*tie).size(), 2u);
    ASSERT_EQ(score.history.GetUndoCount(), 1);
    EXPECT_TRUE(joined()) << "the whole note runs to the barline";

    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(start->GetTieOut(), nullptr);
    EXPECT_EQ(end->GetTieIn(), nullptr);
    EXPECT_TRUE(score.Staff()->GetSpanData().empty());
    EXPECT_EQ(sounding->GetNextTie(), nullptr);
    ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    tie = TieOf(start);
    ASSERT_NE(tie, nullptr);
    EXPECT_EQ(tie->GetId(), id);
    EXPECT_EQ(tie->GetEndNote(), end);
    EXPECT_EQ(end->GetTieIn(), tie);
    EXPECT_TRUE(joined());

    // Deleting: the heads let go, undo links them again in their order.
    tie->SetBelow(false);
    recorder.Begin(0);
    EXPECT_TRUE(tie->Delete(recorder, 0));
    recorder.End();
    EXPECT_EQ(start->GetTieOut(), nullptr);
    EXPECT_EQ(end->GetTieIn(), nullptr);
    EXPECT_EQ(held->GetPrevTie(), nullptr);
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    CTieChunkData* back = TieOf(start);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetId(), id);
    EXPECT_EQ(back->GetStartNote(), start);
    EXPECT_EQ(back->GetEndNote(), end);
    EXPECT_EQ(TiePiecesOf(*back).size(), 2u);
    EXPECT_TRUE(joined());
}

TEST(TieChunkDataTest, UndoGivesADeletedTieItsPlacementAndHiddenFlagBack)
{
    MirroredArcScore score(2);
    CNoteChunk* start = score.Head(score.Chord(0, 0x6000, { 0x8004 }));
    CNoteChunk* end = score.Head(score.Chord(1, 0x2000, { 0x8004 }));
    ASSERT_TRUE(start && end);
    COperationRecorder recorder = score.Recorded();
    ASSERT_NE(start->CreateTieTo(recorder, *end, false), nullptr);
    CTieChunkData* tie = TieOf(start);
    ASSERT_NE(tie, nullptr);
    const DWORD id = tie->GetId();
    const bool placedBelow = tie->IsBelow();
    // Turned to the other side and hidden in one step.
    recorder.Begin(0);
    tie->SetProperty(recorder, CTieChunkData::kPropertyBelow, placedBelow ? 0 : 1);
    tie->SetHidden(recorder, true);
    recorder.End();
    EXPECT_EQ(tie->IsBelow(), !placedBelow);
    EXPECT_TRUE(tie->GetHiddenState());

    EXPECT_TRUE(tie->Delete(recorder, 0));
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    CTieChunkData* back = TieOf(start);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetId(), id);
    EXPECT_EQ(back->IsBelow(), !placedBelow) << "the tie keeps the side it had";
    EXPECT_TRUE(back->GetHiddenState());

    // Undoing the turn puts the tie back on its first side and shows it.
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(back->IsBelow(), placedBelow);
    EXPECT_FALSE(back->GetHiddenState());
}

TEST(TieChunkDataTest, AStemTiesEveryHeadToItsNeighbouringChordInOneStep)
{
    ArcScore score(2);
    CStemChunk* first = score.Chord(0, 0x6000, { 0x8002, 0x8004, 0x8007 });
    CStemChunk* second = score.Chord(1, 0x2000, { 0x8002, 0x8007 });
    ASSERT_TRUE(first && second);
    COperationRecorder recorder = score.Recorded();
    first->InsertMultipleTie(recorder, true);
    ASSERT_EQ(score.history.GetUndoCount(), 1);
    EXPECT_EQ(first->GetTiedChunk(1), second);
    EXPECT_EQ(TieOf(score.Head(first, 1)), nullptr) << "no partner on that step";
    for (const int index : { 0, 2 }) {
        CTieChunkData* tie = TieOf(score.Head(first, index));
        ASSERT_NE(tie, nullptr) << index;
        EXPECT_EQ(tie->GetEndNote(), score.Head(second, index == 0 ? 0 : 1));
    }
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(first->GetTiedChunk(1), nullptr);
    EXPECT_TRUE(score.Staff()->GetSpanData().empty());
}

// Quarters tied within a measure, whichever was placed first: the timing
// pass gives each MIDI note its column's time, and the tie joins them.
TEST(TieChunkDataTest, TiedQuartersJoinWhicheverWasPlacedFirst)
{
    for (const bool laterFirst : { false, true }) {
        MirroredArcScore score(1);
        CStemChunk* placedFirst = score.Chord(0, laterFirst ? 0x5000 : 0x1000, { 0x8004 });
        CStemChunk* placedThen = score.Chord(0, laterFirst ? 0x1000 : 0x5000, { 0x8004 });
        CStemChunk* first = laterFirst ? placedThen : placedFirst;
        CStemChunk* second = laterFirst ? placedFirst : placedThen;
        ASSERT_TRUE(first && second);
        CMidiNote* start = MidiNoteOf(score.Head(first));
        CMidiNote* end = MidiNoteOf(score.Head(second));
        ASSERT_TRUE(start != nullptr && end != nullptr);
        EXPECT_EQ(start->GetTime(), 0) << laterFirst;
        EXPECT_EQ(end->GetTime(), 120) << laterFirst;
        COperationRecorder direct = score.Direct();
        ASSERT_NE(score.Head(first)->CreateTieTo(direct, *score.Head(second), false), nullptr) << laterFirst;
        EXPECT_EQ(start->GetNextTie(), end) << laterFirst;
    }
}

} // namespace
} // namespace ov
