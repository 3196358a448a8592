// The measure's chunk list: position order, batches, and the lookups by id,
// kind, position and time.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/MeasureSimplePosChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationRecorder.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::MakeEvent;

// Lists the ids in list order, so that a test can compare the order of the chunks with plain
// numbers.
std::vector<DWORD> ChunkListIds(const CMeasure& measure)
{
    std::vector<DWORD> ids;
    for (const CScoreObject* chunk : measure.GetChunks())
        ids.push_back(chunk->GetId());
    return ids;
}

// A quarter in time units, 43008. The lengths handed to MakeEvent are codes instead: 4 for a
// quarter, 3 for a half, 2 for a whole.
constexpr int kListQuarter = 0xA800;

// Events in all four voices: at 0x1000 (id 10: a quarter in voice 0, a half
// in voice 1; time 0), 0x3000 (20: a quarter in voice 0; one quarter),
// 0x3000 (30: a half in voice 2, a whole in voice 3; two quarters, when the
// quarter before it ends) and 0x6000 (40: a half in voice 0, a quarter in
// voice 1; four quarters); a text at 0x3000 (5), a clef at 0 (6), a chord
// symbol at 0x5000 (7).
class MeasureChunkListTest : public testing::Test {
protected:
    // The chunks are not added in position order: the clef comes sixth but stands first in the
    // list. Event 40 gets its time from the half in voice 2, which starts at two quarters and ends
    // at four, while the whole beside it would run to six.
    void SetUp() override
    {
        Add(MakeEvent(10, 0x1000, { { 0, 4 }, { 1, 3 } }));
        Add(MakeEvent(20, 0x3000, { { 0, 4 } }));
        Add(MakeEvent(30, 0x3000, { { 2, 3 }, { 3, 2 } }));
        Add(MakeEvent(40, 0x6000, { { 0, 3 }, { 1, 4 } }));
        auto* text = new CMeasureSimplePosChunk(MakeKind("text"), 5);
        text->SetPositionDirect(0x3000);
        text->SetPitchDirect(0x8801000);
        Add(text);
        Add(new CClefChunk(6));
        auto* chord = new CMeasureSimplePosChunk(MakeKind("guch"), 7);
        chord->SetPositionDirect(0x5000);
        chord->SetPitchDirect(0x8806000);
        Add(chord);
    }
    // A failed assertion leaves this helper alone, so the caller goes on with its next step after
    // a chunk was refused.
    void Add(CChunk* chunk) { ASSERT_TRUE(measure.AddChunk(*chunk)); }
    // Gives null for an unknown id. The tests cast the result without a check, so they have to ask
    // for ids the fixture added.
    CChunk* Chunk(DWORD id) const { return measure.FindChunk(id); }

    CMeasure measure{ 100 };
};

TEST_F(MeasureChunkListTest, ChunksStandInPositionOrderEqualPositionsInTheOrderAdded)
{
    // Chunks 20, 30 and 5 share 0x3000 and keep the order in which they were added. The clef at 0
    // moves to the front, and the chord symbol at 0x5000 goes before event 40.
    EXPECT_EQ(ChunkListIds(measure), (std::vector<DWORD>{ 6, 10, 20, 30, 5, 7, 40 }));
    static_cast<CMeasureChunk*>(Chunk(40))->SetPosition(nullptr, 0x2000);
    EXPECT_EQ(ChunkListIds(measure), (std::vector<DWORD>{ 6, 10, 40, 20, 30, 5, 7 })) << "a move re-sorts";
}

// Batches nest: the list keeps the order of adding until the outermost batch ends. Here all seven
// chunks are events, even those that stand for the text, the clef and the chord symbol, because
// the sort depends on position and order of adding, not on kind.
TEST_F(MeasureChunkListTest, ABatchSortsOnceToTheSameOrder)
{
    CMeasure batched(101);
    batched.BeginChunkBatch();
    batched.BeginChunkBatch();
    for (const auto& [id, position] : std::vector<std::pair<DWORD, int>>{
             { 10, 0x1000 }, { 20, 0x3000 }, { 30, 0x3000 }, { 40, 0x6000 }, { 5, 0x3000 }, { 6, 0 }, { 7, 0x5000 } })
        batched.AddChunk(*MakeEvent(id, position));
    batched.EndChunkBatch();
    EXPECT_EQ(ChunkListIds(batched), (std::vector<DWORD>{ 10, 20, 30, 40, 5, 6, 7 })) << "inside the outer batch";
    batched.EndChunkBatch();
    EXPECT_EQ(ChunkListIds(batched), ChunkListIds(measure));
    // No batch is open any more, so the surplus call must neither sort again nor leave a count
    // that upsets the list.
    batched.EndChunkBatch();
    EXPECT_EQ(ChunkListIds(batched), ChunkListIds(measure)) << "an extra end changes nothing";
}

TEST(MeasureChunkBatchTest, AClefThatCameInDuringABatchGovernsTheStaffAfterIt)
{
    test::MeasureGrid grid(1, 2);
    CMeasure* first = grid.At(0, 0);
    auto* bass = new CClefChunk(grid.NewId());
    bass->SetKindDirect(CClefChunk::kBass);
    first->BeginChunkBatch();
    ASSERT_TRUE(first->AddChunk(*bass));
    // The clef is already in the first measure's list here, but the next measure on the staff
    // learns of it when the batch closes. Code that reads clefs while a batch is open sees the old
    // state.
    EXPECT_EQ(grid.At(0, 1)->GetStartClef(), nullptr) << "relinked at the batch's end";
    first->EndChunkBatch();
    EXPECT_EQ(first->GetStartClef(), bass);
    EXPECT_EQ(grid.At(0, 1)->GetStartClef(), bass);
    EXPECT_EQ(grid.At(0, 1)->GetEndClef(), bass);
}

// What a filled measure's first column ends with: the columns in list
// order, their heads' pitches, the stacked offsets of the later column's
// voices and the columns' times.
struct BatchFillResult {
    std::vector<DWORD> order;
    // The earlier column's head comes first, then the later one's; the times follow the same
    // order.
    std::vector<int> pitches;
    // The upper voice of the later column, then the voice below it.
    std::vector<int> offsets;
    std::vector<int> times;
    int filled = 0;
};

// Fills the first measure of a grid: a quarter column at 0x2000, then one
// before it at 0 whose head a sharp raises on the same step, both stems
// up, then a second voice, stem down, a step below the later column's head:
// the two voices have to stand side by side.
BatchFillResult FillWithColumns(bool batched)
{
    // The length code of a quarter, not a time like kListQuarter.
    constexpr int kFillQuarter = 4;
    constexpr int kFillStep = 0x88000;
    // The sign of the stem length gives the direction: slot 0 gets 1792 and points up, slot 1 gets
    // -1792 and points down.
    constexpr int kFillUp = 1792;
    test::MeasureGrid grid(1, 1);
    CMeasure& measure = *grid.At(0, 0);
    COperationRecorder recorder(&grid.document, nullptr, &grid.document.idCounter);
    // Puts a stem with one head into a voice slot of an event. It works the same whether or not
    // the event is in a measure yet, and both cases are used below.
    const auto chord = [&](CVerticalEventChunk& event, int slot, int step, int accidental) {
        auto* stem = static_cast<CStemChunk*>(CStemChunk::Insert(recorder, event, slot, kFillQuarter));
        stem->SetStemLengthRaw(slot == 0 ? kFillUp : -kFillUp);
        EXPECT_TRUE(stem->AddNote(*new CNoteChunk(grid.NewId(), kFillStep + step, accidental)));
        return stem;
    };
    // Sets the position and fills the first voice before the event joins the measure, so the
    // measure receives a complete column at its final place.
    const auto column = [&](int position, int accidental) {
        auto* event = new CVerticalEventChunk(grid.NewId());
        event->SetPositionDirect(position);
        CStemChunk* stem = chord(*event, 0, 0, accidental);
        EXPECT_TRUE(measure.AddChunk(*event));
        return stem;
    };
    if (batched)
        measure.BeginChunkBatch();
    // The later column goes in first on purpose. The one at 0 then has to be sorted before it, and
    // its sharp has to change the pitch of a head that is already in the measure.
    CStemChunk* later = column(0x2000, 0);
    CStemChunk* raised = column(0, CNoteChunk::kSharp);
    // Changes an event the measure already holds. In a batched run this happens while the batch is
    // open, so stacking the two voices is also left for the batch's end to get right.
    CStemChunk* below = chord(*later->GetVerticalEvent(), 1, -1, 0);
    if (batched)
        measure.EndChunkBatch();
    // Read after the batch has closed, since order, pitches, offsets and times need not be settled
    // before that.
    BatchFillResult result;
    result.order = ChunkListIds(measure);
    for (const CStemChunk* stem : { raised, later })
        result.pitches.push_back(AsNote(stem->GetNote(0))->GetCachedMidiPitch());
    result.offsets = { later->GetColumnOffset(), below->GetColumnOffset() };
    for (const CStemChunk* stem : { raised, later })
        result.times.push_back(stem->GetVerticalEvent()->GetTimeOffset());
    result.filled = measure.GetFilledDuration();
    return result;
}

// The run without a batch is the yardstick. Comparing the two would also pass if both were wrong
// in the same way, so pitches, offsets and times are checked against known facts too: for
// instance, the second column starts at 43008, a quarter after the first.
TEST(MeasureChunkBatchTest, ABatchEndsWithTheMeasureAChunkAtATimeGives)
{
    const BatchFillResult single = FillWithColumns(false);
    const BatchFillResult batched = FillWithColumns(true);
    EXPECT_EQ(batched.order, single.order);
    EXPECT_EQ(batched.pitches, single.pitches);
    EXPECT_EQ(batched.pitches[1], batched.pitches[0]) << "the sharp holds on to the later head";
    EXPECT_EQ(batched.offsets, single.offsets);
    EXPECT_NE(batched.offsets, (std::vector<int>{ 0, 0 })) << "the voices a step apart are stacked";
    EXPECT_EQ(batched.times, single.times);
    EXPECT_EQ(batched.times, (std::vector<int>{ 0, kListQuarter }));
    EXPECT_EQ(batched.filled, single.filled);
}

// The list is 1 at 0x5000, 2 without a position, 3 at 0x2000 and 4 at 0x1000. Chunk 2 travels with
// chunk 1, its neighbour in front, to the end. Were it sorted as if it stood at 0, it would come
// first.
TEST_F(MeasureChunkListTest, AChunkWithoutAPositionStaysBehindTheChunkBeforeIt)
{
    CMeasure loaded(101);
    const auto text = [](DWORD id, int position) {
        auto* chunk = new CMeasureSimplePosChunk(MakeKind("text"), id);
        chunk->SetPositionDirect(position);
        return chunk;
    };
    ASSERT_TRUE(loaded.AppendChunk(*text(1, 0x5000)));
    ASSERT_TRUE(loaded.AppendChunk(*new CChunk(MakeKind("text"), 2))) << "no measure chunk: no position";
    ASSERT_TRUE(loaded.AppendChunk(*MakeEvent(3, 0x2000)));
    ASSERT_TRUE(loaded.AppendChunk(*text(4, 0x1000)));
    loaded.SortChildren();
    EXPECT_EQ(ChunkListIds(loaded), (std::vector<DWORD>{ 4, 3, 1, 2 })) << "the one without stays behind its neighbour";
}

TEST_F(MeasureChunkListTest, LookupsByIdAndKind)
{
    auto* key = new CKeySignatureChunk(8);
    ASSERT_TRUE(measure.SetKeySignature(*key));
    EXPECT_EQ(measure.FindChunk(8), key) << "the key signature is seen first";
    EXPECT_EQ(measure.FindChunk(5)->GetKind(), MakeKind("text"));
    EXPECT_EQ(measure.FindChunk(99), nullptr);
    EXPECT_EQ(measure.FindChunkByKind(MakeKind("vert")), Chunk(10));
    // Kind 0 matches any chunk of the list. The clef is found although a key signature is set,
    // because the key signature is held outside the list.
    EXPECT_EQ(measure.FindChunkByKind(0), Chunk(6));
    EXPECT_EQ(measure.FindLastChunkByKind(MakeKind("vert")), Chunk(40));
    EXPECT_EQ(measure.FindLastChunkByKind(MakeKind("dyns")), nullptr);

    // Without a starting chunk, the forward search begins at the head of the list and the backward
    // one at its tail. A 0 under next or previous means that nothing is found. For example, from
    // 30 with any kind, the order 6, 10, 20, 30, 5, 7, 40 gives 5 and 20.
    struct Case {
        DWORD from; // 0: none
        DWORD kind;
        DWORD next;
        DWORD previous;
    };
    const DWORD vert = MakeKind("vert");
    for (const Case& c : { Case{ 0, vert, 10, 40 }, Case{ 20, vert, 30, 10 }, Case{ 30, 0, 5, 20 },
                           Case{ 40, vert, 0, 30 }, Case{ 10, MakeKind("clef"), 0, 6 }, Case{ 6, vert, 10, 0 } }) {
        const CChunk* from = c.from != 0 ? Chunk(c.from) : nullptr;
        const CChunk* next = measure.FindNextChunk(from, c.kind);
        const CChunk* previous = measure.FindPreviousChunk(from, c.kind);
        EXPECT_EQ(next != nullptr ? next->GetId() : 0, c.next) << c.from;
        EXPECT_EQ(previous != nullptr ? previous->GetId() : 0, c.previous) << c.from;
    }
    // A chunk that is not in the list has to give null, and must not be treated like a null start,
    // which would find the first or last chunk.
    CMeasureChunk stranger(MakeKind("vert"), 50);
    EXPECT_EQ(measure.FindNextChunk(&stranger, 0), nullptr) << "a chunk of another list";
    EXPECT_EQ(measure.FindPreviousChunk(&stranger, 0), nullptr);
}

TEST_F(MeasureChunkListTest, VerticalEventsByPositionAndTime)
{
    // Direction 0 takes the nearest event, 1 looks forward and -1 backward; id 0 means none. A tie
    // goes to the earlier event: 0x4800 is 0x1800 away from both 0x3000 and 0x6000, and gives 20.
    // Of two events at the same position, the first in the list is taken.
    struct NearCase {
        int position;
        int direction;
        DWORD id;
    };
    for (const NearCase& c : { NearCase{ 0x2000, 0, 10 }, NearCase{ 0x2000, 1, 20 }, NearCase{ 0x2000, -1, 10 },
                               NearCase{ 0x5000, 0, 40 }, NearCase{ 0x4800, 0, 20 }, NearCase{ 0x7000, 1, 0 },
                               NearCase{ 0, -1, 0 }, NearCase{ 0x3000, 0, 20 } }) {
        const CMeasureChunk* event = measure.FindVerticalEventNear(c.position, c.direction);
        EXPECT_EQ(event != nullptr ? event->GetId() : 0, c.id) << c.position << " " << c.direction;
    }
    // Events 20 and 30 share this position: the last argument chooses the last of them instead of
    // the first, and the middle one passes over grace events.
    EXPECT_EQ(measure.FindVerticalEventAt(0x3000, false, false), Chunk(20));
    EXPECT_EQ(measure.FindVerticalEventAt(0x3000, false, true), Chunk(30));
    EXPECT_EQ(measure.FindVerticalEventAt(0x5000, false, false), nullptr) << "the chord symbol is no event";
    static_cast<CVerticalEventChunk*>(Chunk(20))->SetGraceKindDirect(CVerticalEventChunk::kAcciaccatura);
    EXPECT_EQ(measure.FindVerticalEventAt(0x3000, true, false), Chunk(30)) << "grace events passed over";
    // Put back so that the time lookups below meet event 20 as a normal event again.
    static_cast<CVerticalEventChunk*>(Chunk(20))->SetGraceKindDirect(CVerticalEventChunk::kNormal);

    EXPECT_EQ(measure.FindVerticalEventAtTime(0, true), Chunk(10));
    EXPECT_EQ(measure.FindVerticalEventAtTime(kListQuarter, false), Chunk(20));
    EXPECT_EQ(measure.FindVerticalEventAtTime(2 * kListQuarter, true), Chunk(30));
    EXPECT_EQ(measure.FindVerticalEventAtTime(4 * kListQuarter, false), Chunk(40));
    // Times have to match exactly; the event at 0 is not taken for time 1.
    EXPECT_EQ(measure.FindVerticalEventAtTime(1, false), nullptr);
}

TEST_F(MeasureChunkListTest, VoicesAcrossTheEvents)
{
    const auto event = [this](DWORD id) { return static_cast<CVerticalEventChunk*>(Chunk(id)); };
    const auto voice = [&event](DWORD id, int slot) { return event(id)->GetVoiceChunk(slot); };
    // The entry fixes the event to start from, not the voice to search. From event 20's entry in
    // voice 0, a search in voice 1 finds 40 ahead and 10 behind. Voices outside 0 to 3 find
    // nothing.
    struct Case {
        DWORD event; // 0: no entry
        int slot; // of the entry
        int voice;
        DWORD next; // event whose entry is found; 0 none
        DWORD previous;
    };
    for (const Case& c : { Case{ 0, 0, 0, 10, 40 }, Case{ 10, 0, 0, 20, 0 }, Case{ 20, 0, 1, 40, 10 },
                           Case{ 0, 0, 3, 30, 30 }, Case{ 40, 1, 0, 0, 20 }, Case{ 10, 1, 2, 30, 0 },
                           Case{ 0, 0, 4, 0, 0 }, Case{ 0, 0, -1, 0, 0 } }) {
        const CChunk* entry = c.event != 0 ? voice(c.event, c.slot) : nullptr;
        EXPECT_EQ(measure.FindNextInVoice(entry, c.voice), c.next != 0 ? voice(c.next, c.voice) : nullptr)
            << c.event << " " << c.voice;
        EXPECT_EQ(measure.FindPreviousInVoice(entry, c.voice), c.previous != 0 ? voice(c.previous, c.voice) : nullptr)
            << c.event << " " << c.voice;
    }
    EXPECT_EQ(measure.CountVerticalEvents(), 4);
    EXPECT_EQ(measure.CountUsedVoices(), 4);
    EXPECT_TRUE(measure.IsVoiceUsed(3));
    EXPECT_FALSE(measure.IsVoiceUsed(4));
    EXPECT_EQ(measure.FindNextVerticalEvent(nullptr), event(10));
    // The start may be a chunk that is no event: the text stands behind event 30, so 40 is next.
    EXPECT_EQ(measure.FindNextVerticalEvent(Chunk(5)), event(40));
    // As a grace event, 20 is skipped in both directions, which makes 10 and 30 neighbours among
    // the main events.
    event(20)->SetGraceKindDirect(CVerticalEventChunk::kAppoggiatura);
    EXPECT_EQ(measure.FindNextMainEvent(Chunk(10)), event(30));
    EXPECT_EQ(measure.FindPreviousMainEvent(Chunk(30)), event(10));
    EXPECT_EQ(measure.FindPreviousMainEvent(nullptr), event(40));
}

TEST_F(MeasureChunkListTest, EveryEventNeedsASyllableInTheVerse)
{
    EXPECT_FALSE(measure.AllEventsHaveVerse(0));
    // One event without a syllable would be enough to fail the verse. Verses are judged
    // separately, so verse 1 stays incomplete when verse 0 is filled.
    for (DWORD id : { 10, 20, 30, 40 }) {
        CLyricSyllable syllable;
        syllable.text = CString("la");
        syllable.empty = false;
        static_cast<CVerticalEventChunk*>(Chunk(id))->SetLyric(syllable, 0);
    }
    EXPECT_TRUE(measure.AllEventsHaveVerse(0));
    EXPECT_FALSE(measure.AllEventsHaveVerse(1));
    EXPECT_TRUE(CMeasure(1).AllEventsHaveVerse(2)) << "a measure without events";
}

TEST_F(MeasureChunkListTest, CollectionsTakeVoiceEntriesInsteadOfTheirEvents)
{
    CScoreObjectList objects;
    std::vector<CMeasure*> measures;
    measure.CollectObjects(objects, measures);
    std::vector<DWORD> ids;
    for (const CScoreObject* object : objects)
        ids.push_back(object->GetId());
    // The entries of a test event are numbered on from the event's id: event 30 holds 31 in voice
    // 2 and 32 in voice 3. The ids 10, 20, 30 and 40 themselves must not appear.
    EXPECT_EQ(ids, (std::vector<DWORD>{ 6, 11, 12, 21, 31, 32, 5, 7, 41, 42 }));
    EXPECT_EQ(measures, std::vector<CMeasure*>{ &measure });

    objects.clear();
    measures.clear();
    static_cast<CVerticalEventChunk*>(Chunk(30))->GetVoiceChunk(3)->Select();
    Chunk(7)->Select();
    Chunk(20)->Select(); // an event itself is not collected
    measure.CollectSelectedObjects(objects, measures);
    ids.clear();
    for (const CScoreObject* object : objects)
        ids.push_back(object->GetId());
    EXPECT_EQ(ids, (std::vector<DWORD>{ 32, 7 }));
    EXPECT_TRUE(measures.empty());
    // Selecting the whole measure is what puts the measure itself in the second list; selected
    // chunks alone left it empty.
    measure.SelectWhole();
    measure.CollectSelectedObjects(objects, measures);
    EXPECT_EQ(measures, std::vector<CMeasure*>{ &measure });
}

TEST_F(MeasureChunkListTest, DeletingTheSelectionTakesSelectedChunksAndEmptiedEvents)
{
    // Both new chunks stand at the same position, so it is the selection alone that decides which
    // of them goes.
    auto* kept = new CMeasureSimplePosChunk(MakeKind("dyns"), 8);
    auto* taken = new CMeasureSimplePosChunk(MakeKind("temp"), 9);
    kept->SetPositionDirect(0x7000);
    taken->SetPositionDirect(0x7000);
    Add(kept);
    Add(taken);
    taken->Select();
    Chunk(5)->Select();
    static_cast<CVerticalEventChunk*>(Chunk(20))->GetVoiceChunk(0)->Select();
    COperationRecorder recorder(nullptr, nullptr, nullptr);
    measure.DeleteSelectedContent(recorder);
    EXPECT_EQ(ChunkListIds(measure), (std::vector<DWORD>{ 6, 10, 20, 30, 7, 40, 8 }))
        << "a voice of a test class, which is no stem, rest or tablature stem, cannot leave its event";

    // Selected as a whole, the measure drops its complete list, including the events whose voices
    // could not be taken out one by one above.
    measure.SelectWhole();
    measure.SetRepeatLast(true);
    measure.DeleteSelectedContent(recorder);
    EXPECT_TRUE(measure.GetChunks().empty());
    EXPECT_FALSE(measure.IsRepeatLast());
    EXPECT_FALSE(measure.IsVisible()) << "a measure deleted as a whole is hidden";
}

TEST_F(MeasureChunkListTest, SelectionsAndKinds)
{
    const DWORD stem = MakeKind("stem");
    // Skips the clef at the head of the list. Asking for clefs themselves therefore gives null.
    EXPECT_EQ(measure.FindFirstNonClef(0), Chunk(10));
    EXPECT_EQ(measure.FindFirstNonClef(MakeKind("clef")), nullptr);
    EXPECT_TRUE(measure.HasChunkOfKind(MakeKind("guch")));
    EXPECT_FALSE(measure.HasChunkOfKind(MakeKind("dyns")));
    EXPECT_FALSE(measure.HasSelection(0));
    EXPECT_EQ(measure.FindFirstSelected(0), nullptr);

    static_cast<CVerticalEventChunk*>(Chunk(30))->GetVoiceChunk(2)->Select();
    // HasSelection and CountSelectedEvents look into an event's voices, while FindFirstSelected
    // tests the chunks of the list themselves.
    EXPECT_TRUE(measure.HasSelection(stem)) << "a selected voice entry";
    EXPECT_FALSE(measure.HasSelection(MakeKind("rest")));
    EXPECT_EQ(measure.CountSelectedEvents(), 1);
    EXPECT_EQ(measure.FindFirstSelected(0), nullptr) << "the event itself is not selected";
    Chunk(7)->Select();
    EXPECT_EQ(measure.FindFirstSelected(0), Chunk(7));
    EXPECT_TRUE(measure.HasSelection(MakeKind("guch")));

    auto* key = new CKeySignatureChunk(8);
    ASSERT_TRUE(measure.SetKeySignature(*key));
    key->Select();
    EXPECT_TRUE(measure.HasSelection(MakeKind("rest"))) << "the key signature counts for any kind";

    std::map<DWORD, int> counts;
    measure.CountKinds(counts);
    // An event counts once however many voices it holds, and the key signature is counted although
    // it is not in the list.
    EXPECT_EQ(counts, (std::map<DWORD, int>{ { MakeKind("vert"), 4 }, { MakeKind("text"), 1 }, { MakeKind("clef"), 1 },
                                             { MakeKind("guch"), 1 }, { MakeKind("kysg"), 1 } }));
    std::vector<CVerticalEventChunk*> events;
    measure.CollectVerticalEvents(events);
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(MeasureChunkListTest, LowestPitchOfAKind)
{
    const DWORD chord = MakeKind("guch");
    EXPECT_EQ(measure.GetLowestPitch(chord, false), 0x8806000);
    EXPECT_EQ(measure.GetLowestPitch(MakeKind("text"), false), 0x8801000);
    // INT_MAX stands for no match, so a caller has to test for it before using the result as a
    // pitch.
    EXPECT_EQ(measure.GetLowestPitch(chord, true), INT_MAX) << "none selected";
    EXPECT_EQ(measure.GetLowestPitch(MakeKind("dyns"), false), INT_MAX);
    Chunk(7)->Select();
    EXPECT_EQ(measure.GetLowestPitch(chord, true), 0x8806000);
}

// Selection is kept in separate places here: in the chunks, in the key signature outside the list,
// and in the measure as a whole. That is why the key signature needs its own check after the loop.
TEST_F(MeasureChunkListTest, DeselectAllClearsChunksKeyAndTheWholeMeasure)
{
    auto* key = new CKeySignatureChunk(8);
    ASSERT_TRUE(measure.SetKeySignature(*key));
    Chunk(10)->Select();
    Chunk(5)->Select();
    key->Select();
    measure.SelectWhole();
    measure.DeselectAll();
    for (const CScoreObject* chunk : measure.GetChunks())
        EXPECT_FALSE(chunk->IsSelected()) << chunk->GetId();
    EXPECT_FALSE(key->IsSelected());
    EXPECT_FALSE(measure.IsWhollySelected());
}

TEST(MeasureEmptyTest, SpanPiecesCountAsEmpty)
{
    // Reports itself as a span chunk, which is enough for the measure to overlook it. The clef
    // does not count as content either; the event added afterwards does.
    class TestSpanPiece : public CMeasureChunk {
    public:
        TestSpanPiece() : CMeasureChunk(MakeKind("slu~"), 3) {}
        bool IsSpanChunk() const override { return true; }
    };
    CMeasure measure(1);
    measure.AddChunk(*new CClefChunk(2));
    measure.AddChunk(*new TestSpanPiece);
    EXPECT_TRUE(measure.IsEmpty());
    measure.AddChunk(*MakeEvent(4, 0x1000));
    EXPECT_FALSE(measure.IsEmpty());
}

} // namespace
} // namespace ov
