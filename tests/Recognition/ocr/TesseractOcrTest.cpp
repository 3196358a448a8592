/*
 * Runs the Tesseract-backed engine on pages drawn in memory and checks the words, symbols and line
 * records it collects. A page is drawn, an engine is created, one or more rectangles are read, and
 * the results are then looked up by text. Results gather in the engine from call to call, so tests
 * that need a clean start make a new one. Positions are compared with tolerances because glyph
 * edges differ from the drawing origin. The tests need installed language data and the named
 * fonts, except where the data folder is deliberately wrong.
 */
#include "Recognition/ocr/TesseractOcr.h"

#include "Recognition/ocr/OcrTestSupport.h"
#include "Recognition/ocr/RecognitionAPI.h"
#include "Recognition/ocr/TextPictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::STextPiece;

constexpr int kPageWidth = 1400;
constexpr int kPageHeight = 700;

// A page of the text pieces at 300 dpi as the engine reads it.
struct STextPage {
    explicit STextPage(const std::vector<STextPiece>& pieces)
        : picture(test::PixOf(test::DrawTextGrey(kPageWidth, kPageHeight, pieces)))
    {
        // The pictures only borrow the pointer that `picture` owns, so the page must outlive each
        // engine call that uses it.
        pictures.pOcrPicture = picture.Get();
    }
    OVPix picture;
    SOcrPictures pictures;
};

std::unique_ptr<CTesseractOcr> NewEngine(bool defaultMode = true)
{
    return std::make_unique<CTesseractOcr>(CTextOcr::GetTesseractDataFolder(), nullptr, defaultMode);
}

// Gives the first exact match, or null when there is none, so callers assert before they read it.
// The pointer leads into the engine's own results and must not be used once the engine is gone.
const TOcrSymbol* FindWord(const CTextOcr& engine, const char* text)
{
    for (const TOcrLine& line : engine.GetLineResults()) {
        for (const TOcrSymbol& word : line) {
            if (std::string(word.Recognized) == text)
                return &word;
        }
    }
    return nullptr;
}

// Joins the symbols without separators, so two words come out as one string such as
// "Allegrocresc.".
std::string SymbolTexts(const CTextOcr& engine)
{
    std::string texts;
    for (const TOcrSymbol& symbol : engine.GetSymbolResults())
        texts += symbol.Recognized;
    return texts;
}

TEST(TesseractOcrTest, WordsComeInPageCoordinatesLineByLine)
{
    const STextPage page({{"Allegro", "Liberation Serif", 14, 120, 80}, {"cresc.", "DejaVu Sans", 14, 160, 300}});
    const auto engine = NewEngine();
    engine->RecognizeRegion(page.pictures, CRect(50, 40, 900, 450));
    const TOcrSymbol* allegro = FindWord(*engine, "Allegro");
    const TOcrSymbol* cresc = FindWord(*engine, "cresc.");
    ASSERT_NE(allegro, nullptr) << engine->Dump();
    ASSERT_NE(cresc, nullptr) << engine->Dump();
    // The word was drawn at x 120 and the region starts at 50. A position relative to the region
    // would be about 70 and fail here.
    EXPECT_NEAR(allegro->rect.left, 120, 8);
    EXPECT_GE(allegro->rect.top, 80);
    // 14 points at 300 dpi are 58 pixels, so 90 leaves room for the line box above and below the
    // glyphs.
    EXPECT_LT(allegro->rect.bottom, 80 + 90);
    EXPECT_NEAR(cresc->rect.left, 160, 8);
    EXPECT_GE(cresc->rect.top, 300);
    EXPECT_EQ(allegro->Line, 1);
    EXPECT_EQ(cresc->Line, 2);
    EXPECT_EQ(allegro->Group, 1);
    EXPECT_EQ(allegro->countBlack, 0);
    EXPECT_EQ(SymbolTexts(*engine), "Allegrocresc.");
    ASSERT_EQ(engine->GetLinesInfo().size(), 2u);
    EXPECT_EQ(engine->GetLinesInfo()[1].nLine, 2);
    // The full stop counts as a character: five letters and the stop make 6.
    EXPECT_EQ(engine->GetLinesInfo()[1].nChar, 6);
    EXPECT_EQ(engine->GetSymbolResults()[0].sLine, 101);
    EXPECT_EQ(engine->GetSymbolResults().back().Line, 2);
}

TEST(TesseractOcrTest, WordsSharingTheirMiddlesFormOneLineAndALineBelowIsLineTwo)
{
    // The first two tops differ by 6 pixels, far less than the text height, so the words share a
    // line despite the wide gap between them. The third lies 174 pixels or more lower.
    const STextPage page({{"Allegro", "Liberation Serif", 14, 100, 80},
                          {"moderato", "Liberation Serif", 14, 900, 86},
                          {"dolce", "DejaVu Sans", 14, 300, 260}});
    const auto engine = NewEngine();
    engine->RecognizeRegion(page.pictures, CRect(20, 20, 1300, 400));
    const TOcrSymbol* allegro = FindWord(*engine, "Allegro");
    const TOcrSymbol* moderato = FindWord(*engine, "moderato");
    const TOcrSymbol* dolce = FindWord(*engine, "dolce");
    ASSERT_TRUE(allegro != nullptr && moderato != nullptr && dolce != nullptr) << engine->Dump();
    EXPECT_EQ(allegro->Line, 1);
    EXPECT_EQ(moderato->Line, 1);
    EXPECT_EQ(dolce->Line, 2);
    EXPECT_EQ(engine->GetLineResults().size(), 2u);
}

TEST(TesseractOcrTest, ASecondRegionsLinesFollowTheFirsts)
{
    const STextPage page({{"Allegro", "Liberation Serif", 14, 120, 80}, {"cresc.", "DejaVu Sans", 14, 160, 400}});
    const auto engine = NewEngine();
    engine->RecognizeRegion(page.pictures, CRect(50, 40, 900, 250));
    // The same engine reads the second rectangle, so its numbering must continue at 2 instead of
    // starting again at 1.
    engine->RecognizeRegion(page.pictures, CRect(50, 350, 900, 600));
    const TOcrSymbol* cresc = FindWord(*engine, "cresc.");
    ASSERT_NE(cresc, nullptr) << engine->Dump();
    EXPECT_EQ(cresc->Line, 2);
    EXPECT_EQ(engine->GetSymbolResults().back().sLine, 102);
    EXPECT_EQ(engine->GetLinesInfo().back().nLine, 2);
}

TEST(TesseractOcrTest, ARectangleAtThePagesCornerIsPaddedWithWhite)
{
    const STextPage page({{"Allegro", "Liberation Serif", 14, 4, 2}});
    const auto engine = NewEngine();
    // The text starts 4 pixels from the left edge and 2 from the top, so there is hardly any paper
    // around it. The reported position must not include the added padding.
    engine->RecognizeRegion(page.pictures, CRect(0, 0, 500, 120));
    const TOcrSymbol* allegro = FindWord(*engine, "Allegro");
    ASSERT_NE(allegro, nullptr) << engine->Dump();
    EXPECT_NEAR(allegro->rect.left, 4, 6);
    EXPECT_GE(allegro->rect.top, 0);
    EXPECT_LT(allegro->rect.top, 40);
}

TEST(TesseractOcrTest, ShortTextsAndNumbers)
{
    const STextPage page({{"12", "DejaVu Sans", 14, 100, 100}, {"K", "DejaVu Sans", 14, 400, 100}});
    const CRect number(90, 90, 200, 170);
    const CRect letter(390, 90, 460, 170);
    auto engine = NewEngine();
    engine->RecognizeShortText(page.pictures, number);
    EXPECT_EQ(SymbolTexts(*engine), "12");
    // Symbols are single characters, so "12" yields two, ordered from left to right.
    ASSERT_EQ(engine->GetSymbolResults().size(), 2u);
    EXPECT_LT(engine->GetSymbolResults()[0].rect.left, engine->GetSymbolResults()[1].rect.left);
    // The expected answer for the picture of "12" is 1, while -1 reports that no number was read.
    // Each call gets a new engine so that earlier symbols cannot influence it.
    EXPECT_EQ(NewEngine()->ReadNumber(page.pictures, number), 1);
    EXPECT_EQ(NewEngine()->ReadNumber(page.pictures, letter), -1);
    // Left and right are both 100, so the rectangle has no width and there is nothing to read.
    EXPECT_EQ(NewEngine()->ReadNumber(page.pictures, CRect(100, 100, 100, 150)), -1);
    engine = NewEngine();
    engine->RecognizeShortText(page.pictures, CRect());
    EXPECT_TRUE(engine->GetSymbolResults().empty());
}

TEST(TesseractOcrTest, TheLegacyModeWarnsOnceAndReadsInTheDefaultMode)
{
    const STextPage page({{"Allegro", "Liberation Serif", 14, 120, 80}});
    test::COcrLogCapture log;
    const auto engine = NewEngine(false);
    EXPECT_EQ(log.Count("legacy"), 1);
    engine->RecognizeRegion(page.pictures, CRect(50, 40, 900, 250));
    EXPECT_NE(FindWord(*engine, "Allegro"), nullptr) << engine->Dump();
    // The count is still 1 after reading, so the warning belongs to the construction and is not
    // repeated for each region.
    EXPECT_EQ(log.Count("legacy"), 1);
}

TEST(TesseractOcrTest, WithoutLanguageDataNothingIsFound)
{
    const STextPage page({{"Allegro", "Liberation Serif", 14, 120, 80}});
    test::COcrLogCapture log;
    // Construction must succeed without the data and log the folder once. Each reading call
    // afterwards has to return quietly with no results.
    CTesseractOcr engine("/nonexistent/tesseract", nullptr, true);
    EXPECT_EQ(log.Count("/nonexistent/tesseract"), 1);
    engine.RecognizeRegion(page.pictures, CRect(50, 40, 900, 250));
    engine.RecognizeShortText(page.pictures, CRect(50, 40, 900, 250));
    EXPECT_EQ(engine.ReadNumber(page.pictures, CRect(50, 40, 900, 250)), -1);
    engine.RecognizeRegions(page.pictures, {{{10, {100, 120}}}}, nullptr);
    EXPECT_TRUE(engine.GetSymbolResults().empty());
    EXPECT_TRUE(engine.GetLineResults().empty());
}

TEST(TesseractOcrTest, TextBandsLieAroundAndBetweenTheStaves)
{
    // A staff is a list of columns, each an x with the y of its five lines from top to bottom. The
    // two columns differ by 4 pixels in height to imitate slanted staves.
    const std::vector<TOcrStaff> staves = {
        {{100, {200, 210, 220, 230, 240}}, {1200, {204, 214, 224, 234, 244}}},
        {},  // a staff without columns is left out
        {{90, {400, 410, 420, 430, 440}}, {1300, {396, 406, 416, 426, 436}}},
    };
    const std::vector<CRect> bands = CTesseractOcr::BuildTextBands(kPageWidth, kPageHeight, staves);
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_EQ(bands[0], CRect(0, 0, kPageWidth, 204));
    // The band between the staves spans both: left is the smaller of 100 and 90, right the larger
    // of 1200 and 1300. It runs from 240, the higher bottom line end above, to 400, the lower top
    // line end below.
    EXPECT_EQ(bands[1], CRect(90, 240, 1300, 400));
    EXPECT_EQ(bands[2], CRect(0, 440, kPageWidth, kPageHeight));
    EXPECT_TRUE(CTesseractOcr::BuildTextBands(kPageWidth, kPageHeight, {}).empty());

    const STextPage page({{"Allegro", "Liberation Serif", 14, 120, 60}});
    const auto engine = NewEngine();
    engine->RecognizeRegions(page.pictures, staves, nullptr);
    const std::string dump = engine->Dump();
    // The dump prints left, top, width and height, so the middle band shows 1300 - 90 = 1210 and
    // 400 - 240 = 160. Searching backwards from position 0 can only match at the start, which
    // makes this a prefix test.
    EXPECT_EQ(dump.rfind("Rectognition rectangles[3]:\nrect: [0 0 1400 204]\nrect: [90 240 1210 160]\n"
                         "rect: [0 440 1400 260]\nLines info[1]:\n",
                         0),
              0u)
        << dump;
    EXPECT_NE(FindWord(*engine, "Allegro"), nullptr) << dump;
}

} // namespace
} // namespace ov
