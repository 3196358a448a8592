// Proxies of vertical events in the staves above and below, and the pitch
// context they carry across the staff boundary.

#include "Score/Chunks/Events/VisitingVe.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/VerticalEventTestSupport.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Measures/Measure.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Parts/Part.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

// Checks the proxy a column places in the staff above or below when its notes reach there, and the
// clef and accidentals those notes read through it. A proxy is made on the first GetVisiting, sits
// at the column's position in the neighbouring measure and is found again with GetProxy, which
// makes none. Accidentals pass through it to later columns of that staff and from earlier ones to
// the visiting notes. The later tests take this through saving and loading: proxies are not
// written to the file, so a loaded score has to make them again.
constexpr int kAbove = CVeBaseChunk::kStaffAbove;
constexpr int kBelow = CVeBaseChunk::kStaffBelow;
// The selectors are also bits of a head's position value: the tests below combine one of them with
// a staff step, as in kAbove | kTrebleC5.
constexpr int kOwn = CVeBaseChunk::kOwnStaff;

CVerticalEventChunk* AddEventAt(test::MeasureGrid& grid, int row, int column, int position)
{
    auto* event = new CVerticalEventChunk(grid.NewId());
    // The event gets its position before it enters the measure, whose chunks are kept in order of
    // position.
    event->SetPositionDirect(position);
    EXPECT_TRUE(grid.At(row, column)->AddChunk(*event));
    return event;
}

// The array reference accepts exactly four letters and the terminator, so a tag of another length
// does not compile.
int CountKind(const CMeasure& measure, const char (&kind)[5])
{
    int count = 0;
    for (const CScoreObject* chunk : measure.GetChunks())
        count += chunk->GetKind() == MakeKind(kind) ? 1 : 0;
    return count;
}

TEST(VisitingVeTest, ProxyTable)
{
    struct Case {
        int row;
        int selector;
        int proxyRow; // -1: none is made
    };
    // Only the middle of the three rows has a neighbour on both sides. The top row has none above,
    // the bottom row none below, and neither the own staff nor an unknown selector such as 0x1234
    // yields a proxy.
    const Case cases[] = {
        { 1, kAbove, 0 }, { 1, kBelow, 2 }, { 0, kAbove, -1 }, { 2, kBelow, -1 }, { 1, kOwn, -1 }, { 0, 0x1234, -1 },
    };
    for (const Case& c : cases) {
        test::MeasureGrid grid(3, 1);
        CVerticalEventChunk* event = AddEventAt(grid, c.row, 0, 0x3000);
        CVisitingVe* proxy = event->GetVisiting(c.selector);
        if (c.proxyRow < 0) {
            EXPECT_EQ(proxy, nullptr) << c.row << " " << c.selector;
            // A refused request must not leave a proxy behind in some other row either.
            for (int row = 0; row < 3; ++row)
                EXPECT_EQ(CountKind(*grid.At(row, 0), "vis~"), 0);
            continue;
        }
        ASSERT_NE(proxy, nullptr) << c.row << " " << c.selector;
        EXPECT_EQ(proxy->GetMeasure(), grid.At(c.proxyRow, 0));
        EXPECT_EQ(proxy->GetVisited(), event);
        EXPECT_EQ(proxy->GetSelector(), c.selector);
        EXPECT_EQ(proxy->GetPosition(), 0x3000);
        EXPECT_EQ(event->GetProxy(c.selector), proxy);
        // Asking again returns the first proxy. The count on the next line shows that no second
        // one was added to the measure unseen.
        EXPECT_EQ(event->GetVisiting(c.selector), proxy) << "made once";
        EXPECT_EQ(CountKind(*grid.At(c.proxyRow, 0), "vis~"), 1);
    }
}

TEST(VisitingVeTest, WithoutAStaffBelowThePitchContextIsTheEventsOwn)
{
    test::MeasureGrid grid(1, 1);
    CVerticalEventChunk* event = AddEventAt(grid, 0, 0, 0x1000);
    // The addresses are compared, not the contents: without a staff below, the event hands out its
    // own state and not an equal copy.
    EXPECT_EQ(&event->GetAccidentalsAfter(kBelow), &event->GetAccidentalsAfter());
    EXPECT_EQ(event->GetClefFor(kBelow), event->GetClef());
    // Reading the context with a selector must not make a proxy as a side effect here.
    EXPECT_EQ(event->GetProxy(kBelow), nullptr);
    EXPECT_EQ(CountKind(*grid.At(0, 0), "vis~"), 0);
}

TEST(VisitingVeTest, APageScoreCountsProxyIdsOnItsOwn)
{
    // A page score built on a worker thread has no document: its ids come
    // from its own counter, never from the document's.
    test::FakeScoreDocument document;
    // A number far from the page score's own ids, so an id drawn from the wrong counter would show
    // at once.
    document.idCounter = 5000;
    CScore pageScore;
    auto* part = new CPart(1);
    ASSERT_TRUE(pageScore.AddPart(part));
    part->AttachNew(&pageScore);
    CSystemManager* grid = part->GetSystemManager();
    // The recorder gets the grid's own counter, with neither document nor history behind it.
    COperationRecorder recorder(nullptr, nullptr, &grid->GetIdCounter());
    grid->AddStaff(recorder, CStaff::kNormal, 1);
    // Read after the staff has been added, so that ids used up by that do not count. The event
    // then takes before + 1 and its proxy before + 2.
    const LONG before = grid->GetIdCounter();
    auto* event = new CVerticalEventChunk(grid->NewId());
    ASSERT_TRUE(grid->GetSystem(0)->GetMeasure(1)->AddChunk(*event));
    CVisitingVe* proxy = event->GetVisiting(kAbove);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->GetId(), static_cast<DWORD>(before + 2));
    EXPECT_EQ(grid->GetIdCounter(), before + 2);
    EXPECT_EQ(document.idCounter, 5000);
}

TEST(VisitingVeTest, AnIdIsSpentEvenWhenNoProxyCanBeMade)
{
    test::MeasureGrid grid(1, 1);
    CVerticalEventChunk* event = AddEventAt(grid, 0, 0, 0);
    const LONG before = grid.document.idCounter;
    EXPECT_EQ(event->GetVisiting(kAbove), nullptr);
    // The id is drawn although there is no staff above, so a failed request still moves the
    // counter by one. Code that relies on the sequence of ids has to allow for that.
    EXPECT_EQ(grid.document.idCounter, before + 1);
}

TEST(VisitingVeTest, ProxiesGoWithTheirEventAndTheEventForgetsAGoneProxy)
{
    test::MeasureGrid grid(3, 1);
    CVerticalEventChunk* event = AddEventAt(grid, 1, 0, 0x2000);
    CVisitingVe* above = event->GetVisiting(kAbove);
    ASSERT_NE(event->GetVisiting(kBelow), nullptr);
    COperationRecorder recorder(nullptr, nullptr, nullptr);
    // Deleting the proxy directly must also clear the event's pointer to it, or the next
    // GetVisiting would return a dead chunk.
    EXPECT_TRUE(above->Delete(recorder));
    EXPECT_EQ(event->GetProxy(kAbove), nullptr);
    EXPECT_EQ(CountKind(*grid.At(0, 0), "vis~"), 0);
    // Apart from proving that the proxy can be made anew, this puts one back above, so that the
    // event has a proxy on both sides when it is detached.
    EXPECT_NE(event->GetVisiting(kAbove), nullptr) << "made again on use";

    // Detaching the event takes both proxies along. Before the call each of the three rows holds
    // one chunk, afterwards none.
    ASSERT_TRUE(event->DetachFromMeasure(*grid.At(1, 0), true, nullptr));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(grid.At(row, 0)->GetChunks().size(), 0u) << row;
}

TEST(VisitingVeTest, AProxyOutlivingItsEventForgetsIt)
{
    test::MeasureGrid grid(2, 1);
    auto* event = new CVerticalEventChunk(grid.NewId());
    // The event is linked by hand with AppendChunk and SetMeasure, and unlinked by hand below.
    // This goes round DetachFromMeasure, which would have removed the proxy too.
    ASSERT_TRUE(grid.At(1, 0)->AppendChunk(*event));
    event->SetMeasure(grid.At(1, 0));
    CVisitingVe* proxy = event->GetVisiting(kAbove);
    ASSERT_NE(proxy, nullptr);
    // With its measure cleared first, the event goes without taking the proxy along. The proxy
    // stays in row 0 and must then answer null for its event, since its pointer would otherwise
    // lead to a chunk that is gone. The event must not be used after the removal.
    event->SetMeasure(nullptr);
    grid.At(1, 0)->RemoveChunk(*event, true, nullptr);
    EXPECT_EQ(proxy->GetVisited(), nullptr);
    EXPECT_EQ(proxy->GetMeasure(), grid.At(0, 0));
}

TEST(VisitingVeTest, AProxyMovesWithinItsMeasure)
{
    test::MeasureGrid grid(2, 1);
    CVerticalEventChunk* first = AddEventAt(grid, 0, 0, 0x1000);
    CVerticalEventChunk* event = AddEventAt(grid, 1, 0, 0x3000);
    CVisitingVe* proxy = event->GetVisiting(kAbove);
    COperationRecorder recorder(nullptr, nullptr, nullptr);
    // From 0x3000, behind the column at 0x1000, the proxy goes to 0x800, ahead of it. Moving has
    // to change its place in the list as well as the number, because the list is read in order of
    // position.
    proxy->MoveToPosition(recorder, 0x800);
    EXPECT_EQ(proxy->GetPosition(), 0x800);
    EXPECT_EQ(grid.At(0, 0)->GetChunks().front(), proxy);
    EXPECT_EQ(grid.At(0, 0)->GetChunks().back(), first);
}

// The accidental state across the columns of one staff, two measures long:
// each column holds notes (selector, octave, letter, alteration) and the
// alteration of F4 (octave 4, letter 3) is read after it.
TEST(VisitingVeTest, AccidentalStateTable)
{
    constexpr int kF = 3;
    // A note without an accidental of its own: it leaves the state as it finds it.
    constexpr int kNone = test::kNoAccidental;
    struct Column {
        int column;
        std::vector<test::TestNote> notes;
        int fBefore;
        int fAfter;
    };
    struct Case {
        const char* name;
        int keySharps;
        int clefKind;
        std::vector<Column> columns;
    };
    // Each column reads: measure, notes, F4 before, F4 after. With a key of one sharp, F4 starts
    // at 1; a natural sets it to 0, an empty column passes the 0 on, and the next measure starts
    // at 1 again from the key. A sharp on F5 or a flat on the staff above leaves the F4 of this
    // staff at 0.
    const std::vector<Case> cases = {
        { "carries within the measure", 0, CClefChunk::kTreble,
          { { 0, { { kOwn, 4, kF, 1 } }, 0, 1 }, { 0, { { kOwn, 4, kF, kNone } }, 1, 1 },
            { 0, { { kOwn, 4, kF, 0 } }, 1, 0 } } },
        { "resets at the barline", 0, CClefChunk::kTreble,
          { { 0, { { kOwn, 4, kF, -2 } }, 0, -2 }, { 1, { { kOwn, 4, kF, kNone } }, 0, 0 } } },
        { "resets to the key", 1, CClefChunk::kTreble,
          { { 0, { { kOwn, 4, kF, 0 } }, 1, 0 }, { 0, {}, 0, 0 }, { 1, {}, 1, 1 } } },
        { "other octaves and staves stay", 0, CClefChunk::kTreble,
          { { 0, { { kOwn, 5, kF, 1 }, { kAbove, 4, kF, -1 } }, 0, 0 }, { 0, {}, 0, 0 } } },
        { "nothing under a percussion clef", 0, CClefChunk::kPercussion,
          { { 0, { { kOwn, 4, kF, 1 } }, 0, 0 }, { 0, {}, 0, 0 } } },
    };
    // The state is a flat array, octave by octave, with the letters counted from C as 0; F is
    // therefore 3.
    const std::size_t f4 = 4 * kAccidentalLetters + kF;
    for (const Case& c : cases) {
        test::MeasureGrid grid(1, 2);
        COperationRecorder recorder(&grid.document, nullptr, &grid.document.idCounter);
        auto* clef = new CClefChunk(grid.NewId());
        clef->SetKindDirect(c.clefKind);
        ASSERT_TRUE(grid.At(0, 0)->AddChunk(*clef));
        if (c.keySharps > 0) {
            auto* key = new CKeySignatureChunk(grid.NewId());
            key->SetKey(c.keySharps, CKeySignatureChunk::kSharps, false);
            ASSERT_TRUE(grid.At(0, 0)->SetKeySignature(*key));
            // The key is put straight into the measure, so the staff must be told to look for its
            // key signatures again. The clefs below need the same before any pitch context is
            // computed.
            grid.grid->GetStaff(0)->RelinkKeySignatures();
        }
        grid.grid->GetStaff(0)->RelinkClefs();
        std::vector<CVerticalEventChunk*> events;
        int position = 0x1000;
        for (const Column& column : c.columns) {
            // The position grows before each use, so the columns of a measure stand in the order
            // of the table. It simply runs on across the barline, as only the order within a
            // measure matters.
            CVerticalEventChunk* event = AddEventAt(grid, 0, column.column, position += 0x800);
            ASSERT_NE(test::AddTestStem(*event, grid.NewId(), column.notes), nullptr);
            events.push_back(event);
        }
        // The measures are brought up to date from left to right, and only after all columns are
        // in place, since each column starts from the state the one before it leaves.
        for (int measure = 0; measure < 2; ++measure)
            grid.At(0, measure)->UpdatePitchContext();
        for (std::size_t index = 0; index < events.size(); ++index) {
            EXPECT_EQ(events[index]->GetAccidentalsBefore()[f4], c.columns[index].fBefore) << c.name << " " << index;
            EXPECT_EQ(events[index]->GetAccidentalsAfter()[f4], c.columns[index].fAfter) << c.name << " " << index;
        }
    }
}

// A chord on the lower staff carries a C5 sharp written in the upper staff and a C3 flat in its
// own. Each must affect only the staff it is written in.
TEST(VisitingVeTest, AccidentalsCarryAcrossTheStaffBoundaryThroughTheProxy)
{
    test::MeasureGrid grid(2, 1);
    constexpr std::size_t kC5 = 5 * kAccidentalLetters;
    CVerticalEventChunk* lower = AddEventAt(grid, 1, 0, 0x1000);
    test::NoteStemTestChunk* stem = test::AddTestStem(*lower, grid.NewId(), { { kAbove, 5, 0, 1 }, { kOwn, 3, 0, -1 } });
    CVerticalEventChunk* upper = AddEventAt(grid, 0, 0, 0x2000);
    ASSERT_NE(test::AddTestStem(*upper, grid.NewId(), {}), nullptr);
    // Only the lower measure is updated. Whatever changes in the upper staff has therefore passed
    // through the proxy at 0x1000, which stands before the upper column at 0x2000.
    grid.At(1, 0)->UpdatePitchContext();
    CVisitingVe* proxy = lower->GetVisiting(kAbove);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->GetAccidentalsAfter()[kC5], 1);
    EXPECT_EQ(upper->GetAccidentalsBefore()[kC5], 1) << "the column after the proxy";
    // C5 stays at 0 in the lower staff's own state, while its C3 is lowered. Asked with kAbove,
    // the same event answers with the proxy's state, where C5 is 1.
    EXPECT_EQ(lower->GetAccidentalsAfter()[kC5], 0);
    EXPECT_EQ(lower->GetAccidentalsAfter()[3 * kAccidentalLetters], -1);
    EXPECT_EQ(lower->GetAccidentalsAfter(kAbove)[kC5], 1);
    // The stem must also be told to refresh the pitches of its heads on the upper staff, not just
    // those on its own.
    EXPECT_NE(std::find(stem->pitchUpdates.begin(), stem->pitchUpdates.end(), kAbove), stem->pitchUpdates.end());
    // Heads on another staff still count as notes of their own column.
    EXPECT_EQ(lower->CountNotes(), 2);
}

// A piano score of one column: a treble staff over a bass staff.
class VisitingVePianoScore {
public:
    VisitingVePianoScore() : grid(2, 1)
    {
        const int kinds[] = { CClefChunk::kTreble, CClefChunk::kBass };
        for (int row = 0; row < 2; ++row) {
            // This local clef is only a pattern: it has the id 0 and ends with the loop pass,
            // while the measure's clef gets the fresh id passed along with it.
            CClefChunk clef(0);
            clef.SetKindDirect(kinds[row]);
            grid.At(row, 0)->CreateStartClef(clef, grid.NewId());
            grid.grid->GetStaff(row)->RelinkClefs();
        }
    }

    // A quarter with one head in a new column of the row's measure; the
    // head's position is set as an edit sets it.
    CNoteChunk* Head(int row, int column, int position, int accidental)
    {
        CVerticalEventChunk* event = AddEventAt(grid, row, 0, column);
        auto* stem = new CStemChunk(grid.NewId(), 4);
        // The value -1 asks for the first free slot, which is slot 0 in a new column.
        int slot = -1;
        EXPECT_TRUE(event->AddVoice(*stem, slot));
        CNoteChunk* head = stem->AddNewNote(grid.NewId());
        head->SetParamRaw(CNoteChunk::kParamPosition, position);
        head->SetAccidentalRaw(accidental);
        return head;
    }

    test::MeasureGrid grid;
};

// C5 on the treble staff: the third space.
constexpr int kTrebleC5 = 0x8005;
// The MIDI number: middle C, C4, is 60, and an octave more makes 72.
constexpr int kPitchC5 = 72;

TEST(VisitingVeTest, AHeadOnTheStaffAboveSoundsWithThatStaffsClefAndAccidentals)
{
    struct Case {
        const char* name;
        int upperAccidental; // of a C5 on the treble staff before the head
        int pitch;
    };
    // The accidental stands on a C5 at 0x1000 and the crossing head at 0x2000 has none of its own,
    // so 73 and 71 can only come from the column before it in the upper staff.
    const Case cases[] = {
        { "the treble clef", 0, kPitchC5 },
        { "a sharp earlier in the staff above", CNoteChunk::kSharp, kPitchC5 + 1 },
        { "a flat earlier in the staff above", CNoteChunk::kFlat, kPitchC5 - 1 },
    };
    for (const Case& c : cases) {
        VisitingVePianoScore piano;
        CNoteChunk* upper = piano.Head(0, 0x1000, kOwn | kTrebleC5, c.upperAccidental);
        CNoteChunk* crossing = piano.Head(1, 0x2000, kAbove | kTrebleC5, 0);
        EXPECT_EQ(upper->GetMidiPitch(true), c.pitch) << c.name;
        EXPECT_EQ(crossing->GetMidiPitch(true), c.pitch) << c.name << ": not read with the bass clef";
        EXPECT_EQ(crossing->GetCachedMidiPitch(), c.pitch) << c.name;
        // The same staff step without crossing, as a contrast: the third space under a bass clef
        // is E3, 60 - 8 = 52, and the accidental in the staff above does not touch it.
        CNoteChunk* below = piano.Head(1, 0x3000, kOwn | kTrebleC5, 0);
        EXPECT_EQ(below->GetMidiPitch(true), 52) << c.name << ": E3 on the bass staff keeps its own clef";
    }
}

TEST(VisitingVeTest, ALoadedHeadOnTheStaffAboveReadsThatStaffAgain)
{
    VisitingVePianoScore piano;
    piano.Head(0, 0x1000, kOwn | kTrebleC5, CNoteChunk::kSharp);
    piano.Head(1, 0x2000, kAbove | kTrebleC5, 0);
    // Saved with the sharp in the upper staff and the crossing head without an accidental, so the
    // file itself says nothing of the 73 expected after loading.
    const std::vector<BYTE> saved = test::SavedScoreBytes(piano.grid.score);

    test::FakeScoreDocument document;
    CScore loaded;
    CENFReader reader(saved.data(), static_cast<int>(saved.size()), &document);
    ASSERT_TRUE(loaded.Load(&document, reader));
    const CSystemManager* grid = loaded.GetPart(0)->GetSystemManager();
    const CNoteChunk* crossing = nullptr;
    // A measure's list can hold chunks other than columns, so each one is tested for its type. The
    // lower staff has one column, and its only voice is in slot 0.
    for (CScoreObject* object : grid->GetStaff(1)->GetMeasure(0)->GetChunks()) {
        if (const auto* event = dynamic_cast<const CVerticalEventChunk*>(object)) {
            const auto* stem = dynamic_cast<const CStemChunk*>(event->GetVoiceChunk(0));
            crossing = stem != nullptr ? stem->GetNoteHead(0) : nullptr;
        }
    }
    ASSERT_NE(crossing, nullptr);
    // Reading the pitch has to find the upper staff again, where clef and sharp give 72 + 1.
    EXPECT_EQ(crossing->GetMidiPitch(true), kPitchC5 + 1);
    // Whatever was made to answer that question must not show when the score is saved again.
    EXPECT_EQ(test::SavedScoreBytes(loaded), saved);
}

// Compares four bytes at any place in the data, without the terminator, so the tag must have at
// least four characters.
bool HoldsKindTag(const std::vector<BYTE>& bytes, const char* tag)
{
    return std::search(bytes.begin(), bytes.end(), tag, tag + 4) != bytes.end();
}

TEST(VisitingVeTest, CrossStaffChordsWithLyricsSaveLoadAndSaveAgainWithoutProxies)
{
    test::MeasureGrid grid(3, 2);
    COperationRecorder recorder(nullptr, nullptr, nullptr);
    // The outer index is the column and the inner one the verse: verse 0 reads Hal, le, lu across
    // the three columns.
    const std::vector<std::vector<std::string>> verses = { { "Hal", "", "Glo" }, { "le", "-", "_" }, { "lu", "", "ri" } };
    std::vector<CVerticalEventChunk*> events;
    for (std::size_t index = 0; index < verses.size(); ++index) {
        // The columns stand in the middle row, which has a staff on either side, at 0x1000, 0x3000
        // and 0x5000.
        CVerticalEventChunk* event = AddEventAt(grid, 1, 1, 0x1000 + static_cast<int>(index) * 0x2000);
        int slot = -1;
        ASSERT_TRUE(event->AddVoice(*new CStemChunk(grid.NewId(), 4), slot));
        for (std::size_t verse = 0; verse < verses[index].size(); ++verse)
            event->SetLyricText(recorder, static_cast<int>(verse), CString(verses[index][verse].c_str()), '-');
        events.push_back(event);
    }
    // Saved before the proxies exist, as the measure for the second save: the two must agree byte
    // by byte, so proxies may not even shift a count or an id in the file.
    const std::vector<BYTE> plain = test::SavedScoreBytes(grid.score);
    // The notes of the chords reach into the staves above and below.
    for (CVerticalEventChunk* event : events) {
        ASSERT_NE(event->GetVisiting(kAbove), nullptr);
        ASSERT_NE(event->GetVisiting(kBelow), nullptr);
    }
    const std::vector<BYTE> first = test::SavedScoreBytes(grid.score);
    EXPECT_FALSE(HoldsKindTag(first, "vis~"));
    EXPECT_EQ(first, plain) << "proxies leave no trace in the file";

    test::FakeScoreDocument document;
    CScore loaded;
    CENFReader reader(first.data(), static_cast<int>(first.size()), &document);
    ASSERT_TRUE(loaded.Load(&document, reader));
    EXPECT_EQ(test::SavedScoreBytes(loaded), first);
}

TEST(VisitingVeTest, LoadedColumnsTakeTheProxiesTheyLackRowByRowOnce)
{
    // Columns with a head on another staff, and one whose head stays home.
    struct Crossing {
        int row;
        int column;
        int selector;
        int proxyRow; // -1: the column needs none
    };
    // Listed out of order on purpose: the row and column of an entry, not its place here, decide
    // when its proxy is made.
    const Crossing crossings[] = {
        { 1, 1, kAbove, 0 },
        { 0, 0, kBelow, 1 },
        { 1, 0, kOwn, -1 },
        { 2, 0, kAbove, 1 },
    };
    test::MeasureGrid grid(3, 2);
    std::vector<CVerticalEventChunk*> events;
    for (const Crossing& c : crossings) {
        CVerticalEventChunk* event = AddEventAt(grid, c.row, c.column, 0x1000);
        auto* stem = new CStemChunk(grid.NewId(), 4);
        int slot = -1;
        ASSERT_TRUE(event->AddVoice(*stem, slot));
        stem->AddNewNote(grid.NewId())->SetParamRaw(CNoteChunk::kParamPosition, c.selector | 0x8005);
        events.push_back(event);
    }
    // The heads' pitches made proxies on the way; a loaded score has none.
    COperationRecorder recorder(nullptr, nullptr, nullptr);
    for (CVerticalEventChunk* event : events) {
        for (const int selector : { kAbove, kBelow }) {
            // GetProxy only looks and makes nothing, so after this loop the columns are as bare as
            // those of a loaded score.
            if (CVisitingVe* proxy = event->GetProxy(selector)) {
                ASSERT_TRUE(proxy->Delete(recorder));
            }
        }
    }
    // Goes through the columns and makes a proxy only where a head asks for a neighbouring staff.
    grid.grid->ResolveLoadedProxies();
    DWORD previous = 0;
    // Row by row, column by column: the ids follow that order.
    for (const std::size_t index : { std::size_t{ 1 }, std::size_t{ 0 }, std::size_t{ 2 }, std::size_t{ 3 } }) {
        const Crossing& c = crossings[index];
        const CVisitingVe* proxy = c.proxyRow >= 0 ? events[index]->GetProxy(c.selector) : nullptr;
        if (c.proxyRow < 0) {
            EXPECT_EQ(events[index]->GetProxy(kAbove), nullptr);
            EXPECT_EQ(events[index]->GetProxy(kBelow), nullptr);
            continue;
        }
        ASSERT_NE(proxy, nullptr) << c.row << " " << c.column;
        EXPECT_EQ(proxy->GetMeasure(), grid.At(c.proxyRow, c.column));
        EXPECT_GT(proxy->GetId(), previous) << c.row << " " << c.column;
        previous = proxy->GetId();
    }
    const LONG before = grid.document.idCounter;
    grid.grid->ResolveLoadedProxies();
    // The counter is a sharp test, because GetVisiting spends an id even when it makes nothing.
    EXPECT_EQ(grid.document.idCounter, before) << "nothing is made twice";
    // The first measure of the middle row receives two proxies, one from the column above it and
    // one from the column below. The proxy of row 1, column 1 goes to another measure.
    EXPECT_EQ(CountKind(*grid.At(1, 0), "vis~"), 2);
}

} // namespace
} // namespace ov
