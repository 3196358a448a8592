#include "Mac/MacMFC/Rect.h"
#include "Recognition/LocatorPage.h"
#include "Recognition/locators/marks/MarkFlags.h"

#include <QRect>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace page_recognizer_marks_test {

constexpr int kGlyphTenuto = 53;
constexpr int kGlyphMarcatoAbove = 54;
constexpr int kGlyphMarcatoBelow = 55;
constexpr int kGlyphAccent = 56;
constexpr int kGlyphFermataAbove = 68;
constexpr int kGlyphFermataBelow = 69;
constexpr int kGlyphDownBow = 121;
constexpr int kStaffTop = 300;

TEST(PageRecognizerMarksTest, SingleFlagBits)
{
    EXPECT_EQ(MarkBitIndex(kMarkUpBow), 0);
    EXPECT_EQ(MarkBitIndex(kMarkFermataBelow), 3);
    EXPECT_EQ(MarkBitIndex(kMarkMordentBelow), 15);
    EXPECT_EQ(MarkBitIndex(kMarkAccentAbove | kMarkAccentBelow), -1);
    EXPECT_EQ(MarkBitIndex(0), -1);
}

test::SDrawnStaff Staff()
{
    test::SDrawnStaff staff;
    staff.top = kStaffTop;
    staff.spacing = 25;
    staff.thickness = 2;
    staff.left = 40;
    staff.right = 760;
    return staff;
}

test::SDrawnSymbol Head(int x, int step)
{
    test::SDrawnSymbol head;
    head.kind = test::EDrawnSymbol::FilledHead;
    head.x = x + 16;
    head.y = test::StepY(Staff(), step);
    head.size = 32;
    head.size2 = 25;
    return head;
}

TRect16 HeadBox(int x, int step)
{
    const int y = test::StepY(Staff(), step);
    return {std::int16_t(x), std::int16_t(y - 12), std::int16_t(x + 32), std::int16_t(y + 13)};
}

struct SMarkPage {
    explicit SMarkPage(std::vector<test::SDrawnSymbol> symbols, bool bowings = false)
        : page(Layout(std::move(symbols)))
    {
        SRecognitionOptions options = page.m_recognizer.GetOptions();
        options.recognizeBowings = bowings;
        page.m_recognizer.SetOptions(options);
    }
    static test::SStaffPageLayout Layout(std::vector<test::SDrawnSymbol> symbols)
    {
        test::SStaffPageLayout layout;
        layout.width = 800;
        layout.height = 800;
        layout.staves.push_back(Staff());
        layout.symbols = std::move(symbols);
        return layout;
    }
    // A stemless group: the line ink of a staff with lines 3 thick, a head
    // width of 28, the staff's lines.
    std::uint32_t Marks(const TRect16& group, TMarkBoxes& boxes)
    {
        const TMarkUnits units{15, 28, kStaffTop, kStaffTop + 100};
        const CRect stem(group.left, group.top, group.right, group.bottom);
        return page.m_recognizer.FindNoteGroupMarks(group, stem, 2, units, page.m_params, page.Buffer(4),
                                                    page.Buffer(5), boxes);
    }
    test::CLocatorPage page;
};

TEST(PageRecognizerMarksTest, DrawnMarksSetTheirBits)
{
    struct SCase {
        const char* name;
        int glyph;
        int headStep;
        int glyphStep;
        int xOffset;
        std::uint32_t bit;
    };
    // The fermatas are 90 columns wide: drawn from 29 columns left of the
    // head to centre them on it.
    const std::vector<SCase> cases = {
        {"fermata above", kGlyphFermataAbove, 2, -1, -29, kMarkFermataAbove},
        {"fermata below", kGlyphFermataBelow, 6, 11, -29, kMarkFermataBelow},
        {"accent above", kGlyphAccent, 0, -3, 2, kMarkAccentAbove},
        {"accent below", kGlyphAccent, 8, 12, 2, kMarkAccentBelow},
        {"strong accent above", kGlyphMarcatoAbove, 0, -3, 4, kMarkStrongAccentAbove},
        {"strong accent below", kGlyphMarcatoBelow, 8, 12, 4, kMarkStrongAccentBelow},
        {"tenuto above", kGlyphTenuto, 0, -2, 2, kMarkTenutoAbove},
        {"tenuto below", kGlyphTenuto, 8, 11, 2, kMarkTenutoBelow},
    };
    std::string failures;
    for (const SCase& c : cases) {
        SMarkPage page({Head(300, c.headStep), test::GlyphAtStep(Staff(), c.glyph, 300 + c.xOffset, c.glyphStep)});
        ASSERT_TRUE(page.page.IsReady());
        TMarkBoxes boxes{};
        const std::uint32_t flags = page.Marks(HeadBox(300, c.headStep), boxes);
        if (flags != c.bit)
            failures += std::string(c.name) + "->" + std::to_string(flags) + " ";
    }
    EXPECT_TRUE(failures.empty()) << failures;
}

test::SDrawnSymbol Dot(int x, int y)
{
    test::SDrawnSymbol dot;
    dot.kind = test::EDrawnSymbol::Dot;
    dot.x = x;
    dot.y = y;
    dot.size = 9;
    return dot;
}

TEST(PageRecognizerMarksTest, StaccatoDotsAboveBelowAndUnderAFermata)
{
    struct SCase {
        const char* name;
        int headStep;
        std::vector<int> dotRows;
        std::uint32_t flags;
    };
    // Heads on the top line (rows 288 .. 312) and the bottom line (388 ..
    // 412); dots ten rows off the head. Above, the window reaches one and a
    // half head widths (42 rows): a staccato is printed three steps over
    // the head with its ink a third of a space higher.
    const std::vector<SCase> cases = {
        {"above", 0, {278}, kMarkStaccatoAbove},
        {"above, as far off as printed", 0, {255}, kMarkStaccatoAbove},
        {"above, beyond one and a half head widths", 0, {232}, 0},
        {"below", 8, {423}, kMarkStaccatoBelow},
        {"both: below only", 4, {328, 373}, kMarkStaccatoBelow},
    };
    for (const SCase& c : cases) {
        std::vector<test::SDrawnSymbol> symbols = {Head(300, c.headStep)};
        for (const int row : c.dotRows)
            symbols.push_back(Dot(316, row));
        SMarkPage page(symbols);
        TMarkBoxes boxes{};
        EXPECT_EQ(page.Marks(HeadBox(300, c.headStep), boxes), c.flags) << c.name;
    }
    // A fermata's dot under its arc is no staccato.
    SMarkPage fermata({Head(300, 2), test::GlyphAtStep(Staff(), kGlyphFermataAbove, 271, -1)});
    TMarkBoxes boxes{};
    EXPECT_EQ(fermata.Marks(HeadBox(300, 2), boxes), kMarkFermataAbove);
}

TEST(PageRecognizerMarksTest, BowingsOnlyWithTheirOption)
{
    for (const bool bowings : {false, true}) {
        SMarkPage page({Head(300, 0), test::GlyphAtStep(Staff(), kGlyphDownBow, 300, -3)}, bowings);
        TMarkBoxes boxes{};
        const std::uint32_t flags = page.Marks(HeadBox(300, 0), boxes);
        EXPECT_EQ(flags & (kMarkDownBow | kMarkUpBow), bowings ? kMarkDownBow : 0u) << bowings << " " << flags;
        if (bowings) {
            EXPECT_EQ(MarkBitsToArticulations(flags)[CArticulationSet::kBowing], static_cast<signed char>(0xFF));
        }
    }
}

TEST(PageRecognizerMarksTest, InsideTheStaffTheAccentWindowReachesTheNoteTheFermataWindowDoesNot)
{
    // A head on step 6; the mark a space and a half above it, inside the
    // staff.
    SMarkPage accent({Head(300, 6), test::GlyphAtStep(Staff(), kGlyphAccent, 302, 3)});
    TMarkBoxes boxes{};
    EXPECT_EQ(accent.Marks(HeadBox(300, 6), boxes) & kMarkAccentAbove, kMarkAccentAbove);
    SMarkPage fermata({Head(300, 6), test::GlyphAtStep(Staff(), kGlyphFermataAbove, 271, 4)});
    EXPECT_EQ(fermata.Marks(HeadBox(300, 6), boxes) & kMarkFermataAbove, 0u);
}

TEST(PageRecognizerMarksTest, TenutoLines)
{
    // The window over a head's 32 columns above a head on step 4 (rows 293
    // .. 338), with the staff's lines at 300 and 325 crossing it.
    const TRect16 window{300, 293, 332, 338};
    struct SCase {
        const char* name;
        int width;
        int found;
    };
    for (const SCase& c : {SCase{"as wide as a head", 28, 1}, SCase{"three heads wide", 84, 0}, SCase{"none", 0, 0}}) {
        test::SStaffPageLayout layout = SMarkPage::Layout({Head(300, 4)});
        if (c.width > 0)
            layout.blocks.push_back(QRect(316 - c.width / 2, 310, c.width, 2));
        test::CLocatorPage page(layout);
        TRect16 box{};
        EXPECT_EQ(page.m_recognizer.MatchTenuto(window, 15, 28, page.Buffer(4), page.Buffer(5), box, 0), c.found)
            << c.name;
        if (c.found == 1) {
            EXPECT_EQ(box.top, 310) << c.name;
            EXPECT_EQ(box.bottom, 312) << c.name;
            EXPECT_EQ(box.right - box.left, c.width) << c.name;
        }
    }
}

TEST(PageRecognizerMarksTest, ADownBowReachingTheWidenedWindowsEdgeFails)
{
    // A bracket 40 columns wide with legs 16 rows long; a bar 112 wide
    // reaching past the window widened by a third on each side.
    const TRect16 window{300, 200, 332, 290};
    struct SCase {
        std::vector<QRect> blocks;
        int found;
    };
    const std::vector<SCase> cases = {
        {{QRect(296, 250, 40, 4), QRect(296, 250, 3, 16), QRect(333, 250, 3, 16)}, 1},
        {{QRect(260, 250, 112, 4), QRect(260, 250, 3, 16), QRect(369, 250, 3, 16)}, 0},
    };
    for (const SCase& c : cases) {
        test::SStaffPageLayout layout = SMarkPage::Layout({});
        layout.blocks = c.blocks;
        test::CLocatorPage page(layout);
        TRect16 box{};
        EXPECT_EQ(page.m_recognizer.MatchDownBow(window, 28, page.Buffer(4), page.Buffer(5), box), c.found)
            << c.blocks[0].width();
        if (c.found == 1) {
            EXPECT_EQ(box.top, 249);
            EXPECT_EQ(box.bottom, 266);
        }
    }
}

TEST(PageRecognizerMarksTest, ARestsFermata)
{
    // A rest in the staff's middle; the rest's units: the staff space and
    // its width.
    const TRect16 rest{300, 330, 330, 370};
    const TMarkUnits units{25, 30, kStaffTop, kStaffTop + 100};
    struct SCase {
        bool above;
        bool below;
        int fermata;
        bool hasBox;
    };
    for (const SCase c : {SCase{true, false, kFermataAbove, true}, SCase{false, true, kFermataBelow, true},
                          SCase{true, true, kFermataBelow, false}, SCase{false, false, kFermataNone, false}}) {
        std::vector<test::SDrawnSymbol> symbols;
        if (c.above)
            symbols.push_back(test::GlyphAtStep(Staff(), kGlyphFermataAbove, 270, -2));
        if (c.below)
            symbols.push_back(test::GlyphAtStep(Staff(), kGlyphFermataBelow, 270, 11));
        test::SStaffPageLayout layout = SMarkPage::Layout(symbols);
        layout.blocks.push_back(QRect(300, 330, 30, 40));
        test::CLocatorPage page(layout);
        TRect16 box{};
        bool hasBox = !c.hasBox;
        EXPECT_EQ(page.m_recognizer.FindRestFermata(rest, units, page.Buffer(4), page.Buffer(5), box, hasBox),
                  c.fermata)
            << c.above << c.below;
        EXPECT_EQ(hasBox, c.hasBox) << c.above << c.below;
    }
}

TEST(PageRecognizerMarksTest, AccentArmsWithinTwofold)
{
    // A wedge opening left from its tip at (330, 260): the upper arm rises
    // and the lower one falls one row every two columns, two rows thick.
    struct SCase {
        int upper;
        int lower;
        int found;
    };
    // A filled wedge (-1) has two arms that coincide.
    for (const SCase c : {SCase{24, 24, 1}, SCase{30, 12, 0}, SCase{-1, 24, 0}}) {
        test::SStaffPageLayout layout = SMarkPage::Layout({});
        for (int k = 0; k < c.upper; ++k)
            layout.blocks.push_back(QRect(330 - k, 260 - k / 2 - 1, 1, 2));
        for (int k = 0; k < c.lower; ++k) {
            const int top = c.upper < 0 ? 260 - k / 2 - 1 : 260 + k / 2;
            layout.blocks.push_back(QRect(330 - k, top, 1, c.upper < 0 ? k + 3 : 2));
        }
        test::CLocatorPage page(layout);
        TRect16 box{};
        EXPECT_EQ(page.m_recognizer.MatchAccent({300, 230, 340, 290}, 15, 28, page.Buffer(4), page.Buffer(5), box),
                  c.found)
            << c.upper << " " << c.lower;
    }
}

} // namespace page_recognizer_marks_test
} // namespace ov
