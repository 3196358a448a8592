// The sounding pitch of note heads from clef, key, accidental and tie, the
// drum map on percussion staves, the caches the record keeps, and spelling
// a pitch back into a position and an accidental.

#include "Score/Chunks/Notes/NoteChunk.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/Notes/NoteSpanLink.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace ov {
namespace {

// A stem that holds its heads and deletes them.
class NoteChunkPitchTestStem final : public CChunk {
public:
    // Stands in for a real stem, so that heads can be placed in a column with positions and
    // accidentals chosen freely, without the insertion code.
    explicit NoteChunkPitchTestStem(DWORD id) : CChunk(MakeKind("stem"), id) {}
    // The stem owns the heads it was given. A head being destroyed tells its ties to forget it, so
    // a tie set on one of these heads must outlive the stem.
    ~NoteChunkPitchTestStem() override
    {
        for (CNoteChunk* head : m_heads)
            delete head;
    }
    // Searches this stem's own heads by id and gives null when none matches.
    CChunk* FindChild(DWORD id) override
    {
        for (CNoteChunk* head : m_heads) {
            if (head->GetId() == id)
                return head;
        }
        return nullptr;
    }
    CNoteChunk* Add(DWORD id, int position, int accidental)
    {
        auto* head = new CNoteChunk(id, position, accidental);
        // Adoption makes the stem the head's parent, which links the head to the column and the
        // measure. The head is stored even if adoption fails, so it is still deleted in the end.
        EXPECT_TRUE(AdoptChild(*head));
        m_heads.push_back(head);
        return head;
    }

private:
    std::vector<CNoteChunk*> m_heads;
};

// A tie reduced to two pointers that the test sets itself. It owns neither head and does no
// linking: SetTie has to be called on both heads as well.
class NoteChunkPitchTestTie final : public INoteSpan {
public:
    // One fixed id is enough, because no test here has two of these ties alive at the same time.
    DWORD GetSpanId() const override { return 90; }
    CNoteChunk* GetStartNote() const override { return start; }
    CNoteChunk* GetEndNote() const override { return end; }
    // Called when a head goes away. Both ends are checked, so a head that stood at both would be
    // cleared from both.
    void ForgetNote(CNoteChunk& note) override
    {
        start = start == &note ? nullptr : start;
        end = end == &note ? nullptr : end;
    }
    // Compares by id instead of by pointer; an end that is not set matches no id.
    bool NamesNote(DWORD noteId, bool asEnd) const override
    {
        const CNoteChunk* head = asEnd ? end : start;
        return head != nullptr && head->GetId() == noteId;
    }
    CNoteChunk* start = nullptr;
    CNoteChunk* end = nullptr;
};

// One measure with a start clef, an optional key and one column whose
// stand-in stem holds the heads.
class NoteChunkPitchContext {
public:
    // The clef kind and the key decide how a position is read. A keyCount of 0 means that no key
    // signature is made, and keyKind is then ignored.
    NoteChunkPitchContext(int clefKind, int keyCount, int keyKind) : grid(1, 1)
    {
        grid.document.score = &grid.score;
        measure = grid.At(0, 0);
        // This clef lives on the stack and carries the kind; the id for the measure's start clef
        // is passed separately.
        CClefChunk clef(0);
        clef.SetKindDirect(clefKind);
        measure->CreateStartClef(clef, grid.NewId());
        if (keyCount > 0) {
            auto* key = new CKeySignatureChunk(grid.NewId());
            // The kind uses the same codes as the accidentals: 0x80 counts sharps and 0x20 counts
            // flats, so (1, 0x80) is G major and (1, 0x20) is F major.
            key->SetKey(keyCount, keyKind, false);
            EXPECT_TRUE(measure->SetKeySignature(*key));
        }
        event = new CVerticalEventChunk(grid.NewId());
        event->SetPositionDirect(0x2000);
        EXPECT_TRUE(measure->AddChunk(*event));
        stem = AddStem(0);
        // Comes last, when clef, key and column are in place, because the heads' pitches are
        // worked out from the context it builds.
        measure->UpdatePitchContext();
    }

    // Adds another voice to the same column. A test that ties two heads puts them in different
    // stems this way.
    NoteChunkPitchTestStem* AddStem(int slot)
    {
        auto* added = new NoteChunkPitchTestStem(grid.NewId());
        EXPECT_TRUE(event->AddVoice(*added, slot));
        return added;
    }

    // The grid holds the measure and everything below it. The pointers that follow are shortcuts
    // into it and are not deleted here.
    test::MeasureGrid grid;
    CMeasure* measure = nullptr;
    CVerticalEventChunk* event = nullptr;
    NoteChunkPitchTestStem* stem = nullptr;
};

TEST(NoteChunkPitchTest, PitchFromClefKeyAndAccidental)
{
    // One head under one clef and key, with the pitch it must sound; pitch 0 stands for a position
    // that has none.
    struct Case {
        int clefKind;
        int keyCount;
        int keyKind;
        int position;
        int accidental;
        int pitch;
    };
    // The pitch is the natural note of the step plus one alteration, from the accidental or else
    // from the key. Position 0x88001 is F4, 65: in G major the key makes it 66, code 0x08 brings
    // it back to 65, and 0x84 counts as no accidental, so the key's sharp gives 66 again. Two
    // steps below the bottom line, 0x87FFE, is C4, 60.
    const Case cases[] = {
        { 1, 0, 0, 0x88000, 0, 64 },        // E4 on the bottom line of a treble staff
        { 1, 0, 0, 0x88000, 0x80, 65 },
        { 1, 0, 0, 0x88000, 0x20, 63 },
        { 1, 0, 0, 0x88000, 0xC0, 66 },
        { 1, 0, 0, 0x88000, 0x30, 62 },
        { 1, 0, 0, 0x88001, 0x84, 65 },     // a parenthesised sharp sounds as none
        { 1, 0, 0, 0x88001, 0x83, 66 },     // bits 0 and 1 do not count
        { 1, 1, 0x80, 0x88001, 0, 66 },     // F in G major
        { 1, 1, 0x80, 0x88001, 0x08, 65 },
        { 1, 1, 0x80, 0x88001, 0x84, 66 },  // the key's sharp stays in force
        { 1, 1, 0x20, 0x88004, 0, 70 },     // B in F major
        { 1, 7, 0x20, 0x88001, 0, 64 },     // F flat in C flat major
        { 1, 0, 0, 0x87FFE, 0, 60 },
        { 1, 0, 0, 0x80000, 0, 0 },         // below the lowest step
        { 2, 0, 0, 0x88000, 0, 43 },        // G2 on the bottom line of a bass staff
        { 4, 0, 0, 0x88004, 0, 60 },        // middle C on the alto clef's middle line
        { 10, 0, 0, 0x88000, 0, 46 },       // the drum map's five-line row
        { 10, 0, 0, 0x87FF8, 0, 36 },
        { 10, 0, 0, 0x87FF7, 0, 0 },        // outside the map
        { 10, 0, 0, 0x88011, 0, 0 },
        { 11, 0, 0, 0x88000, 0, 0 },        // tablature
    };
    for (const Case& test : cases) {
        // A fresh context for each case, so no accidental or key from an earlier one can reach the
        // next.
        NoteChunkPitchContext context(test.clefKind, test.keyCount, test.keyKind);
        const CNoteChunk* head = context.stem->Add(context.grid.NewId(), test.position, test.accidental);
        EXPECT_EQ(head->GetMidiPitch(true), test.pitch)
            << "clef " << test.clefKind << " key " << test.keyCount << " position " << std::hex << test.position
            << " accidental " << test.accidental;
        // The two forms of GetMidiPitch differ for tied heads; an untied head must give the same
        // pitch with both.
        EXPECT_EQ(head->GetMidiPitch(false), test.pitch);
    }
}

TEST(NoteChunkPitchTest, ATiedHeadSoundsLikeTheChainsFirstHead)
{
    // The tie outlives the heads.
    NoteChunkPitchTestTie tie;
    NoteChunkPitchContext context(1, 0, 0);
    // F sharp against F flat on the same step, so the sounding pitch shows which head was read: 66
    // for the first, 64 for the second.
    CNoteChunk* first = context.stem->Add(context.grid.NewId(), 0x88001, CNoteChunk::kSharp);
    CNoteChunk* second = context.AddStem(1)->Add(context.grid.NewId(), 0x88001, CNoteChunk::kFlat);
    tie.start = first;
    tie.end = second;
    // The flag tells which side of the head the tie is on: false for the tie leaving the first
    // head, true for the tie arriving at the second.
    ASSERT_TRUE(first->SetTie(&tie, false));
    ASSERT_TRUE(second->SetTie(&tie, true));
    EXPECT_EQ(second->GetMidiPitch(false), 66);
    // With true the tie is ignored and the head's own flat counts: 65 - 1 = 64.
    EXPECT_EQ(second->GetMidiPitch(true), 64);
    // Saved without its own accidental it keeps the alteration it sounds.
    second->SetParamRaw(CNoteChunk::kParamAccidental, 0);
    // The first head is refreshed before the second, because the second takes its alteration from
    // what the first has cached.
    first->RefreshPitchCaches();
    second->RefreshPitchCaches();
    EXPECT_EQ(first->GetCachedStep(), 38);
    EXPECT_EQ(first->GetCachedMidiPitch(), 66);
    EXPECT_EQ(second->GetCachedStep(), 38);
    EXPECT_EQ(second->GetCachedMidiPitch(), 66);
    first->SetParamRaw(CNoteChunk::kParamAccidental, 0);
    // The first head now has no accidental but a cached alteration of 1. The second must pick up
    // that 1, which shows that it reads the cache.
    first->SetCachedPitchStep(38, 1);
    second->RefreshPitchCaches();
    EXPECT_EQ(second->GetCachedAlteration(), 1);
    // An accidental of its own takes precedence in the cached alteration, even on a tied head, so
    // the natural gives 0.
    second->SetParamRaw(CNoteChunk::kParamAccidental, CNoteChunk::kNatural);
    second->RefreshPitchCaches();
    EXPECT_EQ(second->GetCachedAlteration(), 0);
}

TEST(NoteChunkPitchTest, ATieCarriesTheAlterationOverTheBarline)
{
    // The head in the first measure, with its key and accidental, is tied
    // to a head in the next measure that has none, in a key of its own.
    struct Case {
        const char* what;
        int fromKeyCount;
        int fromKeyKind;
        int fromPosition;
        int fromAccidental;
        int toKeyCount;
        int toKeyKind;
        int toPosition;
        int alteration;
        int pitch;
    };
    // In the fourth case B4 is 71 and the key of F major lowers it to 70; the second measure has
    // no key, so the -1 can only come through the tie. In the last case the steps differ: the
    // alteration is not passed on and stays 0, yet the pitch sounded is still the first head's 66.
    const Case cases[] = {
        { "F sharp into C major", 0, 0, 0x88001, CNoteChunk::kSharp, 0, 0, 0x88001, 1, 66 },
        { "B natural into F major", 1, 0x20, 0x88004, CNoteChunk::kNatural, 1, 0x20, 0x88004, 0, 71 },
        { "F natural into G major", 1, 0x80, 0x88001, CNoteChunk::kNatural, 1, 0x80, 0x88001, 0, 65 },
        { "B flat of the key into C major", 1, 0x20, 0x88004, 0, 0, 0, 0x88004, -1, 70 },
        { "F sharp tied to a G keeps the G", 0, 0, 0x88001, CNoteChunk::kSharp, 0, 0, 0x88002, 0, 66 },
    };
    for (const Case& test : cases) {
        // Declared before the two contexts so that it is still there when their heads are
        // destroyed and tell it to forget them.
        NoteChunkPitchTestTie tie;
        NoteChunkPitchContext before(1, test.fromKeyCount, test.fromKeyKind);
        // A second, separate grid stands for the next measure, which lets it have a key of its
        // own.
        NoteChunkPitchContext after(1, test.toKeyCount, test.toKeyKind);
        CNoteChunk* from = before.stem->Add(before.grid.NewId(), test.fromPosition, test.fromAccidental);
        CNoteChunk* to = after.stem->Add(after.grid.NewId(), test.toPosition, 0);
        tie.start = from;
        tie.end = to;
        ASSERT_TRUE(from->SetTie(&tie, false));
        ASSERT_TRUE(to->SetTie(&tie, true));
        // Both contexts are brought up to date after the heads are tied and before the caches are
        // filled from them.
        before.measure->UpdatePitchContext();
        after.measure->UpdatePitchContext();
        // As the second head reads the first one's cached alteration, the order of these two calls
        // matters.
        from->RefreshPitchCaches();
        to->RefreshPitchCaches();
        EXPECT_EQ(to->GetCachedAlteration(), test.alteration) << test.what;
        EXPECT_EQ(to->GetMidiPitch(false), test.pitch) << test.what;
    }
}

TEST(NoteChunkPitchTest, SpellingInKeys)
{
    // The head's position before spelling, the pitch asked for, and the position and accidental
    // that must come out.
    struct Case {
        int keyCount;
        int keyKind;
        int position;
        int pitch;
        int spelledPosition;
        int accidental;
    };
    // A note that the key already provides is spelled without an accidental. In D major 61 is the
    // C sharp of the key, so the accidental is 0, while 60 on the same step needs 0x08. With seven
    // sharps 72 is B4, 71, raised by the key, so it is written on 0x88004 and not on the C above.
    const Case cases[] = {
        { 2, 0x80, 0x88000, 61, 0x87FFE, 0 },         // C sharp already in force
        { 2, 0x80, 0x88000, 60, 0x87FFE, 0x08 },      // C needs a natural
        { 0, 0, 0x88000, 61, 0x87FFF, 0x20 },         // D flat in C
        { 0, 0, 0x88000, 66, 0x88001, 0x80 },
        { 1, 0x20, 0x88000, 70, 0x88004, 0 },         // B flat in force
        { 1, 0x20, 0x88000, 71, 0x88004, 0x08 },
        { 0, 0, 0x208000, 64, 0x208000, 0 },          // the staff selector stays
        { 7, 0x80, 0x88000, 72, 0x88004, 0 },         // B sharp below the C it sounds
    };
    for (const Case& test : cases) {
        NoteChunkPitchContext context(1, test.keyCount, test.keyKind);
        const CNoteChunk* head = context.stem->Add(context.grid.NewId(), test.position, 0);
        // This only works out a spelling: the head is const and keeps its position and accidental.
        const CNoteChunk::SSpelling spelling = head->SpellPitchPosition(test.pitch);
        EXPECT_TRUE(spelling.found);
        EXPECT_EQ(spelling.position, test.spelledPosition) << test.pitch << " key " << test.keyCount;
        EXPECT_EQ(spelling.accidental, test.accidental) << test.pitch << " key " << test.keyCount;
    }
}

TEST(NoteChunkPitchTest, SpellingOnAPercussionStaffUsesTheDrumMap)
{
    NoteChunkPitchContext context(10, 0, 0);
    const CNoteChunk* head = context.stem->Add(context.grid.NewId(), 0x88004, 0);
    // The pitch table above has 46 at 0x88000 on this clef, and here the same entry is looked up
    // from the pitch side.
    const CNoteChunk::SSpelling found = head->SpellPitchPosition(46);
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.position, 0x88000);
    // No place in the drum map sounds 100. The position returned is then the head's own, so a
    // caller has to look at found before it trusts the position.
    const CNoteChunk::SSpelling missing = head->SpellPitchPosition(100);
    EXPECT_FALSE(missing.found);
    EXPECT_EQ(missing.position, 0x88004);
}

// Records the ties asked for and links nothing.
class NoteChunkPitchTestSpanOperations final : public INoteSpanOperations {
public:
    INoteSpan* CreateTie(COperationRecorder& /*recorder*/, CStaff& /*staff*/, DWORD /*id*/, CNoteChunk& /*start*/,
                         CNoteChunk& /*end*/, bool /*hidden*/, int placement) override
    {
        // The placement is all that is noted. The tie is returned with both ends unset, so the
        // heads involved stay untied.
        placements.push_back(placement);
        return &tie;
    }
    INoteSpan* CreateGlissando(COperationRecorder& /*recorder*/, CStaff& /*staff*/, DWORD /*id*/,
                               CNoteChunk& /*start*/, CNoteChunk& /*end*/) override
    {
        return nullptr;
    }
    bool DeleteSpan(COperationRecorder& /*recorder*/, INoteSpan& /*span*/) override { return false; }

    // Its address is what CreateTie returns, which lets a test tell that its call came through
    // here.
    NoteChunkPitchTestTie tie;
    std::vector<int> placements;
};

TEST(NoteChunkPitchTest, TiePlacementByStep)
{
    NoteChunkPitchTestSpanOperations operations;
    // The pointer is global, so it has to be taken back before operations goes out of scope.
    SetNoteSpanOperations(&operations);
    NoteChunkPitchContext context(1, 0, 0);
    CNoteChunk* low = context.stem->Add(context.grid.NewId(), 0x88004, 0);
    CNoteChunk* high = context.stem->Add(context.grid.NewId(), 0x88005, 0);
    // The end head is in a second stem and the same one for both ties, so the start head is what
    // differs between the two calls.
    CNoteChunk* other = context.AddStem(1)->Add(context.grid.NewId(), 0x88004, 0);
    COperationRecorder recorder(&context.grid.document, nullptr, &context.grid.document.idCounter);
    EXPECT_EQ(low->CreateTieTo(recorder, *other, false), &operations.tie);
    EXPECT_EQ(high->CreateTieTo(recorder, *other, false), &operations.tie);
    // The checks above are EXPECTs, which do not leave the test on failure, so this line is
    // reached in any case.
    SetNoteSpanOperations(nullptr);
    // The change lies between the middle line and the step above it: a tie from 0x88004 gets
    // placement 1, one from 0x88005 gets 0.
    EXPECT_EQ(operations.placements, (std::vector<int>{ 1, 0 }));
}

TEST(NoteChunkPitchTest, RecordedChangesUndoAndFollowTies)
{
    NoteChunkPitchTestTie tie;
    NoteChunkPitchContext context(1, 1, 0x80);
    CNoteChunk* first = context.stem->Add(context.grid.NewId(), 0x88001, 0);
    CNoteChunk* second = context.AddStem(1)->Add(context.grid.NewId(), 0x88001, 0);
    tie.start = first;
    tie.end = second;
    ASSERT_TRUE(first->SetTie(&tie, false));
    ASSERT_TRUE(second->SetTie(&tie, true));
    COperationHistory history;
    // The history needs its document before the recorder starts filling it.
    history.SetDocument(&context.grid.document);
    COperationRecorder recorder(&context.grid.document, &history, &context.grid.document.idCounter);
    // Made outside Begin and End, this is an undo step by itself. With the two groups below there
    // are three steps, undone in reverse order at the end.
    ASSERT_TRUE(first->SetAccidental(recorder, CNoteChunk::kNatural));
    EXPECT_EQ(second->GetAccidental(), CNoteChunk::kNatural);
    recorder.Begin(44000);
    ASSERT_TRUE(first->SetPosition(recorder, 0x88003, false));
    recorder.End();
    // The last argument false moves the tied head along with the first.
    EXPECT_EQ(second->GetPosition(), 0x88003);
    // Spelling 66 in G major: F with the key's sharp, no accidental.
    recorder.Begin(44000);
    ASSERT_TRUE(first->SpellPitch(66, recorder));
    recorder.End();
    // Spelling changes position and accidental together: from 0x88003 with a natural to 0x88001
    // with none. Both are in one group, so one Undo must restore both, on both heads.
    EXPECT_EQ(first->GetPosition(), 0x88001);
    EXPECT_EQ(first->GetAccidental(), 0);
    EXPECT_EQ(second->GetAccidental(), 0);
    EXPECT_NE(history.Undo(), COperationHistory::EStepResult::NothingToDo);
    // State after the second edit: the new position and still the natural. The next Undo takes
    // back the position, the last one the natural.
    EXPECT_EQ(first->GetPosition(), 0x88003);
    EXPECT_EQ(second->GetAccidental(), CNoteChunk::kNatural);
    EXPECT_NE(history.Undo(), COperationHistory::EStepResult::NothingToDo);
    EXPECT_EQ(second->GetPosition(), 0x88001);
    EXPECT_NE(history.Undo(), COperationHistory::EStepResult::NothingToDo);
    EXPECT_EQ(first->GetAccidental(), 0);
    EXPECT_EQ(second->GetAccidental(), 0);
}

TEST(NoteChunkPitchTest, ADragOfAHeadIsOneUndoStep)
{
    // Chained changes of one parameter merge into one atom; a change that
    // starts elsewhere stays a second one.
    struct Case {
        std::vector<std::pair<int, int>> moves; // (from, to); from 0: where it stands
        int atoms;
    };
    // In the first case each move starts where the one before ended, so 0x88001 to 0x88004 is kept
    // as one atom. In the second the head jumps from 0x88002 to 0x88006 in between, so the next
    // change does not join on and needs its own atom.
    const Case cases[] = {
        { { { 0, 0x88002 }, { 0, 0x88003 }, { 0, 0x88004 } }, 1 },
        { { { 0, 0x88002 }, { 0x88006, 0x88005 } }, 2 },
    };
    for (const Case& c : cases) {
        NoteChunkPitchContext context(1, 0, 0);
        CNoteChunk* head = context.stem->Add(context.grid.NewId(), 0x88001, 0);
        COperationHistory history;
        history.SetDocument(&context.grid.document);
        COperationRecorder recorder(&context.grid.document, &history, &context.grid.document.idCounter);
        recorder.Begin(44000);
        for (const auto& [from, to] : c.moves) {
            // The raw setter moves the head without recording, which is what breaks the chain of
            // old and new values.
            if (from != 0)
                head->SetParamRaw(CNoteChunk::kParamPositionOnly, from);
            ASSERT_TRUE(head->SetPosition(recorder, to, true));
        }
        recorder.End();
        // GetCurrent is used through the pointer on the next line, so a null has to stop the test
        // here.
        ASSERT_NE(history.GetCurrent(), nullptr);
        EXPECT_EQ(history.GetCurrent()->GetCount(), c.atoms);
        EXPECT_EQ(head->GetPosition(), c.moves.back().second);
        // One Undo of the merged atom must return to where the drag began, 0x88001, without
        // stopping at the places between.
        if (c.atoms == 1) {
            EXPECT_NE(history.Undo(), COperationHistory::EStepResult::NothingToDo);
            EXPECT_EQ(head->GetPosition(), 0x88001);
        }
    }
}

} // namespace
} // namespace ov
