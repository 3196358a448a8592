/*
 * Checks how a single old-format record is read from raw bytes and what its accessors derive from
 * the fields. The table-driven tests build a record with OldScoreFileBuilder, read it through
 * ReadOldRecordCase and pass the filled record to the lambda of the case, so a layout is pinned by
 * its field values and by the reader ending exactly at the last byte. Later tests set fields by
 * hand on a record whose reader has no data and call the accessors alone. The slur tests run
 * ComputeSlurControls directly, then compare it with what a version 265 slur receives on reading.
 */
#include "Score/OldFiles/ENFOldRecord.h"

#include "Score/OldFiles/OldScoreFileBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>

namespace ov {
namespace {

using test::OldRecordPlan;
using test::OldScoreFileBuilder;

// The version drives both sides: the builder lays out the head by it and the reader is opened with
// it. The body bytes in the plan are written as they stand, so they have to be spelled out for
// that version by hand.
struct OldRecordCase {
    const char* name;
    int version;
    OldRecordPlan plan;
    std::function<void(const CENFOldRecord&)> check;
};

// Reads the one record at 300 dots per inch; the reader must end where the
// record does.
void ReadOldRecordCase(const OldRecordCase& test, int resolution = 300)
{
    SCOPED_TRACE(test.name);
    test::ByteBuilder bytes;
    OldScoreFileBuilder(test.version).Record(bytes, test.plan);
    // A lone record has no file header in front of it, so the version has to be handed to the
    // reader here.
    auto reader = test::ReaderOf(bytes.Get(), static_cast<WORD>(test.version));
    CENFOldRecord record(*reader);
    // Read returns the count byte of the head, which is 1 unless the plan sets another. Before
    // version 285 this comparison holds just for counts below 128.
    EXPECT_EQ(record.Read(resolution), test.plan.count);
    EXPECT_FALSE(reader->IsCorrupt());
    // Bytes left over mean that the layout read was shorter than the one written; a layout read
    // too long runs out of data and shows up in the corruption check instead.
    EXPECT_EQ(reader->GetRemaining(), 0);
    test.check(record);
}

// The rectangle is fixed at 30, 60, 90, 120 dots; for kinds ending in '^' or '~' the builder
// leaves it out of the bytes.
OldRecordPlan OldPlan(const char* kind, std::vector<BYTE> body)
{
    OldRecordPlan plan = test::OldRecordOf(kind, 30, 60, 90, 120);
    plan.body = std::move(body);
    return plan;
}

TEST(ENFOldRecordTest, HeadsFollowTheirVersion)
{
    OldRecordPlan plan = OldPlan("send", {});
    plan.originX = 7;
    // The top bit of 0x85 tells the two head layouts apart: from 285 the byte counts whole as 133,
    // before that it yields 0x85 & 0x7F = 5.
    plan.count = 0x85;
    plan.flags = 2;
    const std::vector<OldRecordCase> cases = {
        { "from 285: count, flags, scaled origin, rectangle", 285, plan,
          [](const CENFOldRecord& record) {
              EXPECT_EQ(record.kind, MakeKind("send"));
              EXPECT_EQ(record.flags, 2);
              EXPECT_TRUE(record.IsHidden());
              // The product is formed before the division, so 7 dots give 64008 / 300 = 213 with
              // the fraction dropped; dividing first would give 7 * 30 = 210.
              EXPECT_EQ(record.originX, 7 * 9144 / 300);
              EXPECT_EQ(record.rect, CRect(30 * 9144 / 300, 60 * 9144 / 300, 90 * 9144 / 300, 120 * 9144 / 300));
          } },
    };
    for (const OldRecordCase& test : cases)
        ReadOldRecordCase(test);

    // Before 285 the count keeps its low seven bits and the origin is taken
    // unscaled; there are no flags.
    OldRecordPlan early = plan;
    early.count = 0x85;
    // This record is read by hand because ReadOldRecordCase expects the planned count to come
    // back, while here 0x85 comes back as 5.
    test::ByteBuilder bytes;
    OldScoreFileBuilder(284).Record(bytes, early);
    auto reader = test::ReaderOf(bytes.Get(), 284);
    CENFOldRecord record(*reader);
    EXPECT_EQ(record.Read(300), 5);
    EXPECT_EQ(record.originX, 7);
    EXPECT_EQ(record.flags, 0);
    EXPECT_EQ(reader->GetRemaining(), 0);
}

TEST(ENFOldRecordTest, KindsEndingInCaretOrTildeCarryNoRectangle)
{
    OldRecordPlan plan = OldPlan("bea~", { 0, 9, 0, 0 });
    ReadOldRecordCase({ "bea~", 290, plan, [](const CENFOldRecord& record) {
                           // The plan still holds 30, 60, 90, 120, but the builder does not write
                           // them for this kind, so the rectangle stays empty. A reader that
                           // expected one would need eight bytes where just the four of the body
                           // follow.
                           EXPECT_EQ(record.rect, CRect());
                           EXPECT_EQ(record.spanId, 9);
                       } });
}

TEST(ENFOldRecordTest, BodiesFollowTheirVersion)
{
    // 9144 / 4 is exactly 2286, so the scaled values in these cases carry no rounding and can be
    // written as multiples of scale.
    const int scale = 9144 / 4; // at 4 dots per inch
    // Words in the bodies stand high byte first, so { 1, 2 } is 258. Different numbers in
    // neighbouring fields make a swap of two fields visible.
    const std::vector<OldRecordCase> cases = {
        { "ped~ before 275 is a ped^", 274, OldPlan("ped~", { 0, 5, 7, 9, 0xFF, 0xFE }),
          [](const CENFOldRecord& record) {
              // The offset comes last in this layout: 0xFF 0xFE is read as a signed -2 and scaled
              // to -4572. The kind itself is rewritten, so users of the record meet 'ped^' for
              // both layouts.
              EXPECT_EQ(record.kind, MakeKind("ped^"));
              EXPECT_EQ(record.spanId, 5);
              EXPECT_EQ(record.paramB, 7);
              EXPECT_EQ(record.value, 9);
              EXPECT_EQ(record.paramA, -2 * scale);
          } },
        { "ped^ from 275", 275, OldPlan("ped^", { 0xFF, 0xFF, 0, 5, 0, 7, 9 }),
          [](const CENFOldRecord& record) {
              // From 275 the offset moves to the front and the paramB field grows to two bytes;
              // 0xFF 0xFF is -1 dot, hence -2286.
              EXPECT_EQ(record.paramA, -scale);
              EXPECT_EQ(record.spanId, 5);
              EXPECT_EQ(record.paramB, 7);
              EXPECT_EQ(record.value, 9);
          } },
        { "slur with its voice from 291", 291,
          OldPlan("slur", { 0, 4, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 0, 0, 0, 0, 6 }),
          [](const CENFOldRecord& record) {
              EXPECT_EQ(record.spanId, 4);
              // After the span id and one more byte come eight words as x, y pairs: 1 and 2 become
              // the point (2286, 4572), and 7 and 8 the last point.
              EXPECT_EQ(record.points[0], (SOldPoint{ scale, 2 * scale }));
              EXPECT_EQ(record.points[3], (SOldPoint{ 7 * scale, 8 * scale }));
              EXPECT_EQ(record.voice, 6);
              // The field keeps the stored 6 while Voice() turns it into 2, so the two cannot be
              // used in place of each other.
              EXPECT_EQ(record.Voice(), 2);
          } },
        { "slur before 291 has no voice", 290,
          OldPlan("slur", { 0, 4, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 0, 0, 0 }),
          [](const CENFOldRecord& record) {
              // The body ends four bytes after the points, so no voice is read; the field holds -1
              // and Voice() hands that on unchanged.
              EXPECT_EQ(record.voice, -1);
              EXPECT_EQ(record.Voice(), -1);
          } },
        { "slur from 295 skips one more byte", 295,
          OldPlan("slu-", { 0, 4, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 0, 0, 0, 0, 1, 0 }),
          [](const CENFOldRecord& record) { EXPECT_EQ(record.voice, 1); } },
        { "tie with its voice from 294", 294,
          OldPlan("tieb", { 0, 4, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 0, 0, 0, 0xFF, 0xFF }),
          [](const CENFOldRecord& record) { EXPECT_EQ(record.voice, -1); } },
        { "tie before 294 has no voice", 293,
          OldPlan("tie-", { 0, 4, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 0, 0, 0 }),
          [](const CENFOldRecord& record) { EXPECT_EQ(record.voice, -1); } },
        { "stem before 273", 272, OldPlan("stem", { 4, 1, 8, 5, 0, 0xC0, 0, 0, 0 }),
          [](const CENFOldRecord& record) {
              EXPECT_EQ(record.duration, 4);
              EXPECT_EQ(record.durationArg, 1);
              // The third body byte decides this: 8 is a stem up, and 0, as in the next case,
              // makes the record a rest.
              EXPECT_TRUE(record.IsStemUp());
              EXPECT_FALSE(record.IsRest());
              EXPECT_EQ(record.voice, 5);
              EXPECT_EQ(record.articA, 0xC0);
          } },
        { "stem from 273", 273, OldPlan("stem", { 4, 1, 0, 5, 0, 1, 2, 3, 4, 5, 6, 0 }),
          [](const CENFOldRecord& record) {
              EXPECT_TRUE(record.IsRest());
              // From the sixth byte on, the values 1 to 6 belong to articA, articB, articC,
              // articD, fermata and articE. The fermata lies between articD and articE, not after
              // them.
              EXPECT_EQ(record.articB, 2);
              EXPECT_EQ(record.articC, 3);
              EXPECT_EQ(record.articD, 4);
              EXPECT_EQ(record.fermata, 5);
              EXPECT_EQ(record.articE, 6);
          } },
        { "stem from 289, 293 and 296", 296,
          OldPlan("stem", { 4, 1, 8, 200, 0, 1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0 }),
          [](const CENFOldRecord& record) {
              // The voice byte is unsigned, since 200 does not turn into -56. Nine bytes follow
              // articE and must be consumed: one from 273, three from 289, one from 293 and four
              // from 296.
              EXPECT_EQ(record.voice, 200);
              EXPECT_EQ(record.articE, 6);
          } },
        { "acct before 278 has a byte value", 277, OldPlan("acct", { 0, 3, 0, 9, 17 }),
          [](const CENFOldRecord& record) {
              EXPECT_EQ(record.spanId, 3);
              EXPECT_EQ(record.extent, 9);
              // Just one byte is left for the value here, while the next case has two: { 1, 2 }
              // gives 258.
              EXPECT_EQ(record.value, 17);
              EXPECT_EQ(record.voice, -1);
          } },
        { "cres from 291", 291, OldPlan("cres", { 0, 3, 0, 9, 1, 2, 0, 0, 0, 2 }),
          [](const CENFOldRecord& record) {
              EXPECT_EQ(record.value, 258);
              // Two bytes lie between the value and the voice; taking them for the voice would
              // give 0 instead of 2.
              EXPECT_EQ(record.voice, 2);
          } },
        { "ritt from 297", 297, OldPlan("ritt", { 0, 3, 0, 9, 0, 1, 0, 0 }),
          [](const CENFOldRecord& record) { EXPECT_EQ(record.voice, -1); } },
        { "cre^ from 291", 291, OldPlan("cre^", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3 }),
          [](const CENFOldRecord& record) { EXPECT_EQ(record.voice, 3); } },
        { "all^ before 278", 277, OldPlan("all^", { 0, 0, 0, 0, 0, 0, 0 }),
          [](const CENFOldRecord& record) { EXPECT_EQ(record.voice, -1); } },
        { "arpg from 299", 299, OldPlan("arpg", { 0, 2, 3, 4, 1, 7 }),
          [](const CENFOldRecord& record) {
              EXPECT_EQ(record.paramA, 3);
              EXPECT_EQ(record.paramB, 4);
              EXPECT_EQ(record.otherHand, 1);
              EXPECT_EQ(record.arpeggioKind, 7);
          } },
        { "beam before 280", 279, OldPlan("beam", { 0, 2, 0, 0 }),
          [](const CENFOldRecord& record) { EXPECT_EQ(record.paramA, 0); } },
        { "beam from 280", 280, OldPlan("beam", { 0, 2, 0, 0, 0, 1, 0, 2 }),
          [scale](const CENFOldRecord& record) {
              EXPECT_EQ(record.paramA, scale);
              EXPECT_EQ(record.paramB, 2 * scale);
          } },
        { "barl", 290, test::OldBarline(5, 134, 0x12, 2),
          [](const CENFOldRecord& record) {
              // OldBarline puts 134 into the value and 0x12 and 2 into the two numbers. The 0x10
              // in 0x12 is the ending flag, and the rest, 2, is the first ending.
              EXPECT_EQ(record.BarlineKind(), 4);
              EXPECT_TRUE(record.HasEndingFlag());
              // Two endings starting at 2 are endings 2 and 3, which set bits 1 and 2: 2 + 4 = 6.
              EXPECT_EQ(record.EndingMask(), 6u);
          } },
        { "clef", 290, OldPlan("clef", { 0x82, 0 }),
          [](const CENFOldRecord& record) {
              // The byte 0x82 holds two facts: 0x80 marks the clef as standing inside a measure,
              // and the remaining 2 is its kind.
              EXPECT_EQ(record.ClefKind(), 2);
              EXPECT_TRUE(record.IsMidMeasureClef());
          } },
        { "dyna from 291", 291, OldPlan("dyna", { 0, 8, 3, 0, 0, 1 }),
          [](const CENFOldRecord& record) {
              EXPECT_EQ(record.spanId, 8);
              EXPECT_EQ(record.value, 3);
              EXPECT_EQ(record.voice, 1);
          } },
        { "dyn- before 290", 289, OldPlan("dyn-", { 0, 0, 0 }),
          [](const CENFOldRecord& record) { EXPECT_EQ(record.voice, -1); } },
        { "grcn before 266", 265, OldPlan("grcn", { 0, 0, 0, 0, 0, 0 }),
          [](const CENFOldRecord& record) { EXPECT_EQ(record.poolOffset, 0); } },
        { "vrte from 266", 266, OldPlan("vrte", { 0, 0, 0, 0, 0, 0, 0, 12 }),
          [](const CENFOldRecord& record) { EXPECT_EQ(record.poolOffset, 12); } },
        { "kysg with flats", 290, OldPlan("kysg", { 0, 0, 0, 0, 16, 3, 0 }),
          [](const CENFOldRecord& record) {
              // Kind() translates the fifth body byte: 16 gives 128 here, and 8 gives 32 in the
              // next case. The count is the byte after it.
              EXPECT_EQ(record.Kind(), 128);
              EXPECT_EQ(record.number, 3);
          } },
        { "kysg with sharps", 290, OldPlan("kysg", { 0, 0, 0, 0, 8, 2, 0 }),
          [](const CENFOldRecord& record) { EXPECT_EQ(record.Kind(), 32); } },
        { "not~ before 274", 273, OldPlan("not~", { 0, 0x82, 0, 0, 5, 0 }),
          [](const CENFOldRecord& record) {
              // The top bit of the step byte moves to the top of a 16-bit code and the low bits
              // stay: 0x82 becomes 0x8002, and 0x80 below becomes 0x8000.
              EXPECT_EQ(record.HeadStepCode(), 0x8002);
              EXPECT_EQ(record.Kind(), 5);
          } },
        { "not~ from 290", 290, OldPlan("not~", { 0, 0x80, 0, 0, 5, 0, 0, 0, 0 }),
          [](const CENFOldRecord& record) { EXPECT_EQ(record.HeadStepCode(), 0x8000); } },
        { "pedd before 275", 274, OldPlan("pedd", { 0, 1, 6, 2 }),
          [](const CENFOldRecord& record) {
              // The extent is one byte before 275 and a word from then on, where { 1, 6 } reads as
              // 256 + 6 = 262.
              EXPECT_EQ(record.extent, 6);
              EXPECT_EQ(record.value, 2);
          } },
        { "pedd from 275", 275, OldPlan("pedd", { 0, 1, 1, 6, 2 }),
          [](const CENFOldRecord& record) { EXPECT_EQ(record.extent, 262); } },
        { "temk", 290, OldPlan("temk", { 1, 4, 0, 120 }),
          [](const CENFOldRecord& record) {
              EXPECT_EQ(record.paramA, 0x104);
              EXPECT_EQ(record.paramB, 120);
          } },
        { "temp from 290", 290, OldPlan("temp", { 3, 0, 0, 0, 0, 0 }),
          [](const CENFOldRecord& record) { EXPECT_EQ(record.value, 3); } },
        { "text", 290, OldPlan("text", { 0, 20, 0, 0 }),
          [](const CENFOldRecord& record) { EXPECT_EQ(record.poolOffset, 20); } },
        { "tmsg", 290, OldPlan("tmsg", { 0, 0, 3, 4 }),
          [](const CENFOldRecord& record) {
              EXPECT_EQ(record.number, 3);
              EXPECT_EQ(record.number2, 4);
          } },
        { "tril from 292", 292, OldPlan("tril", { 0, 1, 4, 0, 0, 2 }),
          [](const CENFOldRecord& record) {
              EXPECT_EQ(record.Kind(), 32);
              EXPECT_EQ(record.voice, 2);
          } },
        { "tri- before 291", 290, OldPlan("tri-", { 0, 0, 0 }),
          [](const CENFOldRecord& record) { EXPECT_EQ(record.voice, -1); } },
        { "tupl from 280", 280, OldPlan("tupl", { 0, 1, 0, 0, 0, 0, 0, 0, 3, 2, 0, 0, 0, 0 }),
          [](const CENFOldRecord& record) {
              int n = 0;
              int m = 0;
              CString text;
              record.TupletText(n, m, text);
              // The two numbers are the ninth and tenth body bytes from 280. As 3 and 2 are a
              // usual pair, the text is "3" and not "3:2".
              EXPECT_EQ(n, 3);
              EXPECT_EQ(m, 2);
              EXPECT_EQ(text, CString("3"));
          } },
        { "tup~", 290, OldPlan("tup~", { 0, 1, 0, 0, 0, 0, 0, 0 }),
          [](const CENFOldRecord& record) { EXPECT_EQ(record.spanId, 1); } },
        { "guch with two values", 290,
          OldPlan("guch", { 1, 2, 0, 2, 'C', 'm', 0, 0, 0, 0, 0x25, 9, 0xFF, 0xFE, 0, 3 }),
          [](const CENFOldRecord& record) {
              EXPECT_EQ(record.chord[0], 1);
              // The file stores each name field with its length in front, but the chord array does
              // not keep the length: the characters of the first field begin directly at index 2.
              EXPECT_EQ(record.chord[2], 'C');
              EXPECT_EQ(record.chord[3], 'm');
              EXPECT_EQ(record.chord[22], 0x25);
              EXPECT_EQ(record.chord[23], 9);
              short first = 0;
              short second = 0;
              // The values are kept in the byte order of the machine, although the file has the
              // high byte first, so they are copied out as short; memcpy also avoids reading a
              // short through a BYTE pointer.
              std::memcpy(&first, record.chord.data() + 24, 2);
              std::memcpy(&second, record.chord.data() + 26, 2);
              EXPECT_EQ(first, -2);
              EXPECT_EQ(second, 3);
          } },
        { "a kind outside the table has no body", 290, OldPlan("xxxx", {}),
          [](const CENFOldRecord& record) { EXPECT_EQ(record.value, 0); } },
    };
    for (const OldRecordCase& test : cases)
        ReadOldRecordCase(test, 4);
}

// The low digit of number is the first ending and number2 is how many endings follow from there,
// ending 1 being bit 0. Both are set directly, so the reader needs no data.
TEST(ENFOldRecordTest, EndingMaskSetsTheBitsOfItsEndings)
{
    struct Case {
        int number;
        int number2;
        DWORD mask;
    };
    // A zero in either number gives an empty mask, and 0x13 counts as 3 because its 0x10 is a
    // flag. With 15 and 20 the bits run from 14 to 33 and wrap at 32, so bits 14 to 31 and then 0
    // and 1 are set: 0xFFFFC003.
    const Case cases[] = {
        { 2, 2, 6 }, { 0, 3, 0 }, { 1, 0, 0 }, { 1, 1, 1 }, { 0x13, 1, 4 }, { 15, 20, 0xFFFFC003 },
    };
    for (const Case& test : cases) {
        CENFReader reader(nullptr, 0, nullptr);
        CENFOldRecord record(reader);
        record.kind = MakeKind("barl");
        record.number = test.number;
        record.number2 = test.number2;
        EXPECT_EQ(record.EndingMask(), test.mask) << test.number << " " << test.number2;
    }
}

TEST(ENFOldRecordTest, BarlineKindsFollowTheirTable)
{
    // Values without a row of their own, such as 130 and 0, come out as kind 1.
    const std::pair<int, int> cases[] = { { 131, 2 }, { 146, 2 }, { 132, 3 }, { 133, 3 }, { 142, 3 }, { 134, 4 },
                                          { 136, 4 }, { 143, 4 }, { 135, 5 }, { 137, 5 }, { 144, 5 }, { 138, 6 },
                                          { 139, 6 }, { 140, 6 }, { 145, 6 }, { 130, 1 }, { 0, 1 } };
    CENFReader reader(nullptr, 0, nullptr);
    CENFOldRecord record(reader);
    for (const auto& test : cases) {
        // The kind has to be set again in each round, because the second half of the loop leaves
        // the shared record as 'sbeg'.
        record.kind = MakeKind("barl");
        record.value = test.first;
        EXPECT_EQ(record.BarlineKind(), test.second) << test.first;
        record.kind = MakeKind("sbeg");
        // The value is still the one of the round, for example 134, yet a record that is not a
        // 'barl' reports 1.
        EXPECT_EQ(record.BarlineKind(), 1);
    }
}

TEST(ENFOldRecordTest, FermataArticulationsAndTrillKinds)
{
    CENFReader reader(nullptr, 0, nullptr);
    CENFOldRecord record(reader);
    // Bit 1 says that there is a fermata and bit 0 chooses the side: 3 gives 1 and 2 gives 255,
    // while 1 without bit 1 gives 0.
    const std::pair<int, int> fermatas[] = { { 3, 1 }, { 2, 255 }, { 1, 0 }, { 0, 0 } };
    for (const auto& test : fermatas) {
        record.fermata = test.first;
        EXPECT_EQ(record.Fermata(), test.second);
    }

    // The marks are two-bit pairs with the same code as the fermata above: both bits of 0x0C give
    // 1, the upper bit alone in 0x80 and 0x02 gives 255, and the lower bit alone in 0x10 gives 0.
    record.articA = 0x80 | 0x0C | 0x02 | 0x10; // 0: below, 1: above, 2: below, 4: none
    record.articD = 0xC0;
    record.articB = 0x80;
    record.articC = 0x40;
    record.articE = 0x0D;
    record.fermata = 0x40;
    std::array<BYTE, CENFOldRecord::kArticulationEntries> entries{};
    record.Articulations(entries);
    const std::array<BYTE, CENFOldRecord::kArticulationEntries> expected = { 255, 1, 255, 1, 0, 255, 0, 5, 254 };
    EXPECT_EQ(entries, expected);
    // The last entry comes from the high bits of the fermata field and has a code of its own: 0x40
    // gave 254, and 0x80 gives 255.
    record.fermata = 0x80;
    record.Articulations(entries);
    EXPECT_EQ(entries[8], 255);

    record.kind = MakeKind("tril");
    record.keyKind = 77;
    // The value 3 has no translation of its own, so Kind() falls back to keyKind, set to 77 to be
    // recognizable.
    const std::pair<int, int> trills[] = { { 1, 0 }, { 2, 128 }, { 4, 32 }, { 6, 8 }, { 3, 77 } };
    for (const auto& test : trills) {
        record.value = test.first;
        EXPECT_EQ(record.Kind(), test.second);
    }
}

TEST(ENFOldRecordTest, TupletTexts)
{
    const struct {
        int n;
        int m;
        // The first six pairs show their first number alone. Other pairs show both, so 3 with 4
        // must not be shortened to "3", which already stands for 3 with 2.
        const char* text;
    } cases[] = { { 2, 3, "2" }, { 3, 2, "3" }, { 4, 3, "4" }, { 5, 4, "5" },
                  { 6, 4, "6" }, { 7, 2, "7" }, { 3, 4, "3:4" }, { 2, 2, "2:2" } };
    CENFReader reader(nullptr, 0, nullptr);
    CENFOldRecord record(reader);
    for (const auto& test : cases) {
        record.paramA = test.n;
        record.paramB = test.m;
        int n = 0;
        int m = 0;
        CString text;
        record.TupletText(n, m, text);
        EXPECT_EQ(text, CString(test.text));
        EXPECT_EQ(n, test.n);
        EXPECT_EQ(m, test.m);
    }
}

TEST(ENFOldRecordTest, SlurControlPoints)
{
    struct Case {
        const char* name;
        SOldPoint a;
        SOldPoint b;
        bool tie;
        SOldPoint first;
        SOldPoint second;
    };
    // Control points are computed in fractions and then cut to whole units, so they need not
    // mirror each other: the tie of length 200 has 36 and 163, not 36 and 164.
    const Case cases[] = {
        { "slur", { 0, 0 }, { 1000, 0 }, false, { 65, -52 }, { 935, -52 } },
        { "tie", { 0, 0 }, { 200, 0 }, true, { 36, -29 }, { 163, -29 } },
        { "short slur at the cap, bulge rounded", { 0, 0 }, { 4, 0 }, false, { 1, -1 }, { 3, -1 } },
        { "backward slur, bulge truncated", { 0, 0 }, { -4, 0 }, false, { -1, 0 }, { -3, 0 } },
    };
    for (const Case& test : cases) {
        // The inner points start as (9, 9) to show that they are pure output; the end points must
        // come back unchanged.
        SOldSlurSegment segment = { test.a, SOldPoint{ 9, 9 }, SOldPoint{ 9, 9 }, test.b };
        EXPECT_TRUE(ComputeSlurControls(segment, test.tie)) << test.name;
        EXPECT_EQ(segment[1], test.first) << test.name;
        EXPECT_EQ(segment[2], test.second) << test.name;
        EXPECT_EQ(segment[0], test.a);
        EXPECT_EQ(segment[3], test.b);
    }
    // Coinciding end points give the curve no direction. The function then returns false and
    // leaves the control points as they were, so a caller keeps what it had.
    SOldSlurSegment same = { SOldPoint{ 5, 5 }, SOldPoint{ 1, 2 }, SOldPoint{ 3, 4 }, SOldPoint{ 5, 5 } };
    const SOldSlurSegment before = same;
    EXPECT_FALSE(ComputeSlurControls(same, false));
    EXPECT_EQ(same, before);
}

TEST(ENFOldRecordTest, SlursBefore266GetNewControlPointsInFullWidth)
{
    // At one dot per inch the points lie far beyond 16 bits.
    OldRecordPlan plan = test::OldRecordOf("slur", 0, 0, 20000, 100);
    plan.body = { 0, 1, 0 };
    // These are four x, y pairs: the start, two control points at zero, and the end at (20000, 0).
    // As the stored control points are zero, other values in the record must have been computed.
    for (int value : { 0, 0, 0, 0, 0, 0, 20000, 0 })
        plan.body.insert(plan.body.end(), { static_cast<BYTE>(value >> 8), static_cast<BYTE>(value & 0xFF) });
    plan.body.insert(plan.body.end(), { 0, 0, 0, 0 });
    test::ByteBuilder bytes;
    OldScoreFileBuilder(265).Record(bytes, plan);
    auto reader = test::ReaderOf(bytes.Get(), 265);
    CENFOldRecord record(*reader);
    record.Read(1);
    EXPECT_EQ(reader->GetRemaining(), 0);
    // S = (0, 0) lies on the top edge: an upper slur, run from E to S.
    const SOldPoint start{ 0, 0 };
    // 20000 * 9144 is 182880000, which fits a 32-bit int but not a 16-bit one.
    const SOldPoint end{ 20000 * 9144, 0 };
    SOldSlurSegment expected = { end, SOldPoint{}, SOldPoint{}, start };
    ASSERT_TRUE(ComputeSlurControls(expected, false));
    EXPECT_EQ(record.points[0], start);
    // The curve was computed from end to start, while the record keeps its points from start to
    // end, so the two control points change places.
    EXPECT_EQ(record.points[1], expected[2]);
    EXPECT_EQ(record.points[2], expected[1]);
    EXPECT_EQ(record.points[3], end);
    // A control point cut to 16 bits on its way could not exceed 0x7FFF, which is 32767.
    EXPECT_GT(record.points[2].x, 0x7FFF);
}

} // namespace
} // namespace ov
