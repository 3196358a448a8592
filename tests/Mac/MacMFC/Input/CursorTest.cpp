/*
 * Follows a cursor id to the Qt cursor it yields. Standard ids become Qt shapes, while other ids
 * go through the global path table to a cursor file, which the tests write byte by byte into a
 * temporary folder. Loaded cursors stay in a registry shared by the whole process, so a second
 * load gives the same pointer. Both the path table and the registry outlive a test, which is why
 * the fixture records the ids it adds and undoes everything afterwards.
 */
#include "Mac/MacMFC/Input/CursorRegistry.h"

#include "Mac/MacMFC/GDI/BitmapResources.h"
#include "Mac/MacMFC/Input/Cursor.h"
#include "Mac/MacMFC/Input/CursorFile.h"
#include "Mac/MacMFC/WinApi/WinApiResources.h"

#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QWidget>

#include <string>

namespace ov {
namespace {

// Low byte first, as cursor files store numbers. Negative values keep their two's complement bits:
// -2 becomes FE FF.
void Put16(QByteArray& bytes, int value)
{
    bytes.append(static_cast<char>(value & 0xFF));
    bytes.append(static_cast<char>((value >> 8) & 0xFF));
}

// Low half first, so the four bytes come out little-endian too: 4264 (0x10A8) becomes A8 10 00 00.
void Put32(QByteArray& bytes, int value)
{
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, (value >> 16) & 0xFFFF);
}

// A 32 x 32 single-image cursor file with 32-bit pixels (a red square)
// and the hot spot given; its length (4,286 bytes) leaves remainder 2.
QByteArray CursorFileBytes(int hotX, int hotY, int type = 2)
{
    constexpr int kSide = 32;
    // Bitmap header, 32-bit pixels and a mask of one bit per pixel (4 bytes a row): 40 + 4096 +
    // 128 = 4264. With the 22 bytes in front this gives the 4,286 above.
    constexpr int kImageSize = 40 + kSide * kSide * 4 + kSide * 4;
    QByteArray bytes;
    Put16(bytes, 0);
    Put16(bytes, type);
    Put16(bytes, 1);
    bytes.append(static_cast<char>(kSide));
    bytes.append(static_cast<char>(kSide));
    bytes.append('\0');
    bytes.append('\0');
    Put16(bytes, hotX);
    Put16(bytes, hotY);
    Put32(bytes, kImageSize);
    // Offset of the image: 6 bytes of file header plus one directory entry of 16.
    Put32(bytes, 22);
    Put32(bytes, 40);
    Put32(bytes, kSide);
    // The height in a cursor's bitmap header counts the colour rows and the mask rows together, so
    // 64 stands for a picture 32 high.
    Put32(bytes, kSide * 2);
    Put16(bytes, 1);
    Put16(bytes, 32);
    Put32(bytes, 0);
    Put32(bytes, kImageSize - 40);
    for (int i = 0; i < 4; ++i)
        Put32(bytes, 0);
    for (int pixel = 0; pixel < kSide * kSide; ++pixel)
        Put32(bytes, static_cast<int>(0xFFFF0000u));
    // Mask bits of zero leave every pixel of the square visible.
    bytes.append(QByteArray(kSide * 4, '\0'));
    return bytes;
}

class CursorTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }
    // Runs before the members are destroyed, so the table drops its paths while the strings behind
    // them still exist.
    void TearDown() override
    {
        for (UINT id : m_ids)
            GetBitmapResourcePaths().cursors.erase(id);
        ClearCursorRegistry();
    }

    // Writes the file and gives the id its path in the cursor table.
    void AddCursorFile(UINT id, const QByteArray& bytes)
    {
        const QString path = m_folder.filePath(QStringLiteral("cursor%1.cur").arg(id));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // Each string has its own heap block, so the c_str() pointer put in the table stays valid
        // when the vector grows and moves its elements.
        m_paths.push_back(std::make_unique<std::string>(path.toStdString()));
        GetBitmapResourcePaths().cursors[id] = m_paths.back()->c_str();
        m_ids.push_back(id);
    }

    QTemporaryDir m_folder;
    std::vector<std::unique_ptr<std::string>> m_paths;
    std::vector<UINT> m_ids;
};

TEST_F(CursorTest, StandardIdsGiveTheirQtShapes)
{
    const struct {
        int id;
        Qt::CursorShape shape;
    } rows[] = {
        {IDC_ARROW, Qt::ArrowCursor},         {IDC_ICON, Qt::ArrowCursor},
        {IDC_IBEAM, Qt::IBeamCursor},         {IDC_WAIT, Qt::WaitCursor},
        {IDC_CROSS, Qt::CrossCursor},         {IDC_UPARROW, Qt::UpArrowCursor},
        {IDC_SIZE, Qt::SizeAllCursor},        {IDC_SIZEALL, Qt::SizeAllCursor},
        {IDC_SIZENWSE, Qt::SizeFDiagCursor},  {IDC_SIZENESW, Qt::SizeBDiagCursor},
        {IDC_SIZEWE, Qt::SizeHorCursor},      {IDC_SIZENS, Qt::SizeVerCursor},
        {IDC_NO, Qt::BlankCursor},            {IDC_HAND, Qt::OpenHandCursor},
        {IDC_APPSTARTING, Qt::BusyCursor},    {IDC_HELP, Qt::WhatsThisCursor},
    };
    for (const auto& row : rows) {
        CThemeCursor* cursor = CreateThemeCursor(row.id);
        ASSERT_NE(cursor, nullptr) << row.id;
        EXPECT_EQ(cursor->GetShape(), row.shape) << row.id;
        EXPECT_EQ(cursor->GetCursor().shape(), row.shape) << row.id;
        // Creating a cursor also registers it under its id; the lookup must give the same object,
        // not an equal one.
        EXPECT_EQ(FindRegisteredCursor(row.id), cursor);
    }
    EXPECT_EQ(CreateThemeCursor(32517), nullptr);
    EXPECT_EQ(CreateThemeCursor(0), nullptr);
}

TEST_F(CursorTest, LoadingTwiceSharesOneCursor)
{
    HCURSOR first = LoadCursorA(nullptr, IDC_ARROW);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), first);
    EXPECT_EQ(LoadCursorA(nullptr, 0x10000 + IDC_ARROW), first) << "only the low 16 bits name the cursor";
    EXPECT_EQ(LoadCursorA(nullptr, 4242), nullptr);
}

TEST_F(CursorTest, NoCursorIsInvisible)
{
    HCURSOR cursor = LoadCursorA(nullptr, IDC_NO);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->GetCursor().shape(), Qt::BlankCursor);
}

TEST_F(CursorTest, SetCursorAppliesToTheWidget)
{
    QWidget widget;
    EXPECT_EQ(SetCursor(LoadCursorA(nullptr, IDC_CROSS), &widget), nullptr);
    EXPECT_EQ(widget.cursor().shape(), Qt::CrossCursor);
    // A null cursor leaves the widget's shape as it was, and the result is null again although a
    // cursor had been set before.
    EXPECT_EQ(SetCursor(nullptr, &widget), nullptr);
    EXPECT_EQ(widget.cursor().shape(), Qt::CrossCursor);
    EXPECT_FALSE(LoadCursorA(nullptr, IDC_CROSS)->Apply(nullptr));
}

TEST_F(CursorTest, CursorFileGivesPictureAndHotSpot)
{
    AddCursorFile(901, CursorFileBytes(5, 7));
    HCURSOR cursor = LoadCursorA(nullptr, 901);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->GetCursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor->GetCursor().hotSpot(), QPoint(5, 7));
    EXPECT_EQ(cursor->GetCursor().pixmap().size(), QSize(32, 32));
    EXPECT_EQ(LoadCursorA(nullptr, 901), cursor);
}

TEST_F(CursorTest, MalformedCursorFilesAreRefused)
{
    QByteArray multipleOfFour = CursorFileBytes(1, 1);
    // 4286 + 2 = 4288 is divisible by four, and that alone gets the file refused: its content is
    // otherwise the valid one.
    multipleOfFour.append(2, '\0');
    AddCursorFile(911, multipleOfFour);
    // 22 + 40 bytes of headers leave only 8 bytes, or two pixels. The remainder of 2 matches that
    // of a good file, so the length check has to catch this one.
    AddCursorFile(912, CursorFileBytes(1, 1).left(70)); // 70 bytes: remainder 2, no image
    AddCursorFile(913, CursorFileBytes(1, 1).left(58)); // shorter than the headers
    AddCursorFile(914, CursorFileBytes(1, 1, 1));       // an icon file, not a cursor
    AddCursorFile(915, QByteArray());
    GetBitmapResourcePaths().cursors[916] = "/no/such/folder/cursor.cur";
    m_ids.push_back(916);
    // 916 has a path without a file behind it, and 917 has no table entry at all.
    for (int id : {911, 912, 913, 914, 915, 916, 917})
        EXPECT_EQ(CreateNamedPixmapCursor(id), nullptr) << id;

    // Starts at a value that no file here carries, so any write to the point would show.
    CPoint hotSpot(-9, -9);
    EXPECT_FALSE(ReadCursorHotSpot(GetBitmapResourcePaths().cursors[911], hotSpot));
    EXPECT_FALSE(ReadCursorHotSpot(nullptr, hotSpot));
    EXPECT_EQ(hotSpot, CPoint(-9, -9)) << "a refused file leaves the point alone";
}

TEST_F(CursorTest, HotSpotIsSigned)
{
    // -2 is stored as 0xFFFE, and 0xFFFF must come back as -1 rather than 65535.
    AddCursorFile(921, CursorFileBytes(-2, 0xFFFF));
    CPoint hotSpot;
    ASSERT_TRUE(ReadCursorHotSpot(GetBitmapResourcePaths().cursors[921], hotSpot));
    EXPECT_EQ(hotSpot, CPoint(-2, -1));
}

TEST_F(CursorTest, ClearingTheRegistryForgetsItsCursors)
{
    ASSERT_NE(LoadCursorA(nullptr, IDC_WAIT), nullptr);
    ClearCursorRegistry();
    EXPECT_EQ(FindRegisteredCursor(IDC_WAIT), nullptr);
    // Loading after the clear makes the cursor anew. The pointer is not compared with the earlier
    // one, since a new object may land at the same address.
    EXPECT_NE(LoadCursorA(nullptr, IDC_WAIT), nullptr);
}

} // namespace
} // namespace ov
