// The clef's record (the measure-chunk body, kind, hidden flag and the
// string pitches from version 585) and the clef tables: reference values,
// glyphs, commands, key-signature steps and tablature tunings.

#include "Score/Chunks/ClefChunk.h"

#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;

// Feeds a hand-built body to a clef through the shared record reader, so the tests can vary
// version and bytes without writing a record head. The read and write tests fix the byte order:
// measure id, position, kind, hidden flag and, from 585, a count with one byte per string. The
// table tests bypass the record and set the kind directly, then compare what the clef answers
// about pitch, glyph, command, tuning and tools. Staff steps throughout count from 0x8000, the
// bottom line, so two steps make one line.
bool ReadClefRecord(CClefChunk& clef, WORD version, const std::vector<BYTE>& body, bool* atEnd)
{
    return test::ReadRecordBody(clef, MakeKind("clef"), 4, version, body, atEnd);
}

// The strings are only the expected result. The test body always stores 40, 45 and 50 when the
// version has the array, so a new row from 585 on must list exactly these.
struct ClefRecordCase {
    WORD version;
    std::vector<int> strings;
};

class ClefChunkTest : public testing::TestWithParam<ClefRecordCase> {};

TEST_P(ClefChunkTest, ReadsTheFieldsOfItsVersion)
{
    const ClefRecordCase& c = GetParam();
    ByteBuilder body;
    body.U32(9).U32(0x4000).U8(CClefChunk::kTablature).U8(1);
    // The count byte 3 comes before the pitches. Version 584 has neither, so a reader that looked
    // for them there would run past the ten bytes of the body.
    if (c.version >= 585)
        body.U8(3).U8(40).U8(45).U8(50);
    CClefChunk clef(4);
    bool atEnd = false;
    // A failed read stops the test here, since the field checks below would then only compare
    // whatever the clef held before.
    ASSERT_TRUE(ReadClefRecord(clef, c.version, body.Get(), &atEnd));
    EXPECT_TRUE(atEnd) << "the body is read whole";
    EXPECT_EQ(clef.GetReadMeasureId(), 9u);
    EXPECT_EQ(clef.GetPosition(), 0x4000);
    EXPECT_EQ(clef.GetClefKind(), CClefChunk::kTablature);
    EXPECT_TRUE(clef.IsHidden());
    EXPECT_EQ(clef.GetStringPitches(), c.strings);
}

// The versions straddle the format change: 584 is the last without string pitches, 585 the first
// with them, and 586 shows that the array stays.
INSTANTIATE_TEST_SUITE_P(Versions, ClefChunkTest,
                         testing::Values(ClefRecordCase{ 584, {} }, ClefRecordCase{ 585, { 40, 45, 50 } },
                                         ClefRecordCase{ 586, { 40, 45, 50 } }),
                         [](const testing::TestParamInfo<ClefRecordCase>& info) {
                             return std::to_string(info.param.version);
                         });

TEST(ClefChunkRecordTest, WritesEveryFieldAndReadsItBack)
{
    CClefChunk clef(4);
    clef.SetKindDirect(2);
    clef.SetPositionDirect(0x7000);
    // Setting string 1 on an empty array grows it to two entries and fills string 0 with 0, which
    // is why the record below ends in count 2, then 0 and 64.
    clef.SetStringPitchDirect(1, 64);
    CENFWriter writer;
    clef.WriteRecord(writer, false);
    const std::vector<BYTE> written = test::WrittenBytes(writer);
    // Comparing raw bytes pins the layout itself. A round trip alone would still pass if writer
    // and reader changed in the same wrong way. The measure id is 0 because none was set.
    EXPECT_EQ(written, ByteBuilder()
                           .Record(MakeKind("clef"), 4,
                                   ByteBuilder().U32(0).U32(0x7000).U8(2).U8(0).U8(2).U8(0).U8(64).Get())
                           .Get());
    CENFReader reader(writer, nullptr);
    DWORD kind = 0;
    WORD length = 0;
    DWORD id = 0;
    // The head has to be taken off first, because ReadBody starts at the measure id. The id found
    // here also goes to the new clef's constructor.
    ASSERT_TRUE(reader.ReadRecordHead(kind, length, id));
    CClefChunk read(id);
    read.ReadBody(reader);
    EXPECT_EQ(read.GetClefKind(), 2);
    EXPECT_EQ(read.GetStringPitches(), (std::vector<int>{ 0, 64 }));
}

TEST(ClefChunkRecordTest, AKindOutsideTheTablesIsCorrupt)
{
    // 0 and 12 lie just outside the range of kinds, while 200 and 255 would turn negative in a
    // signed byte. The rest of the body is well formed with no strings, so the kind alone causes
    // the refusal.
    for (const int kind : { 0, 12, 200, 255 }) {
        CClefChunk clef(4);
        EXPECT_FALSE(ReadClefRecord(clef, 586, ByteBuilder().U32(9).U32(0).U8(kind).U8(0).U8(0).Get(), nullptr))
            << kind;
    }
    for (int kind = CClefChunk::kTreble; kind <= CClefChunk::kTablature; ++kind) {
        CClefChunk clef(4);
        EXPECT_TRUE(ReadClefRecord(clef, 586, ByteBuilder().U32(9).U32(0).U8(kind).U8(0).U8(0).Get(), nullptr))
            << kind;
    }
}

// The reference is the staff step of middle C, so bottomLinePitchStep follows from it as 0x8000 -
// reference + 35. For kind 2 that is 32768 - 32778 + 35 = 25. A reference of 0 gives 32803, as the
// percussion, tablature and unknown rows show.
struct ClefKindRowCase {
    int kind;
    int reference;
    int bottomLinePitchStep;
    int glyph;
    int anchor;
    UINT command;
};

TEST(ClefChunkTablesTest, EveryKindHasItsReferenceGlyphAnchorAndCommand)
{
    // Pitch steps: C4 = 35, so E4 37, G2 18 + 7 = 25, A3 33, F3 31, D3 29.
    const ClefKindRowCase cases[] = {
        { 1, 32766, 37, 1, 0x8002, 16447 }, { 2, 32778, 25, 2, 0x8006, 16448 },
        { 3, 32770, 33, 4, 0x8002, 16449 }, { 4, 32772, 31, 4, 0x8004, 16450 },
        { 5, 32774, 29, 4, 0x8006, 16451 }, { 6, 32759, 44, 6, 0x8002, 16452 },
        { 7, 32773, 30, 7, 0x8002, 16453 }, { 8, 32771, 32, 8, 0x8006, 16454 },
        { 9, 32785, 18, 9, 0x8006, 16455 }, { 10, 0, 32803, 10, 0x8004, 16553 },
        { 11, 0, 32803, 11, 0x8006, 16447 },
        // Unknown kinds draw and answer as treble; they have no reference.
        { 0, 0, 32803, 1, 0x8002, 16447 },  { 12, 0, 32803, 1, 0x8002, 16447 },
    };
    for (const ClefKindRowCase& c : cases) {
        CClefChunk clef(1);
        // The direct setter accepts 0 and 12, which a record read refuses, so the fallback for
        // unknown kinds can be reached here.
        clef.SetKindDirect(c.kind);
        EXPECT_EQ(CClefChunk::GetReferenceValue(c.kind), c.reference) << c.kind;
        EXPECT_EQ(clef.StaffStepToPitchStep(0x8000), c.bottomLinePitchStep) << c.kind;
        EXPECT_EQ(CClefChunk::GetGlyphCode(c.kind), c.glyph) << c.kind;
        EXPECT_EQ(CClefChunk::GetAnchorStep(c.kind), c.anchor) << c.kind;
        EXPECT_EQ(clef.GetCommandId(), c.command) << c.kind;
    }
}

TEST(ClefChunkTablesTest, PitchStepsAndStaffStepsConvertBothWays)
{
    // The octave counts seven steps each from zero, so middle C, step 35, has octave 5. Only the
    // letter of step is used: 35 and 0 both mean C.
    struct Case {
        int kind;
        int step;
        int octave;
        int staffStep;
    };
    const Case cases[] = {
        { CClefChunk::kTreble, 2, 5, 0x8000 },  // E4 on the bottom line
        { CClefChunk::kTreble, 35, 5, 0x7FFE }, // the letter of middle C only
        { CClefChunk::kTreble, 3, 6, 0x8008 },  // F5 on the top line
        { CClefChunk::kBass, 4, 3, 0x8000 },    // G2
        { CClefChunk::kAlto, 0, 5, 0x8004 },    // middle C on the middle line
        { CClefChunk::kBassOctaveDown, 4, 2, 0x8000 },
    };
    for (const Case& c : cases) {
        CClefChunk clef(1);
        clef.SetKindDirect(c.kind);
        EXPECT_EQ(clef.PitchStepToStaffStep(c.step, c.octave), c.staffStep) << c.kind << " " << c.step;
        // The way back yields a full pitch step, not the step passed in. F5 in treble goes in as
        // step 3, octave 6 and returns as 3 + 42 = 45.
        EXPECT_EQ(clef.StaffStepToPitchStep(c.staffStep), c.step % 7 + 7 * c.octave) << c.kind << " " << c.step;
    }
}

TEST(ClefChunkTablesTest, KeySignatureStepsPerKind)
{
    using Steps = CClefChunk::KeySteps;
    // Kinds that differ by an octave share one row, because a shift of seven steps leaves each
    // letter on the same line or space.
    struct Case {
        std::vector<int> kinds;
        Steps sharps;
        Steps flats;
    };
    // Accidentals are listed in signature order, F first for sharps and B first for flats. In
    // treble the first sharp is F5: pitch step 45 lies ten above middle C at 0x7FFE, giving
    // 0x8008. Unknown kinds get the flat 0x8000 row here and do not fall back to treble as they do
    // for glyphs.
    const Case cases[] = {
        { { 1, 6, 7 },
          { 0x8008, 0x8005, 0x8009, 0x8006, 0x8003, 0x8007, 0x8004 },
          { 0x8004, 0x8007, 0x8003, 0x8006, 0x8002, 0x8005, 0x8001 } },
        { { 2, 8, 9 },
          { 0x8006, 0x8003, 0x8007, 0x8004, 0x8001, 0x8005, 0x8002 },
          { 0x8002, 0x8005, 0x8001, 0x8004, 0x8000, 0x8003, 0x7FFF } },
        { { 3 },
          { 0x8005, 0x8002, 0x8006, 0x8003, 0x8007, 0x8004, 0x8008 },
          { 0x8008, 0x8004, 0x8007, 0x8003, 0x8006, 0x8002, 0x8005 } },
        { { 4 },
          { 0x8007, 0x8004, 0x8008, 0x8005, 0x8009, 0x8006, 0x8003 },
          { 0x8003, 0x8006, 0x8002, 0x8005, 0x8001, 0x8004, 0x8000 } },
        { { 5 },
          { 0x8002, 0x8006, 0x8003, 0x8007, 0x8004, 0x8008, 0x8005 },
          { 0x8005, 0x8008, 0x8004, 0x8007, 0x8003, 0x8006, 0x8002 } },
        { { 10, 11, 0, 99 },
          { 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000 },
          { 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000 } },
    };
    for (const Case& c : cases) {
        for (const int kind : c.kinds) {
            EXPECT_EQ(CClefChunk::GetKeySignatureSteps(kind, false), c.sharps) << kind;
            EXPECT_EQ(CClefChunk::GetKeySignatureSteps(kind, true), c.flats) << kind;
        }
    }
}

TEST(ClefChunkTablesTest, DefaultTuningsByLineCount)
{
    struct Case {
        int lines;
        std::vector<int> strings; // strings 0 to 7
    };
    // Only six lines have a tuning of their own; the other counts tested share one that lies
    // twelve semitones lower on each string, 52 against 40 on string 0. Strings 6 and 7 have no
    // default and answer 0.
    const Case cases[] = {
        { 6, { 52, 57, 62, 67, 71, 76, 0, 0 } },
        { 4, { 40, 45, 50, 55, 59, 64, 0, 0 } },
        { 5, { 40, 45, 50, 55, 59, 64, 0, 0 } },
        { 7, { 40, 45, 50, 55, 59, 64, 0, 0 } },
    };
    for (const Case& c : cases) {
        for (int string = 0; string < 8; ++string)
            EXPECT_EQ(CClefChunk::GetDefaultTabStringPitch(c.lines, string),
                      c.strings[static_cast<std::size_t>(string)])
                << c.lines << " lines, string " << string;
    }
    // A negative string index is answered with 0 as well, so callers get no out-of-range access
    // from it.
    EXPECT_EQ(CClefChunk::GetDefaultTabStringPitch(6, -1), 0);
}

TEST(ClefChunkTablesTest, StoredStringPitchesComeBeforeTheDefault)
{
    CClefChunk clef(1);
    clef.SetKindDirect(CClefChunk::kTablature);
    clef.SetStringPitchDirect(1, 43);
    // Without a measure the clef reads the tuning of a five-line staff.
    EXPECT_EQ(clef.GetTabStringPitch(0), 0) << "stored as 0 when the array grew";
    EXPECT_EQ(clef.GetTabStringPitch(1), 43);
    // String 2 lies past the two stored entries, so the default tuning answers with 50. A stored 0
    // still counts as stored, which is why string 0 does not answer 40, and string 6 is beyond
    // both.
    EXPECT_EQ(clef.GetTabStringPitch(2), 50);
    EXPECT_EQ(clef.GetTabStringPitch(6), 0);
    // Reducing the count cuts the array from the end: 43 on string 1 is dropped and the filler 0
    // remains.
    clef.SetStringCountDirect(1);
    EXPECT_EQ(clef.GetStringPitches(), std::vector<int>{ 0 });
}

TEST(ClefChunkRecordTest, AClefTravelsWithEveryCopyOfItsMeasure)
{
    CClefChunk clef(1);
    // A false result must not be read as "left out of the copy"; IsIncluded, asked after this
    // call, holds that answer.
    EXPECT_FALSE(clef.IncludeIfSelected()) << "the answer is the selected state";
    EXPECT_TRUE(clef.IsIncluded()) << "but the clef is written with the copy";
    clef.Select();
    EXPECT_TRUE(clef.IncludeIfSelected());
}

TEST(ClefChunkTablesTest, WidthFullAndReduced)
{
    // The full width is 3.5 times the first argument, 600 * 3.5 = 2100, and the reduced width is
    // half of it.
    EXPECT_EQ(CClefChunk::GetWidth(600, false), 2100);
    EXPECT_EQ(CClefChunk::GetWidth(600, true), 1050);
}

TEST(ClefChunkToolTest, PercussionAndTablatureClefsAreSkippedByEveryTool)
{
    struct Case {
        DWORD tools;
        UINT command;
        int mode;
        bool matches;
    };
    // The first and last rows differ only in mode, so with no tool bits set mode 1 alone makes the
    // match.
    const Case cases[] = {
        { 0, 0, 1, true },              // hit test
        { 0x10, 16450, 0, true },       // inserting an alto clef
        { 0x10, 16482, 0, false },      // inserting a key signature
        { 0x10, 16553, 0, false },      // the percussion clef command is no clef command here
        { 0x40, 0, 0, true },           // deleting anything
        { 0x40, 16455, 0, true },       // deleting clefs
        { 0x40, 16400, 0, false },      // deleting notes
        { 0x100, 16400, 0, true },      // selecting
        { 0x10010, 0, 0, true },        // hide toggle
        { 0x10000, 0, 0, false },       // hidden symbols shown, no toggle
        { 0x100000, 0, 0, false },      // properties
        { 0, 0, 0, false },
    };
    // The inserting row with 16450 is expected to match for each kind not skipped, so the command
    // need not be the clef's own.
    for (int kind = CClefChunk::kTreble; kind <= CClefChunk::kTablature; ++kind) {
        CClefChunk clef(1);
        clef.SetKindDirect(kind);
        const bool skipped = kind == CClefChunk::kPercussion || kind == CClefChunk::kTablature;
        for (const Case& c : cases)
            EXPECT_EQ(clef.MatchesTool(c.tools, c.command, c.mode), c.matches && !skipped)
                << kind << " " << std::hex << c.tools << " " << std::dec << c.command;
    }
}

TEST(ClefChunkDrawingTest, GlyphAndAnchorOrTheStringNames)
{
    CClefChunk bass(1);
    bass.SetKindDirect(CClefChunk::kBassOctaveDown);
    // Position and the reduced flag pass through unchanged, while glyph and anchor come from the
    // same tables as the row for kind 9.
    CClefChunk::SDrawing drawing = bass.GetDrawing(1200, true);
    EXPECT_EQ(drawing.glyph, 9);
    EXPECT_EQ(drawing.anchorStep, 0x8006);
    EXPECT_EQ(drawing.x, 1200);
    EXPECT_TRUE(drawing.reduced);
    EXPECT_FALSE(drawing.tablature);

    CClefChunk tab(2);
    tab.SetKindDirect(CClefChunk::kTablature);
    drawing = tab.GetDrawing(0, false);
    EXPECT_TRUE(drawing.tablature);
    EXPECT_TRUE(drawing.tuning.empty()) << "without string pitches the context draws the TAB letters";
    // The drawing carries only the stored pitches. One stored string gives a tuning of one entry,
    // whereas GetTabStringPitch would fill in defaults for the others.
    tab.SetStringPitchDirect(0, 38);
    drawing = tab.GetDrawing(0, false);
    EXPECT_EQ(drawing.tuning, std::vector<int>{ 38 }) << "the stored low D; the context supplies the rest";
}

} // namespace
} // namespace ov
