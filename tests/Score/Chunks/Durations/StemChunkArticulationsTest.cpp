// Note stems and their articulations: recorded changes and deletions of the
// marks with undo, the palette answers of the marks boxes, the tools that
// apply, the two-stem tremolo partner and the MIDI articulation groups.

#include "Score/Chunks/Durations/StemChunk.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using S = CArticulationSet;

// One staff, one measure with MIDI, columns at 0x1000 steps.
struct StemArticulationScore {
    StemArticulationScore()
    {
        grid.document.score = &grid.score;
        // The fake MIDI model is told of the measure before stems are added, so the articulation
        // groups have a measure to belong to.
        grid.midi.InsertMeasure(*grid.At(0, 0));
        history.SetDocument(&grid.document);
    }

    CVerticalEventChunk* Event(int position)
    {
        auto* event = new CVerticalEventChunk(grid.NewId());
        event->SetPositionDirect(position);
        EXPECT_TRUE(grid.At(0, 0)->AddChunk(*event));
        return event;
    }

    CStemChunk* Chord(CVerticalEventChunk& event, int code, int slot = 0)
    {
        // Insert returns a more general type, hence the cast. A null result at either step is
        // passed on, and the tests assert on it before they use the stem.
        auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(direct, event, slot, code));
        CNoteChunk* note = stem != nullptr ? stem->AddNewNote(grid.NewId()) : nullptr;
        if (note == nullptr)
            return nullptr;
        note->SetPositionRaw(0x80000 | 0x8004);
        // The raw position setter does not reorder the chord, so the notes are sorted afterwards;
        // code that takes the highest or lowest note relies on that order.
        stem->SortNotes();
        return stem;
    }

    test::MeasureGrid grid{ 1, 1, true };
    COperationHistory history;
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
    // Both recorders work on the same document and id counter and differ only in the history:
    // changes through direct cannot be undone, changes through recorder can.
    COperationRecorder recorder{ &grid.document, &history, &grid.document.idCounter };
};

CChunkBox StemArticulationBox(int flags)
{
    CChunkBox box;
    box.SetFlags(flags);
    return box;
}

TEST(StemChunkTest, SettingAnArticulationIsOneUndoStep)
{
    StemArticulationScore score;
    CStemChunk* stem = score.Chord(*score.Event(0x1000), 4);
    ASSERT_NE(stem, nullptr);
    // This is a copy, so later changes to the stem do not reach it.
    const CArticulationSet original = stem->GetArticulations();
    const std::vector<BYTE> before = test::SavedScoreBytes(score.grid.score);

    // The last argument picks the side: true stores -1, above the note, and false stores 1, below
    // it. Each call makes an undo step of its own without Begin and End.
    stem->SetArticulation(score.recorder, S::kSetMordent, true);
    stem->SetArticulation(score.recorder, S::kSetTurn, false);
    EXPECT_EQ(stem->GetArticulations()[S::kTurn], 1);
    EXPECT_EQ(stem->GetArticulations()[S::kMordent], 0) << "the turn cleared the mordent";
    const std::vector<BYTE> withTurn = test::SavedScoreBytes(score.grid.score);
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    // The turn's step must also hold the mordent it cleared, or undoing it would leave the stem
    // with neither mark.
    EXPECT_EQ(stem->GetArticulations()[S::kMordent], -1);
    EXPECT_EQ(stem->GetArticulations()[S::kTurn], 0);
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(stem->GetArticulations(), original);
    EXPECT_EQ(test::SavedScoreBytes(score.grid.score), before);
    ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(test::SavedScoreBytes(score.grid.score), withTurn);

    // An unknown kind records nothing; without a history the change is direct.
    stem->SetArticulation(score.recorder, 16, true);
    EXPECT_FALSE(score.history.CanRedo());
    // Had the unknown kind been recorded, this Undo would take back that empty step instead of the
    // turn.
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    stem->SetArticulation(score.direct, S::kSetSforzando, true);
    // Sforzato and sforzando share one byte, which holds 1 for the former and 2 for the latter, so
    // the two cannot be set together.
    EXPECT_EQ(stem->GetArticulations()[S::kSforzato], 2);
}

TEST(StemChunkTest, DeletingTheMarksOfABoxWithTheFermataOnThatSide)
{
    StemArticulationScore score;
    CStemChunk* stem = score.Chord(*score.Event(0x1000), 4);
    ASSERT_NE(stem, nullptr);
    // One mark stands above, the staccato, and one below, the tenuto. For the bowing and the
    // sforzato the sign does not decide which box deletes them, as the checks below show.
    CArticulationSet record = stem->GetArticulations();
    record[S::kStaccato] = -1;
    record[S::kTenuto] = 1;
    record[S::kBowing] = 2;
    record[S::kSforzato] = 1;
    for (const bool above : { true, false }) {
        // Each pass starts from the same full record; without this the second side would depend on
        // the undo of the first.
        stem->ApplyArticulations(record);
        stem->SetParamRaw(CDurationChunk::kParamFermata, above ? -1 : 1);
        const std::vector<BYTE> before = test::SavedScoreBytes(score.grid.score);
        const CChunkBox box = StemArticulationBox(above ? CChunkBox::kMarksAbove : CChunkBox::kMarksBelow);
        // A marks box limits the deletion to the marks of its side. The record and the fermata are
        // changed together, and the one Undo below has to bring back both.
        ASSERT_TRUE(stem->Delete(score.recorder, &box));
        EXPECT_EQ(score.grid.At(0, 0)->CountVerticalEvents(), 1) << "the stem stays";
        EXPECT_EQ(stem->GetFermata(), 0) << above;
        const CArticulationSet& after = stem->GetArticulations();
        EXPECT_EQ(after[S::kStaccato], above ? 0 : -1);
        EXPECT_EQ(after[S::kTenuto], above ? 1 : 0);
        EXPECT_EQ(after[S::kBowing], above ? 0 : 2) << "the bowing below goes with the marks above";
        // The sforzato goes with the marks above even though its value is positive, so the box
        // below leaves it at 1.
        EXPECT_EQ(after[S::kSforzato], above ? 0 : 1);
        ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
        EXPECT_EQ(test::SavedScoreBytes(score.grid.score), before) << above;
    }
    // A fermata on the other side stays.
    stem->SetParamRaw(CDurationChunk::kParamFermata, 1);
    const CChunkBox above = StemArticulationBox(CChunkBox::kMarksAbove);
    // The box above meets a fermata below: the deletion still succeeds, but only the marks of its
    // own side go.
    ASSERT_TRUE(stem->Delete(score.direct, &above));
    EXPECT_EQ(stem->GetFermata(), 1);
}

TEST(StemChunkTest, CommandsOfTheMarksBoxes)
{
    StemArticulationScore score;
    CStemChunk* stem = score.Chord(*score.Event(0x1000), 5);
    ASSERT_NE(stem, nullptr);
    struct Case {
        // Pairs of a byte's index in the record and the value to store there, negative for above
        // and positive for below.
        std::vector<std::pair<std::size_t, int>> bytes;
        int fermata;
        UINT above;
        UINT below;
    };
    // A box holds several marks but answers with one command, so the cases also fix the order of
    // precedence. Tenuto comes before accent, mordent before turn, bowing before sforzato, and a
    // fermata above before the sforzando. In the last case neither bowing 1 nor sforzato 3 yields
    // a command, and both boxes answer 0.
    const Case cases[] = {
        { {}, 0, 0, 0 },
        { { { S::kAccent, -1 }, { S::kTenuto, -1 }, { S::kStaccato, 1 } }, 0, 16435, 16434 },
        { { { S::kSoftAccent, -1 }, { S::kTurn, 1 }, { S::kMordent, 1 } }, 0, 16438, 16441 },
        { { { S::kTurn, -1 }, { S::kInvertedMordent, 1 } }, 0, 16548, 16442 },
        { { { S::kBowing, -1 }, { S::kSforzato, 1 } }, 0, 16549, 0 },
        { { { S::kBowing, -2 } }, 1, 16550, 16439 },
        { { { S::kSforzato, 1 } }, 0, 16516, 0 },
        { { { S::kSforzato, 2 } }, 1, 16517, 16439 },
        { { { S::kSforzato, 2 } }, -1, 16439, 0 },
        { { { S::kBowing, 1 }, { S::kSforzato, 3 } }, 0, 0, 0 },
    };
    const CChunkBox above = StemArticulationBox(CChunkBox::kMarksAbove);
    const CChunkBox below = StemArticulationBox(CChunkBox::kMarksBelow);
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        // Each case builds on the default record, so marks of the case before cannot leak into it.
        CArticulationSet record = CArticulationSet::CreateDefault();
        for (const auto& [byte, value] : cases[index].bytes)
            record[byte] = static_cast<signed char>(value);
        stem->ApplyArticulations(record);
        stem->SetParamRaw(CDurationChunk::kParamFermata, cases[index].fermata);
        EXPECT_EQ(stem->GetCommandId(&above), cases[index].above) << index;
        EXPECT_EQ(stem->GetCommandId(&below), cases[index].below) << index;
        // Without a box the question is about the stem itself, and its marks and fermata do not
        // alter the answer.
        EXPECT_EQ(stem->GetCommandId(nullptr), 16404u) << "the eighth's command";
    }
}

TEST(StemChunkTest, WhereTheMarksAreStacked)
{
    constexpr int kSpacing = 800;
    StemArticulationScore score;
    CStemChunk* stem = score.Chord(*score.Event(0x1000), 4);
    ASSERT_NE(stem, nullptr);
    CNoteChunk* low = stem->AddNewNote(score.grid.NewId());
    // Six steps below the first note at 0x88004, so the chord has distinct outer notes and the two
    // limits cannot be confused.
    low->SetPositionRaw(0x80000 | 0x7FFE);
    stem->SortNotes();
    const int highest = (0x80000 | 0x8004) * 256;
    const int lowest = (0x80000 | 0x7FFE) * 256;
    ASSERT_FALSE(stem->IsStemDown());
    // The offset is half a head, 800 * 9 / 16 = 450, which centres the marks over the heads and
    // not over the stem.
    EXPECT_EQ(stem->GetMarksX(kSpacing), stem->GetX(kSpacing) - kSpacing * 9 / 16) << "heads left of an up stem";
    // The marks keep three steps, 768 units, away from the outer notes. On the side the stem
    // points to, its length is added as well, so the marks clear its end.
    EXPECT_EQ(stem->GetMarksUpperLimit(), highest + 3 * 256 + CStemChunk::kDefaultLength);
    EXPECT_EQ(stem->GetMarksLowerLimit(), lowest - 3 * 256);
    // The sign of the length is the stem's direction. With -2000 it points down: the heads are now
    // right of it, the upper limit loses the stem's length and the lower one gains it.
    stem->SetStemLengthRaw(-2000);
    EXPECT_EQ(stem->GetMarksX(kSpacing), stem->GetX(kSpacing) + kSpacing * 9 / 16);
    EXPECT_EQ(stem->GetMarksUpperLimit(), highest + 3 * 256);
    // The length is negative already, so adding it moves the limit down: 0x87FFE00 - 768 - 2000.
    EXPECT_EQ(stem->GetMarksLowerLimit(), lowest - 3 * 256 - 2000);
}

TEST(StemChunkTest, ToolsThatApply)
{
    StemArticulationScore score;
    CStemChunk* stem = score.Chord(*score.Event(0x1000), 4);
    ASSERT_NE(stem, nullptr);
    constexpr DWORD kInsert = 0x10;
    constexpr DWORD kDelete = 0x40;
    // The mode is 0 here, so the answer rests on the tool bits and the command alone.
    const auto matches = [&](DWORD flags, UINT command) { return stem->MatchesTool(flags, command, 0); };
    for (const UINT command : { 16400u, 16409u, 16434u, 16446u, 16498u, 16507u, 16516u, 16517u, 16546u, 16550u,
                                16561u, 16432u, 16433u })
        EXPECT_TRUE(matches(kInsert, command)) << command;
    // The sum 16439 + 100 gives 16539, a number outside the accepted commands. The last two are
    // the two-stem tremolo commands, refused because this stem has no partner.
    for (const UINT command : { 16410u, 16415u, 16439u + 100u, 16564u, 16567u })
        EXPECT_FALSE(matches(kInsert, command)) << command;
    // The extra bit 0x10000 lets an insertion match without a command; without that bit, command 0
    // is refused.
    EXPECT_TRUE(matches(kInsert | 0x10000, 0));
    EXPECT_FALSE(matches(kInsert, 0));
    // The command is one no palette here uses, which shows that mode bit 0 and the bits 0x100 and
    // 0x400 match without looking at it.
    EXPECT_TRUE(stem->MatchesTool(0, 12345, 1)) << "mode bit 0";
    EXPECT_TRUE(matches(0x100, 12345));
    EXPECT_TRUE(matches(0x400, 12345));

    stem->SetParamRaw(CDurationChunk::kParamDots, CDurationChunk::kMaxDots);
    EXPECT_FALSE(matches(kInsert, 16432)) << "six dots at most";
    // The limit applies to inserting only: with six dots there is something to delete, and with
    // none there is not.
    EXPECT_TRUE(matches(kDelete, 16433));
    stem->SetParamRaw(CDurationChunk::kParamDots, 0);
    EXPECT_FALSE(matches(kDelete, 16432));

    // Deleting: each mark command while its byte is set.
    for (const UINT command : { 0u, 16400u, 16408u })
        EXPECT_TRUE(matches(kDelete, command)) << command;
    struct Mark {
        std::size_t byte;
        int value;
        std::vector<UINT> commands;
    };
    // A byte that is not 0 is enough; neither its sign nor its value narrows the commands. A
    // tremolo of 2 matches all four tremolo commands, and a sforzato byte of 2 matches 16516 as
    // well as 16517.
    const Mark marks[] = {
        { S::kStaccato, -1, { 16434 } },      { S::kTenuto, 1, { 16435 } },
        { S::kAccent, 1, { 16437 } },         { S::kSoftAccent, -1, { 16438 } },
        { S::kMordent, 1, { 16441 } },        { S::kInvertedMordent, 1, { 16442 } },
        { S::kTurn, -1, { 16548 } },          { S::kTremolo, 2, { 16443, 16444, 16445, 16446 } },
        { S::kSforzato, 2, { 16516, 16517 } }, { S::kBowing, 1, { 16549, 16550 } },
    };
    for (const Mark& mark : marks) {
        CArticulationSet record = CArticulationSet::CreateDefault();
        // From the second pass on the stem still carries the mark of the pass before, so this also
        // shows that a mark does not answer for another mark's commands.
        for (const UINT command : mark.commands)
            EXPECT_FALSE(matches(kDelete, command)) << command;
        record[mark.byte] = static_cast<signed char>(mark.value);
        stem->ApplyArticulations(record);
        for (const UINT command : mark.commands)
            EXPECT_TRUE(matches(kDelete, command)) << command;
    }
    // The fermata is a parameter of the stem and no byte of the record, so it has a check of its
    // own.
    EXPECT_FALSE(matches(kDelete, 16439));
    stem->SetParamRaw(CDurationChunk::kParamFermata, -1);
    EXPECT_TRUE(matches(kDelete, 16439));
    EXPECT_FALSE(matches(kDelete, 16564)) << "not in a tremolo";
}

TEST(StemChunkTest, TwoStemTremoloCandidates)
{
    StemArticulationScore score;
    // Voice 0: quarter, quarter, a grace quarter, quarter, beamed eighths;
    // voice 1: a dotted quarter and a quarter.
    CStemChunk* first = score.Chord(*score.Event(0x1000), 4);
    CStemChunk* second = score.Chord(*score.Event(0x2000), 4);
    CVerticalEventChunk* graceEvent = score.Event(0x3000);
    CStemChunk* grace = score.Chord(*graceEvent, 4);
    CStemChunk* fourth = score.Chord(*score.Event(0x4000), 4);
    CStemChunk* eighth = score.Chord(*score.Event(0x5000), 5);
    CStemChunk* lastEighth = score.Chord(*score.Event(0x6000), 5);
    CVerticalEventChunk* lowEvent = score.Event(0x7000);
    CStemChunk* dotted = score.Chord(*lowEvent, 4, 1);
    CStemChunk* plain = score.Chord(*score.Event(0x7800), 4, 1);
    for (const CStemChunk* stem : { first, second, grace, fourth, eighth, lastEighth, dotted, plain })
        ASSERT_NE(stem, nullptr);
    // Both stems of voice 1 are quarters, so the dot alone sets them apart.
    dotted->SetParamRaw(CDurationChunk::kParamDots, 1);

    EXPECT_EQ(first->GetTremoloCandidate(), second) << "same value and dots";
    // The third stem still counts as a plain quarter here, because its event becomes a grace event
    // only on the next line. The same pair is then asked again.
    EXPECT_EQ(second->GetTremoloCandidate(), grace);
    graceEvent->SetGraceKindDirect(CVerticalEventChunk::kAcciaccatura);
    EXPECT_EQ(second->GetTremoloCandidate(), nullptr) << "the next is a grace stem";
    EXPECT_EQ(grace->GetTremoloCandidate(), nullptr) << "a grace stem has none";
    EXPECT_EQ(fourth->GetTremoloCandidate(), nullptr) << "the eighth differs in value";
    EXPECT_EQ(eighth->GetTremoloCandidate(), lastEighth) << "unbeamed eighths";
    // The eighths are compared before and after beaming, with nothing else changed, so the beam
    // alone takes the candidate away.
    eighth->BeamWithNext(score.direct);
    ASSERT_TRUE(eighth->IsBeamed());
    EXPECT_EQ(eighth->GetTremoloCandidate(), nullptr) << "beamed eighths";
    // The columns behind it hold voice 1 only, and a stem of another voice does not count as the
    // next one.
    EXPECT_EQ(lastEighth->GetTremoloCandidate(), nullptr) << "the last stem of its voice";
    EXPECT_EQ(dotted->GetTremoloCandidate(), nullptr) << "the dots differ";
    // The two-stem tremolo commands follow the candidate: the first stem has a partner and
    // matches, the fourth has none and does not.
    EXPECT_TRUE(first->MatchesTool(0x10, 16564, 0));
    EXPECT_FALSE(fourth->MatchesTool(0x10, 16567, 0));
}

TEST(StemChunkTest, TheArticulationGroupsFollowTheRecord)
{
    StemArticulationScore score;
    CStemChunk* stem = score.Chord(*score.Event(0x1000), 4);
    ASSERT_NE(stem, nullptr);
    test::FakeMidiModel& midi = score.grid.midi;
    EXPECT_TRUE(midi.LiveArticulationGroups().empty());

    // The bytes are set in a different order from the expected groups, so the order found below
    // comes from the stem and not from this list.
    CArticulationSet record = stem->GetArticulations();
    record[S::kTurn] = -1;
    record[S::kStaccato] = 1;
    record[S::kAccent] = -1;
    record[S::kSforzato] = 2;
    record[S::kTremolo] = 3;
    // Applying the record is enough to make the groups; no recorder is involved.
    stem->ApplyArticulations(record);
    using M = IMidiModel;
    struct Expected {
        M::EArticulationGroup group;
        int variant;
    };
    // Accent, sforzando, staccato, tremolo, turn: what each performs is the
    // MIDI model's (MidiAccentTest, MidiStaccatoTenutoTest ...).
    const Expected expected[] = {
        { M::kMidiAccent, 7 },
        { M::kMidiAccent, 5 },
        { M::kMidiStaccatoTenuto, 0 },
        { M::kMidiTremolo, 0 },
        { M::kMidiTurn, 0 },
    };
    std::vector<test::FakeMidiModel::ArticulationGroup> live = midi.LiveArticulationGroups();
    ASSERT_EQ(live.size(), std::size(expected));
    for (std::size_t index = 0; index < live.size(); ++index) {
        EXPECT_EQ(live[index].chunk, stem);
        EXPECT_EQ(live[index].group, expected[index].group) << index;
        EXPECT_EQ(live[index].variant, expected[index].variant) << index;
    }
    // The stem's own list and the model's live groups must agree in number, or a group would be
    // left without a stem to delete it.
    EXPECT_EQ(stem->GetArticulationGroups().size(), std::size(expected));

    // A changed percentage reaches the groups when they re-read the stem.
    stem->SetParamRaw(CStemChunk::kParamStaccatoLength, 0x80 | 50);
    stem->RefreshMidiGroups();
    live = midi.LiveArticulationGroups();
    // Index 2 is the staccato's group. It is refreshed in place, once, and not deleted and made
    // anew.
    EXPECT_EQ(live[2].refreshes, 1);

    // Clearing the marks deletes the groups; a tenuto and a mordent make new ones.
    record = stem->GetArticulations();
    record.ClearMarksAbove();
    record.ClearMarksBelow();
    // The tremolo has no side, and its byte is set to 0 by itself after the two clears.
    record[S::kTremolo] = 0;
    record[S::kTenuto] = 1;
    record[S::kInvertedMordent] = -1;
    stem->SetArticulations(score.direct, record);
    live = midi.LiveArticulationGroups();
    // All five earlier groups are gone, and the two left belong to the new marks. The tenuto
    // shares its group kind with the staccato and is told apart by variant 1 instead of 0.
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0].group, M::kMidiStaccatoTenuto);
    EXPECT_EQ(live[0].variant, 1);
    EXPECT_EQ(live[1].group, M::kMidiMordent);
    EXPECT_EQ(live[1].variant, 1);

    // The groups leave together with the stem; otherwise the model would keep performing marks of
    // a chord that is no longer in the measure.
    stem->DetachFromEvent(true);
    EXPECT_TRUE(midi.LiveArticulationGroups().empty()) << "a removed stem takes its groups along";
}

TEST(StemChunkTest, ArticulationGroupsStandInNoteGroupOrder)
{
    StemArticulationScore score;
    CStemChunk* stem = score.Chord(*score.Event(0x1000), 4);
    ASSERT_NE(stem, nullptr);
    test::FakeMidiModel& midi = score.grid.midi;

    // Made as the record lists them: accent, soft accent, sforzando,
    // staccato, mordent, tremolo, turn.
    CArticulationSet record = stem->GetArticulations();
    // The record is filled from the last expected kind to the first, so the order of assignment
    // cannot produce the ascending list by chance.
    record[S::kTurn] = -1;
    record[S::kTremolo] = 3;
    record[S::kMordent] = -1;
    record[S::kStaccato] = 1;
    record[S::kSforzato] = 2;
    record[S::kSoftAccent] = -1;
    record[S::kAccent] = -1;
    stem->ApplyArticulations(record);
    // Reads the stem's list anew at each call and turns each group into the kind number the model
    // gives it, so the order can be compared as plain numbers.
    const auto kinds = [&] {
        std::vector<int> result;
        for (const CMidiSyncObject* group : stem->GetArticulationGroups())
            result.push_back(midi.GetNoteGroupKind(*group));
        return result;
    };
    EXPECT_EQ(kinds(), (std::vector<int>{ 5, 6, 7, 8, 14, 16, 18 }));

    // A group added again stays once; one of a kind already held goes after it.
    CMidiSyncObject* turn = stem->GetArticulationGroups().back();
    // The turn is already linked, so this must neither double it nor move it.
    stem->AddArticulationGroup(*turn);
    CMeasure& measure = *score.grid.At(0, 0);
    // The new group enters the stem's list through this call alone; the count goes from seven to
    // eight without a further add.
    midi.CreateArticulationGroup(measure, *stem, IMidiModel::kMidiAccent, CArticulationSet::kAccentSoft);
    CMidiSyncObject* added = midi.articulationObjects.back().get();
    ASSERT_EQ(stem->GetArticulationGroups().size(), 8u);
    // Its kind 6 is already held at index 1. An equal kind is inserted behind the one held, which
    // makes index 2 and leaves the first soft accent where it was.
    EXPECT_EQ(stem->GetArticulationGroups()[2], added);
    EXPECT_EQ(kinds(), (std::vector<int>{ 5, 6, 6, 7, 8, 14, 16, 18 }));

    // Unlinking one group leaves the others linked and the group alive.
    EXPECT_TRUE(stem->RemoveArticulationGroup(*added));
    // The second removal answers false, because the group is no longer in the list.
    EXPECT_FALSE(stem->RemoveArticulationGroup(*added));
    EXPECT_EQ(kinds(), (std::vector<int>{ 5, 6, 7, 8, 14, 16, 18 }));
    // The model's list of objects and its list of group records run in parallel, so the index
    // found in one is used in the other.
    const int index = test::FakeMidiModel::GroupIndex(midi.articulationObjects, *added);
    stem->DetachFromEvent(true);
    EXPECT_FALSE(midi.articulationGroups[static_cast<std::size_t>(index)].deleted)
        << "the chunk no longer deletes a group it forgot";
    // The seven groups still linked were deleted with the stem, and only the unlinked one lives
    // on.
    EXPECT_EQ(midi.LiveArticulationGroups().size(), 1u);
}

} // namespace
} // namespace ov
