// Key signature and clef changes of a measure that keep the rest of the
// staff as it was: one measure's key, a clef over a range and the clefs at
// a measure's start that repeat the clef running into it.

#include "Score/Measures/Measure.h"

#include "Score/Measures/MeasureEditTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ov {
namespace {

// The start and end clef kinds of every measure.
std::vector<std::pair<int, int>> MeasureKeyClefKinds(const test::MeasureEditScore& score)
{
    // A measure without a clef in force gives 0, as in the dump, so a missing clef shows up as a
    // difference and not as a crash.
    std::vector<std::pair<int, int>> kinds;
    const auto kind = [](const CClefChunk* clef) { return clef != nullptr ? clef->GetClefKind() : 0; };
    for (int column = 0; column < score.columnCount; ++column)
        kinds.emplace_back(kind(score.Measure(column)->GetStartClef()), kind(score.Measure(column)->GetEndClef()));
    return kinds;
}

// Four measures let a test change measure 1, see the old state return in measure 2 and check in
// measure 3 that it runs on.
class MeasureKeyClefTest : public testing::Test, public test::MeasureEditScore {
protected:
    MeasureKeyClefTest() : MeasureEditScore(4) {}
};

TEST_F(MeasureKeyClefTest, AKeyChangeWithRestoreNextChangesOneMeasure)
{
    recorded.Begin(0);
    const std::string before = Dump();
    // The last argument asks for the old key to come back: measure 1 gets three flats, and measure
    // 2 must then start two sharps itself, as it would otherwise inherit the flats.
    CKeySignatureChunk* key = Measure(1)->SetKeySignature(recorded, 3, CKeySignatureChunk::kFlats, true);
    recorded.End();
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(Measure(1)->StartsKeySignature());
    EXPECT_EQ(key->GetCount(), 3);
    ASSERT_TRUE(Measure(2)->StartsKeySignature()) << "the next measure takes the old key back";
    EXPECT_EQ(Measure(2)->GetKeySignature()->GetCount(), 2);
    EXPECT_EQ(Measure(2)->GetKeySignature()->GetAccidentalKind(), CKeySignatureChunk::kSharps);
    // Measure 3 refers to the very chunk that measure 2 starts, so one restored key serves all
    // measures after it.
    EXPECT_EQ(Measure(3)->GetKeySignature(), Measure(2)->GetKeySignature());
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(Dump(), before);
}

// Without the restore, measure 2 starts no key and the four sharps run on to the end of the staff.
TEST_F(MeasureKeyClefTest, AKeyChangeWithoutRestoreNextGovernsTheMeasuresAfter)
{
    Measure(1)->SetKeySignature(direct, 4, CKeySignatureChunk::kSharps, false);
    EXPECT_FALSE(Measure(2)->StartsKeySignature());
    EXPECT_EQ(Measure(3)->GetKeySignature()->GetCount(), 4);
}

// Asking for the two sharps already in force returns the chunk of measure 0, inserts nothing, and
// leaves no undo step even though a recording was begun and ended.
TEST_F(MeasureKeyClefTest, TheKeyInForceIsKeptWithoutAStep)
{
    recorded.Begin(0);
    CKeySignatureChunk* key = Measure(2)->SetKeySignature(recorded, 2, CKeySignatureChunk::kSharps, true);
    recorded.End();
    EXPECT_EQ(key, Measure(0)->GetKeySignature());
    EXPECT_FALSE(Measure(2)->StartsKeySignature());
    EXPECT_EQ(history.GetUndoCount(), 0);
}

// A range gets the bass clef at its start, loses the clefs within it, and has the clef that would
// have been in force restored at its end. From 0x1000 to 0x7000 the alto at 0x6000 is swallowed,
// so alto, not treble, returns at 0x7000. A range to the end of the measure restores the alto at
// the start of measure 2.
TEST_F(MeasureKeyClefTest, ClefOverARange)
{
    // Here -1 stands for an open end: as from it means the measure's start, as to its end. Each
    // pair in kinds is the start and end clef of one measure.
    struct Case {
        const char* name;
        int from, to;
        std::vector<std::pair<int, int>> kinds;
        // The clef positions left in measure 1.
        std::vector<int> positions;
    };
    constexpr int kT = CClefChunk::kTreble;
    constexpr int kB = CClefChunk::kBass;
    constexpr int kA = CClefChunk::kAlto;
    const Case cases[] = {
        { "the whole measure", -1, -1, { { kT, kT }, { kB, kB }, { kA, kA }, { kA, kA } }, { 0 } },
        { "a range inside", 0x2000, 0x3000, { { kT, kT }, { kT, kA }, { kA, kA }, { kA, kA } }, { 0x2000, 0x3000, 0x6000 } },
        { "a range over the clef change", 0x1000, 0x7000, { { kT, kT }, { kT, kA }, { kA, kA }, { kA, kA } }, { 0x1000, 0x7000 } },
        { "to the end", 0x6000, -1, { { kT, kT }, { kT, kB }, { kA, kA }, { kA, kA } }, { 0x6000 } },
    };
    for (const Case& c : cases) {
        test::MeasureEditScore t(4);
        // The alto clef is added before the recording begins, so it belongs to the state that the
        // undo must restore.
        t.AddClef(1, 0x6000, CClefChunk::kAlto);
        t.recorded.Begin(0);
        const std::string before = t.Dump();
        CClefChunk* clef = t.Measure(1)->SetClefRange(t.recorded, CClefChunk::kBass, c.from, c.to);
        t.recorded.End();
        ASSERT_NE(clef, nullptr) << c.name;
        EXPECT_EQ(clef->GetClefKind(), CClefChunk::kBass) << c.name;
        EXPECT_EQ(MeasureKeyClefKinds(t), c.kinds) << c.name;
        std::vector<int> positions;
        // The key stands in measure 0, so the chunks found here are all clefs.
        for (const CScoreObject* chunk : t.Measure(1)->GetChunks())
            positions.push_back(static_cast<const CMeasureChunk*>(chunk)->GetPosition());
        EXPECT_EQ(positions, c.positions) << c.name;
        ASSERT_EQ(t.history.Undo(), COperationHistory::EStepResult::Done) << c.name;
        EXPECT_EQ(t.Dump(), before) << c.name;
    }
}

// The treble at position 0 repeats the clef running in and goes. The one at 0x4000 repeats it just
// as much but stays, as only clefs at the measure's start are considered.
TEST_F(MeasureKeyClefTest, RedundantClefsAtTheStartGoButNotInsideTheMeasure)
{
    AddClef(1, 0, CClefChunk::kTreble);
    CClefChunk* inside = AddClef(1, 0x4000, CClefChunk::kTreble);
    CClefChunk* bass = AddClef(2, 0, CClefChunk::kBass);
    Measure(1)->RemoveRedundantClefs(direct, nullptr);
    Measure(2)->RemoveRedundantClefs(direct, nullptr);
    ASSERT_EQ(Measure(1)->GetChunks().size(), 1U);
    EXPECT_EQ(Measure(1)->GetChunks().front(), inside) << "a clef inside the measure stays";
    EXPECT_EQ(Measure(1)->GetEndClef(), inside);
    EXPECT_EQ(Measure(2)->FindStartClefChunk(), bass) << "a clef of another kind stays";
}

// When the clef in force belongs to the measure itself, its kind changes in place and all later
// measures follow. When it runs in from an earlier measure, a new clef is inserted so that the
// earlier measures keep theirs.
TEST_F(MeasureKeyClefTest, StartClefKind)
{
    struct Case {
        const char* name;
        int column;
        int kind;
        // A new clef starts in the measure (else the clef that was in force
        // is answered).
        bool inserted;
        std::vector<std::pair<int, int>> kinds;
    };
    constexpr int kT = CClefChunk::kTreble;
    constexpr int kB = CClefChunk::kBass;
    const Case cases[] = {
        { "the staff's opening clef changes", 0, kB, false, { { kB, kB }, { kB, kB }, { kB, kB }, { kB, kB } } },
        { "a clef running in stays the earlier measures'", 2, kB, true, { { kT, kT }, { kT, kT }, { kB, kB }, { kB, kB } } },
        { "the kind in force", 2, kT, false, { { kT, kT }, { kT, kT }, { kT, kT }, { kT, kT } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::MeasureEditScore t(4);
        // Fetched before the edit, since afterwards the measure's start clef may be the inserted
        // one; the comparison below tells the two apart.
        CClefChunk* inForce = t.Measure(c.column)->GetStartClef();
        t.recorded.Begin(0);
        const std::string before = t.Dump();
        CClefChunk* clef = t.Measure(c.column)->SetStartClefKind(t.recorded, c.kind);
        t.recorded.End();
        ASSERT_NE(clef, nullptr);
        EXPECT_EQ(clef->GetClefKind(), c.kind);
        EXPECT_EQ(clef != inForce, c.inserted);
        EXPECT_EQ(clef->GetMeasure(), c.inserted ? t.Measure(c.column) : inForce->GetMeasure());
        EXPECT_EQ(MeasureKeyClefKinds(t), c.kinds);
        // Asking for the kind already in force may leave no step, and then there is nothing to
        // undo.
        if (t.history.GetUndoCount() > 0) {
            ASSERT_EQ(t.history.Undo(), COperationHistory::EStepResult::Done);
            EXPECT_EQ(t.Dump(), before);
        }
        // The same change is repeated on a fresh score through its recorder without a history;
        // both ways must give the same clefs.
        test::MeasureEditScore direct(4);
        direct.Measure(c.column)->SetStartClefKind(direct.direct, c.kind);
        EXPECT_EQ(MeasureKeyClefKinds(direct), c.kinds) << "without a history";
    }
}

TEST_F(MeasureKeyClefTest, SignaturesMoveToTheNextMeasure)
{
    CKeySignatureChunk* key = Measure(0)->GetKeySignature();
    // The key is hidden, and the clef given a kind and a tuning, before the recording starts, so
    // the test can tell whether the move carries these details along.
    key->SetHidden(direct, true);
    CClefChunk* clef = Measure(0)->FindStartClefChunk();
    clef->SetKind(&direct, CClefChunk::kTablature);
    clef->SetStringPitchDirect(5, 64);
    // The clef was changed directly, so the staff's clef links are rebuilt before the first dump
    // is taken.
    grid.grid->GetStaff(0)->RelinkClefs();
    recorded.Begin(0);
    const std::string before = Dump();
    Measure(0)->MoveSignaturesTo(recorded, *Measure(1));
    recorded.End();

    // Nothing comes before measure 0, so once its key has moved on there is no key in force there
    // at all.
    EXPECT_EQ(Measure(0)->GetKeySignature(), nullptr);
    EXPECT_EQ(Measure(0)->FindStartClefChunk(), nullptr);
    ASSERT_TRUE(Measure(1)->StartsKeySignature());
    const CKeySignatureChunk* moved = Measure(1)->GetKeySignature();
    EXPECT_EQ(moved->GetCount(), 2);
    EXPECT_EQ(moved->GetAccidentalKind(), CKeySignatureChunk::kSharps);
    EXPECT_TRUE(moved->IsHidden());
    const CClefChunk* movedClef = Measure(1)->FindStartClefChunk();
    ASSERT_NE(movedClef, nullptr);
    EXPECT_EQ(movedClef->GetClefKind(), CClefChunk::kTablature);
    EXPECT_EQ(movedClef->GetTabStringPitch(5), 64) << "the tuning goes along";
    // The later measures must now take their clef from measure 1, as the one in measure 0 no
    // longer exists.
    EXPECT_EQ(Measure(3)->GetStartClef(), movedClef);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(Dump(), before);
}

// Measure 1 starts both a key and a clef of its own, so neither is overwritten, and measure 0
// keeps the same two chunks.
TEST_F(MeasureKeyClefTest, SignaturesStayWhenTheTargetStartsItsOwn)
{
    Measure(1)->SetKeySignature(direct, 3, CKeySignatureChunk::kFlats, false);
    AddClef(1, 0, CClefChunk::kBass);
    CKeySignatureChunk* key = Measure(0)->GetKeySignature();
    CClefChunk* clef = Measure(0)->FindStartClefChunk();
    const std::string before = Dump();
    Measure(0)->MoveSignaturesTo(direct, *Measure(1));
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Measure(0)->GetKeySignature(), key);
    EXPECT_EQ(Measure(0)->FindStartClefChunk(), clef);
}

} // namespace
} // namespace ov
