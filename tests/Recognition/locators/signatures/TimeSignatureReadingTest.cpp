#include "Recognition/locators/signatures/TimeSignatureReading.h"

#include "IO/MusicXML_Import/MusicXmlImport.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Recognition/LocatorPage.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/locators/StaffStep.h"
#include "Resources/NotationFont.h"
#include "Resources/NotationGlyphCode.h"
#include "Score/HeadlessScoreDocument.h"
#include "Score/Pagging/Drawing/ScorePageImage.h"
#include "Score/Score.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ov {
namespace time_signature_reading_test {

constexpr int kStaffTop = 200;
constexpr int kFirstColumn = 200;

// The notation font's digits are its glyphs 0 to 9; the advance of one at
// the staff spacing, as the kit draws glyphs.
int DigitAdvance(int spacing, int digit)
{
    RegisterNotationFont();
    QFont font(QString::fromLatin1(kNotationFontFamily));
    font.setPixelSize(std::max(1, (spacing * 1760 + 150) / 300));
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(QChar(0xF000 + NotationGlyphCode(digit)));
}

int NumberWidth(int spacing, int number)
{
    int width = 0;
    for (const char c : std::to_string(number))
        width += DigitAdvance(spacing, c - '0');
    return width;
}

test::SDrawnStaff Staff(int spacing)
{
    test::SDrawnStaff staff;
    staff.top = kStaffTop;
    staff.spacing = spacing;
    staff.thickness = std::max(2, spacing / 8);
    staff.left = 40;
    staff.right = 660;
    return staff;
}

// The two numbers centred over each other, the upper one standing on the
// middle line, the lower one on the bottom line, as the score prints them.
test::SStaffPageLayout TimeLayout(int spacing, int numerator, int denominator)
{
    test::SStaffPageLayout layout;
    layout.width = 700;
    layout.height = 500;
    const test::SDrawnStaff staff = Staff(spacing);
    layout.staves.push_back(staff);
    const int widest = std::max(NumberWidth(spacing, numerator), NumberWidth(spacing, denominator));
    for (const auto& [number, step] : {std::pair<int, int>{numerator, 4}, {denominator, 8}}) {
        int x = kFirstColumn + (widest - NumberWidth(spacing, number)) / 2;
        for (const char c : std::to_string(number)) {
            layout.symbols.push_back(test::GlyphAtStep(staff, c - '0', x, step));
            x += DigitAdvance(spacing, c - '0');
        }
    }
    return layout;
}

struct SReading {
    int result = 0;
    int numerator = -1;
    int denominator = -1;
};

SReading Read(int spacing, int numerator, int denominator, int extraRight = 0)
{
    test::CLocatorPage page(TimeLayout(spacing, numerator, denominator));
    EXPECT_TRUE(page.IsReady());
    const int widest = std::max(NumberWidth(spacing, numerator), NumberWidth(spacing, denominator));
    const int margin = std::max(2, spacing / 8);
    const TRect16 box{std::int16_t(kFirstColumn - margin), std::int16_t(kStaffTop - margin),
                      std::int16_t(kFirstColumn + widest + margin + extraRight),
                      std::int16_t(kStaffTop + 4 * spacing + 2 * margin)};
    SReading reading;
    reading.result = ReadTimeSignature(page.m_recognizer, *page.m_recognizer.m_pStaveTable->Current(), box,
                                       reading.numerator, reading.denominator, page.Buffer(5));
    return reading;
}

// A score of one measure in the time, a treble clef and no key, written as
// MusicXML and imported, drawn by the program at the resolution; its staff
// found by the page recogniser and the signature's box cut from the ink:
// the second group of columns with ink off the lines from a space above the
// staff to a space below (the clef's the first), gaps narrower than half a
// space bridged, grown by a line's thickness on every side.
SReading ReadRendered(int numerator, int denominator, int dpi)
{
    SReading reading;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("time.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return reading;
    file.write((std::string(R"(<?xml version="1.0"?>
<score-partwise version="3.1"><part-list><score-part id="P1"><part-name>Time</part-name></score-part></part-list>
<part id="P1"><measure number="1"><attributes><divisions>1</divisions><key><fifths>0</fifths></key><time><beats>)")
                + std::to_string(numerator) + "</beats><beat-type>" + std::to_string(denominator)
                + R"(</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes></measure></part>
</score-partwise>
)")
                   .c_str());
    file.close();
    CScore score;
    CHeadlessScoreDocument holder;
    EXPECT_TRUE(ImportMusicXml(score, holder, CString(path)));
    RegisterNotationFont();
    const QImage grey = RenderScorePageImage(score, 0, dpi).convertToFormat(QImage::Format_Grayscale8);
    test::RecordPtr picture = test::HeldBilevelPage(grey, dpi);
    CPageRecognizer finder;
    if (!picture || !finder.SetPage(picture.get()) || finder.PrepareStaffFinding() == 0
        || finder.m_pStaveTable->count == 0) {
        ADD_FAILURE() << "no staff found at " << dpi << " dpi";
        return reading;
    }
    const TStaveTable table = *finder.m_pStaveTable;
    finder.ReleasePageTables();
    test::CLocatorPage page(std::move(picture), table);
    EXPECT_TRUE(page.IsReady());
    page.SetStaff(0);
    const TStaveRecord& staff = *page.m_recognizer.m_pStaveTable->Current();
    const int s = staff.spacing;
    TStaffCrossSection section;
    section.x = (staff.left + staff.right) / 2;
    GetStaffGeometryLinesAt(section, staff);
    const int t = std::max(1, staff.lineInk / std::max(1, section.lineCount));
    // The rows from a space above the staff to a space below that no line
    // passes through.
    std::vector<int> offLineRows;
    for (int y = section.TopLine() - s; y <= section.BottomLine() + s; ++y) {
        bool onLine = false;
        for (int i = 0; i < section.lineCount; ++i)
            onLine = onLine || std::abs(y - section.lineY[std::size_t(i)]) <= t / 2 + 1;
        if (!onLine)
            offLineRows.push_back(y);
    }
    const auto offLines = [&](int x) {
        for (const int y : offLineRows) {
            if (page.Ink(x, y))
                return true;
        }
        return false;
    };
    // A third group closes the second: the columns past it change nothing.
    std::vector<std::pair<int, int>> groups;
    for (int x = staff.left; x < staff.right && groups.size() < 3; ++x) {
        if (!offLines(x))
            continue;
        if (!groups.empty() && x - groups.back().second <= s / 2)
            groups.back().second = x + 1;
        else
            groups.push_back({x, x + 1});
    }
    if (groups.size() < 2) {
        ADD_FAILURE() << "no signature drawn at " << dpi << " dpi";
        return reading;
    }
    const TRect16 box{std::int16_t(groups[1].first - t), std::int16_t(section.TopLine() - t),
                      std::int16_t(groups[1].second + t), std::int16_t(section.BottomLine() + t + 1)};
    reading.result = ReadTimeSignature(page.m_recognizer, staff, box, reading.numerator, reading.denominator,
                                       page.Buffer(5));
    return reading;
}

TEST(TimeSignatureReadingTest, DrawnTimeSignaturesRead)
{
    struct SCase {
        int numerator;
        int denominator;
    };
    const std::vector<SCase> cases = {{2, 4}, {3, 4}, {4, 4}, {3, 8}, {6, 8},  {9, 8},
                                      {12, 8}, {2, 2}, {3, 2}, {5, 4}, {3, 16}};
    std::vector<std::string> failures;
    for (const int spacing : {25, 17}) {
        for (const SCase& c : cases) {
            const SReading reading = Read(spacing, c.numerator, c.denominator);
            if (reading.result != 1 || reading.numerator * 256 + reading.denominator
                                           != c.numerator * 256 + c.denominator)
                failures.push_back(std::to_string(spacing) + ":" + std::to_string(c.numerator) + "/"
                                   + std::to_string(c.denominator) + "->" + std::to_string(reading.result) + " "
                                   + std::to_string(reading.numerator) + "/" + std::to_string(reading.denominator));
        }
    }
    std::string all;
    for (const std::string& f : failures)
        all += f + "  ";
    EXPECT_TRUE(failures.empty()) << failures.size() << ": " << all;
}

TEST(TimeSignatureReadingTest, RenderedTimeSignaturesRead)
{
    // The program's own printing at two resolutions (staff spaces of about
    // 20 and 27 pixels).
    struct SCase {
        int numerator;
        int denominator;
        int code;
    };
    const std::vector<SCase> cases = {
        {2, 4, 2 * 256 + 4},  {3, 4, 3 * 256 + 4}, {4, 4, 4 * 256 + 4},   {3, 8, 3 * 256 + 8},
        {6, 8, 6 * 256 + 8},  {9, 8, 9 * 256 + 8}, {12, 8, 12 * 256 + 8}, {2, 2, 2 * 256 + 2},
        {3, 2, 3 * 256 + 2},  {5, 4, 5 * 256 + 4}, {3, 16, 3 * 256 + 16}, {7, 8, 0},
    };
    std::vector<std::string> failures;
    for (const int dpi : {300, 400}) {
        for (const SCase& c : cases) {
            const SReading reading = ReadRendered(c.numerator, c.denominator, dpi);
            const int code = reading.result == 1 ? reading.numerator * 256 + reading.denominator : 0;
            if (code != c.code)
                failures.push_back(std::to_string(dpi) + ":" + std::to_string(c.numerator) + "/"
                                   + std::to_string(c.denominator) + "->" + std::to_string(reading.result) + " "
                                   + std::to_string(reading.numerator) + "/" + std::to_string(reading.denominator));
        }
    }
    std::string all;
    for (const std::string& f : failures)
        all += f + "  ";
    EXPECT_TRUE(failures.empty()) << failures.size() << ": " << all;
}

TEST(TimeSignatureReadingTest, SevenIsNeverRead)
{
    const SReading reading = Read(25, 7, 8);
    EXPECT_EQ(reading.result, 0);
    EXPECT_EQ(reading.numerator, 0);
}

TEST(TimeSignatureReadingTest, ALowerThreeSixOrNineIsReportedAsEight)
{
    for (const int lower : {3, 6, 9}) {
        const SReading reading = Read(25, 3, lower);
        EXPECT_EQ(reading.denominator, 8) << lower;
        EXPECT_EQ(reading.result, 1) << lower;
    }
}

TEST(TimeSignatureReadingTest, ALowerFiveIsNoTimeSignature)
{
    const SReading reading = Read(25, 3, 5);
    EXPECT_EQ(reading.result, 0);
    EXPECT_EQ(reading.denominator, 0);
}

TEST(TimeSignatureReadingTest, AWideBoxIsNarrowedToItsInk)
{
    // Paper right of the digits makes the box wider than 1.15 times its
    // height; the digits are still read alone.
    const SReading reading = Read(25, 3, 4, 40);
    EXPECT_EQ(reading.result, 1);
    EXPECT_EQ(reading.numerator * 256 + reading.denominator, 3 * 256 + 4);
}

TEST(TimeSignatureReadingTest, DigitsTallerThanTheTracesStopAtTheirLastRow)
{
    // At 70 pixels a staff space the digits stand about 140 rows tall: the
    // counter and contour traces stop at their fixed arrays' end instead of
    // writing past it (the address sanitizer watches), and the reading
    // still answers 1 with the numbers or 0.
    for (const int lower : {4, 8}) {
        const SReading reading = Read(70, 3, lower);
        EXPECT_TRUE(reading.result == 0 || reading.result == 1) << lower;
        if (reading.result == 1) {
            EXPECT_GT(reading.numerator, 0) << lower;
            EXPECT_GT(reading.denominator, 0) << lower;
        }
    }
}

TEST(TimeSignatureReadingTest, CounterCodesGiveDigits)
{
    struct SCase {
        int upper;
        int lower;
        int digit;
        bool doubt;
    };
    const std::vector<SCase> cases = {
        {0x300, 0x200, 3, false}, {0x300, 0x300, 3, true}, {0x300, 0, 3, false}, {0, 0, 8, true},
        {2, 0x200, 8, false},     {2, 0, 6, false},        {3, 0, 6, true},      {0, 0x200, 9, false},
        {0, 0x300, 9, true},      {0x200, 3, 0, false},
    };
    for (const SCase& c : cases) {
        bool doubt = !c.doubt;
        EXPECT_EQ(DigitOfCounters(c.upper, c.lower, doubt), c.digit) << c.upper << " " << c.lower;
        EXPECT_EQ(doubt, c.doubt) << c.upper << " " << c.lower;
    }
}

} // namespace time_signature_reading_test
} // namespace ov
