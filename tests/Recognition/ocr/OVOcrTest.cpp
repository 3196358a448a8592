#include "Recognition/ocr/OVOcr.h"

#include "ImageEditor/Records/Image.h"
#include "Mac/MacMFC/GDI/GdiTypes.h"
#include "Recognition/RecordingBuilder.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/networks/Tarvix.h"
#include "Recognition/ocr/OcrTestSupport.h"
#include "Recognition/ocr/SVMModelData.h"
#include "Recognition/ocr/SVMTestModels.h"
#include "Recognition/ocr/TextPictures.h"
#include "Score/Progress.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::STextPiece;

// Distance in pixels between the tops of neighbouring staff lines. Five lines span four spaces, so
// a staff whose top is 350 has its last line at 350 + 4 * 15 = 410.
constexpr int kStaffSpace = 15;

// A page drawn in a free font with staves of five lines (from x 100 to
// 1300) whose top lines are given, as the page recogniser hands it over:
// packed bitmap, image record and OCR picture.
struct SDrawnPage {
    // Order matters: the staves must be in the grey picture before it is packed, and packed must
    // be filled before Bitmap() is called, since that pointer leads into the vector's buffer.
    SDrawnPage(int width, int height, const std::vector<STextPiece>& pieces, const std::vector<int>& staffTops)
        : grey(test::DrawTextGrey(width, height, pieces))
    {
        for (const int top : staffTops) {
            for (int line = 0; line < 5; ++line) {
                for (int x = 100; x < 1300; ++x) {
                    // Each staff line is two pixels thick, and the row noted in lines below is the
                    // upper one.
                    grey.setPixel(x, top + kStaffSpace * line, 0);
                    grey.setPixel(x, top + kStaffSpace * line + 1, 0);
                }
            }
            std::vector<std::int32_t> lines;
            for (int line = 0; line < 5; ++line)
                lines.push_back(top + kStaffSpace * line);
            // Both ends carry the same rows, so the staff is level. The right end is 1299 because
            // the drawing loop stops before 1300.
            staves.push_back({{100, lines}, {1299, lines}});
        }
        packed = test::PackedPageOf(grey);
        picture = test::PixOf(grey);
        image = std::make_unique<CImage>(Bitmap());
        // These are borrowed pointers into packed, image and picture. Whoever assigns packed again
        // must take pBitmap again as well, because the vector may move to another buffer.
        pictures.pBitmap = Bitmap();
        pictures.pPage = image->GetRecord();
        pictures.pOcrPicture = picture.Get();
    }
    const tagBITMAPINFOHEADER* Bitmap() const
    {
        return reinterpret_cast<const tagBITMAPINFOHEADER*>(packed.data());
    }

    QImage grey;
    std::vector<TOcrStaff> staves;
    std::vector<std::uint8_t> packed;
    OVPix picture;
    std::unique_ptr<CImage> image;
    SOcrPictures pictures;
};

// Text for failure messages: a blank follows each word and "/ " closes each line, so a one-staff
// page gives "Allegro / cresc. mäßig / ".
std::string Words(const CTextOcr& engine)
{
    std::string words;
    for (const TOcrLine& line : engine.GetLineResults()) {
        for (const TOcrSymbol& word : line)
            words += std::string(word.Recognized) + " ";
        words += "/ ";
    }
    return words;
}

// A font the character classifier was trained on.
const QString kFont = QStringLiteral("DejaVu Serif");

// The network's text recogniser and character classifier as the test sets
// them: every band asked is logged, and the findings listed for a band are
// appended when it is asked.
class CTextNetwork final : public tarvix::Tarvix {
public:
    // The asked rectangle is logged as left, top, right and bottom, so that it compares directly
    // with the engine's bands. A finding belongs to the band that holds its top row; the lower
    // limit is exclusive, so bands that touch never both return it.
    void RecognizeText(const tarvix::Rect& rect, std::vector<std::shared_ptr<tarvix::ComplexSymbolData>>& results,
                       int candidateCount) override
    {
        m_asked.push_back(CRect(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height));
        m_candidateCounts.push_back(candidateCount);
        for (const auto& finding : m_findings) {
            if (finding->y >= rect.y && finding->y < rect.y + rect.height)
                results.push_back(finding);
        }
    }
    // Gives the same code and confidence for whatever place is asked, with the asked rectangle
    // filled in as the symbol's position.
    std::shared_ptr<tarvix::SymbolData> RecognizeCharacter(const tarvix::Rect& rect) override
    {
        auto answer = std::make_shared<tarvix::SymbolData>(m_character);
        answer->x = rect.x;
        answer->y = rect.y;
        answer->width = rect.width;
        answer->height = rect.height;
        return answer;
    }

    std::vector<std::shared_ptr<tarvix::ComplexSymbolData>> m_findings;
    tarvix::SymbolData m_character;
    std::vector<CRect> m_asked;
    std::vector<int> m_candidateCounts;
};

// Counts the steps of the ranges opened.
class CCountingProgress final : public IProgress {
public:
    void PushRange(int steps) override { m_ranges.push_back(steps); }
    // Adds up the steps of all ranges together, so the sum can be held against m_ranges only while
    // a single range is opened.
    double Step(int steps) override
    {
        m_steps += steps;
        return 0.0;
    }
    void PopRange() override { ++m_closed; }
    bool IsCancelled() const override { return false; }

    std::vector<int> m_ranges;
    int m_steps = 0;
    int m_closed = 0;
};

// Flattens the lines into one list. Line breaks are lost, so a test that cares about them checks
// the number of lines separately.
std::vector<std::string> WordsOf(const CTextOcr& engine)
{
    std::vector<std::string> words;
    for (const TOcrLine& line : engine.GetLineResults()) {
        for (const TOcrSymbol& word : line)
            words.push_back(std::string(word.Recognized));
    }
    return words;
}

// Returns the first match in line order, or null. The pointer leads into the engine's own results
// and is good only until these change.
const TOcrSymbol* FindWord(const CTextOcr& engine, const std::string& text)
{
    for (const TOcrLine& line : engine.GetLineResults()) {
        for (const TOcrSymbol& word : line) {
            if (std::string(word.Recognized) == text)
                return &word;
        }
    }
    return nullptr;
}

// The UTF-8 bytes of "mäßig". The escape \x9F ends where it should because the following i is no
// hexadecimal digit.
const std::string kMaessig = "m\xC3\xA4\xC3\x9Fig";

// One staff with its top line at 350: "Allegro" above it, "cresc." and
// "mäßig" below.
SDrawnPage OneStaffPage()
{
    // The staff's lines lie at 350 to 410, which leaves a band above row 350 and one below row
    // 410. The two lower words share their drawing height and so form one line.
    return SDrawnPage(1400, 800,
                      {{"Allegro", kFont, 14, 120, 150},
                       {"cresc.", kFont, 14, 300, 480, true},
                       {QString::fromStdString(kMaessig), kFont, 14, 700, 480}},
                      {350});
}

// The page is 2000 by 3000 and the image 1500 by 2800; the sizes differ so that the expected
// rectangles show which of them limits a band. The upper band keeps the page's width, the lower
// one ends at the image's edges.
TEST(OVOcrTest, TextBandsAroundTheStaves)
{
    const std::vector<std::int32_t> upper = {100, 115, 130, 145, 160};
    const std::vector<std::int32_t> middle = {400, 415, 430, 445, 460};
    const std::vector<std::int32_t> lower = {700, 715, 730, 745, 760};
    const std::vector<CRect> one =
        COVOcr::BuildTextBands(2000, 3000, 1500, 2800, {{{100, upper}, {1400, upper}}});
    // Above the staff as far as the page goes; below it, cut to the image.
    EXPECT_EQ(one, std::vector<CRect>({CRect(0, 0, 2000, 100), CRect(0, 160, 1500, 2800)}));

    // A slanted middle staff: the lower of its ends' tops, the higher of
    // its bottoms.
    const std::vector<std::int32_t> slanted = {410, 425, 440, 455, 470};
    // The middle staff's tops are 400 and 410 and its bottoms 460 and 470; the smaller value
    // counts in both pairs. The inner bands run from 0 to 1800, because this staff reaches further
    // out than its neighbours and its left end of -5 is raised to 0.
    const std::vector<CRect> three = COVOcr::BuildTextBands(
        2000, 3000, 2000, 3000,
        {{{100, upper}, {1400, upper}}, {{-5, middle}, {1800, slanted}}, {{120, lower}, {1700, lower}}});
    EXPECT_EQ(three, std::vector<CRect>({CRect(0, 0, 2000, 100), CRect(0, 160, 1800, 400),
                                         CRect(0, 460, 1800, 700), CRect(0, 760, 2000, 3000)}));
    EXPECT_TRUE(COVOcr::BuildTextBands(2000, 3000, 2000, 3000, {}).empty());
    // The list here holds one staff without any columns, which gives no bands, just as a page
    // without staves does.
    EXPECT_TRUE(COVOcr::BuildTextBands(2000, 3000, 2000, 3000, {{}}).empty());
}

TEST(OVOcrTest, AOneStaffPageIsReadInItsTwoBands)
{
    const SDrawnPage page = OneStaffPage();
    COVOcr engine(nullptr, nullptr);
    CCountingProgress progress;
    engine.RecognizeRegions(page.pictures, page.staves, &progress);
    ASSERT_EQ(engine.GetTextBands().size(), 2u);
    EXPECT_EQ(WordsOf(engine), std::vector<std::string>({"Allegro", "cresc.", kMaessig}));
    // Three words but two lines: the two words below the staff stand on one line.
    ASSERT_EQ(engine.GetLineResults().size(), 2u);
    ASSERT_EQ(engine.GetLinesInfo().size(), 2u);

    // Page coordinates: each word where it was drawn.
    const TOcrSymbol* allegro = FindWord(engine, "Allegro");
    const TOcrSymbol* maessig = FindWord(engine, kMaessig);
    ASSERT_NE(allegro, nullptr);
    ASSERT_NE(maessig, nullptr);
    EXPECT_NEAR(allegro->rect.left, 120, 6);
    EXPECT_GT(allegro->rect.top, 150);
    EXPECT_LT(allegro->rect.bottom, 260);
    EXPECT_NEAR(maessig->rect.left, 700, 6);
    // The second band starts at row 410, so a top counted from the band would be far below 480.
    // This shows that the band's offset has been added back.
    EXPECT_GT(maessig->rect.top, 480);
    EXPECT_EQ(engine.GetLinesInfo()[0].GetAnchor().x, allegro->rect.left);
    // The symbols too, in UTF-8.
    std::string letters;
    for (const TOcrSymbol& symbol : engine.GetSymbolResults()) {
        EXPECT_GE(symbol.rect.left, 100);
        EXPECT_LT(symbol.rect.right, 1300);
        letters += std::string(symbol.Recognized);
    }
    // The two letters must follow each other in the joined string, so this checks the order of the
    // symbols as well as their encoding.
    EXPECT_NE(letters.find("\xC3\xA4\xC3\x9F"), std::string::npos) << letters;

    // The lines' and bands' steps, then five more, in one range.
    ASSERT_EQ(progress.m_ranges.size(), 1u);
    // The steps taken add up to exactly the number announced, so the range ends full, and it is
    // closed once.
    EXPECT_EQ(progress.m_steps, progress.m_ranges[0]);
    EXPECT_EQ(progress.m_closed, 1);
}

TEST(OVOcrTest, ThreeStavesGiveFourBandsReadTopToBottom)
{
    // Staff tops at 150, 400 and 650 give bands of rows 0 to 150, 210 to 400, 460 to 650 and from
    // 710 down. The texts start at 30, 270, 520 and 790, one in each band.
    const SDrawnPage page(1400, 1000,
                          {{"Andante", kFont, 14, 150, 30},
                           {"dolce", kFont, 14, 400, 270, true},
                           {"sing a new song", kFont, 14, 200, 520},
                           {"rit.", kFont, 14, 600, 790}},
                          {150, 400, 650});
    COVOcr engine(nullptr, nullptr);
    engine.RecognizeRegions(page.pictures, page.staves, nullptr);
    EXPECT_EQ(engine.GetTextBands().size(), 4u);
    EXPECT_EQ(WordsOf(engine), std::vector<std::string>({"Andante", "dolce", "sing", "a", "new", "song", "rit."}));
}

TEST(OVOcrTest, TheNetworkReadsEveryBandAndItsFindingsAreMerged)
{
    const SDrawnPage page = OneStaffPage();
    CTextNetwork network;
    // A letter the character recogniser did not see, on empty paper.
    auto finding = std::make_shared<tarvix::ComplexSymbolData>();
    finding->x = 1000;
    finding->y = 150;
    finding->width = 30;
    finding->height = 40;
    finding->candidates.push_back({TextToClass("Z"), 0.95f, 0});
    network.m_findings.push_back(finding);
    COVOcr engine(&network, nullptr);
    engine.RecognizeRegions(page.pictures, page.staves, nullptr);
    EXPECT_EQ(network.m_asked, engine.GetTextBands());
    // Two entries of 4, one for each band asked, and not the list 2, 4.
    EXPECT_EQ(network.m_candidateCounts, std::vector<int>(2, 4));
    ASSERT_EQ(engine.GetFindings().size(), 1u);
    const TOcrSymbol* added = FindWord(engine, "Z");
    ASSERT_NE(added, nullptr) << Words(engine);
    EXPECT_EQ(added->rect, CRect(1000, 150, 1030, 190));
}

TEST(OVOcrTest, InterpretedWordsBecomeScoreObjects)
{
    const SDrawnPage page = OneStaffPage();
    test::CRecordingBuilder builder;
    COVOcr engine(nullptr, &builder);
    engine.RecognizeRegions(page.pictures, page.staves, nullptr);
    CLocPage store(nullptr);
    engine.Interpret(&store);
    std::vector<std::string> made;
    for (const std::string& call : builder.m_log) {
        // A log entry such as "AddTempoSymbol 0 [...] 5" is cut to "AddTempoSymbol 5": the name up
        // to the first blank and whatever follows the last bracket. Positions depend on the
        // recognition, so they stay out of the comparison.
        if (call.rfind("Add", 0) == 0)
            made.push_back(call.substr(0, call.find(' ')) + call.substr(call.rfind(']') + 1));
    }
    EXPECT_EQ(made, std::vector<std::string>({"AddTempoSymbol 5", "AddCrescendo 1",
                                              "AddText \"" + kMaessig + "\" " +
                                                  std::to_string(2 * engine.GetLinesInfo()[1].lineHeight) +
                                                  " false"}));
}

// Models that read every glyph as a capital T, accepted or rejected.
struct SCapitalT {
    // The data's initialiser reads the block, so block has to stay declared before data; members
    // are initialised in the order of their declaration.
    explicit SCapitalT(bool accept)
        : block(test::RoutedModels("_T", accept ? test::AcceptingLeaf() : test::RejectingLeaf()))
        , data(block->Data(), block->Size())
    {
    }
    std::unique_ptr<test::CModelBlock> block;
    CSVMModelData data;
};

TEST(OVOcrTest, BlobsHalfAsWideAsThePageAreNoCharacters)
{
    // A bar 320 pixels wide on a page 600 wide, beside a word.
    SDrawnPage page(600, 500, {{"Fine", kFont, 14, 60, 330}}, {150});
    // The bar covers columns 250 to 569, that is 320 pixels, just over the half width of 300. It
    // lies in the word's band, which starts at row 210.
    for (int y = 360; y < 372; ++y) {
        for (int x = 250; x < 570; ++x)
            page.grey.setPixel(x, y, 0);
    }
    page.packed = test::PackedPageOf(page.grey);
    // The new packed data may sit in another buffer, so the bitmap pointer is taken again before
    // the engine reads it.
    page.pictures.pBitmap = page.Bitmap();
    COVOcr engine(nullptr, nullptr);
    engine.RecognizeRegions(page.pictures, page.staves, nullptr);
    EXPECT_EQ(WordsOf(engine), std::vector<std::string>({"Fine"}));
    for (const TOcrSymbol& symbol : engine.GetSymbolResults())
        EXPECT_LT(symbol.rect.right, 250) << symbol.Recognized;
}

TEST(OVOcrTest, ANetworkWithoutItsTextModelChangesNothing)
{
    const SDrawnPage page = OneStaffPage();
    // A plain recogniser with nothing loaded into it. It must add no findings and leave the words
    // as they are without a network.
    tarvix::Tarvix network;
    COVOcr engine(&network, nullptr);
    engine.RecognizeRegions(page.pictures, page.staves, nullptr);
    EXPECT_TRUE(engine.GetFindings().empty());
    EXPECT_EQ(WordsOf(engine), std::vector<std::string>({"Allegro", "cresc.", kMaessig}));

    const SCapitalT models(false);
    COVOcr shortText(&network, nullptr, models.data);
    shortText.RecognizeShortText(page.pictures, CRect(110, 140, 180, 260));
    ASSERT_EQ(shortText.GetSymbolResults().size(), 1u);
    EXPECT_EQ(std::string(shortText.GetSymbolResults()[0].Recognized), "*");
}

TEST(OVOcrTest, ARegionIsReadInPageCoordinates)
{
    const SDrawnPage page = OneStaffPage();
    COVOcr engine(nullptr, nullptr);
    engine.RecognizeRegion(page.pictures, CRect(100, 130, 500, 260));
    EXPECT_EQ(WordsOf(engine), std::vector<std::string>({"Allegro"}));
    ASSERT_EQ(engine.GetTextBands().size(), 1u);
    // The band is counted from the region's corner: 500 - 100 = 400 wide and 260 - 130 = 130 high.
    // The words, however, are moved back to page coordinates, so the left edge is near 120 and not
    // near 20.
    EXPECT_EQ(engine.GetTextBands()[0], CRect(0, 0, 400, 130));
    const TOcrSymbol* word = FindWord(engine, "Allegro");
    ASSERT_NE(word, nullptr);
    EXPECT_NEAR(word->rect.left, 120, 6);
    EXPECT_GT(word->rect.top, 150);
}

TEST(OVOcrTest, AShortTextTakesTheNetworksDigit)
{
    const SDrawnPage page(400, 300, {{"7", kFont, 20, 150, 80}}, {});
    const CRect rect(130, 70, 230, 200);
    struct SCase {
        const char* name;
        bool accepted;
        const char* network;
        float confidence;
        const char* becomes;
    };
    // An accepted reading gives way only to a digit with a confidence above 0.9; 0.9 itself is not
    // enough. A rejected one takes a digit even at 0.1. A letter from the network replaces
    // neither, however sure it is.
    const SCase cases[] = {
        {"accepted, the network sure", true, "7", 0.95f, "7"},
        {"accepted, the network at 0.9", true, "7", 0.9f, "T"},
        {"accepted, the network reads a letter", true, "Z", 0.99f, "T"},
        {"unread, any digit", false, "1", 0.1f, "1"},
        {"unread, a letter", false, "Z", 0.99f, "*"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SCapitalT models(c.accepted);
        CTextNetwork network;
        network.m_character.code = TextToClass(c.network);
        network.m_character.confidence = c.confidence;
        COVOcr engine(&network, nullptr, models.data);
        engine.RecognizeShortText(page.pictures, rect);
        ASSERT_FALSE(engine.GetSymbolResults().empty());
        const TOcrSymbol& symbol = engine.GetSymbolResults().front();
        EXPECT_EQ(std::string(symbol.Recognized), c.becomes);
        // Group keeps the character recogniser's verdict. In the fourth case the text becomes "1"
        // while Group is still -1.
        EXPECT_EQ(symbol.Group, c.accepted ? 1 : -1);
        // Page coordinates, inside the rectangle.
        EXPECT_GE(symbol.rect.left, rect.left);
        EXPECT_LE(symbol.rect.right, rect.right);
        EXPECT_GE(symbol.rect.top, rect.top);
    }

    // Without the network the recogniser's reading stays; outside the page
    // nothing is read.
    const SCapitalT models(true);
    COVOcr blind(nullptr, nullptr, models.data);
    blind.RecognizeShortText(page.pictures, rect);
    ASSERT_EQ(blind.GetSymbolResults().size(), 1u);
    EXPECT_EQ(std::string(blind.GetSymbolResults()[0].Recognized), "T");
    COVOcr outside(nullptr, nullptr, models.data);
    // The page is 400 by 300: the first rectangle lies wholly beyond it, the second crosses its
    // top-left corner and meets only blank paper there.
    outside.RecognizeShortText(page.pictures, CRect(500, 400, 560, 460));
    outside.RecognizeShortText(page.pictures, CRect(-50, -50, 10, 10));
    EXPECT_TRUE(outside.GetSymbolResults().empty());
}

TEST(OVOcrTest, ReadNumberRecordsOneUnreadItem)
{
    const SDrawnPage page(400, 300, {{"12", kFont, 20, 150, 80}}, {});
    COVOcr engine(nullptr, nullptr);
    EXPECT_EQ(engine.ReadNumber(page.pictures, CRect(130, 70, 260, 200)), -1);
    ASSERT_EQ(engine.GetSymbolResults().size(), 1u);
    const TOcrSymbol& item = engine.GetSymbolResults()[0];
    EXPECT_EQ(std::string(item.Recognized), "*");
    EXPECT_EQ(item.Group, -1);
    // The number is not read: the answer is -1, and a single "*" item stands for the whole
    // rectangle. A rectangle off the page also answers -1 but records nothing, so the count below
    // stays at one.
    EXPECT_EQ(item.rect, CRect(130, 70, 260, 200));
    EXPECT_EQ(engine.ReadNumber(page.pictures, CRect(500, 400, 600, 500)), -1);
    EXPECT_EQ(engine.GetSymbolResults().size(), 1u);
}

} // namespace
} // namespace ov
