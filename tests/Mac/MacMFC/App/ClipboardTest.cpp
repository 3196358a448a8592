/*
 * Runs the clipboard functions against Qt's clipboard, in both directions: data set through the
 * API is read back through Qt, and text set through Qt is read through the API. The fixture opens
 * and empties the clipboard before each test and empties and closes it afterwards. Text travels in
 * global memory blocks and pictures as QPixmap pointers, and what GetClipboardData returns is the
 * caller's to free. The last test calls the underlying store functions directly.
 */
#include "Mac/MacMFC/WinApi/WinApiClipboard.h"

#include "Mac/MacMFC/App/Clipboard.h"
#include "Mac/MacMFC/WinApi/GlobalMemory.h"

#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPixmap>

#include <cstring>
#include <memory>

namespace ov {
namespace {

// A text block as a program hands it over: the text and its zero.
struct TextBlock {
    explicit TextBlock(const char* text)
        : handle(GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1))
    {
        std::memcpy(GlobalLock(handle), text, std::strlen(text) + 1);
    }
    // The test keeps ownership of the block after SetClipboardData, so the clipboard has to work
    // from its own copy of the text.
    ~TextBlock() { GlobalFree(handle); }
    HGLOBAL handle;
};

class ClipboardTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenClipboard(nullptr));
        ASSERT_TRUE(EmptyClipboard());
    }
    void TearDown() override
    {
        EmptyClipboard();
        CloseClipboard();
    }
};

TEST_F(ClipboardTest, OpeningTwiceKeepsOneStore)
{
    ClipboardState* state = GetClipboardState();
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(GetClipboardState(), state);
    // A second store is refused while one exists, even though opening the clipboard again
    // succeeds.
    EXPECT_FALSE(ClipboardCreateState()) << "the store exists";
}

TEST_F(ClipboardTest, TextRoundTripsAsUtf8)
{
    TextBlock block("Sonate für Klavier");
    // Success is reported by returning the same handle, failure by null.
    EXPECT_EQ(SetClipboardData(CF_TEXT, block.handle), block.handle);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Sonate für Klavier"));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));

    HANDLE text = GetClipboardData(CF_TEXT);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(text)), "Sonate für Klavier");
    // The block's size counts bytes, not characters: "ü" takes two bytes in UTF-8, and the zero
    // adds one.
    EXPECT_EQ(GlobalSize(text), std::strlen("Sonate für Klavier") + 1);
    GlobalFree(text);
}

TEST_F(ClipboardTest, TwoCharacterTextGivesABlockOfThree)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("ab"));
    HANDLE text = GetClipboardData(CF_TEXT);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(GlobalSize(text), 3u);
    GlobalFree(text);
}

TEST_F(ClipboardTest, EmptyingRefreshesTheQueries)
{
    // The text goes in behind the API's back, so the queries must look at Qt's clipboard and not
    // at what SetClipboardData last stored.
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_EQ(GetClipboardData(CF_PICTURE), nullptr);
}

TEST_F(ClipboardTest, PictureRoundTrips)
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    const QPixmap pixmap = QPixmap::fromImage(image);
    EXPECT_EQ(SetClipboardData(CF_PICTURE, const_cast<QPixmap*>(&pixmap)), &pixmap);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_PICTURE));

    // The picture comes back as a new object, which the unique_ptr deletes.
    std::unique_ptr<QPixmap> copy(static_cast<QPixmap*>(GetClipboardData(CF_PICTURE)));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->size(), QSize(4, 3));
    EXPECT_EQ(copy->toImage().pixelColor(1, 1), QColor(Qt::blue));
}

TEST_F(ClipboardTest, BadHandlesAndFormatsAreRefused)
{
    EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);
    // Three bytes filled by "abc" leave no room for a zero, so the block does not hold a complete
    // string.
    HGLOBAL unterminated = GlobalAlloc(GMEM_MOVEABLE, 3);
    std::memcpy(GlobalLock(unterminated), "abc", 3);
    EXPECT_EQ(SetClipboardData(CF_TEXT, unterminated), nullptr) << "no reading past the block";
    GlobalFree(unterminated);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));

    TextBlock block("text");
    // The block itself is valid text, so it is the format number alone that causes the refusal.
    EXPECT_EQ(SetClipboardData(2, block.handle), nullptr);
    EXPECT_EQ(GetClipboardData(2), nullptr);
    EXPECT_FALSE(IsClipboardFormatAvailable(2));
}

TEST_F(ClipboardTest, StoreOperationsOnTheirOwn)
{
    ClipboardState* state = GetClipboardState();
    const QString text = QStringLiteral("Lied");
    EXPECT_TRUE(ClipboardSetText(state, &text));
    EXPECT_TRUE(ClipboardHasText(state));
    std::unique_ptr<QString> read = ClipboardGetText(state);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(*read, text);
    EXPECT_FALSE(ClipboardSetText(state, nullptr));
    EXPECT_FALSE(ClipboardSetText(nullptr, &text));
    EXPECT_FALSE(ClipboardHasPicture(nullptr));
    // Only text is on the clipboard here, so asking for a picture gives null.
    EXPECT_EQ(ClipboardGetPixmap(state), nullptr);
    EXPECT_TRUE(ClipboardClear());
    EXPECT_FALSE(ClipboardHasText(state));
}

} // namespace
} // namespace ov
