#include "Recognition/locators/MmrNumberReader.h"

#include "Recognition/LocatorPage.h"
#include "Recognition/StandInTextOcr.h"
#include "Recognition/ocr/OcrTestSupport.h"
#include "Recognition/RecognitionOptions.h"
#include "Recognition/ocr/TextOcr.h"

#include <QRect>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace mmr_number_reader_test {

constexpr int kStaffTop = 300;

// A staff (space 25, lines 2 thick) at 300 and, unless asked otherwise, a
// multi-measure rest over columns 200 .. 399: end strokes four columns wide
// from line 1 to line 3, the bar rows 340 .. 360 between them; the number
// in DejaVu Sans 60 px above the staff, about its middle.
struct SRestDrawing {
    int lines = 5;
    bool closing = true;
    QString number;
};

test::SStaffPageLayout RestLayout(const SRestDrawing& drawing)
{
    test::SStaffPageLayout layout;
    layout.width = 600;
    layout.height = 600;
    test::SDrawnStaff staff;
    staff.top = kStaffTop;
    staff.spacing = 25;
    staff.thickness = 2;
    staff.left = 40;
    staff.right = 560;
    staff.lines = drawing.lines;
    layout.staves.push_back(staff);
    layout.blocks = {QRect(200, 325, 4, 52), QRect(204, 340, 192, 21)};
    if (drawing.closing)
        layout.blocks.push_back(QRect(396, 325, 4, 52));
    if (!drawing.number.isEmpty()) {
        test::SDrawnSymbol text;
        text.kind = test::EDrawnSymbol::Text;
        text.text = drawing.number;
        text.size = 60;
        // Each digit is taken as about 38 pixels wide, so the text moves left by 19 per digit to
        // stay centred on column 300: "4" starts at 281 and "12" at 262.
        text.x = 300 - 19 * drawing.number.size();
        text.y = 285;
        layout.symbols.push_back(text);
    }
    return layout;
}

// Holds the whole rest with 50 columns to spare on each side, and reaches 100 rows above the top
// line to take in the number.
const CRect kArea(150, 200, 450, 420);

struct SReading {
    bool read = false;
    int number = 0;
    CRect bar;
};

SReading ReadRest(const SRestDrawing& drawing, const SOcrPictures& pictures = {}, int engine = kNoTextEngine)
{
    test::CLocatorPage page(RestLayout(drawing));
    EXPECT_TRUE(page.IsReady());
    SRecognitionOptions options = page.m_recognizer.GetOptions();
    options.textEngine = engine;
    page.m_recognizer.SetOptions(options);
    CMmrNumberReader reader(&page.m_recognizer.m_rlePage, page.m_recognizer.m_pStaveTable->Current(),
                            &page.m_recognizer, nullptr);
    reader.SetOcrPictures(pictures);
    SReading reading;
    reading.read = reader.Read(kArea);
    // The number and the bar are left in the reader's members by Read, so they are copied out
    // before the reader and the page go out of scope.
    reading.number = reader.m_number;
    reading.bar = reader.m_bar;
    return reading;
}

TEST(MmrNumberReaderTest, TheDigitsReadGiveTheNumber)
{
    struct SCase {
        std::vector<std::string> answer;
        int number;
    };
    // An O counts as 0, so "1", "O" gives 10. With nothing read the number is 2. Characters that
    // are no digit are passed over, so "x", "?|4" gives 4, and digits after the fourth are
    // dropped.
    const std::vector<SCase> cases = {
        {{"1", "2"}, 12},
        {{"1", "O"}, 10},
        {{}, 2},
        {{"x", "?|4"}, 4},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9"}, 1234},
    };
    for (const SCase& c : cases) {
        test::CStandInTextEngines engines([&](const CRect&) { return c.answer; });
        const SReading reading = ReadRest({});
        EXPECT_TRUE(reading.read) << c.number;
        EXPECT_EQ(reading.number, c.number);
        EXPECT_EQ(engines.Made(), 1) << c.number;
        // Nothing read in the region: read once more as one short item.
        ASSERT_EQ(engines.Asked().size(), c.answer.empty() ? 2u : 1u);
        // The region above the bar's middle half, down to the top line.
        const CRect asked = engines.Asked()[0];
        // The bar runs from 200 to 400, so its middle half leaves out 50 columns at each end.
        EXPECT_EQ(asked.left, 250);
        EXPECT_EQ(asked.right, 350);
        EXPECT_LE(asked.bottom, kStaffTop + 1);
        EXPECT_EQ(reading.bar.left, 200);
        EXPECT_EQ(reading.bar.right, 400);
    }
}

TEST(MmrNumberReaderTest, NoRestOnFourLinesOrWithoutTheClosingStroke)
{
    // The engine would answer 3 if asked, so a failed read comes from the shape of the rest, and
    // it is refused before an engine is made.
    test::CStandInTextEngines engines([](const CRect&) { return std::vector<std::string>{"3"}; });
    SRestDrawing four;
    four.lines = 4;
    EXPECT_FALSE(ReadRest(four).read);
    SRestDrawing open;
    open.closing = false;
    EXPECT_FALSE(ReadRest(open).read);
    EXPECT_EQ(engines.Made(), 0);
}

TEST(MmrNumberReaderTest, TheDigitTable)
{
    // The two lists run in parallel. Some letters stand for digits, such as B for 9 and g for 3,
    // and -1 means no digit.
    const std::string from = "0123456789BIltOgxA ";
    const std::vector<int> to = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 1, 1, 1, 0, 3, -1, -1, -1};
    for (std::size_t i = 0; i < from.size(); ++i)
        EXPECT_EQ(CMmrNumberReader::DigitOf(from[i]), to[i]) << from[i];
}

TEST(MmrNumberReaderTest, TesseractReadsTheNumbersAboveRenderedRests)
{
    // The options choose Tesseract; the engine reads the page's picture.
    for (const char* number : {"4", "12"}) {
        SRestDrawing drawing;
        drawing.number = QString::fromLatin1(number);
        // Drawn from the same layout that ReadRest draws again for the page, so positions agree.
        // It is kept in a local for the whole read because pictures carries only a pointer.
        const OVPix picture = test::PixOf(test::DrawStaffGrey(RestLayout(drawing)));
        SOcrPictures pictures;
        pictures.pOcrPicture = picture.Get();
        const SReading reading = ReadRest(drawing, pictures, kTesseractEngine);
        EXPECT_TRUE(reading.read) << number;
        EXPECT_EQ(reading.number, std::stoi(number));
    }
}

} // namespace mmr_number_reader_test
} // namespace ov
