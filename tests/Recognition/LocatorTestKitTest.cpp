#include "Recognition/LocatorPage.h"
#include "Recognition/RlePageFixture.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/TableTarvix.h"

#include "ImageEditor/Records/ImageRecord.h"
#include "Score/Score.h"
#include "piano-score/PianoScoreGenerator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ov {
namespace {

using test::EDrawnSymbol;

// One staff (lines 2 thick, 20 apart from row 300) with a stem and its
// filled head, a hollow head, a beam, a ledger line, a dot, a barline, a
// hooked line and a digit.
test::SStaffPageLayout KitLayout()
{
    test::SStaffPageLayout layout;
    layout.width = 1200;
    layout.height = 700;
    // Spacing and line thickness are left at the defaults of SDrawnStaff, which the tests below
    // expect to be 20 and 2.
    test::SDrawnStaff staff;
    staff.top = 300;
    staff.left = 100;
    staff.right = 1100;
    layout.staves.push_back(staff);
    const auto symbol = [](EDrawnSymbol kind, int x, int y, int x2, int y2, int size, int size2 = 0) {
        test::SDrawnSymbol drawn;
        drawn.kind = kind;
        drawn.x = x;
        drawn.y = y;
        drawn.x2 = x2;
        drawn.y2 = y2;
        drawn.size = size;
        drawn.size2 = size2;
        return drawn;
    };
    layout.symbols = {
        symbol(EDrawnSymbol::Stem, 512, 300, 0, 410, 3),
        symbol(EDrawnSymbol::FilledHead, 500, 410, 0, 0, 28, 20),
        symbol(EDrawnSymbol::HollowHead, 650, 350, 0, 0, 28, 20),
        symbol(EDrawnSymbol::Beam, 512, 250, 600, 240, 10),
        symbol(EDrawnSymbol::Ledger, 480, 420, 530, 0, 2),
        symbol(EDrawnSymbol::Dot, 540, 410, 0, 0, 8),
        symbol(EDrawnSymbol::Barline, 800, 300, 0, 382, 3),
        symbol(EDrawnSymbol::HookedLine, 850, 200, 1050, 0, 2, 30),
        symbol(EDrawnSymbol::Text, 900, 280, 0, 0, 40),
    };
    // The helper takes no text, so the digit is set afterwards and has to stay the last symbol in
    // the list.
    layout.symbols.back().text = QStringLiteral("7");
    return layout;
}

TEST(LocatorTestKitTest, DrawnPageHoldsItsSymbolsWhereTheStaffTableSays)
{
    const test::SStaffPageLayout layout = KitLayout();
    test::CRlePictureFixture page(test::DrawStaffPage(layout));
    ASSERT_TRUE(page.IsBuilt());
    EXPECT_EQ(GetImageXDpi(page.Picture()), 300);

    const TStaveTable table = test::DrawnStaveTable(layout);
    ASSERT_EQ(table.count, 1);
    const TStaveRecord& staff = table.staves[0];
    EXPECT_EQ(staff.spacing, 20);
    // Five lines of 2 rows each.
    EXPECT_EQ(staff.lineInk, 10);
    for (int line = 0; line < 5; ++line) {
        EXPECT_EQ(staff.samples[0].lineY[std::size_t(line)], 300 + 20 * line);
        EXPECT_TRUE(page.Ink(300, 300 + 20 * line));
        // Ten rows below a line is halfway to the next one, and no symbol crosses column 300.
        EXPECT_FALSE(page.Ink(300, 300 + 20 * line + 10));
    }
    // The stem is ink all the way down, and so are the parts of each symbol.
    EXPECT_EQ(page.ColumnInk(513, 300, 400), 100);
    EXPECT_TRUE(page.Ink(500, 410));
    EXPECT_FALSE(page.Ink(650, 350)) << "a hollow head's middle is paper";
    // The head is 28 wide around column 650, so its left edge is near 636; ink in either column
    // will do for the outline.
    EXPECT_TRUE(page.Ink(640, 350) || page.Ink(638, 350));
    // Halfway along, the beam has risen from 250 to 245, and its thickness of 10 still covers row
    // 250.
    EXPECT_TRUE(page.Ink(556, 250));
    EXPECT_EQ(page.RowInk(420, 480, 530), 50);
    EXPECT_TRUE(page.Ink(540, 410));
    // The bottom line takes rows 380 and 381, so a barline ending at 382 covers it: 82 rows from
    // 300, the end not counted.
    EXPECT_EQ(page.ColumnInk(801, 300, 382), 82);
    // The hook's 30 rows and the line's own 2 make 32 at either end.
    EXPECT_EQ(page.ColumnInk(850, 200, 240), 32);
    EXPECT_EQ(page.ColumnInk(1049, 200, 240), 32);
    int digitInk = 0;
    for (int y = 240; y < 282; ++y)
        digitInk += page.RowInk(y, 900, 930);
    // The digit's shape depends on the font, so only a minimum of ink is asked for.
    EXPECT_GT(digitInk, 60);
}

TEST(LocatorTestKitTest, NetworkStandInAnswersFromItsTable)
{
    test::CTableTarvix networks;
    // An entry holds the network, the point it answers for and the code it gives.
    networks.m_glyphs = {{tarvix::NetworkId::Noteheads, 500, 410, 169}, {tarvix::NetworkId::All, 910, 260, 24}};
    const tarvix::SymbolData head = networks.RecognizeNotehead({490, 400, 20, 20});
    EXPECT_EQ(head.code, 169);
    EXPECT_EQ(head.confidence, 1.0f);
    EXPECT_EQ(head.x, 490);
    EXPECT_EQ(head.width, 20);
    // The centre must lie inside; another network has no opinion.
    EXPECT_EQ(networks.RecognizeNotehead({501, 400, 20, 20}).code, 0);
    // This box covers columns 490 to 499 and rows 400 to 409, so the point (500, 410) is just
    // outside.
    EXPECT_EQ(networks.RecognizeNotehead({490, 400, 10, 10}).code, 0);
    EXPECT_EQ(networks.RecognizeSolidNotehead({490, 400, 20, 20}).code, 0);
    EXPECT_EQ(networks.RecognizeCharacter({900, 240, 30, 40})->code, 24);
    // Calls that found no entry are logged too: one answered notehead, three unanswered and one
    // character.
    ASSERT_EQ(networks.m_log.size(), 5u);
    // The comparison starts at the bracket, so the text logged before the box doesn't matter.
    EXPECT_EQ(networks.m_log[0].substr(networks.m_log[0].find(" [")), " [490 400 20 20] -> 169");
}

TEST(LocatorTestKitTest, ScoresBuiltInTheSuiteRenderAsHeldPages)
{
    CScore score;
    sample::BuildPianoPart(score, 4);
    test::RecordPtr page = test::ScorePageImage(score, 0, 150);
    ASSERT_TRUE(page);
    EXPECT_EQ(GetImageXDpi(page.get()), 150);
    test::CRlePictureFixture fixture(std::move(page));
    ASSERT_TRUE(fixture.IsBuilt());
    int ink = 0;
    // Reading every fourth row is enough to show that the page isn't blank.
    for (int y = 0; y < fixture.Height(); y += 4)
        ink += fixture.RowInk(y, 0, fixture.Width());
    EXPECT_GT(ink, 1000);
}

TEST(LocatorTestKitTest, NotationSymbolsSitOnTheirStaffStepAtAnyResolution)
{
    for (const int dpi : {300, 150}) {
        test::SStaffPageLayout layout;
        layout.dpi = dpi;
        layout.width = 800;
        layout.height = 500;
        test::SDrawnStaff staff;
        staff.top = 200;
        // Whole-number division gives a spacing of 25 at 300 dpi and 12 at 150.
        staff.spacing = dpi / 12;
        staff.left = 50;
        staff.right = 750;
        layout.staves.push_back(staff);
        // A black note head (glyph 13) on step 3 and a free stroke.
        layout.symbols = {test::GlyphAtStep(staff, 13, 300, 3)};
        test::SDrawnSymbol stroke;
        stroke.kind = EDrawnSymbol::Stroke;
        stroke.x = 500;
        stroke.y = 100;
        stroke.x2 = 600;
        stroke.y2 = 150;
        stroke.size = 5;
        layout.symbols.push_back(stroke);
        test::CLocatorPage page(layout);
        ASSERT_TRUE(page.IsReady());
        EXPECT_EQ(GetImageXDpi(page.m_image.get()), dpi);
        // Step 3 is one and a half spaces below the top line: row 238 for spacing 25, and 219 for
        // spacing 12, where 218.5 rounds up.
        EXPECT_EQ(test::StepY(staff, 3), std::lround(200 + 1.5 * staff.spacing + 0.5));
        // The font keeps a head's centre half a space above its baseline:
        // on step 2 here, a staff space high.
        int first = -1;
        int last = -1;
        for (int y = 150; y < 300; ++y) {
            // Leaves out the two rows of each staff line, which are ink with or without a head.
            // With spacing 25 the head spans about rows 213 to 238, so skipping 225 and 226 in its
            // middle moves neither first nor last.
            if (page.Ink(300 + staff.spacing / 2, y) && (y - 200) % staff.spacing >= 2 && y > 200) {
                first = first < 0 ? y : first;
                last = y;
            }
        }
        EXPECT_NEAR((first + last) / 2.0, test::StepY(staff, 2), 2.0) << dpi;
        EXPECT_NEAR(last - first + 1, staff.spacing, 3) << dpi;
        EXPECT_TRUE(page.Ink(550, 125));
        // The stroke passes (550, 125) at its midpoint, and 15 rows higher is well clear of its
        // thickness of 5.
        EXPECT_FALSE(page.Ink(550, 110));
        // The kit's recogniser has the drawing's staff current.
        TStaveSample section;
        section.x = 400;
        section.lineCount = 5;
        page.m_recognizer.m_staffLinesReader.GetCurrentStaffLinesAt(section);
        EXPECT_EQ(section.lineCount, 5);
        EXPECT_EQ(section.lineY[4], 200 + 4 * staff.spacing);
        EXPECT_EQ(page.m_params.Spacing(), staff.spacing);
    }
}

TEST(LocatorTestKitTest, SeededNoiseRepeatsWithItsSeed)
{
    test::SStaffPageLayout layout;
    layout.width = 200;
    layout.height = 100;
    layout.noise = 0.05;
    test::CLocatorPage first(layout);
    test::CLocatorPage again(layout);
    // Changed only after the first two pages are drawn, so they share the default seed.
    layout.seed = 2;
    test::CLocatorPage other(layout);
    int flipped = 0;
    int same = 0;
    int differing = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            flipped += first.Ink(x, y) ? 1 : 0;
            same += first.Ink(x, y) == again.Ink(x, y) ? 1 : 0;
            differing += first.Ink(x, y) != other.Ink(x, y) ? 1 : 0;
        }
    }
    // The layout has no staves, so all ink is noise: 5% of 20000 pixels is 1000.
    EXPECT_NEAR(flipped, 1000, 150);
    EXPECT_EQ(same, 20000);
    // Two independent patterns differ where just one has a flipped pixel: 2 x 0.05 x 0.95 x 20000
    // = 1900 expected, so 1500 leaves room for chance.
    EXPECT_GT(differing, 1500);
}

} // namespace
} // namespace ov
