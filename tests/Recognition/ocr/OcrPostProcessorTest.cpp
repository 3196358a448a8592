#include "Recognition/ocr/OcrPostProcessor.h"

#include "Recognition/ocr/Blob.h"
#include "Recognition/ocr/PostProcessorFixture.h"
#include "Recognition/ocr/TextPictures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::MakeSymbol;
using test::SPostProcessorFixture;
using test::TextsOf;

TEST(OcrPostProcessorTest, AnEmptyListEmptiesOnlyTheLineInfos)
{
    SPostProcessorFixture fixture;
    COcrResults& results = fixture.Results();
    results.GetWords().push_back(MakeSymbol("word", CRect(0, 0, 40, 20)));
    results.GetLines().push_back({MakeSymbol("word", CRect(0, 0, 40, 20))});
    results.GetLineInfos().emplace_back();
    fixture.post.Run();
    EXPECT_TRUE(results.GetSymbols().empty());
    EXPECT_EQ(results.GetWords().size(), 1u);
    EXPECT_EQ(results.GetLines().size(), 1u);
    EXPECT_TRUE(results.GetLineInfos().empty());
}

TEST(OcrPostProcessorTest, NothingIsDoneWithoutARecogniser)
{
    COcrPostProcessor post(nullptr);
    post.Run();
    EXPECT_TRUE(post.GetLines().empty());
}

TEST(OcrPostProcessorTest, OneLetterOpensLineOneWithItsWordAndLineInfo)
{
    SPostProcessorFixture fixture;
    fixture.Symbols() = {MakeSymbol("a", CRect(10, 30, 22, 50))};
    fixture.post.Run();
    const COcrResults& results = fixture.Results();
    ASSERT_EQ(results.GetSymbols().size(), 1u);
    EXPECT_EQ(results.GetSymbols()[0].Line, 1);
    EXPECT_EQ(results.GetSymbols()[0].sLine, 101);
    ASSERT_EQ(results.GetWords().size(), 1u);
    EXPECT_EQ(std::string(results.GetWords()[0].Recognized), "a");
    ASSERT_EQ(results.GetLines().size(), 1u);
    EXPECT_EQ(results.GetLines()[0].size(), 1u);
    ASSERT_EQ(results.GetLineInfos().size(), 1u);
    const TOcrLineInfo& info = results.GetLineInfos()[0];
    EXPECT_EQ(info.nLine, 1);
    EXPECT_EQ(info.nChar, 1);
    EXPECT_EQ(info.rcLine, CRect(10, 30, 22, 50));
    EXPECT_EQ(info.group, 1);
    EXPECT_EQ(info.GetAnchor(), CPoint(10, 30));
    // 20 x 1.029 + 0.2 = 20.78.
    EXPECT_EQ(info.lineHeight, 21);
}

TEST(OcrPostProcessorTest, ARejectedSymbolOfNoLineLeavesTheList)
{
    SPostProcessorFixture fixture;
    fixture.Symbols() = {MakeSymbol("a", CRect(10, 30, 22, 50)), MakeSymbol("*", CRect(15, 200, 27, 220), -1)};
    fixture.post.AssignLines();
    EXPECT_EQ(TextsOf(fixture.Symbols()), "a");
    EXPECT_EQ(fixture.post.GetLines().size(), 1u);
}

TEST(OcrPostProcessorTest, LinesAreOrderedByTheirBaseline)
{
    SPostProcessorFixture fixture;
    // The lower line's letter lies further left, so it opens line 1.
    fixture.Symbols() = {MakeSymbol("b", CRect(10, 100, 22, 120)), MakeSymbol("a", CRect(15, 30, 27, 50)),
                         MakeSymbol("n", CRect(30, 100, 42, 120))};
    fixture.post.Run();
    const std::vector<TOcrSymbol>& symbols = fixture.Symbols();
    ASSERT_EQ(TextsOf(symbols), "a|b|n");
    EXPECT_EQ(symbols[0].Line, 2);
    EXPECT_EQ(symbols[0].sLine, 101);
    EXPECT_EQ(symbols[1].Line, 1);
    EXPECT_EQ(symbols[1].sLine, 102);
    ASSERT_EQ(fixture.Results().GetLines().size(), 2u);
    EXPECT_EQ(TextsOf(fixture.Results().GetLines()[0]), "a");
    EXPECT_EQ(TextsOf(fixture.Results().GetLines()[1]), "bn");
    ASSERT_EQ(fixture.Results().GetLineInfos().size(), 2u);
    EXPECT_EQ(fixture.Results().GetLineInfos()[0].nLine, 2);
    EXPECT_EQ(fixture.Results().GetLineInfos()[1].nLine, 1);
}

TEST(OcrPostProcessorTest, ALineWithoutWordCharactersIsRejected)
{
    SPostProcessorFixture fixture;
    fixture.Symbols() = {MakeSymbol("-", CRect(10, 40, 30, 44)), MakeSymbol(".", CRect(35, 42, 39, 46)),
                         MakeSymbol("a", CRect(12, 100, 24, 120))};
    fixture.post.AssignLines();
    fixture.post.MarkLinesWithoutWords();
    for (const TOcrSymbol& symbol : fixture.Symbols())
        EXPECT_EQ(symbol.Group, symbol.Recognized == "a" ? 1 : -1) << symbol.Recognized;
    fixture.post.BuildWords();
    EXPECT_EQ(TextsOf(fixture.Results().GetWords()), "a");
}

struct SOnLineCase {
    const char* name;
    TOcrSymbol symbol;
    TOcrSymbol last;
    bool onLine;
};

TEST(OcrPostProcessorTest, WhatLiesOnALine)
{
    const CRect line(0, 100, 200, 120);
    const TOcrSymbol letter = MakeSymbol("a", CRect(180, 100, 192, 120));
    const SOnLineCase cases[] = {
        {"level with it", MakeSymbol("b", CRect(210, 100, 222, 120)), letter, true},
        {"a third of it overlapping", MakeSymbol("b", CRect(210, 112, 222, 132)), letter, true},
        {"too little overlap", MakeSymbol("b", CRect(210, 115, 222, 135)), letter, false},
        {"a point needs less", MakeSymbol(".", CRect(210, 119, 214, 127)), letter, true},
        {"a letter as low", MakeSymbol("b", CRect(210, 119, 214, 127)), letter, false},
        {"left of an unread end", MakeSymbol("b", CRect(100, 100, 112, 120)), MakeSymbol("*", line, -1), false},
        {"far off and twice as big", MakeSymbol("b", CRect(250, 80, 270, 122)), letter, false},
        {"far off and alike", MakeSymbol("b", CRect(250, 100, 262, 120)), letter, true},
        {"no height", MakeSymbol("b", CRect(210, 110, 222, 110)), letter, false},
    };
    for (const SOnLineCase& c : cases)
        EXPECT_EQ(IsOnLine(c.symbol, line, 20, c.last), c.onLine) << c.name;
}

TEST(OcrPostProcessorTest, WhatHangsNearALine)
{
    const CRect line(0, 100, 200, 130);
    EXPECT_TRUE(IsNearLine(CRect(205, 95, 211, 110), line));
    EXPECT_FALSE(IsNearLine(CRect(205, 101, 211, 110), line)) << "below the line's top";
    EXPECT_FALSE(IsNearLine(CRect(195, 95, 199, 110), line)) << "inside the line";
    EXPECT_FALSE(IsNearLine(CRect(205, 80, 211, 110), line)) << "too tall";
    EXPECT_TRUE(IsNearLine(CRect(210, 90, 220, 112), line)) << "tall, but close";
    EXPECT_FALSE(IsNearLine(CRect(230, 90, 240, 112), line)) << "tall and far";
}

struct SSplitCase {
    const char* name;
    std::vector<TOcrSymbol> line;
    std::vector<std::string> words;
};

std::vector<TOcrSymbol> Spaced(const std::vector<const char*>& texts, const std::vector<int>& gaps)
{
    std::vector<TOcrSymbol> line;
    int x = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0)
            x += gaps[i - 1];
        line.push_back(MakeSymbol(texts[i], CRect(x, 0, x + 20, 30)));
        x += 20;
    }
    return line;
}

TEST(OcrPostProcessorTest, LinesSplitIntoWordsAtWideGaps)
{
    const SSplitCase cases[] = {
        {"over 0.8 of the mean width", Spaced({"a", "b"}, {17}), {"a", "b"}},
        {"a gap as wide as a glyph", Spaced({"a", "b"}, {20}), {"a", "b"}},
        {"under 0.3 of the mean width", Spaced({"a", "b"}, {5}), {"ab"}},
        // Reference gap: the mean 5.5 of 4, 10, 4, 4 (the median is 4).
        {"beside a hyphen: over 1.4 times", Spaced({"a", "b", "-", "c", "d"}, {4, 10, 4, 4}), {"ab", "-cd"}},
        {"elsewhere: not over 1.9 times", Spaced({"a", "b", "x", "c", "d"}, {4, 10, 4, 4}), {"abxcd"}},
        // Reference gap 6: 12 is over 1.9 times, not over 2.8 times.
        {"before a colon: not over 2.8 times", Spaced({"a", "b", ":", "c", "d"}, {4, 12, 4, 4}), {"ab:cd"}},
        {"before a letter: over 1.9 times", Spaced({"a", "b", "x", "c", "d"}, {4, 12, 4, 4}), {"ab", "xcd"}},
        {"the head is examined again", Spaced({"a", "b", "c", "d"}, {17, 2, 17}), {"a", "bc", "d"}},
    };
    for (const SSplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> words;
        for (const std::vector<TOcrSymbol>& word : SplitWords(c.line))
            words.push_back(std::string(JoinTexts(word)));
        EXPECT_EQ(words, c.words);
    }
    EXPECT_TRUE(SplitWords({}).empty());
}

TEST(OcrPostProcessorTest, AWordJoinsItsLetters)
{
    TOcrSymbol word = MakeSymbol("a", CRect(0, 10, 12, 30));
    word.iItalic = 1;
    word.Alternative = "x";
    TOcrSymbol letter = MakeSymbol("b", CRect(14, 4, 26, 30), 2);
    letter.iItalic = 1;
    letter.Alternative = "h";
    AppendItem(word, letter);
    AppendText(word, ",", MakeSymbol("*", CRect(27, 20, 30, 36), -1));
    EXPECT_EQ(std::string(word.Recognized), "ab,");
    EXPECT_EQ(word.rect, CRect(0, 4, 30, 36));
    EXPECT_EQ(std::string(word.Alternative), "xh");
    EXPECT_EQ(word.Group, 2);
    EXPECT_EQ(word.iItalic, 2);
}

TEST(OcrPostProcessorTest, WordsGetTheWordRulesBeforeTheyAreKept)
{
    SPostProcessorFixture fixture;
    fixture.Symbols() = {MakeSymbol("O", CRect(10, 30, 24, 50)), MakeSymbol("5", CRect(26, 30, 38, 50))};
    fixture.post.Run();
    EXPECT_EQ(TextsOf(fixture.Results().GetWords()), "05");
}

TEST(OcrPostProcessorTest, AnUnreadLowMarkReadLikeAStrokeEndsTheWordAsAComma)
{
    SPostProcessorFixture fixture;
    TOcrSymbol mark = MakeSymbol("*", CRect(27, 16, 35, 26), -1);
    mark.Alternative = "l";
    fixture.Symbols() = {MakeSymbol("a", CRect(0, 0, 12, 20)), MakeSymbol("b", CRect(14, 0, 26, 20)), mark};
    fixture.post.Run();
    ASSERT_EQ(fixture.Results().GetWords().size(), 1u);
    EXPECT_EQ(std::string(fixture.Results().GetWords()[0].Recognized), "ab,");
    EXPECT_EQ(fixture.Results().GetWords()[0].rect, CRect(0, 0, 35, 26));
}

TEST(OcrPostProcessorTest, WordsOfUnreadOrSignlessTextAreDropped)
{
    SPostProcessorFixture fixture;
    // An unread glyph alone is an unread word; a quote mark alone holds
    // nothing worth keeping; a question mark is kept.
    fixture.Symbols() = {MakeSymbol("a", CRect(0, 0, 12, 20)),    MakeSymbol("*", CRect(40, 0, 52, 20), -1),
                         MakeSymbol("b", CRect(80, 0, 92, 20)),   MakeSymbol("\"", CRect(120, 0, 128, 8)),
                         MakeSymbol("?", CRect(160, 0, 170, 20))};
    fixture.post.Run();
    EXPECT_EQ(TextsOf(fixture.Results().GetWords()), "a|b|?");
}

TEST(OcrPostProcessorTest, UnreadGlyphsInWords)
{
    // Beginning a word it stays as its shape code (as tall as the line's
    // letters: "^"); inside a word it is left out.
    struct SCase {
        CRect unread;
        const char* words;
    };
    for (const SCase& c : {SCase{CRect(40, 0, 52, 20), "a|^n"}, SCase{CRect(14, 10, 26, 20), "an"}}) {
        SPostProcessorFixture fixture;
        const int n = c.unread.right + 2;
        fixture.Symbols() = {MakeSymbol("a", CRect(0, 0, 12, 20)), MakeSymbol("*", c.unread, -1),
                             MakeSymbol("n", CRect(n, 0, n + 12, 20))};
        fixture.post.Run();
        EXPECT_EQ(TextsOf(fixture.Results().GetWords()), c.words);
    }
}

TEST(OcrPostProcessorTest, ItalicWordsAndLines)
{
    TOcrSymbol word = MakeSymbol("abcd", CRect(0, 0, 40, 20));
    word.iItalic = 2;
    EXPECT_FALSE(IsItalicWord(word));
    word.iItalic = 3;
    EXPECT_TRUE(IsItalicWord(word));
    const TOcrSymbol upright = MakeSymbol("ab", CRect(50, 0, 70, 20));
    EXPECT_FALSE(IsItalicLine({word, upright}));
    EXPECT_TRUE(IsItalicLine({word, upright, word}));
    EXPECT_FALSE(IsItalicLine({}));
    EXPECT_EQ(LineResultRect({word, upright}), CRect(0, 0, 70, 20));
}

// The glyphs of the drawn page, each recognised as a blob with the
// program's models, the page image set as the engine sets it.
void ReadBlobs(COcrRecognizer& recognizer, const CImage& page)
{
    recognizer.SetPageImage(&page, 0, 0);
    CImage cut = page.GetSubImage(CRect(0, 0, page.GetWidth(), page.GetHeight()));
    for (const CBlob& blob : ExtractBlobs(cut)) {
        if (IsTinyBlob(blob))
            continue;
        const CRect box(blob.m_nLeft, blob.m_nTop, blob.m_nLeft + blob.m_nWidth, blob.m_nTop + blob.m_nHeight);
        CImage glyph = page.GetSubImage(box);
        TOcrSymbol out;
        out.countBlack = COcrRecognizer::CountInk(glyph, CRect(0, 0, blob.m_nWidth, blob.m_nHeight), 0, 0);
        recognizer.RecognizeBlob(glyph, box, out, true);
    }
}

TEST(OcrPostProcessorTest, TwoDrawnLinesBecomeTwoLineResults)
{
    const QString family = QStringLiteral("DejaVu Sans");
    std::unique_ptr<CImage> page = test::DrawTextBilevel(
        1400, 400, {{QStringLiteral("Allegro moderato"), family, 14.0, 60, 40},
                    {QStringLiteral("poco a poco cresc."), family, 14.0, 80, 220}});
    COcrRecognizer recognizer(CSVMModelData::Program());
    ReadBlobs(recognizer, *page);
    COcrPostProcessor post(&recognizer);
    post.Run();

    const COcrResults& results = recognizer.GetResults();
    ASSERT_EQ(results.GetLines().size(), 2u);
    const TOcrLine& upper = results.GetLines()[0];
    const TOcrLine& lower = results.GetLines()[1];
    // The classifier of the program reads the words of the upper line but
    // may miss its thin l's.
    ASSERT_EQ(upper.size(), 2u);
    const std::string first(upper[0].Recognized);
    EXPECT_EQ(first.substr(first.size() - 4), "egro");
    EXPECT_EQ(std::string(upper[1].Recognized), "moderato");
    EXPECT_EQ(TextsOf(lower), "poco|a|poco|cresc.");
    for (const TOcrLine* line : {&upper, &lower}) {
        for (std::size_t i = 1; i < line->size(); ++i)
            EXPECT_LT((*line)[i - 1].rect.right, (*line)[i].rect.left);
    }

    ASSERT_EQ(results.GetLineInfos().size(), 2u);
    const TOcrLineInfo& upperInfo = results.GetLineInfos()[0];
    const TOcrLineInfo& lowerInfo = results.GetLineInfos()[1];
    EXPECT_EQ(upperInfo.nLine, upper[0].Line);
    EXPECT_EQ(lowerInfo.nLine, lower[0].Line);
    EXPECT_EQ(upperInfo.GetAnchor(), upper[0].rect.TopLeft());
    EXPECT_EQ(lowerInfo.GetAnchor(), lower[0].rect.TopLeft());
    // 14 points at 300 dpi: capitals about 42 pixels tall.
    EXPECT_NEAR(upperInfo.lineHeight, 42, 4);
    EXPECT_NEAR(lowerInfo.lineHeight, 40, 10);
    EXPECT_LT(upperInfo.rcLine.bottom, lowerInfo.rcLine.top);
}

} // namespace
} // namespace ov
