#include "Recognition/ocr/OcrRecognizer.h"

#include "Recognition/classification/GlyphTestImages.h"
#include "Recognition/ocr/Blob.h"
#include "Recognition/ocr/SVMModelData.h"
#include "Recognition/ocr/SVMTestModels.h"
#include "Recognition/ocr/TextPictures.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::BlankGlyphImage;
using test::CModelBlock;
using test::InkBox;
using test::SNodeModel;

// Feature 0 is the glyph's proportion (10 x height / width); feature 106
// the ink of one of its central zones in percent.
constexpr int kProportion = 0;
constexpr int kCentralInk = 106;

// A leaf that accepts glyphs whose central zone is mostly ink.
SNodeModel AcceptingSolidCentres()
{
    SNodeModel leaf;
    leaf.weights[kCentralInk] = 1.0;
    leaf.rho = 50.0;
    return leaf;
}

struct SRecognizer {
    explicit SRecognizer(std::unique_ptr<CModelBlock> models)
        : block(std::move(models))
        , data(block->Data(), block->Size())
        , recognizer(data)
    {
    }
    std::unique_ptr<CModelBlock> block;
    CSVMModelData data;
    COcrRecognizer recognizer;
};

CImage FilledBox(int width, int height)
{
    CImage image = BlankGlyphImage(width, height);
    InkBox(image, 0, 0, width, height);
    return image;
}

CImage HollowBox(int width, int height)
{
    CImage image = BlankGlyphImage(width, height);
    InkBox(image, 0, 0, width, 2);
    InkBox(image, 0, height - 2, width, 2);
    InkBox(image, 0, 0, 2, height);
    InkBox(image, width - 2, 0, 2, height);
    return image;
}

struct SSmallCase {
    const char* name;
    int width;
    int height;
    bool sparse;
    const char* recognized;
    double score;
    int candidates;
};

TEST(OcrRecognizerTest, SmallAndOversizedGlyphsAreSettledWithoutTheTree)
{
    const SSmallCase cases[] = {
        {"one pixel tall", 10, 1, false, "*", 0.0, 0},
        {"351 wide", 351, 20, false, "*", 0.0, 0},
        {"filled 9 x 9 square", 9, 9, false, ".", 0.25, 1},
        {"dense 20 x 6 bar", 20, 6, false, "-", 0.25, 1},
        {"6 high, neither", 10, 6, true, "*", 0.0, 0},
    };
    for (const SSmallCase& c : cases) {
        SCOPED_TRACE(c.name);
        SRecognizer fixture(test::RoutedModels("a", test::AcceptingLeaf()));
        CImage image = c.sparse ? BlankGlyphImage(c.width, c.height) : FilledBox(c.width, c.height);
        if (c.sparse) {
            InkBox(image, 0, 0, 1, c.height);
            InkBox(image, c.width - 1, 0, 1, c.height);
        }
        TOcrSymbol out;
        int tries = 0;
        const double score =
            fixture.recognizer.RecognizeRect(image, CRect(0, 0, c.width, c.height), out, true, true, tries, 0, 0);
        EXPECT_EQ(std::string(out.Recognized), c.recognized);
        EXPECT_EQ(score, c.score);
        ASSERT_EQ(static_cast<int>(fixture.recognizer.GetCandidates().size()), c.candidates);
        if (std::string(c.recognized) == ".") {
            EXPECT_EQ(std::string(fixture.recognizer.GetCandidates()[0].Alternative), ".");
        }
    }
}

struct STreeCase {
    const char* name;
    const char* code;
    bool accept;
    bool outsideRanges;
    const char* recognized;
    const char* alternative;
    int group;
    double score;
};

TEST(OcrRecognizerTest, TheTreesAnswerBecomesTheSymbol)
{
    const STreeCase cases[] = {
        {"rejected", "_A", false, false, "*", "_A", -1, 0.0},
        {"outside its ranges", "_A", true, true, "*", "_A", -2, 0.0},
        {"a full stop", "sd", true, false, ".", "", 1, 0.25},
        {"a letter", "a", true, false, "a", "", 1, 1.0},
        {"a capital", "_A", true, false, "A", "", 1, 1.0},
    };
    for (const STreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CModelBlock> block =
            test::RoutedModels(c.code, c.accept ? test::AcceptingLeaf() : test::RejectingLeaf());
        if (c.outsideRanges) {
            // Class "A" (index 35) allows no ink at all.
            for (int i = 0; i < kGlyphFeatureCount; ++i)
                block->ranges[std::size_t(2 * 35 + 1) * kGlyphFeatureCount + std::size_t(i)] = 0;
            block->Build();
        }
        SRecognizer fixture(std::move(block));
        const CImage image = HollowBox(20, 20);
        TOcrSymbol out;
        int tries = 0;
        const double score = fixture.recognizer.RecognizeRect(image, CRect(0, 0, 20, 20), out, false, true, tries, 0, 0);
        EXPECT_EQ(std::string(out.Recognized), c.recognized);
        EXPECT_EQ(std::string(out.Alternative), c.alternative);
        EXPECT_EQ(out.Group, c.group);
        EXPECT_EQ(score, c.score);
        EXPECT_EQ(tries, 1);
    }
}

// Models that send tall glyphs (proportion above 15) to the leaf of "a"
// and the others to the leaf of "gs", both accepting; wide ranges.
std::unique_ptr<CModelBlock> TallToAOthersToSharpS()
{
    auto block = std::make_unique<CModelBlock>();
    const std::map<std::string, bool> toA = test::PathTo("a");
    for (const auto& [name, sideA] : test::PathTo("gs")) {
        SNodeModel model;
        model.rho = sideA ? -1.0 : 1.0;
        const auto shared = toA.find(name);
        if (shared != toA.end() && shared->second != sideA) {
            // Where the paths part, the proportion decides.
            model.weights[kProportion] = shared->second ? 1.0 : -1.0;
            model.rho = shared->second ? 15.0 : -15.0;
        }
        block->models[name] = model;
    }
    for (const auto& [name, sideA] : toA) {
        if (block->models.count(name) == 0) {
            SNodeModel model;
            model.rho = sideA ? -1.0 : 1.0;
            block->models[name] = model;
        }
    }
    block->models["CSVMa"] = test::AcceptingLeaf();
    block->models["CSVMgs"] = test::AcceptingLeaf();
    test::WideRanges(*block);
    block->Build();
    return block;
}

TEST(OcrRecognizerTest, TheSharpSIsTakenAsItIsWithoutAnItalicMark)
{
    SRecognizer fixture(TallToAOthersToSharpS());
    TOcrSymbol out;
    int tries = 0;
    // The italic model of zeros calls every accepted letter italic.
    fixture.recognizer.RecognizeRect(HollowBox(20, 40), CRect(0, 0, 20, 40), out, false, true, tries, 0, 0);
    EXPECT_EQ(std::string(out.Recognized), "a");
    EXPECT_EQ(out.iItalic, 1);
    tries = 0;
    const double score =
        fixture.recognizer.RecognizeRect(HollowBox(20, 20), CRect(0, 0, 20, 20), out, false, true, tries, 0, 0);
    EXPECT_EQ(std::string(out.Recognized), "\xA7");
    EXPECT_EQ(out.Group, 1);
    EXPECT_TRUE(out.Alternative.IsEmpty());
    EXPECT_EQ(out.iItalic, 0);
    EXPECT_EQ(score, 1.0);
}

TEST(OcrRecognizerTest, UmlautDotsAndLettersUnderThem)
{
    SRecognizer fixture(test::RoutedModels("o", test::AcceptingLeaf()));
    const CImage image = HollowBox(20, 20);
    TOcrSymbol dots;
    dots.Umlaut = 0;
    EXPECT_EQ(fixture.recognizer.RecognizeBlob(image, CRect(0, 0, 20, 20), dots, true), -1.0);
    EXPECT_TRUE(fixture.recognizer.GetResults().GetSymbols().empty());

    TOcrSymbol letter;
    letter.Umlaut = 5;
    letter.countBlack = 144;
    fixture.recognizer.SetPageImage(nullptr, 100, 200);
    EXPECT_EQ(fixture.recognizer.RecognizeBlob(image, CRect(10, 30, 30, 50), letter, true), 1.0);
    const auto& symbols = fixture.recognizer.GetResults().GetSymbols();
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(std::string(symbols[0].Recognized), "\x9A");
    EXPECT_EQ(symbols[0].rect, CRect(110, 230, 130, 250));
    EXPECT_EQ(symbols[0].countBlack, 144);
}

// A filled 20 x 20 square, a blank column and a hollow 12 x 20 box: the
// whole reads as too wide for the leaf of "a", the square alone as "a",
// the box alone not.
CImage SquareAndBox()
{
    CImage image = BlankGlyphImage(33, 20);
    InkBox(image, 0, 0, 20, 20);
    InkBox(image, 21, 0, 12, 1);
    InkBox(image, 21, 19, 12, 1);
    InkBox(image, 21, 0, 1, 20);
    InkBox(image, 32, 0, 1, 20);
    return image;
}

SNodeModel AcceptingUprightSolids()
{
    SNodeModel leaf;
    leaf.weights[kProportion] = 5.0;
    leaf.weights[kCentralInk] = 1.0;
    leaf.rho = 130.0;
    return leaf;
}

TEST(OcrRecognizerTest, AWideRejectedGlyphIsCutAtItsDeepestValley)
{
    SRecognizer fixture(test::RoutedModels("a", AcceptingUprightSolids()));
    const CImage image = SquareAndBox();
    TOcrSymbol out;
    out.countBlack = 0;
    const double score = fixture.recognizer.RecognizeBlob(image, CRect(0, 0, 33, 20), out, true);
    // The halves' scores weighed by their areas and tries: 1.0 x 400 and
    // 0.0 x 260.
    EXPECT_DOUBLE_EQ(score, 400.0 / 660.0);
    EXPECT_EQ(std::string(out.Recognized), "*");
    const auto& symbols = fixture.recognizer.GetResults().GetSymbols();
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_EQ(std::string(symbols[0].Recognized), "a");
    EXPECT_EQ(symbols[0].rect, CRect(0, 0, 20, 20));
    EXPECT_EQ(symbols[0].Group, 1);
    EXPECT_EQ(std::string(symbols[1].Recognized), "*");
    EXPECT_EQ(symbols[1].rect, CRect(20, 0, 33, 20));
    EXPECT_EQ(symbols[1].Group, -1);
}

TEST(OcrRecognizerTest, HalvesWithoutATryScoreZero)
{
    // Sparse rows at the top left and the bottom right: each half trims to
    // four rows, too flat to read.
    CImage image = BlankGlyphImage(40, 20);
    for (int x : {2, 7, 12, 17})
        InkBox(image, x, 0, 1, 4);
    for (int x : {22, 27, 32, 37})
        InkBox(image, x, 16, 1, 4);
    SRecognizer rejecting(test::RoutedModels("a", test::RejectingLeaf()));
    TOcrSymbol out;
    int tries = 0;
    const double score = rejecting.recognizer.RecognizeRect(image, CRect(0, 0, 40, 20), out, true, true, tries, 0, 0);
    EXPECT_EQ(score, 0.0);
    EXPECT_EQ(tries, 0);
}

TEST(OcrRecognizerTest, ManyWeakTriesKeepOneRejectedItem)
{
    SRecognizer fixture(test::RoutedModels("a", test::RejectingLeaf()));
    const CImage image = FilledBox(120, 20);
    TOcrSymbol out;
    EXPECT_EQ(fixture.recognizer.RecognizeBlob(image, CRect(0, 0, 120, 20), out, true), 0.0);
    const auto& symbols = fixture.recognizer.GetResults().GetSymbols();
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0].Group, -1);
    EXPECT_EQ(out.Group, -1);
}

TEST(OcrRecognizerTest, EqualLeftEdgesKeepTheirFlushOrder)
{
    SRecognizer fixture(test::RoutedModels("a", test::AcceptingLeaf()));
    TOcrSymbol dot;
    fixture.recognizer.RecognizeBlob(FilledBox(9, 9), CRect(5, 40, 14, 49), dot, false);
    TOcrSymbol dash;
    fixture.recognizer.RecognizeBlob(FilledBox(20, 6), CRect(5, 10, 25, 16), dash, false);
    TOcrSymbol earlier;
    fixture.recognizer.RecognizeBlob(FilledBox(9, 9), CRect(1, 70, 10, 79), earlier, false);
    const auto& symbols = fixture.recognizer.GetResults().GetSymbols();
    ASSERT_EQ(symbols.size(), 3u);
    EXPECT_EQ(symbols[0].rect.left, 1);
    EXPECT_EQ(std::string(symbols[1].Recognized), ".");
    EXPECT_EQ(std::string(symbols[2].Recognized), "-");
}

TEST(OcrRecognizerTest, ABlobMissingInkIsRetriedOnThePage)
{
    // The page holds a filled square where the blob has only its outline.
    CImage page = BlankGlyphImage(120, 100);
    InkBox(page, 50, 40, 20, 20);
    SRecognizer fixture(test::RoutedModels("a", AcceptingSolidCentres()));
    fixture.recognizer.SetPageImage(&page, 0, 0);
    const CImage blob = HollowBox(20, 20);
    TOcrSymbol out;
    out.countBlack = COcrRecognizer::CountInk(blob, CRect(0, 0, 20, 20), 0, 0);
    EXPECT_EQ(fixture.recognizer.RecognizeBlob(blob, CRect(50, 40, 70, 60), out, true), 1.0);
    const auto& symbols = fixture.recognizer.GetResults().GetSymbols();
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(std::string(symbols[0].Recognized), "a");
    EXPECT_EQ(symbols[0].Group, 3);
    EXPECT_EQ(symbols[0].countBlack, 400);
}

TEST(OcrRecognizerTest, InkIsCountedInsideTheImageOnly)
{
    const CImage image = FilledBox(10, 10);
    EXPECT_EQ(COcrRecognizer::CountInk(image, CRect(0, 0, 4, 4), 8, 8), 4);
    EXPECT_EQ(COcrRecognizer::CountInk(image, CRect(0, 0, 4, 4), -2, -2), 4);
    EXPECT_EQ(COcrRecognizer::CountInk(image, CRect(0, 0, 4, 4), 20, 0), 0);
    EXPECT_EQ(COcrRecognizer::CountInk(CImage(), CRect(0, 0, 4, 4), 0, 0), 0);
}

TEST(OcrRecognizerTest, LabelsBecomeTheirTexts)
{
    const std::pair<const char*, const char*> cases[] = {{"_A", "A"}, {"sa", "'"}, {"sc", ","}, {"sd", "."},
                                                         {"sm", "-"}, {"st", "="}, {"a", "a"},   {"7", "7"},
                                                         {"s", "s"},  {"sz", "sz"}};
    for (const auto& [code, text] : cases)
        EXPECT_EQ(std::string(LabelToText(code)), text) << code;
}

// The glyphs of the text drawn in DejaVu Sans at 12 pt and 300 dpi, each
// recognised as a blob with the program's models.
std::vector<TOcrSymbol> ReadWithTheProgramsModels(const QString& text, bool italic)
{
    test::STextPiece piece{text, QStringLiteral("DejaVu Sans"), 12.0, 20, 20};
    piece.italic = italic;
    std::unique_ptr<CImage> picture = test::DrawTextBilevel(60 + 60 * text.size(), 120, {piece});
    std::unique_ptr<CImage> cut = test::DrawTextBilevel(60 + 60 * text.size(), 120, {piece});
    COcrRecognizer recognizer(CSVMModelData::Program());
    recognizer.SetPageImage(picture.get(), 0, 0);
    for (const CBlob& blob : ExtractBlobs(*cut)) {
        if (IsTinyBlob(blob))
            continue;
        const CRect box(blob.m_nLeft, blob.m_nTop, blob.m_nLeft + blob.m_nWidth, blob.m_nTop + blob.m_nHeight);
        CImage glyph = picture->GetSubImage(box);
        TOcrSymbol out;
        out.countBlack = COcrRecognizer::CountInk(glyph, CRect(0, 0, blob.m_nWidth, blob.m_nHeight), 0, 0);
        recognizer.RecognizeBlob(glyph, box, out, true);
    }
    return recognizer.GetResults().GetSymbols();
}

TEST(OcrRecognizerTest, TheProgramsModelsReadLettersOfATrainingFont)
{
    for (const char* letter : {"a", "e", "1", "2", "f"}) {
        const std::vector<TOcrSymbol> symbols = ReadWithTheProgramsModels(QString::fromLatin1(letter), false);
        ASSERT_EQ(symbols.size(), 1u) << letter;
        EXPECT_EQ(std::string(symbols[0].Recognized), letter);
    }
    int italic = 0;
    const std::vector<TOcrSymbol> word = ReadWithTheProgramsModels(QStringLiteral("moderato"), true);
    for (const TOcrSymbol& symbol : word)
        italic += symbol.iItalic;
    EXPECT_GT(italic, static_cast<int>(word.size()) / 2);
}

} // namespace
} // namespace ov
