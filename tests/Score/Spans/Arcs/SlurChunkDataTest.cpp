// Slurs: pieces across measures drawing one curve, boxes and handles, the
// covered stems and their MIDI group, the record read and written back,
// deletion and paste.

#include "Score/Spans/Arcs/SlurChunkData.h"

#include "Score/Format/ENFTestSupport.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/PageLayout/Drawing/RecordingScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/ChunkMarker.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Pagging/RowBoxesTestSupport.h"
#include "Score/Spans/ArcTestSupport.h"
#include "Score/Spans/Arcs/SlurChunk.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Staves/Staff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <typeinfo>
#include <utility>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ArcScore;
using test::ByteBuilder;

constexpr int kSlurSpacing = 609;

std::vector<CSlurChunk*> SlurPiecesOf(const CSlurChunkData& slur)
{
    CScoreObjectList list;
    slur.CollectChunks(list);
    std::vector<CSlurChunk*> pieces;
    for (CScoreObject* object : list)
        pieces.push_back(dynamic_cast<CSlurChunk*>(object));
    return pieces;
}

CSlurChunkData* SlurOver(ArcScore& score, int firstColumn, int startPos, int lastColumn, int endPos)
{
    COperationRecorder direct = score.Direct();
    return CSlurChunkData::CreateSlur(direct, *score.Measure(firstColumn), startPos, *score.Measure(lastColumn),
                                      endPos);
}

TEST(SlurChunkDataTest, DefaultsOfANewSlur)
{
    CSlurChunkData slur(1);
    EXPECT_EQ(slur.GetPoint(0).y, 0x8800A00);
    EXPECT_EQ(slur.GetPoint(3).y, 0x8800A00);
    EXPECT_EQ(slur.GetPoint(1), (SArcPoint{ 600, 375 }));
    EXPECT_EQ(slur.GetPoint(2), (SArcPoint{ 600, 375 }));
    EXPECT_EQ(slur.GetVoice(), -1);
    EXPECT_EQ(slur.GetExtendDuration(), 25);
    EXPECT_FALSE(slur.IsExtendDurationOff());
    EXPECT_FALSE(slur.IsComplete());
    EXPECT_FALSE(slur.IsBelow());
    EXPECT_EQ(CSlurChunkData::GetStartOffset(kSlurSpacing), -342);
    EXPECT_EQ(CSlurChunkData::GetEndOffset(kSlurSpacing), 513);
}

TEST(SlurChunkDataTest, OneMeasureSlurHasOnePieceWithItsOffsetsAndAllFourHandles)
{
    ArcScore score(1);
    CSlurChunkData* slur = SlurOver(score, 0, 0x1000, 0, 0x6000);
    ASSERT_NE(slur, nullptr);
    ASSERT_TRUE(slur->IsComplete());
    const std::vector<CSlurChunk*> pieces = SlurPiecesOf(*slur);
    ASSERT_EQ(pieces.size(), 1u);
    CSlurChunk* piece = pieces[0];
    EXPECT_TRUE(piece->IsFirstPiece());
    EXPECT_TRUE(piece->IsLastPiece());
    // 0x2000 wide without insets: position p lies at p / 4.
    EXPECT_EQ(piece->GetStartX(), 0x400);
    EXPECT_EQ(piece->GetEndX(), 0x1800);
    EXPECT_EQ(slur->GetPoint(3).x, 0x1400);
    const int x = 5000;
    const CRect box = piece->GetBoxRect(x, kSlurSpacing);
    EXPECT_EQ(box.left, x + 0x400 + 9 * kSlurSpacing / 16);
    EXPECT_EQ(box.right, x + 0x1800 + (9 * kSlurSpacing / 8) * 3 / 4);
    EXPECT_EQ(box.top, 0x8800A00);
    EXPECT_EQ(box.bottom, 0x8800A00 + 375);

    CChunkBoxPool& boxes = score.boxes;
    std::vector<int> rowBoxes;
    piece->RegisterBoxes(boxes, x, kSlurSpacing, rowBoxes);
    ASSERT_EQ(rowBoxes.size(), 1u);
    EXPECT_EQ(boxes.GetRecord(rowBoxes[0]).GetAnchor(), x + 0x400);
    CChunkHitAreaPool& hitAreas = score.hitAreas;
    std::vector<int> handles;
    piece->RegisterHitAreas(hitAreas, handles, &boxes.GetRecord(rowBoxes[0]));
    ASSERT_EQ(handles.size(), 4u);
    std::vector<int> kinds;
    for (const int index : handles)
        kinds.push_back(hitAreas.GetRecord(index).GetKind());
    EXPECT_EQ(kinds, (std::vector<int>{ 0, 1, 2, 3 }));
    EXPECT_EQ(hitAreas.GetRecord(handles[0]).GetPartnerIndex(), handles[1]);
    EXPECT_EQ(hitAreas.GetRecord(handles[3]).GetPartnerIndex(), handles[2]);
}

TEST(SlurChunkDataTest, SlurOverThreeSystemsDrawsOneCurveWithHandlesOnlyAtItsEnds)
{
    ArcScore score(3);
    CSlurChunkData* slur = SlurOver(score, 0, 0x2000, 2, 0x4000);
    ASSERT_NE(slur, nullptr);
    const std::vector<CSlurChunk*> pieces = SlurPiecesOf(*slur);
    ASSERT_EQ(pieces.size(), 3u);
    const int width = test::MeasureGrid::kColumnWidth;
    EXPECT_EQ(slur->GetPoint(3).x, (width - 0x800) + width + 0x1000);
    EXPECT_EQ(pieces[1]->GetLengthBefore(), width - 0x800);
    EXPECT_EQ(pieces[1]->GetLengthAfter(), 0x1000);

    // Measures drawn one after the other on the page: every piece describes
    // the same curve.
    std::vector<ArcCurve> curves;
    std::vector<std::size_t> handleCounts;
    CChunkBoxPool& boxes = score.boxes;
    CChunkHitAreaPool& hitAreas = score.hitAreas;
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        const int x = 1000 + static_cast<int>(index) * width;
        const CRect box = pieces[index]->GetBoxRect(x, kSlurSpacing);
        curves.push_back(slur->GetPieceCurve(*pieces[index], box.left, box.right, kSlurSpacing, true));
        std::vector<int> rowBoxes;
        pieces[index]->RegisterBoxes(boxes, x, kSlurSpacing, rowBoxes);
        std::vector<int> handles;
        pieces[index]->RegisterHitAreas(hitAreas, handles, &boxes.GetRecord(rowBoxes[0]));
        handleCounts.push_back(handles.size());
    }
    EXPECT_EQ(curves[0], curves[1]);
    EXPECT_EQ(curves[1], curves[2]);
    EXPECT_EQ(curves[0][0].x, 1000 + 0x800 + 342);
    EXPECT_EQ(handleCounts, (std::vector<std::size_t>{ 2, 0, 2 }));

    // Laid out on a page, the pieces measure the justified columns: the end
    // point's x follows them and is saved with them.
    score.grid.part->Relayout();
    ASSERT_EQ(SlurPiecesOf(*slur).size(), 3u);
    const std::vector<BYTE> first = score.Save();
    EXPECT_FALSE(test::ArcHoldsKind(first, "slu~"));
    EXPECT_TRUE(test::ArcHoldsKind(first, "slu-"));
    test::FakeScoreDocument document;
    CScore loaded;
    ASSERT_TRUE(test::ArcLoad(loaded, first, &document));
    const CStaff* staff = loaded.GetPart(0)->GetSystemManager()->GetStaff(0);
    ASSERT_EQ(staff->GetSpanData().size(), 1u);
    const auto& readData = *staff->GetSpanData().front();
    const auto* read = dynamic_cast<const CSlurChunkData*>(&readData);
    ASSERT_NE(read, nullptr) << typeid(readData).name();
    EXPECT_TRUE(read->IsComplete());
    EXPECT_EQ(read->GetPoint(3), slur->GetPoint(3));
    // Pieces are not read: the layout after loading rebuilds them.
    EXPECT_EQ(SlurPiecesOf(*read).size(), 3u);
    EXPECT_EQ(test::SavedScoreBytes(loaded), first);
}

TEST(SlurChunkDataTest, PiecesOnThreeRowsDrawOneCurveClippedToTheirBoxes)
{
    ArcScore score(3);
    CSlurChunkData* slur = SlurOver(score, 0, 0x2000, 2, 0x4000);
    ASSERT_NE(slur, nullptr);
    slur->SetVoiceDirect(1);
    const std::vector<CSlurChunk*> pieces = SlurPiecesOf(*slur);
    ASSERT_EQ(pieces.size(), 3u);
    // Each measure opens a row of its own.
    CChunkMarkerPool velocities;
    CChunkMarkerPool tempos;
    std::vector<std::unique_ptr<CENFStaff>> rows;
    test::RowBoxes placed(score.boxes);
    std::vector<int> indices;
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        rows.push_back(std::make_unique<CENFStaff>(score.Staff(), nullptr, score.boxes, score.hitAreas, velocities,
                                                   tempos));
        rows.back()->AddMeasure(score.Measure(static_cast<int>(index)));
        std::vector<int> rowBoxes;
        pieces[index]->RegisterBoxes(score.boxes, 0, kSlurSpacing, rowBoxes);
        ASSERT_EQ(rowBoxes.size(), 1u);
        placed.Place(rowBoxes[0], *rows.back());
        indices.push_back(rowBoxes[0]);
    }
    std::vector<CChunkBox*> boxes;
    for (const int index : indices)
        boxes.push_back(&score.boxes.GetRecord(index));
    ASSERT_EQ(boxes[0]->GetLineSpacing(), kSlurSpacing);

    struct Case {
        bool selected;
        bool hidden;
        UINT expected;
    };
    const Case cases[] = { { false, false, 0x108 }, { true, false, 0x109 }, { false, true, 0x118 } };
    for (const Case& c : cases) {
        if (c.selected)
            slur->Select();
        else
            slur->Deselect();
        slur->SetHiddenState(c.hidden);
        test::RecordingScoreDrawContext dc;
        for (std::size_t index = 0; index < pieces.size(); ++index)
            pieces[index]->Draw(dc, boxes[index], CScoreDrawContext::kStateActiveRow, 0);
        ASSERT_EQ(dc.curves.size(), 3u);
        ASSERT_EQ(dc.begins.size(), 3u);
        for (std::size_t index = 0; index < pieces.size(); ++index) {
            const CRect& rect = boxes[index]->GetRect();
            const ArcCurve curve = slur->GetPieceCurve(*pieces[index], rect.left, rect.right, kSlurSpacing, true);
            const std::array<int, 8> expected = { curve[0].x, curve[0].y, curve[1].x, curve[1].y,
                                                  curve[2].x, curve[2].y, curve[3].x, curve[3].y };
            EXPECT_EQ(dc.curves[index].points, expected) << index;
            EXPECT_EQ(dc.curves[index].clipStart, rect.left) << index;
            EXPECT_EQ(dc.curves[index].clipEnd, rect.right) << index;
            EXPECT_EQ(dc.begins[index].flags, c.expected) << index;
            EXPECT_EQ(dc.begins[index].voice, 1);
        }
        // Every row shows its part of one and the same curve, the rows lying
        // one measure width apart.
        const int width = test::MeasureGrid::kColumnWidth;
        EXPECT_EQ(dc.curves[1].points[0], dc.curves[0].points[0] - width);
        EXPECT_EQ(dc.curves[2].points[6], dc.curves[1].points[6] - width);
        EXPECT_EQ(dc.curves[0].points[0], 0x800 + 342) << "the start lies 9/16 of a space right of its marker";
        EXPECT_EQ(dc.curves[2].points[6], 0x1000 + 513);
        EXPECT_EQ(dc.curves[0].clipStart, 0x800 + 342);
        EXPECT_EQ(dc.curves[1].clipStart, 0);
        EXPECT_EQ(dc.curves[1].clipEnd, width);
    }
}

TEST(SlurChunkDataTest, DrawingConstraintsKeepTheControlPointsInOrder)
{
    ArcScore score(1);
    CSlurChunkData* slur = SlurOver(score, 0, 0x1000, 0, 0x1100);
    ASSERT_NE(slur, nullptr);
    CSlurChunk* piece = SlurPiecesOf(*slur).front();
    const CRect box = piece->GetBoxRect(0, kSlurSpacing);
    const ArcCurve raw = slur->GetPieceCurve(*piece, box.left, box.right, kSlurSpacing, false);
    EXPECT_GT(raw[1].x, raw[2].x);
    const ArcCurve drawn = slur->GetPieceCurve(*piece, box.left, box.right, kSlurSpacing, true);
    EXPECT_EQ(drawn[1].x, drawn[2].x);
    EXPECT_GE(drawn[1].x, drawn[0].x);
    EXPECT_LE(drawn[2].x, drawn[3].x);
}

TEST(SlurChunkDataTest, HandleDragsChangeThePoints)
{
    ArcScore score(1);
    CSlurChunkData* slur = SlurOver(score, 0, 0x1000, 0, 0x6000);
    ASSERT_NE(slur, nullptr);
    CSlurChunk* piece = SlurPiecesOf(*slur).front();
    CChunkBoxPool& boxes = score.boxes;
    std::vector<int> rowBoxes;
    piece->RegisterBoxes(boxes, 0, kSlurSpacing, rowBoxes);
    CChunkHitAreaPool& hitAreas = score.hitAreas;
    std::vector<int> handles;
    piece->RegisterHitAreas(hitAreas, handles, &boxes.GetRecord(rowBoxes[0]));
    ASSERT_EQ(handles.size(), 4u);
    CChunkHitArea& first = hitAreas.GetRecord(handles[1]);
    COperationRecorder direct = score.Direct();
    // Leftward past the start: x stays 0; a height just above the start
    // becomes one step.
    piece->MoveTo(&first, first.GetX() - 5000, slur->GetPoint(0).y + 100, direct);
    EXPECT_EQ(slur->GetPoint(1), (SArcPoint{ 0, 256 }));
    CChunkHitArea& second = hitAreas.GetRecord(handles[2]);
    piece->MoveTo(&second, second.GetX() - 100, slur->GetPoint(3).y, direct);
    EXPECT_EQ(slur->GetPoint(2), (SArcPoint{ 700, -256 }));
}

TEST(SlurChunkDataTest, CoveredStemsListTheSlurAndFillItsMidiGroup)
{
    ArcScore score(2, true);
    CStemChunk* a = score.Chord(0, 0x2000, { 0x8004 });
    CStemChunk* b = score.Chord(0, 0x4000, { 0x8006, 0x8008 });
    CStemChunk* c = score.Chord(1, 0x2000, { 0x8002 });
    ASSERT_TRUE(a && b && c);
    CStemChunk* other = score.ChordIn(*c->GetVerticalEvent(), { 0x7FF0 }, 1);
    ASSERT_NE(other, nullptr);
    CSlurChunkData* slur = SlurOver(score, 0, 0x1FFF, 1, 0x6000);
    ASSERT_NE(slur, nullptr);
    EXPECT_EQ(slur->GetStems(), (std::vector<CStemChunk*>{ a, b, c, other }));
    EXPECT_EQ(slur->CountEvents(), 3);
    EXPECT_EQ(a->GetSlur(0), slur);
    EXPECT_EQ(a->GetSlur(1), nullptr);
    EXPECT_TRUE(slur->StartsAtEvent(a->GetVerticalEvent()));
    EXPECT_TRUE(slur->EndsAtEvent(c->GetVerticalEvent()));
    // The end marker closes right after the last stem.
    EXPECT_EQ(slur->GetEndMarker()->GetPosition(), 0x2001);
    EXPECT_EQ(score.grid.midi.slurGroups.size(), 1u);
    EXPECT_NE(std::find(score.grid.midi.groupEvents.begin(), score.grid.midi.groupEvents.end(),
                        "add 0 " + std::to_string(b->GetNote(1)->GetId())),
              score.grid.midi.groupEvents.end());

    // One voice only.
    COperationRecorder direct = score.Direct();
    slur->SetVoiceDirect(1);
    slur->RebuildChunks();
    EXPECT_EQ(slur->GetStems(), (std::vector<CStemChunk*>{ other }));
    EXPECT_EQ(a->GetSlurCount(), 0);
    EXPECT_EQ(slur->CountEvents(), 1);

    // A stem that goes leaves the slur.
    slur->SetVoiceDirect(-1);
    slur->RebuildChunks();
    EXPECT_TRUE(b->Delete(direct));
    EXPECT_EQ(slur->GetStems(), (std::vector<CStemChunk*>{ a, c, other }));

    score.grid.midi.groupEvents.clear();
    slur->SetExtendDuration(25, false);
    EXPECT_EQ(slur->GetExtendDurationByte(), 0x99);
    EXPECT_EQ(score.grid.midi.groupEvents, (std::vector<std::string>{ "refresh 0" }));
    EXPECT_TRUE(slur->Delete(direct, 0));
    EXPECT_EQ(a->GetSlurCount(), 0);
    EXPECT_EQ(score.grid.midi.groupEvents.back(), "delete 0");
}

TEST(SlurChunkDataTest, OldRecordsGetTheStaffSelectorAndAnEveryVoiceByte)
{
    ArcScore score(1);
    const CStaff* staff = score.Staff();
    const DWORD measureId = score.Measure(0)->GetId();
    // A slur record with bare end heights, voice 0xFF and lengthening 0x99.
    const DWORD slurId = 900;
    const std::vector<BYTE> body = ByteBuilder()
                                       .U32(staff->GetId())
                                       .U32(901)
                                       .U32(902)
                                       .U8(0)
                                       .U32(7)
                                       .U32(0x800A00)
                                       .U32(600)
                                       .U32(375)
                                       .U32(600)
                                       .U32(375)
                                       .U32(3000)
                                       .U32(0x20800B00)
                                       .U8(0xFF)
                                       .U8(0x99)
                                       .U8(2)
                                       .Get();
    auto reader = test::ReaderOf(body, 586);
    CSlurChunkData slur(slurId);
    slur.ReadBody(*reader);
    EXPECT_EQ(slur.GetPoint(0), (SArcPoint{ 7, 0x8800A00 }));
    EXPECT_EQ(slur.GetPoint(3), (SArcPoint{ 3000, 0x20800B00 }));
    EXPECT_EQ(slur.GetVoice(), -1);
    EXPECT_EQ(slur.GetExtendDuration(), 25);
    EXPECT_TRUE(slur.IsExtendDurationOff());
    EXPECT_TRUE(slur.GetStoredFlag());
    (void)measureId;
}

TEST(SlurChunkDataTest, DeleteWithoutHistoryRemovesSlurAndMarkersAndAnswersTrue)
{
    ArcScore score(2);
    CSlurChunkData* slur = SlurOver(score, 0, 0x1000, 1, 0x6000);
    ASSERT_NE(slur, nullptr);
    COperationRecorder direct = score.Direct();
    EXPECT_TRUE(slur->Delete(direct, 0));
    EXPECT_TRUE(score.Staff()->GetSpanData().empty());
    for (int column = 0; column < 2; ++column) {
        for (const CScoreObject* object : score.Measure(column)->GetChunks())
            EXPECT_EQ(dynamic_cast<const CLongChunkEnd*>(object), nullptr);
    }
}

TEST(SlurChunkDataTest, ExtendDurationIsOneUndoableStep)
{
    ArcScore score(1);
    CSlurChunkData* slur = SlurOver(score, 0, 0x1000, 0, 0x6000);
    ASSERT_NE(slur, nullptr);
    COperationRecorder recorder = score.Recorded();
    slur->SetSlurExtendDuration(recorder, 40, false);
    EXPECT_EQ(slur->GetExtendDurationByte(), 40 | 0x80);
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(slur->GetExtendDurationByte(), 25);
    ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(slur->GetExtendDuration(), 40);
    EXPECT_TRUE(slur->IsExtendDurationOff());
}

TEST(SlurChunkDataTest, PasteMapsTheMeasuresAndShiftsTheHeights)
{
    ArcScore score(4);
    CStemChunk* low = score.Chord(0, 0x2000, { 0x8002 });
    score.Chord(1, 0x2000, { 0x8004 });
    CStemChunk* high = score.Chord(2, 0x2000, { 0x8005 });
    score.Chord(3, 0x2000, { 0x8006 });
    ASSERT_TRUE(low && high);
    CSlurChunkData* slur = SlurOver(score, 0, 0x1000, 1, 0x3000);
    ASSERT_NE(slur, nullptr);
    COperationRecorder direct = score.Direct();
    slur->SetEndHeight(direct, true, 0x8800000);
    slur->SetExtendDuration(30, true);
    CPasteAssociationsMap map;
    map.AddMeasureAssociation(score.Measure(0)->GetId(), 0, score.Measure(2));
    map.AddMeasureAssociation(score.Measure(1)->GetId(), 0, score.Measure(3));
    EXPECT_TRUE(slur->PasteInto(*score.Staff(), direct, map, 0));
    ASSERT_EQ(score.Staff()->GetSpanData().size(), 2u);
    auto* pasted = dynamic_cast<CSlurChunkData*>(score.Staff()->GetSpanData().back());
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->GetStartMarker()->GetMeasure(), score.Measure(2));
    EXPECT_EQ(pasted->GetEndMarker()->GetMeasure(), score.Measure(3));
    EXPECT_EQ(pasted->GetStems().size(), 2u);
    EXPECT_EQ(pasted->GetExtendDuration(), 30);
    EXPECT_EQ(pasted->GetEndHeight(true), 0x8800000 + 3 * 256);
    EXPECT_EQ(pasted->GetEndHeight(false), slur->GetEndHeight(false) + 3 * 256);

    // A measure the map does not know, or an end before the start: nothing.
    CPasteAssociationsMap reversed;
    reversed.AddMeasureAssociation(score.Measure(0)->GetId(), 0, score.Measure(3));
    reversed.AddMeasureAssociation(score.Measure(1)->GetId(), 0, score.Measure(2));
    EXPECT_FALSE(slur->PasteInto(*score.Staff(), direct, reversed, 0));
    EXPECT_FALSE(slur->PasteInto(*score.Staff(), direct, CPasteAssociationsMap(), 0));
    EXPECT_EQ(score.Staff()->GetSpanData().size(), 2u);
}

TEST(SlurChunkDataTest, PlacedBelowItsChordsAndArchedDown)
{
    ArcScore score(1);
    CStemChunk* first = score.Chord(0, 0x1000, { 0x8004 });
    CStemChunk* last = score.Chord(0, 0x5000, { 0x8008 });
    ASSERT_TRUE(first && last);
    CSlurChunkData* slur = SlurOver(score, 0, 0xFFF, 0, 0x6000);
    ASSERT_NE(slur, nullptr);
    COperationRecorder direct = score.Direct();
    slur->PlaceAboveOrBelow(direct, true);
    EXPECT_TRUE(slur->IsBelow());
    EXPECT_EQ(slur->GetEndHeight(true), first->GetBottom() - 512);
    EXPECT_EQ(slur->GetEndHeight(false), last->GetBottom() - 512);
    EXPECT_LT(slur->GetPoint(2).y, 0);
}

TEST(SlurChunkDataTest, SlurWithAMidiGroupOutlivesTheMidiModel)
{
    // The MIDI mirror goes before the score: the slur left in the staff must
    // not reach for it any more.
    ArcScore score(1, true);
    ASSERT_NE(score.Chord(0, 0x2000, { 0x8004 }), nullptr);
    CSlurChunkData* slur = SlurOver(score, 0, 0x1000, 0, 0x6000);
    ASSERT_NE(slur, nullptr);
    EXPECT_NE(slur->GetMidiGroup(), nullptr);
}

// The slur's markers as (measure, position), start first.
std::vector<std::pair<const CMeasure*, int>> SlurMarkerPlaces(const CSlurChunkData& slur)
{
    std::vector<std::pair<const CMeasure*, int>> places;
    for (const CLongChunkEnd* marker : { slur.GetStartMarker(), slur.GetEndMarker() }) {
        if (marker != nullptr)
            places.emplace_back(marker->GetMeasure(), marker->GetPosition());
    }
    return places;
}

// The markers standing in the measure.
int SlurMarkersIn(const CMeasure& measure)
{
    int count = 0;
    for (const CScoreObject* object : measure.GetChunks())
        count += dynamic_cast<const CLongChunkEnd*>(object) != nullptr ? 1 : 0;
    return count;
}

TEST(SlurChunkDataTest, CreatedUnderAHistoryAsOneStepThatUndoesAndRedoes)
{
    ArcScore score(2, true);
    ASSERT_NE(score.Chord(0, 0x2000, { 0x8004 }), nullptr);
    ASSERT_NE(score.Chord(1, 0x2000, { 0x8006 }), nullptr);
    COperationRecorder recorder = score.Recorded();
    recorder.Begin(44054);
    CSlurChunkData* slur =
        CSlurChunkData::CreateSlur(recorder, *score.Measure(0), 0x1000, *score.Measure(1), 0x6000);
    recorder.End();
    ASSERT_NE(slur, nullptr);
    const DWORD id = slur->GetId();
    const auto places = SlurMarkerPlaces(*slur);
    EXPECT_EQ(places.size(), 2u);
    EXPECT_EQ(SlurPiecesOf(*slur).size(), 2u) << "the pieces follow the second marker";
    EXPECT_EQ(slur->GetStems().size(), 2u);
    ASSERT_EQ(score.history.GetUndoCount(), 1);

    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_TRUE(score.Staff()->GetSpanData().empty());
    EXPECT_EQ(SlurMarkersIn(*score.Measure(0)) + SlurMarkersIn(*score.Measure(1)), 0);
    ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    auto* again = dynamic_cast<CSlurChunkData*>(score.Staff()->FindSpanData(id));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(SlurMarkerPlaces(*again), places);
    EXPECT_EQ(SlurPiecesOf(*again).size(), 2u);
    EXPECT_EQ(again->GetStems().size(), 2u);
}

TEST(SlurChunkDataTest, DeletedUnderAHistoryAndBroughtBackByUndo)
{
    ArcScore score(2, true);
    ASSERT_NE(score.Chord(0, 0x2000, { 0x8004 }), nullptr);
    ASSERT_NE(score.Chord(1, 0x2000, { 0x8006 }), nullptr);
    CSlurChunkData* slur = SlurOver(score, 0, 0x1000, 1, 0x6000);
    ASSERT_NE(slur, nullptr);
    const DWORD id = slur->GetId();
    COperationRecorder direct = score.Direct();
    slur->SetEndHeight(direct, true, 0x8800700);
    slur->SetExtendDuration(40, true);
    slur->SetHiddenState(true);
    const SArcPoint startPoint = slur->GetPoint(0);
    // The end marker stands just after the last covered chord.
    const auto places = SlurMarkerPlaces(*slur);
    EXPECT_EQ(places, (std::vector<std::pair<const CMeasure*, int>>{ { score.Measure(0), 0x1000 },
                                                                      { score.Measure(1), 0x2001 } }));

    COperationRecorder recorder = score.Recorded();
    EXPECT_TRUE(slur->Delete(recorder, 0));
    EXPECT_TRUE(score.Staff()->GetSpanData().empty());
    EXPECT_EQ(score.grid.midi.groupEvents.back(), "delete 0");
    EXPECT_EQ(SlurMarkersIn(*score.Measure(0)) + SlurMarkersIn(*score.Measure(1)), 0);
    ASSERT_EQ(score.history.GetUndoCount(), 1);
    ASSERT_NE(score.history.GetCurrent(), nullptr);
    EXPECT_EQ(score.history.GetCurrent()->GetNameId(), 44055u);

    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    auto* back = dynamic_cast<CSlurChunkData*>(score.Staff()->FindSpanData(id));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(SlurMarkerPlaces(*back), places);
    EXPECT_EQ(back->GetPoint(0), startPoint);
    EXPECT_EQ(back->GetExtendDuration(), 40);
    EXPECT_TRUE(back->IsHidden());
    EXPECT_EQ(SlurPiecesOf(*back).size(), 2u);
    EXPECT_EQ(back->GetStems().size(), 2u);
    ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_TRUE(score.Staff()->GetSpanData().empty());
}

} // namespace
} // namespace ov
