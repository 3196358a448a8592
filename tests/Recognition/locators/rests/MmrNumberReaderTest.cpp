#include "Recognition/locators/rests/MmrNumberReader.h"

#include "Recognition/LocatorPage.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/StandInTextOcr.h"
#include "Recognition/ocr/OcrTestSupport.h"
#include "Recognition/RecognitionOptions.h"
#include "Recognition/locators/RenderedMmrPage.h"
#include "Recognition/ocr/TextOcr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace mmr_number_reader_test {

struct SReading {
    bool read = false;
    int number = 0;
    CRect bar;
};

// Reads the rendered rest's measure area with the text engine chosen.
SReading ReadRest(test::CRenderedMmrPage& page, const SOcrPictures& pictures = {}, int engine = kNoTextEngine)
{
    SRecognitionOptions options = page.m_page->m_recognizer.GetOptions();
    options.textEngine = engine;
    page.m_page->m_recognizer.SetOptions(options);
    CMmrNumberReader reader(&page.m_page->m_recognizer.m_rlePage, &page.Staff(), &page.m_page->m_recognizer, nullptr);
    reader.SetOcrPictures(pictures);
    SReading reading;
    reading.read = reader.Read(page.m_area);
    reading.number = reader.m_number;
    reading.bar = reader.m_bar;
    return reading;
}

TEST(MmrNumberReaderTest, TheDigitsReadGiveTheNumber)
{
    test::CRenderedMmrPage page(12);
    ASSERT_TRUE(page.IsReady());
    struct SCase {
        std::vector<std::string> answer;
        int number;
    };
    const std::vector<SCase> cases = {
        {{"1", "2"}, 12},
        {{"1", "O"}, 10},
        {{}, 2},
        {{"x", "?|4"}, 4},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9"}, 1234},
    };
    const int topLine = page.Staff().FirstSample().TopLine();
    for (const SCase& c : cases) {
        test::CStandInTextEngines engines([&](const CRect&) { return c.answer; });
        const SReading reading = ReadRest(page);
        EXPECT_TRUE(reading.read) << c.number;
        EXPECT_EQ(reading.number, c.number);
        EXPECT_EQ(engines.Made(), 1) << c.number;
        // The bar from its left end stroke to past its closing one.
        EXPECT_EQ(reading.bar.left, page.m_rest.left);
        EXPECT_EQ(reading.bar.right, page.m_rest.right);
        // Nothing read in the region: read once more as one short item,
        // then the box of its ink, two pixels of paper around.
        ASSERT_EQ(engines.Asked().size(), c.answer.empty() ? 3u : 1u);
        // The region above the bar's middle half, down to the top line.
        const CRect asked = engines.Asked()[0];
        const int quarter = page.m_rest.Width() / 4;
        EXPECT_EQ(asked.left, page.m_rest.left + quarter);
        EXPECT_EQ(asked.right, page.m_rest.right - quarter);
        EXPECT_LE(asked.bottom, topLine + 1);
        if (c.answer.empty()) {
            EXPECT_EQ(engines.Asked()[1], asked);
            CRect ink = engines.Asked()[2];
            ink.DeflateRect(2, 2);
            EXPECT_GE(ink.left, asked.left);
            EXPECT_LE(ink.right, asked.right);
            EXPECT_GE(ink.top, asked.top);
            EXPECT_LE(ink.bottom, asked.bottom);
            // The number's rows only, well short of the region.
            EXPECT_LT(2 * ink.Height(), asked.Height());
            // Its first and last columns hold ink.
            const auto columnInk = [&](int x) {
                bool found = false;
                for (int y = ink.top; y < ink.bottom; ++y)
                    found = found || page.m_page->Ink(x, y);
                return found;
            };
            EXPECT_TRUE(columnInk(ink.left));
            EXPECT_TRUE(columnInk(ink.right - 1));
        }
    }
}

TEST(MmrNumberReaderTest, NoRestOnFourLinesOrWithoutTheClosingStroke)
{
    test::CStandInTextEngines engines([](const CRect&) { return std::vector<std::string>{"3"}; });
    struct SCase {
        const char* name;
        int lines;
        bool closing;
    };
    const SCase cases[] = {{"a four-line staff", 4, true}, {"no closing stroke", 5, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::CRenderedMmrPage page(3, c.lines, c.closing);
        ASSERT_TRUE(page.IsReady());
        EXPECT_EQ(page.Staff().FirstSample().lineCount, c.lines);
        EXPECT_FALSE(ReadRest(page).read);
    }
    EXPECT_EQ(engines.Made(), 0);
}

TEST(MmrNumberReaderTest, DrawnMeasuresThatAreAndAreNotRests)
{
    // A staff (lines 20 apart from row 300, two rows thick) whose measure
    // holds blocks. A breve rest fills the space from the second line to
    // the third: two measures under their number. The sides of a whole
    // note standing across the top line (a madrigal's scanned page,
    // monteverdi_madrigal.3.5, LilyPond) are blocks of a breve rest's size
    // from above the staff under the top of the ring: read as two breve
    // rests, the column became a rest of four measures in every part and
    // every later note came four measures late. A bar on the middle line
    // between two strokes from the second line to the fourth is a rest's
    // bar; the second beam of two stems whose first beam lies on the fourth
    // line (a trecento caccia's scanned page, Verovio) is none.
    struct SCase {
        const char* name;
        std::vector<QRect> blocks;
        bool read;
        int number;
    };
    const SCase cases[] = {
        {"a breve rest under its number", {QRect(400, 320, 10, 22), QRect(399, 268, 12, 20)}, true, 2},
        {"the sides of a whole note across the top line",
         {QRect(400, 284, 6, 27), QRect(420, 284, 6, 27), QRect(400, 284, 26, 4), QRect(400, 307, 26, 4)},
         false,
         0},
        {"a rest's bar between its strokes", {QRect(400, 320, 3, 42), QRect(480, 320, 3, 42), QRect(403, 332, 77, 16)},
         true, 2},
        {"two beams between two stems",
         {QRect(400, 319, 3, 43), QRect(440, 319, 3, 43), QRect(400, 335, 43, 9), QRect(400, 352, 43, 9)},
         false,
         0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::SStaffPageLayout layout;
        layout.width = 1000;
        layout.height = 700;
        test::SDrawnStaff staff;
        staff.top = 300;
        staff.spacing = 20;
        staff.thickness = 2;
        staff.left = 100;
        staff.right = 900;
        layout.staves.push_back(staff);
        layout.blocks = c.blocks;
        test::CLocatorPage page(layout);
        ASSERT_TRUE(page.IsReady());
        SRecognitionOptions options = page.m_recognizer.GetOptions();
        options.textEngine = kNoTextEngine;
        page.m_recognizer.SetOptions(options);
        CMmrNumberReader reader(&page.m_recognizer.m_rlePage, &page.m_recognizer.m_pStaveTable->staves[0],
                                &page.m_recognizer, nullptr);
        EXPECT_EQ(reader.Read(CRect(300, 220, 600, 400)), c.read);
        if (c.read) {
            EXPECT_EQ(reader.m_number, c.number);
        }
    }
}

TEST(MmrNumberReaderTest, TheDigitTable)
{
    const std::string from = "0123456789BIltOgxA ";
    const std::vector<int> to = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 1, 1, 1, 0, 3, -1, -1, -1};
    for (std::size_t i = 0; i < from.size(); ++i)
        EXPECT_EQ(CMmrNumberReader::DigitOf(from[i]), to[i]) << from[i];
}

TEST(MmrNumberReaderTest, TesseractReadsTheNumbersAboveRenderedRests)
{
    // The options choose Tesseract; the engine reads the page's picture.
    // The renderer prints the number about a staff space high: Tesseract
    // reads 12 in the region, but takes a lone 4 for an "a" there and reads
    // it only in the box of its ink.
    struct SCase {
        int printed;
        int read;
    };
    for (const SCase& c : {SCase{12, 12}, SCase{4, 4}}) {
        test::CRenderedMmrPage page(c.printed);
        ASSERT_TRUE(page.IsReady());
        const OVPix picture = test::PixOf(page.m_grey);
        SOcrPictures pictures;
        pictures.pOcrPicture = picture.Get();
        const SReading reading = ReadRest(page, pictures, kTesseractEngine);
        EXPECT_TRUE(reading.read) << c.printed;
        EXPECT_EQ(reading.number, c.read) << c.printed;
    }
}

} // namespace mmr_number_reader_test
} // namespace ov
