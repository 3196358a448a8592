#include "Recognition/locators/arcs/ArcheLocator.h"

#include "IO/MusicXML_Import/MusicXmlImport.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Recognition/StaffTestPages.h"
#include "Resources/NotationFont.h"
#include "Score/HeadlessScoreDocument.h"
#include "Score/Pagging/Drawing/ScorePageImage.h"
#include "Score/Score.h"

#include "Recognition/RecognitionOptions.h"
#include "Recognition/RecordingBuilder.h"
#include "Recognition/StandInTextOcr.h"
#include "Recognition/locators/ArcTestPage.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/stems/LocStem.h"
#include "Recognition/locators/StaffStep.h"
#include "Recognition/ocr/OcrTestSupport.h"
#include "Recognition/ocr/TextOcr.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace arche_locator_ending_test {

using test::CArcPage;

// Staff 0's top line is at row 300 (space 25, head width 25, beams 10
// thick, line ink 10): an ending needs a line at least 125 wide, thinner
// than 9 rows, and a hook of 38 rows ending above row 300.
constexpr int kLineTop = 200;

// A bracket line three rows thick over columns left .. right - 1 with
// hooks three columns wide hanging `leftHook` and `rightHook` rows from
// its top (0: none).
std::vector<QRect> Bracket(int left, int right, int leftHook, int rightHook, int top = kLineTop, int thickness = 3)
{
    std::vector<QRect> blocks = {QRect(left, top, right - left, thickness)};
    if (leftHook > 0)
        blocks.push_back(QRect(left, top, 3, leftHook));
    if (rightHook > 0)
        blocks.push_back(QRect(right - 3, top, 3, rightHook));
    return blocks;
}

std::vector<QRect> Joined(std::vector<QRect> a, const std::vector<QRect>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct SFound {
    bool found = false;
    CEnding ending;
};

SFound FindOn(CArcPage& page, const CRect& run)
{
    SFound result;
    result.found = page.Arcs().FindEnding(run);
    EXPECT_EQ(page.Arcs().m_endings.GetSize(), result.found ? 1 : 0);
    if (page.Arcs().m_endings.GetSize() > 0) {
        const CEnding& e = *page.Arcs().m_endings[0];
        result.ending.staff = e.staff;
        result.ending.rect = e.rect;
        result.ending.numberBits = e.numberBits;
        result.ending.leftHook = e.leftHook;
        result.ending.rightHook = e.rightHook;
    }
    return result;
}

TEST(ArcheLocatorEndingTest, BracketsAsATable)
{
    test::CStandInTextEngines engines([](const CRect&) { return std::vector<std::string>{}; });
    std::vector<QRect> dense = Bracket(300, 560, 60, 0);
    dense.push_back(QRect(305, 240, 115, 20));
    struct SCase {
        const char* name;
        std::vector<QRect> blocks;
        CRect run;
        bool found;
        CRect rect;
        int leftHook;
        int rightHook;
    };
    const SCase cases[] = {
        {"both hooks", Bracket(300, 560, 60, 50), CRect(300, 200, 560, 200), true, CRect(300, 200, 560, 260), 1, 1},
        {"a left hook", Bracket(300, 560, 60, 0), CRect(300, 200, 560, 200), true, CRect(300, 200, 560, 260), 1, 0},
        {"a right hook", Bracket(300, 560, 0, 50), CRect(300, 200, 560, 200), true, CRect(300, 200, 560, 250), 0, 1},
        {"hooks of 1.5 spaces", Bracket(300, 560, 38, 38), CRect(300, 200, 560, 200), true,
         CRect(300, 200, 560, 238), 1, 1},
        {"shorter hooks", Bracket(300, 560, 37, 37), CRect(300, 200, 560, 200), false, CRect(), 0, 0},
        {"no hooks", Bracket(300, 560, 0, 0), CRect(300, 200, 560, 200), false, CRect(), 0, 0},
        {"a left hook ending just above the top line", Bracket(300, 560, 98, 0), CRect(300, 200, 560, 200), true,
         CRect(300, 200, 560, 298), 1, 0},
        {"a left hook past the top line", Bracket(300, 560, 101, 0), CRect(300, 200, 560, 200), false, CRect(), 0,
         0},
        {"a right hook past the top line", Bracket(300, 560, 60, 101), CRect(300, 200, 560, 200), false, CRect(), 0,
         0},
        {"5 Wh wide", Bracket(300, 425, 60, 0), CRect(300, 200, 425, 200), true, CRect(300, 200, 425, 260), 1, 0},
        {"narrower", Bracket(300, 424, 60, 0), CRect(300, 200, 424, 200), false, CRect(), 0, 0},
        {"8 rows thick", Bracket(300, 560, 60, 0, kLineTop, 8), CRect(300, 200, 560, 200), true,
         CRect(300, 200, 560, 260), 1, 0},
        {"as thick as a beam", Bracket(300, 560, 60, 0, kLineTop, 9), CRect(300, 200, 560, 200), false, CRect(), 0,
         0},
        {"a left gap of 2 px bridged", Joined(Bracket(300, 320, 60, 0), Bracket(322, 560, 0, 0)),
         CRect(322, 200, 560, 200), true, CRect(300, 200, 560, 260), 1, 0},
        {"a left gap of 3 px not", Joined(Bracket(300, 319, 60, 0), Bracket(322, 560, 0, 0)),
         CRect(322, 200, 560, 200), false, CRect(), 0, 0},
        {"a right gap of 4 px bridged", Joined(Bracket(300, 520, 0, 0), Bracket(524, 560, 0, 50)),
         CRect(300, 200, 520, 200), true, CRect(300, 200, 560, 250), 0, 1},
        {"a right gap of 5 px not", Joined(Bracket(300, 520, 0, 0), Bracket(525, 560, 0, 50)),
         CRect(300, 200, 520, 200), false, CRect(), 0, 0},
        {"a dense band of ink under it", dense, CRect(300, 200, 560, 200), false, CRect(), 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CArcPage page;
        ASSERT_TRUE(page.Draw({300}, c.blocks));
        const SFound result = FindOn(page, c.run);
        EXPECT_EQ(result.found, c.found);
        if (!c.found)
            continue;
        EXPECT_EQ(result.ending.staff, 0);
        EXPECT_EQ(result.ending.rect, c.rect);
        EXPECT_EQ(result.ending.leftHook, c.leftHook);
        EXPECT_EQ(result.ending.rightHook, c.rightHook);
    }
    // Only the endings with a left hook were read.
    EXPECT_EQ(engines.Made(), 7);
}

TEST(ArcheLocatorEndingTest, ARunBelowAStaffIsTriedForTheNextOne)
{
    test::CStandInTextEngines engines([](const CRect&) { return std::vector<std::string>{}; });
    struct SCase {
        const char* name;
        std::vector<int> tops;
        int row;
        int staff; // -1 none
    };
    // Staff 0's bottom line is at row 400, staff 1's top line at 600.
    const SCase cases[] = {
        {"below the last staff", {300}, 426, -1},
        {"over the next staff", {300, 600}, 426, 1},
        {"within a space of the staff above", {300, 600}, 424, -1},
        {"within a space of the next staff", {300, 600}, 576, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CArcPage page;
        ASSERT_TRUE(page.Draw(c.tops, Bracket(300, 560, 60, 0, c.row)));
        const SFound result = FindOn(page, CRect(300, c.row, 560, c.row));
        EXPECT_EQ(result.found, c.staff >= 0);
        if (result.found) {
            EXPECT_EQ(result.ending.staff, c.staff);
        }
    }
}

TEST(ArcheLocatorEndingTest, ALineOnAStemsEndIsNone)
{
    test::CStandInTextEngines engines([](const CRect&) { return std::vector<std::string>{}; });
    struct SCase {
        const char* name;
        int notes;
        int lineRows; // rows of the stem's top end lines below row 200
        bool found;
    };
    const SCase cases[] = {
        {"a note-carrying stem's end on the line", 1, 3, false},
        {"a stem without notes", 0, 3, true},
        {"a stem without end lines", 1, 0, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CArcPage page;
        ASSERT_TRUE(page.Draw({300}, Bracket(300, 560, 60, 0)));
        CLocStem stem(&page.m_page);
        if (c.notes > 0)
            stem.AddNote(128 + 4, CRect(375, 328, 400, 350));
        stem.stemRect = CRect(400, 195, 403, 340);
        if (c.lineRows > 0) {
            stem.topBeams.leftCount = 1;
            stem.topBeams.firstY = 200;
            stem.topBeams.leftLastY = 200 + c.lineRows - 1;
            stem.topBeams.rightLastY = 200;
        }
        page.m_page.GetStave(0)->InsertStem(0, stem);
        EXPECT_EQ(FindOn(page, CRect(300, 200, 560, 200)).found, c.found);
    }
}

TEST(ArcheLocatorEndingTest, GuitarAreasAndTheStaffAbove)
{
    test::CStandInTextEngines engines([](const CRect&) { return std::vector<std::string>{}; });
    struct SCase {
        const char* name;
        std::vector<int> tops;
        int current;
        std::vector<QRect> blocks;
        CRect run;
        CRect guitar;
        bool found;
    };
    // A guitar diagram's area reaches a sixth of its height above its item.
    const SCase cases[] = {
        {"meeting a guitar diagram's area", {300}, 0, Bracket(300, 560, 60, 0), CRect(300, 200, 560, 200),
         CRect(250, 150, 600, 250), true},
        {"wholly inside a guitar diagram's area", {300}, 0, Bracket(300, 560, 60, 0), CRect(300, 200, 560, 200),
         CRect(250, 190, 600, 290), false},
        {"over the lower staff, clear of the upper", {300, 600}, 1, Bracket(300, 560, 60, 0, 520),
         CRect(300, 520, 560, 520), CRect(), true},
        {"over the lower staff, inside the upper", {300, 450}, 1, Bracket(300, 560, 40, 0, 395),
         CRect(300, 395, 560, 395), CRect(), false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CArcPage page;
        ASSERT_TRUE(page.Draw(c.tops, c.blocks));
        ASSERT_TRUE(page.Arcs().SetCurrentStaff(c.current));
        if (c.guitar.Width() > 0)
            page.m_page.m_guitar.AddItem(0, c.guitar, 0);
        const SFound result = FindOn(page, c.run);
        EXPECT_EQ(result.found, c.found);
        if (result.found) {
            EXPECT_EQ(result.ending.staff, c.current);
        }
    }
}

TEST(ArcheLocatorEndingTest, ARunInsideARecordedEndingAddsNothing)
{
    test::CStandInTextEngines engines([](const CRect&) { return std::vector<std::string>{}; });
    CArcPage page;
    ASSERT_TRUE(page.Draw({300}, Bracket(300, 560, 60, 50)));
    EXPECT_TRUE(page.Arcs().FindEnding(CRect(300, 200, 560, 200)));
    EXPECT_FALSE(page.Arcs().FindEnding(CRect(300, 201, 560, 201)));
    EXPECT_FALSE(page.Arcs().FindEnding(CRect(300, 200, 560, 200)));
    EXPECT_EQ(page.Arcs().m_endings.GetSize(), 1);
}

TEST(ArcheLocatorEndingTest, TheNumbersReadUnderTheLeftHook)
{
    struct SCase {
        std::vector<std::string> answer;
        int bits;
    };
    const SCase cases[] = {
        {{"1"}, 1},  {{"2"}, 2},           {{"1", "2"}, 3},   {{"I"}, 1},  {{"l."}, 1},
        {{"8"}, 128}, {{"9", "0"}, 0},     {{"x", "3"}, 4},   {{}, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.bits);
        test::CStandInTextEngines engines([&](const CRect&) { return c.answer; });
        CArcPage page;
        ASSERT_TRUE(page.Draw({300}, Bracket(300, 560, 60, 50)));
        const SFound result = FindOn(page, CRect(300, 200, 560, 200));
        ASSERT_TRUE(result.found);
        EXPECT_EQ(result.ending.numberBits, c.bits);
        // Nothing read in the area: read once more as one short item.
        ASSERT_EQ(engines.Asked().size(), c.answer.empty() ? 2U : 1U);
        // Under the line, right of the hook, above the staff.
        const CRect asked = engines.Asked()[0];
        EXPECT_GT(asked.left, 302);
        EXPECT_GE(asked.top, 202);
        EXPECT_LT(asked.bottom, 300);
    }
}

TEST(ArcheLocatorEndingTest, TheNumberAreaEndsAboveTheStaff)
{
    test::CStandInTextEngines engines([](const CRect&) { return std::vector<std::string>{"2"}; });
    CArcPage page;
    ASSERT_TRUE(page.Draw({300}, Bracket(300, 560, 60, 50)));
    CEnding ending;
    ending.staff = 0;
    ending.rect = CRect(300, 200, 560, 280);
    page.Arcs().ReadEndingNumber(ending);
    EXPECT_EQ(ending.numberBits, 2);
    ASSERT_EQ(engines.Asked().size(), 1U);
    // Half the bracket's height below it, cut a row above the top line,
    // less a pixel.
    EXPECT_EQ(engines.Asked()[0].bottom, page.Top(0) - 2);
    // An ending lying on the staff leaves no area to read.
    CEnding low;
    low.staff = 0;
    low.rect = CRect(300, 320, 560, 380);
    page.Arcs().ReadEndingNumber(low);
    EXPECT_EQ(low.numberBits, 0);
    EXPECT_EQ(engines.Made(), 1);
}

TEST(ArcheLocatorEndingTest, ThePassRecordsAndExportsTheEndings)
{
    // Two brackets over the staff: "1." with both hooks and "2." with a
    // left hook.
    test::CStandInTextEngines engines([](const CRect& rect) {
        return std::vector<std::string>{rect.left < 480 ? "1." : "2."};
    });
    CArcPage page;
    ASSERT_TRUE(page.Draw({300}, Joined(Bracket(300, 480, 60, 60), Bracket(490, 700, 60, 0))));
    page.Arcs().RunPass(&page.m_table);
    ASSERT_EQ(page.Arcs().m_endings.GetSize(), 2);
    test::CRecordingBuilder builder;
    page.Arcs().ExportAll(builder, 0);
    std::vector<std::string> endings;
    for (const std::string& line : builder.m_log) {
        if (line.rfind("AddEnding", 0) == 0)
            endings.push_back(line);
    }
    EXPECT_EQ(endings, (std::vector<std::string>{"AddEnding 0 [300 200 480 260] true true 1",
                                                 "AddEnding 0 [490 200 700 260] true false 2"}));
}

TEST(ArcheLocatorEndingTest, TesseractReadsTheNumbers)
{
    CArcPage page;
    test::SDrawnSymbol label;
    label.kind = test::EDrawnSymbol::Text;
    label.text = QStringLiteral("1.");
    label.size = 40;
    label.x = 330;
    label.y = 255;
    ASSERT_TRUE(page.Draw({300}, Bracket(300, 560, 60, 50), {label}));
    SRecognitionOptions options = page.m_recognizer.GetOptions();
    options.textEngine = kTesseractEngine;
    page.m_recognizer.SetOptions(options);
    const OVPix picture = test::PixOf(test::DrawStaffGrey(page.m_layout));
    SOcrPictures pictures;
    pictures.pOcrPicture = picture.Get();
    page.Arcs().SetOcrPictures(pictures);
    const SFound result = FindOn(page, CRect(300, 200, 560, 200));
    ASSERT_TRUE(result.found);
    EXPECT_EQ(result.ending.numberBits, 1);
}

// The program's own page: a treble staff of two measures in 4/4, each a
// whole note on the middle line, rendered at 300 dpi; the staves found by
// the page recogniser and the line ink measured on the picture. Brackets
// are drawn onto it as printed music draws volta endings: a line three
// rows thick four spaces above the top line over the measure, hooks three
// columns wide and two spaces long, the label two spaces tall in the kit's
// text font under the line a space right of the left hook.
class CRenderedEndingPage {
public:
    CRenderedEndingPage()
    {
        const char* measure = R"(<note><pitch><step>B</step><octave>4</octave></pitch><duration>4</duration>)"
                              R"(<type>whole</type></note></measure>)";
        std::string document = R"(<?xml version="1.0"?>
<score-partwise version="3.1"><part-list><score-part id="P1"><part-name></part-name></score-part></part-list>
<part id="P1"><measure number="1"><attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>
<clef><sign>G</sign><line>2</line></clef></attributes>)";
        document += measure;
        document += R"(<measure number="2">)";
        document += measure;
        document += "</part></score-partwise>\n";
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("endings.xml"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(document.c_str());
        file.close();
        CScore score;
        CHeadlessScoreDocument holder;
        if (!ImportMusicXml(score, holder, CString(path)))
            return;
        RegisterNotationFont();
        m_grey = RenderScorePageImage(score, 0, kDpi).convertToFormat(QImage::Format_Grayscale8);
        const test::RecordPtr picture = test::HeldBilevelPage(m_grey, kDpi);
        CPageRecognizer finder;
        if (!picture || !finder.SetPage(picture.get()) || finder.PrepareStaffFinding() == 0
            || finder.m_pStaveTable->count == 0)
            return;
        m_table = *finder.m_pStaveTable;
        finder.ReleasePageTables();
        const TStaveRecord& staff = m_table.staves[0];
        m_s = staff.spacing;
        TStaffCrossSection section;
        section.x = (staff.left + staff.right) / 2;
        GetStaffGeometryLinesAt(section, staff);
        m_top = section.TopLine();
        // The line ink: the median count of dark pixels in columns across
        // the lines, as the barline analysis measures it.
        std::vector<int> inks;
        for (int x = staff.left; x <= staff.right; x += std::max(1, m_s / 2)) {
            int ink = 0;
            for (int y = section.TopLine() - m_s / 3; y <= section.BottomLine() + m_s / 3; ++y)
                ink += Dark(x, y) ? 1 : 0;
            inks.push_back(ink);
        }
        std::nth_element(inks.begin(), inks.begin() + std::ptrdiff_t(inks.size() / 2), inks.end());
        m_table.staves[0].lineInk = inks[inks.size() / 2];
        // The barlines: columns dark over the whole staff, each group's
        // first column; the final barline's two strokes make two groups.
        bool inBar = false;
        for (int x = staff.left; x <= staff.right; ++x) {
            bool bar = true;
            for (int y = section.TopLine(); y <= section.BottomLine() && bar; ++y)
                bar = Dark(x, y);
            if (bar && !inBar)
                m_bars.push_back(x);
            inBar = bar;
        }
        // The clef and the time signature: the first two runs of columns
        // past the staff's opening barline holding ink off the lines.
        const int t = std::max(1, m_table.staves[0].lineInk / std::max(1, section.lineCount));
        const auto offLines = [&](int x) {
            for (int y = section.TopLine() - m_s; y <= section.BottomLine() + m_s; ++y) {
                bool onLine = false;
                for (int i = 0; i < section.lineCount; ++i)
                    onLine = onLine || std::abs(y - section.lineY[std::size_t(i)]) <= t / 2 + 1;
                if (!onLine && Dark(x, y))
                    return true;
            }
            return false;
        };
        int runs = 0;
        int x = m_bars.empty() ? staff.left : m_bars[0];
        while (x < staff.right && offLines(x))
            ++x;
        for (; x < staff.right && runs < 2; ++x) {
            if (offLines(x) && !offLines(x + 1)) {
                ++runs;
                m_signsEnd = x + 1;
            }
        }
    }

    bool Dark(int x, int y) const { return m_grey.valid(x, y) && qGray(m_grey.pixel(x, y)) < 128; }

    // Draws a bracket over columns left .. right - 1, the label under it.
    void DrawEnding(int left, int right, bool closing, const QString& label)
    {
        const int line = m_top - 4 * m_s;
        const int hook = 2 * m_s;
        QPainter painter(&m_grey);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(QRect(left, line, right - left, 3), Qt::black);
        painter.fillRect(QRect(left, line, 3, hook), Qt::black);
        if (closing)
            painter.fillRect(QRect(right - 3, line, 3, hook), Qt::black);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(2 * m_s);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(left + m_s, line + 2 * m_s), label);
        m_rects.push_back(CRect(left, line, right, line + hook));
    }

    // The located page over the drawn picture: the arc locator set at
    // staff 0, head widths 6/5 of a space, beams half a space thick.
    bool Locate()
    {
        m_image = test::HeldBilevelPage(m_grey, kDpi);
        if (!m_image || !m_recognizer.SetPage(m_image.get()) || !m_recognizer.BuildRunTables())
            return false;
        m_page = std::make_unique<CLocPage>(&m_recognizer);
        const int head = (6 * m_s + 3) / 5;
        for (int n = 0; n < m_table.count; ++n) {
            TStaveRecord& staff = m_table.staves[std::size_t(n)];
            m_page->SetStaveParams(n, &staff, &m_recognizer.m_pageGeometry, head, head, staff.lineInk);
            m_page->GetStave(n)->m_params.ResetBeamEstimate((m_s + 1) / 2);
        }
        m_page->m_arcs.SetStaffList(&m_table);
        return m_page->m_arcs.SetCurrentStaff(0);
    }

    std::vector<std::string> ExportedEndings()
    {
        test::CRecordingBuilder builder;
        m_page->m_arcs.ExportAll(builder, 0);
        std::vector<std::string> endings;
        for (const std::string& line : builder.m_log) {
            if (line.rfind("AddEnding", 0) == 0)
                endings.push_back(line);
        }
        return endings;
    }

    static constexpr int kDpi = 300;
    QImage m_grey;
    TStaveTable m_table;
    int m_s = 0;
    int m_top = 0;
    std::vector<int> m_bars;
    int m_signsEnd = 0;
    std::vector<CRect> m_rects;
    test::RecordPtr m_image;
    CPageRecognizer m_recognizer;
    std::unique_ptr<CLocPage> m_page;
};

// "1." over the first measure, from a space past the time signature to
// half a space before the barline, with both hooks; "2." from half a space
// past that barline to the final one with the left hook.
void DrawEndingsOverTwoMeasures(CRenderedEndingPage& page)
{
    if (page.m_bars.size() < 3)
        return;
    const int s = page.m_s;
    page.DrawEnding(page.m_signsEnd + s, page.m_bars[1] - s / 2, true, QStringLiteral("1."));
    page.DrawEnding(page.m_bars[1] + s / 2, page.m_bars[2], false, QStringLiteral("2."));
}

std::string Exported(const CRect& rect, bool rightHook, int bits)
{
    return "AddEnding 0 [" + std::to_string(rect.left) + " " + std::to_string(rect.top) + " "
        + std::to_string(rect.right) + " " + std::to_string(rect.bottom) + "] true "
        + (rightHook ? "true " : "false ") + std::to_string(bits);
}

TEST(ArcheLocatorEndingTest, EndingsOnARenderedScore)
{
    CRenderedEndingPage page;
    DrawEndingsOverTwoMeasures(page);
    ASSERT_GE(page.m_bars.size(), 3U);
    ASSERT_EQ(page.m_rects.size(), 2U);
    const int second = page.m_bars[1];
    test::CStandInTextEngines engines([&](const CRect& rect) {
        return std::vector<std::string>{rect.left < second ? "1." : "2."};
    });
    ASSERT_TRUE(page.Locate());
    page.m_page->m_arcs.RunPass(&page.m_table);
    EXPECT_EQ(page.ExportedEndings(),
              (std::vector<std::string>{Exported(page.m_rects[0], true, 1), Exported(page.m_rects[1], false, 2)}));
    // Each number was read under its own bracket, above the staff.
    ASSERT_EQ(engines.Asked().size(), 2U);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_GT(engines.Asked()[i].left, page.m_rects[i].left) << i;
        EXPECT_LT(engines.Asked()[i].right, page.m_rects[i].right) << i;
        EXPECT_LT(engines.Asked()[i].bottom, page.m_top) << i;
    }
}

TEST(ArcheLocatorEndingTest, ABracketWithNoNumberUnderItsHookIsNoEnding)
{
    // Early music's editions bracket the notes of a ligature: a line over
    // them with a hook down at either end, as long as an ending's, but no
    // number under it. Read as first and second endings, such brackets
    // played their bars twice. An ending's number is read and the bracket
    // kept; the one with nothing to read under its hook is not exported.
    CRenderedEndingPage page;
    ASSERT_GE(page.m_bars.size(), 3U);
    const int s = page.m_s;
    page.DrawEnding(page.m_signsEnd + s, page.m_bars[1] - s / 2, true, QString());
    page.DrawEnding(page.m_bars[1] + s / 2, page.m_bars[2], true, QStringLiteral("2."));
    ASSERT_EQ(page.m_rects.size(), 2U);
    const int second = page.m_bars[1];
    test::CStandInTextEngines engines([&](const CRect& rect) {
        return rect.left < second ? std::vector<std::string>{} : std::vector<std::string>{"2."};
    });
    ASSERT_TRUE(page.Locate());
    page.m_page->m_arcs.RunPass(&page.m_table);
    ASSERT_EQ(page.m_page->m_arcs.m_endings.GetSize(), 2);
    EXPECT_EQ(page.ExportedEndings(), (std::vector<std::string>{Exported(page.m_rects[1], true, 2)}));
}

} // namespace arche_locator_ending_test
} // namespace ov
