// The common machinery of duration chunks: played lengths, dots, the
// numbered parameters with their recorded forms, placement in vertical
// events, the fermata's MIDI note group, beam levels and the record.

#include "Score/Chunks/Durations/DurationChunk.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Spans/TupletChunkData.h"

#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

// A sounding duration chunk that may stand in a two-note tremolo.
class DurationChunkTestStem : public CDurationChunk {
public:
    // Hands the base a ready kind plus any code and dot count, so a test can build a chunk without
    // notes, a measure or an event around it.
    DurationChunkTestStem(DWORD id, int code, int dots) : CDurationChunk(MakeKind("stem"), id, code, dots) {}
    // Being sounding is what earns the stem a velocity group in the tests below; the rest in the
    // same column gets none.
    bool IsSounding() const override { return true; }
    bool IsInTwoNoteTremolo() const override { return tremolo; }
    int GetTop() const override { return 0; }
    int GetBottom() const override { return 0; }
    int GetRightExtent() const override { return 0; }
    void RegisterBoxes(CChunkBoxPool& /*pool*/, CChunkBox* /*eventBox*/, int /*lineSpacing*/, int /*xOffset*/,
                       std::vector<int>& /*rowBoxes*/) override
    {
    }
    void MoveVertically(COperationRecorder& /*recorder*/, int /*steps*/) override {}

    // Left public so a test can switch it on after construction. The length follows at the next
    // query: a quarter of 43008 ticks then counts 21504.
    bool tremolo = false;
};

// A tuplet that builds no pieces.
class DurationChunkTestTuplet : public CTupletChunkData {
public:
    DurationChunkTestTuplet(DWORD id, int first, int second) : CTupletChunkData(id)
    {
        // A member's length is multiplied by second and divided by first, so 3:2 turns an eighth
        // of 21504 ticks into 14336. The ratio is set here so that it is in force before a chunk
        // joins.
        SetRatio(first, second, CString("t"));
    }
    void RebuildChunks() override {}
    void UpdateGeometry() override {}
};

// The length of a value with dots as the sum of the halvings.
int DurationChunkExpectedTicks(int code, int dots)
{
    // Code 1 stands for 0x54000 = 344064 ticks and each further code halves it: code 4 shifts by 3
    // and gives 43008, code 9 shifts by 8 and gives 1344. The code must be at least 1, or the
    // shift count would be negative.
    const int base = 0x54000 >> (code - 1);
    int sum = 0;
    // The loop starts at 0 and includes the dot count, so the undotted value is always the first
    // term. Code 4 with two dots adds 43008, 21504 and 10752 and gets 75264.
    for (int dot = 0; dot <= dots; ++dot)
        sum += base >> dot;
    return sum;
}

TEST(DurationChunkTest, PlayedLengthOfEveryCodeAndDotCount)
{
    // Runs through all 63 pairs of codes 1 to 9 and dots 0 to 6, the same ranges that the setters
    // clamp to and the record reader accepts.
    for (int code = 1; code <= 9; ++code) {
        for (int dots = 0; dots <= 6; ++dots) {
            DurationChunkTestStem chunk(1, code, dots);
            EXPECT_EQ(chunk.GetDurationTicks(true), DurationChunkExpectedTicks(code, dots)) << code << "/" << dots;
            // The argument chooses between the full length (true) and the length left after grace
            // borrowing (false). A chunk outside any event with nothing borrowed has to give the
            // same for both.
            EXPECT_EQ(chunk.GetDurationTicks(false), chunk.GetDurationTicks(true));
        }
    }
    // The values the length is known by.
    EXPECT_EQ(DurationChunkTestStem(1, 4, 0).GetDurationTicks(true), 43008);
    EXPECT_EQ(DurationChunkTestStem(1, 1, 0).GetDurationTicks(true), 0x54000);
    EXPECT_EQ(DurationChunkTestStem(1, 9, 0).GetDurationTicks(true), 1344);
    EXPECT_EQ(DurationChunkTestStem(1, 4, 1).GetDurationTicks(true), 64512);
    EXPECT_EQ(DurationChunkTestStem(1, 4, 2).GetDurationTicks(true), 75264);
    // Halving truncates at each dot: 1344, 672, 336, 168, 84, 42, 21.
    EXPECT_EQ(DurationChunkTestStem(1, 9, 6).GetDurationTicks(true), 2667);
}

TEST(DurationChunkTest, TupletsTremoloAndGraceColumnsTable)
{
    // Each row describes one chunk and its surroundings. The two borrows add up and are taken from
    // the played length alone, while tuplets, the tremolo and grace kind 1 already shorten the
    // full length.
    struct Case {
        const char* name;
        int code;
        int dots;
        // The ratios are applied in list order. For a quarter in 3:2 and 5:4, 43008 becomes 28672
        // and then 22937.6, of which 22937 is kept.
        std::vector<std::pair<int, int>> tuplets; // first, second
        bool tremolo;
        // Kind 1 cuts the length to two fifths and ignores the borrows: 43008 gives 17203 for both
        // queries although 500 and 300 are set. Kind 2 keeps the full 43008 and plays 43008 - 800
        // = 42208. Kind 0 is an ordinary column.
        int graceKind;
        // Borrowed from the whole column, on top of the chunk's own share. In the last row 1000 +
        // 24 leave 84992 of 86016 ticks.
        int eventBorrow;
        int ownBorrow;
        int full;
        int played;
    };
    const Case cases[] = {
        { "triplet eighth", 5, 0, { { 3, 2 } }, false, 0, 0, 0, 14336, 14336 },
        { "quarter in 3:2 inside 5:4", 4, 0, { { 3, 2 }, { 5, 4 } }, false, 0, 0, 0, 22937, 22937 },
        { "dotted eighth in 3:2 then 7:4", 5, 1, { { 3, 2 }, { 7, 4 } }, false, 0, 0, 0, 12288, 12288 },
        { "quarter in a two-note tremolo", 4, 0, {}, true, 0, 0, 0, 21504, 21504 },
        { "triplet quarter in a tremolo", 4, 0, { { 3, 2 } }, true, 0, 0, 0, 14336, 14336 },
        { "quarter in an acciaccatura column", 4, 0, {}, false, 1, 500, 300, 17203, 17203 },
        { "appoggiatura keeps its value less the borrow", 4, 0, {}, false, 2, 500, 300, 43008, 42208 },
        { "borrowed from by grace columns", 3, 0, {}, false, 0, 1000, 24, 86016, 84992 },
    };
    for (const Case& test : cases) {
        CVerticalEventChunk event(100);
        event.SetGraceKindDirect(test.graceKind);
        event.SetGraceBorrow(test.eventBorrow);
        auto* chunk = new DurationChunkTestStem(1, test.code, test.dots);
        chunk->tremolo = test.tremolo;
        ASSERT_TRUE(chunk->SetVerticalEvent(&event));
        chunk->SetGraceBorrow(test.ownBorrow);
        // The chunk is given references to these tuplets, so they are allocated one by one: growth
        // of the vector moves the pointers but not the tuplets. They must stay alive until both
        // lengths have been read.
        std::vector<std::unique_ptr<DurationChunkTestTuplet>> tuplets;
        for (const auto& [first, second] : test.tuplets) {
            tuplets.push_back(std::make_unique<DurationChunkTestTuplet>(2, first, second));
            chunk->AddTuplet(*tuplets.back());
        }
        EXPECT_EQ(chunk->GetDurationTicks(true), test.full) << test.name;
        EXPECT_EQ(chunk->GetDurationTicks(false), test.played) << test.name;
        // Destroys the tuplets while the chunk still stands in its event. Each has to take itself
        // off the chunk's list, or the chunk would keep pointers to dead tuplets.
        tuplets.clear();
        EXPECT_EQ(chunk->GetTupletCount(), 0) << "a destroyed tuplet leaves its members";
    }
}

TEST(DurationChunkTest, OtherUnitsDivisionsAndTimeModification)
{
    DurationChunkTestStem chunk(1, 5, 1);
    // With 480 units to a quarter an eighth is 240 and its dot adds 120.
    EXPECT_EQ(chunk.GetLengthInUnits(480), 360);
    // A dotted eighth is three quarters of a quarter note, so four divisions are needed to write
    // it as a whole number.
    EXPECT_EQ(chunk.GetDivisionsPerQuarter(), 4);
    int actual = 0;
    int normal = 0;
    // With neither a tuplet nor a tremolo there is nothing to modify, and the call says so by
    // returning false.
    EXPECT_FALSE(chunk.GetTimeModification(actual, normal));
    // Both tuplets are declared after the chunk and therefore die before it, leaving its list
    // while it still exists.
    DurationChunkTestTuplet triplet(2, 3, 2);
    DurationChunkTestTuplet quintuplet(3, 5, 4);
    chunk.AddTuplet(triplet);
    chunk.AddTuplet(quintuplet);
    chunk.AddTuplet(triplet);
    EXPECT_EQ(chunk.GetTupletCount(), 2) << "a tuplet is listed once";
    EXPECT_EQ(chunk.GetTuplet(1), &quintuplet);
    EXPECT_EQ(chunk.GetTuplet(2), nullptr);
    EXPECT_EQ(triplet.GetMembers(), std::vector<CDurationChunk*>{ &chunk });
    // 360 units times 2/3 times 4/5 are 192.
    EXPECT_EQ(chunk.GetLengthInUnits(480), 192);
    // The 4 divisions of the dotted value are multiplied by both tuplet numerators, 4 * 3 * 5 =
    // 60. The product is not reduced, although 192 of 480 units would fit into fewer divisions.
    EXPECT_EQ(chunk.GetDivisionsPerQuarter(), 60);
    chunk.tremolo = true;
    ASSERT_TRUE(chunk.GetTimeModification(actual, normal));
    // The tremolo joins in as a ratio of 2:1, so the actual count is 3 * 5 * 2 = 30 against 2 * 4
    // * 1 = 8 normal notes.
    EXPECT_EQ(actual, 30);
    EXPECT_EQ(normal, 8);
    // Leaving has to clear both sides of the link: the chunk's list of tuplets and the tuplet's
    // list of members.
    chunk.RemoveTuplet(triplet);
    EXPECT_TRUE(triplet.GetMembers().empty());
    // Code 1 lasts eight quarters, and 8 * 480 = 3840.
    EXPECT_EQ(DurationChunkTestStem(1, 1, 0).GetLengthInUnits(480), 3840);
}

TEST(DurationChunkTest, SetDotsClampsRelativeChanges)
{
    struct Case {
        int start;
        // Added to the present dots when relative is set, otherwise taken as the new number.
        // Either way the result is held within 0 to 6: 1 - 3 ends at 0 and an absolute 9 ends at
        // 6.
        int count;
        bool relative;
        int dots;
    };
    const Case cases[] = {
        { 6, 1, true, 6 }, { 1, -3, true, 0 }, { 3, 2, true, 5 }, { 5, 1, true, 6 },
        { 0, 9, false, 6 }, { 4, -1, false, 0 }, { 2, 3, false, 3 }, { 0, 0, true, 0 },
    };
    // Without a document, a history or an id counter nothing can be undone, yet the change still
    // has to reach the chunk.
    COperationRecorder direct(nullptr, nullptr, nullptr);
    for (const Case& test : cases) {
        DurationChunkTestStem chunk(1, 4, test.start);
        chunk.SetDots(direct, test.count, test.relative);
        EXPECT_EQ(chunk.GetDots(), test.dots) << test.start << " " << test.count << " " << test.relative;
    }
}

TEST(DurationChunkTest, ParametersByNumber)
{
    DurationChunkTestStem chunk(1, 4, 0);
    // The values all differ from each other and from 0, which is the answer for an unknown number,
    // so a lost write cannot pass for a stored one.
    const int values[] = { 3, 7, 6, -1, 80 };
    for (int number = 0; number < 5; ++number) {
        chunk.SetParamRaw(number, values[number]);
        EXPECT_EQ(chunk.GetParam(number), values[number]) << number;
    }
    // Numbers run from 0 to 4. A write to 5 is dropped without an error, and reading 5 or -1 gives
    // 0.
    chunk.SetParamRaw(5, 9);
    EXPECT_EQ(chunk.GetParam(5), 0);
    EXPECT_EQ(chunk.GetParam(-1), 0);
    // What the record can hold.
    chunk.SetParamRaw(CDurationChunk::kParamDots, 8);
    chunk.SetParamRaw(CDurationChunk::kParamDurationCode, 12);
    // The raw setter pulls values into range, 8 dots to 6 and code 12 to 9. Reading a record is
    // stricter: there the same code 12 makes the reader corrupt.
    EXPECT_EQ(chunk.GetDots(), 6);
    EXPECT_EQ(chunk.GetDurationCode(), 9);
}

// A rest with dots, a fermata and a permanent voice in a scored measure.
struct DurationChunkScore {
    DurationChunkScore() : grid(1, 1, true)
    {
        grid.document.score = &grid.score;
        // The MIDI side must know the measure before the rest gets a fermata, because a chunk
        // whose measure has no MIDI measure makes no note group.
        grid.midi.InsertMeasure(*grid.At(0, 0));
        event = new CVerticalEventChunk(grid.NewId());
        EXPECT_TRUE(grid.At(0, 0)->AddChunk(*event));
        // Starts as a plain rest of code 4 without dots or fermata; the tests add those
        // themselves. Placed in the empty event it takes slot 0.
        rest = new CRestChunk(grid.NewId(), 4, 0);
        EXPECT_TRUE(rest->SetVerticalEvent(event));
        history.SetDocument(&grid.document);
    }

    std::vector<BYTE> Save()
    {
        // Comparing the bytes of the whole saved score catches side effects that checks of single
        // getters would miss.
        return test::SavedScoreBytes(grid.score);
    }

    test::MeasureGrid grid;
    // Plain pointers into the grid's score; this struct does not delete what they point to. They
    // go stale once a test has the chunk destroyed.
    CVerticalEventChunk* event = nullptr;
    CRestChunk* rest = nullptr;
    // Declared after the grid, so it is destroyed first, while the document and score it was given
    // still exist.
    COperationHistory history;
};

TEST(DurationChunkTest, RecordedParametersUndoAndRedo)
{
    DurationChunkScore score;
    COperationRecorder recorder(&score.grid.document, &score.history, &score.grid.document.idCounter);
    const std::vector<BYTE> before = score.Save();
    // Called outside Begin and End, a recorded change forms an undo step of its own. The five
    // changes between Begin and End share the second step and Hide is the third.
    score.rest->SetDots(recorder, 2, true);
    EXPECT_EQ(score.rest->GetDots(), 2);
    recorder.Begin(44000);
    score.rest->SetDurationCodeRecorded(recorder, 6);
    score.rest->SetOrderKeyRecorded(recorder, 3);
    score.rest->SetFermataRecorded(recorder, 1);
    score.rest->SetParam(recorder, CDurationChunk::kParamFermataLength, 70);
    score.rest->SetPermanentVoice(recorder, 2);
    recorder.End();
    score.rest->Hide(recorder, true);
    const std::vector<BYTE> after = score.Save();
    EXPECT_EQ(score.history.GetUndoCount(), 3);
    EXPECT_EQ(score.rest->GetDurationCode(), 6);
    EXPECT_EQ(score.rest->GetOrderKey(), 3);
    EXPECT_EQ(score.rest->GetPermanentVoice(), 2);
    EXPECT_TRUE(score.rest->IsHidden());

    for (int step = 0; step < 3; ++step)
        ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    // Three undos must lead back to exactly the bytes saved before the first change, and three
    // redos to those saved after the last.
    EXPECT_EQ(score.Save(), before);
    EXPECT_EQ(score.rest->GetDots(), 0);
    EXPECT_EQ(score.rest->GetFermata(), 0);
    for (int step = 0; step < 3; ++step)
        ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.Save(), after);

    recorder.Begin(44000);
    // Clearing stores -1, meaning no permanent voice. It is recorded like a setting, so undo
    // brings the 2 back.
    score.rest->ClearPermanentVoice(recorder);
    recorder.End();
    EXPECT_EQ(score.rest->GetPermanentVoice(), -1);
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.rest->GetPermanentVoice(), 2);
}

TEST(DurationChunkTest, TheFermataHasItsNoteGroupWhileTheMeasureHasItsMidiMeasure)
{
    DurationChunkScore score;
    const std::string id = std::to_string(score.rest->GetId());
    const std::string measure = std::to_string(score.grid.At(0, 0)->GetId());
    score.rest->SetParamRaw(CDurationChunk::kParamFermata, -1);
    // A value of -1 counts as a fermata just like 1; only 0 means none and removes the group.
    ASSERT_NE(score.rest->GetFermataGroup(), nullptr);
    score.rest->SetParamRaw(CDurationChunk::kParamFermataLength, 80);
    score.rest->SetParamRaw(CDurationChunk::kParamFermata, 1);
    score.rest->SetParamRaw(CDurationChunk::kParamFermata, 0);
    EXPECT_EQ(score.rest->GetFermataGroup(), nullptr);
    score.rest->SetParamRaw(CDurationChunk::kParamFermata, -1);
    // Groups are numbered in the order they are made. The first starts with the rest's initial
    // length 50 and is then told 80. Going from -1 to 1 logs nothing because the group stays. The
    // 0 deletes group 0, and the second -1 makes group 1 with the length 80 the rest has kept.
    const std::vector<std::string> expected = {
        "create " + id + " in " + measure + " length 50", "refresh 0", "length 0 80", "refresh 0", "delete 0",
        "create " + id + " in " + measure + " length 80", "refresh 1",
    };
    EXPECT_EQ(score.grid.midi.fermataEvents, expected);
    // Passing true destroys the rest together with its group, so score.rest must not be used from
    // here on.
    score.rest->DetachFromEvent(true);
    EXPECT_EQ(score.grid.midi.fermataEvents.back(), "delete 1");

    CRestChunk loose(1, 4, 0);
    loose.SetParamRaw(CDurationChunk::kParamFermata, -1);
    EXPECT_EQ(loose.GetFermataGroup(), nullptr) << "no MIDI measure, no group";
}

// Installs application setting 1825 (chord velocity as modulation) for the
// test's life.
class DurationChunkVelocitySetting {
public:
    // The previous owner is remembered before the body replaces it. The setting is defined first
    // and the owner installed last, so no lookup can meet an owner that lacks it.
    explicit DurationChunkVelocitySetting(bool on) : m_previous(GetAppPropertiesOwner())
    {
        m_settings.BeginValueDefinitions(false);
        m_settings.DefineBool(1825, false, on);
        GetAppPropertiesOwner() = &m_settings;
    }
    // Restoring in the destructor also covers a test that leaves early through an ASSERT. It lets
    // these objects nest as well: the inner one hands back the outer one's settings.
    ~DurationChunkVelocitySetting() { GetAppPropertiesOwner() = m_previous; }
    // A copy would restore the owner a second time and could leave the application pointing at
    // settings that are gone.
    DurationChunkVelocitySetting(const DurationChunkVelocitySetting&) = delete;
    DurationChunkVelocitySetting& operator=(const DurationChunkVelocitySetting&) = delete;

private:
    IPropertiesOwner m_settings;
    IPropertiesOwner* m_previous;
};

TEST(DurationChunkTest, ASoundingChunkHasItsVelocityGroupWhileTheSettingIsOn)
{
    DurationChunkScore score;
    const std::string measure = std::to_string(score.grid.At(0, 0)->GetId());
    {
        DurationChunkVelocitySetting setting(true);
        auto* stem = new DurationChunkTestStem(score.grid.NewId(), 4, 0);
        ASSERT_TRUE(stem->SetVerticalEvent(score.event));
        ASSERT_NE(stem->GetVelocityGroup(), nullptr);
        stem->RefreshVelocityGroup();
        EXPECT_EQ(score.rest->GetVelocityGroup(), nullptr) << "rests are silent";
        const std::string id = std::to_string(stem->GetId());
        // Placing the stem creates its group and refreshes it at once; the second refresh comes
        // from the explicit call.
        EXPECT_EQ(score.grid.midi.velocityEvents,
                  (std::vector<std::string>{ "create " + id + " in " + measure, "refresh 0", "refresh 0" }));
        // Passing false takes the stem out but keeps it alive, so it can be placed again. Its
        // group does not wait for that: it is deleted now, and a new one, number 1, is made on
        // return.
        stem->DetachFromEvent(false);
        EXPECT_EQ(stem->GetVelocityGroup(), nullptr);
        EXPECT_EQ(score.grid.midi.velocityEvents.back(), "delete 0");
        ASSERT_TRUE(stem->SetVerticalEvent(score.event));
        EXPECT_EQ(score.grid.midi.velocityEvents.back(), "refresh 1");
        {
            // Hides the outer setting for this block only. The chunk is not told of the change;
            // the group goes when RefreshVelocityGroup next reads the setting.
            DurationChunkVelocitySetting off(false);
            stem->RefreshVelocityGroup();
            EXPECT_EQ(stem->GetVelocityGroup(), nullptr);
            EXPECT_EQ(score.grid.midi.velocityEvents.back(), "delete 1");
            // With the setting off and no group left this call logs nothing, which the total of
            // ten entries below confirms.
            stem->RefreshVelocityGroup();
        }
        stem->RefreshVelocityGroup();
        ASSERT_NE(stem->GetVelocityGroup(), nullptr);
        stem->DetachFromEvent(true);
        EXPECT_EQ(score.grid.midi.velocityEvents.back(), "delete 2") << "destroyed with its chunk";
        // Three groups were made, each with a create, a first refresh and a delete, which is nine
        // entries; the one extra refresh of group 0 makes ten.
        EXPECT_EQ(score.grid.midi.velocityEvents.size(), 10u);
    }
    // Without the setting nothing is made.
    auto* quiet = new DurationChunkTestStem(score.grid.NewId(), 4, 0);
    ASSERT_TRUE(quiet->SetVerticalEvent(score.event));
    EXPECT_EQ(quiet->GetVelocityGroup(), nullptr);
    EXPECT_EQ(score.grid.midi.velocityEvents.size(), 10u);
}

TEST(DurationChunkTest, PlacementInVerticalEvents)
{
    DurationChunkScore score;
    auto* second = new CVerticalEventChunk(score.grid.NewId());
    second->SetPositionDirect(0x4000);
    ASSERT_TRUE(score.grid.At(0, 0)->AddChunk(*second));
    EXPECT_EQ(score.rest->GetVerticalEvent(), score.event);
    EXPECT_EQ(score.rest->GetVoice(), 0);
    EXPECT_EQ(score.rest->GetOrderKey(), 1);
    EXPECT_EQ(score.rest->GetMeasure(), score.grid.At(0, 0));
    // Placing a chunk in the event it already stands in succeeds without effect. Another event is
    // refused until the chunk has been detached.
    EXPECT_TRUE(score.rest->SetVerticalEvent(score.event));
    EXPECT_FALSE(score.rest->SetVerticalEvent(second)) << "still in another event";

    // A full event refuses the chunk.
    for (int slot = 0; slot < 4; ++slot) {
        // A variable of its own is passed for the slot, so that a call that writes to it cannot
        // disturb the loop counter.
        int at = slot;
        ASSERT_TRUE(second->AddVoice(*new CRestChunk(score.grid.NewId(), 4, 0), at));
    }
    COperationRecorder recorder(&score.grid.document, &score.history, &score.grid.document.idCounter);
    recorder.Begin(44000);
    // All four slots are taken, so the move reports false and the rest stays in its old event.
    EXPECT_FALSE(score.rest->MoveToEvent(recorder, *second));
    recorder.End();
    // Frees slot 2 as a step of its own. The bytes are saved after it, so the single undo below
    // has to take back the move and nothing else.
    second->GetVoiceChunk(2)->Delete(recorder);
    const std::vector<BYTE> before = score.Save();
    recorder.Begin(44000);
    ASSERT_TRUE(score.rest->MoveToEvent(recorder, *second));
    recorder.End();
    EXPECT_EQ(score.rest->GetVerticalEvent(), second);
    // The rest comes from slot 0 but takes the one slot that is free. Its position is that of the
    // column it stands in.
    EXPECT_EQ(score.rest->GetVoice(), 2);
    EXPECT_EQ(score.rest->GetPosition(), 0x4000);
    EXPECT_EQ(score.event->GetVoiceChunk(0), nullptr);
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.Save(), before);
    EXPECT_EQ(score.event->GetVoiceChunk(0), score.rest);

    score.rest->DetachFromEvent(false);
    // After a detach with false the caller owns the rest, so it is held here to be deleted at the
    // end. Unplaced, it reports voice -1 and position 0.
    std::unique_ptr<CRestChunk> loose(score.rest);
    EXPECT_EQ(loose->GetVerticalEvent(), nullptr);
    EXPECT_EQ(loose->GetVoice(), -1);
    EXPECT_EQ(loose->GetPosition(), 0);
}

TEST(DurationChunkTest, BeamLevelsAgainstTheNeighbours)
{
    // Codes of the previous chunk, this one and the next (0: none).
    struct Case {
        int previous;
        int own;
        int next;
        int halfBeam;
        bool flag;
        int left;
        int right;
    };
    // Code 5 carries one beam, 6 two and 7 three. Each side gets the smaller count of the chunk
    // and its neighbour, or 0 without one: 6, 5, 7 gives 1 and 1. If the flag is off and the chunk
    // has more beams than both neighbours, the side towards an existing next chunk gets its full
    // count: 5, 6, 5 gives 1 and 2, or 1 and 1 with the flag on.
    const Case cases[] = {
        { 5, 5, 5, 1, false, 1, 1 }, { 5, 6, 5, 1, false, 1, 2 }, { 5, 6, 5, 1, true, 1, 1 },
        { 6, 5, 7, 1, false, 1, 1 }, { 0, 6, 5, 1, false, 0, 2 }, { 6, 7, 0, 1, false, 2, 0 },
    };
    // A beam outside any staff: the chunks only take it as theirs.
    CBeamChunkData standAlone(90);
    CBeamChunkData* beam = &standAlone;
    for (const Case& test : cases) {
        DurationChunkTestStem previous(1, test.previous, 0);
        DurationChunkTestStem own(2, test.own, 0);
        DurationChunkTestStem next(3, test.next, 0);
        // Starts at -1 so that the zeros expected for an unbeamed chunk prove that the call wrote
        // them.
        int left = -1;
        int right = -1;
        // A code of 0 in the table is passed as a null neighbour; the stem built with that code is
        // not used.
        own.GetBeamLevels(test.previous != 0 ? &previous : nullptr, test.next != 0 ? &next : nullptr, test.flag,
                          left, right);
        EXPECT_EQ(left, 0) << "not beamed";
        EXPECT_EQ(right, 0);
        ASSERT_TRUE(own.SetBeam(beam));
        // Giving the chunk the beam it already has is reported as no change.
        EXPECT_FALSE(own.SetBeam(beam));
        own.GetBeamLevels(test.previous != 0 ? &previous : nullptr, test.next != 0 ? &next : nullptr, test.flag,
                          left, right);
        EXPECT_EQ(left, test.left) << test.previous << " " << test.own << " " << test.next;
        EXPECT_EQ(right, test.right) << test.previous << " " << test.own << " " << test.next;
    }
}

// Lays out the fields of a rest's record in the order ReadBody takes them, so a change to that
// order must be made here too. The mask turns slot -1 into the byte 0xFF.
std::vector<BYTE> DurationChunkRestBody(int code, int dots, int slot)
{
    return test::ByteBuilder()
        .U32(7)
        .U8(static_cast<unsigned>(slot) & 0xFF)
        .U8(0xFF)
        .U16(static_cast<unsigned>(code))
        .U8(static_cast<unsigned>(dots))
        .U8(1)
        .U8(0xFF)
        .U8(50)
        .U8(1)
        .U16(0xFFFF)
        .U32(0x88006)
        .Get();
}

TEST(DurationChunkTest, RecordValuesOutsideTheirRangeAreCorrupt)
{
    struct Case {
        int code;
        int dots;
        int slot;
        bool corrupt;
    };
    // The accepted rows sit on the limits: codes 1 and 9, 6 dots, slots -1 and 3. The corrupt ones
    // lie outside: codes 0 and 12, 7 dots and slot 4. Slot -1 is valid because a rest may be
    // unplaced.
    const Case cases[] = {
        { 4, 6, 0, false }, { 1, 0, -1, false }, { 9, 0, 3, false }, { 12, 0, 0, true },
        { 0, 0, 0, true }, { 4, 7, 0, true }, { 4, 0, 4, true },
    };
    for (const Case& test : cases) {
        const std::vector<BYTE> body = DurationChunkRestBody(test.code, test.dots, test.slot);
        // The reader is given a pointer into the body, which therefore has to outlive it.
        CENFReader reader(body.data(), static_cast<int>(body.size()), nullptr);
        CRestChunk rest(1, 4, 0);
        rest.ReadBody(reader);
        EXPECT_EQ(reader.IsCorrupt(), test.corrupt) << test.code << " " << test.dots << " " << test.slot;
        if (test.corrupt)
            continue;
        EXPECT_EQ(rest.GetDurationCode(), test.code);
        EXPECT_EQ(rest.GetDots(), test.dots);
        EXPECT_EQ(rest.GetFermata(), -1);
        EXPECT_TRUE(rest.IsHidden());
        EXPECT_EQ(rest.GetStaffPosition(), 0x88006);
        // The record names a related object only by its id. Reading keeps the 7 in a list of
        // pending ids.
        EXPECT_EQ(rest.GetPendingIds()[0], std::vector<DWORD>{ 7 });
    }
}

} // namespace
} // namespace ov
