/*
 * Checks the Qt key to virtual key table by its size, by sample rows and by building it twice.
 */
#include "Mac/MacMFC/KeyMaps.h"

#include <gtest/gtest.h>

#include <Qt>

namespace ov {
namespace {

// Gives 0 for a key without a row, so a sample expecting 0 asserts that the key is absent.
BYTE VirtualKeyOf(int qtKey)
{
    const auto& table = QtKeyToVirtualKeyTable();
    const auto found = table.find(qtKey);
    return found != table.end() ? found->second : 0;
}

TEST(KeyMapsTest, QtToVirtualKeyMapHasItsRows)
{
    EXPECT_TRUE(BuildQtToVirtualKeyMap());
    // Catches rows added or lost outside the samples.
    EXPECT_EQ(QtKeyToVirtualKeyTable().size(), 83u);

    // Return and Enter share 0x0D; F15 has a code and F16 none.
    const struct {
        int qtKey;
        BYTE virtualKey;
    } rows[] = {
        {Qt::Key_0, 0x30},         {Qt::Key_9, 0x39},          {Qt::Key_A, 0x41},
        {Qt::Key_Z, 0x5A},         {Qt::Key_Return, 0x0D},     {Qt::Key_Enter, 0x0D},
        {Qt::Key_BraceLeft, 0xDB}, {Qt::Key_BracketLeft, 0},   {Qt::Key_QuoteLeft, 0xDE},
        {Qt::Key_Equal, 0x92},     {Qt::Key_F1, 0x70},         {Qt::Key_F15, 0x7E},
        {Qt::Key_F16, 0},          {Qt::Key_Left, 0x25},       {Qt::Key_Down, 0x28},
        {Qt::Key_Escape, 0x1B},    {Qt::Key_NumLock, 0x90},    {Qt::Key_Asterisk, 0x6A},
        {Qt::Key_Alt, 0},          {Qt::Key_Backspace, 0x08},  {Qt::Key_Slash, 0xBF},
    };
    for (const auto& row : rows)
        EXPECT_EQ(VirtualKeyOf(row.qtKey), row.virtualKey) << std::hex << row.qtKey;
}

TEST(KeyMapsTest, BuildingAgainKeepsTheSameRows)
{
    BuildQtToVirtualKeyMap();
    // A copy, not a reference, so the second build is compared with the rows of the first.
    const auto first = QtKeyToVirtualKeyTable();
    BuildQtToVirtualKeyMap();
    EXPECT_EQ(QtKeyToVirtualKeyTable(), first);
}

} // namespace
} // namespace ov
