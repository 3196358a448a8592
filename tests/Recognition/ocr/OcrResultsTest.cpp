/*
 * Pins how recognised symbols, words and lines are dumped, sorted, cleaned up and measured, using
 * small hand-made symbols instead of a recogniser. The tests fill the symbol and word lists of
 * COcrResults directly and then call its steps in turn. Line infos come from the symbols, while
 * line results come from the words, so a test sets the list that the step under test reads. The
 * last tests leave the container and check the height statistics of one line and its division into
 * stretches.
 */
#include "Recognition/ocr/OcrResults.h"

#include "Recognition/ocr/DummyOcr.h"
#include "Recognition/ocr/OcrLineStats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

// Fields without a parameter keep the defaults of TOcrSymbol, which the expected dumps rely on,
// such as countBlack -1 and Umlaut -1.
TOcrSymbol Item(const char* text, int line, const CRect& rect, int group = 1)
{
    TOcrSymbol item;
    item.Recognized = text;
    item.Line = line;
    item.rect = rect;
    item.Group = group;
    return item;
}

std::string ResultTexts(const std::vector<TOcrSymbol>& items)
{
    std::string texts;
    for (const TOcrSymbol& item : items)
        texts += std::string(item.Recognized) + "/" + std::to_string(item.Line) + " ";
    return texts;
}

TEST(OcrResultsTest, EmptyDumpGivesTheThreeHeaders)
{
    EXPECT_EQ(DummyOcr().Dump(), "Lines info[0]:\nLines results[0]:\nSymbols results[0]:\n\n");
}

TEST(OcrResultsTest, TextFormsOfSymbolsLinesAndLineInfos)
{
    std::string text;
    TOcrSymbol symbol;
    // Rectangles are printed as left, top, width and height, not as their four edges: 13 - 10 = 3
    // and 27 - 20 = 7. A symbol without a text set prints as "*".
    symbol.rect = CRect(10, 20, 13, 27);
    AppendSymbolText(text, symbol, 0, ' ');
    EXPECT_EQ(text, "Rect: [10 20 3 7] Recognized: * Alternative:  Group: -1 Line: 0 sLine: 0 iItalic: 0 "
                    "countBlack: -1 Umlaut: -1 bInserted: false ");

    text.clear();
    // A line without symbols still prints its rectangle, all zeros, and the 1 indents it by one
    // tab.
    AppendLineText(text, TOcrLine(), 1, ' ');
    EXPECT_EQ(text, "\tRect: [0 0 0 0]\n");

    text.clear();
    // The line's rectangle is the union of its symbols: left 5, top 4, right 25, bottom 16,
    // printed as 20 wide and 12 high. Its symbols are indented one tab deeper than the line
    // itself.
    TOcrLine line = {Item("ab", 2, CRect(5, 6, 15, 16)), Item("c", 2, CRect(20, 4, 25, 14))};
    line[1].bInserted = true;
    AppendLineText(text, line, 0, '\n');
    EXPECT_EQ(text, "Rect: [5 4 20 12]\n"
                    "\tRect: [5 6 10 10]\n\tRecognized: ab\n\tAlternative: \n\tGroup: 1\n\tLine: 2\n\tsLine: 0\n"
                    "\tiItalic: 0\n\tcountBlack: -1\n\tUmlaut: -1\n\tbInserted: false\n\n"
                    "\tRect: [20 4 5 10]\n\tRecognized: c\n\tAlternative: \n\tGroup: 1\n\tLine: 2\n\tsLine: 0\n"
                    "\tiItalic: 0\n\tcountBlack: -1\n\tUmlaut: -1\n\tbInserted: true\n");

    text.clear();
    TOcrLineInfo info;
    AppendLineInfoText(text, info, 0, ' ');
    EXPECT_EQ(text, "nLine: 0 rcLine: [0 0 0 0] nChar: 0 group: -1 lineHeight: 0 AnchorPoint: [-1 -1] ");
    // The dump shows the stored anchor (-1, -1), while the getter answers (0, 0) for the same
    // untouched info.
    EXPECT_EQ(info.GetAnchor(), CPoint(0, 0));
}

TEST(OcrResultsTest, StableSortsKeepTheOrderWithinALine)
{
    COcrResults results;
    // Within each line the input is already in the wanted order, c before d and a before b, so a
    // sort that isn't stable could fail here.
    results.GetSymbols() = {Item("c", 2, CRect(0, 0, 1, 1)), Item("a", 1, CRect(0, 0, 1, 1)),
                            Item("d", 2, CRect(0, 0, 1, 1)), Item("b", 1, CRect(0, 0, 1, 1))};
    results.GetWords() = results.GetSymbols();
    results.SortSymbolsByLine();
    results.SortWordsByLine();
    EXPECT_EQ(ResultTexts(results.GetSymbols()), "a/1 b/1 c/2 d/2 ");
    EXPECT_EQ(ResultTexts(results.GetWords()), "a/1 b/1 c/2 d/2 ");
    results.BuildLineResults();
    ASSERT_EQ(results.GetLines().size(), 2u);
    // Lines are indexed by position, so index 1 holds line number 2, whereas GetSymbolsOfLine
    // below takes the line number itself.
    EXPECT_EQ(ResultTexts(results.GetLines()[1]), "c/2 d/2 ");
    EXPECT_EQ(results.GetSymbolsOfLine(2).size(), 2u);
}

TEST(OcrResultsTest, EmptySymbolsAndOrphanWordsGo)
{
    COcrResults results;
    // "b" has no width (left and right are both 5) and "c" has no height (top and bottom are both
    // 5); either is enough for a symbol to count as empty.
    results.GetSymbols() = {Item("a", 1, CRect(0, 0, 5, 5)), Item("b", 3, CRect(5, 0, 5, 5)),
                            Item("c", 3, CRect(5, 5, 9, 5))};
    results.GetWords() = {Item("a", 1, CRect(0, 0, 5, 5)), Item("bc", 3, CRect(5, 0, 9, 5))};
    results.RemoveEmptySymbols();
    EXPECT_EQ(ResultTexts(results.GetSymbols()), "a/1 ");
    results.RemoveOrphanWords();
    EXPECT_EQ(ResultTexts(results.GetWords()), "a/1 ");
}

// Two symbols placed on the same line, with the survivors written in the form of ResultTexts.
struct SOverlapCase {
    const char* name;
    int groupA;
    CRect rectA;
    int groupB;
    CRect rectB;
    const char* kept;
};

TEST(OcrResultsTest, OverlapsNextToAPageImageSymbolGo)
{
    // The overlap is measured against the width of the symbol that may go, and exactly half is
    // enough. In the first case b is 8 wide and shares columns 6 to 10, so 4 of 8 removes it; in
    // the second it shares 3 of 9 and stays.
    const SOverlapCase cases[] = {
        // a (Group 3) overlaps half of b's width: b goes.
        {"a wins", 3, CRect(0, 0, 10, 10), 1, CRect(6, 0, 14, 10), "a/1 "},
        // Less than half of b's width: both stay.
        {"small overlap", 3, CRect(0, 0, 10, 10), 1, CRect(7, 0, 16, 10), "a/1 b/1 "},
        // b (Group 3) overlaps half of a's width: a goes.
        {"b wins", 1, CRect(0, 0, 8, 10), 3, CRect(4, 0, 20, 10), "b/1 "},
        // Neither from the page image: both stay.
        {"no group 3", 1, CRect(0, 0, 10, 10), 2, CRect(2, 0, 12, 10), "a/1 b/1 "},
        // b starts at a's right edge: no overlap.
        {"touching", 3, CRect(0, 0, 10, 10), 3, CRect(10, 0, 12, 10), "a/1 b/1 "},
    };
    for (const SOverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        COcrResults results;
        results.GetSymbols() = {Item("a", 1, c.rectA, c.groupA), Item("b", 1, c.rectB, c.groupB)};
        results.BuildLineInfos();
        results.RemoveOverlaps();
        EXPECT_EQ(ResultTexts(results.GetSymbols()), c.kept);
    }
    // Symbols of different lines never take each other out.
    COcrResults results;
    // On one line "b" would go, since 8 of its 10 columns lie under the Group 3 symbol "a".
    results.GetSymbols() = {Item("a", 1, CRect(0, 0, 10, 10), 3), Item("b", 2, CRect(2, 0, 12, 10))};
    results.BuildLineInfos();
    results.RemoveOverlaps();
    EXPECT_EQ(results.GetSymbols().size(), 2u);
}

TEST(OcrResultsTest, LineInfosFromTheSymbolsOfEachLine)
{
    COcrResults results;
    // Without symbols the highest line number is -1, which keeps "no lines" apart from a line
    // numbered 0.
    EXPECT_EQ(results.GetMaxLineNumber(), -1);
    // One accepted "a" 20 pixels tall: 20 x 1.029 + 0.2 rounds to 21.
    results.GetSymbols() = {Item("a", 1, CRect(10, 30, 22, 50)), Item("x", 2, CRect(10, 80, 22, 100)),
                            Item("y", 2, CRect(30, 80, 42, 100))};
    results.BuildLineInfos();
    ASSERT_EQ(results.GetLineInfos().size(), 2u);
    const TOcrLineInfo& first = results.GetLineInfos()[0];
    EXPECT_EQ(first.nLine, 1);
    EXPECT_EQ(first.nChar, 1);
    // The sum is 20.58 + 0.2 = 20.78 before rounding.
    EXPECT_EQ(first.lineHeight, 21);
    EXPECT_EQ(first.AnchorPoint, CPoint(10, 30));
    EXPECT_EQ(first.group, 1);
    EXPECT_EQ(results.GetLineInfos()[1].nChar, 2);
    EXPECT_EQ(results.GetLineInfos()[1].rcLine, CRect(10, 80, 42, 100));
    // For these Group 1 symbols sLine comes out 100 above Line, and the offset below has to move
    // both by the same amount.
    EXPECT_EQ(results.GetSymbols()[0].sLine, 101);
    EXPECT_EQ(results.GetSymbols()[2].sLine, 102);
    EXPECT_EQ(results.GetMaxLineNumber(), 2);

    results.GetWords() = {Item("a", 1, CRect(10, 30, 22, 50))};
    results.BuildLineResults();
    // The shift must reach every list, or symbols, words and line results would no longer agree on
    // a line's number; the highest number goes from 2 to 7.
    results.OffsetLineNumbers(5);
    EXPECT_EQ(results.GetSymbols()[0].Line, 6);
    EXPECT_EQ(results.GetSymbols()[0].sLine, 106);
    EXPECT_EQ(results.GetWords()[0].Line, 6);
    EXPECT_EQ(results.GetLines()[0][0].Line, 6);
    EXPECT_EQ(results.GetMaxLineNumber(), 7);

    COcrResults more;
    // Appending adds entries without merging equal line numbers, so two rounds give 3 + 3 symbols,
    // 1 + 1 lines and 2 + 2 line infos.
    more.Append(results);
    more.Append(results);
    EXPECT_EQ(more.GetSymbols().size(), 6u);
    EXPECT_EQ(more.GetLines().size(), 2u);
    EXPECT_EQ(more.GetLineInfos().size(), 4u);
}

TEST(OcrResultsTest, HeightClustersOfALine)
{
    COcrLineStats stats(Item(".", 1, CRect(0, 40, 4, 44)));
    // All three symbols stand on the same bottom edge, 50, and differ only in height. Heights 10
    // and 11 share the lower cluster, which stays at 10, and the dot of height 4 doesn't pull it
    // down.
    for (const int height : {10, 20, 11}) {
        TOcrSymbol symbol = Item("x", 1, CRect(10, 50 - height, 22, 50));
        stats.AddSymbol(symbol);
    }
    EXPECT_EQ(stats.lowHeight, 10);
    EXPECT_EQ(stats.lowCount, 2);
    EXPECT_EQ(stats.highHeight, 20);
    EXPECT_EQ(stats.highCount, 2);
    // Capitals set the line's height when the upper cluster agrees.
    TOcrSymbol capital = Item("H", 1, CRect(30, 30, 42, 50));
    stats.AddSymbol(capital);
    EXPECT_EQ(stats.LineHeight(), 20);
}

TEST(OcrResultsTest, AThinMarkHighInTheLineBecomesAnApostrophe)
{
    COcrLineStats stats(Item("H", 1, CRect(0, 0, 12, 20)));
    TOcrSymbol mark = Item("l", 1, CRect(20, 0, 24, 8), -1);
    stats.AddSymbol(mark);
    EXPECT_EQ(std::string(mark.Recognized), "'");
    EXPECT_EQ(mark.Group, 1);
}

TEST(OcrResultsTest, ALineFallsIntoStretchesWhereItsWordsStandFarApart)
{
    // A line 32 high: a bar number at the system's start and a tuplet's
    // digit far right of it, a word within ten heights of the number.
    const TOcrLine line = {Item("3", 1, CRect(1400, 786, 1422, 813)), Item("58", 1, CRect(140, 790, 178, 816)),
                           Item("qui", 1, CRect(470, 784, 520, 814))};
    // The gap counts line heights of 32 pixels. From "58" to "qui" there are 470 - 178 = 292
    // pixels: ten heights (320) join them, nine (288) don't. From "qui" to "3" there are 880,
    // which thirty heights (960) bridge. The stretches come out from left to right although "3" is
    // first in the line.
    const struct {
        int gap;
        std::vector<CRect> stretches;
    } cases[] = {
        {10, {CRect(140, 784, 520, 816), CRect(1400, 786, 1422, 813)}},
        {9, {CRect(140, 790, 178, 816), CRect(470, 784, 520, 814), CRect(1400, 786, 1422, 813)}},
        {30, {CRect(140, 784, 1422, 816)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineStretches(line, c.gap), c.stretches) << "gap " << c.gap;
    EXPECT_TRUE(LineStretches({}, 10).empty());
}

} // namespace
} // namespace ov
