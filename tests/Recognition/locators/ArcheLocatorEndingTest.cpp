#include "Recognition/locators/ArcheLocator.h"

#include "Recognition/RecognitionOptions.h"
#include "Recognition/RecordingBuilder.h"
#include "Recognition/StandInTextOcr.h"
#include "Recognition/locators/ArcTestPage.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/LocStem.h"
#include "Recognition/ocr/OcrTestSupport.h"
#include "Recognition/ocr/TextOcr.h"

#include <gtest/gtest.h>

#include <QRect>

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
    // The line's last column is right - 1 and its last row top + thickness - 1, so the default
    // line at 200 fills rows 200 .. 202.
    std::vector<QRect> blocks = {QRect(left, top, right - left, thickness)};
    // Hook lengths count from the line's top row and so include its thickness: a hook of 60 ends
    // the bracket's box at row 260, whatever the thickness.
    if (leftHook > 0)
        blocks.push_back(QRect(left, top, 3, leftHook));
    // Starting at right - 3 keeps the hook flush with the line's end, so the hook doesn't widen
    // the bracket and the widths in the tables stay exact.
    if (rightHook > 0)
        blocks.push_back(QRect(right - 3, top, 3, rightHook));
    return blocks;
}

// Takes `a` by value and appends to that copy. Joining two brackets with a few blank columns
// between them makes a broken line.
std::vector<QRect> Joined(std::vector<QRect> a, const std::vector<QRect>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The outcome of one search. `ending` keeps its default values when nothing was found, so check
// `found` before reading it.
struct SFound {
    bool found = false;
    CEnding ending;
};

// Searches one run and copies the recorded ending out field by field. It needs a page with no
// endings yet, because it expects the list to hold exactly one entry after a hit and none after a
// miss.
SFound FindOn(CArcPage& page, const CRect& run)
{
    SFound result;
    result.found = page.Arcs().FindEnding(run);
    // An EXPECT, because googletest's ASSERT macros can't be used in a function that returns a
    // value. The size check below then keeps a failed expectation from indexing an empty list.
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
    // One object serves the whole table so that Made() adds up over the cases. Of the nine
    // brackets found, seven have a left hook and count; the two with a right hook alone add
    // nothing.
    test::CStandInTextEngines engines([](const CRect&) { return std::vector<std::string>{}; });
    // An acceptable left-hook bracket with a solid block below its line, over columns 305 .. 419
    // and rows 240 .. 259. The same bracket without the block is found, so the ink alone causes
    // the refusal.
    std::vector<QRect> dense = Bracket(300, 560, 60, 0);
    dense.push_back(QRect(305, 240, 115, 20));
    struct SCase {
        const char* name;
        std::vector<QRect> blocks;
        // The run handed to the search: one row, so top equals bottom, with `right` one past the
        // last black column. In the gap cases it covers just one piece of the line, and the search
        // has to reach the other piece itself.
        CRect run;
        bool found;
        CRect rect;
        int leftHook;
        int rightHook;
    };
    // Most limits are tested from both sides. With a space and head width of 25, a hook needs 1.5
    // * 25 = 37.5 rows, so 38 passes and 37 fails; a line needs 5 * 25 = 125 columns, so 300 ..
    // 425 passes and 300 .. 424 fails. For the gaps, a left piece ending at column 319 and a right
    // one starting at 322 leave two blank columns, 320 and 321.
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
        // A refused run leaves no ending to compare, and the table's rectangle and hooks are mere
        // fillers there.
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

// The run is searched from the staff above it. Row 426 is 26 rows under the bottom line at 400,
// more than the space of 25, so the run goes to staff 1 if there is one. Row 424 is only 24 rows
// away, and row 576 is 24 rows above the next staff's top line at 600; both are refused.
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
        if (result.found)
            EXPECT_EQ(result.ending.staff, c.staff);
    }
}

// The stem exists only as a record and is not drawn, so the ink is the same in the three cases.
// Refusal takes both a note on the stem and end lines at the bracket's row; with either one absent
// the bracket is found.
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
        // The head lies at the stem's lower end, opposite the end that meets the bracket line.
        if (c.notes > 0)
            stem.AddNote(128 + 4, CRect(375, 328, 400, 350));
        // Columns 400 .. 402 cross the bracket's line, and the top at 195 is just above the line's
        // row 200.
        stem.stemRect = CRect(400, 195, 403, 340);
        if (c.lineRows > 0) {
            // Puts the end lines on the bracket's own rows: with lineRows 3 they run from 200 to
            // 200 + 3 - 1 = 202, the three rows of the line.
            stem.topBeams.leftCount = 1;
            stem.topBeams.firstY = 200;
            stem.topBeams.leftLastY = 200 + c.lineRows - 1;
            stem.topBeams.rightLastY = 200;
        }
        page.m_page.GetStave(0)->InsertStem(0, stem);
        EXPECT_EQ(FindOn(page, CRect(300, 200, 560, 200)).found, c.found);
    }
}

// Only full containment in a guitar area refuses a bracket. The item at 150 .. 250 leaves out the
// hook's end at 260, so the bracket stays; the one at 190 .. 290 surrounds it. In the last case
// the line at 395 starts above the upper staff's bottom line at 400, though its hook ends at 435,
// clear of the lower staff at 450.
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
        // Has to come before the search, since the staff the ending is recorded for is the current
        // one.
        ASSERT_TRUE(page.Arcs().SetCurrentStaff(c.current));
        // An empty rectangle in the table means the page gets no guitar item.
        if (c.guitar.Width() > 0)
            page.m_page.m_guitar.AddItem(0, c.guitar, 0);
        const SFound result = FindOn(page, c.run);
        EXPECT_EQ(result.found, c.found);
        if (result.found)
            EXPECT_EQ(result.ending.staff, c.current);
    }
}

TEST(ArcheLocatorEndingTest, ARunInsideARecordedEndingAddsNothing)
{
    test::CStandInTextEngines engines([](const CRect&) { return std::vector<std::string>{}; });
    CArcPage page;
    ASSERT_TRUE(page.Draw({300}, Bracket(300, 560, 60, 50)));
    // Calls FindEnding directly, because FindOn expects an empty list after a miss and here the
    // first ending stays in it. Row 201 is another row of the same three-row line, so the second
    // run lies inside the recorded box without repeating the first.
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
    // Number n sets bit n - 1: 1 gives 1, 2 gives 2, both give 3, 3 gives 4 and 8 gives 128. 9 and
    // 0 set no bit, "I" and "l." count as 1, and an unreadable "x" doesn't stop the 3 after it.
    const SCase cases[] = {
        {{"1"}, 1},  {{"2"}, 2},           {{"1", "2"}, 3},   {{"I"}, 1},  {{"l."}, 1},
        {{"8"}, 128}, {{"9", "0"}, 0},     {{"x", "3"}, 4},   {{}, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.bits);
        // Made anew for each case, so that Asked() holds only this case's reads.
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
        // 302 is the last column of the left hook and 202 the last row of the line.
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
    // Built by hand with just a staff and a box, to test the reading area without a search. The
    // box is 80 rows high, so half its height below it would reach 280 + 40 = 320, past the top
    // line at 300; the cut brings the area's bottom to 298.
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
    // The box starts at row 320, already below the top line, so no area is left: the bits stay 0
    // and no further engine is made.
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
        // The read area lies right of the bracket's left hook, so its left edge tells which
        // bracket is being read: the first covers columns 300 .. 479, the second starts at 490.
        return std::vector<std::string>{rect.left < 480 ? "1." : "2."};
    });
    CArcPage page;
    ASSERT_TRUE(page.Draw({300}, Joined(Bracket(300, 480, 60, 60), Bracket(490, 700, 60, 0))));
    // The pass has to find the runs itself. The ten blank columns between the brackets are more
    // than the gaps bridged in the table above, so they stay two endings.
    page.Arcs().RunPass(&page.m_table);
    ASSERT_EQ(page.Arcs().m_endings.GetSize(), 2);
    test::CRecordingBuilder builder;
    page.Arcs().ExportAll(builder, 0);
    std::vector<std::string> endings;
    for (const std::string& line : builder.m_log) {
        // With position 0, rfind can match only at the start of the string, so this is a prefix
        // test that drops other builder calls from the log.
        if (line.rfind("AddEnding", 0) == 0)
            endings.push_back(line);
    }
    EXPECT_EQ(endings, (std::vector<std::string>{"AddEnding 0 [300 200 480 260] true true 1",
                                                 "AddEnding 0 [490 200 700 260] true false 2"}));
}

// Runs the real engine through the same search, with "1." drawn as a label right of the left hook
// and under the line.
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
    // Changes only the engine in a copy of the current options and sets them back, before the
    // search reads the number.
    SRecognitionOptions options = page.m_recognizer.GetOptions();
    options.textEngine = kTesseractEngine;
    page.m_recognizer.SetOptions(options);
    const OVPix picture = test::PixOf(test::DrawStaffGrey(page.m_layout));
    SOcrPictures pictures;
    // Stores what Get() returns, while `picture` stays the owner and so must live until the search
    // is done.
    pictures.pOcrPicture = picture.Get();
    page.Arcs().SetOcrPictures(pictures);
    const SFound result = FindOn(page, CRect(300, 200, 560, 200));
    ASSERT_TRUE(result.found);
    EXPECT_EQ(result.ending.numberBits, 1);
}

} // namespace arche_locator_ending_test
} // namespace ov
