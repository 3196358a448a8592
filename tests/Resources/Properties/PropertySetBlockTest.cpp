// Settings blocks of property sets and owners: the written layout, entries
// of ids the set does not hold and entries stored with another type than
// their item's stepped over by their type byte, bare entries, the empty block, truncated blocks, and the copy of one owner's
// settings into another.

#include "Resources/Properties/PropertySet.h"

#include "Resources/Properties/MemoryPropertyStream.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Resources/Properties/PropertyItemText.h"
#include "Resources/SettingsTestProfile.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

constexpr WORD kBlockFileVersion = 586;

// A document-like owner: both sets without persisting, one item of every
// type that block entries carry.
class BlockOwner : public IPropertiesOwner {
public:
    BlockOwner()
    {
        BeginOptionDefinitions(false);
        DefineBool(0x2010, false, false);
        DefineInt(0x2011, false, 0);
        DefineDouble(0x2012, false, 0.0);
        DefineCommand(0x2013, 32900);
        BeginValueDefinitions(false);
        DefineDword(0x2020, false, 0);
        DefineString(0x2021, false, "", false);
        DefineBinary(0x2022, false, {});
    }
};

class PropertySetBlock : public SettingsProfileTest {};

TEST_F(PropertySetBlock, AnEmptySetWritesTheEndMarkerOnly)
{
    CPropertySet set(false);
    CMemoryPropertyWriter writer;
    set.WriteBlock(writer);
    EXPECT_EQ(BytesText(writer.Bytes()), "00000000");
}

TEST_F(PropertySetBlock, EntriesGoInAscendingIdOrderAndCommandsAreBareIds)
{
    BlockOwner owner;
    owner.SetOptionInt(0x2011, 3);
    owner.SetOptionBool(0x2010, true);
    CMemoryPropertyWriter writer;
    owner.GetOptionSet()->WriteBlock(writer);
    EXPECT_EQ(BytesText(writer.Bytes()), "00002010" "6201"
                                         "00002011" "6900000003"
                                         "00002012" "6400000000"
                                         "00002013"
                                         "00000000");
}

TEST_F(PropertySetBlock, OwnersCopyTheirSettingsThroughTwoBlocks)
{
    BlockOwner source;
    source.SetOptionBool(0x2010, true);
    source.SetOptionInt(0x2011, -77);
    static_cast<CPropertyItem_double*>(source.GetOptionSet()->FindItem(0x2012))->m_current = 3.25;
    source.SetDword(0x2020, 0xA0B0C0D0);
    source.SetString(0x2021, "Sonate für Klavier");
    source.SetBinary(0x2022, {1, 2, 3});
    CMemoryPropertyWriter writer;
    source.WriteProperties(writer);

    BlockOwner copy;
    CMemoryPropertyReader reader(writer.Bytes(), kBlockFileVersion);
    copy.ReadProperties(reader);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_FALSE(reader.RanPastEnd());
    EXPECT_TRUE(copy.GetOptionBool(0x2010));
    EXPECT_EQ(copy.GetOptionInt(0x2011), -77);
    EXPECT_DOUBLE_EQ(copy.GetOptionDouble(0x2012), 3.25);
    EXPECT_EQ(copy.GetDword(0x2020), 0xA0B0C0D0u);
    EXPECT_STREQ(copy.GetString(0x2021), "Sonate für Klavier");
    EXPECT_EQ(BytesText(copy.GetBinary(0x2022)), "010203");
}

TEST_F(PropertySetBlock, AnOwnerWithoutSetsWritesAndReadsNoBlock)
{
    IPropertiesOwner owner;
    CMemoryPropertyWriter writer;
    owner.WriteProperties(writer);
    EXPECT_TRUE(writer.Bytes().empty());
    CMemoryPropertyReader reader({0, 0, 0, 0}, kBlockFileVersion);
    owner.ReadProperties(reader);
    EXPECT_EQ(reader.Position(), 0);
}

// An entry of an id the set does not hold, followed by an entry the set
// holds (id 0x2011, int 5 or 6) and the end: the held entry must be found
// whatever the unknown entry was.
struct UnknownEntryCase {
    const char* name;
    WORD version;
    std::vector<BYTE> entry; // the unknown entry, id included
};

std::vector<BYTE> Entry(DWORD id, std::vector<BYTE> body)
{
    CByteBuilder bytes;
    bytes.Dword(id);
    std::vector<BYTE> entry = bytes.Bytes();
    entry.insert(entry.end(), body.begin(), body.end());
    return entry;
}

std::vector<BYTE> StringBody(BYTE code, const std::string& text, bool withEncoding)
{
    CByteBuilder bytes;
    bytes.Byte(code);
    if (withEncoding)
        bytes.Byte(3);
    bytes.Word(static_cast<int>(text.size())).Text(text);
    return bytes.Bytes();
}

std::vector<BYTE> FontBody586()
{
    CByteBuilder bytes;
    bytes.Byte('f').Repeat(0, 20).Repeat(1, 8).Byte(3).Word(5).Text("Arial");
    return bytes.Bytes();
}

std::vector<BYTE> FontBody525()
{
    CByteBuilder bytes;
    bytes.Byte('f').Word(284).Repeat(0x69, 284); // blob bytes that look like type codes
    return bytes.Bytes();
}

class PropertySetUnknownEntries : public SettingsProfileTest, public testing::WithParamInterface<UnknownEntryCase> {};

TEST_P(PropertySetUnknownEntries, AreSteppedOverByTheirTypeByte)
{
    const UnknownEntryCase& c = GetParam();
    std::vector<BYTE> block = c.entry;
    const bool wide = c.version >= 528;
    const std::vector<BYTE> held = wide ? Entry(0x2011, {'i', 0, 0, 0, 5}) : Entry(0x2011, {'i', 6});
    block.insert(block.end(), held.begin(), held.end());
    block.insert(block.end(), {0, 0, 0, 0, 0xAB}); // the end, then what follows the block

    BlockOwner owner;
    CMemoryPropertyReader reader(block, c.version);
    owner.GetOptionSet()->ReadBlock(reader);
    EXPECT_EQ(owner.GetOptionInt(0x2011), wide ? 5 : 6);
    EXPECT_EQ(reader.Position(), static_cast<int>(block.size()) - 1) << "stops right after the end marker";
}

INSTANTIATE_TEST_SUITE_P(
    Table, PropertySetUnknownEntries,
    testing::Values(
        UnknownEntryCase{"Int528TakesFourBytes", 528, Entry(0x7001, {'i', 0x69, 0x69, 0x69, 0x69})},
        UnknownEntryCase{"Int527TakesOneByte", 527, Entry(0x7001, {'i', 0x69})},
        UnknownEntryCase{"Double527TakesOneByte", 527, Entry(0x7001, {'d', 0x62})},
        UnknownEntryCase{"Double586", 586, Entry(0x7001, {'d', 0, 0, 0x62, 0x62})},
        UnknownEntryCase{"Dword", 586, Entry(0x7001, {'2', 0x73, 0x73, 0x73, 0x73})},
        UnknownEntryCase{"Dword527StillFourBytes", 527, Entry(0x7001, {'2', 0x73, 0x73, 0x73, 0x73})},
        UnknownEntryCase{"Bool", 586, Entry(0x7001, {'b', 0x66})},
        UnknownEntryCase{"String", 586, Entry(0x7001, StringBody('s', "iiii", true))},
        UnknownEntryCase{"FilePath", 586, Entry(0x7001, StringBody('p', "/tmp/x", true))},
        UnknownEntryCase{"StringWithoutEncodingByte", 582, Entry(0x7001, StringBody('s', "ab", false))},
        UnknownEntryCase{"Font586", 586, Entry(0x7001, FontBody586())},
        UnknownEntryCase{"Font525Blob", 525, Entry(0x7001, FontBody525())},
        UnknownEntryCase{"Binary", 586, Entry(0x7001, {'a', 0, 3, 'i', 'i', 'i'})},
        UnknownEntryCase{"BareEntryOfACommand", 586, Entry(0x7001, {})},
        UnknownEntryCase{"SeveralBareEntries", 586, Entry(0x7001, Entry(0x7002, Entry(0x7003, {})))}),
    [](const testing::TestParamInfo<UnknownEntryCase>& info) { return info.param.name; });

// An entry of a held id stored with another type than its item's, followed
// by the held int 0x2011 (5) and the end: the mismatched entry is stepped
// over by its stored type, its item keeps its value, and the entry after it
// is read from where it begins.
struct MismatchedEntryCase {
    const char* name;
    DWORD id;
    std::vector<BYTE> body;
};

class PropertySetMismatchedEntries : public SettingsProfileTest,
                                     public testing::WithParamInterface<MismatchedEntryCase> {};

TEST_P(PropertySetMismatchedEntries, AreSteppedOverByTheStoredTypeAndChangeNothing)
{
    const MismatchedEntryCase& c = GetParam();
    std::vector<BYTE> block = Entry(c.id, c.body);
    const std::vector<BYTE> held = Entry(0x2011, {'i', 0, 0, 0, 5});
    block.insert(block.end(), held.begin(), held.end());
    block.insert(block.end(), {0, 0, 0, 0, 0xAB});

    BlockOwner owner;
    owner.SetOptionBool(0x2010, true);
    owner.SetOptionInt(0x2011, 1);
    owner.SetDword(0x2020, 0x12345678);
    owner.SetString(0x2021, "kept");
    CPropertySet* set = c.id >= 0x2020 ? owner.GetValueSet() : owner.GetOptionSet();
    // The int that follows lives in the option set; a value-set case reads
    // its own block with the same bytes, where 0x2011 is unknown.
    CMemoryPropertyReader reader(block, kBlockFileVersion);
    set->ReadBlock(reader);
    EXPECT_EQ(reader.Position(), static_cast<int>(block.size()) - 1) << "stops right after the end marker";
    EXPECT_TRUE(owner.GetOptionBool(0x2010));
    EXPECT_EQ(owner.GetOptionInt(0x2011), set == owner.GetOptionSet() ? 5 : 1);
    EXPECT_EQ(owner.GetDword(0x2020), 0x12345678u);
    EXPECT_EQ(owner.GetString(0x2021), "kept");
}

INSTANTIATE_TEST_SUITE_P(
    Table, PropertySetMismatchedEntries,
    testing::Values(
        MismatchedEntryCase{"IntItemStoredAsBool", 0x2011, {'b', 0}},
        MismatchedEntryCase{"BoolItemStoredAsInt", 0x2010, {'i', 0, 0, 0, 0}},
        MismatchedEntryCase{"BoolItemStoredAsString", 0x2010, StringBody('s', "iiii", true)},
        MismatchedEntryCase{"DwordItemStoredAsInt", 0x2020, {'i', 0x62, 0x62, 0x62, 0x62}},
        MismatchedEntryCase{"StringItemStoredAsFilePath", 0x2021, StringBody('p', "/tmp/x", true)},
        MismatchedEntryCase{"StringItemStoredAsFont", 0x2021, FontBody586()},
        MismatchedEntryCase{"CommandItemWithABinaryBody", 0x2013, {'a', 0, 2, 'i', 'i'}}),
    [](const testing::TestParamInfo<MismatchedEntryCase>& info) { return info.param.name; });

TEST_F(PropertySetBlock, TruncatedBlocksEndWithoutHarm)
{
    const std::vector<BYTE> full = [] {
        BlockOwner source;
        source.SetString(0x2021, "ein langer Titel");
        source.SetBinary(0x2022, std::vector<BYTE>(40, 0x61));
        CMemoryPropertyWriter writer;
        source.GetValueSet()->WriteBlock(writer);
        return writer.Bytes();
    }();
    for (std::size_t length = 0; length < full.size(); ++length) {
        BlockOwner owner;
        CMemoryPropertyReader reader(std::vector<BYTE>(full.begin(), full.begin() + static_cast<long>(length)),
                                     kBlockFileVersion);
        owner.GetValueSet()->ReadBlock(reader);
        EXPECT_TRUE(reader.AtEnd()) << length;
    }
}

TEST_F(PropertySetBlock, ABlockOfUnknownBytesEnds)
{
    // A block that is nothing but bytes which are no type codes: every pass
    // reads a 4-byte id, so reading ends at the stream's end.
    BlockOwner owner;
    CMemoryPropertyReader reader(std::vector<BYTE>(1001, 0x7F), kBlockFileVersion);
    owner.GetValueSet()->ReadBlock(reader);
    EXPECT_TRUE(reader.AtEnd());
}

} // namespace
} // namespace ov
