#include "net-samples/SampleFraming.h"

#include "net-samples/TrainingPage.h"

#include <gtest/gtest.h>

namespace ov::samples {
namespace {

TrainingSymbol Symbol(int code, const QRect& box, const QRect& related = QRect(), int freeEnd = 0)
{
    TrainingSymbol symbol;
    symbol.code = code;
    symbol.box = box;
    symbol.related = related;
    symbol.freeEnd = freeEnd;
    return symbol;
}

// The callers' rectangles, integer divisions included, for a box of odd
// and even sides: S = 13, H = 52.
TEST(SampleFramingTest, RectanglesAreTheCallersSquares)
{
    const int s = 13;
    const int h = 52;
    const QRect odd(100, 200, 15, 11); // centre (107, 205)
    const QRect even(100, 200, 16, 12); // centre (107, 205) by (2x + w - 1) / 2
    const struct {
        const char* framing;
        int code;
        QRect box;
        QRect related;
        QRect expected;
        int freeEnd = 0;
    } cases[] = {
        { "tight", 170, odd, {}, odd },
        // Side 3S = 39 centred: 107 - 19.
        { "stem-middle", 191, odd, {}, QRect(88, 186, 39, 39) },
        // Side 2 (3S / 2) = 38: 107 - 19.
        { "notehead", 170, odd, {}, QRect(88, 186, 38, 38) },
        { "notehead", 170, even, {}, QRect(88, 186, 38, 38) },
        { "stem-note-line", 170, odd, {}, QRect(88, 186, 38, 38) },
        // Side 3S + 1 = 40: 107 - 20.
        { "solid-head", 169, odd, {}, QRect(87, 185, 40, 40) },
        // a = 3S / 2 = 19: from the centre minus a, side 2a.
        { "whole", 97, odd, {}, QRect(88, 186, 38, 38) },
        // Side H at the stem's centre x (stem 96..97: 96) and the flag's
        // centre y (205) moved towards the heads by (7 x + 13 y) %
        // (5S / 4 + 1) - S / 4 = 3300 % 17 - 3 = -1: the flag hangs at the
        // stem's bottom, so the heads lie above, and the square goes down
        // by 1. A flag at the top of its stem moves the other way.
        { "flag", 202, odd, QRect(96, 150, 2, 60), QRect(70, 180, 52, 52) },
        { "flag", 202, odd, QRect(96, 195, 2, 60), QRect(70, 178, 52, 52) },
        // Flags reaching past both ends of a short stem (203..212) lie at
        // the end drawn as free: at the bottom the square goes down, at the
        // top up.
        { "flag", 202, odd, QRect(96, 203, 2, 10), QRect(70, 180, 52, 52), 1 },
        { "flag", 202, odd, QRect(96, 203, 2, 10), QRect(70, 178, 52, 52), -1 },
        // A flagless stem (100..101 wide, 200..259 tall) at its free end: the
        // top end's y 200 + S / 2 = 206, the bottom's 259 - 6 = 253.
        { "flag", 191, QRect(100, 200, 2, 60), {}, QRect(74, 180, 52, 52), -1 },
        { "flag", 191, QRect(100, 200, 2, 60), {}, QRect(74, 227, 52, 52), 1 },
        // Side H on the box between the ends: (100 + 114) / 2, (200 + 210) / 2.
        { "short-tie", 207, odd, {}, QRect(81, 179, 52, 52) },
        // Side f = H + 1 = 53 centred: 107 - 26; none for an object wider
        // than f.
        { "rest", 114, odd, {}, QRect(81, 179, 53, 53) },
        { "rest", 114, QRect(100, 200, 60, 11), {}, QRect() },
        { "dot", 15, odd, {}, QRect(81, 179, 52, 52) },
        // K = 2 max(w, h) = 30 on (2x - 1 + w) / 2 = 107: 107 - 15.
        { "trill", 201, odd, {}, QRect(92, 190, 30, 30) },
        // Wide: side w = 15, top 200 - 4 / 2; tall: side h = 15, left
        // 100 + (-4) / 2; both grown by 15 / 8 = 1.
        { "pedal", 158, odd, {}, QRect(99, 197, 17, 17) },
        { "pedal", 158, QRect(100, 200, 11, 15), {}, QRect(97, 199, 17, 17) },
        // Lines at 180 and 232 at the middle column: h = 53 centred on
        // (107, 205): 107 - 26, 205 - 26.
        { "simile", 193, odd, QRect(100, 180, 15, 53), QRect(81, 179, 53, 53) },
        // Narrower than the lines' distance 52: a square of 52 from the top
        // line, shifted left by (52 - 15) / 2 = 18.
        { "semicircle", 125, odd, QRect(100, 180, 15, 53), QRect(82, 180, 52, 52) },
        // Wider (60): as tall, raised by (60 - 52) / 2 = 4 above the line.
        { "semicircle", 126, QRect(100, 200, 60, 30), QRect(100, 180, 60, 53), QRect(100, 176, 60, 60) },
        // Side (6 x 15 + 2) / 4 = 23 on (107, 205); none when wider than high.
        { "fingering", 19, QRect(100, 200, 11, 15), {}, QRect(94, 196, 23, 23) },
        { "fingering", 19, odd, {}, QRect() },
        // u = (13 + 1) / 4 = 3 around the stack 96..121 x 180..232, middle
        // line 206: the upper number (centre 205) from 180 - 3 to 209; a
        // lower number whose ink reaches 240 below the bottom line, from
        // 203 to 243.
        { "time-number", 175, odd, QRect(96, 180, 26, 53), QRect(QPoint(93, 177), QPoint(124, 209)) },
        { "time-number", 179, QRect(100, 215, 15, 26), QRect(96, 180, 26, 53), QRect(QPoint(93, 203), QPoint(124, 243)) },
        { "time-number", 175, odd, {}, QRect() },
        // The glue's component box as it is; a key-signature accidental at
        // its recogniser's box.
        { "symbol", 114, odd, {}, odd },
        { "symbol", 120, odd, QRect(95, 180, 25, 40), QRect(95, 180, 25, 40) },
    };
    for (const auto& item : cases) {
        EFraming framing = EFraming::Tight;
        ASSERT_TRUE(ParseFraming(item.framing, framing)) << item.framing;
        EXPECT_EQ(FramingRect(framing, item.box, item.related, s, h, Symbol(item.code, item.box, item.related, item.freeEnd)),
                  item.expected)
            << item.framing << " code " << item.code;
    }
    EFraming framing = EFraming::Tight;
    EXPECT_FALSE(ParseFraming("square", framing));
}

// A flag square of no class that holds the middle of flags is left out; a
// square beside them, and other rules' squares, are kept.
TEST(SampleFramingTest, FlagSquaresOfNoClassShowNoFlags)
{
    const QRect square(70, 180, 52, 52);
    const std::vector<QRect> flags { QRect(100, 200, 15, 40) }; // middle (107, 219)
    EXPECT_TRUE(FramingHidesAnswer(EFraming::Flag, square, flags));
    EXPECT_FALSE(FramingHidesAnswer(EFraming::Flag, square.translated(0, -40), flags));
    EXPECT_FALSE(FramingHidesAnswer(EFraming::Flag, square, {}));
    EXPECT_FALSE(FramingHidesAnswer(EFraming::ShortTie, square, flags));
}

// What each caller is asked about and the answer it wants.
TEST(SampleFramingTest, LabelsFollowTheCallersClasses)
{
    const int s = 10;
    const double top = 100; // lines at 100, 110, ..., 140
    const QRect onLine(50, 115, 12, 10); // centre 119.5: step 4, a line
    const QRect inSpace(50, 110, 12, 10); // centre 114.5: step 3, a space
    const std::vector<int> heads { 169, 170, 171 };
    const std::vector<int> lineHeads { 169, 171 };
    const std::vector<int> wholes { 97, 171 };
    const std::vector<int> flags { 202, 203, 204, 205, 206, 171 };
    const std::vector<int> ties { 207, 208, 171 };
    const std::vector<int> stems { 191, 171 };
    const std::vector<int> rests { 114, 115, 116, 117, 194, 195, 197, 198, 199, 200, 171 };
    const std::vector<int> dots { 15, 171 };
    const std::vector<int> trills { 201, 171 };
    const std::vector<int> pedals { 158, 159, 171 };
    const std::vector<int> similes { 193, 171 };
    const std::vector<int> semicircles { 125, 126, 171 };
    const std::vector<int> fingerings { 18, 19, 20, 21, 22, 171 };
    const std::vector<int> timeNumbers { 173, 174, 175, 176, 177, 178, 179, 180, 183, 171 };
    std::vector<int> symbols;
    for (int code = 96; code <= 166; ++code)
        if (code != 113)
            symbols.push_back(code);
    const struct {
        const char* framing;
        TrainingSymbol symbol;
        const std::vector<int>& codes;
        int label;
    } cases[] = {
        { "notehead", Symbol(170, onLine), heads, 170 },
        { "notehead", Symbol(169, onLine), heads, 169 },
        { "notehead", Symbol(114, onLine), heads, 171 },
        { "notehead", Symbol(191, onLine), heads, 171 },
        { "notehead", Symbol(kInkEmptyStaff, onLine), heads, 171 },
        { "notehead", Symbol(kInkBracket, onLine), heads, kNoLabel },
        { "stem-note-line", Symbol(170, onLine), lineHeads, 169 },
        { "stem-note-line", Symbol(170, inSpace), lineHeads, kNoLabel },
        { "stem-note-space", Symbol(169, inSpace), lineHeads, 169 },
        { "stem-note-space", Symbol(kInkEmptyStaff, inSpace), lineHeads, 171 },
        { "stem-note-space", Symbol(kInkEmptyStaff, onLine), lineHeads, kNoLabel },
        { "whole-line", Symbol(97, onLine), wholes, 97 },
        { "whole-line", Symbol(97, inSpace), wholes, kNoLabel },
        { "whole-space", Symbol(169, inSpace), wholes, 171 },
        { "whole", Symbol(97, inSpace), wholes, 97 },
        { "flag", Symbol(204, onLine), flags, 204 },
        { "flag", Symbol(191, onLine), flags, 171 },
        { "flag", Symbol(191, onLine, QRect(1, 1, 5, 5)), flags, kNoLabel },
        { "short-tie", Symbol(207, QRect(0, 0, 40, 8)), ties, 207 },
        { "short-tie", Symbol(208, QRect(0, 0, 41, 8)), ties, kNoLabel },
        { "short-tie", Symbol(208, QRect(0, 0, 59, 8)), ties, kNoLabel },
        { "short-tie", Symbol(208, QRect(0, 0, 60, 8)), ties, 171 },
        { "stem-middle", Symbol(191, QRect(0, 0, 2, 35)), stems, 191 },
        { "stem-middle", Symbol(kInkBarline, QRect(0, 0, 2, 41)), stems, 171 },
        { "stem-middle", Symbol(kInkBarline, QRect(0, 0, 4, 4)), stems, kNoLabel },
        { "tight", Symbol(kInkBeam, onLine), heads, 171 },
        { "tight", Symbol(kInkBeam, onLine), wholes, 171 },
        { "tight", Symbol(170, onLine), wholes, kNoLabel },
        { "rest", Symbol(112, onLine), rests, 194 },
        { "rest", Symbol(114, onLine), rests, 114 },
        { "rest", Symbol(170, onLine), rests, 171 },
        { "rest", Symbol(118, onLine), rests, kNoLabel },
        { "dot", Symbol(15, onLine), dots, 15 },
        { "dot", Symbol(kInkSmall, onLine), dots, 171 },
        { "dot", Symbol(kInkBeam, onLine), dots, kNoLabel },
        { "trill", Symbol(201, onLine), trills, 201 },
        { "trill", Symbol(kInkMark, onLine), trills, 171 },
        { "pedal", Symbol(159, onLine), pedals, 159 },
        { "pedal", Symbol(kInkMark, onLine), pedals, 171 },
        { "flag", Symbol(191, onLine, QRect(), -1), flags, 171 },
        { "simile", Symbol(193, onLine), similes, 193 },
        { "simile", Symbol(kInkMark, onLine), similes, 171 },
        { "simile", Symbol(125, onLine), similes, kNoLabel },
        { "semicircle", Symbol(126, onLine), semicircles, 126 },
        { "semicircle", Symbol(kInkMark, onLine), semicircles, 171 },
        { "semicircle", Symbol(kInkClef, onLine), semicircles, kNoLabel },
        { "fingering", Symbol(22, onLine), fingerings, 22 },
        { "fingering", Symbol(kInkMark, onLine), fingerings, 171 },
        { "fingering", Symbol(23, onLine), fingerings, kNoLabel },
        { "time-number", Symbol(183, onLine), timeNumbers, 183 },
        { "time-number", Symbol(kInkMark, onLine, QRect(40, 100, 30, 41)), timeNumbers, 171 },
        { "time-number", Symbol(kInkMark, onLine), timeNumbers, kNoLabel },
        { "time-number", Symbol(181, onLine), timeNumbers, kNoLabel },
        // The glue asks about components more than S / 2 = 5 both ways,
        // narrower than 5.5 S = 55 and lower than 10 S = 100.
        { "symbol", Symbol(114, QRect(0, 0, 6, 30)), symbols, 114 },
        { "symbol", Symbol(114, QRect(0, 0, 5, 30)), symbols, kNoLabel },
        { "symbol", Symbol(112, QRect(0, 0, 12, 5)), symbols, kNoLabel },
        { "symbol", Symbol(130, QRect(0, 0, 54, 99)), symbols, 130 },
        { "symbol", Symbol(130, QRect(0, 0, 55, 40)), symbols, kNoLabel },
        { "symbol", Symbol(130, QRect(0, 0, 20, 100)), symbols, kNoLabel },
        // Shapes of the pages the program draws go to their catch-alls.
        { "symbol", Symbol(170, onLine), symbols, 98 },
        { "symbol", Symbol(kInkClef, QRect(0, 0, 20, 70)), symbols, 96 },
        { "symbol", Symbol(203, QRect(0, 0, 10, 30)), symbols, 102 },
        { "symbol", Symbol(kInkBracket, QRect(0, 0, 8, 60)), symbols, 101 },
        { "symbol", Symbol(kInkMark, onLine), symbols, kNoLabel },
        { "symbol", Symbol(175, onLine), symbols, kNoLabel },
        // Key-signature boxes only for sharps, flats and naturals, whatever
        // their size.
        { "symbol", Symbol(121, QRect(0, 0, 4, 4), QRect(0, 0, 11, 30)), symbols, 121 },
        { "symbol", Symbol(123, onLine, QRect(0, 0, 11, 30)), symbols, kNoLabel },
    };
    for (const auto& item : cases) {
        EFraming framing = EFraming::Tight;
        ASSERT_TRUE(ParseFraming(item.framing, framing));
        EXPECT_EQ(FramingLabel(framing, item.symbol, s, top, item.codes), item.label)
            << item.framing << " code " << item.symbol.code;
    }
}

} // namespace
} // namespace ov::samples
