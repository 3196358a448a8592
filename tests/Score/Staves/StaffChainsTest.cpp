// The chains along a staff: clefs and key signatures in force across the
// measures as clefs and signatures come and go, the dynamics in force, the
// pitch context of vertical events and proxies, the clipboard's start clef,
// and a file whose key signature would start twice.

#include "Score/Staves/Staff.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Marks/DynaSymbolChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ObjectFactory.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Format/ObjectList.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;
using test::FakeScoreDocument;
using test::GridRecords;
using test::ScoreRecordFields;

// A proxy of a vertical event in a neighbouring staff.
class ChainProxyChunk : public CVeBaseChunk {
public:
    ChainProxyChunk() : CVeBaseChunk(MakeKind("vis~"), 0) {}

protected:
    // The empty overrides let the running accidental state pass through unchanged, so what the
    // proxy test reads from GetAccidentalsAfter comes from the key signature alone.
    void ApplyNoteAccidentals(AccidentalState& /*state*/) override {}
    void UpdateNotePitches() override {}
};

// One staff of five measures; measure 0 opens with a treble clef and a key
// signature of two sharps.
class StaffChainsTest : public testing::Test {
protected:
    // Places the clef and the key in measure 0 only; the two relinks at the end carry them into
    // measures 1 to 4, where the tests expect to find them.
    void SetUp() override
    {
        score.SetDocument(&document);
        part = new CPart(recorder.NewId());
        ASSERT_TRUE(score.AddPart(part));
        part->AttachNew(&score);
        grid = part->GetSystemManager();
        // Each pass names the last column so far, and four passes on top of the column a new part
        // starts with give the five measures asserted below.
        for (int column = 1; column < 5; ++column)
            grid->AddSystem(recorder, column - 1, false);
        staff = grid->GetStaff(0);
        ASSERT_EQ(staff->GetMeasureCount(), 5);
        treble = AddClef(0, 0, CClefChunk::kTreble);
        key = new CKeySignatureChunk(recorder.NewId());
        key->SetKey(2, CKeySignatureChunk::kSharps, false);
        ASSERT_TRUE(Measure(0)->SetKeySignature(*key));
        staff->RelinkKeySignatures();
        staff->RelinkClefs();
    }

    CMeasure* Measure(int column) const { return staff->GetMeasure(column); }

    // Neither this helper nor AddEvent calls a relink, so each test calls the one it examines. The
    // position is set before AddChunk, so the chunk enters the measure with its place known.
    // EXPECT_TRUE is needed because ASSERT_TRUE cannot stand in a function that returns a value.
    CClefChunk* AddClef(int column, int position, int kind)
    {
        auto* clef = new CClefChunk(recorder.NewId());
        clef->SetKindDirect(kind);
        clef->SetPositionDirect(position);
        EXPECT_TRUE(Measure(column)->AddChunk(*clef));
        return clef;
    }

    CVerticalEventChunk* AddEvent(int column, int position)
    {
        auto* event = new CVerticalEventChunk(recorder.NewId());
        event->SetPositionDirect(position);
        EXPECT_TRUE(Measure(column)->AddChunk(*event));
        return event;
    }

    // The kinds of the start and end clef of every measure.
    std::vector<std::pair<int, int>> ClefKinds() const
    {
        std::vector<std::pair<int, int>> kinds;
        for (int column = 0; column < staff->GetMeasureCount(); ++column) {
            const CMeasure* measure = Measure(column);
            kinds.emplace_back(measure->GetStartClef() != nullptr ? measure->GetStartClef()->GetClefKind() : 0,
                               measure->GetEndClef() != nullptr ? measure->GetEndClef()->GetClefKind() : 0);
        }
        return kinds;
    }

    // The recorder takes the addresses of the document and its id counter, and members are built
    // in declaration order and destroyed in reverse, so the document must stay first. The
    // recorder's null second argument means no history: these edits cannot be undone.
    FakeScoreDocument document;
    CScore score;
    COperationRecorder recorder{ &document, nullptr, &document.idCounter };
    CPart* part = nullptr;
    CSystemManager* grid = nullptr;
    CStaff* staff = nullptr;
    CClefChunk* treble = nullptr;
    CKeySignatureChunk* key = nullptr;
};

// The kind number the tests give to SetKindDirect and expect back from GetClefKind; the 1 in the
// expected pairs is the treble clef of SetUp.
constexpr int kBass = 4;

// The stages build on one another: inherited state, a clef change inside a measure, a key change,
// then the clef's removal. Moving one changes what the later ones should find.
TEST_F(StaffChainsTest, ClefsAndKeysAcrossFiveMeasures)
{
    using Kinds = std::vector<std::pair<int, int>>;
    EXPECT_EQ(ClefKinds(), (Kinds{ { 1, 1 }, { 1, 1 }, { 1, 1 }, { 1, 1 }, { 1, 1 } }));
    for (int column = 0; column < 5; ++column)
        EXPECT_EQ(Measure(column)->GetKeySignature(), key) << column;
    EXPECT_TRUE(Measure(0)->StartsKeySignature());
    EXPECT_FALSE(Measure(1)->StartsKeySignature());
    EXPECT_EQ(key->GetMeasures().size(), 5u);

    // A bass clef in the middle of measure 2.
    CVerticalEventChunk* before = AddEvent(2, 0x2000);
    CVerticalEventChunk* after = AddEvent(2, 0x6000);
    CVerticalEventChunk* later = AddEvent(3, 0x1000);
    CClefChunk* bass = AddClef(2, 0x4000, kBass);
    staff->RelinkClefs();
    EXPECT_EQ(ClefKinds(), (Kinds{ { 1, 1 }, { 1, 1 }, { 1, kBass }, { kBass, kBass }, { kBass, kBass } }));
    EXPECT_EQ(before->GetOwnClef(), nullptr) << "the start clef governs it";
    EXPECT_EQ(after->GetOwnClef(), bass);
    EXPECT_EQ(later->GetOwnClef(), nullptr) << "the bass clef starts measure 3";
    // The clef's back links must agree with the events' pointers: one event inside its own
    // measure, and measures 3 and 4 that start under it. Measure 2 merely ends in bass.
    EXPECT_EQ(bass->GetEvents(), std::vector<CVeBaseChunk*>{ after });
    EXPECT_EQ(bass->GetStartMeasures().size(), 2u);

    // A new key signature in measure 3 takes it and measure 4.
    auto* change = new CKeySignatureChunk(recorder.NewId());
    change->SetKey(1, CKeySignatureChunk::kFlats, false);
    // Measure 3 still holds the key it inherited in the last relink; that link is cleared before
    // the measure gets a signature of its own.
    Measure(3)->SetKeySignatureInForce(nullptr);
    ASSERT_TRUE(Measure(3)->SetKeySignature(*change));
    staff->RelinkKeySignatures();
    EXPECT_EQ(Measure(2)->GetKeySignature(), key);
    EXPECT_EQ(Measure(3)->GetKeySignature(), change);
    EXPECT_EQ(Measure(4)->GetKeySignature(), change);
    EXPECT_EQ(key->GetNext(), change);
    EXPECT_EQ(change->GetPrevious(), key);
    EXPECT_EQ(change->GetNext(), nullptr);
    // The index is octave times 7 plus step, with C as 0, F as 3 and B as 6. So 34 is a B, lowered
    // by the one flat, and 31 is an F that the two sharps no longer reach.
    EXPECT_EQ(later->GetAccidentalsBefore()[4 * 7 + 6], -1) << "B flat";
    EXPECT_EQ(later->GetAccidentalsBefore()[4 * 7 + 3], 0);
    EXPECT_EQ(before->GetAccidentalsAfter()[4 * 7 + 3], 1) << "F sharp";
    EXPECT_EQ(before->GetAccidentalsAfter()[10 * 7 + 0], 1) << "C sharp in every octave";

    // The bass clef goes: treble again to the end; the event forgets it.
    Measure(2)->RemoveChunk(*bass, true, nullptr);
    // No relink call follows the removal, so RemoveChunk itself has to mend the clef chain and
    // clear the event's pointer to the clef.
    EXPECT_EQ(ClefKinds(), (Kinds{ { 1, 1 }, { 1, 1 }, { 1, 1 }, { 1, 1 }, { 1, 1 } }));
    EXPECT_EQ(after->GetOwnClef(), nullptr);
    EXPECT_EQ(treble->GetEndMeasures().size(), 5u);
}

TEST_F(StaffChainsTest, SuspendedRelinkingWaitsForTheResume)
{
    using Kinds = std::vector<std::pair<int, int>>;
    staff->SuspendClefRelinking();
    AddClef(1, 0, kBass);
    staff->RelinkClefs();
    EXPECT_EQ(ClefKinds()[1], std::make_pair(1, 1)) << "nothing is relinked while suspended";
    // Resuming does the postponed walk itself; no further RelinkClefs is called.
    staff->ResumeClefRelinking();
    // This bass clef stands at position 0, so it also starts its own measure: the pair is bass
    // twice, not treble and bass as after a clef in mid-measure.
    EXPECT_EQ(ClefKinds(), (Kinds{ { 1, 1 }, { kBass, kBass }, { kBass, kBass }, { kBass, kBass }, { kBass, kBass } }));
}

TEST_F(StaffChainsTest, ProxiesTakeThePitchContextToo)
{
    auto* proxy = new ChainProxyChunk();
    proxy->SetPositionDirect(0x5000);
    ASSERT_TRUE(Measure(1)->AddChunk(*proxy));
    CClefChunk* bass = AddClef(1, 0x4000, kBass);
    staff->RelinkClefs();
    EXPECT_EQ(proxy->GetOwnClef(), bass);
    // Index 38 is the F of octave 5, sharp under the key that measure 1 inherits from measure 0.
    EXPECT_EQ(proxy->GetAccidentalsAfter()[5 * 7 + 3], 1);
    Measure(1)->RemoveChunk(*bass, true, nullptr);
    EXPECT_EQ(proxy->GetOwnClef(), nullptr);
}

TEST_F(StaffChainsTest, DynamicsInForce)
{
    auto* forte = new CDynaSymbolChunk(recorder.NewId(), 8);
    forte->SetPositionDirect(0x4000);
    ASSERT_TRUE(Measure(1)->AppendChunk(*forte));
    CVerticalEventChunk* first = AddEvent(1, 0x1000);
    CVerticalEventChunk* early = AddEvent(0, 0x1000);
    CVerticalEventChunk* late = AddEvent(3, 0x1000);
    // The symbol stands after the first event in the list.
    Measure(1)->RemoveChunk(*forte, false, nullptr);
    // Passing false to RemoveChunk keeps the symbol alive, so the same object can be appended
    // again, now behind the first event and ahead of the second.
    ASSERT_TRUE(Measure(1)->AppendChunk(*forte));
    CVerticalEventChunk* second = AddEvent(1, 0x7000);
    staff->RelinkDynamics();
    EXPECT_EQ(early->GetDynamicInForce(), nullptr);
    EXPECT_EQ(first->GetDynamicInForce(), nullptr);
    EXPECT_EQ(second->GetDynamicInForce(), forte);
    EXPECT_EQ(Measure(1)->GetStartDynamic(), nullptr);
    EXPECT_EQ(Measure(1)->GetEndDynamic(), forte);
    EXPECT_EQ(Measure(2)->GetStartDynamic(), forte);
    EXPECT_EQ(late->GetDynamicInForce(), forte);

    // The symbol goes: nothing keeps it as the dynamic in force.
    Measure(1)->RemoveChunk(*forte, true, nullptr);
    // Again without a relink: the removal has to clear the symbol from events and measures along
    // the staff, as far as measure 3.
    EXPECT_EQ(second->GetDynamicInForce(), nullptr);
    EXPECT_EQ(Measure(1)->GetEndDynamic(), nullptr);
    EXPECT_EQ(Measure(2)->GetStartDynamic(), nullptr);
    EXPECT_EQ(late->GetDynamicInForce(), nullptr);
}

TEST_F(StaffChainsTest, OneWalkLinksWhatTheTwoRelinksLink)
{
    using Kinds = std::vector<std::pair<int, int>>;
    auto* forte = new CDynaSymbolChunk(recorder.NewId(), 8);
    forte->SetPositionDirect(0x4000);
    ASSERT_TRUE(Measure(1)->AppendChunk(*forte));
    auto* piano = new CDynaSymbolChunk(recorder.NewId(), 5);
    piano->SetPositionDirect(0x2000);
    ASSERT_TRUE(Measure(3)->AppendChunk(*piano));
    // Each column adds two events, so events[2 * column] is the one at 0x1000 and events[2 *
    // column + 1] the one at 0x6000.
    std::vector<CVerticalEventChunk*> events;
    for (int column = 0; column < 5; ++column) {
        events.push_back(AddEvent(column, 0x1000));
        events.push_back(AddEvent(column, 0x6000));
    }
    CClefChunk* bass = AddClef(2, 0x4000, kBass);
    // Collects bare addresses, two for each of 10 events and 5 measures, 30 in all, so equal lists
    // mean the same objects and not just equal kinds.
    const auto links = [&] {
        std::vector<const void*> seen;
        for (const CVerticalEventChunk* event : events) {
            seen.push_back(event->GetOwnClef());
            seen.push_back(event->GetDynamicInForce());
        }
        for (int column = 0; column < 5; ++column) {
            seen.push_back(Measure(column)->GetStartDynamic());
            seen.push_back(Measure(column)->GetEndDynamic());
        }
        return seen;
    };
    staff->RelinkChains();
    EXPECT_EQ(ClefKinds(), (Kinds{ { 1, 1 }, { 1, 1 }, { 1, kBass }, { kBass, kBass }, { kBass, kBass } }));
    EXPECT_EQ(events[5]->GetOwnClef(), bass);
    EXPECT_EQ(events[3]->GetDynamicInForce(), forte);
    EXPECT_EQ(events[7]->GetDynamicInForce(), piano);
    EXPECT_EQ(Measure(4)->GetStartDynamic(), piano);
    const std::vector<const void*> once = links();
    // These walks run over links that are already in place, so the comparison also demands that
    // relinking twice changes nothing.
    staff->RelinkKeySignatures();
    staff->RelinkClefs();
    staff->RelinkDynamics();
    EXPECT_EQ(links(), once);
    // Back links must not pile up over the repeated walks. Bass starts measures 3 and 4. Forte
    // governs events[3] to events[6]: the later event of column 1, both of column 2, and the one
    // in column 3 that precedes the piano.
    EXPECT_EQ(bass->GetStartMeasures().size(), 2u);
    EXPECT_EQ(forte->GetGovernedEvents().size(), 4u);
}

TEST_F(StaffChainsTest, ARemovedColumnTakesItsDynamicAlong)
{
    auto* piano = new CDynaSymbolChunk(recorder.NewId(), 5);
    ASSERT_TRUE(Measure(1)->AppendChunk(*piano));
    CVerticalEventChunk* event = AddEvent(3, 0x1000);
    staff->RelinkDynamics();
    // The link has to exist first, or the null checks after the removal would prove nothing.
    ASSERT_EQ(event->GetDynamicInForce(), piano);
    CSystem* column = grid->GetSystem(1);
    CScoreObjectList deleted;
    grid->RemoveSystem(column, false, &deleted);
    EXPECT_EQ(staff->GetMeasureCount(), 4);
    EXPECT_EQ(event->GetDynamicInForce(), nullptr);
    EXPECT_EQ(Measure(1)->GetStartDynamic(), nullptr);
    // The column and the collected objects are freed by the test, after the checks; a link still
    // kept to the symbol would dangle from here on.
    delete column;
    DeleteObjects(deleted);
}

TEST_F(StaffChainsTest, AClipboardCopyCarriesTheStartClefFirst)
{
    CVerticalEventChunk* event = AddEvent(0, 0x2000);
    auto* meta = static_cast<CChunk*>(CreateObjectOfKind(MakeKind("meta"), recorder.NewId()));
    ASSERT_TRUE(Measure(0)->AppendChunk(*meta));
    // The event and the meta chunk are included but the clef and the key are not, which separates
    // what the selection decides from what a clipboard copy adds or leaves out.
    event->SetIncluded(true);
    meta->SetIncluded(true);
    CENFWriter writer;
    Measure(0)->WriteRecord(writer, true);
    CENFReader reader(writer, nullptr);
    DWORD kind = 0;
    WORD length = 0;
    DWORD id = 0;
    std::vector<DWORD> kinds;
    std::vector<DWORD> ids;
    while (reader.GetPosition() < reader.GetSize() && reader.ReadRecordHead(kind, length, id)) {
        kinds.push_back(kind);
        ids.push_back(id);
        // A record's length counts its own head: 4 bytes of kind, 2 of length and 4 of id make 10.
        // Skipping the rest lands on the next head.
        reader.Skip(length - 10);
    }
    EXPECT_EQ(kinds, (std::vector<DWORD>{ MakeKind("meas"), MakeKind("clef"), MakeKind("vert") }))
        << "the clef though not selected, no MIDI meta chunk, no key signature not included";
    EXPECT_EQ(ids[1], treble->GetId());
    EXPECT_EQ(ids[2], event->GetId());
}

TEST_F(StaffChainsTest, UnmarkingTheWholeMeasure)
{
    CVerticalEventChunk* event = AddEvent(0, 0x2000);
    auto* voice = static_cast<CChunk*>(CreateObjectOfKind(MakeKind("rest"), recorder.NewId()));
    int slot = -1;
    ASSERT_TRUE(event->AddVoice(*voice, slot));
    for (CScoreObject* object : std::vector<CScoreObject*>{ event, voice, treble, key })
        object->Mark();
    // The objects are marked singly and then the measure as a whole, so UnmarkAll has to clear
    // both. The voice is the deepest case, as it was added to the event, not to the measure.
    Measure(0)->MarkWhole();
    Measure(0)->UnmarkAll();
    for (CScoreObject* object : std::vector<CScoreObject*>{ event, voice, treble, key })
        EXPECT_FALSE(object->IsMarked()) << KindToText(object->GetKind());
    EXPECT_FALSE(Measure(0)->IsWhollyMarked());
}

// One part of one staff over two columns; both measures name key
// signature 30 when keyTwice, else only the first.
std::vector<BYTE> KeyChainFile(bool keyTwice)
{
    // Ids tie the records together and must be changed together: part 1 names staff 2 and columns
    // 4 and 8, the staff names measures 5 and 7, and barline 6 closes column 4 and opens column 8.
    // An id of 0 means no neighbour, or no key signature named.
    ScoreRecordFields fields;
    fields.partIds = { 1 };
    const GridRecords grid;
    ByteBuilder file = fields.File();
    file.Record(MakeKind("part"), 1, grid.Part({ 2 }, { 4, 8 }))
        .Record(MakeKind("staf"), 2, grid.Staff(1, { 5, 7 }))
        .Record(MakeKind("brln"), 3, grid.Barline(0, 4, 1))
        .Record(MakeKind("syst"), 4, grid.System(1, 3, 6, { 5 }))
        .Record(MakeKind("meas"), 5, grid.Measure(4, 2, {}, 30))
        .Record(MakeKind("kysg"), 30, ByteBuilder().U8(CKeySignatureChunk::kSharps).U8(3).U8(0).U8(0).Get())
        .Record(MakeKind("brln"), 6, grid.Barline(4, 8, 1))
        .Record(MakeKind("syst"), 8, grid.System(1, 6, 10, { 7 }))
        .Record(MakeKind("meas"), 7, grid.Measure(8, 2, {}, keyTwice ? 30 : 0))
        .Record(MakeKind("brln"), 10, grid.Barline(8, 0, 1));
    return file.Get();
}

TEST(StaffChainsFileTest, KeySignaturesChainWhenLoaded)
{
    FakeScoreDocument document;
    CScore score;
    const std::vector<BYTE> bytes = KeyChainFile(false);
    CENFReader reader(bytes.data(), static_cast<int>(bytes.size()), &document);
    ASSERT_TRUE(score.Load(&document, reader));
    // The second measure's record names key 0, so the key found there was linked by Load itself.
    const CStaff* staff = score.GetPart(0)->GetSystemManager()->GetStaff(0);
    const CKeySignatureChunk* key = staff->GetMeasure(0)->GetKeySignature();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(staff->GetMeasure(1)->GetKeySignature(), key) << "the second measure is governed by the first's key";
    EXPECT_FALSE(staff->GetMeasure(1)->StartsKeySignature());

    // Saving, loading and saving again must give equal bytes. The inherited key must not be
    // written as a second start, because a signature that starts twice is refused on loading, as
    // the next test shows.
    CENFWriter writer;
    ASSERT_TRUE(score.Save(writer, false));
    FakeScoreDocument secondDocument;
    CScore again;
    CENFReader second(writer, &secondDocument);
    ASSERT_TRUE(again.Load(&secondDocument, second));
    CENFWriter rewritten;
    ASSERT_TRUE(again.Save(rewritten, false));
    EXPECT_EQ(test::WrittenBytes(writer),
              test::WrittenBytes(rewritten));
}

TEST(StaffChainsFileTest, AKeySignatureStartingTwiceFailsTheLoad)
{
    FakeScoreDocument document;
    CScore score;
    const std::vector<BYTE> bytes = KeyChainFile(true);
    test::KeepFuzzSeed(bytes);
    CENFReader reader(bytes.data(), static_cast<int>(bytes.size()), &document);
    EXPECT_FALSE(score.Load(&document, reader));
    EXPECT_EQ(score.GetLoadResult(), EScoreLoadResult::Corrupted);
    // Exactly one error is reported, and the failed load leaves no part behind in the score.
    EXPECT_EQ(document.errors, std::vector<UINT>{ 162 });
    EXPECT_EQ(score.GetPartCount(), 0);
}

} // namespace
} // namespace ov
