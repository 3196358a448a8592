/*
 * Checks system-level calls against values known in advance: screen work area, colours, key
 * states, scaled division, raw copies, timing and string resources. Output buffers and rectangles
 * are filled with marker values first, so a test can tell a refused call, which writes nothing,
 * from one that clears its output. The string tests load the text through CString as the reference
 * and compare the bounded copy with it.
 */
#include "Mac/MacMFC/WinApi/WinApiSystem.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Rect.h"
#include "Mac/MacMFC/WinApi/WinApiMemory.h"
#include "Mac/MacMFC/WinApi/WinApiResources.h"
#include "Mac/MacMFC/WinApi/WinApiTime.h"

#include <gtest/gtest.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <cstring>

namespace ov {
namespace {

TEST(WinApiSystemTest, WorkAreaIsServedOnlyWithoutUpdateFlags)
{
    RECT area = {-1, -1, -1, -1};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
    // QRect::right() would give left + width - 1, while a RECT's right edge lies one past the last
    // pixel, hence the sums below.
    const QRect available = QGuiApplication::screens().first()->availableGeometry();
    EXPECT_EQ(area.left, available.left());
    EXPECT_EQ(area.top, available.top());
    EXPECT_EQ(area.right, available.left() + available.width()) << "right edge exclusive";
    EXPECT_EQ(area.bottom, available.top() + available.height());

    // The sevens must survive a nonzero update flag and an unknown action.
    RECT untouched = {7, 7, 7, 7};
    EXPECT_FALSE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &untouched, 1));
    EXPECT_FALSE(SystemParametersInfoA(SPI_GETWORKAREA, 0, nullptr, 0));
    EXPECT_FALSE(SystemParametersInfoA(47, 0, &untouched, 0));
    EXPECT_EQ(untouched.left, 7);
}

TEST(WinApiSystemTest, SystemColoursAreFixed)
{
    // A COLORREF holds blue, green and red from high to low byte, so 0x96C6FB is red FB, green C6,
    // blue 96. Indices 0, 14 and -1 answer 0, which is also the value of black.
    const struct {
        int index;
        COLORREF colour;
    } rows[] = {
        {5, 0xFFFFFF}, {12, 0xEBEBEB}, {13, 0x96C6FB}, {15, 0xEFEFEF}, {16, 0xDCDCDC},
        {17, 0xC0C0C0}, {18, 0x00FF7F}, {22, 0xE1E1E1}, {0, 0},        {14, 0},
        {-1, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(GetSysColor(row.index), row.colour) << row.index;
}

TEST(WinApiSystemTest, KeyStateOfUnknownAndReleasedKeys)
{
    // Keys outside the virtual-key map, or above 222, have no state.
    for (int key : {0x5B, 0x92, 0xC0, 223, 255, 300, -1})
        EXPECT_EQ(GetKeyState(key), 0) << key;
    // No modifier is held in a headless test run.
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
    EXPECT_EQ(GetKeyState(0x41), 0) << "letters report no state";
}

TEST(WinApiSystemTest, ModuleFileNameIsEmpty)
{
    // Starting with text shows that the call terminates the buffer even though it reports a length
    // of 0.
    char buffer[8] = "junk";
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, sizeof buffer), 0u);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(GetModuleFileNameA(nullptr, nullptr, 0), 0u);
    EXPECT_FALSE(PostThreadMessageA(1, 0x400, 0, 0));
}

TEST(WinApiSystemTest, MulDivRoundsHalvesAwayFromZero)
{
    // 7 * 3 / 2 is 10.5 and gives 11, and -10.5 gives -11. The product is formed in more than 32
    // bits: 65536 * 65536 / 65536 still gives 65536. A zero divisor or a quotient beyond 32 bits
    // answers -1.
    const struct {
        int a, b, c, result;
    } rows[] = {
        {7, 3, 2, 11},   {5, 1, 3, 2},      {-7, 3, 2, -11},         {7, -3, 2, -11},
        {1, 1, 0, -1},   {65536, 65536, 65536, 65536}, {0x7FFFFFFF, 2, 2, 0x7FFFFFFF},
        {0x7FFFFFFF, 2, 1, -1}, {-5, 1, -2, 3},
    };
    for (const auto& row : rows)
        EXPECT_EQ(MulDiv(row.a, row.b, row.c), row.result) << row.a << " " << row.b << " " << row.c;
}

TEST(WinApiSystemTest, MemoryAndRectangleCopies)
{
    char bytes[6] = "abcde";
    ZeroMemory(bytes + 1, 3);
    EXPECT_EQ(std::memcmp(bytes, "a\0\0\0e", 6), 0);
    char target[6] = {};
    // Six bytes take the terminator along with the five letters.
    EXPECT_EQ(CopyMemory(target, "hello", 6), target);
    EXPECT_STREQ(target, "hello");

    const RECT source = {1, 2, 3, 4};
    RECT copy = {};
    EXPECT_TRUE(CopyRect(&copy, &source));
    EXPECT_EQ(CRect(copy), CRect(1, 2, 3, 4));
    EXPECT_FALSE(CopyRect(nullptr, &source));
    EXPECT_FALSE(CopyRect(&copy, nullptr));
}

TEST(WinApiSystemTest, TickCountAndSleep)
{
    const ULONGLONG start = GetTickCount();
    Sleep(20);
    // Only a lower bound is checked, because a sleep may last longer than asked.
    EXPECT_GE(GetTickCount() - start, 20u);
    Sleep(0);
}

// String 38 is a long text (295 characters).
constexpr UINT kLongText = 38;

TEST(WinApiSystemTest, LoadStringCutsToTheBufferAndTerminates)
{
    CString whole;
    ASSERT_TRUE(whole.LoadString(kLongText));
    // The text has to be longer than 64 characters, or the cut below would not happen.
    ASSERT_GT(whole.GetLength(), 64);

    char buffer[70];
    std::memset(buffer, 'x', sizeof buffer);
    // Size 64 leaves room for 63 characters, with the terminator at index 63; the bytes from 64 to
    // 69 act as a guard.
    EXPECT_EQ(LoadStringA(nullptr, kLongText, buffer, 64), 63);
    EXPECT_EQ(buffer[63], '\0');
    EXPECT_EQ(std::strncmp(buffer, whole, 63), 0);
    EXPECT_EQ(buffer[64], 'x') << "nothing past the given size";

    char exact[400];
    EXPECT_EQ(LoadStringA(nullptr, kLongText, exact, sizeof exact), whole.GetLength());
    EXPECT_STREQ(exact, whole);

    // With size 1 only the terminator fits, so the 'y' is cleared and the count is 0.
    char one[2] = "y";
    EXPECT_EQ(LoadStringA(nullptr, kLongText, one, 1), 0);
    EXPECT_STREQ(one, "");
}

// An answer of 0 has two meanings for the buffer: size 1 empties it, as tested above, while a size
// of 0 or less or an id that fails to load keeps the old text.
TEST(WinApiSystemTest, LoadStringWithoutRoomLeavesTheBufferAlone)
{
    char buffer[4] = "abc";
    EXPECT_EQ(LoadStringA(nullptr, kLongText, buffer, 0), 0) << "size 0 must not underflow";
    EXPECT_EQ(LoadStringA(nullptr, kLongText, buffer, -5), 0);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(LoadStringA(nullptr, kLongText, nullptr, 10), 0);
    EXPECT_EQ(LoadStringA(nullptr, 501 + 1, buffer, sizeof buffer), 0) << "an id that does not load";
    EXPECT_STREQ(buffer, "abc");
}

} // namespace
} // namespace ov
