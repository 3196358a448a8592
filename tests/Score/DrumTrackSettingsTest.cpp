/*
 * Checks the stored form of a list of named ranges: a 16-bit count, then for each range its two
 * numbers and its name behind a length. One test writes a list and reads it back, the other gives
 * the reader a count that its data cannot meet.
 */
#include "Score/DrumTrackSettings.h"

#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Format/ENFWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;

TEST(DrumTrackSettingsTest, NamedPatternsAreStoredAndReadBack)
{
    CDrumTrackSettings settings;
    settings.AddPattern({ 0, 3, "Rock" });
    settings.AddPattern({ 4, 4, "" });
    settings.AddPattern({ 5, CDrumTrackSettings::kOpenEnd, "Bossa" });
    EXPECT_EQ(settings.GetPatterns().size(), 2u) << "silence is not kept";

    CENFWriter writer;
    settings.Write(writer);
    // The count is 2 because the middle pattern was dropped, and the open end is stored as
    // 0x7FFFFFFF.
    const std::vector<BYTE> expected = ByteBuilder()
                                           .U16(2)
                                           .U32(0).U32(3).U8(3).U16(4).Text("Rock")
                                           .U32(5).U32(0x7FFFFFFF).U8(3).U16(5).Text("Bossa")
                                           .Get();
    EXPECT_EQ(test::WrittenBytes(writer), expected);

    CENFReader reader(writer, nullptr);
    CDrumTrackSettings read;
    // Reading has to replace this entry; if it stayed, the final comparison would fail.
    read.AddPattern({ 9, 9, "Old" });
    read.Read(reader);
    EXPECT_FALSE(reader.IsCorrupt());
    EXPECT_TRUE(read == settings);
}

TEST(DrumTrackSettingsTest, ACountBeyondTheDataFailsTheReader)
{
    // A single record follows a count of 65535.
    const std::vector<BYTE> bytes = ByteBuilder().U16(0xFFFF).U32(1).U32(2).U8(3).U16(1).Text("A").Get();
    CENFReader reader(bytes.data(), static_cast<int>(bytes.size()), nullptr);
    CDrumTrackSettings settings;
    settings.Read(reader);
    EXPECT_TRUE(reader.IsCorrupt());
}

} // namespace
} // namespace ov
