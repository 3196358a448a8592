// Chunks with a vertical position and single symbols: their records across
// the version that added the hidden byte, the own-staff bit of a pitch read
// without a selector, deletion, insertion and paste.

#include "Score/Chunks/MeasureSimplePosChunk.h"

#include "Score/Chunks/SimpleMeasureChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/OperationRecorder.h"

#include "Score/Format/ENFTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;

// One record to read: the pitch as stored in the file and the pitch and hidden state the chunk
// must report after reading. The two pitches differ only where the stored one has no bits above
// its low 24.
struct SimplePosRecordCase {
    WORD version;
    int storedPitch;
    BYTE hiddenByte; // written from 582 on
    int pitch;
    bool hidden;
};

class MeasureSimplePosChunkTest : public testing::TestWithParam<SimplePosRecordCase> {};

TEST_P(MeasureSimplePosChunkTest, ReadsTheFieldsOfItsVersion)
{
    const SimplePosRecordCase& c = GetParam();
    ByteBuilder body;
    body.U32(9).U32(0x3000).U32(static_cast<DWORD>(c.storedPitch));
    // A body of 581 stops after three 32-bit fields, so adding the byte there would leave one byte
    // unread and fail the atEnd check.
    if (c.version >= 582)
        body.U8(c.hiddenByte);
    CMeasureSimplePosChunk chunk(MakeKind("text"), 4);
    bool atEnd = false;
    ASSERT_TRUE(test::ReadRecordBody(chunk, MakeKind("text"), 4, c.version, body.Get(), &atEnd));
    EXPECT_TRUE(atEnd) << "the record ends where the fields of its version end";
    EXPECT_EQ(chunk.GetReadMeasureId(), 9u);
    EXPECT_EQ(chunk.GetPosition(), 0x3000);
    EXPECT_EQ(chunk.GetPitch(), c.pitch);
    // The byte counts as a flag: the row that stores 7 expects hidden just as the row that stores
    // 1 does.
    EXPECT_EQ(chunk.IsHidden(), c.hidden);
}

// A stored 0x800C00 has nothing in its top byte, so the read adds 0x8000000 and gives 0x8800C00.
// 0x20800C00 and 0x1800C00 already carry a bit there and must come back unchanged, whatever the
// version.
INSTANTIATE_TEST_SUITE_P(Versions, MeasureSimplePosChunkTest,
                         testing::Values(SimplePosRecordCase{ 581, 0x800C00, 0, 0x8800C00, false },
                                         SimplePosRecordCase{ 582, 0x800C00, 1, 0x8800C00, true },
                                         SimplePosRecordCase{ 582, 0x20800C00, 7, 0x20800C00, true },
                                         SimplePosRecordCase{ 586, 0x1800C00, 0, 0x1800C00, false }),
                         [](const testing::TestParamInfo<SimplePosRecordCase>& info) {
                             // gtest needs unique names within a suite, and 582 occurs twice, so
                             // the top byte of the stored pitch is appended: 581_0, 582_0, 582_32
                             // and 586_1.
                             return std::to_string(info.param.version) + "_"
                                 + std::to_string(info.param.storedPitch >> 24);
                         });

TEST(MeasureSimplePosChunkRecordTest, ARecordOf581IsFollowedRightAfterThePitch)
{
    ByteBuilder file;
    // Two records stand back to back, so a byte read too many from the first body would come out
    // of the head of the second.
    file.Header(MakeKind("ENF "), 581)
        .Record(MakeKind("text"), 4, ByteBuilder().U32(9).U32(0x3000).U32(0x8800C00).Get())
        .Record(MakeKind("text"), 5, ByteBuilder().U32(9).U32(0x5000).U32(0x8801000).Get());
    CENFReader reader(file.Get().data(), static_cast<int>(file.Get().size()), nullptr);
    reader.ReadHeader();
    std::vector<int> positions;
    std::vector<int> bodyEnds;
    DWORD kind = 0;
    WORD length = 0;
    DWORD id = 0;
    // The position is compared first, so the loop ends at the last byte without trying to read
    // another head.
    while (reader.GetPosition() < reader.GetSize() && reader.ReadRecordHead(kind, length, id)) {
        CMeasureSimplePosChunk chunk(kind, id);
        chunk.ReadBody(reader);
        // Taken before EndRecord, so it shows where ReadBody itself stopped.
        bodyEnds.push_back(reader.GetPosition());
        positions.push_back(chunk.GetPosition());
        reader.EndRecord();
    }
    EXPECT_EQ(positions, (std::vector<int>{ 0x3000, 0x5000 }));
    // The file header takes 6 bytes. Each record takes 22: a 10-byte head (kind 4, length 2, id 4)
    // and three 4-byte fields. The bodies therefore end at 28 and 50.
    EXPECT_EQ(bodyEnds, (std::vector<int>{ 6 + 22, 6 + 22 + 22 })) << "no hidden byte is read";
}

TEST(SimpleMeasureChunkRecordTest, WritesEveryFieldAndReadsItBack)
{
    test::TestSymbol symbol(4);
    symbol.SetPositionDirect(0x7000);
    symbol.SetPitchDirect(0x8802000);
    symbol.SetHiddenState(true);
    symbol.SetTypeDirect(0x0102);
    CENFWriter writer;
    symbol.WriteRecord(writer, false);
    const std::vector<BYTE> written = test::WrittenBytes(writer);
    // The symbol was never added to a measure, so its measure id is written as 0. The type comes
    // last, after the hidden byte.
    EXPECT_EQ(written,
              ByteBuilder()
                  .Record(MakeKind("dyns"), 4, ByteBuilder().U32(0).U32(0x7000).U32(0x8802000).U8(1).U16(0x0102).Get())
                  .Get());
    for (WORD version : { 581, 582 }) {
        ByteBuilder body;
        body.U32(0).U32(0x7000).U32(0x8802000);
        if (version >= 582)
            body.U8(1);
        // In a 581 body the type follows the pitch directly. Its two bytes differ, so reading them
        // shifted or swapped would give another value than 0x0102.
        body.U16(0x0102);
        test::TestSymbol read(4);
        bool atEnd = false;
        ASSERT_TRUE(test::ReadRecordBody(read, MakeKind("dyns"), 4, version, body.Get(), &atEnd)) << version;
        EXPECT_TRUE(atEnd) << version;
        EXPECT_EQ(read.GetType(), 0x0102) << version;
        EXPECT_EQ(read.GetPitch(), 0x8802000) << version;
        // Without the byte in 581 the symbol stays visible, although the one written above was
        // hidden.
        EXPECT_EQ(read.IsHidden(), version >= 582) << version;
    }
}

TEST(SimpleMeasureChunkTest, IsASingleSymbolWhoseBoxWidthFollowsTheLoad)
{
    test::TestSymbol symbol(4);
    EXPECT_TRUE(symbol.IsSingleSymbol());
    EXPECT_EQ(symbol.GetBoxWidth(), CSimpleMeasureChunk::kDefaultBoxWidth);
    EXPECT_EQ(symbol.GetExtentAbove(), 1);
    EXPECT_EQ(symbol.GetExtentBelow(), 1);
    // The width stays at the default until SortChildren runs; only then does the symbol report its
    // own width of 3.
    symbol.SortChildren();
    EXPECT_EQ(symbol.GetBoxWidth(), 3);
    EXPECT_FALSE(CMeasureSimplePosChunk(MakeKind("text"), 5).IsSingleSymbol());
}

TEST(SimpleMeasureChunkTest, DeletingInItsOwnStepLeavesTheMeasure)
{
    CMeasure measure(1);
    auto* symbol = new test::TestSymbol(4);
    measure.AddChunk(*symbol);
    COperationRecorder recorder(nullptr, nullptr, nullptr);
    // No step was begun here, so Delete has to open and close one itself. The symbol must not be
    // used after this call.
    EXPECT_TRUE(symbol->Delete(recorder));
    EXPECT_TRUE(measure.GetChunks().empty());
    EXPECT_EQ(recorder.GetDepth(), 0) << "the step is closed";
}

TEST(SimpleMeasureChunkTest, KindsThatMakeNoSingleSymbolInsertNothingAndPastesCarryOn)
{
    CMeasure measure(1);
    LONG counter = 40;
    COperationRecorder recorder(nullptr, nullptr, &counter);
    for (const char* kind : { "text", "vert", "none" })
        EXPECT_EQ(InsertSimpleChunk(recorder, measure, test::KindOf(kind), 1, 0x2000), nullptr) << kind;
    EXPECT_TRUE(measure.GetChunks().empty());
    // The id is drawn before the kind turns out to be unusable, so three refused insertions still
    // move the counter from 40 to 43.
    EXPECT_EQ(counter, 43) << "each insertion drew its id";

    test::TestSymbol source(7);
    source.SetTypeDirect(4);
    source.SetPositionDirect(0x2000);
    CPasteAssociationsMap map;
    source.Paste(measure, recorder, map, nullptr, 0x1000);
    // The map is keyed by the id of the source, 7, and leads to its copy. The copy lands at 0x2000
    // + 0x1000 = 0x3000, inside the same measure.
    auto* copy = dynamic_cast<CSimpleMeasureChunk*>(map.FindObject(7));
    ASSERT_NE(copy, nullptr) << "the class of the symbol's kind makes the copy";
    EXPECT_EQ(copy->GetMeasure(), &measure);
    EXPECT_EQ(copy->GetType(), 4);
    EXPECT_EQ(copy->GetPosition(), 0x3000);
    // The first copy's entry is removed, so the lookup below can only find something if the second
    // paste made a copy. That paste aims at 0x2000 + 0x7000 = 0x9000, past the end of the measure.
    map.RemoveObject(7);
    source.Paste(measure, recorder, map, nullptr, 0x7000);
    EXPECT_EQ(map.FindObject(7), nullptr) << "a measure without a staff has no next measure to carry into";
}

} // namespace
} // namespace ov
