/*
 * Feeds CBitmap one-bit rows, grey bytes, pixmaps and resource ids, then compares the resulting
 * 32-bit pixels, sizes and handles with values worked out by hand, and finally turns bitmaps back
 * into device-independent blocks. A picture can be held twice, as a raw pixel buffer and as a
 * pixmap, so several tests read both and expect them to agree. Scan lines are stored bottom-up in
 * the one-bit, scaled grey and DIB data, but top-down in CreateFromGrey and in the pixel buffer.
 * The resource tests share process-wide path maps and the Qt message handler, which their fixture
 * fills and puts back around each test.
 */
#include "Mac/MacMFC/GDI/Bitmap.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace ov;

constexpr QRgb kBlackPixel = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

// Reads the pixmap side of a bitmap. The conversion brings whatever format the platform's pixmap
// uses to one 32-bit layout, so that the result can be compared directly with a BufferPixel value.
QRgb PixelAt(const CBitmap& bitmap, int x, int y)
{
    return bitmap.GetPixmap()->toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied).pixel(x, y);
}

// Reads the raw buffer side. The index y * cx + x means rows lie top-down with no padding between
// them. Nothing is checked here, so call it only after a creation has succeeded: without a buffer
// the pointer is null.
std::uint32_t BufferPixel(CBitmap& bitmap, int x, int y)
{
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(bitmap.GetPixelBuffer());
    return pixels[y * bitmap.GetPixelBufferSize().cx + x];
}

// One-bit rows bottom-up, padded to 4 bytes, from rows given top-down.
std::vector<BYTE> BilevelRows(const std::vector<std::vector<BYTE>>& topDown)
{
    std::vector<BYTE> bits;
    // Walking the rows in reverse puts the last row first in memory, as a bottom-up picture stores
    // them.
    for (auto row = topDown.rbegin(); row != topDown.rend(); ++row) {
        std::vector<BYTE> padded = *row;
        // Rounds the row up to a multiple of 4 bytes: 1 byte gives (1 + 3) / 4 * 4 = 4, and 5
        // bytes give 8. The added bytes are zero.
        padded.resize((padded.size() + 3) / 4 * 4, 0);
        bits.insert(bits.end(), padded.begin(), padded.end());
    }
    return bits;
}

// An 8 x 8 checkerboard, the top-left pixel ink.
std::vector<BYTE> Checkerboard()
{
    // Even rows are 0xAA (10101010) and odd rows 0x55 (01010101). The highest bit is the leftmost
    // pixel, so the top-left one is set. The result is 8 rows of 4 bytes, 32 in all.
    std::vector<std::vector<BYTE>> rows;
    for (int row = 0; row < 8; ++row)
        rows.push_back({static_cast<BYTE>(row % 2 == 0 ? 0xAA : 0x55)});
    return BilevelRows(rows);
}

// ---- one bit per pixel ----

struct BilevelCase {
    // Becomes part of the test's name, where GoogleTest accepts letters and digits but no spaces.
    const char* name;
    // 0 gives opaque paper; 1 gives black pixels whose alpha carries the picture, so that paper is
    // see-through.
    BYTE alphaMode;
    bool invert;
    // The pixel expected for a set bit, after any inversion; paper is the same for a clear bit.
    std::uint32_t ink;
    std::uint32_t paper;
};

class BilevelTest : public testing::TestWithParam<BilevelCase> {};

TEST_P(BilevelTest, SetBitsAreInk)
{
    const BilevelCase& c = GetParam();
    // 0xF0 is 11110000, so columns 0 to 3 are ink and 4 to 7 paper, which is where the x < 4 below
    // comes from.
    const std::vector<BYTE> bits = BilevelRows({{0xF0}});
    CBitmap bitmap;
    // A fatal check, because the loop below would read through a null buffer if the creation had
    // failed.
    ASSERT_EQ(bitmap.CreateFromBilevel(8, 1, bits.data(), c.alphaMode, c.invert), TRUE);
    // The handle is the object's own address: it tells that a bitmap was created and leads to no
    // separate system object.
    EXPECT_EQ(bitmap.GetSafeHandle(), &bitmap);
    EXPECT_EQ(bitmap.GetSize(), CSize(8, 1));
    EXPECT_EQ(bitmap.GetAlphaMode(), c.alphaMode);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(BufferPixel(bitmap, x, 0), x < 4 ? c.ink : c.paper) << x;
        EXPECT_EQ(PixelAt(bitmap, x, 0), x < 4 ? c.ink : c.paper) << x;
    }

    // Scaling to the same size is the one-to-one conversion.
    CBitmap scaled;
    ASSERT_EQ(scaled.CreateFromBilevelScaled(8, 1, 8, 1, bits.data(), c.alphaMode, c.invert), TRUE);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(BufferPixel(scaled, x, 0), BufferPixel(bitmap, x, 0));
}

// The four rows pair both alpha modes with both settings of invert. In mode 1 inversion moves the
// transparency: set bits become 0 and clear bits opaque black, while in mode 0 black and white
// change places.
INSTANTIATE_TEST_SUITE_P(Modes, BilevelTest,
                         testing::Values(BilevelCase{"WhitePaper", 0, false, kBlackPixel, kWhite},
                                         BilevelCase{"TransparentPaper", 1, false, kBlackPixel, 0},
                                         BilevelCase{"InvertedWhitePaper", 0, true, kWhite, kBlackPixel},
                                         BilevelCase{"InvertedTransparentPaper", 1, true, 0, kBlackPixel}),
                         [](const testing::TestParamInfo<BilevelCase>& info) { return std::string(info.param.name); });

TEST(BitmapTest, RowsAreStoredBottomUp)
{
    // The three rows differ, so a missing flip shows: memory holds 0x01, 0x00, 0x80, and reading
    // that order as top-down would put the ink at (7, 0) and (0, 2) instead of (0, 0) and (7, 2).
    const std::vector<BYTE> bits = BilevelRows({{0x80}, {0x00}, {0x01}});
    CBitmap bitmap;
    bitmap.CreateFromBilevel(8, 3, bits.data(), 0, false);
    EXPECT_EQ(PixelAt(bitmap, 0, 0), kBlackPixel);
    EXPECT_EQ(PixelAt(bitmap, 0, 1), kWhite);
    EXPECT_EQ(PixelAt(bitmap, 7, 2), kBlackPixel);
    EXPECT_EQ(PixelAt(bitmap, 6, 2), kWhite);
}

TEST(BitmapTest, HalvingACheckerboardAveragesThreeByThreeWindows)
{
    const std::vector<BYTE> bits = Checkerboard();
    CBitmap bitmap;
    ASSERT_EQ(bitmap.CreateFromBilevelScaled(4, 4, 8, 8, bits.data(), 0, false), TRUE);
    EXPECT_EQ(bitmap.GetSize(), CSize(4, 4));
    // Starts at 1 because windows in the first row and column are cut off by the picture's edge
    // and cover fewer source pixels.
    for (int y = 1; y < 4; ++y) {
        for (int x = 1; x < 4; ++x) {
            const QRgb pixel = BufferPixel(bitmap, x, y);
            EXPECT_EQ(qAlpha(pixel), 255);
            // Nine checkerboard pixels hold either four or five paper ones. Rounded down, 4 * 255
            // / 9 is 113 and 5 * 255 / 9 is 141.
            EXPECT_TRUE(qRed(pixel) == 113 || qRed(pixel) == 141) << x << "," << y << ": " << qRed(pixel);
            EXPECT_EQ(qRed(pixel), qBlue(pixel));
        }
    }
    // The corner window is 2 x 2: two ink, two paper.
    EXPECT_EQ(qRed(BufferPixel(bitmap, 0, 0)), 127);
}

TEST(BitmapTest, TransparentScalingGivesInkAsAlpha)
{
    const std::vector<BYTE> bits = Checkerboard();
    CBitmap bitmap;
    ASSERT_EQ(bitmap.CreateFromBilevelScaled(4, 4, 8, 8, bits.data(), 1, false), TRUE);
    const QRgb corner = BufferPixel(bitmap, 0, 0);
    // Two of the four pixels in the corner window are ink, and 2 * 255 / 4 rounded down is 127.
    // Here the share of ink becomes the alpha, where mode 0 turns the share of paper into a grey
    // level.
    EXPECT_EQ(qAlpha(corner), 127);
    EXPECT_EQ(corner & 0xFFFFFF, 0U);

    // With nothing but ink under every window the average must reach the full 255, with no
    // rounding loss. Creating again in the same object replaces the picture made before.
    const std::vector<BYTE> allInk = BilevelRows(std::vector<std::vector<BYTE>>(8, {0xFF}));
    ASSERT_EQ(bitmap.CreateFromBilevelScaled(2, 2, 8, 8, allInk.data(), 1, false), TRUE);
    EXPECT_EQ(BufferPixel(bitmap, 1, 1), kBlackPixel);
    ASSERT_EQ(bitmap.CreateFromBilevelScaled(2, 2, 8, 8, allInk.data(), 0, true), TRUE);
    EXPECT_EQ(BufferPixel(bitmap, 1, 1), kWhite) << "inverted ink is white";
}

TEST(BitmapTest, UpscalingRepeatsSourcePixels)
{
    // The source is 2 pixels wide, so just the two highest bits of 0x80 count: ink, then paper.
    // Each is repeated 6 / 2 = 3 times across, and the single row 3 times down.
    const std::vector<BYTE> bits = BilevelRows({{0x80}});
    CBitmap bitmap;
    ASSERT_EQ(bitmap.CreateFromBilevelScaled(6, 3, 2, 1, bits.data(), 0, false), TRUE);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(BufferPixel(bitmap, x, y), x < 3 ? kBlackPixel : kWhite) << x << "," << y;
    }
}

struct BadSizeCase {
    const char* name;
    int targetWidth;
    int targetHeight;
    int sourceWidth;
    int sourceHeight;
};

class BadSizeTest : public testing::TestWithParam<BadSizeCase> {};

TEST_P(BadSizeTest, LeavesNoPictureInsteadOfDividingByZero)
{
    const BadSizeCase& c = GetParam();
    const std::vector<BYTE> bits = Checkerboard();
    // 8 x 8 grey pixels. A row of 8 bytes is already a multiple of 4, so 64 bytes need no padding.
    const std::vector<BYTE> grey(64, 100);
    CBitmap bilevel;
    // The bitmap gets a valid picture first, so the checks below show that a refused size removes
    // the old picture and its buffer, not merely that no new one appears.
    bilevel.CreateFromBilevel(8, 8, bits.data(), 0, false);
    EXPECT_EQ(bilevel.CreateFromBilevelScaled(c.targetWidth, c.targetHeight, c.sourceWidth, c.sourceHeight,
                                              bits.data(), 0, false),
              FALSE);
    EXPECT_FALSE(bilevel.HasPixmap());
    EXPECT_EQ(bilevel.GetPixelBuffer(), nullptr);

    CBitmap greyBitmap;
    EXPECT_EQ(greyBitmap.CreateFromGreyScaled(c.targetWidth, c.targetHeight, c.sourceWidth, c.sourceHeight,
                                              grey.data(), 0),
              FALSE);
    EXPECT_FALSE(greyBitmap.HasPixmap());
}

// Sizes are refused whether zero, negative or too large, on the target and on the source side. The
// huge target would have 100000 * 100000 = 10,000,000,000 pixels, more than a 32-bit int can
// count.
INSTANTIATE_TEST_SUITE_P(Sizes, BadSizeTest,
                         testing::Values(BadSizeCase{"ZeroTargetWidth", 0, 4, 8, 8},
                                         BadSizeCase{"ZeroTargetHeight", 4, 0, 8, 8},
                                         BadSizeCase{"NegativeTarget", -4, 4, 8, 8},
                                         BadSizeCase{"ZeroSource", 4, 4, 0, 8},
                                         BadSizeCase{"HugeTarget", 100000, 100000, 8, 8}),
                         [](const testing::TestParamInfo<BadSizeCase>& info) { return std::string(info.param.name); });

// Sizes are valid in all four calls, so the null pointer alone causes the refusal. As none of them
// succeeds, the handle stays null too.
TEST(BitmapTest, MissingPixelDataIsRefused)
{
    CBitmap bitmap;
    EXPECT_EQ(bitmap.CreateFromBilevel(8, 8, nullptr, 0, false), FALSE);
    EXPECT_EQ(bitmap.CreateFromBilevelScaled(4, 4, 8, 8, nullptr, 0, false), FALSE);
    EXPECT_EQ(bitmap.CreateFromGreyScaled(4, 4, 8, 8, nullptr, 0), FALSE);
    EXPECT_EQ(bitmap.CreateFromGrey(4, 4, nullptr), FALSE);
    EXPECT_FALSE(bitmap.HasPixmap());
    EXPECT_EQ(bitmap.GetSafeHandle(), nullptr);
}

// ---- grey pixels ----

TEST(BitmapTest, GreyScalingAveragesAndKeepsRowsBottomUp)
{
    // 6 x 2 source: stride 8; the bottom row (first in memory) 0, the top 200.
    std::vector<BYTE> grey(16, 0);
    // Byte 8 starts the second stored row, which is the top one. Six bytes are pixels; the last
    // two are padding and stay 0.
    std::memset(grey.data() + 8, 200, 6);
    CBitmap bitmap;
    ASSERT_EQ(bitmap.CreateFromGreyScaled(3, 2, 6, 2, grey.data(), 0), TRUE);
    // gx = 2, gy = 1: target row 0 averages source rows 0 and 1, row 1 only
    // source row 1 (the bottom).
    EXPECT_EQ(BufferPixel(bitmap, 1, 0), 0xFF000000U + 100 * 0x010101U);
    // The bottom row averages to 0, which is black. Had the rows been taken top-down, the 200s
    // would have ended up here.
    EXPECT_EQ(BufferPixel(bitmap, 1, 1), kBlackPixel);

    ASSERT_EQ(bitmap.CreateFromGreyScaled(3, 2, 6, 2, grey.data(), 1), TRUE);
    // Alpha mode 1 stores darkness as alpha over black: the average 100 gives 255 - 100 = 155. The
    // cast comes first because 155 << 24 does not fit a signed 32-bit int.
    EXPECT_EQ(BufferPixel(bitmap, 1, 0), static_cast<std::uint32_t>(155) << 24);
    EXPECT_EQ(BufferPixel(bitmap, 1, 1), kBlackPixel);
    EXPECT_EQ(bitmap.GetAlphaMode(), 1);
}

TEST(BitmapTest, GreyBytesBecomeOpaqueGreyTopDown)
{
    // Rows follow each other without padding, unlike the source of CreateFromGreyScaled: at width
    // 3, pixel (0, 1) is byte 3, which is 150 or 0x96, and pixel (2, 1) is byte 5.
    const BYTE grey[] = {0, 50, 100, 150, 200, 255};
    CBitmap bitmap;
    ASSERT_EQ(bitmap.CreateFromGrey(3, 2, grey), TRUE);
    EXPECT_EQ(BufferPixel(bitmap, 1, 0), 0xFF323232U);
    EXPECT_EQ(BufferPixel(bitmap, 2, 1), kWhite);
    EXPECT_EQ(PixelAt(bitmap, 0, 1), 0xFF969696U);
    EXPECT_EQ(bitmap.GetAlphaMode(), 0);
}

TEST(BitmapTest, AlphaModesSwitchBothWays)
{
    const BYTE grey[] = {0, 100, 255, 30};
    CBitmap bitmap;
    bitmap.CreateFromGrey(2, 2, grey);
    // Each grey level g becomes black with alpha 255 - g: 0 gives 255, 100 gives 155 and 255 gives
    // 0. Buffer and pixmap must both change, hence the PixelAt check at the end.
    bitmap.MakeTransparent();
    EXPECT_EQ(bitmap.GetAlphaMode(), 1);
    EXPECT_EQ(BufferPixel(bitmap, 0, 0), kBlackPixel);
    EXPECT_EQ(BufferPixel(bitmap, 1, 0), static_cast<std::uint32_t>(155) << 24);
    EXPECT_EQ(BufferPixel(bitmap, 0, 1), 0U);
    EXPECT_EQ(qAlpha(PixelAt(bitmap, 1, 0)), 155);

    // The second call must do nothing. The colour bits are zero by now, so converting again would
    // read every pixel as grey 0 and make it solid black.
    bitmap.MakeTransparent();
    EXPECT_EQ(BufferPixel(bitmap, 1, 0), static_cast<std::uint32_t>(155) << 24) << "already transparent";

    // The way back is 255 minus alpha: 155 returns to 100 (0x64) and 225 to 30 (0x1E), so the
    // round trip loses nothing.
    bitmap.MakeOpaque();
    EXPECT_EQ(bitmap.GetAlphaMode(), 0);
    EXPECT_EQ(BufferPixel(bitmap, 0, 0), kBlackPixel);
    EXPECT_EQ(BufferPixel(bitmap, 1, 0), 0xFF646464U);
    EXPECT_EQ(BufferPixel(bitmap, 0, 1), kWhite);
    EXPECT_EQ(PixelAt(bitmap, 1, 1), 0xFF1E1E1EU);

    // An attached pixmap has no pixel buffer to convert, so the mode has to stay 0.
    CBitmap pixmapOnly;
    pixmapOnly.AttachPixmap(QPixmap(2, 2));
    pixmapOnly.MakeTransparent();
    EXPECT_EQ(pixmapOnly.GetAlphaMode(), 0);
}

// ---- pixmaps and resources ----

TEST(BitmapTest, AttachPixmapKeepsTheHandleAndDropsThePixels)
{
    const BYTE grey[] = {0, 0, 0, 0};
    CBitmap bitmap;
    bitmap.CreateFromGrey(2, 2, grey);
    QPixmap pixmap(5, 3);
    pixmap.fill(Qt::red);
    bitmap.AttachPixmap(pixmap);
    // The handle comes from the earlier CreateFromGrey and survives the new picture, although the
    // buffer that belonged to the old one is gone.
    EXPECT_EQ(bitmap.GetSafeHandle(), &bitmap);
    EXPECT_EQ(bitmap.GetSize(), CSize(5, 3));
    EXPECT_EQ(bitmap.GetPixelBuffer(), nullptr);

    CBitmap fresh;
    fresh.AttachPixmap(pixmap);
    // Attaching alone gives no handle, even though there is a picture. Code that wants to know
    // whether something can be drawn should ask HasPixmap, not GetSafeHandle.
    EXPECT_EQ(fresh.GetSafeHandle(), nullptr);
    BITMAP record{};
    // Returns 1 when there is a pixmap to describe and 0 for an empty bitmap, as checked further
    // down. The depth is compared with the pixmap's own because it depends on the platform.
    ASSERT_EQ(fresh.GetBitmap(&record), 1);
    EXPECT_EQ(record.bmType, 0);
    EXPECT_EQ(record.bmWidth, 5);
    EXPECT_EQ(record.bmHeight, 3);
    EXPECT_EQ(record.bmPlanes, 1);
    EXPECT_EQ(record.bmBitsPixel, pixmap.depth());
    EXPECT_EQ(record.bmBits, nullptr);
    EXPECT_EQ(CBitmap().GetBitmap(&record), 0);
    EXPECT_EQ(CBitmap().GetSize(), CSize());
    EXPECT_EQ(fresh.CreateCompatibleBitmap(nullptr, 4, 4), 0);
}

// Collects the messages that the bitmaps log.
class BitmapLogTest : public testing::Test {
protected:
    void SetUp() override
    {
        Messages().clear();
        // Qt takes a plain function pointer here, so the lambda cannot capture the fixture and
        // writes to the static list instead. Installing before the first fatal check means
        // m_previous is set whenever TearDown runs, which GoogleTest does even after SetUp has
        // failed.
        m_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg)
                Messages() << text;
        });
        ASSERT_TRUE(m_folder.isValid());
        m_picture = m_folder.filePath(QStringLiteral("picture.png")).toStdString();
        m_broken = m_folder.filePath(QStringLiteral("broken.png")).toStdString();
        QImage image(6, 4, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(QString::fromStdString(m_picture)));
        QFile broken(QString::fromStdString(m_broken));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        // Closing writes the buffered text out, so the file holds its unreadable content before a
        // test loads it.
        broken.close();
        BitmapResourcePaths& paths = GetBitmapResourcePaths();
        // The text comes from member strings, so it stays valid until TearDown erases the entries,
        // even where just the pointer is kept. Id 9003 names the same file but is entered for
        // cursors alone, which lets a test tell the two maps apart.
        paths.bitmaps[9001] = m_picture.c_str();
        paths.bitmaps[9002] = m_broken.c_str();
        paths.cursors[9003] = m_picture.c_str();
    }
    void TearDown() override
    {
        // The handler and the maps belong to the whole process; left as they are, they would leak
        // into later tests and name files in a deleted folder.
        qInstallMessageHandler(m_previous);
        BitmapResourcePaths& paths = GetBitmapResourcePaths();
        paths.bitmaps.erase(9001);
        paths.bitmaps.erase(9002);
        paths.cursors.erase(9003);
    }

    // One list for all tests of the fixture, because the message handler has no object to reach it
    // through. SetUp therefore empties it first.
    static QStringList& Messages()
    {
        static QStringList messages;
        return messages;
    }

    // Deletes the folder and the pictures in it when the fixture is destroyed, which is after
    // TearDown.
    QTemporaryDir m_folder;
    std::string m_picture;
    std::string m_broken;
    QtMessageHandler m_previous = nullptr;
};

TEST_F(BitmapLogTest, LoadsResourcesByIdAndKind)
{
    CBitmap bitmap(9001, kBitmapResourceKind);
    EXPECT_EQ(bitmap.GetSize(), CSize(6, 4));
    EXPECT_EQ(bitmap.GetSafeHandle(), &bitmap);
    CBitmap cursor;
    EXPECT_EQ(cursor.LoadBitmap(9003, kCursorResourceKind), TRUE);
    EXPECT_EQ(cursor.LoadBitmap(9001, kCursorResourceKind), 0) << "the id is not in the cursor map";
    ASSERT_FALSE(Messages().isEmpty());
    EXPECT_EQ(Messages().last(), QStringLiteral("Bitmap resource 9001 doesn't exist"));
    EXPECT_TRUE(cursor.HasPixmap()) << "a failed look-up keeps the picture";
}

TEST_F(BitmapLogTest, MissingResourcesAreLogged)
{
    CBitmap bitmap;
    EXPECT_EQ(bitmap.LoadBitmap(4242), 0);
    ASSERT_FALSE(Messages().isEmpty());
    EXPECT_EQ(Messages().last(), QStringLiteral("Bitmap resource 4242 doesn't exist"));
    EXPECT_EQ(bitmap.LoadBitmap(9001, 7), 0);

    // A successful load first, so that the next step has a picture to lose.
    ASSERT_EQ(bitmap.LoadBitmap(9001), TRUE);
    // Here the id is found but its file cannot be decoded. Unlike a failed look-up, this replaces
    // the picture with a null pixmap, so HasPixmap stays true and isNull has to be asked as well.
    EXPECT_EQ(bitmap.LoadBitmap(9002), 0);
    EXPECT_EQ(Messages().last(), QStringLiteral("Bitmap %1 was not loaded.").arg(QString::fromStdString(m_broken)));
    EXPECT_TRUE(bitmap.HasPixmap());
    EXPECT_TRUE(bitmap.GetPixmap()->isNull()) << "the unreadable file replaced the picture";
}

// ---- device-independent bitmaps ----

struct DibTemplate {
    // Header and colour table lie back to back, as in a BITMAPINFO with a full table, so the
    // struct can be passed as one: 40 + 256 * 4 = 1064 bytes.
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

// Leaves width, height and image size at 0, since ToDIB fills those in from the bitmap. A colour
// count of 0 stands for the full table of the bit depth, two entries for one bit.
DibTemplate MakeTemplate(WORD bitCount, DWORD colours)
{
    DibTemplate info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biPlanes = 1;
    info.header.biBitCount = bitCount;
    info.header.biClrUsed = colours;
    // Any non-zero value would do: the block must carry it over unchanged from the template.
    info.header.biXPelsPerMeter = 11811;
    for (int i = 0; i < 256; ++i)
        info.colours[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    return info;
}

// A 10 x 2 bitmap: top row black, bottom row light grey 200, with one
// dark grey 100 pixel at (9, 1).
CBitmap* MakeTwoRowBitmap()
{
    std::vector<BYTE> grey(20, 200);
    std::memset(grey.data(), 0, 10);
    grey[19] = 100;
    // The caller owns the result; the tests put it into a unique_ptr.
    auto* bitmap = new CBitmap;
    bitmap->CreateFromGrey(10, 2, grey.data());
    return bitmap;
}

TEST(DibTest, OneBitBlockCopiesTheTemplateAndWritesRowsBottomUp)
{
    std::unique_ptr<CBitmap> bitmap(MakeTwoRowBitmap());
    const DibTemplate pattern = MakeTemplate(1, 0);
    HGLOBAL block = bitmap->ToDIB(reinterpret_cast<const BITMAPINFO*>(&pattern), sizeof pattern);
    ASSERT_NE(block, nullptr);
    const auto* data = static_cast<const BYTE*>(GlobalLock(block));
    // The 40-byte header, two colours of 4 bytes, and two rows: 10 pixels take 2 bytes, padded to
    // 4.
    ASSERT_EQ(GlobalSize(block), 40U + 2 * 4 + 2 * 4);
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(data);
    EXPECT_EQ(header->biWidth, 10);
    EXPECT_EQ(header->biHeight, 2);
    EXPECT_EQ(header->biSizeImage, 8U);
    EXPECT_EQ(header->biXPelsPerMeter, 11811);
    EXPECT_EQ(std::memcmp(data + 40, pattern.colours, 8), 0);
    const BYTE* rows = data + 48;
    // Bottom row first: light pixels set, the dark one at column 9 clear.
    EXPECT_EQ(rows[0], 0xFF);
    // Column 8 is light and sets the highest bit; column 9 is dark and the six bits after it are
    // unused, so all of those are clear. Set means light here, the reverse of CreateFromBilevel,
    // where a set bit is ink.
    EXPECT_EQ(rows[1], 0x80);
    EXPECT_EQ(rows[4], 0x00);
    EXPECT_EQ(rows[5], 0x00);
    GlobalFree(block);
    EXPECT_NE(bitmap->GetPixelBuffer(), nullptr) << "the bitmap keeps its pixels";
}

TEST(DibTest, EightBitBlockHoldsAverages)
{
    std::unique_ptr<CBitmap> bitmap(MakeTwoRowBitmap());
    const DibTemplate pattern = MakeTemplate(8, 16);
    HGLOBAL block = bitmap->ToDIB(reinterpret_cast<const BITMAPINFO*>(&pattern), sizeof pattern);
    ASSERT_NE(block, nullptr);
    const auto* data = static_cast<const BYTE*>(GlobalLock(block));
    // Sixteen colours of 4 bytes follow the 40-byte header, so the rows start at byte 104. Each
    // row of 10 pixels is padded to 12 bytes.
    const std::size_t headerLength = 40 + 16 * 4;
    ASSERT_EQ(GlobalSize(block), headerLength + 2 * 12);
    const BYTE* rows = data + headerLength;
    // The stored byte is the average of the pixel itself, not an index looked up in the
    // sixteen-entry table.
    EXPECT_EQ(rows[0], 200);
    EXPECT_EQ(rows[9], 100);
    EXPECT_EQ(rows[10], 0) << "padding";
    EXPECT_EQ(rows[12], 0);
    GlobalFree(block);
}

struct BadTemplateCase {
    const char* name;
    WORD bitCount;
    DWORD colours;
    DWORD headerSize;
};

class BadTemplateTest : public testing::TestWithParam<BadTemplateCase> {};

TEST_P(BadTemplateTest, GivesNoBlock)
{
    std::unique_ptr<CBitmap> bitmap(MakeTwoRowBitmap());
    DibTemplate pattern = MakeTemplate(GetParam().bitCount, GetParam().colours);
    // Overrides the correct 40 so that a case can claim a header of any length.
    pattern.header.biSize = GetParam().headerSize;
    EXPECT_EQ(bitmap->ToDIB(reinterpret_cast<const BITMAPINFO*>(&pattern), sizeof pattern), nullptr);
}

// Each case breaks one rule: ToDIB refuses 4 and 24 bits, a header shorter than 40 bytes, one
// longer than the 1064 bytes passed in, and three colours where one bit can address two.
INSTANTIATE_TEST_SUITE_P(Templates, BadTemplateTest,
                         testing::Values(BadTemplateCase{"FourBits", 4, 0, 40},
                                         BadTemplateCase{"TwentyFourBits", 24, 0, 40},
                                         BadTemplateCase{"ShortHeader", 8, 0, 12},
                                         BadTemplateCase{"OversizedHeader", 8, 0, 4000},
                                         BadTemplateCase{"TooManyColours", 1, 3, 40}),
                         [](const testing::TestParamInfo<BadTemplateCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(DibTest, NoPixmapGivesNoBlock)
{
    const DibTemplate pattern = MakeTemplate(8, 0);
    EXPECT_EQ(CBitmap().ToDIB(reinterpret_cast<const BITMAPINFO*>(&pattern), sizeof pattern), nullptr);
    std::unique_ptr<CBitmap> bitmap(MakeTwoRowBitmap());
    EXPECT_EQ(bitmap->ToDIB(nullptr, sizeof pattern), nullptr);
}

TEST(DibTest, AColourTablePastTheCallersBufferGivesNoBlock)
{
    std::unique_ptr<CBitmap> bitmap(MakeTwoRowBitmap());
    const DibTemplate pattern = MakeTemplate(8, 16);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(&pattern);
    // The second argument is the number of bytes the caller can vouch for. Header and table need
    // 40 + 16 * 4 = 104; 100 is refused, and exactly 104 is accepted below.
    EXPECT_EQ(bitmap->ToDIB(info, 40 + 15 * 4), nullptr) << "one entry short";
    EXPECT_EQ(bitmap->ToDIB(info, 39), nullptr) << "not even the header";
    HGLOBAL block = bitmap->ToDIB(info, 40 + 16 * 4);
    ASSERT_NE(block, nullptr) << "exactly the header and the table";
    GlobalFree(block);
}

TEST(DibTest, TwentyFourBitRowsArePaddedToFourBytes)
{
    std::vector<BYTE> grey(10, 60);
    grey[4] = 250;
    CBitmap bitmap;
    bitmap.CreateFromGrey(5, 2, grey.data());
    BITMAPINFOHEADER header{};
    header.biWidth = 5;
    header.biHeight = 2;
    header.biBitCount = 24;
    // Five pixels take 15 bytes, padded to 16 per row. The 0xEE filling makes it visible that the
    // padding byte is written as 0 and not skipped.
    std::vector<BYTE> rows(2 * 16, 0xEE);
    ASSERT_EQ(bitmap.GetDIBBits(&header, rows.data()), 1);
    // Bottom row first; the top row's last pixel (250) sits in the second row.
    EXPECT_EQ(rows[0], 60);
    EXPECT_EQ(rows[14], 60);
    EXPECT_EQ(rows[15], 0) << "padding";
    // Pixel 4 of a row starts at byte 4 * 3 = 12, and the top row is the second one stored, at
    // byte 16.
    EXPECT_EQ(rows[16 + 12], 250);
    EXPECT_EQ(rows[16 + 14], 250);

    header.biBitCount = 8;
    EXPECT_EQ(bitmap.GetDIBBits(&header, rows.data()), 0);
}

struct HeaderSizeCase {
    const char* name;
    LONG width;
    LONG height;
};

class HeaderSizeTest : public testing::TestWithParam<HeaderSizeCase> {};

// The bitmap is 5 x 2. A header that asks for one column or row more, for top-down order through a
// negative height, or for no width at all gets nothing, in the 24-bit and the one-bit path alike.
TEST_P(HeaderSizeTest, HeadersBeyondThePixelsAreRefused)
{
    std::vector<BYTE> grey(10, 60);
    CBitmap bitmap;
    bitmap.CreateFromGrey(5, 2, grey.data());
    BITMAPINFOHEADER header{};
    header.biWidth = GetParam().width;
    header.biHeight = GetParam().height;
    header.biBitCount = 24;
    std::vector<BYTE> rows(1024, 0);
    EXPECT_EQ(bitmap.GetDIBBits(&header, rows.data()), 0);
    header.biBitCount = 1;
    EXPECT_FALSE(bitmap.GetBilevelBits(&header, rows.data()));
}

INSTANTIATE_TEST_SUITE_P(Headers, HeaderSizeTest,
                         testing::Values(HeaderSizeCase{"TooWide", 6, 2}, HeaderSizeCase{"TooHigh", 5, 3},
                                         HeaderSizeCase{"TopDown", 5, -2}, HeaderSizeCase{"Empty", 0, 2}),
                         [](const testing::TestParamInfo<HeaderSizeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(DibTest, BilevelBitsThresholdTheAverage)
{
    const BYTE grey[] = {127, 128, 0, 255, 200, 10, 10, 10};
    CBitmap bitmap;
    bitmap.CreateFromGrey(8, 1, grey);
    BITMAPINFOHEADER header{};
    header.biWidth = 8;
    header.biHeight = 1;
    header.biBitCount = 1;
    BYTE rows[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    ASSERT_TRUE(bitmap.GetBilevelBits(&header, rows));
    // An average of 128 or more sets the bit: 127 no, 128 yes, 0 no, 255 yes, 200 yes, then three
    // times no, which reads 01011000 or 0x58.
    EXPECT_EQ(rows[0], 0x58);
    EXPECT_EQ(rows[1], 0);
    EXPECT_FALSE(CBitmap().GetBilevelBits(&header, rows));
    EXPECT_EQ(CBitmap().GetDIBBits(&header, rows), 0);
}

} // namespace
