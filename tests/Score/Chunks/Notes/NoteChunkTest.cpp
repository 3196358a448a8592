// Note heads on their own: the accidental table, numbered parameters, the
// drawing numbers, the recognition proximity test, the record with its
// version gate and corrupt forms, and tie chains that never close.

#include "Score/Chunks/Notes/NoteChunk.h"

#include "Score/Chunks/Notes/NoteSpanLink.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Format/ENFWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;

// A tie or glissando seen from its heads.
class NoteChunkTestSpan final : public INoteSpan {
public:
    // The id is chosen by the test, as a linked head writes the id of its span to the record.
    explicit NoteChunkTestSpan(DWORD id) : m_id(id) {}
    DWORD GetSpanId() const override { return m_id; }
    CNoteChunk* GetStartNote() const override { return start; }
    CNoteChunk* GetEndNote() const override { return end; }
    // Notes every call besides clearing the ends, so a test can count how often a dying head
    // reported itself. The pointers kept may belong to destroyed heads and must not be followed.
    void ForgetNote(CNoteChunk& note) override
    {
        forgotten.push_back(&note);
        if (start == &note)
            start = nullptr;
        if (end == &note)
            end = nullptr;
    }
    // Compares the id of the head at the end asked for; an empty end gives false.
    bool NamesNote(DWORD noteId, bool asEnd) const override
    {
        const CNoteChunk* head = asEnd ? end : start;
        return head != nullptr && head->GetId() == noteId;
    }
    // Links both heads as the tie would; false when a head refuses.
    bool Join(CNoteChunk& from, CNoteChunk& to)
    {
        // Both ends are set before the heads are asked, so that a head following the chain during
        // SetTie can reach the other one.
        start = &from;
        end = &to;
        if (!from.SetTie(this, false))
            return false;
        if (to.SetTie(this, true))
            return true;
        // The first head had already accepted, so its link is taken back and no half tie is left
        // on it. The span's own start and end stay as set.
        from.SetTie(nullptr, false);
        return false;
    }

    CNoteChunk* start = nullptr;
    CNoteChunk* end = nullptr;
    std::vector<CNoteChunk*> forgotten;

private:
    DWORD m_id;
};

TEST(NoteChunkTest, ConstructorDefaults)
{
    CNoteChunk head(7, 0x88004, CNoteChunk::kSharp);
    EXPECT_EQ(head.GetKind(), MakeKind("note"));
    EXPECT_EQ(head.GetPosition(), 0x88004);
    // A position splits in two: for 0x88004 the low 16 bits give the step 0x8004, and the rest is
    // the selector of the head's own staff.
    EXPECT_EQ(head.GetStaffStep(), 0x8004);
    EXPECT_EQ(head.GetStaffSelector(), CNoteChunk::kOwnStaff);
    EXPECT_EQ(head.GetAccidental(), CNoteChunk::kSharp);
    EXPECT_TRUE(head.IsLeftOfStem());
    EXPECT_EQ(head.GetAccidentalOffset(), 0);
    EXPECT_EQ(head.GetHeadShape(), 0);
    EXPECT_EQ(head.GetVelocity(), 85);
    // A head without a parent must cope with having no stem: it gives null for the stem and -1 for
    // the voice.
    EXPECT_EQ(head.GetStem(), nullptr);
    EXPECT_EQ(head.GetStemChunk(), nullptr);
    EXPECT_EQ(head.GetVoice(), -1);
    EXPECT_FALSE(head.IsHidden());
    EXPECT_FALSE(head.IsGrace());
    EXPECT_EQ(head.GetTie(0), nullptr);
    EXPECT_EQ(head.GetTie(1), nullptr);
    // Selecting a head that has no stem is not enough to make it move with a selection.
    head.Select();
    EXPECT_FALSE(head.MovesWithSelection());
}

TEST(NoteChunkTest, AccidentalAlterationsAndSizes)
{
    // An accidental code with its alteration in semitones and the room its sign takes above, below
    // and across.
    struct Case {
        int accidental;
        int alteration;
        int above;
        int below;
        int width;
    };
    // Codes with bit 0x04 set take more width and alter nothing: 0x80 gives 1, but 0x84 gives 0.
    // Bits 0 and 1 do not disturb the alteration, so 0x81 still gives 1, but its size is 0 because
    // sizes are known for exact codes. The unknown 0x50 gives zeros throughout.
    const Case cases[] = {
        { 0, 0, 0, 0, 0 },        { 0x08, 0, 3, 3, 3 },     { 0x20, -1, 4, 2, 3 }, { 0x30, -2, 4, 2, 6 },
        { 0x80, 1, 3, 3, 4 },     { 0xC0, 2, 1, 1, 4 },     { 0x0C, 0, 3, 3, 6 },  { 0x84, 0, 3, 3, 6 },
        { 0x24, 0, 4, 3, 6 },     { 0x34, 0, 4, 3, 8 },     { 0xC4, 0, 1, 1, 6 },  { 0x81, 1, 0, 0, 0 },
        { 0x50, 0, 0, 0, 0 },
    };
    for (const Case& test : cases) {
        EXPECT_EQ(CNoteChunk::AlterationOf(test.accidental), test.alteration) << test.accidental;
        const CNoteChunk::SAccidentalSize size = CNoteChunk::GetAccidentalSize(test.accidental);
        EXPECT_EQ(size.above, test.above) << test.accidental;
        EXPECT_EQ(size.below, test.below) << test.accidental;
        EXPECT_EQ(size.width, test.width) << test.accidental;
    }
    // What counts for the pitch: 0x84 is reduced to no accidental, and 0x83 loses its two low bits
    // and becomes 0x80.
    EXPECT_EQ(CNoteChunk::SoundingAccidental(0x84), 0);
    EXPECT_EQ(CNoteChunk::SoundingAccidental(0x83), 0x80);
}

TEST(NoteChunkTest, NumberedParameters)
{
    CNoteChunk head(1, 0x88000, 0);
    head.SetParamRaw(CNoteChunk::kParamAccidental, CNoteChunk::kFlat);
    head.SetParamRaw(CNoteChunk::kParamPosition, 0x208003);
    head.SetParamRaw(CNoteChunk::kParamVelocity, 100);
    head.SetParamRaw(CNoteChunk::kParamHeadShape, 3);
    EXPECT_EQ(head.GetParam(CNoteChunk::kParamAccidental), CNoteChunk::kFlat);
    EXPECT_EQ(head.GetParam(CNoteChunk::kParamPosition), 0x208003);
    // kParamPosition and kParamPositionOnly read the same stored value, and the line below shows
    // that writing through the second changes it too.
    EXPECT_EQ(head.GetParam(CNoteChunk::kParamPositionOnly), 0x208003);
    EXPECT_EQ(head.GetParam(CNoteChunk::kParamVelocity), 100);
    EXPECT_EQ(head.GetParam(CNoteChunk::kParamHeadShape), 3);
    head.SetParamRaw(CNoteChunk::kParamPositionOnly, 0x88001);
    EXPECT_EQ(head.GetPosition(), 0x88001);
    head.SetParamRaw(CNoteChunk::kParamHeadShape, 9);
    // A shape beyond the last one is held at 5 here, while a record that contains such a shape is
    // refused.
    EXPECT_EQ(head.GetHeadShape(), 5);
    // An unknown parameter number reads as 0 instead of failing.
    EXPECT_EQ(head.GetParam(17), 0);
}

TEST(NoteChunkTest, LedgerLinesAndHeadWidths)
{
    // For a size of 400 the three forms give 3/4, 7/4 and 3/2 of it.
    EXPECT_EQ(CNoteChunk::GetLedgerLineLength(400, 1), 300);
    EXPECT_EQ(CNoteChunk::GetLedgerLineLength(400, 2), 700);
    EXPECT_EQ(CNoteChunk::GetLedgerLineLength(400, 0), 600);
    // The full head is 9/8 of the given size, and the form asked for with true is half of that.
    EXPECT_EQ(CNoteChunk::GetHeadWidth(400, false), 450);
    EXPECT_EQ(CNoteChunk::GetHeadWidth(400, true), 225);
}

TEST(NoteChunkTest, RecognitionProximity)
{
    // Rectangle 100..110 x 200..208: width 10, height 8, centre (105, 204).
    CNoteChunk head(1, 0x88000, 0);
    head.SetRecogRect(CRecogRect(100, 200, 110, 208, 0));
    // A point on one side of the located object, with the result and the squared distance
    // expected.
    struct Case {
        CPoint point;
        int orientation;
        int side;
        bool near;
        int distance;
    };
    // Reach is counted from the edges, distance from the centre. To the right the limit is 110 + 3
    // * 10 = 140, which is 35 from the centre. With orientation 0 a point may lie 9 above the top,
    // at 191: 13 from the centre, doubled to 26. Below it may lie 4 from the bottom, at 212: 8
    // from the centre, squared 64. Orientation 1 swaps above and below.
    const Case cases[] = {
        { CPoint(105, 204), 0, 0, true, 0 },
        { CPoint(140, 204), 0, 0, true, 35 * 35 },
        { CPoint(141, 204), 0, 0, false, 0 },    // beyond three widths right
        { CPoint(70, 204), 0, 1, true, 35 * 35 },
        { CPoint(69, 204), 0, 1, false, 0 },     // beyond three widths left
        { CPoint(105, 191), 0, 0, true, 26 * 26 },  // above, orientation 0: doubled
        { CPoint(105, 190), 0, 0, false, 0 },    // more than 6/5 height above
        { CPoint(105, 212), 0, 0, true, 64 },
        { CPoint(105, 213), 0, 0, false, 0 },    // more than half a height below
        { CPoint(105, 217), 1, 0, true, 26 * 26 },  // below, orientation 1: doubled
        { CPoint(105, 196), 1, 0, true, 64 },
        { CPoint(105, 195), 1, 0, false, 0 },
    };
    for (const Case& test : cases) {
        CNoteChunk::SLocatedPoints located;
        located.points[test.side] = test.point;
        // The point of the other side is put far away, so a match can only come from the side that
        // was asked for.
        located.points[1 - test.side] = CPoint(-1000, -1000);
        located.orientation = test.orientation;
        int distance = -1;
        EXPECT_EQ(head.FindNearPoint(located, test.side, distance), test.near)
            << test.point.x << "," << test.point.y;
        // The distance is checked for matches alone; a caller must not count on it after a false
        // result.
        if (test.near) {
            EXPECT_EQ(distance, test.distance) << test.point.x << "," << test.point.y;
        }
    }
}

// Builds the bytes of a note record field by field. Other tests use fixed offsets into it, so a
// change of layout here has to be followed there.
std::vector<BYTE> NoteChunkTestBody(DWORD tieIn, DWORD tieOut, int version)
{
    ByteBuilder body;
    // The stem's id, the position, the accidental, then the cached step and alteration. The byte
    // 0xFF is read as signed, giving an alteration of -1.
    body.U32(31).U32(0x88004).U8(0x84).U8(37).U8(0xFF);
    // The cached MIDI pitch is part of the record from version 579 on; before that the link count
    // follows at once.
    if (version >= 579)
        body.U8(65);
    // Four links: tie in, tie out, and the two glissando ends, of which the second has id 44.
    // Velocity and head shape come after them.
    body.U16(4).U32(tieIn).U32(tieOut).U32(0).U32(44).U8(100).U8(2);
    // The recognition rectangle is stored as left, right, top, bottom, an order that differs from
    // the constructor's: the bytes 10, 20, 30, 40 are CRecogRect(10, 30, 20, 40, 3).
    body.U16(3).U32(10).U32(20).U32(30).U32(40);
    return body.Get();
}

TEST(NoteChunkTest, RecordReadsAndWritesEveryField)
{
    CNoteChunk head(5, 0, 0);
    ASSERT_TRUE(test::ReadRecordBody(head, MakeKind("note"), 5, 586, NoteChunkTestBody(41, 42, 586)));
    EXPECT_EQ(head.GetPosition(), 0x88004);
    EXPECT_EQ(head.GetAccidental(), 0x84);
    EXPECT_EQ(head.GetCachedStep(), 37);
    EXPECT_EQ(head.GetCachedAlteration(), -1);
    EXPECT_EQ(head.GetCachedMidiPitch(), 65);
    EXPECT_EQ(head.GetVelocity(), 100);
    EXPECT_EQ(head.GetHeadShape(), 2);
    EXPECT_EQ(head.GetRecogRect(), CRecogRect(10, 30, 20, 40, 3));
    // Reading does not look the stem up; its id 31 stays pending until the chunks are linked.
    EXPECT_TRUE(head.IsPendingReference(0, 31));
    // The ties and the glissando are kept by their stored ids.
    EXPECT_TRUE(head.KeepsStoredIds());
    CENFWriter writer;
    head.WriteBody(writer, false);
    // None of the ids has been linked, and still the head must write the same bytes it read, the
    // stored ids included.
    EXPECT_EQ(test::WrittenBytes(writer),
              NoteChunkTestBody(41, 42, 586));
}

TEST(NoteChunkTest, MidiPitchIsReadFromVersion579)
{
    CNoteChunk old(5, 0, 0);
    bool atEnd = false;
    ASSERT_TRUE(test::ReadRecordBody(old, MakeKind("note"), 5, 578, NoteChunkTestBody(0, 0, 578), &atEnd));
    // The reader must use up the body exactly. Taking a pitch byte from a version 578 record would
    // shift every field after it.
    EXPECT_TRUE(atEnd);
    // The record has no pitch, and -1 marks the cache as not filled.
    EXPECT_EQ(old.GetCachedMidiPitch(), -1);
    EXPECT_EQ(old.GetVelocity(), 100);
    CNoteChunk current(6, 0, 0);
    ASSERT_TRUE(test::ReadRecordBody(current, MakeKind("note"), 6, 579, NoteChunkTestBody(0, 0, 579), &atEnd));
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(current.GetCachedMidiPitch(), 65);
}

TEST(NoteChunkTest, CorruptRecords)
{
    // A head tied to itself.
    CNoteChunk selfTied(5, 0, 0);
    // Tie in and tie out name the same span, 41, which would make the head its own neighbour.
    EXPECT_FALSE(test::ReadRecordBody(selfTied, MakeKind("note"), 5, 586, NoteChunkTestBody(41, 41, 586)));
    // Five links, a head shape beyond the palette, a body cut short.
    ByteBuilder fiveLinks;
    // The body is complete and its count matches the five ids that follow, so the count itself is
    // what has to be refused.
    fiveLinks.U32(31).U32(0x88004).U8(0).U8(0).U8(0).U8(60).U16(5).U32(0).U32(0).U32(0).U32(0).U32(0);
    fiveLinks.U8(85).U8(0).U16(0xFFFF);
    CNoteChunk tooMany(6, 0, 0);
    EXPECT_FALSE(test::ReadRecordBody(tooMany, MakeKind("note"), 6, 586, fiveLinks.Get()));
    std::vector<BYTE> shape = NoteChunkTestBody(0, 0, 586);
    // Byte 31 is the head shape: 8 bytes of ids and position, 4 single bytes, the count, 16 bytes
    // of links and the velocity come before it. 6 is the first value past the last shape, 5.
    shape[31] = 6;
    CNoteChunk badShape(7, 0, 0);
    EXPECT_FALSE(test::ReadRecordBody(badShape, MakeKind("note"), 7, 586, shape));
    std::vector<BYTE> cut = NoteChunkTestBody(0, 0, 586);
    // The links begin at byte 14, so a cut at 20 falls in the middle of the second one.
    cut.resize(20);
    CNoteChunk shortBody(8, 0, 0);
    EXPECT_FALSE(test::ReadRecordBody(shortBody, MakeKind("note"), 8, 586, cut));
}

TEST(NoteChunkTest, PendingTieIdsAreWrittenUntilLinked)
{
    // Spans outlive the heads that point at them.
    NoteChunkTestSpan tie(80);
    CNoteChunk head(5, 0x88000, 0);
    EXPECT_FALSE(head.KeepsStoredIds());
    // The flag true stands for the tie in, false for the tie out.
    head.SetPendingTieId(true, 70);
    head.SetPendingTieId(false, 71);
    EXPECT_TRUE(head.IsPendingReference(1, 70));
    EXPECT_TRUE(head.IsPendingReference(1, 71));
    CNoteChunk next(6, 0x88000, 0);
    // Linking the tie out replaces the pending id 71, while the tie in keeps waiting for 70.
    ASSERT_TRUE(tie.Join(head, next));
    EXPECT_FALSE(head.IsPendingReference(1, 71));
    CENFWriter writer;
    head.WriteBody(writer, false);
    const std::vector<BYTE> written = test::WrittenBytes(writer);
    // 34 bytes is a record without a recognition rectangle: 32 up to the head shape, then one
    // two-byte field.
    ASSERT_EQ(written.size(), 34u);
    // Tie in, then tie out, after stem, position, four bytes and the count.
    EXPECT_EQ(std::vector<BYTE>(written.begin() + 14, written.begin() + 22),
              ByteBuilder().U32(70).U32(80).Get());
}

TEST(NoteChunkTest, TieChainsNeverCloseACircle)
{
    // The spans are declared before the heads and therefore outlive them, as a head reports to its
    // ties when it is destroyed.
    NoteChunkTestSpan ab(11);
    NoteChunkTestSpan bc(12);
    NoteChunkTestSpan ca(13);
    NoteChunkTestSpan aa(14);
    CNoteChunk a(1, 0x88000, 0);
    CNoteChunk b(2, 0x88000, 0);
    CNoteChunk c(3, 0x88000, 0);
    ASSERT_TRUE(ab.Join(a, b));
    ASSERT_TRUE(bc.Join(b, c));
    EXPECT_EQ(a.GetTiedTo(), &b);
    EXPECT_EQ(c.GetTiedFrom(), &b);
    EXPECT_EQ(c.GetChainStart(), &a);
    // The second argument picks the direction: 1 looks forward along the ties, -1 backward and 0
    // both ways. From a the head c lies ahead, so -1 does not find it.
    EXPECT_TRUE(a.ChainContains(c, 0));
    EXPECT_TRUE(a.ChainContains(c, 1));
    EXPECT_FALSE(a.ChainContains(c, -1));
    EXPECT_TRUE(c.ChainContains(a, -1));
    // c back to a would close the chain; a to itself too.
    EXPECT_FALSE(ca.Join(c, a));
    // The refused tie has left no trace on either head.
    EXPECT_EQ(c.GetTieOut(), nullptr);
    EXPECT_EQ(a.GetTieIn(), nullptr);
    EXPECT_FALSE(aa.Join(a, a));
    // The refusal has to come from Join's first SetTie. Had that one been accepted, the rollback
    // would have cleared a's outgoing tie, and ab would be lost.
    EXPECT_EQ(a.GetTieOut(), &ab);
    EXPECT_EQ(a.GetChainStart(), &a);
}

TEST(NoteChunkTest, ChainStartEndsOnCircularLinks)
{
    // Damaged links can close a circle no edit would: head i is tied from
    // head i + 1, and the last head from the target (none: -1). The walk
    // back from any head ends on the last head before it meets one it
    // passed, whatever the length of the circle and where it is entered.
    for (int count = 1; count <= 9; ++count) {
        for (int target = -1; target < count; ++target) {
            SCOPED_TRACE(testing::Message() << count << " heads, the last tied from " << target);
            // Declared before the heads, so the heads are destroyed first and can still report to
            // their ties.
            std::vector<std::unique_ptr<NoteChunkTestSpan>> ties;
            std::vector<std::unique_ptr<CNoteChunk>> heads;
            for (int index = 0; index < count; ++index)
                heads.push_back(std::make_unique<CNoteChunk>(static_cast<DWORD>(index + 1), 0x88000, 0));
            for (int index = 0; index < count; ++index) {
                ties.push_back(std::make_unique<NoteChunkTestSpan>(static_cast<DWORD>(100 + index)));
                ties.back()->end = heads[static_cast<std::size_t>(index)].get();
                ties.back()->start = index + 1 < count ? heads[static_cast<std::size_t>(index + 1)].get() : nullptr;
                // Set while the chain is still open, because SetTie refuses a tie that closes a
                // circle.
                ASSERT_TRUE(heads[static_cast<std::size_t>(index)]->SetTie(ties.back().get(), true));
            }
            // The circle is closed behind the heads' backs, by changing the span after it was
            // accepted.
            ties.back()->start = target >= 0 ? heads[static_cast<std::size_t>(target)].get() : nullptr;
            for (int from = 0; from < count; ++from) {
                // With 5 heads and target 1, the walk from head 3 goes 3, 4, 1, 2 and would meet 3
                // again, so it ends on 2, which is from - 1. If the target is the starting head or
                // a later one, the walk meets a passed head right after the last, and it ends on
                // count - 1, as it does with no target.
                const int expected = target >= 0 && target < from ? from - 1 : count - 1;
                EXPECT_EQ(heads[static_cast<std::size_t>(from)]->GetChainStart(),
                          heads[static_cast<std::size_t>(expected)].get())
                    << "from head " << from;
            }
        }
    }
}

TEST(NoteChunkTest, DestroyedHeadIsForgottenByItsSpans)
{
    NoteChunkTestSpan tie(11);
    NoteChunkTestSpan glissando(12);
    CNoteChunk next(2, 0x88000, 0);
    {
        // The inner block destroys this head while the spans and the other head are still alive.
        CNoteChunk head(1, 0x88000, 0);
        ASSERT_TRUE(tie.Join(head, next));
        glissando.start = &head;
        glissando.end = &head;
        // The glissando is attached at both of its ends to the same head, to see whether it hears
        // of the destruction once or twice.
        head.SetGlissando(&glissando, false);
        head.SetGlissando(&glissando, true);
    }
    EXPECT_EQ(tie.start, nullptr);
    // Only the end that pointed at the destroyed head is cleared; the other head keeps its place
    // in the tie.
    EXPECT_EQ(tie.end, &next);
    // One report is enough, since a single ForgetNote clears both ends.
    ASSERT_EQ(glissando.forgotten.size(), 1u);
    EXPECT_EQ(tie.forgotten.size(), 1u);
}

} // namespace
} // namespace ov
