/*
 * Feeds hand-made symbols and network findings to the correction steps and checks what they leave
 * in the symbol list. MergeFindings may replace, reject, join or insert symbols by comparing
 * candidate probabilities with limits per letter; other tests cover the class numbers behind those
 * candidates, the removal of stray punctuation and the second reading of umlauts. The list is
 * changed in place, so each test builds its own symbols, makes the call and then looks at text,
 * Group and box. Symbol texts are Mac Roman bytes, while Tesseract's readings come in as UTF-8.
 */
#include "Recognition/ocr/OcrNetworkCorrection.h"

#include "Recognition/ocr/OcrMacRoman.h"
#include "Recognition/ocr/OcrPage.h"
#include "Recognition/ocr/OcrTestSupport.h"
#include "Recognition/ocr/TextPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ov {
namespace {

// Group defaults to 1, the value MergeFindings also gives a symbol it has joined or inserted. The
// threshold cases pass -1 for a rejected symbol, 3 for one accepted on the page image and 4 for a
// confirmed piece, since the group decides which rule applies.
TOcrSymbol Read(const char* text, const CRect& rect, int group = 1)
{
    TOcrSymbol symbol;
    symbol.Recognized = text;
    symbol.rect = rect;
    symbol.Group = group;
    return symbol;
}

// A finding of the box whose candidates are given best first as
// (character, confidence); a flag on the best one.
std::shared_ptr<tarvix::ComplexSymbolData> Finding(const CRect& box,
                                                   const std::vector<std::pair<char, float>>& candidates,
                                                   std::uint32_t flags = 0)
{
    // A finding holds origin and size instead of edges: CRect(10, 10, 30, 40) becomes x 10, y 10,
    // width 20, height 30.
    auto finding = std::make_shared<tarvix::ComplexSymbolData>();
    finding->x = box.left;
    finding->y = box.top;
    finding->width = box.Width();
    finding->height = box.Height();
    for (const auto& [c, confidence] : candidates) {
        tarvix::SymbolCandidate candidate;
        // The length of 1 is needed because c is a lone char with no terminator behind it.
        candidate.code = TextToClass(CString(&c, 1));
        candidate.probability = confidence;
        finding->candidates.push_back(candidate);
    }
    // front() on an empty vector is undefined, so a finding without candidates drops the flags.
    if (!finding->candidates.empty())
        finding->candidates.front().flags = flags;
    return finding;
}

// The separator puts number, order and text of the symbols into one comparison: three symbols give
// "a|i|b", an empty list gives an empty string.
std::string Texts(const std::vector<TOcrSymbol>& symbols)
{
    std::string texts;
    for (const TOcrSymbol& symbol : symbols)
        texts += (texts.empty() ? "" : "|") + std::string(symbol.Recognized);
    return texts;
}

TEST(OcrNetworkCorrectionTest, ClassesAndTexts)
{
    // The numbers 96 and -1 lie outside the classes and give an empty text, while class 0 answers
    // "X".
    const std::pair<int, const char*> classes[] = {{62, "]"}, {94, "}"}, {0, "X"}, {17, "0"},
                                                   {34, "A"}, {66, "a"}, {96, ""},  {-1, ""}};
    for (const auto& [textClass, text] : classes)
        EXPECT_EQ(std::string(ClassToText(textClass)), text) << textClass;
    // The single characters with a class of their own sit 31 below their ASCII code: "a" is 97 -
    // 31 = 66 and "7" is 55 - 31 = 24. By that sum "#" would be 4, but 4 belongs to the name "sh",
    // so "#" gives 0 like other unknown texts. "_A" shares class 34 with the plain capital.
    const std::pair<const char*, int> texts[] = {{"sh", 4},  {"a", 66}, {"Z", 59}, {"7", 24}, {"_A", 34},
                                                 {".", 15},  {"_", 64}, {"\"", 3}, {"sz", 0}, {"#", 0},
                                                 {"", 0},    {"abc", 0}, {"st", 30}, {"sd", 15}};
    for (const auto& [text, textClass] : texts)
        EXPECT_EQ(TextToClass(text), textClass) << text;
    EXPECT_TRUE(IsDigitClass(24));
    EXPECT_FALSE(IsDigitClass(34));
    // 91 is "z" (122 - 31), the last small letter. 64 is the underscore, which lies between the
    // capitals, 34 to 59, and the small letters from 66.
    EXPECT_TRUE(IsLetterOrDigitClass(91));
    EXPECT_FALSE(IsLetterOrDigitClass(64));
}

TEST(OcrNetworkCorrectionTest, AnUnsureFindingRejectsARecognisedSymbol)
{
    std::vector<TOcrSymbol> symbols = {Read("c", CRect(10, 10, 30, 40))};
    // 0.02 is below the reject value of 0.03 that the threshold test expects for "e". The old
    // reading moves to Alternative, where a later finding of the same letter can confirm it at a
    // lower limit.
    MergeFindings({Finding(CRect(10, 10, 30, 40), {{'e', 0.02f}})}, symbols);
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(std::string(symbols[0].Recognized), "*");
    EXPECT_EQ(std::string(symbols[0].Alternative), "c");
    EXPECT_EQ(symbols[0].Group, -1);
}

TEST(OcrNetworkCorrectionTest, AConfidentLetterTakesThePiecesOfItsBox)
{
    const std::vector<TOcrSymbol> pieces = {Read("a", CRect(0, 10, 20, 40)), Read("i", CRect(30, 16, 36, 40)),
                                            Read(".", CRect(30, 8, 36, 13)), Read("b", CRect(50, 4, 70, 40))};
    // One pixel wider on each side than the "i" and its dot together, and clear of "a" and "b".
    const CRect box(29, 7, 37, 41);

    std::vector<TOcrSymbol> symbols = pieces;
    MergeFindings({Finding(box, {{'i', 0.95f}})}, symbols);
    ASSERT_EQ(Texts(symbols), "a|i|b");
    EXPECT_EQ(symbols[1].Group, 1);
    // The joined symbol takes the finding's box, not the union of its pieces, which would be (30,
    // 8, 36, 40).
    EXPECT_EQ(symbols[1].rect, box);

    // Too unsure to search on: both stay as they were.
    symbols = pieces;
    MergeFindings({Finding(box, {{'i', 0.15f}})}, symbols);
    EXPECT_EQ(Texts(symbols), "a|i|.|b");
    EXPECT_EQ(symbols[1].rect, pieces[1].rect);
}

TEST(OcrNetworkCorrectionTest, AnUnmatchedLetterWithUmlautDotsIsInserted)
{
    std::vector<TOcrSymbol> symbols = {Read("a", CRect(0, 10, 20, 40)), Read("b", CRect(100, 4, 120, 40))};
    // Marks "a", so that the last check can tell where the inserted symbol got its line from.
    symbols[0].Line = 3;
    MergeFindings({Finding(CRect(40, 5, 60, 40), {{'u', 0.9f}}, tarvix::kDiaeresisFlag)}, symbols);
    ASSERT_EQ(symbols.size(), 3u);
    // The flag turns the plain "u" into the single Mac Roman byte for ü; its UTF-8 form has two
    // bytes.
    EXPECT_EQ(std::string(symbols[1].Recognized), "\x9F");
    EXPECT_EQ(std::string(MacRomanToUtf8(symbols[1].Recognized)), "\xC3\xBC");
    EXPECT_EQ(symbols[1].Umlaut, 1);
    EXPECT_EQ(symbols[1].Group, 1);
    EXPECT_EQ(symbols[1].rect, CRect(40, 5, 60, 40));
    // The rest of the inserted symbol comes from the last symbol matched.
    EXPECT_EQ(symbols[1].Line, 3);
}

// One symbol, the candidates of the one finding laid over it, and the text expected after merging.
// Where that text equals the symbol's own, the finding must have no effect on it.
struct SThresholdCase {
    const char* name;
    TOcrSymbol symbol;
    std::vector<std::pair<char, float>> candidates;
    const char* becomes;
};

TEST(OcrNetworkCorrectionTest, ThresholdsAreMetOnlyBeyondTheirValues)
{
    const CRect box(10, 10, 30, 40);
    TOcrSymbol rejected = Read("*", box, -1);
    // Remembers "a" as the reading that was rejected. A finding of that same letter then needs
    // just over 0.31 instead of 0.87, and the 0.5 for "o" beside it does not block it.
    TOcrSymbol readAsA = rejected;
    readAsA.Alternative = "a";
    // The limits themselves do not pass: 0.87 leaves "*" and 0.88 gives "x". A runner-up exactly
    // at its limit, 0.0007 for a recognised symbol or 0.02 for a rejected one, already prevents
    // the change. "#" has class 0, so even 0.95 leaves the symbol rejected.
    const SThresholdCase cases[] = {
        {"recognised: best at its limit", Read("k", box), {{'x', 0.9999f}}, "k"},
        {"recognised: best over it", Read("k", box), {{'x', 1.0f}}, "x"},
        {"recognised: runner-up at its limit", Read("k", box), {{'x', 1.0f}, {'k', 0.0007f}}, "k"},
        {"recognised, same letter: case kept", Read("K", box), {{'k', 1.0f}}, "K"},
        {"rejected: best at its limit", rejected, {{'x', 0.87f}}, "*"},
        {"rejected: best over it", rejected, {{'x', 0.88f}}, "x"},
        {"rejected: runner-up at its limit", rejected, {{'x', 0.9f}, {'k', 0.02f}}, "*"},
        {"rejected as this letter: at its limit", readAsA, {{'a', 0.31f}, {'o', 0.5f}}, "*"},
        {"rejected as this letter: over it", readAsA, {{'a', 0.32f}, {'o', 0.5f}}, "a"},
        {"rejected: a sign", rejected, {{'?', 0.95f}}, "?"},
        {"rejected: an underscore reads as a hyphen", rejected, {{'_', 0.95f}}, "-"},
        {"rejected: a class of no letter or sign", rejected, {{'#', 0.95f}}, "*"},
        {"confirmed piece", Read("l", box, 4), {{'I', 0.5f}}, "I"},
        {"accepted on the page image", Read("l", box, 3), {{'I', 1.0f}}, "l"},
    };
    for (const SThresholdCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TOcrSymbol> symbols = {c.symbol};
        // One pixel inside the symbol's box on every side, so the match does not rest on equal
        // boxes.
        auto finding = Finding(CRect(11, 11, 29, 39), c.candidates);
        MergeFindings({finding}, symbols);
        ASSERT_EQ(symbols.size(), 1u);
        EXPECT_EQ(std::string(symbols[0].Recognized), c.becomes);
    }

    // Unmatched findings are added only above 0.44.
    for (const float confidence : {0.44f, 0.4401f}) {
        std::vector<TOcrSymbol> symbols = {Read("a", box)};
        MergeFindings({Finding(CRect(100, 10, 120, 40), {{'x', confidence}})}, symbols);
        EXPECT_EQ(symbols.size(), confidence > 0.44f ? 2u : 1u) << confidence;
    }
    // Limits differ by letter: 0.2529 is enough to pass for "i", while the cases above that put
    // "x" over "k" need more than 0.9999.
    EXPECT_EQ(ThresholdsOf(TextToClass("e")).reject, 0.03f);
    EXPECT_EQ(ThresholdsOf(TextToClass("g")).rejectedRunnerUp, 0.24f);
    EXPECT_EQ(ThresholdsOf(TextToClass("i")).recognisedBest, 0.2529f);
}

TEST(OcrNetworkCorrectionTest, FindingsAreSortedByXThenY)
{
    // Two findings share x 10, so y decides between them: 20 comes before 90, and x 30 goes last.
    TOcrFindings findings = {Finding(CRect(30, 50, 40, 60), {{'a', 1.0f}}),
                             Finding(CRect(10, 90, 20, 99), {{'b', 1.0f}}),
                             Finding(CRect(10, 20, 20, 30), {{'c', 1.0f}})};
    SortFindings(findings);
    EXPECT_EQ(findings[0]->y, 20);
    EXPECT_EQ(findings[1]->y, 90);
    EXPECT_EQ(findings[2]->x, 30);
    // With no symbols to start from, even findings of confidence 1.0 insert nothing.
    std::vector<TOcrSymbol> none;
    MergeFindings(findings, none);
    EXPECT_TRUE(none.empty());
}

TEST(OcrNetworkCorrectionTest, StrayDotsAndCommasThatTouchGo)
{
    struct SCase {
        const char* name;
        TOcrSymbol neighbour;
        TOcrSymbol mark;
        bool removed;
    };
    // A mark goes when it is a period or comma, has Group 1 and overlaps its neighbour. The comma
    // spans 280 to 286: a neighbour reaching 300 removes it, one ending at 270 does not. Group 2
    // or a letter in the same place stays.
    const SCase cases[] = {
        {"a comma in a wide neighbour to its left", Read("m", CRect(0, 0, 300, 40)), Read(",", CRect(280, 30, 286, 45)),
         true},
        {"a comma clear of it", Read("m", CRect(0, 0, 270, 40)), Read(",", CRect(280, 30, 286, 45)), false},
        {"a period over a neighbour to its right", Read("h", CRect(282, 0, 300, 40)),
         Read(".", CRect(280, 30, 286, 36)), true},
        {"a comma not accepted at once", Read("m", CRect(0, 0, 300, 40)), Read(",", CRect(280, 30, 286, 45), 2),
         false},
        {"a letter", Read("m", CRect(0, 0, 300, 40)), Read("i", CRect(280, 30, 286, 45)), false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Ordered by left edge, as the recogniser leaves them.
        std::vector<TOcrSymbol> symbols = {c.neighbour, c.mark};
        // Applies to the period, whose left edge at 280 comes before the "h" at 282.
        if (c.mark.rect.left < c.neighbour.rect.left)
            std::swap(symbols[0], symbols[1]);
        RemoveStrayPunctuation(symbols);
        EXPECT_EQ(symbols.size(), c.removed ? 1u : 2u);
    }
}

TEST(OcrNetworkCorrectionTest, TesseractsReadingsOfUmlauts)
{
    // UTF-8 goes in and one Mac Roman byte comes out. Look-alikes count as umlauts too, such as
    // "&" for ä, "Q" for ö and the pound sign for ü; a text without an entry, like "x", passes
    // through unchanged.
    const std::pair<const char*, const char*> readings[] = {
        {"&", "\x8A"}, {"a", "\x8A"}, {"Q", "\x9A"}, {"U", "\x86"}, {"m", "\x9F"},
        {"\xC2\xA3", "\x9F"}, {"B", "\xA7"}, {"\xC3\xB6", "\x9A"}, {"x", "x"},
    };
    for (const auto& [tesseract, byte] : readings)
        EXPECT_EQ(std::string(UmlautFromTesseract(tesseract)), byte) << tesseract;

    struct SCase {
        const char* name;
        std::vector<const char*> read;
        const char* becomes;
    };
    const SCase cases[] = {
        {"one different symbol", {"&"}, "\x8A"},
        {"one sharp s", {"B"}, "\xA7"},
        {"the same letter", {"\xC3\xA4"}, "\x8A"},
        {"two symbols", {"a", "e"}, "\x8A"},
        {"none", {}, "\x8A"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Group 2 and the filled Alternative are the opposite of what a change leaves behind, so
        // the checks below hold only if the return value, Group and Alternative agree.
        TOcrSymbol symbol = Read("\x8A", CRect(0, 0, 20, 30), 2);
        symbol.Alternative = "x";
        std::vector<TOcrSymbol> read;
        for (const char* text : c.read)
            read.push_back(Read(text, CRect(0, 0, 20, 30)));
        const bool changed = TakeUmlautReading(symbol, read);
        EXPECT_EQ(std::string(symbol.Recognized), c.becomes);
        EXPECT_EQ(changed, symbol.Group == 1);
        EXPECT_EQ(changed, symbol.Alternative.IsEmpty());
    }
}

TEST(OcrNetworkCorrectionTest, TesseractReadsADrawnUmlautAgain)
{
    const QImage grey = test::DrawTextGrey(300, 200, {{QStringLiteral("\u00E4"), "DejaVu Sans", 20, 100, 40}});
    const OVPix picture = test::PixOf(grey);
    SOcrPictures pictures;
    pictures.pOcrPicture = picture.Get();
    // The letter's box as the recogniser would have it, read as ö.
    int left = grey.width();
    int top = grey.height();
    int right = 0;
    int bottom = 0;
    // Grows the box around the pixels darker than 128. The edges start inverted, so the first dark
    // pixel sets all four, and right and bottom lie one past the last pixel: a single one at x 100
    // gives 100 to 101, width 1.
    for (int y = 0; y < grey.height(); ++y) {
        for (int x = 0; x < grey.width(); ++x) {
            if (qGray(grey.pixel(x, y)) < 128) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    // The drawn letter is ä but the symbol says ö, so the right byte can come only from reading
    // the picture again. The "k" is no umlaut and must be passed over.
    std::vector<TOcrSymbol> symbols = {Read("\x9A", CRect(left, top, right, bottom)), Read("k", CRect(0, 0, 5, 5))};
    CheckUmlauts(pictures, symbols);
    EXPECT_EQ(std::string(symbols[0].Recognized), "\x8A");
    EXPECT_EQ(std::string(symbols[1].Recognized), "k");
}

} // namespace
} // namespace ov
