// Note stems: the record and its version gates, the load's head links,
// insertion, the stem-end handle with undo, splitting a chord, deletion,
// boxes, what the stem's box draws, palette answers and a score of chords
// saved, loaded and saved again.

#include "Score/Chunks/Durations/StemChunk.h"

#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Drawing/RecordingScoreDrawContext.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/ChunkMarker.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Pagging/RowBoxesTestSupport.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Spans/BeamTestSupport.h"
#include "Score/Spans/Beams/BeamChunkData.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

// The selector of the own staff, set over the 16 bits of the step. The steps passed to Chord below
// come without it.
constexpr int kStemOwn = 0x80000;
// One step is 256 units in vertical coordinates and in stem lengths.
constexpr int kStemUnit = 0x100;

// The duration-chunk body of a stem of code 5 with one dot in slot 1.
test::ByteBuilder StemDurationBody()
{
    test::ByteBuilder bytes;
    bytes.U32(7).U8(1).U8(0xFF).U16(5).U8(1).U8(2).U8(0).U8(50).U8(0).U16(0xFFFF);
    return bytes;
}

// Builds the record as the given version stores it. Byte 9 comes in with 513, bytes 13 and 14 with
// 517 and the half-beam direction with 519. A field written under the wrong version would shift
// all that follows, since the fields carry no tags.
std::vector<BYTE> StemRecordBody(WORD version, std::vector<DWORD> notes, std::vector<DWORD> spans)
{
    test::ByteBuilder bytes = StemDurationBody();
    // Articulation n gets the value n + 1, so a reader that swaps two of the first nine fields is
    // caught.
    for (unsigned index = 0; index <= 8; ++index)
        bytes.U8(index + 1);
    if (version >= 513)
        bytes.U8(2);
    // These three bytes are stored out of index order: they land in record entries 12, 10 and 11.
    bytes.U8(21).U8(52).U8(33);
    if (version >= 517)
        bytes.U8(0x80).U8(0x20);
    // The stem length is signed and stored in 32 bits, so a down stem is written as two's
    // complement.
    bytes.U32(static_cast<DWORD>(-1500));
    if (version >= 519)
        bytes.U8(0);
    // Both id lists have the same form, a 16-bit count and then 32-bit ids, first the heads and
    // then the spans.
    bytes.U16(static_cast<unsigned>(notes.size()));
    for (const DWORD id : notes)
        bytes.U32(id);
    bytes.U16(static_cast<unsigned>(spans.size()));
    for (const DWORD id : spans)
        bytes.U32(id);
    return bytes.Get();
}

TEST(StemChunkTest, VersionGatesOfTheRecord)
{
    struct Case {
        WORD version;
        int byte9;
        int byte13;
        int byte14;
        int halfBeam;
    };
    // The versions stand on both sides of each gate: 512 and 513, 516 and 517, 518 and 519. Fields
    // that a version lacks read as 0, except the half-beam direction, which is then 1. The stored
    // 0 in the 519 row shows that the byte is really read.
    const Case cases[] = {
        { 512, 0, 0, 0, 1 },           { 513, 2, 0, 0, 1 },      { 516, 2, 0, 0, 1 },
        { 517, 2, -0x80, 0x20, 1 },    { 518, 2, -0x80, 0x20, 1 }, { 519, 2, -0x80, 0x20, 0 },
    };
    for (const Case& test : cases) {
        // The stem starts with code 4, so the 5 checked below can only come from the record.
        CStemChunk stem(9, 4);
        bool atEnd = false;
        ASSERT_TRUE(test::ReadRecordBody(stem, MakeKind("stem"), 9, test.version,
                                         StemRecordBody(test.version, { 40, 41 }, { 60 }), &atEnd))
            << test.version;
        // Reading must stop exactly at the last byte. A gate set one version off would leave bytes
        // over or run past the end.
        EXPECT_TRUE(atEnd) << test.version;
        const CStemChunk::ArticulationRecord& record = stem.GetArticulations();
        for (std::size_t index = 0; index <= 8; ++index)
            EXPECT_EQ(record[index], static_cast<int>(index) + 1) << test.version;
        EXPECT_EQ(record[9], test.byte9) << test.version;
        EXPECT_EQ(record[12], 21);
        EXPECT_EQ(record[10], 52);
        EXPECT_EQ(record[11], 33);
        // The byte 0x80 is read as signed and gives -128.
        EXPECT_EQ(record[13], test.byte13) << test.version;
        EXPECT_EQ(record[14], test.byte14) << test.version;
        EXPECT_EQ(stem.GetHalfBeamDirection(), test.halfBeam) << test.version;
        EXPECT_EQ(stem.GetParam(CStemChunk::kParamHalfBeamDirection), test.halfBeam);
        // The parameter is another way to the same value: entry 10 of the record, which holds 52.
        EXPECT_EQ(stem.GetParam(CStemChunk::kParamStaccatoLength), 52);
        EXPECT_EQ(stem.GetStoredStemLength(), -1500);
        EXPECT_EQ(stem.GetDurationCode(), 5);
        EXPECT_EQ(stem.GetDots(), 1);
        // Reading only notes the head ids. The links to the heads are made later by
        // ResolveReferences, when the objects exist.
        EXPECT_EQ(stem.GetPendingIds()[1], (std::vector<DWORD>{ 40, 41 }));
        EXPECT_TRUE(stem.KeepsStoredIds()) << "the span id is kept as stored";

        // Written back in the present form: every field.
        CENFWriter writer;
        stem.WriteBody(writer, false);
        CStemChunk again(9, 4);
        // Version 586 lies past all the gates, so the values that an old record left at their
        // defaults are now stored fields and must come back unchanged.
        ASSERT_TRUE(test::ReadRecordBody(again, MakeKind("stem"), 9, 586,
                                         test::WrittenBytes(writer)));
        EXPECT_EQ(again.GetArticulations(), record);
        EXPECT_EQ(again.GetHalfBeamDirection(), test.halfBeam);
    }
    CStemChunk tooMany(9, 4);
    EXPECT_FALSE(test::ReadRecordBody(tooMany, MakeKind("stem"), 9, 586, StemRecordBody(586, {}, { 1, 2, 3 })))
        << "a beam and a tremolo at most";
}

// Reading accepts any list of head ids; it is ResolveReferences that refuses a head which already
// has a stem. The stem that comes first takes it, so both a repeated id in one record and an id
// shared by two records fail at the second use.
TEST(StemChunkTest, AHeadNamedTwiceOrHeldByAnotherStemIsCorrupt)
{
    struct Case {
        std::vector<DWORD> first;
        std::vector<DWORD> second;
        bool linked;
    };
    const Case cases[] = {
        { { 40, 41 }, {}, true },
        { { 40, 40 }, {}, false },
        { { 40 }, { 40 }, false },
    };
    for (const Case& test : cases) {
        CStemChunk first(9, 4);
        CStemChunk second(10, 4);
        ASSERT_TRUE(test::ReadRecordBody(first, MakeKind("stem"), 9, 586, StemRecordBody(586, test.first, {})));
        ASSERT_TRUE(test::ReadRecordBody(second, MakeKind("stem"), 10, 586, StemRecordBody(586, test.second, {})));
        auto* lower = new CNoteChunk(40, kStemOwn | 0x8000, 0);
        auto* upper = new CNoteChunk(41, kStemOwn | 0x8003, 0);
        const CScoreObjectIdMap ids = { { 40, lower }, { 41, upper } };
        // The && stops at the first failure, so in the row that names 40 twice the second stem is
        // not resolved at all.
        const bool linked = first.ResolveReferences(ids) && second.ResolveReferences(ids);
        EXPECT_EQ(linked, test.linked) << test.first.size() << " " << test.second.size();
        // What no stem took is freed here; the stems free their own.
        for (CNoteChunk* note : { lower, upper }) {
            // A head with an owner is freed by its stem, so deleting it here as well would free it
            // twice. Head 41 in the last row has no owner, since no record names it.
            if (note->GetOwner() == nullptr)
                delete note;
        }
    }
}

// Gives the sides from the lowest head to the highest, which lets a test see the chord turn over
// when its direction changes.
std::vector<bool> StemChunkLeftSidesOf(const CStemChunk& stem)
{
    std::vector<bool> sides;
    for (int index = 0; index < stem.GetNoteCount(); ++index)
        sides.push_back(static_cast<const CNoteChunk*>(stem.GetNote(index))->IsLeftOfStem());
    return sides;
}

// A measure of one staff with one column.
struct StemChunkScore {
    StemChunkScore()
    {
        grid.document.score = &grid.score;
        // The column gets its id from the grid's counter, as the chords' heads do, so ids stay
        // distinct within the score. The measure holds it after AddChunk.
        event = new CVerticalEventChunk(grid.NewId());
        event->SetPositionDirect(0x2000);
        EXPECT_TRUE(grid.At(0, 0)->AddChunk(*event));
        history.SetDocument(&grid.document);
    }

    // Adds a chord to the current column and returns nullptr when a head can't be made. Slot -1
    // leaves the choice of the voice to Insert.
    CStemChunk* Chord(int code, const std::vector<int>& steps, int slot = -1)
    {
        // Without a history the recorder applies its changes but leaves nothing to undo. The tests
        // can then build a score and still count on CanUndo being false before their own step.
        COperationRecorder direct(&grid.document, nullptr, &grid.document.idCounter);
        auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(direct, *event, slot, code));
        for (const int step : steps) {
            CNoteChunk* note = stem != nullptr ? stem->AddNewNote(grid.NewId()) : nullptr;
            if (note == nullptr)
                return nullptr;
            note->SetPositionRaw(kStemOwn | step);
            // The raw position is set after the head has joined the chord, so the heads have to be
            // sorted again. The order decides what FirstNote, GetNoteHead and the sides answer.
            stem->SortNotes();
        }
        return stem;
    }

    // The saved bytes serve as a picture of the whole score: comparing two of them shows whether
    // undo or redo missed a stored value.
    std::vector<BYTE> Save()
    {
        return test::SavedScoreBytes(grid.score);
    }

    // Members are destroyed from last to first. The history goes before the grid that holds its
    // document, and the grid with its chunks goes before the two pools.
    CChunkBoxPool boxes;
    CChunkHitAreaPool hitAreas;
    test::MeasureGrid grid{ 1, 1 };
    // A plain pointer to the column that Chord fills. A test that needs several columns points it
    // at a new one before the next chord.
    CVerticalEventChunk* event = nullptr;
    COperationHistory history;
};

// Insert has two outcomes for a taken voice. A stem is returned as it is, whatever code was asked
// for, and nothing is recorded; a rest is replaced in the same slot, and undo has to bring it back
// with all its stored values.
TEST(StemChunkTest, InsertAnswersTheStemOfAnOccupiedVoiceAndReplacesARest)
{
    StemChunkScore score;
    CStemChunk* stem = score.Chord(4, { 0x8004 }, 0);
    ASSERT_NE(stem, nullptr);
    EXPECT_EQ(stem->GetVoice(), 0);
    EXPECT_EQ(stem->GetStoredStemLength(), CStemChunk::kDefaultLength);
    COperationRecorder recorder(&score.grid.document, &score.history, &score.grid.document.idCounter);
    recorder.Begin(44000);
    EXPECT_EQ(CStemChunk::Insert(recorder, *score.event, 0, 6), stem);
    recorder.End();
    EXPECT_EQ(stem->GetDurationCode(), 4) << "the stem in the voice is kept as it is";
    EXPECT_FALSE(score.history.CanUndo());

    COperationRecorder direct(&score.grid.document, nullptr, &score.grid.document.idCounter);
    // The rest goes in through the recorder without a history, so the only step to undo later is
    // the replacement.
    ASSERT_NE(CRestChunk::Insert(direct, *score.event, 1, 4), nullptr);
    const std::vector<BYTE> withRest = score.Save();
    recorder.Begin(44000);
    auto* replaced = dynamic_cast<CStemChunk*>(CStemChunk::Insert(recorder, *score.event, 1, 3));
    recorder.End();
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(score.event->GetVoiceChunk(1), replaced);
    EXPECT_EQ(replaced->GetDurationCode(), 3);
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.Save(), withRest) << "undo brings the rest back";
}

// The stem end's handle sets the stored length from the y it is dragged to. Dragging past the far
// side of the chord turns the stem over, which moves the heads to the other side, and undo has to
// turn them back as well.
TEST(StemChunkTest, DraggingTheStemEndRecordsOneMergedLength)
{
    StemChunkScore score;
    CStemChunk* stem = score.Chord(4, { 0x8002, 0x8006 });
    ASSERT_NE(stem, nullptr);
    std::vector<int> row;
    stem->RegisterBoxes(score.boxes, nullptr, 800, 100, row);
    ASSERT_EQ(row.size(), 3u) << "the stem's box and one per head";
    std::vector<int> areas;
    stem->RegisterHitAreas(score.hitAreas, areas, &score.boxes.GetRecord(row[0]));
    ASSERT_EQ(areas.size(), 1u);
    // The handle sits on the tip of the stem. Its x is the 100 given to RegisterBoxes plus the
    // stem's x, and its y is the highest head plus the default length, since the new chord points
    // up.
    CChunkHitArea& handle = score.hitAreas.GetRecord(areas[0]);
    EXPECT_EQ(handle.GetX(), 100 + stem->GetX(800));
    EXPECT_EQ(handle.GetY(), (kStemOwn | 0x8006) * kStemUnit + CStemChunk::kDefaultLength);
    EXPECT_EQ(handle.GetKind(), CStemChunk::kHandleStemEnd);
    EXPECT_EQ(handle.GetSubKind(), CStemChunk::kHitAreaKind);
    EXPECT_EQ(handle.GetFlags() & 1, 1);

    const int lowest = (kStemOwn | 0x8002) * kStemUnit;
    COperationRecorder recorder(&score.grid.document, &score.history, &score.grid.document.idCounter);
    recorder.Begin(44000);
    // Three steps over the lowest head is still under the highest, which lies four steps over it.
    // Neither direction fits there, so the call leaves the length alone.
    stem->MoveTo(&handle, 0, lowest + 3 * kStemUnit, recorder);
    recorder.End();
    EXPECT_FALSE(score.history.CanUndo()) << "inside the chord nothing changes";
    recorder.Begin(44000);
    stem->MoveTo(&handle, 0, lowest - 1000, recorder);
    // The new length is the distance from the lowest head, so the two calls give -1000 and then
    // -2000. Within one Begin and End the second replaces the first and keeps the older starting
    // value, as the undo below shows.
    stem->MoveTo(&handle, 0, lowest - 2000, recorder);
    recorder.End();
    ASSERT_NE(score.history.GetCurrent(), nullptr);
    EXPECT_EQ(score.history.GetCurrent()->GetCount(), 1) << "the two lengths merge into one atom";
    EXPECT_EQ(stem->GetStoredStemLength(), -2000);
    EXPECT_TRUE(stem->IsStemDown());
    EXPECT_EQ(StemChunkLeftSidesOf(*stem), (std::vector<bool>{ false, false }));
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(stem->GetStoredStemLength(), CStemChunk::kDefaultLength) << "both steps in one undo step";
    EXPECT_EQ(StemChunkLeftSidesOf(*stem), (std::vector<bool>{ true, true }));
    ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(stem->GetStoredStemLength(), -2000);

    // A beamed stem and a whole note have no handle.
    const auto whole = score.Chord(2, { 0x8000 }, 2);
    ASSERT_NE(whole, nullptr);
    std::vector<int> wholeRow;
    whole->RegisterBoxes(score.boxes, nullptr, 800, 100, wholeRow);
    std::vector<int> none;
    whole->RegisterHitAreas(score.hitAreas, none, &score.boxes.GetRecord(wholeRow[0]));
    EXPECT_TRUE(none.empty());
}

// Splitting keeps the upper half in the stem, pointing up, and moves the lower half to a new stem
// in a free voice, pointing down. Heads at 0, 1, 5 and 7 split into 5 and 7 above, 0 and 1 below.
// The new stem takes over the code and the dots.
TEST(StemChunkTest, SplittingAChordOfThreeDoesNothingAndOfFourMovesTheLowerHalf)
{
    StemChunkScore score;
    CStemChunk* three = score.Chord(4, { 0x8000, 0x8002, 0x8004 }, 0);
    ASSERT_NE(three, nullptr);
    COperationRecorder recorder(&score.grid.document, &score.history, &score.grid.document.idCounter);
    recorder.Begin(44000);
    EXPECT_FALSE(three->SplitChord(recorder));
    recorder.End();
    EXPECT_EQ(score.event->CountVoices(false), 1);
    EXPECT_FALSE(score.history.CanUndo());

    COperationRecorder direct(&score.grid.document, nullptr, &score.grid.document.idCounter);
    CStemChunk* four = score.Chord(4, { 0x8000, 0x8001, 0x8005, 0x8007 }, 1);
    ASSERT_NE(four, nullptr);
    four->SetParamRaw(CDurationChunk::kParamDots, 1);
    // The chord starts out pointing down, so the check that it points up after the split shows a
    // real change of direction.
    four->SetStemLengthRaw(-1792);
    const std::vector<BYTE> before = score.Save();
    // The id is kept to show that the split moves the head itself and does not make a copy under a
    // new id.
    const DWORD lowId = four->FirstNote()->GetId();

    recorder.Begin(44000);
    ASSERT_TRUE(four->SplitChord(recorder));
    recorder.End();
    EXPECT_FALSE(four->IsStemDown()) << "the upper chord points up";
    ASSERT_EQ(four->GetNoteCount(), 2);
    EXPECT_EQ(four->GetBottomPosition(), kStemOwn | 0x8005);
    // Voices 0 and 1 are taken by the two chords, so the lower half lands in voice 2.
    auto* lower = dynamic_cast<CStemChunk*>(score.event->GetVoiceChunk(2));
    ASSERT_NE(lower, nullptr);
    EXPECT_TRUE(lower->IsStemDown());
    EXPECT_EQ(lower->GetDots(), 1);
    EXPECT_EQ(lower->GetDurationCode(), 4);
    ASSERT_EQ(lower->GetNoteCount(), 2);
    EXPECT_EQ(lower->FirstNote()->GetId(), lowId);
    EXPECT_EQ(lower->GetTopPosition(), kStemOwn | 0x8001);
    const std::vector<BYTE> split = score.Save();

    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.Save(), before);
    ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.Save(), split);

    // A column whose four voices are taken has no room for the lower half.
    ASSERT_NE(score.Chord(4, { 0x8000 }, 3), nullptr);
    EXPECT_EQ(score.event->CountVoices(false), 4);
    // The chord is fetched from its voice again because undo and redo have run since the earlier
    // pointer was taken. It has two heads by now.
    auto* full = dynamic_cast<CStemChunk*>(score.event->GetVoiceChunk(1));
    EXPECT_FALSE(full->SplitChord(direct));
}

TEST(StemChunkTest, DeletingAStemAndUndoingRestoresItAndItsHeads)
{
    StemChunkScore score;
    CStemChunk* stem = score.Chord(5, { 0x8002, 0x8004 }, 1);
    ASSERT_NE(stem, nullptr);
    // These values differ from those of a new stem and new heads. A field that the deletion failed
    // to record would come back at its default and show up in the byte comparison.
    stem->SetParamRaw(CDurationChunk::kParamDots, 2);
    stem->SetParamRaw(CDurationChunk::kParamFermata, -1);
    stem->SetStemLengthRaw(-900);
    stem->SetHiddenState(true);
    stem->GetNoteHead(0)->SetAccidentalRaw(CNoteChunk::kSharp);
    stem->GetNoteHead(1)->SetVelocityRaw(100);
    stem->GetNoteHead(1)->SetParamRaw(CNoteChunk::kParamHeadShape, 3);
    const std::vector<BYTE> before = score.Save();

    COperationRecorder recorder(&score.grid.document, &score.history, &score.grid.document.idCounter);
    // There is no Begin and End around this call, yet a single Undo brings back the stem and both
    // heads, so the deletion makes one step by itself.
    ASSERT_TRUE(stem->Delete(recorder));
    EXPECT_EQ(score.event->GetVoiceChunk(1), nullptr);
    const std::vector<BYTE> deleted = score.Save();
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.Save(), before) << "the stem and both heads come back with their values";
    ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.Save(), deleted);
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);

    // The stem is looked up again after the undo; the pointer from before the deletion is not used
    // any more.
    auto* chord = dynamic_cast<CStemChunk*>(score.event->GetVoiceChunk(1));
    ASSERT_NE(chord, nullptr);
    EXPECT_EQ(chord->GetNoteCount(), 2);
    COperationRecorder direct(&score.grid.document, nullptr, &score.grid.document.idCounter);
    EXPECT_TRUE(chord->Delete(direct));
    EXPECT_EQ(score.event->GetVoiceChunk(1), nullptr);
}

// The row holds the stem's box first, then one box per head, the accidental's, and the marks above
// and below. Other code relies on the stem's box being at the front, as the connector test does
// when it takes the first index.
TEST(StemChunkTest, BoxesOfTheStemAndItsMarks)
{
    constexpr int kSpacing = 800;
    constexpr int kHead = kSpacing * 9 / 8;
    StemChunkScore score;
    CStemChunk* stem = score.Chord(6, { 0x8002, 0x8003 });
    ASSERT_NE(stem, nullptr);
    CStemChunk::ArticulationRecord record = stem->GetArticulations();
    // The sign of an entry chooses the side: negative stands above the chord, positive below.
    record[0] = -1; // staccato above
    record[4] = 1; // tenuto below
    stem->ApplyArticulations(record);
    CNoteChunk* upper = stem->GetNoteHead(1);
    upper->SetAccidentalRaw(CNoteChunk::kSharp);
    upper->SetAccidentalOffset(-4);
    std::vector<int> row;
    stem->RegisterBoxes(score.boxes, nullptr, kSpacing, 0, row);
    ASSERT_EQ(row.size(), 6u);
    const int x = stem->GetX(kSpacing);
    const int top = stem->GetTop();
    const int bottom = stem->GetBottom();
    // CRect takes left, top, right and bottom, while y grows upwards here. The lower edge is
    // passed as top, so the rect's top member holds the smaller y. The box reaches one head width
    // to both sides of the stem.
    EXPECT_EQ(score.boxes.GetRecord(row[0]).GetRect(), CRect(x - kHead, bottom, x + kHead, top));
    // The lower head of the second left of the up stem, the upper right.
    const int lowerY = (kStemOwn | 0x8002) * kStemUnit;
    const int upperY = (kStemOwn | 0x8003) * kStemUnit;
    // A head's box is one head wide and reaches one step, 256, up and down from its position.
    EXPECT_EQ(score.boxes.GetRecord(row[1]).GetRect(), CRect(x - kHead, lowerY - 256, x, lowerY + 256));
    EXPECT_EQ(score.boxes.GetRecord(row[1]).GetChunk(), stem->GetNoteHead(0));
    EXPECT_EQ(score.boxes.GetRecord(row[2]).GetRect(), CRect(x, upperY - 256, x + kHead, upperY + 256));
    // The offset of -4 counts quarters of a head width: -4 * 900 / 4 = -900, one head left of the
    // x that GetX gives without a spacing. The box lies left of that point and reaches three
    // steps, 768, up and down.
    const int accidentalX = stem->GetX() - kHead;
    EXPECT_EQ(score.boxes.GetRecord(row[3]).GetRect(),
              CRect(accidentalX - kHead, upperY - 768, accidentalX, upperY + 768));
    EXPECT_EQ(score.boxes.GetRecord(row[3]).GetFlags(), CNoteChunk::kAccidentalBox);
    EXPECT_EQ(score.boxes.GetRecord(row[3]).GetChunk(), upper);
    // The marks above take the room from 2 to 6 steps over the top, while those below take 1 to 5
    // steps under the bottom, so the two boxes are not mirror images.
    EXPECT_EQ(score.boxes.GetRecord(row[4]).GetRect(), CRect(x - kHead, top + 512, x + kHead, top + 1536));
    EXPECT_EQ(score.boxes.GetRecord(row[4]).GetFlags() & CChunkBox::kMarksAbove, CChunkBox::kMarksAbove);
    EXPECT_EQ(score.boxes.GetRecord(row[5]).GetRect(), CRect(x - kHead, bottom - 1280, x + kHead, bottom - 256));
    EXPECT_EQ(score.boxes.GetRecord(row[5]).GetFlags() & CChunkBox::kMarksBelow, CChunkBox::kMarksBelow);

    // A bowing mark below makes no box of its own; one above does.
    record.fill(0);
    record[8] = 1;
    stem->ApplyArticulations(record);
    EXPECT_FALSE(stem->HasMarksAbove());
    EXPECT_FALSE(stem->HasMarksBelow());
    record[8] = -2;
    stem->ApplyArticulations(record);
    EXPECT_TRUE(stem->HasMarksAbove());
}

TEST(StemChunkTest, WhatTheStemsBoxDraws)
{
    constexpr int kSpacing = 800;
    StemChunkScore score;
    // An up eighth chord of a second: a head on each side of the stem.
    CStemChunk* up = score.Chord(5, { 0x8002, 0x8003 });
    ASSERT_NE(up, nullptr);
    up->SetParamRaw(CDurationChunk::kParamDots, 2);
    up->SetParamRaw(CDurationChunk::kParamFermata, -1);
    CStemChunk::ArticulationRecord record = up->GetArticulations();
    record[CArticulationSet::kTremolo] = 3;
    up->ApplyArticulations(record);
    up->Select();
    std::vector<int> row;
    up->RegisterBoxes(score.boxes, nullptr, kSpacing, 100, row);
    // The caller's state flags are kept and the selection is added to them, so 0x100 has to appear
    // beside the selected bit.
    CStemChunk::SDrawing drawing = up->GetDrawing(score.boxes.GetRecord(row[0]), 0x100, kSpacing);
    EXPECT_EQ(drawing.stateFlags, 0x100 | CScoreDrawContext::kStateSelected);
    EXPECT_EQ(drawing.voice, up->GetVoice());
    const int x = 100 + up->GetX(kSpacing);
    EXPECT_EQ(drawing.x, x);
    EXPECT_EQ(drawing.value, 5);
    EXPECT_EQ(drawing.lowest, kStemOwn | 0x8002);
    EXPECT_EQ(drawing.highest, kStemOwn | 0x8003);
    EXPECT_EQ(drawing.length, CStemChunk::kDefaultLength);
    EXPECT_EQ(drawing.grace, 0);
    EXPECT_EQ(drawing.tremolo, 3);
    // The marks are centred on the heads of the normal side: half a head width, 800 * 9 / 16 =
    // 450, left of an up stem and right of a down stem.
    EXPECT_EQ(drawing.marksX, x - kSpacing * 9 / 16) << "heads lie left of the stem";
    // The marks' rows are in steps, not in units of 256, so the stem length is divided by 256
    // before it is added. Three steps of distance come on top.
    EXPECT_EQ(drawing.marksTop, (kStemOwn | 0x8003) + 3 + CStemChunk::kDefaultLength / kStemUnit);
    EXPECT_EQ(drawing.marksBottom, (kStemOwn | 0x8002) - 3);
    EXPECT_EQ(drawing.fermata, -1);
    EXPECT_EQ(drawing.dots, 2);
    // The distance is 800 * 3 / 4 = 600 from the stem, and the head on the right adds a full
    // spacing of 800.
    EXPECT_EQ(drawing.dotsX, x + kSpacing * 3 / 4 + kSpacing) << "a head lies right of the stem";
    EXPECT_EQ(drawing.dotRows, (std::vector<int>{ kStemOwn | 0x8003 })) << "the line's dot moves into the space";

    // A down half note: no marks left of the stem, the stem below the chord.
    CStemChunk* down = score.Chord(3, { 0x8004 });
    ASSERT_NE(down, nullptr);
    down->SetStemLengthRaw(-1800);
    std::vector<int> downRow;
    down->RegisterBoxes(score.boxes, nullptr, kSpacing, 0, downRow);
    drawing = down->GetDrawing(score.boxes.GetRecord(downRow[0]), 0, kSpacing);
    EXPECT_EQ(drawing.stateFlags, 0u);
    EXPECT_EQ(drawing.value, 3);
    EXPECT_EQ(drawing.length, -1800);
    EXPECT_EQ(drawing.marksX, down->GetX(kSpacing) + kSpacing * 9 / 16);
    EXPECT_EQ(drawing.marksTop, (kStemOwn | 0x8004) + 3);
    // The division drops the rest: 1800 / 256 is 7, so the row lies 3 + 7 = 10 steps under the
    // head.
    EXPECT_EQ(drawing.marksBottom, (kStemOwn | 0x8004) - 3 - 1800 / kStemUnit);
    EXPECT_EQ(drawing.dots, 0);
    // Without dots the rows stay empty, so a drawer can go by the rows alone.
    EXPECT_TRUE(drawing.dotRows.empty());
}

// A line joins two neighbouring chords of one voice when they are voiced in different staves.
// Three chords with the middle one moved give two lines; when the last one moves along with it,
// only the first pair differs and one line is left. With the middle chord under a beam there is
// none.
TEST(StemChunkTest, AChordVoicedInTheStaffAboveOrBelowIsJoinedToItsNeighbours)
{
    constexpr int kSpacing = 609;
    constexpr int kGap = 512;
    struct Case {
        int middle; // the middle chord's staff selector
        int last; // the last chord's staff selector
        bool beamed;
        int style; // document setting 8248
        std::size_t lines;
    };
    const Case cases[] = {
        { CNoteChunk::kStaffAbove, kStemOwn, false, 0, 2 },
        { CNoteChunk::kStaffBelow, kStemOwn, false, 1, 2 },
        { CNoteChunk::kStaffAbove, CNoteChunk::kStaffAbove, false, 0, 1 },
        { kStemOwn, kStemOwn, false, 0, 0 },
        { CNoteChunk::kStaffAbove, kStemOwn, true, 0, 0 },
    };
    for (const Case& c : cases) {
        StemChunkScore score;
        score.grid.document.settings = std::make_unique<IPropertiesOwner>();
        score.grid.document.settings->BeginOptionDefinitions(false);
        // The setting is defined anew for each row with the row's style, which must come out
        // unchanged as the connector's line style.
        score.grid.document.settings->DefineInt(8248, false, c.style);
        // Three quarter chords of voice 1 in a row.
        std::vector<CStemChunk*> stems;
        const int selectors[] = { kStemOwn, c.middle, c.last };
        for (int index = 0; index < 3; ++index) {
            if (index > 0) {
                // Chord fills the column that score.event points to, so the pointer moves on to a
                // new column at 0x4000 and then at 0x6000.
                score.event = new CVerticalEventChunk(score.grid.NewId());
                score.event->SetPositionDirect(0x2000 + 0x2000 * index);
                ASSERT_TRUE(score.grid.At(0, 0)->AddChunk(*score.event));
            }
            CStemChunk* stem = score.Chord(4, { 0x8002, 0x8004 }, 1);
            ASSERT_NE(stem, nullptr);
            for (int head = 0; head < stem->GetNoteCount(); ++head)
                stem->GetNoteHead(head)->SetPositionRaw(selectors[index] | (0x8002 + 2 * head));
            // The positions were set raw, so the order has to be restored before anything asks for
            // the top or the bottom of the chord.
            stem->SortNotes();
            stems.push_back(stem);
        }
        if (c.beamed) {
            COperationRecorder direct(&score.grid.document, nullptr, &score.grid.document.idCounter);
            // The beam takes in the middle and the last chord only; the first stays unbeamed and
            // still gets no line to the middle one.
            CBeamChunkData* beam = CBeamChunkData::Create(&direct, *score.grid.grid->GetStaff(0));
            ASSERT_NE(beam, nullptr);
            ASSERT_TRUE(beam->AssociateWithSpan(*stems[1]));
            ASSERT_TRUE(beam->AssociateWithSpan(*stems[2]));
        }
        CChunkMarkerPool velocities;
        CChunkMarkerPool tempos;
        CENFStaff row(score.grid.grid->GetStaff(0), nullptr, score.boxes, score.hitAreas, velocities, tempos);
        row.AddMeasure(score.grid.At(0, 0));
        // The boxes have to be placed in a row of the staff before drawing, since the lines run
        // from one chord's box to the next one's.
        test::RowBoxes placed(score.boxes);
        std::vector<int> stemBoxes;
        for (CStemChunk* stem : stems) {
            std::vector<int> rowBoxes;
            stem->RegisterBoxes(score.boxes, nullptr, kSpacing, 0, rowBoxes);
            for (const int index : rowBoxes)
                placed.Place(index, row);
            // The first index of a chord's row is the stem's own box, whose edges the lines start
            // and end at.
            stemBoxes.push_back(rowBoxes.front());
        }
        std::vector<CChunkBox*> boxes;
        for (const int index : stemBoxes)
            boxes.push_back(&score.boxes.GetRecord(index));

        test::RecordingScoreDrawContext dc;
        for (std::size_t index = 0; index < stems.size(); ++index)
            stems[index]->Draw(dc, boxes[index], 0, 0);
        ASSERT_EQ(dc.connectors.size(), c.lines) << c.middle << " " << c.last;
        if (c.lines == 0)
            continue;
        const CRect& before = boxes[0]->GetRect();
        const CRect& own = boxes[1]->GetRect();
        const CRect& after = boxes[2]->GetRect();
        const bool above = c.middle == CNoteChunk::kStaffAbove;
        // The earlier box's right edge to the later one's left edge, each
        // end two steps off the box edge that faces the other chord.
        const int ownY = above ? own.top - kGap : own.bottom + kGap;
        // The line from the first chord to the middle one is recorded before the line from the
        // middle chord to the last.
        const test::RecordingScoreDrawContext::SConnector& in = dc.connectors[0];
        EXPECT_EQ(in.x1, before.right);
        EXPECT_EQ(in.y1, above ? before.bottom + kGap : before.top - kGap);
        EXPECT_EQ(in.x2, own.left);
        EXPECT_EQ(in.y2, ownY);
        EXPECT_EQ(in.lineStyle, c.style);
        EXPECT_EQ(in.voice, 1);
        // Besides the comparison with the boxes, this checks the ends against the heads and the
        // stem length, so a wrong box can't hide a wrong line.
        if (above) {
            EXPECT_EQ(in.y2, (CNoteChunk::kStaffAbove | 0x8002) * kStemUnit - kGap) << "below the lowest head";
            EXPECT_EQ(in.y1, (kStemOwn | 0x8004) * kStemUnit + CStemChunk::kDefaultLength + kGap)
                << "above the neighbour's stem end";
        }
        if (c.lines == 2) {
            const test::RecordingScoreDrawContext::SConnector& out = dc.connectors[1];
            EXPECT_EQ(out.x1, own.right);
            EXPECT_EQ(out.y1, ownY);
            EXPECT_EQ(out.x2, after.left);
            EXPECT_EQ(out.y2, above ? after.bottom + kGap : after.top - kGap);
        }
    }
}

// The beam keeps its own list of stems and sorts it when a member's head changes position, not
// when a column moves. Whoever moves a column directly must expect the old order until such a
// change comes.
TEST(StemChunkTest, AHeadThatMovesPutsTheBeamsStemsInOrderAgain)
{
    test::BeamScore score{ 1, 1 };
    CStemChunk* a = score.AddStem(0, 0x2000, 5, { 0x8002 });
    CStemChunk* b = score.AddStem(0, 0x4000, 5, { 0x8003 });
    ASSERT_TRUE(a && b);
    CBeamChunkData* beam = score.Beam({ a, b });
    ASSERT_NE(beam, nullptr);
    // The columns trade places behind the beam's back.
    a->GetVerticalEvent()->SetPositionDirect(0x6000);
    EXPECT_EQ(beam->GetStems(), (std::vector<CDurationChunk*>{ a, b }));
    // The new height plays no part in the expected order; the change of the head is what makes the
    // beam look at the columns again.
    a->GetNoteHead(0)->SetParamRaw(CNoteChunk::kParamPosition, test::BeamScore::kOwn | 0x8004);
    EXPECT_EQ(a->GetTopPosition(), test::BeamScore::kOwn | 0x8004);
    EXPECT_EQ(beam->GetStems(), (std::vector<CDurationChunk*>{ b, a }));
    ASSERT_EQ(beam->GetChunks().size(), 1u);
}

TEST(StemChunkTest, PaletteAnswers)
{
    StemChunkScore score;
    struct Case {
        int code;
        UINT command;
    };
    // The commands run in step with the codes, 16399 + code: 16400 for 1 and 16408 for 9.
    const Case cases[] = { { 1, 16400 }, { 2, 16401 }, { 3, 16402 }, { 4, 16403 }, { 5, 16404 }, { 9, 16408 } };
    for (const Case& test : cases)
        EXPECT_EQ(CStemChunk(1, test.code).GetCommandId(), test.command) << test.code;

    CStemChunk* stem = score.Chord(4, { 0x8004 });
    ASSERT_NE(stem, nullptr);
    // A box of marks stands for the marks and not for the notes, so asking with it gives 0 for
    // dots and grace kind even when the stem has them.
    CChunkBox above;
    above.SetFlags(CChunkBox::kMarksAbove);
    EXPECT_EQ(stem->GetDotCommandId(nullptr), 0u);
    stem->SetParamRaw(CDurationChunk::kParamDots, 2);
    EXPECT_EQ(stem->GetDotCommandId(nullptr), 16433u);
    EXPECT_EQ(stem->GetDotCommandId(&above), 0u);
    // The two dot commands run against the count: two dots answer 16433 and three answer 16432.
    stem->SetParamRaw(CDurationChunk::kParamDots, 3);
    EXPECT_EQ(stem->GetDotCommandId(nullptr), 16432u);
    CStemChunk::ArticulationRecord record = stem->GetArticulations();
    record[5] = -1;
    stem->ApplyArticulations(record);
    EXPECT_EQ(stem->GetDotCommandId(nullptr), 0u) << "not reported with a mordent";
    EXPECT_EQ(stem->GetGraceCommandId(nullptr), 0u);
    score.event->SetGraceKindDirect(CVerticalEventChunk::kAcciaccatura);
    EXPECT_EQ(stem->GetGraceCommandId(nullptr), 16574u);
    score.event->SetGraceKindDirect(CVerticalEventChunk::kAppoggiatura);
    EXPECT_EQ(stem->GetGraceCommandId(nullptr), 16575u);
    EXPECT_EQ(stem->GetGraceCommandId(&above), 0u);
    // The stem has no beam, and 0 stands for no command here as in the other answers.
    EXPECT_EQ(stem->GetBeamCommandId(nullptr), 0u);

    COperationRecorder direct(&score.grid.document, nullptr, &score.grid.document.idCounter);
    EXPECT_EQ(stem->GetHalfBeamDirection(), 1);
    stem->ToggleHalfBeamDirection(direct);
    EXPECT_EQ(stem->GetHalfBeamDirection(), 0);
    stem->ToggleHalfBeamDirection(direct);
    EXPECT_EQ(stem->GetHalfBeamDirection(), 1);
}

// Saving, loading and saving again must give the same bytes. The values set here differ from the
// defaults, so a field that is skipped in writing or in reading shows up either in the single
// checks or in the final comparison.
TEST(StemChunkTest, AScoreOfChordsSavesLoadsAndSavesAgainByteForByte)
{
    StemChunkScore score;
    CStemChunk* upper = score.Chord(4, { 0x8000, 0x8001, 0x8004 }, 0);
    CStemChunk* lower = score.Chord(7, { 0x7FFC, 0x7FFE }, 1);
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    lower->SetStemLengthRaw(-2100);
    lower->SetParamRaw(CStemChunk::kParamHalfBeamDirection, 0);
    lower->SetParamRaw(CStemChunk::kParamTenutoLength, 44);
    CStemChunk::ArticulationRecord record = upper->GetArticulations();
    record[1] = -1;
    // Entries 9 and 13 are among those that came into the record with later versions, so they also
    // show that the present form stores them.
    record[9] = 2;
    record[13] = 0x20;
    upper->ApplyArticulations(record);
    const std::vector<BYTE> first = score.Save();

    // The score is loaded into a new document, so nothing of the first one can stand in for a
    // value that was not stored.
    test::FakeScoreDocument document;
    CScore loaded;
    CENFReader reader(first.data(), static_cast<int>(first.size()), &document);
    ASSERT_TRUE(loaded.Load(&document, reader));
    const CMeasure* measure = loaded.GetPart(0)->GetSystemManager()->GetSystem(0)->GetMeasure(0);
    const CVerticalEventChunk* event = nullptr;
    // The measure's chunks are objects of several kinds, so the column is found by its type. The
    // score has just one.
    for (CScoreObject* chunk : measure->GetChunks()) {
        if (auto* column = dynamic_cast<const CVerticalEventChunk*>(chunk))
            event = column;
    }
    ASSERT_NE(event, nullptr);
    const auto* loadedUpper = dynamic_cast<const CStemChunk*>(event->GetVoiceChunk(0));
    const auto* loadedLower = dynamic_cast<const CStemChunk*>(event->GetVoiceChunk(1));
    ASSERT_NE(loadedUpper, nullptr);
    ASSERT_NE(loadedLower, nullptr);
    EXPECT_EQ(loadedUpper->GetNoteCount(), 3);
    EXPECT_EQ(loadedLower->GetNoteCount(), 2);
    EXPECT_EQ(loadedUpper->GetArticulations(), record);
    EXPECT_EQ(loadedLower->GetStoredStemLength(), -2100);
    EXPECT_EQ(loadedLower->GetHalfBeamDirection(), 0);
    EXPECT_EQ(loadedLower->GetParam(CStemChunk::kParamTenutoLength), 44);
    EXPECT_EQ(loadedLower->GetDurationCode(), 7);
    // Loading has to link the heads to the new stem, which is also what frees them later.
    for (int index = 0; index < loadedUpper->GetNoteCount(); ++index)
        EXPECT_EQ(loadedUpper->GetNote(index)->GetOwner(), loadedUpper);

    CENFWriter again;
    ASSERT_TRUE(loaded.Save(again, false));
    EXPECT_EQ(test::WrittenBytes(again), first);
}

} // namespace
} // namespace ov
