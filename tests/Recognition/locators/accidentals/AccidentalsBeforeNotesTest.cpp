/*
 * Tests the search for accidentals before noteheads on small drawn pages. A page description goes
 * through NoteLayout into a test::CLocatorPage, and Find derives one head box and one pitch code
 * per note from the same description before calling FindAccidentalsBeforeNotes. That call works in
 * place: afterwards a box tells where the search ended or what it found, and a code holds an
 * accidental kind instead of a pitch. Drawing and boxes must therefore follow the same geometry.
 * Other tests hand in boxes by hand or check the helper rules for overlap, range minimum, scoring
 * and crossed flats directly.
 */
#include "Recognition/locators/accidentals/AccidentalsBeforeNotes.h"

#include "Recognition/LocatorPage.h"
#include "Recognition/PictureBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ov {
namespace accidentals_before_notes_test {

// These join the glyph numbers of the test namespace. GlyphAdvance has to know a glyph's width, or
// the glyphs to its left land in the wrong columns.
constexpr int kGlyphDoubleSharp = 33;
constexpr int kGlyphDoubleFlat = 37;

// A staff from row 200 and notes at columns with their steps; each note's
// accidental glyphs drawn right to left from `gap` columns before its head.
struct SDrawnNote {
    // Left edge of the notehead in page pixels. Both the drawn head and the box built in Find
    // start here.
    int x = 300;
    // Counted in half staff spaces downward from the top line: 0 is the top line, 4 the middle
    // line, -1 the space above the staff. Even steps within the staff lie on a line, odd ones in a
    // space.
    int step = 4;
    // Glyphs from the head leftward.
    std::vector<int> glyphs;
    // The glyphs' distance to each other, in staff spaces.
    int gapTenths = 2;
};

struct SNotePage {
    // Pixels from one staff line to the next; head size, glyph advances and line thickness are all
    // derived from it.
    int spacing = 25;
    std::vector<SDrawnNote> notes;
    // Strokes down from (x, y) to y2, three pixels wide.
    std::vector<std::array<int, 3>> stems;
};

int HeadWidth(int spacing)
{
    // Integer arithmetic: spacing 25 gives 32 and spacing 17 gives 22. NoteLayout and Find both
    // use this width, so the drawn head and its box keep the same columns.
    return spacing * 13 / 10;
}

// The advance of an accidental glyph in pixels at the spacing.
int GlyphAdvance(int glyph, int spacing)
{
    // The results are rounded down: at spacing 25 a flat takes 20 columns, a double flat 37 and a
    // double sharp 25. Sharps and naturals take the default of one whole space.
    switch (glyph) {
    case test::kGlyphFlat:
        return spacing * 8 / 10;
    case kGlyphDoubleFlat:
        return spacing * 15 / 10;
    case kGlyphDoubleSharp:
        return spacing;
    default:
        return spacing;
    }
}

// Builds the layout only. The result is returned by value, so a test can still change the staff or
// add a picture before it constructs the page from it.
test::SStaffPageLayout NoteLayout(const SNotePage& drawing)
{
    test::SStaffPageLayout layout;
    layout.width = 700;
    layout.height = 500;
    test::SDrawnStaff staff;
    // Find repeats this row as a plain 200, and the picture tests place their rows against it.
    // Moving the staff means changing all of them together.
    staff.top = 200;
    staff.spacing = drawing.spacing;
    staff.thickness = std::max(2, drawing.spacing / 8);
    staff.left = 40;
    staff.right = 660;
    layout.staves.push_back(staff);
    for (const SDrawnNote& note : drawing.notes) {
        test::SDrawnSymbol head;
        head.kind = test::EDrawnSymbol::FilledHead;
        // The symbol is placed by its middle, so half the width is added to bring the left edge
        // back to note.x.
        head.x = note.x + HeadWidth(drawing.spacing) / 2;
        head.y = test::StepY(staff, note.step);
        head.size = HeadWidth(drawing.spacing);
        head.size2 = drawing.spacing;
        layout.symbols.push_back(head);
        // The gap between the head and the first glyph is fixed at three tenths of a space;
        // gapTenths applies only from glyph to glyph. At spacing 25 and x 300 the first glyph ends
        // at column 293.
        int right = note.x - drawing.spacing * 3 / 10;
        for (const int glyph : note.glyphs) {
            // The advance comes off before the glyph is placed because GlyphAtStep gets the
            // glyph's left column, while `right` has been its right edge so far. A sharp ending at
            // 293 is placed at 268; with the default gap of 5 columns the next glyph then ends at
            // 263.
            right -= GlyphAdvance(glyph, drawing.spacing);
            layout.symbols.push_back(test::GlyphAtStep(staff, glyph, right, note.step));
            right -= drawing.spacing * note.gapTenths / 10;
        }
    }
    for (const std::array<int, 3>& stem : drawing.stems) {
        test::SDrawnSymbol line;
        line.kind = test::EDrawnSymbol::Stem;
        line.x = stem[0];
        line.y = stem[1];
        line.y2 = stem[2];
        line.size = 3;
        layout.symbols.push_back(line);
    }
    return layout;
}

// Entry i of boxes and of kinds belongs to note i of the drawing.
struct SFound {
    std::vector<TRect16> boxes;
    std::vector<int> kinds;
    bool any = false;
};

// The page must have been built from this same drawing. The boxes are computed from the
// description and not measured on the page, so a mismatch would start the search at places where
// no head was drawn.
SFound Find(test::CLocatorPage& page, const SNotePage& drawing)
{
    std::vector<TRect16> boxes;
    std::vector<std::int16_t> codes;
    const int s = drawing.spacing;
    for (const SDrawnNote& note : drawing.notes) {
        // Middle row of the head: half a space per step plus half the line thickness. Step 4 at
        // spacing 25 gives 200 + 50 + 1 = 251, so the box covers rows 239 to 263. A negative step
        // rounds toward zero: step -1 at spacing 21 gives 200 - 10 + 1 = 191.
        const int y = 200 + note.step * s / 2 + std::max(2, s / 8) / 2;
        boxes.push_back({std::int16_t(note.x), std::int16_t(y - s / 2), std::int16_t(note.x + HeadWidth(s)),
                         std::int16_t(y + s / 2)});
        // The top line has code 136 and each step down lowers it by one, so the middle line is 132
        // and the space above the staff 137.
        codes.push_back(std::int16_t(136 - note.step));
    }
    // The context points into the page and its recogniser, so it may not outlive them. Callers
    // assert IsReady first, since the stave table's current entry is dereferenced here.
    const TNoteAccidentalContext context{&page.m_recognizer,
                                         &page.m_recognizer.m_pStaveTable->Current()->samples[0], page.Buffer(5)};
    SFound found;
    // Both arrays are input and output. The pitch codes are gone after the call, and so are the
    // original head boxes, which is why the boxes are copied into the result only afterwards.
    found.any = FindAccidentalsBeforeNotes(context, boxes.data(), codes.data(), int(boxes.size()));
    found.boxes = boxes;
    for (const std::int16_t code : codes)
        found.kinds.push_back(code);
    return found;
}

// The result is the shared area in thousandths of the first box's area, so the order of the
// arguments matters: a 10 by 10 box holding a 2 by 2 one gives 4 of 100, or 40. Right and bottom
// edges are exclusive, so boxes that merely touch share nothing. An empty first box has to give 0,
// as there is no area to divide by.
TEST(AccidentalsBeforeNotesTest, OverlapInPerMilleOfTheFirstBox)
{
    struct SCase {
        TRect16 a;
        TRect16 b;
        int expected;
    };
    const std::vector<SCase> cases = {
        {{0, 0, 10, 100}, {0, 0, 10, 100}, 1000}, {{0, 0, 10, 100}, {5, 0, 20, 100}, 500},
        {{0, 0, 1000, 1}, {0, 0, 501, 1}, 501},   {{0, 0, 10, 10}, {10, 0, 20, 10}, 0},
        {{0, 0, 10, 10}, {2, 2, 4, 4}, 40},       {{0, 0, 0, 10}, {0, 0, 10, 10}, 0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(RectOverlapPerMille(c.a, c.b), c.expected) << c.b.left;
}

TEST(AccidentalsBeforeNotesTest, TwoClaimsOfOneAccidentalFromHalfTheBoxOn)
{
    // b covers 500 or 501 per mille of a 1000-pixel box.
    const TRect16 a{0, 0, 1000, 1};
    // Exactly half is not enough: columns 0 to 500 cover 500 per mille and are refused, columns
    // 499 to 1000 cover 501 and are accepted. The last pair only touches at column 1000.
    EXPECT_FALSE(ClaimSameAccidental(a, {0, 0, 500, 1}));
    EXPECT_TRUE(ClaimSameAccidental(a, {499, 0, 1000, 1}));
    EXPECT_FALSE(ClaimSameAccidental(a, {1000, 0, 2000, 1}));
}

// Builds the context by hand because Find passes the page's own large buffer.
TEST(AccidentalsBeforeNotesTest, AProfileBufferTooSmallFindsNothing)
{
    // A sharp is drawn, but no window's profile fits four entries: every
    // profile is refused before it is read.
    SNotePage drawing;
    SDrawnNote note;
    note.glyphs = {test::kGlyphSharp};
    drawing.notes.push_back(note);
    test::CLocatorPage page(NoteLayout(drawing));
    ASSERT_TRUE(page.IsReady());
    // The head box for the default note: x 300 plus a head width of 32 at spacing 25, around the
    // middle line.
    std::vector<TRect16> boxes = {{300, 238, 332, 262}};
    std::vector<std::int16_t> codes = {136 - 4};
    std::array<std::int16_t, 4> tiny{};
    const TNoteAccidentalContext context{&page.m_recognizer, &page.m_recognizer.m_pStaveTable->Current()->samples[0],
                                         TWorkSpan{tiny.data(), int(tiny.size())}};
    EXPECT_FALSE(FindAccidentalsBeforeNotes(context, boxes.data(), codes.data(), 1));
    // The pitch code is replaced even when the search can do nothing. A caller therefore gets a
    // valid kind for the note and never a leftover 132 that could be taken for one.
    EXPECT_EQ(codes[0], kAccidentalNone);
}

// The range includes its first index and excludes its last: indices 0 to 3 cover 7, 3 and 9 but
// not the 1 at index 3, so the answer is 3.
TEST(AccidentalsBeforeNotesTest, SmallestInARange)
{
    const std::int16_t values[] = {7, 3, 9, 1, 4};
    EXPECT_EQ(MinInRange(values, 0, 5), 1);
    EXPECT_EQ(MinInRange(values, 0, 3), 3);
    EXPECT_EQ(MinInRange(values, 4, 5), 4);
    // Empty and reversed ranges return the entry at the first index, so that index must be
    // readable even when the range holds nothing. Start 3 with end 1 gives values[3], which is 1.
    EXPECT_EQ(MinInRange(values, 2, 2), 9) << "an empty range answers its first entry";
    EXPECT_EQ(MinInRange(values, 3, 1), 1);
}

TEST(AccidentalsBeforeNotesTest, TheChoiceBetweenCandidates)
{
    struct SCase {
        const char* name;
        int sharp;
        int natural;
        int flat;
        int doubleSharp;
        int kind;
        int score;
    };
    // Each row sits on a border of the choice. A sharp needs at least 150, a natural has to be
    // strictly better than the sharp, and a flat strictly better than the winner of those two. A
    // double sharp is not compared by score: its 818 is taken although the flat has 1000.
    const std::vector<SCase> cases = {
        {"a sharp below 150 is not taken", 149, 0, 0, 0, kAccidentalNone, 0},
        {"a sharp at 150 is", 150, 0, 0, 0, kAccidentalSharp, 150},
        {"a natural above the sharp", 300, 301, 0, 0, kAccidentalNatural, 301},
        {"the sharp on equal scores", 300, 300, 0, 0, kAccidentalSharp, 300},
        {"a flat of 700 beats every sharp", 629, 0, 700, 0, kAccidentalFlat, 700},
        {"and every natural", 0, 583, 700, 0, kAccidentalFlat, 700},
        {"a flat equal to the sharp loses", 500, 0, 500, 0, kAccidentalSharp, 500},
        {"a double sharp outright", 629, 0, 1000, 818, kAccidentalDoubleSharp, 818},
        {"nothing", 0, 0, 0, 0, kAccidentalNone, 0},
    };
    for (const SCase& c : cases) {
        TAccidentalChoice choice;
        // Sharp and natural are settled first; the call returns the better score and writes the
        // matching kind through its last argument. ChooseAccidental then sees them as one
        // candidate.
        choice.sharpOrNaturalScore = WeighSharpAndNatural(c.sharp, c.natural, choice.sharpOrNaturalKind);
        // A flat score of 0 stands for no flat candidate, so the kind is left at none as well.
        choice.flatKind = c.flat > 0 ? kAccidentalFlat : kAccidentalNone;
        choice.flatScore = c.flat;
        choice.doubleSharpScore = c.doubleSharp;
        // Starts at a value that no case expects. Starting at 0 would let the rows expecting 0
        // pass even if the call never wrote the score.
        int score = -1;
        EXPECT_EQ(ChooseAccidental(choice, score), c.kind) << c.name;
        EXPECT_EQ(score, c.score) << c.name;
    }
}

TEST(AccidentalsBeforeNotesTest, DrawnAccidentalsGiveTheirKinds)
{
    struct SCase {
        const char* name;
        std::vector<int> glyphs;
        int kind;
    };
    // Glyphs are listed from the head leftward, so in the last case the flat stands next to the
    // head and the natural to its left. The flat is the one that counts for the note.
    const std::vector<SCase> cases = {
        {"sharp", {test::kGlyphSharp}, kAccidentalSharp},
        {"natural", {test::kGlyphNatural}, kAccidentalNatural},
        {"flat", {test::kGlyphFlat}, kAccidentalFlat},
        {"double flat", {kGlyphDoubleFlat}, kAccidentalDoubleFlat},
        {"double sharp", {kGlyphDoubleSharp}, kAccidentalDoubleSharp},
        {"natural before a flat", {test::kGlyphFlat, test::kGlyphNatural}, kAccidentalFlat},
    };
    // Failures are gathered instead of reported one by one, so a single run shows which
    // combinations of kind, spacing and step go wrong out of the 2 x 5 x 6 = 60.
    std::vector<std::string> failures;
    int total = 0;
    for (const int spacing : {25, 17}) {
        // Steps 2, 4 and 6 put the accidental on a staff line, 3 and 5 in a space, so every shape
        // is tried both with and without a line through its middle.
        for (const int step : {2, 3, 4, 5, 6}) {
            for (const SCase& c : cases) {
                // The notation font's double sharp crosses in a waist a
                // sixteenth of the staff height tall, which a staff line
                // through it does not thicken: on even steps the extent
                // walk has to cross the waist to keep the whole cross.
                SNotePage drawing;
                drawing.spacing = spacing;
                SDrawnNote note;
                note.step = step;
                note.glyphs = c.glyphs;
                // Matters only to the case with two glyphs: they stand 2 columns apart at spacing
                // 25 and 1 column apart at spacing 17.
                note.gapTenths = 1;
                drawing.notes.push_back(note);
                test::CLocatorPage page(NoteLayout(drawing));
                // A failed ASSERT leaves the whole test, so the remaining combinations and the
                // summary at the end are skipped.
                ASSERT_TRUE(page.IsReady());
                const SFound found = Find(page, drawing);
                ++total;
                // The box lies left of the head and covers the glyphs'
                // columns.
                const int drawnLeft = note.x - spacing * 3 / 10 - int(c.glyphs.size()) * spacing * 3 / 2;
                // drawnLeft allows one and a half spaces per glyph, the advance of the widest one,
                // and the check grants another half space. For one glyph at spacing 25 that is 300
                // - 7 - 37 = 256, less 12, so the box may start no further left than column 244.
                const bool placed = found.boxes[0].right <= note.x && found.boxes[0].left >= drawnLeft - spacing / 2;
                // A double sharp's box spans both halves of the cross.
                const bool whole = c.kind != kAccidentalDoubleSharp
                                   || found.boxes[0].right - found.boxes[0].left >= spacing * 7 / 10;
                const bool read = found.kinds[0] == c.kind && placed && whole && found.any;
                // An entry reads name/spacing/step->kind@left..right, enough to find the
                // combination again.
                if (!read)
                    failures.push_back(std::string(c.name) + "/" + std::to_string(spacing) + "/" + std::to_string(step)
                                       + "->" + std::to_string(found.kinds[0]) + "@"
                                       + std::to_string(found.boxes[0].left) + ".."
                                       + std::to_string(found.boxes[0].right));
            }
        }
    }
    std::string all;
    for (const std::string& f : failures)
        all += f + " ";
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << total << ": " << all;
}

TEST(AccidentalsBeforeNotesTest, ANaturalUnderAnotherOfTheChordIsNoSharp)
{
    // A scanned chord's naturals in one column (printed, turned, blurred
    // and salted), the lower one for the note on the middle line: the
    // upper one's right stroke ends just above the lower one's, so the
    // window's columns hold ink in both strokes over its whole height, as
    // a sharp's do. Followed from the middle, the left stroke rises higher
    // and the right one falls lower: a natural.
    const std::vector<const char*> naturals = {
        ".............###.......###...........#####################",
        ".............###.......####.........######################",
        ".............###.......####.......########################",
        ".............###.......####.......########################",
        ".............###.......####......#########################",
        ".............###......#####.....##########################",
        "...........#####################################.#########",
        "##########################################################",
        "##########################################################",
        "##..........###############...##########################..",
        ".............##############....#########################..",
        ".............##############....######################.##..",
        ".............#############.....#####################...#..",
        "..............#######.###.#....####################....#..",
        "...............#.......####....###################.....#..",
        ".......................####.....################.......#..",
        ".......................####......#############.........#..",
        ".............###.......####........#########...........#..",
        ".............####......####............................#..",
        ".............####......####............................#..",
        ".............####......####............................#..",
        ".............####......####............................#..",
        ".............####......####...................#........##.",
        ".............####......####............................###",
        ".............####......####......................#.....###",
        ".............####......#####.........................#####",
        "....#######################.##############################",
        "##############.###########################################",
        "##########################.############...............####",
        ".............####......................................###",
        ".............####.......##.............................###",
        ".............#####.########............................###",
        ".............##############............................###",
        ".............##############............................###",
        ".............##############............................###",
        ".............##############............................###",
        ".............##########.###............................###",
        ".............##############............................##.",
        "............###############............................##.",
        ".............#####......###............................##.",
        ".............####.......###............................##.",
        "..............###.......###............................##.",
        "..............###.......###............................##.",
        "..............###.......###............................###",
        "..............###.......###............................##.",
        ".............#####.....#####.............#############.###",
        "######.###################################################",
        "##########################################################",
        "#############################..........................###",
        ".............####.......####...........................###",
        "..............###..#....###............................###",
        "..............###.......###............................###",
        "..............###.......###............................###",
        "..............###.......####...........................###",
        "..............###......#####...........................###",
        "..............####.#########...........................###",
        "..............##############....................#.......##",
        "..............##############............................#.",
        "..............##############..........................#.#.",
        "..............##############............................#.",
        "..............##############............................#.",
        "..............##############............................#.",
        "..............##############............................#.",
        "...............###......####............................#.",
        ".............#..........####...........................###",
        ".......................###################################",
        "##########################################################",
        "##########################################################",
        "#############..........######..........................###",
        "........................####............................#.",
        "........................####............................#.",
        "........................####............................#.",
        "........................####............................#.",
        ".....................#..####............................#.",
        "........................####.........#..................#.",
        "........................####............................#.",
        ".........................###............................#.",
        ".................#......................................#.",
        "........................................................#.",
        "...............................#........................#.",
        ".#......................................................#.",
        "......................................#.................#.",
        "........................................................#.",
        "........................................................##",
        ".......................................................###",
        "................##########################################",
        "##########################################################",
        "#########################################.################",
        "###.....................................................##",
        "........................................................##",
        "........................................................##",
        "........................................................##",
        "........................................................##",
    };
    constexpr int kSpacing = 20;
    // The picture is 58 columns wide, which puts the note at 242 + 58 = 300, directly at the
    // picture's right edge.
    constexpr int kX = 242;
    const int width = int(std::string(naturals[0]).size());
    SNotePage drawing;
    drawing.spacing = kSpacing;
    SDrawnNote note;
    note.x = kX + width;
    note.step = 4;
    drawing.notes.push_back(note);
    test::SStaffPageLayout layout = NoteLayout(drawing);
    layout.staves[0].thickness = 3;
    // The drawn staff is interrupted under the picture, which brings its own pieces of the staff
    // lines. Without the gap, straight lines would be drawn through the scanned ones and change
    // the shapes under test.
    layout.staves[0].gaps.push_back({kX, kX + width});
    // The picture's top line is the staff's, six rows down.
    test::AddPicture(layout.blocks, naturals, kX, 200 - 6);
    test::CLocatorPage page(layout);
    ASSERT_TRUE(page.IsReady());
    const SFound found = Find(page, drawing);
    EXPECT_EQ(found.kinds[0], kAccidentalNatural);
    // The strokes of the lower natural stand in picture columns 13 to 27, so the box must stay
    // within columns 10 to 30. This rules out a right kind that was read from the ink further
    // right.
    EXPECT_GE(found.boxes[0].left, kX + 10);
    EXPECT_LE(found.boxes[0].right, kX + 30);
}

TEST(AccidentalsBeforeNotesTest, AScannedNaturalPassingTheFlatsFitIsANatural)
{
    // Another engraver's natural, its strokes hairlines, on a scanned page
    // (turned, blurred and made black and white again, as the recogniser
    // turns it back) before a note in the space over the top line: the
    // blur thickens the strokes and the lower bar meets the top line, so
    // the natural's fit fails and the flat's passes on its left stroke
    // and bars. Its right stroke, which steps a column sideways on the way
    // down, falls on below the lower bar, as no flat's bowl does.
    const std::vector<const char*> natural = {
        "....................",
        "....................",
        "....................",
        "....................",
        "...#................",
        "..##................",
        "..###...............",
        "...##...............",
        "..###...............",
        "..##................",
        "..###...............",
        "..###...............",
        "..###...............",
        "..##................",
        "..##................",
        "..###...............",
        "..###...............",
        "..##................",
        "..##.....#######....",
        "..###...########....",
        "..##############....",
        "..##############....",
        "..##############....",
        "..##############....",
        "..##############....",
        "..##############....",
        "..#######.....##....",
        "..#####.......##....",
        "..###.........##....",
        "..##..........##....",
        "..##..........##....",
        "..##..........##....",
        "..##..........##....",
        "..##..........##....",
        "..##..........##....",
        "..##..........##....",
        "..##..........##....",
        "..##..........##....",
        "..##..........##....",
        "..##..........##....",
        "..##.....#######....",
        "..##.....#######....",
        "..###############...",
        "####################",
        "####################",
        "#################...",
        "...##############...",
        "...##############...",
        "...#######.....##...",
        "...#####........##..",
        "................##..",
        "................##..",
        "................##..",
        "................##..",
        "................##..",
        "................##..",
        "................##..",
        "................##..",
        "................##..",
        "................##..",
        "................##..",
        "................##..",
        "................#...",
        "................#...",
        "..........##########",
        "####################",
    };
    constexpr int kSpacing = 21;
    constexpr int kX = 242;
    // The staff's top line is at row 200 and the picture shows it from its row 43 on, hence 200 -
    // 43 = 157.
    constexpr int kTop = 157;
    const int width = int(std::string(natural[0]).size());
    SNotePage drawing;
    drawing.spacing = kSpacing;
    SDrawnNote note;
    note.x = kX + width;
    // One step above the top line, which gives pitch code 137 and a head centred on page row 191,
    // row 34 of the picture and between the natural's two bars.
    note.step = -1;
    drawing.notes.push_back(note);
    test::SStaffPageLayout layout = NoteLayout(drawing);
    // Matches the three rows of the line in the picture; NoteLayout would give 2 at spacing 21.
    // The gap below again keeps the drawn lines out of the picture.
    layout.staves[0].thickness = 3;
    layout.staves[0].gaps.push_back({kX, kX + width});
    // The picture's top line, its rows 43 to 45, is the staff's.
    test::AddPicture(layout.blocks, natural, kX, kTop);
    test::CLocatorPage page(layout);
    ASSERT_TRUE(page.IsReady());
    const SFound found = Find(page, drawing);
    EXPECT_EQ(found.kinds[0], kAccidentalNatural);
}

TEST(AccidentalsBeforeNotesTest, OneSharpBeforeAChordGoesToOneNote)
{
    // Notes on steps 3 and 4 of one chord, a sharp drawn for the upper one
    // only: both searches meet it, the weaker claim searches on from its
    // left edge and finds nothing.
    for (const int spacing : {25, 17}) {
        SNotePage drawing;
        drawing.spacing = spacing;
        SDrawnNote upper;
        upper.step = 3;
        upper.glyphs = {test::kGlyphSharp};
        SDrawnNote lower;
        lower.step = 4;
        // Both notes keep the default x, so their searches start in the same column and, being
        // half a space apart in pitch, run into the same sharp.
        drawing.notes = {upper, lower};
        test::CLocatorPage page(NoteLayout(drawing));
        ASSERT_TRUE(page.IsReady());
        const SFound found = Find(page, drawing);
        EXPECT_TRUE(found.any);
        // The test leaves open which of the two notes keeps the sharp and only demands that
        // exactly one does.
        const int sharps = int(std::count(found.kinds.begin(), found.kinds.end(), kAccidentalSharp));
        EXPECT_EQ(sharps, 1) << spacing << ": " << found.kinds[0] << " " << found.kinds[1];
        // Index of the note that lost the sharp; 1 - without is then the one that has it. This
        // relies on the count above being 1. That check does not stop the test, so after a failure
        // the lines below may compare the wrong notes.
        const std::size_t without = found.kinds[0] == kAccidentalSharp ? 1 : 0;
        EXPECT_EQ(found.kinds[without], kAccidentalNone) << spacing;
        EXPECT_LE(found.boxes[without].left, found.boxes[1 - without].left) << "it searched on from the sharp's left";
    }
}

TEST(AccidentalsBeforeNotesTest, NotesCloseInPitchShareTheirSearchStarts)
{
    // A staff without symbols; the second note's search starts 40 columns
    // right of the first's. Within five codes it takes the first's start,
    // six apart it keeps its own.
    struct SCase {
        int secondStep;
        int expectedLeft;
    };
    for (const SCase& c : {SCase{7, 300}, SCase{8, 340}}) {
        // With no notes drawn there is nothing to find, so a box's left edge stays where its
        // search began and can be read off afterwards.
        SNotePage drawing;
        test::CLocatorPage page(NoteLayout(drawing));
        ASSERT_TRUE(page.IsReady());
        std::vector<TRect16> boxes = {{300, 240, 332, 262}, {340, 277, 372, 299}};
        // The first code is 134. Step 7 gives 129, five apart, and step 8 gives 128, six apart.
        // The boxes are the same in both cases, so the code alone decides whether the second start
        // moves from 340 to 300.
        std::vector<std::int16_t> codes = {136 - 2, std::int16_t(136 - c.secondStep)};
        const TNoteAccidentalContext context{&page.m_recognizer,
                                             &page.m_recognizer.m_pStaveTable->Current()->samples[0], page.Buffer(5)};
        EXPECT_FALSE(FindAccidentalsBeforeNotes(context, boxes.data(), codes.data(), 2));
        EXPECT_EQ(boxes[1].left, c.expectedLeft) << c.secondStep;
        EXPECT_EQ(codes[1], kAccidentalNone);
    }
}

TEST(AccidentalsBeforeNotesTest, AFlatCrossedFromBelowByATallStrokeIsDropped)
{
    // A flat box on rows 240 .. 264 beside a natural box reaching row 300:
    // the test rectangle runs from row 258 to 300 (42 rows). A stroke up
    // from row 300 through 3/4 of it (32 rows) drops the flat, a shorter
    // one does not.
    struct SCase {
        int strokeTop;
        bool dropped;
    };
    // Three quarters of 42 rows are 31.5. A stroke from row 268 has 32 rows and drops the flat,
    // one from 269 has 31 and does not. The stroke from 250 begins above the test rectangle and
    // still counts.
    for (const SCase& c : {SCase{268, true}, SCase{269, false}, SCase{250, true}}) {
        SNotePage drawing;
        // The stroke at column 252 lies within the flat's columns, 250 to 266. Neither accidental
        // is drawn; they exist only as the boxes passed in below.
        drawing.stems = {{252, c.strokeTop, 300}};
        test::CLocatorPage page(NoteLayout(drawing));
        ASSERT_TRUE(page.IsReady());
        const TNoteAccidentalContext context{&page.m_recognizer,
                                             &page.m_recognizer.m_pStaveTable->Current()->samples[0], page.Buffer(5)};
        const TRect16 flat{250, 240, 266, 264};
        const TRect16 natural{230, 240, 248, 300};
        // The natural comes first and the flat second. Both are plain TRect16 values, so swapped
        // arguments would still compile.
        EXPECT_EQ(IsFlatCrossedFromBelow(context, natural, flat), c.dropped) << c.strokeTop;
    }
}

TEST(AccidentalsBeforeNotesTest, ANoteWithoutAnAccidentalGetsNone)
{
    SNotePage drawing;
    // The default note: a head at column 300 on the middle line with no glyphs. The head itself
    // and the staff lines running up to it must not be read as an accidental.
    drawing.notes.push_back({});
    test::CLocatorPage page(NoteLayout(drawing));
    ASSERT_TRUE(page.IsReady());
    const SFound found = Find(page, drawing);
    EXPECT_FALSE(found.any);
    EXPECT_EQ(found.kinds[0], kAccidentalNone);
}

} // namespace accidentals_before_notes_test
} // namespace ov
