// The key signature's record (four bytes after the empty chunk body) and
// what a key gives: alterations, MIDI key, naturals, width, drawing numbers,
// palette answers.

#include "Score/Chunks/KeySignatureChunk.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;

// Wraps the body in a complete file, because the reader must get past a file header and a record
// head before ReadBody can start. The result is true only if the reader found no corruption and
// stopped exactly at the end, so a ReadBody that leaves a byte unread fails just like one that
// runs too far.
bool ReadKeyRecord(CKeySignatureChunk& key, const std::vector<BYTE>& body)
{
    const std::vector<BYTE> file = ByteBuilder().Header(MakeKind("ENF "), 586).Record(MakeKind("kysg"), 5, body).Get();
    CENFReader reader(file.data(), static_cast<int>(file.size()), nullptr);
    reader.ReadHeader();
    DWORD kind = 0;
    WORD length = 0;
    DWORD id = 0;
    // EXPECT rather than ASSERT: gtest's fatal assertions return without a value, which does not
    // compile in a function returning bool.
    EXPECT_TRUE(reader.ReadRecordHead(kind, length, id));
    key.ReadBody(reader);
    return !reader.IsCorrupt() && reader.GetPosition() == reader.GetSize();
}

TEST(KeySignatureChunkTest, RecordRoundTrips)
{
    CKeySignatureChunk key(5);
    // The third byte is 2, which reads as a set flag but is written back as 1. The other three
    // bytes return unchanged.
    ASSERT_TRUE(ReadKeyRecord(key, { CKeySignatureChunk::kFlats, 3, 2, 1 }));
    EXPECT_EQ(key.GetAccidentalKind(), CKeySignatureChunk::kFlats);
    EXPECT_EQ(key.GetCount(), 3);
    EXPECT_TRUE(key.ShowsAtLineEnd());
    EXPECT_TRUE(key.IsHidden());
    CENFWriter writer;
    key.WriteRecord(writer, false);
    EXPECT_EQ(test::WrittenBytes(writer),
              ByteBuilder().Record(MakeKind("kysg"), 5, { CKeySignatureChunk::kFlats, 3, 1, 1 }).Get())
        << "the flag is written as 1";
}

TEST(KeySignatureChunkTest, MoreThanSevenAccidentalsAreReadAsSeven)
{
    // 7 is the limit, 8 the first count beyond it and 255 the largest a byte holds. The read must
    // succeed for each of them: a count that is too high is limited, not reported as corruption.
    for (BYTE count : { 7, 8, 9, 255 }) {
        CKeySignatureChunk key(5);
        // int{ count } makes the message show a number; a BYTE would be streamed as a character.
        EXPECT_TRUE(ReadKeyRecord(key, { CKeySignatureChunk::kSharps, count, 0, 0 })) << int{ count };
        EXPECT_EQ(key.GetCount(), 7) << int{ count };
        AccidentalState table{};
        key.FillAlterations(table);
        // 7 steps in 11 octaves make 77 entries. The table starts zeroed, so each 1 comes from
        // FillAlterations.
        EXPECT_EQ(std::count(table.begin(), table.end(), 1), 77) << "every step sharpened in every octave";
    }
}

struct KeyCase {
    int kind;
    int count;
    // Positive for sharps and negative for flats: three flats give -3.
    int midiKey;
    // Listed in the order the accidentals are added, each key extending the one before it. The
    // order does not affect the test, which only marks these steps in a table.
    std::vector<int> alteredSteps; // C = 0 .. B = 6
    // Runs with the count: 16482 + count for sharps and 16489 + count for flats, so three flats
    // give 16492. Both forms of the key without accidentals share 16482.
    UINT command;
};

// The 15 keys of the palette, plus sharps without accidentals (what the
// properties dialog gives for C major).
const KeyCase kKeyCases[] = {
    { 0, 0, 0, {}, 16482 },
    { 128, 0, 0, {}, 16482 },
    { 128, 1, 1, { 3 }, 16483 },
    { 128, 2, 2, { 3, 0 }, 16484 },
    { 128, 3, 3, { 3, 0, 4 }, 16485 },
    { 128, 4, 4, { 3, 0, 4, 1 }, 16486 },
    { 128, 5, 5, { 3, 0, 4, 1, 5 }, 16487 },
    { 128, 6, 6, { 3, 0, 4, 1, 5, 2 }, 16488 },
    { 128, 7, 7, { 3, 0, 4, 1, 5, 2, 6 }, 16489 },
    { 32, 1, -1, { 6 }, 16490 },
    { 32, 2, -2, { 6, 2 }, 16491 },
    { 32, 3, -3, { 6, 2, 5 }, 16492 },
    { 32, 4, -4, { 6, 2, 5, 1 }, 16493 },
    { 32, 5, -5, { 6, 2, 5, 1, 4 }, 16494 },
    { 32, 6, -6, { 6, 2, 5, 1, 4, 0 }, 16495 },
    { 32, 7, -7, { 6, 2, 5, 1, 4, 0, 3 }, 16496 },
};

TEST(KeySignatureChunkTest, AlterationsMidiKeyAndCommandOfEveryKey)
{
    for (const KeyCase& c : kKeyCases) {
        CKeySignatureChunk key(1);
        // SetKey takes the count before the kind, the reverse of KeyCase. Both are ints here, so
        // swapped arguments would still compile.
        key.SetKey(c.count, c.kind, false);
        AccidentalState table{};
        key.FillAlterations(table);
        AccidentalState expected{};
        // An entry's index is octave * 7 + step, so F (3) in octave 5 is entry 38. Comparing whole
        // tables also proves that the steps outside the key stay at 0.
        for (int octave = 0; octave < 11; ++octave) {
            for (const int step : c.alteredSteps)
                expected[static_cast<std::size_t>(octave * 7 + step)] = c.kind == 128 ? 1 : -1;
        }
        EXPECT_EQ(table, expected) << c.kind << "/" << c.count;
        EXPECT_EQ(key.GetMidiKey(), c.midiKey) << c.kind << "/" << c.count;
        EXPECT_EQ(key.GetCommandId(), c.command) << c.kind << "/" << c.count;
    }
}

TEST(KeySignatureChunkTest, NaturalsWidthAndDrawingAfterAKeyChange)
{
    // With a key of the same kind, only the previous accidentals beyond the new count are
    // cancelled (4 flats to 2 leave 2 naturals). With another kind, all of them are.
    struct Case {
        int previousKind, previousCount, kind, count;
        int naturals;
        std::vector<int> naturalSteps; // treble clef
        // One unit of 100 for each natural and each accidental, plus 50: two naturals and four
        // sharps give 650. At a line start the naturals drop out, which leaves 450.
        int widthInside;
        int widthAtLineStart;
    };
    const Case cases[] = {
        // Two flats after four flats: the third and fourth flat are cancelled.
        { 32, 4, 32, 2, 2, { 0x8003, 0x8006 }, 100 * 4 + 50, 100 * 2 + 50 },
        // Four sharps after two flats: both flats are cancelled.
        { 32, 2, 128, 4, 2, { 0x8004, 0x8007 }, 100 * 6 + 50, 100 * 4 + 50 },
        { 128, 3, 0, 0, 3, { 0x8008, 0x8005, 0x8009 }, 100 * 3 + 50, 50 },
        { 128, 3, 128, 0, 3, { 0x8008, 0x8005, 0x8009 }, 100 * 3 + 50, 50 },
        { 128, 2, 128, 5, 0, {}, 100 * 5 + 50, 100 * 5 + 50 },
        // The same key again: nothing inside a line, all of it at a line start.
        { 32, 3, 32, 3, 0, {}, 0, 100 * 3 + 50 },
        { 0, 0, 128, 0, 0, {}, 50, 50 },
    };
    for (const Case& c : cases) {
        CKeySignatureChunk previous(1);
        previous.SetKey(c.previousCount, c.previousKind, false);
        CKeySignatureChunk key(2);
        key.SetKey(c.count, c.kind, false);
        // previous is declared before key and so is destroyed after it, which keeps this pointer
        // valid for as long as key exists.
        key.SetPrevious(&previous);
        const std::string name = std::to_string(c.previousCount) + "/" + std::to_string(c.previousKind) + " to "
            + std::to_string(c.count) + "/" + std::to_string(c.kind);
        EXPECT_EQ(key.GetNaturalCount(), c.naturals) << name;
        EXPECT_EQ(key.GetWidth(100, true), c.widthInside) << name;
        EXPECT_EQ(key.GetWidth(100, false), c.widthAtLineStart) << name;

        const CKeySignatureChunk::SDrawing inside = key.GetDrawing(1, true, 0);
        // Holds for the repeated key too: its width inside a line is 0, yet the drawing still
        // reports drawn and its full count.
        ASSERT_TRUE(inside.drawn) << name;
        EXPECT_EQ(inside.naturalCount, c.naturals) << name;
        // Only the first naturalCount entries carry meaning, so the comparison stops there.
        EXPECT_EQ(std::vector<int>(inside.naturalSteps.begin(), inside.naturalSteps.begin() + inside.naturalCount),
                  c.naturalSteps)
            << name;
        EXPECT_EQ(inside.accidental, c.kind) << name;
        EXPECT_EQ(inside.count, c.count) << name;
        // Only kind 32 takes the flat positions; a key without accidentals (kind 0) reports the
        // sharp ones.
        EXPECT_EQ(inside.steps, (c.kind == 32 ? CClefChunk::GetKeySignatureSteps(1, true)
                                              : CClefChunk::GetKeySignatureSteps(1, false)))
            << name;
        EXPECT_EQ(key.GetDrawing(1, false, 0).naturalCount, 0) << "no naturals at a line start: " << name;
    }
    CKeySignatureChunk first(3);
    first.SetKey(4, 32, false);
    EXPECT_EQ(first.GetNaturalCount(), 0) << "nothing to cancel without a previous key";
}

TEST(KeySignatureChunkTest, DrawingFollowsTheClefAndItsHiddenState)
{
    CKeySignatureChunk key(1);
    key.SetKey(3, CKeySignatureChunk::kSharps, false);
    const CKeySignatureChunk::SDrawing bass = key.GetDrawing(CClefChunk::kBass, false, 0x8);
    EXPECT_TRUE(bass.drawn);
    EXPECT_EQ(bass.stateFlags, 0x8u);
    EXPECT_EQ(bass.steps, CClefChunk::GetKeySignatureSteps(CClefChunk::kBass, false));
    EXPECT_FALSE(key.GetDrawing(CClefChunk::kPercussion, false, 0).drawn);
    EXPECT_FALSE(key.GetDrawing(CClefChunk::kTablature, true, 0).drawn);
    key.SetHiddenState(true);
    // The caller's flags are kept and the hidden state adds 0x10: 0x8 | 0x10 = 0x18.
    EXPECT_EQ(key.GetDrawing(CClefChunk::kAlto, false, 0x8).stateFlags, 0x18u);
}

// In mode 0, tools 0x10 and 0x40 accept a key command or no command, but not 16447. The same key
// matches both 16482 and 16496, so the test is for the whole group of key commands and not for the
// key's own. Mode 1 matches even without a tool.
TEST(KeySignatureChunkTest, PaletteTools)
{
    struct Case {
        DWORD tools;
        UINT command;
        int mode;
        bool matches;
    };
    const Case cases[] = {
        { 0, 0, 1, true },       { 0x10, 16482, 0, true }, { 0x10, 16496, 0, true },   { 0x10, 16447, 0, false },
        { 0x40, 0, 0, true },    { 0x40, 16490, 0, true }, { 0x40, 16447, 0, false },  { 0x100, 0, 0, true },
        { 0x100000, 0, 0, true }, { 0x10010, 0, 0, true }, { 0x10000, 0, 0, false },   { 0, 16482, 0, false },
    };
    CKeySignatureChunk key(1);
    for (const Case& c : cases)
        EXPECT_EQ(key.MatchesTool(c.tools, c.command, c.mode), c.matches) << std::hex << c.tools << std::dec << " "
                                                                          << c.command;
}

} // namespace
} // namespace ov
