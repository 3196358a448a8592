// The time signature's derived durations and its record.

#include "Score/Chunks/TimeSignatureChunk.h"

#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;

// Runs a bare body through the chunk's reader as a tmsg record with id 5, the id the test chunks
// carry, at format 586. The result says whether the values were accepted, so the round trip and
// the corruption table share one path.
bool ReadTimeSignatureRecord(CTimeSignatureChunk& signature, const std::vector<BYTE>& body)
{
    return test::ReadRecordBody(signature, MakeKind("tmsg"), 5, 586, body);
}

TEST(TimeSignatureChunkTest, DerivedDurationsAndPaletteCommands)
{
    struct Case {
        int numerator;
        int denominator;
        int fractionDenominator;
        int measure;
        int beat;
        UINT command;
    };
    // A whole measure of 4/4 is 0x2A000 ticks, so 3/8 gives 0x2A000 * 3 / 8 = 0xFC00 with beats of
    // 0x2A000 / 8 = 0x5400. Denominator 0 makes the numerator its own denominator: 3 over 0 still
    // fills 0x2A000, in three beats of 0xE000. Both 5/4 and 3 over 0 answer 16497, so that command
    // does not identify one signature.
    for (const Case& c : { Case{ 4, 0, 4, 0x2A000, 0xA800, 16474 }, Case{ 2, 0, 2, 0x2A000, 0x15000, 16475 },
                           Case{ 3, 8, 8, 0xFC00, 0x5400, 16480 }, Case{ 5, 4, 4, 0x34800, 0xA800, 16497 },
                           Case{ 2, 2, 2, 0x2A000, 0x15000, 16476 }, Case{ 2, 4, 4, 0x15000, 0xA800, 16477 },
                           Case{ 3, 4, 4, 0x1F800, 0xA800, 16478 }, Case{ 4, 4, 4, 0x2A000, 0xA800, 16479 },
                           Case{ 6, 8, 8, 0x1F800, 0x5400, 16481 }, Case{ 3, 0, 3, 0x2A000, 0xE000, 16497 } }) {
        CTimeSignatureChunk signature(5);
        ASSERT_TRUE(signature.SetSignatureDirect(c.numerator, c.denominator, true));
        int numerator = 0;
        int denominator = 0;
        signature.GetFraction(numerator, denominator);
        EXPECT_EQ(numerator, c.numerator);
        EXPECT_EQ(denominator, c.fractionDenominator);
        EXPECT_EQ(signature.GetMeasureTicks(), c.measure) << c.numerator << "/" << c.denominator;
        EXPECT_EQ(signature.GetBeatTicks(), c.beat) << c.numerator << "/" << c.denominator;
        EXPECT_EQ(signature.GetCommandId(), c.command) << c.numerator << "/" << c.denominator;
    }
    CTimeSignatureChunk fresh(5);
    EXPECT_EQ(fresh.GetMeasureTicks(), 0x2A000) << "a new signature is common time";
    EXPECT_EQ(fresh.GetCommandId(), 16474u);
    EXPECT_TRUE(fresh.ShowsAtLineEnd());
    // A refused signature must leave the old values in place, hence the numerator is still 4.
    EXPECT_FALSE(fresh.SetSignatureDirect(0, 4, true));
    EXPECT_EQ(fresh.GetNumerator(), 4);
}

TEST(TimeSignatureChunkTest, WritesItsRecordAndReadsItBack)
{
    CTimeSignatureChunk signature(5);
    signature.SetSignatureDirect(6, 8, false);
    signature.SetHiddenState(true);
    CENFWriter writer;
    signature.WriteRecord(writer, false);
    // The two flag bytes are line end first, then hidden. They differ here so that swapping them
    // on either side would show.
    const std::vector<BYTE> body = ByteBuilder().U32(6).U32(8).U8(0).U8(1).Get();
    EXPECT_EQ(test::WrittenBytes(writer),
              ByteBuilder().Record(MakeKind("tmsg"), 5, body).Get());
    CTimeSignatureChunk read(5);
    ASSERT_TRUE(ReadTimeSignatureRecord(read, body));
    EXPECT_EQ(read.GetMeasureTicks(), 0x1F800);
    EXPECT_FALSE(read.ShowsAtLineEnd());
    EXPECT_TRUE(read.IsHidden());
}

TEST(TimeSignatureChunkTest, ValuesThatWouldDivideByZeroAreCorrupt)
{
    struct Case {
        DWORD numerator;
        DWORD denominator;
        bool sound;
    };
    // With denominator 0 the numerator becomes the divisor, so 3 over 0 is sound while 0 over 0 is
    // not. 0xFFFFFFFF is -1 as a signed 32-bit value and is refused in either field.
    for (const Case& c : { Case{ 0, 0, false }, Case{ 0, 4, false }, Case{ 3, 0xFFFFFFFF, false },
                           Case{ 0xFFFFFFFF, 4, false }, Case{ 3, 0, true }, Case{ 1, 1, true } }) {
        CTimeSignatureChunk signature(5);
        EXPECT_EQ(ReadTimeSignatureRecord(signature, ByteBuilder().U32(c.numerator).U32(c.denominator).U8(1).U8(0).Get()),
                  c.sound)
            << c.numerator << "/" << c.denominator;
    }
}

} // namespace
} // namespace ov
