#include "Score/Parts/InstrumentTemplateList.h"

#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Format/ENFWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;
using test::ReaderOf;

TInstrumentTemplate Row(const char* name, const char* abbreviation, int program, int transposition, bool drum)
{
    TInstrumentTemplate row;
    std::memset(&row, 0, sizeof(row));
    std::strcpy(row.name, name);
    std::strcpy(row.abbreviation, abbreviation);
    row.program = static_cast<std::int16_t>(program);
    row.transposition = static_cast<std::int16_t>(transposition);
    row.color = 0x00A0B0C0;
    row.drum = drum ? 1 : 0;
    return row;
}

TEST(InstrumentTemplateListTest, RowsAreStoredWithTheirWholeFields)
{
    CInstrumentTemplateList list;
    list.AppendTemplate(Row("Piano", "Pno", 0, 0, false));
    list.AppendTemplate(Row("Drums", "Dr", 35, -12, true));
    CENFWriter writer;
    list.WriteEnf(writer);

    ByteBuilder expected;
    expected.U16(2).U16(0);
    expected.U16(0).U8(3).U16(26).Text("Piano").Bytes(std::vector<BYTE>(21, 0));
    expected.U8(3).U16(12).Text("Pno").Bytes(std::vector<BYTE>(9, 0));
    expected.U16(0).U16(0).U32(0x00A0B0C0);
    expected.U16(0x8001).U8(3).U16(26).Text("Drums").Bytes(std::vector<BYTE>(21, 0));
    expected.U8(3).U16(12).Text("Dr").Bytes(std::vector<BYTE>(10, 0));
    expected.U16(35).U16(0xFFF4).U32(0x00A0B0C0);
    EXPECT_EQ(test::WrittenBytes(writer), expected.Get());

    const auto reader = ReaderOf(expected.Get(), 586);
    CInstrumentTemplateList read;
    read.ReadEnf(*reader);
    EXPECT_FALSE(reader->IsCorrupt());
    EXPECT_EQ(reader->GetRemaining(), 0);
    EXPECT_TRUE(read.IsSameAs(list));
    EXPECT_EQ(read.GetTemplate(1).drum, 1);
    EXPECT_EQ(read.GetTemplate(1).transposition, -12);
}

TEST(InstrumentTemplateListTest, AFieldFilledWholeStaysTerminated)
{
    ByteBuilder body;
    body.U16(1).U16(2).U16(0);
    body.U8(3).U16(30).Text(std::string(30, 'x'));
    body.U8(3).U16(12).Text(std::string(12, 'y'));
    body.U16(1).U16(2).U32(3);
    const auto reader = ReaderOf(body.Get(), 586);
    CInstrumentTemplateList list;
    list.ReadEnf(*reader);
    EXPECT_FALSE(reader->IsCorrupt());
    EXPECT_EQ(std::string(list.GetTemplate(0).name), std::string(25, 'x'));
    EXPECT_EQ(std::string(list.GetTemplate(0).abbreviation), std::string(11, 'y'));
    EXPECT_EQ(list.GetInstrumentNameSet(), 2);
    EXPECT_EQ(list.GetTemplate(0).color, 3u);
}

TEST(InstrumentTemplateListTest, FilesBeforeVersion276HoldFourBytesAfterTheProgram)
{
    ByteBuilder body;
    body.U16(1).U16(0).U16(0);
    body.U16(4).Text("Horn").U16(2).Text("Hn"); // no encoding bytes before 583
    body.U16(60).U32(0xFFFFFFFF).U16(0xFFF9).U32(7);
    const auto reader = ReaderOf(body.Get(), 275);
    CInstrumentTemplateList list;
    list.ReadEnf(*reader);
    EXPECT_FALSE(reader->IsCorrupt());
    EXPECT_EQ(reader->GetRemaining(), 0);
    EXPECT_STREQ(list.GetTemplate(0).name, "Horn");
    EXPECT_EQ(list.GetTemplate(0).program, 60);
    EXPECT_EQ(list.GetTemplate(0).transposition, -7);
    EXPECT_EQ(list.GetTemplate(0).color, 7u);
}

TEST(InstrumentTemplateListTest, MoreThan256RowsFailTheReader)
{
    const auto reader = ReaderOf(ByteBuilder().U16(257).U16(0).Get(), 586);
    CInstrumentTemplateList list;
    list.AppendTemplate(Row("Piano", "Pno", 0, 0, false));
    list.ReadEnf(*reader);
    EXPECT_TRUE(reader->IsCorrupt());
    EXPECT_EQ(list.GetCount(), 1) << "the table stays as it was";
}

TEST(InstrumentTemplateListTest, AppendStopsAt256Rows)
{
    CInstrumentTemplateList list;
    for (int index = 0; index < 256; ++index)
        ASSERT_EQ(list.AppendTemplate(Row("Flute", "Fl", 73, 0, false)), index);
    EXPECT_EQ(list.AppendTemplate(Row("Flute", "Fl", 73, 0, false)), -1);
    EXPECT_EQ(list.GetTemplate(255).number, 255);
}

} // namespace
} // namespace ov
