/*
 * Draws small pages with known staves and symbols, runs the recogniser's steps for the key and
 * time signatures at a staff's start on them, and compares codes, boxes and filed items with fixed
 * answers. Drawn tests go from SystemLayout through test::CLocatorPage, which must report ready
 * before its recogniser is used; the vote and key change rules are called with numbers alone.
 * AgreedSystem feeds in readings per staff, so agreement across a system is tested apart from
 * image reading. A time code is numerator * 256 + denominator, so 3/4 is 772; 4 and 2 alone mean
 * common and cut time, 0 no signature.
 */
#include "Recognition/PageRecognizer.h"

#include "Recognition/LocatorPage.h"
#include "Recognition/PictureBlocks.h"
#include "Recognition/locators/signatures/LocMgrTimeSign.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/ProfileView.h"

#include <QString>

#include <gtest/gtest.h>

#include <utility>
#include <string>
#include <vector>

namespace ov {
namespace staff_start_signatures_test {

// The positions below are multiples of this, but some sizes, such as the font size 55 and the
// stroke offset 19, are plain pixels chosen to suit 20. Changing it means adjusting those too.
constexpr int kSpacing = 20;
constexpr int kFirstTop = 200;
// Measured from top line to top line, so with staves 80 high a blank band of 220 rows is left
// between two of them.
constexpr int kDistance = 300;

// Staves 20 apart (a staff 80 high) at 300 dpi, columns 100 to 1099, one
// system; the symbols drawn on them.
test::SStaffPageLayout SystemLayout(int staves, std::vector<test::SDrawnSymbol> symbols = {})
{
    test::SStaffPageLayout layout;
    layout.width = 1200;
    // One full distance is kept from the last staff's top line to the page's end: a single staff
    // gives a page 500 high with its lines between rows 200 and 280.
    layout.height = kFirstTop + staves * kDistance;
    for (int i = 0; i < staves; ++i) {
        test::SDrawnStaff staff;
        staff.top = kFirstTop + i * kDistance;
        staff.spacing = kSpacing;
        staff.thickness = 2;
        staff.left = 100;
        staff.right = 1100;
        layout.staves.push_back(staff);
    }
    // The list came in by value, so it can be moved into the layout and the caller's own vector
    // stays usable.
    layout.symbols = std::move(symbols);
    return layout;
}

// Top line's row of a staff counted from 0: 200, 500, 800. The formula is the one SystemLayout
// draws with, and the two must change together, or symbols and boxes miss their staves.
int StaffTop(int staff)
{
    return kFirstTop + staff * kDistance;
}

// For text, y is the row the characters stand on, not their top, so callers pass the staff line
// the text should rest on.
test::SDrawnSymbol BoldText(const QString& text, int x, int baseline, int size)
{
    test::SDrawnSymbol symbol;
    symbol.kind = test::EDrawnSymbol::Text;
    symbol.text = text;
    symbol.x = x;
    symbol.y = baseline;
    symbol.size = size;
    symbol.bold = true;
    return symbol;
}

test::SDrawnStaff DrawnStaff(int staff)
{
    // Builds a layout just large enough to hold the staff and takes its last entry, so glyphs are
    // placed by the same geometry the page is drawn with. The number must not be negative. The
    // result has the default thickness of 2, whatever a test sets on its own layout afterwards.
    return SystemLayout(staff + 1).staves[std::size_t(staff)];
}

// Two one-digit numbers of the notation font over each other, the upper
// standing on the middle line, the lower on the bottom one.
void AddDigits(std::vector<test::SDrawnSymbol>& symbols, int staff, int x, int numerator, int denominator)
{
    // Steps count half spaces down from the top line: 4 is the middle line, 40 rows down, and 8
    // the bottom line, 80 rows down. Both digits share the column x, since a pair is read as one
    // above the other.
    symbols.push_back(test::GlyphAtStep(DrawnStaff(staff), numerator, x, 4));
    symbols.push_back(test::GlyphAtStep(DrawnStaff(staff), denominator, x, 8));
}

// The same numbers printed in DejaVu Sans Bold, each two spaces tall.
void AddBoldDigits(std::vector<test::SDrawnSymbol>& symbols, int staff, int x, int numerator, int denominator)
{
    const int top = StaffTop(staff);
    // On staff 0 the baselines fall on rows 240 and 280, the middle and bottom lines, so that each
    // number fills one half of the staff.
    symbols.push_back(BoldText(QString::number(numerator), x, top + 2 * kSpacing, 55));
    symbols.push_back(BoldText(QString::number(denominator), x, top + 4 * kSpacing, 55));
}

// A C over the two middle spaces; barred, a stroke through it three and a
// half spaces tall.
void AddSemicircle(std::vector<test::SDrawnSymbol>& symbols, int staff, int x, bool barred)
{
    const int top = StaffTop(staff);
    // The baseline is one row below the fourth line: on staff 0 the C stands on row 261 and
    // reaches up to about row 220, centred on the middle line.
    symbols.push_back(BoldText(QStringLiteral("C"), x, top + 3 * kSpacing + 1, 56));
    if (barred) {
        test::SDrawnSymbol bar;
        bar.kind = test::EDrawnSymbol::Stroke;
        // Equal x and x2 make the stroke vertical. Column x + 19 takes it through the C's body,
        // not along its bow on the left, where it would thicken the curve instead of crossing it.
        bar.x = x + 19;
        bar.x2 = x + 19;
        // On staff 0 the stroke runs from row 205 to row 275, 70 rows, and so passes the C at both
        // ends but stops short of the staff's outer lines.
        bar.y = top + 5;
        bar.y2 = top + 4 * kSpacing - 5;
        bar.size = 4;
        symbols.push_back(bar);
    }
}

// The box a key signature ending at column x leaves on staff n.
TRect16 KeyEnd(int staff, int x)
{
    // The box is 30 columns wide and one row taller than the 80 between the outer lines. KeyEnd(0,
    // 200) gives columns 170 to 200 and rows 200 to 281; the right edge is what the time signature
    // search starts from.
    return MakeRect16(x - 30, StaffTop(staff), x, StaffTop(staff) + 4 * kSpacing + 1);
}

// Turns each filed signature into one string, so a whole list can be compared at once: staff,
// numerator/denominator, then the left column of each piece, as in "0 3/4 210 211 212". Right
// edges and rows are not part of it, so a test that cares about them has to look at the pieces
// itself.
std::vector<std::string> Items(const CLocMgrTimeSign& signs)
{
    std::vector<std::string> items;
    for (int i = 0; i < signs.GetCount(); ++i) {
        const TLocMgrTimeSignItem& item = signs.Item(i);
        std::string pieces;
        for (const TLocTimeSignPiece& piece : item.pieces)
            pieces += " " + std::to_string(piece.rect.left);
        items.push_back(std::to_string(item.staff) + " " + std::to_string(item.numerator) + "/"
                        + std::to_string(item.denominator) + pieces);
    }
    return items;
}

// The vote takes one code per staff and returns the system's code, with 0 for a staff that read
// nothing. 772 is 3 * 256 + 4 and 776 is 3 * 256 + 8, while a bare 4 or 2 has no numerator and
// stands for the C or the barred C.
TEST(StaffStartSignaturesTest, VoteOfASystem)
{
    struct SCase {
        const char* name;
        std::vector<int> codes;
        int winner;
    };
    // Staves without a reading count against a sign: common time on one of three loses to the two
    // zeros, but wins on two of three. Of two pairs with one vote each, 4/4 beats 2/4, and an 8
    // read once for the numerator yields to a 3. An empty list has to give 0 as well.
    const std::vector<SCase> cases = {
        {"3/4 3/4 3/8", {772, 772, 776}, 772},
        {"8/8 and nothing: 8 needs more than two votes", {2056, 0}, 0},
        {"8/8 8/8 and nothing", {2056, 2056, 0}, 2056},
        {"8/4 beside 3/4: the 8 gives way to 3", {2052, 772}, 772},
        {"9/8 beside 3/8", {2312, 776}, 776},
        {"4/4 and 2/4 tie to the larger", {1028, 516}, 1028},
        {"common time on both", {4, 4}, 4},
        {"common time on one of three", {4, 0, 0}, 0},
        {"common time on two of three", {4, 4, 0}, 4},
        {"cut time beats one digit pair", {2, 2, 772}, 2},
        {"nothing", {0, 0}, 0},
        {"no staves", {}, 0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CPageRecognizer::VoteTimeSignature(c.codes), c.winner) << c.name;
}

// A recogniser over drawn staves, the staves' signature boxes ending at
// column 200, the codes and confirmations given per staff.
class AgreedSystem {
public:
    // Draws the staves bare, with no symbols, because the readings come from Agree's arguments.
    // The table gets its full size at once, since staff numbers index it directly.
    explicit AgreedSystem(int staves)
        : m_page(SystemLayout(staves))
        , m_table(CLocPage::kMaxStaves)
    {
        for (int n = 0; n < staves; ++n) {
            m_staves.push_back(n);
            // Every staff starts with its signature box ending at column 200; the reader in Agree
            // derives its columns from this edge, and a test may move it before calling Agree.
            m_table[std::size_t(n)].boxes[0] = KeyEnd(n, 200);
        }
    }

    // Runs the agreement once and returns the filed signatures as text. Both lists are indexed by
    // staff number, not by position in m_staves, and codes needs an entry for each staff that is
    // really read. An empty confirmed list means that every sign is accepted.
    std::vector<std::string> Agree(const std::vector<int>& codes, const std::vector<bool>& confirmed = {})
    {
        // Stands in for reading a staff. The box comes in as the place to start from and goes out
        // as the sign found: from an edge at 200, staff 0 gets columns 210 to 250 and staff 1 gets
        // 211 to 251. The shift of one column per staff shows in the results whose box was filed.
        // With code 0 the box is left as it was.
        const auto reader = [&](int staff, TRect16& box) {
            if (codes[std::size_t(staff)] != 0)
                box = MakeRect16(box.right + 10 + staff, box.top, box.right + 50 + staff, box.bottom);
            return codes[std::size_t(staff)];
        };
        // Stands in for the test that confirms a C or barred C on one staff. It ignores the code
        // and the box, so the outcome depends on the staff number alone.
        const auto check = [&](int staff, int, const TRect16&) {
            return confirmed.empty() || confirmed[std::size_t(staff)];
        };
        // The recogniser changes both m_table and the time signs of m_locPage; tests read the
        // first directly and the second through the returned text.
        m_page.m_recognizer.AgreeSystemTimeSignatures(m_staves, m_table, m_locPage.m_timeSigns, m_page.Buffer(5),
                                                      reader, check);
        return Items(m_locPage.m_timeSigns);
    }

    test::CLocatorPage m_page;
    // Built with the address of the recogniser inside m_page, so m_page has to be declared above
    // it: members are constructed in order of declaration and destroyed in reverse.
    CLocPage m_locPage{&m_page.m_recognizer};
    std::vector<int> m_staves;
    std::vector<CPageRecognizer::SStaffSignatures> m_table;
};

// The third staff is outvoted two to one. It still contributes its own piece at column 212, so the
// system files a single 3/4 with three pieces, and the table's code for that staff changes from
// the 776 it read to 772.
TEST(StaffStartSignaturesTest, ThreeFourThreeFourThreeEightAllFileThreeFour)
{
    AgreedSystem system(3);
    ASSERT_TRUE(system.m_page.IsReady());
    EXPECT_EQ(system.Agree({772, 772, 776}), (std::vector<std::string>{"0 3/4 210 211 212"}));
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(system.m_table[std::size_t(n)].timeCode, 772) << n;
}

TEST(StaffStartSignaturesTest, EightEightAndNothingFileNothing)
{
    AgreedSystem system(2);
    ASSERT_TRUE(system.m_page.IsReady());
    // Gives the first staff a nonzero key code and moves its box end to 230, so the two staves
    // differ both in having a key and in where the box ends. That makes the sign and the value of
    // signatureEnd below traceable to one staff.
    system.m_table[0].keyCode = 0x100 | 0;
    system.m_table[0].boxes[0] = KeyEnd(0, 230);
    // One 8/8 beside an empty staff loses the vote, as in the vote cases above, so nothing is
    // filed and the code read on staff 0 must be cleared from the table. The call has to come
    // before the checks on the table, since it fills the values they look at.
    EXPECT_TRUE(system.Agree({2056, 0}).empty());
    EXPECT_EQ(system.m_table[0].timeCode, 0);
    // The signatures end where the key does, or before a staff without one
    // at minus its first box's right edge.
    EXPECT_EQ(system.m_table[0].signatureEnd[0], 230);
    EXPECT_EQ(system.m_table[1].signatureEnd[0], -200);
}

TEST(StaffStartSignaturesTest, CommonTimeConfirmedOnOneStaffFilesBoth)
{
    AgreedSystem system(2);
    ASSERT_TRUE(system.m_page.IsReady());
    // The second staff's C is refused: its code goes, yet one of two keeps
    // a code and the system's signature stands on both staves, the second
    // at the reference box's columns.
    const std::vector<std::string> items = system.Agree({4, 4}, {true, false});
    // Has to be an ASSERT, since the lines below index the first item and would run past the end
    // of an empty list.
    ASSERT_EQ(items.size(), 1U);
    // Compares just the staff and the signature, where numerator 0 with denominator 4 is common
    // time. The columns that follow in the text are checked through the pieces below.
    EXPECT_EQ(items[0].substr(0, 5), "0 0/4");
    ASSERT_EQ(system.m_locPage.m_timeSigns.Item(0).pieces.size(), 2U);
    const CRect first = system.m_locPage.m_timeSigns.Item(0).pieces[0].rect;
    const CRect second = system.m_locPage.m_timeSigns.Item(0).pieces[1].rect;
    // The reader placed the second staff's box at columns 211 to 251, so equal edges show that
    // this box was dropped and the first staff's 210 to 250 used instead. The rows must still be
    // the second staff's own, hence the check that its top lies below the first piece.
    EXPECT_EQ(second.left, first.left);
    EXPECT_EQ(second.right, first.right);
    EXPECT_GT(second.top, first.bottom);
}

// Unlike the case before, no staff keeps its code once both are refused, so there is no reference
// box and the vote for common time is not enough to file it.
TEST(StaffStartSignaturesTest, CommonTimeRefusedOnAllFilesNothing)
{
    AgreedSystem system(2);
    ASSERT_TRUE(system.m_page.IsReady());
    EXPECT_TRUE(system.Agree({4, 4}, {false, false}).empty());
}

TEST(StaffStartSignaturesTest, StavesBeyondTheTableAreSkipped)
{
    AgreedSystem system(2);
    ASSERT_TRUE(system.m_page.IsReady());
    // Neither number has an entry in the codes passed below, which hold two values. The recogniser
    // therefore has to drop both staves before it calls the reader, which would index outside the
    // list; the result must equal that of the two real staves alone.
    system.m_staves.push_back(70);
    system.m_staves.push_back(-1);
    EXPECT_EQ(system.Agree({772, 772}), (std::vector<std::string>{"0 3/4 210 211"}));
}

// Drawn staves read from the end of a key signature at column 200.
struct SDrawnReading {
    // Starts at -1, a value that is no time code, so a reading that was never made can't pass for
    // the answer 0, no signature.
    int code = -1;
    TRect16 box{};
};

// Draws the symbols on a single staff and reads once from the end of a key at column 200. Symbols
// meant to be found must therefore stand to the right of that column. The box returned is the one
// the recogniser left behind, not the key's box that went in.
SDrawnReading ReadDrawn(std::vector<test::SDrawnSymbol> symbols)
{
    test::CLocatorPage page(SystemLayout(1, std::move(symbols)));
    // EXPECT is used because the function returns a value, and GoogleTest's ASSERT macros work
    // only in functions returning void. A page that isn't ready fails the test here but doesn't
    // stop the reading below.
    EXPECT_TRUE(page.IsReady());
    SDrawnReading reading;
    // The box works both ways: it tells the recogniser where the key ends and is overwritten with
    // the place of the signature.
    reading.box = KeyEnd(0, 200);
    reading.code = page.m_recognizer.ReadTimeSignature(reading.box, page.Buffer(5),
                                                        page.m_recognizer.m_pStaveTable->staves[0]);
    return reading;
}

// Covers three kinds of drawing at column 220, 20 columns after the key: digits of the notation
// font, bold digits of a text font, and the C with or without its stroke. The code must not depend
// on the font: 6/8 gives 6 * 256 + 8 = 1544 in both.
TEST(StaffStartSignaturesTest, DrawnSignaturesAfterAKeyAreRead)
{
    struct SCase {
        const char* name;
        int numerator;
        int denominator;
        int code;
        bool bold = false;
    };
    const std::vector<SCase> cases = {
        {"3/4", 3, 4, 772}, {"4/4", 4, 4, 1028}, {"6/8", 6, 8, 1544}, {"2/2", 2, 2, 514},
        {"common time", 0, 4, 4}, {"cut time", 0, 2, 2},
        {"bold 2/4", 2, 4, 516, true}, {"bold 5/4", 5, 4, 1284, true}, {"bold 6/8", 6, 8, 1544, true},
        {"bold 9/8", 9, 8, 2312, true},
    };
    for (const SCase& c : cases) {
        std::vector<test::SDrawnSymbol> symbols;
        // Numerator 0 marks a row drawn as a C, and its denominator 2 asks for the stroke. The
        // order of the tests matters, as the last branch relies on both digit cases being taken
        // already.
        if (c.numerator != 0 && c.bold)
            AddBoldDigits(symbols, 0, 220, c.numerator, c.denominator);
        else if (c.numerator != 0)
            AddDigits(symbols, 0, 220, c.numerator, c.denominator);
        else
            AddSemicircle(symbols, 0, 220, c.denominator == 2);
        const SDrawnReading reading = ReadDrawn(symbols);
        EXPECT_EQ(reading.code, c.code) << c.name;
        // The box went in ending at column 200, so a right edge of 235 or more shows that it was
        // moved onto the symbol drawn from 220 on.
        EXPECT_GE(reading.box.right, 235) << c.name;
    }
}

// Both cases must give 0, not merely some code that fails later: the bare staff tests that the
// lines alone are not taken for a sign, and the barline that a single upright over the full staff
// height isn't either.
TEST(StaffStartSignaturesTest, NothingOrABarlineAfterAKeyIsNoSignature)
{
    EXPECT_EQ(ReadDrawn({}).code, 0);
    test::SDrawnSymbol barline;
    barline.kind = test::EDrawnSymbol::Barline;
    barline.x = 230;
    barline.y = StaffTop(0);
    // Two rows beyond the bottom line's top, so the barline covers that line's thickness of 2 and
    // leaves no step at its foot.
    barline.y2 = StaffTop(0) + 4 * kSpacing + 2;
    barline.size = 3;
    EXPECT_EQ(ReadDrawn({barline}).code, 0);
}

TEST(StaffStartSignaturesTest, ARestOrAChordAfterAKeyOfAScannedPageIsNoSignature)
{
    // The first symbols after the key of later systems of a scanned page
    // (printed, turned, blurred and salted), with the staff's lines there,
    // are no time signature: a sixteenth rest, whose hooks leave the top
    // space empty, and three heads of a chord whose stem alone crosses the
    // top space are no digit pair, and the chord, its stem right of its
    // heads with nothing after it, is no barred C.
    const std::vector<const char*> rest = {
        "..............................",
        "..............................",
        "..............................",
        "..............................",
        "..............................",
        "###############....###########",
        "##############################",
        "######.........###############",
        "..............................",
        "..............................",
        "..............................",
        "..............................",
        "..............................",
        "..............................",
        "..............................",
        "..............................",
        "..............................",
        "......#.......................",
        "..............................",
        "..............................",
        "..............................",
        "..............................",
        "..............................",
        "..............................",
        "........#######...............",
        "##############################",
        "##############################",
        "...............###############",
        "..............................",
        "............###...............",
        "..........######..............",
        ".........########.............",
        ".........#########............",
        "........##########.......##...",
        "........###########.....###...",
        "........###########.....###...",
        ".........###########...####...",
        ".........##################...",
        "..........################....",
        "...........###############....",
        ".............#####.#######....",
        "...............####....###....",
        ".......................##.....",
        ".....................###......",
        "##############.......####.....",
        "##############################",
        "##############################",
        "..............################",
        "....................###.......",
        ".....####...........###.......",
        "...########........###........",
        "..#########........###........",
        "..##########.......###........",
        "..##########......####........",
        "..##########......###.........",
        "..###########....####.........",
        "..############..#####.........",
        "..###################.......#.",
        "...#################..........",
        "....################..........",
        "......#####...######..........",
        "................####..........",
        "................###...........",
        "................###...........",
        "#########.####.#####..........",
        "##############################",
        "##############################",
        ".............#######..........",
        "..............####............",
        "..............####............",
        ".............####.............",
        ".............####.............",
        ".............####.............",
        "............#####.............",
        "............####..............",
        "............##.#..............",
        "............####..............",
        "...........##.##..............",
        "...........####...............",
        "...........####...............",
        "..........#####...............",
        "..........#####...............",
        "..........####................",
        ".........#####................",
        "################..############",
        "##############################",
        "#####.........################",
        "....#.........................",
        "..............................",
        "..............................",
        "...#..........................",
        "..............................",
    };
    const std::vector<const char*> chord = {
        "................#..............#",
        ".........#.................#####",
        "..........................######",
        "......................#...######",
        "..........................######",
        "..........................######",
        "..........................######",
        "..........................######",
        "..........................###...",
        "..........................##....",
        "..........................##....",
        "..........................##....",
        "...........................#....",
        "...........................#....",
        "...........................#....",
        "...........................#....",
        "...........................#....",
        "...........................#....",
        "...........................#....",
        "...........................#....",
        "...........#...............#....",
        "...........................#....",
        "...........................#....",
        "...........................#....",
        "...........................#....",
        "...........................#....",
        "...........................#....",
        "...........................#....",
        "...........................#....",
        ".......#...................#....",
        "...........................#....",
        "...........................#....",
        "...........................#....",
        "...........................#....",
        "..........................#.....",
        "..........................##....",
        "..........................##....",
        "..........................##....",
        ".............#######......##....",
        "################################",
        "################################",
        "....................############",
        "....................#....###....",
        "..........................##....",
        "..........................##....",
        "..........................##....",
        "..........................##....",
        "..........................##....",
        ".........................##.....",
        ".........................##.....",
        ".........................##.....",
        ".........................##.....",
        ".........................##.....",
        ".........................##.....",
        ".........................##.....",
        ".........................##.....",
        ".........................##.....",
        ".........................##.....",
        "..#################......###....",
        "################################",
        "################################",
        "........########################",
        "........###################.....",
        ".......####################.....",
        "......#####################.....",
        ".....######################.....",
        "....#######################.....",
        "....#######################.....",
        "...########################.....",
        "...########################.....",
        "..#########################.....",
        "..#########################.....",
        "..#########################.....",
        "..#########################.....",
        "..######################.##.....",
        "..#####################...#.....",
        "..####################....#.....",
        "..###################...........",
        "######################...####...",
        "################################",
        "################################",
        ".........####################...",
        "........####################....",
        ".......#####################....",
        "......######################....",
        ".....#######################....",
        "....########################....",
        "....##.#####################....",
        "...#########################....",
        "...#########################....",
        "..##########################....",
        "..##########################....",
        "..##########.###############....",
        "..##########################....",
        "..######################..##....",
        "...####################...##....",
        "...###################....##....",
        "..###################.....##....",
        "################################",
        "################################",
        "###########........#############",
        ".........................###....",
        ".........#................##....",
        "..........................##....",
        "..........................##....",
        "..........................##....",
        "..........................##....",
        "..........................##....",
        ".................##.......##....",
        "..............########....##....",
        "............################....",
        "..........##############.###....",
        ".........###############.###....",
        ".......#####################....",
        "......######################....",
        "......######################....",
        ".....#######################....",
        "...##########################...",
        "################################",
        "################.###############",
        "################################",
        "..#########################.....",
        "...#######################......",
        "...#####.################.......",
        "...#####################........",
        "...####################.........",
        "....##################..........",
        "....#################...........",
        "......###########...............",
        "........######..................",
        "................................",
        "................................",
    };
    struct SCase {
        const char* name;
        const std::vector<const char*>* picture;
        // The picture's top row; its top line's rows are the staff's.
        int y;
    };
    // The offsets are the picture rows in which the top staff line begins, row 5 in the rest and
    // row 39 in the chord. Starting at rows 195 and 161 puts that line on row 200 in both, level
    // with the drawn staff on either side. A picture that is cropped differently needs a new
    // offset.
    const SCase cases[] = {
        {"sixteenth rest", &rest, StaffTop(0) - 5},
        {"chord", &chord, StaffTop(0) - 39},
    };
    constexpr int kX = 222;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::SStaffPageLayout layout = SystemLayout(1);
        // The staff lines inside the pictures are about three rows thick, so the drawn staff is
        // set to match; otherwise the line would change its thickness at the picture's edges.
        layout.staves[0].thickness = 3;
        const int width = int(std::string((*c.picture)[0]).size());
        // The staff is interrupted exactly where the picture goes, because the picture brings its
        // own, uneven lines. Without the gap the drawn lines would lie over them and fill the
        // breaks that the scan left.
        layout.staves[0].gaps.push_back({kX, kX + width});
        test::AddPicture(layout.blocks, *c.picture, kX, c.y);
        test::CLocatorPage page(layout);
        // A failed ASSERT leaves the whole test, so the later pictures aren't tried if this page
        // isn't ready.
        ASSERT_TRUE(page.IsReady());
        // Made anew for each picture, since the reading may change the box it is given.
        TRect16 box = KeyEnd(0, 200);
        EXPECT_EQ(page.m_recognizer.ReadTimeSignature(box, page.Buffer(5), page.m_recognizer.m_pStaveTable->staves[0]),
                  0);
        // The chord's columns as a reading on the page took them.
        TStaveSample lines;
        // The column and the number of lines are set before StaffLinesAt, which then fills in the
        // rows of the lines at that column.
        lines.x = kX;
        lines.lineCount = 5;
        StaffLinesAt(page.m_recognizer.m_pStaveTable->staves[0], lines);
        // Asked directly as well, over columns 224 to 250, because the 0 above doesn't tell which
        // of the recogniser's tests turned the shape down.
        EXPECT_FALSE(page.m_recognizer.IsCutTimeSign(kX + 2, kX + 28, lines, page.Buffer(5)));
    }
}

// Calls the digit pair test alone on a fixed box. Two thin uprights are the harder case, since
// together they put ink in both halves of the staff over a wider stretch, yet they must give 0
// like the single one.
TEST(StaffStartSignaturesTest, ThinBarlineIsNoDigitPair)
{
    test::SDrawnSymbol barline;
    barline.kind = test::EDrawnSymbol::Barline;
    barline.x = 230;
    barline.y = StaffTop(0);
    barline.y2 = StaffTop(0) + 4 * kSpacing + 2;
    barline.size = 3;
    test::SDrawnSymbol second = barline;
    // At columns 230 and 240 both barlines lie inside the box tested below, which spans 218 to
    // 252, so neither is cut off by its edges.
    second.x = 240;
    std::vector<test::SDrawnSymbol> digits;
    AddDigits(digits, 0, 220, 3, 4);
    struct SCase {
        const char* name;
        std::vector<test::SDrawnSymbol> symbols;
        int expected;
    };
    // The digits drawn are 3 and 4, but the answer expected is 1028, which is 4 * 256 + 4. The
    // result tells that a pair is likely there and is not the signature itself; callers can't take
    // the numbers from it.
    const std::vector<SCase> cases = {
        {"thin barline", {barline}, 0},
        {"double barline", {barline, second}, 0},
        {"digits", digits, 1028},
    };
    for (const SCase& c : cases) {
        test::CLocatorPage page(SystemLayout(1, c.symbols));
        ASSERT_TRUE(page.IsReady());
        const TRect16 box = MakeRect16(218, StaffTop(0), 252, StaffTop(0) + 4 * kSpacing + 1);
        EXPECT_EQ(page.m_recognizer.IsDigitPairLikely(box, page.Buffer(5), page.m_recognizer.m_pStaveTable->staves[0]),
                  c.expected)
            << c.name;
    }
}

// Gives the same box to both tests and expects exactly one of them to accept it. This keeps the
// plain C and the barred C apart, where a test that is too lenient would let one drawing pass as
// either.
TEST(StaffStartSignaturesTest, DrawnSemicirclesConfirmedByTheirTests)
{
    for (const bool barred : {false, true}) {
        std::vector<test::SDrawnSymbol> symbols;
        AddSemicircle(symbols, 0, 220, barred);
        test::CLocatorPage page(SystemLayout(1, symbols));
        ASSERT_TRUE(page.IsReady());
        TStaveSample lines;
        lines.x = 220;
        lines.lineCount = 5;
        StaffLinesAt(page.m_recognizer.m_pStaveTable->staves[0], lines);
        int left = 220;
        // The search along the middle line's row ends at column 300 at the latest, so the loop
        // stops even if no ink is found.
        while (left < 300 && !page.Ink(left, lines.lineY[2]))
            ++left;
        // Forty columns from the left edge take in the C together with its stroke, which is drawn
        // at column 239.
        const int right = left + 40;
        EXPECT_EQ(page.m_recognizer.IsCommonTimeSign(left, right, lines, page.Buffer(5)), !barred) << barred;
        EXPECT_EQ(page.m_recognizer.IsCutTimeSign(left, right, lines, page.Buffer(5)), barred) << barred;
    }
}

TEST(StaffStartSignaturesTest, AFlatsThickStemOnThickLinesIsNoBarredC)
{
    // Printed and scanned, stems are several pixels wide with edge columns
    // a little shorter, and staff lines four pixels thick hold a quarter of
    // the staff height in every column between them: neither the stem's
    // own edge nor a column of lines alone is the bow of a barred C.
    struct SCase {
        const char* name;
        // Five lines of 4 rows make 20 of the staff's 80 rows, a quarter of every column, against
        // an eighth with lines of 2. Each shape is tried at both, so that a limit on column ink
        // which suits thin lines is also tested against thick ones.
        int thickness;
        bool flat;
        // The box starts this many columns before the symbol's first ink.
        int lead;
        bool cut;
    };
    const std::vector<SCase> cases = {
        {"barred C, thin lines", 2, false, 0, true},
        {"barred C, thick lines", 4, false, 0, true},
        {"flat, thin lines", 2, true, 0, false},
        {"flat, thick lines", 4, true, 0, false},
        {"flat, thick lines, box from before it", 4, true, 3, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int x = 220;
        const int top = StaffTop(0);
        std::vector<test::SDrawnSymbol> symbols;
        if (c.flat) {
            // A stem three and a half spaces tall, its first column shorter,
            // and the belly right of it on the bottom space.
            test::SDrawnSymbol edge;
            edge.kind = test::EDrawnSymbol::Stem;
            edge.x = x;
            edge.size = 1;
            // This edge column begins seven rows below the stem's top and ends one row above its
            // foot. Next to the full stem it looks like a slightly shorter curve on the left, the
            // very shape that could pass for the bow of a C with a stroke behind it.
            edge.y = top + 12;
            edge.y2 = top + 4 * kSpacing - 2;
            symbols.push_back(edge);
            // Copies the edge for its kind alone; column, width and both ends are replaced below.
            // The edge is already in the list and isn't affected.
            test::SDrawnSymbol stem = edge;
            stem.x = x + 1;
            stem.size = 3;
            stem.y = top + 5;
            stem.y2 = top + 4 * kSpacing - 1;
            symbols.push_back(stem);
            test::SDrawnSymbol belly;
            belly.kind = test::EDrawnSymbol::HollowHead;
            belly.x = x + 12;
            // Row 270 on staff 0, halfway between the fourth line at 260 and the bottom line at
            // 280, which keeps the belly in the bottom space.
            belly.y = top + 3 * kSpacing + 10;
            belly.size = 18;
            belly.size2 = 16;
            symbols.push_back(belly);
        } else {
            AddSemicircle(symbols, 0, x, true);
        }
        test::SStaffPageLayout layout = SystemLayout(1, symbols);
        // Must be set before the page is built from the layout, as SystemLayout fills in a
        // thickness of 2.
        layout.staves[0].thickness = c.thickness;
        test::CLocatorPage page(layout);
        ASSERT_TRUE(page.IsReady());
        TStaveSample lines;
        lines.x = x;
        lines.lineCount = 5;
        StaffLinesAt(page.m_recognizer.m_pStaveTable->staves[0], lines);
        int left = x - 10;
        while (left < x + 40 && !page.Ink(left, lines.lineY[2] + kSpacing / 2))
            ++left;
        // With a lead of 3 the box opens with columns that hold nothing but staff lines. The width
        // of 36 stays the same, so its right edge moves left by 3 too.
        left -= c.lead;
        EXPECT_EQ(page.m_recognizer.IsCutTimeSign(left, left + 36, lines, page.Buffer(5)), c.cut);
    }
}

// While looking for accidentals the key reader can run into the time signature, and
// TimeSignatureAt is what tells it to stop. A nonzero answer means stop; an empty staff must give
// 0, or a key would end too early.
TEST(StaffStartSignaturesTest, KeyFitterStopsAtATimeSignature)
{
    struct SCase {
        const char* name;
        bool digits;
        bool semicircle;
        bool stops;
    };
    const std::vector<SCase> cases = {
        {"empty staff", false, false, false},
        {"digits", true, false, true},
        {"C", false, true, true},
    };
    for (const SCase& c : cases) {
        std::vector<test::SDrawnSymbol> symbols;
        if (c.digits)
            AddDigits(symbols, 0, 220, 3, 4);
        if (c.semicircle)
            AddSemicircle(symbols, 0, 220, false);
        test::CLocatorPage page(SystemLayout(1, symbols));
        ASSERT_TRUE(page.IsReady());
        int left = 215;
        // Tries rows 210 and 250, both in the middle of a space and clear of the lines. Digits can
        // be met on either row, but the C, which begins near row 220, just on the second. On the
        // empty staff neither has ink, so the box ends up at column 300 on bare lines.
        while (left < 300 && !page.Ink(left, StaffTop(0) + 2 * kSpacing + 10) && !page.Ink(left, StaffTop(0) + 10))
            ++left;
        const TRect16 box = MakeRect16(left, StaffTop(0) + 10, left + 16, StaffTop(0) + 70);
        const int answer
            = page.m_recognizer.TimeSignatureAt(box, page.Buffer(5), page.m_recognizer.m_pStaveTable->staves[0]);
        // Compares only whether there is an answer; its value isn't fixed by this test, but is
        // printed with the case to help when it fails.
        EXPECT_EQ(answer != 0, c.stops) << c.name << " " << answer;
    }
}

// In a key code the high byte is the kind of accidental and the low byte their number, so 0x204 is
// four of kind 2. KeyChangeStands decides whether a key just read is believed, given the key
// before it, and writes the outcome back into previous.
TEST(StaffStartSignaturesTest, KeyChangeRules)
{
    struct SCase {
        const char* name;
        int chosen;
        int previous;
        int change;
        int recheck;
        bool stands;
        int previousAfter;
    };
    // In every refused row previous ends as 0, and in an accepted one as the new key, or as -2
    // where two accidentals are cancelled with no new key. Going from three to two of a kind
    // stands with a recheck of 1, but not of 4, which exceeds the old key. A new kind has to
    // cancel the old key in full: 3 of the 3 in 0x203, not 2.
    const std::vector<SCase> cases = {
        {"no key, no change", 0, 0x103, 0, 0, false, 0},
        {"first key", 0x102, 0, 0, 0, true, 0x102},
        {"more of the same kind", 0x204, 0x202, 0, 0, true, 0x204},
        {"fewer of the same kind, no second change", 0x102, 0x103, 0, 0, false, 0},
        {"fewer of the same kind, a change of one", 0x102, 0x103, 0, 1, true, 0x102},
        {"fewer, the change larger than the key", 0x102, 0x103, 0, 4, false, 0},
        {"other kind without a change", 0x203, 0x102, 0, 0, false, 0},
        {"other kind cancelling all of the key", 0x101, 0x203, 3, 0, true, 0x101},
        {"other kind cancelling part of the key", 0x101, 0x203, 2, 0, false, 0},
        {"key cancelled", 0, 0x202, 2, 0, true, -2},
    };
    for (const SCase& c : cases) {
        // The call writes into previous, and c is const, so the case's value is copied and the
        // copy checked afterwards.
        int previous = c.previous;
        int change = c.change;
        EXPECT_EQ(CPageRecognizer::KeyChangeStands(c.chosen, previous, change, c.recheck), c.stands) << c.name;
        EXPECT_EQ(previous, c.previousAfter) << c.name;
    }
}

// Follows one staff through the whole step: the key is judged and filed first, then the time
// signature is read after it. The key finder's answer is passed in ready made, so only the digits
// are really drawn.
TEST(StaffStartSignaturesTest, StaffStartFilesTheKeyThenReadsTheTime)
{
    struct SCase {
        const char* name;
        CPageRecognizer::SKeyChange fitter;
        int previous;
        bool digits;
        int result;
        int keys;
        int areas;
        int timeCode;
    };
    // The sharp's box, columns 180 to 195, ends before column 200, where the key's box ends, and
    // so clear of the digits at 220.
    CPageRecognizer::SKeyChange sharp;
    sharp.chosen = 0x101;
    sharp.accidentals[0] = MakeRect16(180, 200, 195, 250);
    // Three flats before: the sharp cancels them.
    CPageRecognizer::SKeyChange change = sharp;
    // Equals the count in 0x203, the key this case starts from, so the flats are cancelled
    // completely and the sharp stands. The same sharp with no change is refused, as the cases of
    // KeyChangeRules show.
    change.change = 3;
    CPageRecognizer::SKeyChange none;
    // The result is 1 as soon as either a key is filed or a time is read. A refused sharp files no
    // key but doesn't stop the reading of the 3/4 behind it. An area is filed only in the case
    // that changes from one key to another, not for a first key.
    const std::vector<SCase> cases = {
        {"nothing", none, 0, false, 0, 0, 0, 0},
        {"3/4 without a key", none, 0, true, 1, 0, 0, 772},
        {"a sharp, then 3/4", sharp, 0, true, 1, 1, 0, 772},
        {"a key change, then 3/4", change, 0x203, true, 1, 1, 1, 772},
        {"a sharp refused after three flats", sharp, 0x203, true, 1, 0, 0, 772},
        {"a sharp alone", sharp, 0, false, 1, 1, 0, 0},
    };
    for (const SCase& c : cases) {
        std::vector<test::SDrawnSymbol> symbols;
        if (c.digits)
            AddDigits(symbols, 0, 220, 3, 4);
        test::CLocatorPage page(SystemLayout(1, symbols));
        ASSERT_TRUE(page.IsReady());
        // A new page and table for every case, so the counts below start from nothing and no
        // earlier key or code carries over.
        CLocPage locPage(&page.m_recognizer);
        std::vector<CPageRecognizer::SStaffSignatures> table(CLocPage::kMaxStaves);
        // The key's end is put into boxes[8] here, while the tests of a whole system begin from
        // boxes[0]. The index matters: this is the box the single staff's reading is given to
        // start from.
        table[0].boxes[8] = KeyEnd(0, 200);
        table[0].previousKey = c.previous;
        EXPECT_EQ(page.m_recognizer.ReadStaffSignatures(0, 200, c.fitter, table, locPage, page.Buffer(5)), c.result)
            << c.name;
        EXPECT_EQ(locPage.m_keySigns.GetCount(), c.keys) << c.name;
        EXPECT_EQ(int(locPage.m_keySignAreas.size()), c.areas) << c.name;
        EXPECT_EQ(table[0].timeCode, c.timeCode) << c.name;
    }
    // A staff outside the table or the page reads nothing.
    test::CLocatorPage page(SystemLayout(1));
    CLocPage locPage(&page.m_recognizer);
    std::vector<CPageRecognizer::SStaffSignatures> table(CLocPage::kMaxStaves);
    // The page has one staff, so 3 lies behind its last and -1 before its first. The sharp passed
    // in would be filed on staff 0, as the last case above shows, so a count of 0 afterwards
    // proves that the call returned before filing anything.
    EXPECT_EQ(page.m_recognizer.ReadStaffSignatures(3, 200, sharp, table, locPage, page.Buffer(5)), 0);
    EXPECT_EQ(page.m_recognizer.ReadStaffSignatures(-1, 200, sharp, table, locPage, page.Buffer(5)), 0);
    EXPECT_EQ(locPage.m_keySigns.GetCount(), 0);
}

} // namespace staff_start_signatures_test
} // namespace ov
