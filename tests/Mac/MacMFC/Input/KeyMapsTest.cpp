/*
 * Checks the two key tables, Qt key to virtual key and back, by sample rows, by size and by a
 * round trip. The two directions are not exact inverses: several Qt keys share one virtual key,
 * and some codes have a row in one direction only. A result of 0 means "no row" in both
 * directions, so rows expecting 0 assert that a key is absent.
 */
#include "Mac/MacMFC/Input/KeyMaps.h"

#include <gtest/gtest.h>

#include <Qt>

namespace ov {
namespace {

// Uses find() so that asking for an absent key gives 0 and adds nothing to the table, whose size
// is checked as well.
BYTE VirtualKeyOf(int qtKey)
{
    const auto& table = QtKeyToVirtualKeyTable();
    const auto found = table.find(qtKey);
    return found != table.end() ? found->second : 0;
}

TEST(KeyMapsTest, QtToVirtualKeyMapHasItsRows)
{
    EXPECT_TRUE(BuildQtToVirtualKeyMap());
    // The exact count catches a row added or lost among the keys not sampled below.
    EXPECT_EQ(QtKeyToVirtualKeyTable().size(), 83u);

    // Samples sit at the ends of the runs, such as F15 with a code and F16 without. Return and
    // Enter share 0x0D, and the left brace has a code where the left bracket has none.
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
    // Plain auto makes a copy; a reference would compare the table with itself after the second
    // build.
    const auto first = QtKeyToVirtualKeyTable();
    BuildQtToVirtualKeyMap();
    EXPECT_EQ(QtKeyToVirtualKeyTable(), first);
}

TEST(KeyMapsTest, VirtualKeyToQtMapHasItsRows)
{
    EXPECT_TRUE(BuildVirtualKeyToQtMap());
    // Both 0x30 and 0x60 lead to Key_0. The last row is 0x141, which must not be cut to its low
    // byte 0x41 and found as Key_A.
    const struct {
        UINT virtualKey;
        int qtKey;
    } rows[] = {
        {0x30, Qt::Key_0},          {0x39, Qt::Key_9},           {0x60, Qt::Key_0},
        {0x69, Qt::Key_9},          {0x41, Qt::Key_A},           {0x5A, Qt::Key_Z},
        {0x0D, Qt::Key_Enter},      {0xDB, Qt::Key_BracketLeft}, {0xDD, Qt::Key_BracketRight},
        {0xDE, Qt::Key_QuoteLeft},  {0x70, Qt::Key_F1},          {0x7E, Qt::Key_F15},
        {0x25, Qt::Key_Left},       {0x28, Qt::Key_Down},        {0x10, Qt::Key_Shift},
        {0x11, Qt::Key_Control},    {0x14, Qt::Key_CapsLock},    {0x90, Qt::Key_NumLock},
        {0x6D, Qt::Key_Minus},      {0x6B, Qt::Key_Plus},        {0x6A, 0},
        {0x92, 0},                  {0x5B, 0},                   {0x7F, 0},
        {0x100 + 0x41, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(QtKeyFromVirtualKey(row.virtualKey), row.qtKey) << std::hex << row.virtualKey;
}

TEST(KeyMapsTest, EveryQtKeyWithAVirtualKeyMapsBackWhereTheCodesAgree)
{
    BuildQtToVirtualKeyMap();
    // The braces and the equals sign, asterisk and numeric-pad codes are
    // one-way rows; every other row leads back to a key of the same code.
    for (const auto& row : QtKeyToVirtualKeyTable()) {
        // The way back for 0xDB gives the bracket and for 0x0D gives Enter, while 0x92 and 0x6A
        // have no row back, so these keys would fail the comparison.
        if (row.first == Qt::Key_BraceLeft || row.first == Qt::Key_BraceRight || row.first == Qt::Key_Equal ||
            row.first == Qt::Key_Asterisk || row.first == Qt::Key_Return)
            continue;
        EXPECT_EQ(QtKeyFromVirtualKey(row.second), row.first) << std::hex << row.first;
    }
}

} // namespace
} // namespace ov
