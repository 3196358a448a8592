// The post-processor's correction rules.

#include "Recognition/ocr/OcrPostProcessor.h"

#include "Recognition/classification/GlyphTestImages.h"
#include "Recognition/ocr/PostProcessorFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::MakeSymbol;
using test::SPostProcessorFixture;
using test::TextsOf;

// A line of "a" and "n", 10 wide and 20 tall, with its baseline at y 20:
// mean width 10, mean height 20, upper heights 20.
COcrLineStats LetterLine()
{
    COcrLineStats line(MakeSymbol("a", CRect(0, 0, 10, 20)));
    TOcrSymbol next = MakeSymbol("n", CRect(20, 0, 30, 20));
    line.AddSymbol(next);
    return line;
}

// A line of five capitals 30 tall, baseline at y 30.
COcrLineStats CapitalLine()
{
    COcrLineStats line(MakeSymbol("H", CRect(0, 0, 12, 30)));
    for (int i = 1; i < 5; ++i) {
        TOcrSymbol capital = MakeSymbol("E", CRect(20 * i, 0, 20 * i + 12, 30));
        line.AddSymbol(capital);
    }
    return line;
}

struct SRuleCase {
    const char* name;
    TOcrSymbol symbol;
    const char* becomes;
    bool result;
};

void ExpectRules(const COcrLineStats& line, const std::vector<SRuleCase>& cases)
{
    for (const SRuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        SPostProcessorFixture fixture;
        TOcrSymbol symbol = c.symbol;
        EXPECT_EQ(fixture.post.CharRules(line, symbol), c.result);
        EXPECT_EQ(std::string(symbol.Recognized), c.becomes);
    }
}

TEST(OcrPostProcessorTest, UnreadGlyphsGetShapeCodes)
{
    ExpectRules(LetterLine(), {
                                  {"narrow", MakeSymbol("*", CRect(40, 5, 44, 15), -1), "~", false},
                                  {"wide", MakeSymbol("*", CRect(40, 5, 55, 15), -1), "*", true},
                                  {"below the baseline", MakeSymbol("*", CRect(40, 10, 48, 26), -1), "$", true},
                                  {"tall", MakeSymbol("*", CRect(40, 2, 48, 18), -1), "^", true},
                                  {"any other", MakeSymbol("*", CRect(40, 10, 48, 18), -1), "@", true},
                              });
}

TEST(OcrPostProcessorTest, HyphensUnderscoresPeriodsAndNoise)
{
    ExpectRules(LetterLine(), {
                                  {"a hyphen on the baseline", MakeSymbol("-", CRect(40, 17, 50, 20)), "_", true},
                                  {"a hyphen at mid-height", MakeSymbol("-", CRect(40, 9, 50, 12)), "-", true},
                                  {"a period on the baseline", MakeSymbol(".", CRect(40, 16, 44, 20)), ".", true},
                                  {"a period floating high", MakeSymbol(".", CRect(40, 8, 44, 12)), "*", true},
                                  {"a tiny letter is noise", MakeSymbol("o", CRect(40, 13, 46, 20)), "*", true},
                              });
    // Without baseline points the line's box decides.
    COcrLineStats bare(MakeSymbol("-", CRect(0, 10, 10, 13)));
    bare.rcLine = CRect(0, 0, 100, 20);
    bare.p1 = CPoint(0, 0);
    ExpectRules(bare, {
                          {"a hyphen low in the box", MakeSymbol("-", CRect(40, 16, 50, 19)), "_", true},
                          {"a hyphen in the middle", MakeSymbol("-", CRect(40, 9, 50, 12)), "-", true},
                          {"a period low in the box", MakeSymbol(".", CRect(40, 16, 44, 20)), ".", true},
                          {"a period low, but off", MakeSymbol(".", CRect(40, 21, 44, 25)), "*", true},
                          {"a period in the middle", MakeSymbol(".", CRect(40, 8, 44, 12)), ".", true},
                      });
}

TEST(OcrPostProcessorTest, CommasPAndCapitals)
{
    ExpectRules(LetterLine(), {
                                  {"a low short stroke", MakeSymbol("l", CRect(40, 16, 43, 24)), ",", true},
                                  {"a high short stroke", MakeSymbol("l", CRect(40, 4, 43, 12)), "l", true},
                                  {"a p on the baseline", MakeSymbol("p", CRect(40, 5, 50, 20)), "P", true},
                                  {"a descending p", MakeSymbol("p", CRect(40, 5, 50, 27)), "p", true},
                                  {"a small s", MakeSymbol("s", CRect(40, 10, 50, 20)), "s", true},
                              });
    ExpectRules(CapitalLine(), {
                                   {"an s as tall as the capitals", MakeSymbol("s", CRect(100, 2, 110, 30)), "S",
                                    true},
                                   {"an x of small height", MakeSymbol("x", CRect(100, 12, 110, 30)), "x", true},
                               });
}

TEST(OcrPostProcessorTest, CommasOnLinesWithoutASecondBaselinePoint)
{
    // One baseline point: its y is the baseline everywhere.
    COcrLineStats single(MakeSymbol("a", CRect(0, 0, 10, 20)));
    ExpectRules(single, {
                            {"low", MakeSymbol("l", CRect(100, 16, 103, 24)), ",", true},
                            {"high", MakeSymbol("l", CRect(100, 4, 103, 12)), "l", true},
                        });
    // No point at all: the box's bottom.
    COcrLineStats none(MakeSymbol("g", CRect(0, 0, 10, 30)));
    ExpectRules(none, {
                          {"below the box", MakeSymbol("9", CRect(20, 25, 26, 37)), ",", true},
                          {"inside the box", MakeSymbol("9", CRect(20, 10, 26, 22)), "9", true},
                      });
}

TEST(OcrPostProcessorTest, WordRulesForLookAlikes)
{
    const std::pair<const char*, const char*> cases[] = {
        {"lO2", "102"}, {"Il", "II"}, {"ll", "ll"}, {"la", "la"}, {"O5", "05"},
        {"I7", "17"},   {"OK", "OK"}, {"l", "I"},   {"Ol", "OI"},
    };
    for (const auto& [text, becomes] : cases) {
        TOcrSymbol word = MakeSymbol(text, CRect(0, 0, 30, 20));
        ApplyWordRules(word);
        EXPECT_EQ(std::string(word.Recognized), becomes) << text;
    }
}

TEST(OcrPostProcessorTest, ChordNamesAndPercentSigns)
{
    struct SCase {
        const char* name;
        int signLeft;
        const char* texts;
        int group;
    };
    // The A ends at 14; the unread sign is 10 wide.
    for (const SCase& c : {SCase{"beside the A", 15, "A|%|m|a|j|7", 3}, SCase{"far from it", 25, "A|*|m|a|j|7", -1}}) {
        SCOPED_TRACE(c.name);
        SPostProcessorFixture fixture;
        int x = c.signLeft + 12;
        fixture.Symbols() = {MakeSymbol("A", CRect(0, 0, 14, 20), 1, 1),
                             MakeSymbol("*", CRect(c.signLeft, 0, c.signLeft + 10, 20), -1, 1)};
        for (const char* text : {"m", "a", "j", "7"}) {
            fixture.Symbols().push_back(MakeSymbol(text, CRect(x, 0, x + 10, 20), 1, 1));
            x += 12;
        }
        fixture.post.ApplyChordRules();
        EXPECT_EQ(TextsOf(fixture.Symbols()), c.texts);
        EXPECT_EQ(fixture.Symbols()[1].Group, c.group);
    }

    SPostProcessorFixture fixture;
    TOcrSymbol stroke = MakeSymbol("'", CRect(12, 0, 15, 6), 1, 1);
    stroke.countBlack = 10;
    TOcrSymbol glyph = MakeSymbol("*", CRect(10, 2, 20, 20), -1, 1);
    glyph.countBlack = 50;
    fixture.Symbols() = {MakeSymbol("E", CRect(0, 0, 8, 20), 1, 1), stroke, glyph,
                         MakeSymbol("x", CRect(22, 0, 30, 20), 1, 1)};
    fixture.post.ApplyChordRules();
    ASSERT_EQ(TextsOf(fixture.Symbols()), "E|%|x");
    EXPECT_EQ(fixture.Symbols()[1].Group, 3);
    EXPECT_EQ(fixture.Symbols()[1].rect, CRect(10, 0, 20, 20));
    EXPECT_EQ(fixture.Symbols()[1].countBlack, 60);
}

TEST(OcrPostProcessorTest, DuplicateReadingsCollapse)
{
    SPostProcessorFixture fixture;
    fixture.Symbols() = {MakeSymbol("e", CRect(0, 0, 10, 10)), MakeSymbol("e", CRect(2, 0, 12, 10)),
                         MakeSymbol("e", CRect(7, 0, 17, 10)), MakeSymbol("c", CRect(7, 0, 17, 10))};
    fixture.post.RemoveDuplicates();
    // 80 % of the second lies in the first; the third overlaps the first
    // (its reference) by half only.
    EXPECT_EQ(TextsOf(fixture.Symbols()), "e|e|c");
    EXPECT_EQ(fixture.Symbols()[1].rect, CRect(7, 0, 17, 10));
}

TEST(OcrPostProcessorTest, PiecesOfOneGlyphAreReadAgainAsOne)
{
    CImage page = test::BlankGlyphImage(100, 60);
    test::InkBox(page, 10, 10, 8, 20);
    test::InkBox(page, 21, 10, 9, 20);
    const std::vector<TOcrSymbol> pieces = {MakeSymbol("a", CRect(0, 0, 8, 30), 1, 1),
                                            MakeSymbol("*", CRect(10, 10, 18, 30), -1, 1),
                                            MakeSymbol("*", CRect(21, 10, 30, 30), -1, 1)};

    SPostProcessorFixture fixture("u");
    fixture.SetPage(page);
    fixture.Symbols() = pieces;
    fixture.post.MergeNeighbours();
    ASSERT_EQ(TextsOf(fixture.Symbols()), "a|u");
    EXPECT_EQ(fixture.Symbols()[1].Group, 1);
    EXPECT_EQ(fixture.Symbols()[1].rect, CRect(10, 10, 30, 30));

    // Without a page image nothing is read again.
    SPostProcessorFixture blind("u");
    blind.Symbols() = pieces;
    blind.post.MergeNeighbours();
    EXPECT_EQ(TextsOf(blind.Symbols()), "a|*|*");
}

TEST(OcrPostProcessorTest, TwoShortStrokesAreTriedAsOneGlyph)
{
    CImage page = test::BlankGlyphImage(100, 40);
    test::InkBox(page, 30, 0, 4, 20);
    test::InkBox(page, 36, 0, 4, 20);
    SPostProcessorFixture fixture("u");
    fixture.SetPage(page);
    fixture.Symbols() = {MakeSymbol("a", CRect(0, 0, 12, 20)), MakeSymbol("e", CRect(14, 0, 26, 20)),
                         MakeSymbol("l", CRect(30, 0, 34, 20)), MakeSymbol("l", CRect(36, 0, 40, 20))};
    fixture.post.AssignLines();
    fixture.post.MergeNeighbours();
    ASSERT_EQ(TextsOf(fixture.Symbols()), "a|e|u");
    EXPECT_EQ(fixture.Symbols()[2].rect, CRect(30, 0, 40, 20));
}

TEST(OcrPostProcessorTest, SymbolsReadAgainOnThePageImageWinOverlaps)
{
    SPostProcessorFixture fixture;
    fixture.Symbols() = {MakeSymbol("a", CRect(0, 0, 10, 20), 3, 1), MakeSymbol("i", CRect(6, 0, 12, 20), 1, 1),
                         MakeSymbol("r", CRect(20, 0, 30, 20), 1, 1), MakeSymbol("n", CRect(24, 0, 34, 20), 3, 1)};
    fixture.post.MergeNeighbours();
    ASSERT_EQ(TextsOf(fixture.Symbols()), "a|n");
    EXPECT_EQ(fixture.Symbols()[1].rect, CRect(20, 0, 34, 20));
}

TEST(OcrPostProcessorTest, ShortTallLettersAndFalseDescendersAreReadAgain)
{
    CImage page = test::BlankGlyphImage(200, 60);
    test::InkBox(page, 100, 12, 10, 18);
    test::InkBox(page, 40, 8, 10, 20);
    struct SCase {
        const char* name;
        COcrLineStats line;
        TOcrSymbol symbol;
        const char* withPage;
    };
    TOcrSymbol shortK = MakeSymbol("k", CRect(100, 12, 110, 30));
    shortK.countBlack = 20;
    TOcrSymbol fullK = shortK;
    fullK.countBlack = 180;
    TOcrSymbol lowE = MakeSymbol("e", CRect(40, 8, 50, 28));
    lowE.countBlack = 20;
    const SCase cases[] = {
        {"a k two thirds of the capitals tall", CapitalLine(), shortK, "a"},
        {"a k with all its ink", CapitalLine(), fullK, "k"},
        {"an e below the baseline", LetterLine(), lowE, "a"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SPostProcessorFixture fixture;
        fixture.SetPage(page);
        TOcrSymbol symbol = c.symbol;
        fixture.post.CharRules(c.line, symbol);
        EXPECT_EQ(std::string(symbol.Recognized), c.withPage);

        SPostProcessorFixture blind;
        TOcrSymbol unchanged = c.symbol;
        blind.post.CharRules(c.line, unchanged);
        EXPECT_EQ(std::string(unchanged.Recognized), std::string(c.symbol.Recognized));
    }
}

TEST(OcrPostProcessorTest, TextsJoin)
{
    EXPECT_EQ(std::string(JoinTexts({})), "");
    EXPECT_EQ(std::string(JoinTexts({MakeSymbol("a", CRect()), MakeSymbol("bc", CRect())})), "abc");
}

} // namespace
} // namespace ov
