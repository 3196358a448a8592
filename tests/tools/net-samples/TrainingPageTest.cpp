#include "net-samples/TrainingPage.h"

#include "net-samples/DrawnRestsPage.h"
#include "net-samples/DrawnShapesPage.h"
#include "net-samples/GeneratedScore.h"
#include "net-samples/GlyphSources.h"
#include "net-samples/MarkGlyphPage.h"
#include "net-samples/SampleRandom.h"
#include "net-samples/ScorePage.h"
#include "net-samples/StaffSignPage.h"
#include "net-samples/SymbolGluePage.h"
#include "net-samples/DegradePage.h"
#include "net-samples/SampleFraming.h"
#include "net-samples/TextGlyphPage.h"
#include "net-samples/TextLinePage.h"
#include "net-samples/TextObjects.h"
#include "Resources/NotationFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace ov::samples {
namespace {

bool IsHeadOrNote(int code)
{
    return code == kDrawnFilledHead || code == kDrawnHollowHead || code == kDrawnWholeNote;
}

// The centres of the dark runs of a column inside the rows, top first;
// none when a run is longer than `longest`.
std::vector<double> DarkRunCentres(const CTrainingPage& page, int x, int top, int bottom, int longest = 1 << 20)
{
    std::vector<double> centres;
    int start = -1;
    for (int y = top; y <= bottom + 1; ++y) {
        const bool dark = y <= bottom && page.Image().constScanLine(y)[x] < 128;
        if (dark && start < 0)
            start = y;
        if (!dark && start >= 0) {
            if (y - start > longest)
                return {};
            centres.push_back((start + y - 1) / 2.0);
            start = -1;
        }
    }
    return centres;
}

// The notation font as the only music font (no list folder), and the text
// fonts of the generator, as the pages of the music networks take them.
struct PageFonts {
    PageFonts()
        : registered(RegisterNotationFont())
        , music(FindGroupFonts(EFontGroup::Music, "/nonexistent"))
        , text(FindGroupFonts(EFontGroup::Text))
    {
        for (const GlyphFont& font : text)
            textFaces.push_back(&font);
    }
    PageFonts(const PageFonts&) = delete;
    PageFonts& operator=(const PageFonts&) = delete;

    bool IsValid() const { return registered && music.size() == 1u && !text.empty(); }

    bool registered = false;
    std::vector<GlyphFont> music;
    std::vector<GlyphFont> text;
    std::vector<const GlyphFont*> textFaces;
};

// Given a music face, some heads of a drawn page are the face's: the page
// is another than without it, and every head still lands on ink.
TEST(TrainingPageTest, DrawnShapesTakeHeadsOfTheMusicFaces)
{
    const PageFonts fonts;
    ASSERT_TRUE(fonts.IsValid());
    const std::vector<const GlyphFont*> faces = { &fonts.music.front() };
    for (std::uint32_t seed : { 1u, 2u, 3u }) {
        CSampleRandom withFace(seed), without(seed);
        const CTrainingPage page = MakeDrawnShapesPage(faces, 2, withFace);
        const CTrainingPage drawn = MakeDrawnShapesPage({}, 2, without);
        EXPECT_NE(page.Image(), drawn.Image()) << seed;
        int heads = 0;
        for (const TrainingSymbol& symbol : page.Symbols()) {
            if (!IsHeadOrNote(symbol.code))
                continue;
            ++heads;
            EXPECT_GE(page.DarkShare(symbol.box), 1.0 / 3.0) << "seed " << seed << " code " << symbol.code;
        }
        EXPECT_GT(heads, 4) << seed;
    }
}

TEST(TrainingPageTest, DrawnShapesLandOnInkAndStavesHaveTheirSpacing)
{
    for (std::uint32_t seed : { 1u, 2u, 3u, 4u }) {
        CSampleRandom random(seed);
        const CTrainingPage page = MakeDrawnShapesPage({}, 2, random);
        ASSERT_FALSE(page.Symbols().empty());
        int heads = 0;
        for (const TrainingSymbol& symbol : page.Symbols()) {
            EXPECT_TRUE(page.Image().rect().contains(symbol.box)) << seed;
            ASSERT_GE(symbol.staff, 0);
            if (IsHeadOrNote(symbol.code)) {
                ++heads;
                EXPECT_GE(page.DarkShare(symbol.box), 1.0 / 3.0) << "seed " << seed << " code " << symbol.code;
            }
        }
        EXPECT_GT(heads, 4);
        for (const TrainingStaff& staff : page.Staves()) {
            EXPECT_GE(staff.spacing, kStaffMinSpacing);
            EXPECT_LE(staff.spacing, kStaffMaxSpacing);
            // The staff's start lies left of every symbol: its five lines
            // alone cross the first column.
            const int x = static_cast<int>(staff.left) + 1;
            const int top = static_cast<int>(staff.LineY(0, x) - staff.spacing / 2);
            const int bottom = static_cast<int>(staff.LineY(4, x) + staff.spacing / 2);
            const std::vector<double> lines = DarkRunCentres(page, x, top, bottom);
            ASSERT_EQ(lines.size(), 5u) << seed;
            for (std::size_t i = 1; i < lines.size(); ++i)
                EXPECT_NEAR(lines[i] - lines[i - 1], staff.spacing, 1.0) << seed;
            EXPECT_NEAR(staff.Height(), staff.spacing * 4, 1e-9);
        }
    }
}

// Heads, rests and accidentals of a page the program draws.
bool IsInkedSymbol(int code)
{
    return code == 97 || code == 169 || code == 170 || (code >= 112 && code <= 124);
}

TEST(TrainingPageTest, RenderedScoreTruthLandsOnInkAndStavesHaveTheirSpacing)
{
    ASSERT_TRUE(RegisterNotationFont());
    for (std::uint32_t seed : { 11u, 12u }) {
        CSampleRandom random(seed);
        QString error;
        const CTrainingPage page = MakeScorePage(random, &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_FALSE(page.Staves().empty());
        std::map<int, int> counts;
        for (const TrainingSymbol& symbol : page.Symbols()) {
            ++counts[symbol.code];
            EXPECT_EQ(symbol.source, ESampleSource::Rendered);
            EXPECT_TRUE(page.Image().rect().contains(symbol.box)) << seed;
            if (IsInkedSymbol(symbol.code)) {
                EXPECT_GE(page.DarkShare(symbol.box), 1.0 / 3.0) << "seed " << seed << " code " << symbol.code;
            }
        }
        EXPECT_GT(counts[170] + counts[169] + counts[97], 20) << seed;
        EXPECT_GT(counts[191], 10) << seed;
        EXPECT_GT(counts[120] + counts[121] + counts[122], 0) << seed;
        EXPECT_GT(counts[112] + counts[114] + counts[115] + counts[116], 0) << seed;
        EXPECT_GT(counts[kInkClef], 0) << seed;
        for (const TrainingStaff& staff : page.Staves()) {
            ASSERT_EQ(staff.lineYs.size(), 5u);
            // Near the staff's start, before the clef, a column crosses the
            // five thin lines alone.
            const int top = static_cast<int>(staff.lineYs.front() - staff.spacing / 2);
            const int bottom = static_cast<int>(staff.lineYs.back() + staff.spacing / 2);
            std::vector<double> lines;
            for (int x = static_cast<int>(staff.left); x < staff.left + 3 * staff.spacing && lines.size() != 5; ++x)
                lines = DarkRunCentres(page, x, top, bottom, static_cast<int>(staff.spacing / 4) + 1);
            ASSERT_EQ(lines.size(), 5u) << seed << " left " << staff.left << " top " << top;
            for (std::size_t i = 1; i < lines.size(); ++i)
                EXPECT_NEAR(lines[i] - lines[i - 1], staff.spacing, 1.0) << seed;
            EXPECT_NEAR(lines.front(), staff.lineYs.front(), 1.0) << seed;
        }
    }
}

TEST(TrainingPageTest, TextGlyphsLandOnInkInTheirDesigns)
{
    const std::vector<GlyphFont> fonts = FindGroupFonts(EFontGroup::Text);
    ASSERT_FALSE(fonts.empty()) << "DejaVu (fonts-dejavu-core) must be installed";
    const QStringList designs = FontDesigns(fonts);
    ASSERT_TRUE(designs.contains("DejaVu Sans"));
    const std::vector<int> digits = { 17, 18, 19, 20, 21, 22, 23, 24, 25, 26 };
    CSampleRandom random(7);
    const int skip = static_cast<int>(designs.indexOf("DejaVu Sans"));
    const CTrainingPage page = MakeTextGlyphPage(fonts, designs, skip, digits, 3, 40, random);
    ASSERT_EQ(page.Symbols().size(), 40u);
    for (std::size_t i = 0; i < page.Symbols().size(); ++i) {
        const TrainingSymbol& symbol = page.Symbols()[i];
        EXPECT_EQ(symbol.code, digits[(3 + i) % digits.size()]);
        EXPECT_NE(symbol.design, skip);
        EXPECT_EQ(symbol.source, ESampleSource::Font);
        // A digit's box is its ink: every edge row and column holds some.
        EXPECT_EQ(page.InkBox(symbol.box.adjusted(-3, -3, 3, 3)), symbol.box);
        EXPECT_GT(page.DarkShare(symbol.box), 0.1);
    }
}

TEST(TrainingPageTest, TextLinesBecomeWholeGlyphsDotsAndObjectsOfNoClass)
{
    std::vector<GlyphFont> all = FindGroupFonts(EFontGroup::Text);
    std::vector<const GlyphFont*> fonts;
    for (const GlyphFont& font : all)
        if (font.design.startsWith("DejaVu Sans") || font.design == "DejaVu Serif")
            fonts.push_back(&font);
    ASSERT_FALSE(fonts.empty()) << "DejaVu (fonts-dejavu-core) must be installed";
    const std::vector<int> codes = { 74, 75, 27, 34, 66, 79 }; // i j : A a n
    int dotted = 0, withDot = 0, noClass = 0, wholes = 0;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        CSampleRandom random(seed);
        QImage owners;
        CTrainingPage page = MakeTextLinePage(fonts, codes, random, owners);
        ASSERT_EQ(owners.size(), page.Image().size());
        ASSERT_FALSE(page.Symbols().empty());
        // Every glyph's truth lies on ink that it owns.
        for (std::size_t i = 0; i < page.Symbols().size(); ++i) {
            const QRect box = page.Symbols()[i].box;
            EXPECT_GT(page.DarkShare(box), 0.05);
            int owned = 0;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    owned += OwnerAt(owners, x, y) == static_cast<int>(i) + 1 ? 1 : 0;
            EXPECT_GT(owned, 0) << i;
        }
        PageDegradation degradation;
        const bool degrade = seed == 4;
        if (degrade)
            degradation = DegradePage(page.Image(), seed);
        LabelTextObjects(page, owners, degrade ? &degradation : nullptr);
        const std::vector<TrainingSymbol>& objects = page.Symbols();
        for (const TrainingSymbol& object : objects) {
            // A box of whole objects: ink (170 or darker) on all four edges.
            EXPECT_EQ(page.InkBox(object.box, 171), object.box) << object.code;
            noClass += object.code == kNoClassCode ? 1 : 0;
            if (object.code != kNoClassCode && object.code != 15)
                ++wholes;
            if (object.code != 74 && object.code != 75)
                continue;
            ++dotted;
            // The box of i and j holds the dot, which is also a full stop of
            // its own in the upper half of the box.
            const bool dot = std::any_of(objects.begin(), objects.end(), [&](const TrainingSymbol& other) {
                return other.code == 15 && object.box.contains(other.box) && other.box.bottom() < object.box.center().y();
            });
            withDot += dot ? 1 : 0;
        }
    }
    EXPECT_GT(wholes, 200);
    EXPECT_GT(dotted, 10);
    EXPECT_GE(withDot * 10, dotted * 8) << withDot << " of " << dotted;
    EXPECT_GT(noClass, 0);
}

TEST(TrainingPageTest, TheStraightStrokesOfAQuoteAreNoCommas)
{
    // A stroke of a quote two and a half times longer than wide is, fitted
    // to the network's square, the bar of l, I, 1 and |: it is no comma,
    // while the shaped strokes of the other designs are.
    const std::vector<GlyphFont> all = FindGroupFonts(EFontGroup::Text);
    std::vector<const GlyphFont*> fonts;
    for (const GlyphFont& font : all)
        fonts.push_back(&font);
    ASSERT_FALSE(fonts.empty());
    int quotes = 0, commas = 0;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        CSampleRandom random(seed);
        QImage owners;
        double letter = 0.0;
        CTrainingPage page = MakeTextLinePage(fonts, { 3 }, random, owners, &letter);
        EXPECT_GE(letter, kTextLineMinLetter);
        EXPECT_LE(letter, kTextLineMaxLetter);
        LabelTextObjects(page, owners, nullptr);
        for (const TrainingSymbol& quote : page.Symbols()) {
            if (quote.code != 3)
                continue;
            ++quotes;
            for (const TrainingSymbol& stroke : page.Symbols()) {
                if (stroke.code != 13 || !quote.box.contains(stroke.box))
                    continue;
                ++commas;
                EXPECT_LT(stroke.box.height(), 2.5 * stroke.box.width()) << seed << " " << letter;
            }
        }
    }
    EXPECT_GT(quotes, 50);
    EXPECT_GT(commas, 50);
}

TEST(TrainingPageTest, TextLineLettersGatherNearTheMiddleOfTheirRange)
{
    // Lyrics and marks of a score at 300 dpi have letters of about 12 to
    // 40 pixels; the smallest and largest print still come, but seldom.
    const std::vector<GlyphFont> all = FindGroupFonts(EFontGroup::Text);
    ASSERT_FALSE(all.empty());
    const std::vector<const GlyphFont*> fonts = { &all.front() };
    int middle = 0;
    const int pages = 40;
    for (std::uint32_t seed = 1; seed <= pages; ++seed) {
        CSampleRandom random(seed);
        QImage owners;
        double letter = 0.0;
        MakeTextLinePage(fonts, { 34 }, random, owners, &letter);
        EXPECT_GE(letter, kTextLineMinLetter);
        EXPECT_LE(letter, kTextLineMaxLetter);
        middle += letter >= 12.0 && letter <= 40.0 ? 1 : 0;
    }
    EXPECT_GE(middle, pages * 3 / 4);
}

TEST(TrainingPageTest, SpecksOfABrokenGlyphAreNoObjectsOfNoClass)
{
    // A small letter worn into a body and a speck of 2 x 2 pixels (a fifth
    // of its ink), and one worn into two real pieces: the speck, which fitted
    // to the network's square is a small full stop, is not trained as a
    // piece of no class; the body and the real pieces are.
    CTrainingPage page(60, 40);
    QImage owners(60, 40, QImage::Format_RGB32);
    owners.fill(0);
    const auto ink = [&](const QRect& box, int owner) {
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                page.Image().scanLine(y)[x] = 0;
                owners.setPixel(x, y, 0xFF000000u | static_cast<quint32>(owner));
            }
    };
    const QRect body(4, 10, 3, 5), speck(9, 16, 2, 2), left(30, 10, 8, 14), right(40, 12, 7, 12);
    ink(body, 1);
    ink(speck, 1);
    ink(left, 2);
    ink(right, 2);
    for (const QRect& glyph : { body.united(speck), left.united(right) }) {
        TrainingSymbol symbol;
        symbol.code = 80; // o
        symbol.box = glyph;
        page.AddSymbol(symbol);
    }
    LabelTextObjects(page, owners, nullptr);
    std::map<int, int> counts;
    for (const TrainingSymbol& object : page.Symbols()) {
        ++counts[object.code];
        EXPECT_NE(object.box, speck);
    }
    EXPECT_EQ(counts[80], 2);
    EXPECT_EQ(counts[kNoClassCode], 3); // the body and the two pieces
}

// Glyphs drawn in two pieces, inked by hand: each piece is labelled as the
// recogniser composes the glyph from it, by where the glyph has it, not by
// its shape alone; a glyph cut into more pieces gives none.
TEST(TrainingPageTest, ThePiecesOfAGlyphDrawnInTwoAreLabelledByTheirPlace)
{
    struct Piece {
        QRect box;
        int code; // the piece's label; kNoLabel for none
    };
    struct Case {
        const char* what;
        int glyph;
        std::vector<Piece> pieces;
    };
    const std::vector<Case> cases = {
        // A round tail, as wide as high fitted to the square: the comma.
        {"semicolon", 28, {{QRect(10, 10, 4, 4), 15}, {QRect(10, 20, 4, 6), 13}}},
        {"exclamation mark", 2, {{QRect(10, 6, 3, 12), kNoLabel}, {QRect(10, 21, 3, 3), 15}}},
        {"i", 74, {{QRect(10, 6, 3, 3), 15}, {QRect(10, 12, 3, 12), kNoLabel}}},
        // An i whose stem a gap cut in two: its stroke pieces are no dots.
        {"cut i", 74, {{QRect(10, 6, 3, 3), kNoLabel}, {QRect(10, 12, 3, 4), kNoLabel}, {QRect(10, 19, 3, 5), kNoLabel}}},
    };
    for (const Case& c : cases) {
        CTrainingPage page(40, 40);
        QImage owners(40, 40, QImage::Format_RGB32);
        owners.fill(0);
        QRect glyph;
        for (const Piece& piece : c.pieces) {
            for (int y = piece.box.top(); y <= piece.box.bottom(); ++y)
                for (int x = piece.box.left(); x <= piece.box.right(); ++x) {
                    page.Image().scanLine(y)[x] = 0;
                    owners.setPixel(x, y, 0xFF000001u);
                }
            glyph = glyph.united(piece.box);
        }
        TrainingSymbol symbol;
        symbol.code = c.glyph;
        symbol.box = glyph;
        page.AddSymbol(symbol);
        LabelTextObjects(page, owners, nullptr);
        std::map<int, int> wanted = {{c.glyph, 1}};
        for (const Piece& piece : c.pieces)
            if (piece.code != kNoLabel)
                ++wanted[piece.code];
        std::map<int, int> labelled;
        for (const TrainingSymbol& object : page.Symbols()) {
            ++labelled[object.code];
            if (object.code == c.glyph) {
                EXPECT_EQ(object.box, glyph) << c.what;
            }
            for (const Piece& piece : c.pieces)
                if (object.box == piece.box) {
                    EXPECT_EQ(object.code, piece.code) << c.what;
                }
        }
        EXPECT_EQ(labelled, wanted) << c.what;
    }
}

// A glyph of a degraded page that lost a part of itself is not asked about:
// a bracket worn down to its stem is a bar. One that lost a pixel off each
// side, or grew, still is its glyph.
TEST(TrainingPageTest, AGlyphWornDownToAPartOfItselfIsNoSample)
{
    struct Case {
        const char* what;
        QRect drawn;
        QRect left;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"bracket worn to its stem", QRect(10, 6, 6, 20), QRect(10, 6, 2, 20), false},
        {"glyph worn to a speck", QRect(10, 6, 6, 20), QRect(12, 14, 1, 1), false},
        {"glyph worn to its upper half", QRect(10, 6, 6, 20), QRect(10, 6, 6, 9), false},
        {"thin bar eroded by a pixel each side", QRect(10, 6, 3, 20), QRect(11, 7, 1, 18), true},
        {"bracket that kept part of its hooks", QRect(10, 6, 6, 20), QRect(10, 6, 4, 20), true},
        {"glyph grown by the blur", QRect(10, 6, 6, 20), QRect(9, 5, 8, 22), true},
    };
    for (const Case& c : cases) {
        CTrainingPage page(40, 40);
        QImage owners(40, 40, QImage::Format_RGB32);
        owners.fill(0);
        for (int y = c.left.top(); y <= c.left.bottom(); ++y)
            for (int x = c.left.left(); x <= c.left.right(); ++x) {
                page.Image().scanLine(y)[x] = 0;
                owners.setPixel(x, y, 0xFF000001u);
            }
        TrainingSymbol symbol;
        symbol.code = 60; // [
        symbol.box = c.drawn;
        page.AddSymbol(symbol);
        const PageDegradation unmoved; // the page where it was drawn
        LabelTextObjects(page, owners, &unmoved);
        const bool kept = std::any_of(page.Symbols().begin(), page.Symbols().end(),
                                      [](const TrainingSymbol& object) { return object.code == 60; });
        EXPECT_EQ(kept, c.kept) << c.what;
    }
}

TEST(TrainingPageTest, FontListsComeFromThePackagesFileLists)
{
    // A list folder without any of the packages finds no fonts.
    EXPECT_TRUE(FindGroupFonts(EFontGroup::Text, "/nonexistent").empty());
    EXPECT_TRUE(FontPackages(EFontGroup::Text).contains("fonts-dejavu-core"));
    EXPECT_TRUE(FontPackages(EFontGroup::Music).contains("lilypond-fonts"));
    // The notation font is always among the music fonts.
    const std::vector<GlyphFont> music = FindGroupFonts(EFontGroup::Music, "/nonexistent");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music.front().path, ":/fonts/Belmor12.ttf");
}

// Rests of the notation font and drawn in code land on ink on their
// staves; a quarter rest's parts, cut apart at a staff line, lie inside it,
// the upper above the lower.
TEST(TrainingPageTest, RestsLandOnInkAndQuarterRestsSplitAtALine)
{
    ASSERT_TRUE(RegisterNotationFont());
    const std::vector<GlyphFont> music = FindGroupFonts(EFontGroup::Music, "/nonexistent");
    ASSERT_EQ(music.size(), 1u);
    CSampleRandom random(21);
    CTrainingPage page = MakeDrawnRestsPage({ &music.front() }, 6, random);
    AddQuarterRestParts(page);
    std::map<int, int> counts;
    const TrainingSymbol* lastQuarter = nullptr;
    for (const TrainingSymbol& symbol : page.Symbols()) {
        ++counts[symbol.code];
        ASSERT_GE(symbol.staff, 0);
        EXPECT_TRUE(page.Image().rect().contains(symbol.box));
        EXPECT_GT(page.DarkShare(symbol.box), 0.1) << "code " << symbol.code;
        if (symbol.code == 114)
            lastQuarter = &symbol;
    }
    for (const int code : { 112, 114, 115, 116, 117, kOldQuarterRest, kThinEighthRest, kHeavyEighthRest, 170 })
        EXPECT_GT(counts[code], 0) << code;
    ASSERT_GT(counts[kQuarterRestUpper], 0);
    EXPECT_EQ(counts[kQuarterRestUpper], counts[kQuarterRestLower]);
    ASSERT_NE(lastQuarter, nullptr);
    const std::vector<TrainingSymbol>& symbols = page.Symbols();
    for (std::size_t i = 0; i + 1 < symbols.size(); ++i) {
        if (symbols[i].code != kQuarterRestUpper)
            continue;
        const TrainingSymbol& lower = symbols[i + 1];
        ASSERT_EQ(lower.code, kQuarterRestLower);
        EXPECT_LT(symbols[i].box.bottom(), lower.box.top());
        EXPECT_EQ(symbols[i].staff, lower.staff);
    }
}

// Marks of the notation font and the text fonts land on ink, the classes
// taking turns.
TEST(TrainingPageTest, MarksLandOnInkAndTakeTurns)
{
    const PageFonts fonts;
    ASSERT_TRUE(fonts.IsValid());
    const std::vector<GlyphFont>& music = fonts.music;
    const std::vector<const GlyphFont*>& textFaces = fonts.textFaces;
    CSampleRandom random(5);
    const std::vector<int> codes { kMarkPedalPress, kMarkPedalRelease, kMarkTrill, 171 };
    const CTrainingPage page = MakeMarkGlyphPage({ &music.front() }, textFaces, codes, 0, 40, random);
    std::map<int, int> counts;
    for (const TrainingSymbol& symbol : page.Symbols()) {
        ++counts[symbol.code];
        EXPECT_EQ(page.InkBox(symbol.box.adjusted(-2, -2, 2, 2)), symbol.box);
        EXPECT_GT(page.DarkShare(symbol.box), 0.05);
    }
    EXPECT_EQ(counts[kMarkPedalPress], 10);
    EXPECT_EQ(counts[kMarkPedalRelease], 10);
    EXPECT_EQ(counts[kMarkTrill], 10);
    EXPECT_GT(counts[kInkMark], 5);
}

// Fingerings 1 to 5 take turns with other ink, each on ink.
TEST(TrainingPageTest, FingeringsLandOnInkAndTakeTurns)
{
    const PageFonts fonts;
    ASSERT_TRUE(fonts.IsValid());
    const std::vector<GlyphFont>& music = fonts.music;
    const std::vector<const GlyphFont*>& textFaces = fonts.textFaces;
    CSampleRandom random(8);
    const std::vector<int> codes { 18, 19, 20, 21, 22, 171 };
    const CTrainingPage page = MakeMarkGlyphPage({ &music.front() }, textFaces, codes, 0, 60, random);
    std::map<int, int> counts;
    for (const TrainingSymbol& symbol : page.Symbols()) {
        ++counts[symbol.code];
        EXPECT_EQ(page.InkBox(symbol.box.adjusted(-2, -2, 2, 2)), symbol.box);
        EXPECT_GT(page.DarkShare(symbol.box), 0.05);
    }
    for (const int code : { 18, 19, 20, 21, 22 })
        EXPECT_EQ(counts[code], 10) << code;
    EXPECT_GT(counts[kInkMark], 5);
}

// One-bar repeat signs and common and cut time signs stand on their staves
// among other signs; each related box is the staff's lines at the sign.
TEST(TrainingPageTest, StaffSignsLandOnInkWithTheirStaffsLines)
{
    const PageFonts fonts;
    ASSERT_TRUE(fonts.IsValid());
    const std::vector<GlyphFont>& music = fonts.music;
    const std::vector<const GlyphFont*>& textFaces = fonts.textFaces;
    CSampleRandom random(13);
    const CTrainingPage page = MakeStaffSignPage({ &music.front() }, textFaces, { 193, 125, 126, 171 }, 4, random);
    ASSERT_EQ(page.Staves().size(), 4u);
    std::map<int, int> counts;
    for (const TrainingSymbol& symbol : page.Symbols()) {
        ++counts[symbol.code];
        ASSERT_GE(symbol.staff, 0);
        EXPECT_TRUE(page.Image().rect().contains(symbol.box));
        EXPECT_GT(page.DarkShare(symbol.box), 0.1) << "code " << symbol.code;
        const TrainingStaff& staff = page.Staves()[static_cast<std::size_t>(symbol.staff)];
        const int centre = (2 * symbol.box.left() + symbol.box.width() - 1) / 2;
        EXPECT_NEAR(symbol.related.top(), staff.LineY(0, centre), 1.0);
        EXPECT_NEAR(symbol.related.bottom(), staff.LineY(4, centre), 1.0);
        EXPECT_EQ(symbol.related.left(), symbol.box.left());
        EXPECT_EQ(symbol.related.right(), symbol.box.right());
    }
    for (const int code : { 193, 125, 126, kInkMark })
        EXPECT_GT(counts[code], 2) << code;
    // Dots among commas, pieces of letters and small heads, each on ink.
    const CTrainingPage dots = MakeStaffSignPage({ &music.front() }, textFaces, { 15, 171 }, 2, random);
    std::map<int, int> dotCounts;
    for (const TrainingSymbol& symbol : dots.Symbols()) {
        ++dotCounts[symbol.code];
        EXPECT_GT(dots.DarkShare(symbol.box), 0.1) << symbol.code;
        if (symbol.code == 15) {
            EXPECT_LE(std::max(symbol.box.width(), symbol.box.height()), dots.Staves().front().spacing);
        }
    }
    EXPECT_GT(dotCounts[15], 5);
    EXPECT_GT(dotCounts[kInkMark], 5);
    // The signs that stand for their classes sit across the middle line.
    for (const TrainingSymbol& symbol : page.Symbols()) {
        if (symbol.code == kInkMark)
            continue;
        const TrainingStaff& staff = page.Staves()[static_cast<std::size_t>(symbol.staff)];
        const double middle = staff.LineY(2, symbol.box.center().x());
        EXPECT_LT(symbol.box.top(), middle) << symbol.code;
        EXPECT_GT(symbol.box.bottom(), middle) << symbol.code;
    }
}

// Time-signature numbers stand in stacks between the lines, the upper above
// the middle line, the lower below it; each number lies inside its stack's
// columns.
TEST(TrainingPageTest, TimeSignatureNumbersStandInStacks)
{
    const PageFonts fonts;
    ASSERT_TRUE(fonts.IsValid());
    const std::vector<GlyphFont>& music = fonts.music;
    const std::vector<const GlyphFont*>& textFaces = fonts.textFaces;
    CSampleRandom random(17);
    const std::vector<int> codes { 173, 174, 175, 176, 177, 178, 179, 180, 183, 171 };
    const CTrainingPage page = MakeStaffSignPage({ &music.front() }, textFaces, codes, 6, random);
    std::map<int, int> counts;
    int upper = 0;
    int lower = 0;
    for (const TrainingSymbol& symbol : page.Symbols()) {
        ++counts[symbol.code];
        ASSERT_GE(symbol.staff, 0);
        EXPECT_GT(page.DarkShare(symbol.box), 0.05) << symbol.code;
        EXPECT_GE(symbol.box.left(), symbol.related.left());
        EXPECT_LE(symbol.box.right(), symbol.related.right());
        const TrainingStaff& staff = page.Staves()[static_cast<std::size_t>(symbol.staff)];
        const double middle = staff.LineY(2, symbol.box.center().x());
        if (symbol.code == kInkMark)
            continue;
        // Two staff spaces high, the middle line at one end.
        EXPECT_NEAR(symbol.box.height(), 2 * staff.spacing, 0.2 * staff.spacing + 2) << symbol.code;
        if (symbol.box.center().y() < middle) {
            ++upper;
            EXPECT_NEAR(symbol.box.bottom(), middle, 0.15 * staff.spacing + 2) << symbol.code;
        } else {
            ++lower;
            EXPECT_NEAR(symbol.box.top(), middle, 0.15 * staff.spacing + 2) << symbol.code;
        }
    }
    for (const int code : codes)
        EXPECT_GT(counts[code == 171 ? kInkMark : code], 0) << code;
    EXPECT_GT(upper, 10);
    EXPECT_GT(lower, 10);
}

// The musical-symbol network's classes and catch-alls take turns on the
// staves, each on ink; a sharp, flat or natural comes a second time with
// its key-signature recogniser's box, three staff spaces or more high
// round its ink; a chord holds two heads or more.
TEST(TrainingPageTest, GlueSymbolsLandOnInkWithTheirKeySignatureBoxes)
{
    const PageFonts fonts;
    ASSERT_TRUE(fonts.IsValid());
    const std::vector<GlyphFont>& music = fonts.music;
    const std::vector<const GlyphFont*>& textFaces = fonts.textFaces;
    std::vector<int> codes;
    for (int code = 96; code <= 166; ++code)
        if (code != 113)
            codes.push_back(code);
    std::map<int, int> counts;
    int keyed = 0;
    for (const std::uint32_t seed : { 5u, 6u, 7u }) {
        CSampleRandom random(seed);
        const CTrainingPage page = MakeSymbolGluePage({ &music.front() }, textFaces, codes, 7, random);
        for (const TrainingSymbol& symbol : page.Symbols()) {
            ASSERT_GE(symbol.staff, 0);
            EXPECT_TRUE(std::find(codes.begin(), codes.end(), symbol.code) != codes.end()) << symbol.code;
            EXPECT_GT(page.DarkShare(symbol.box), 0.05) << symbol.code;
            const TrainingStaff& staff = page.Staves()[static_cast<std::size_t>(symbol.staff)];
            if (symbol.related.isEmpty()) {
                ++counts[symbol.code];
                // A chord's heads stand a second or more apart, and its
                // accidentals' column holds two signs or more.
                if (symbol.code == kGlueChords) {
                    EXPECT_GE(symbol.box.height(), 1.3 * staff.spacing);
                }
                continue;
            }
            ++keyed;
            EXPECT_TRUE(symbol.code >= 120 && symbol.code <= 122) << symbol.code;
            EXPECT_GE(symbol.related.height(), 3 * staff.spacing - 6) << symbol.code;
            EXPECT_GE(symbol.related.right(), symbol.box.left()) << symbol.code;
            EXPECT_LE(symbol.related.left(), symbol.box.left()) << symbol.code;
        }
    }
    EXPECT_GT(keyed, 10);
    for (const int code : { 97, 112, 114, 117, 119, 120, 121, 122, 123, 124, 125, 126, 127, 156, 166, 158, 159 })
        EXPECT_GT(counts[code], 0) << code;
    for (const int code : kGlueCatchAlls)
        EXPECT_GT(counts[code], 0) << code;
}

// Block rests come in more proportions than one font gives: some drawn in
// code, narrower and wider than the notation font's, with and without a
// stub of ledger line, each still hanging from or standing on its line.
TEST(TrainingPageTest, GlueBlockRestsComeInManyProportions)
{
    const PageFonts fonts;
    ASSERT_TRUE(fonts.IsValid());
    const std::vector<GlyphFont>& music = fonts.music;
    const std::vector<const GlyphFont*>& textFaces = fonts.textFaces;
    int drawn = 0;
    double narrowest = 1e9;
    double widest = 0.0;
    for (const std::uint32_t seed : { 11u, 12u, 13u, 14u }) {
        CSampleRandom random(seed);
        const CTrainingPage page = MakeSymbolGluePage({ &music.front() }, textFaces, { 112, 103 }, 7, random);
        for (const TrainingSymbol& symbol : page.Symbols()) {
            if (symbol.code != 112)
                continue;
            const TrainingStaff& staff = page.Staves()[static_cast<std::size_t>(symbol.staff)];
            EXPECT_GT(page.DarkShare(symbol.box), 0.3);
            EXPECT_LE(symbol.box.height(), staff.spacing * 0.65 + staff.thickness + 4);
            drawn += symbol.source == ESampleSource::Drawn ? 1 : 0;
            const double ratio = static_cast<double>(symbol.box.width()) / symbol.box.height();
            narrowest = std::min(narrowest, ratio);
            widest = std::max(widest, ratio);
        }
    }
    EXPECT_GT(drawn, 5);
    EXPECT_LT(narrowest, 1.7);
    EXPECT_GT(widest, 3.0);
}

// Chords, the most varied catch-all, take more turns on the staves than
// any other family.
TEST(TrainingPageTest, GlueChordsTakeMoreTurnsThanTheOtherCatchAlls)
{
    const PageFonts fonts;
    ASSERT_TRUE(fonts.IsValid());
    const std::vector<GlyphFont>& music = fonts.music;
    const std::vector<const GlyphFont*>& textFaces = fonts.textFaces;
    const std::vector<int> codes(std::begin(kGlueCatchAlls), std::end(kGlueCatchAlls));
    std::map<int, int> counts;
    for (const std::uint32_t seed : { 31u, 32u }) {
        CSampleRandom random(seed);
        const CTrainingPage page = MakeSymbolGluePage({ &music.front() }, textFaces, codes, 7, random);
        for (const TrainingSymbol& symbol : page.Symbols())
            ++counts[symbol.code];
    }
    for (const int code : kGlueCatchAlls) {
        if (code != kGlueChords) {
            EXPECT_GT(counts[code], 0) << code;
            EXPECT_GE(counts[kGlueChords], 3 * counts[code]) << code;
        }
    }
}

// Flats come in more weights than the fonts give: some drawn in code, as
// high as the fonts' and on ink, narrower and wider ones among them, each
// with its key-signature box too.
TEST(TrainingPageTest, GlueFlatsComeDrawnInCodeAsWell)
{
    const PageFonts fonts;
    ASSERT_TRUE(fonts.IsValid());
    const std::vector<GlyphFont>& music = fonts.music;
    const std::vector<const GlyphFont*>& textFaces = fonts.textFaces;
    int drawn = 0;
    int keyed = 0;
    double narrowest = 1e9;
    double widest = 0.0;
    for (const std::uint32_t seed : { 41u, 42u }) {
        CSampleRandom random(seed);
        const CTrainingPage page = MakeSymbolGluePage({ &music.front() }, textFaces, { 121, 103 }, 7, random);
        for (const TrainingSymbol& symbol : page.Symbols()) {
            if (symbol.code != 121 || symbol.source != ESampleSource::Drawn)
                continue;
            if (!symbol.related.isEmpty()) {
                ++keyed;
                continue;
            }
            ++drawn;
            const TrainingStaff& staff = page.Staves()[static_cast<std::size_t>(symbol.staff)];
            EXPECT_GT(page.DarkShare(symbol.box), 0.1);
            EXPECT_GE(symbol.box.height(), 1.9 * staff.spacing);
            const double ratio = static_cast<double>(symbol.box.width()) / symbol.box.height();
            narrowest = std::min(narrowest, ratio);
            widest = std::max(widest, ratio);
        }
    }
    EXPECT_GT(drawn, 10);
    EXPECT_GT(keyed, 0);
    EXPECT_LT(narrowest, 0.3);
    EXPECT_GT(widest, 0.4);
}

// A share of the glue's sharps is drawn in code, narrow and wide, with
// hairline and heavy strokes; the sharps of a key signature are all of one
// source, as one design prints a whole signature.
TEST(TrainingPageTest, GlueSharpsComeDrawnInCodeAsWell)
{
    const PageFonts fonts;
    ASSERT_TRUE(fonts.IsValid());
    const std::vector<GlyphFont>& music = fonts.music;
    const std::vector<const GlyphFont*>& textFaces = fonts.textFaces;
    int drawn = 0;
    int drawnSignatures = 0;
    int fontSignatures = 0;
    double narrowest = 1e9;
    double widest = 0.0;
    double faintest = 1.0;
    double darkest = 0.0;
    for (const std::uint32_t seed : { 41u, 42u }) {
        CSampleRandom random(seed);
        const CTrainingPage page = MakeSymbolGluePage({ &music.front() }, textFaces, { 120, 103 }, 7, random);
        std::map<int, std::vector<const TrainingSymbol*>> keyedByStaff;
        for (const TrainingSymbol& symbol : page.Symbols()) {
            if (symbol.code != 120)
                continue;
            if (!symbol.related.isEmpty()) {
                keyedByStaff[symbol.staff].push_back(&symbol);
                continue;
            }
            if (symbol.source != ESampleSource::Drawn)
                continue;
            ++drawn;
            const TrainingStaff& staff = page.Staves()[static_cast<std::size_t>(symbol.staff)];
            EXPECT_GE(symbol.box.height(), 2.3 * staff.spacing);
            const double ratio = static_cast<double>(symbol.box.width()) / symbol.box.height();
            narrowest = std::min(narrowest, ratio);
            widest = std::max(widest, ratio);
            const double share = page.DarkShare(symbol.box);
            faintest = std::min(faintest, share);
            darkest = std::max(darkest, share);
        }
        // A signature's sharps stand closer together than the symbols the
        // page spaces out.
        for (auto& [staffIndex, keyed] : keyedByStaff) {
            const double s = page.Staves()[static_cast<std::size_t>(staffIndex)].spacing;
            std::sort(keyed.begin(), keyed.end(), [](const TrainingSymbol* a, const TrainingSymbol* b) { return a->box.left() < b->box.left(); });
            for (std::size_t first = 0; first < keyed.size();) {
                std::size_t last = first;
                while (last + 1 < keyed.size() && keyed[last + 1]->box.left() - keyed[last]->box.right() < s)
                    ++last;
                for (std::size_t index = first; index <= last; ++index)
                    EXPECT_EQ(keyed[index]->source, keyed[first]->source);
                ++(keyed[first]->source == ESampleSource::Drawn ? drawnSignatures : fontSignatures);
                first = last + 1;
            }
        }
    }
    EXPECT_GT(drawn, 10);
    EXPECT_GT(drawnSignatures, 0);
    EXPECT_GT(fontSignatures, 0);
    EXPECT_LT(narrowest, 0.36);
    EXPECT_GT(widest, 0.46);
    EXPECT_GT(darkest, faintest + 0.1);
}

// Among the beam and stem pieces stand stems with stacks of up to five
// flags, which reach further along the stem than a beam piece or a stem
// with one or two flags.
TEST(TrainingPageTest, GlueStemPiecesHoldStacksOfFlags)
{
    const PageFonts fonts;
    ASSERT_TRUE(fonts.IsValid());
    const std::vector<GlyphFont>& music = fonts.music;
    const std::vector<const GlyphFont*>& textFaces = fonts.textFaces;
    double tallest = 0.0;
    for (const std::uint32_t seed : { 21u, 22u, 23u }) {
        CSampleRandom random(seed);
        const CTrainingPage page = MakeSymbolGluePage({ &music.front() }, textFaces, { kGlueBeamsStems }, 7, random);
        for (const TrainingSymbol& symbol : page.Symbols()) {
            const TrainingStaff& staff = page.Staves()[static_cast<std::size_t>(symbol.staff)];
            tallest = std::max(tallest, symbol.box.height() / staff.spacing);
        }
    }
    EXPECT_GT(tallest, 5.0);
}

// On a drawn score, a staccato mark and each dot of the repeat barlines are
// dots of their own, no larger than a staff space; the barlines' strokes
// stay barline ink.
TEST(TrainingPageTest, StaccatoMarksAndRepeatDotsAreDots)
{
    ASSERT_TRUE(RegisterNotationFont());
    const char* xml =
        "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
        "<part-name>Music</part-name></score-part></part-list><part id=\"P1\">"
        "<measure number=\"1\"><attributes><divisions>1</divisions><key><fifths>0</fifths></key>"
        "<time><beats>4</beats><beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>"
        "<note><pitch><step>B</step><octave>4</octave></pitch><duration>4</duration><type>whole</type></note></measure>"
        "<measure number=\"2\"><barline location=\"left\"><bar-style>heavy-light</bar-style><repeat direction=\"forward\"/></barline>"
        "<note><pitch><step>A</step><octave>4</octave></pitch><duration>2</duration><type>half</type>"
        "<notations><articulations><staccato/></articulations></notations></note>"
        "<note><pitch><step>C</step><octave>5</octave></pitch><duration>2</duration><type>half</type></note>"
        "<barline location=\"right\"><bar-style>light-heavy</bar-style><repeat direction=\"backward\"/></barline></measure>"
        "</part></score-partwise>";
    QString error;
    const CTrainingPage page = MakeScorePageFromXml(xml, 300, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_FALSE(page.Staves().empty());
    const double s = page.Staves().front().spacing;
    int dots = 0;
    int strokes = 0;
    for (const TrainingSymbol& symbol : page.Symbols()) {
        if (symbol.code == 15) {
            ++dots;
            EXPECT_LE(symbol.box.width(), s);
            EXPECT_LE(symbol.box.height(), s);
            EXPECT_GE(page.DarkShare(symbol.box), 0.5);
        } else if (symbol.code == kInkBarline) {
            ++strokes;
            EXPECT_GE(symbol.box.height(), 4 * s - 2);
        }
    }
    // The staccato mark and two dots at each repeat barline.
    EXPECT_EQ(dots, 5);
    EXPECT_GE(strokes, 4);
}

// On a drawn score, a time signature's numbers are symbols of their own,
// the upper above the middle line, the lower below it, both related to the
// signature's columns and the staff's lines.
TEST(TrainingPageTest, TimeSignaturesOfADrawnScoreAreTheirNumbers)
{
    ASSERT_TRUE(RegisterNotationFont());
    const char* xml =
        "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
        "<part-name>Music</part-name></score-part></part-list><part id=\"P1\">"
        "<measure number=\"1\"><attributes><divisions>2</divisions><key><fifths>0</fifths></key>"
        "<time><beats>3</beats><beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>"
        "<note><pitch><step>B</step><octave>4</octave></pitch><duration>6</duration><type>half</type><dot/></note></measure>"
        "<measure number=\"2\"><attributes><time><beats>12</beats><beat-type>8</beat-type></time></attributes>"
        "<note><pitch><step>B</step><octave>4</octave></pitch><duration>12</duration><type>whole</type><dot/></note></measure>"
        "<measure number=\"3\"><attributes><time symbol=\"common\"><beats>4</beats><beat-type>4</beat-type></time></attributes>"
        "<note><pitch><step>B</step><octave>4</octave></pitch><duration>8</duration><type>whole</type></note></measure>"
        "<measure number=\"4\"><attributes><time symbol=\"cut\"><beats>2</beats><beat-type>2</beat-type></time></attributes>"
        "<note><pitch><step>B</step><octave>4</octave></pitch><duration>8</duration><type>whole</type></note></measure>"
        "</part></score-partwise>";
    QString error;
    const CTrainingPage page = MakeScorePageFromXml(xml, 300, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    std::vector<int> codes;
    for (const TrainingSymbol& symbol : page.Symbols()) {
        const bool number = symbol.code >= 173 && symbol.code <= 183;
        if (!number && symbol.code != 125 && symbol.code != 126)
            continue;
        codes.push_back(symbol.code);
        ASSERT_GE(symbol.staff, 0);
        const TrainingStaff& staff = page.Staves()[static_cast<std::size_t>(symbol.staff)];
        EXPECT_GE(page.DarkShare(symbol.box), 0.2) << symbol.code;
        if (!number)
            continue;
        const double middle = staff.lineYs[2];
        const bool upper = codes.size() % 2 == 1;
        EXPECT_EQ(symbol.box.bottom() < middle + 2, upper) << symbol.code;
        EXPECT_EQ(symbol.box.top() > middle - 2, !upper) << symbol.code;
        EXPECT_NEAR(symbol.related.top(), staff.lineYs.front(), 1.0);
        EXPECT_NEAR(symbol.related.bottom(), staff.lineYs.back(), 1.0);
        EXPECT_GE(symbol.box.left(), symbol.related.left());
        EXPECT_LE(symbol.box.right(), symbol.related.right());
    }
    // 3 over 4, 12 over 8, then the signs of common and cut time.
    EXPECT_EQ(codes, (std::vector<int> { 174, 175, 183, 179, 125, 126 }));
}

// A generated score has repeat barlines only when asked, and then ends
// with a backward repeat; the same seed writes the same bytes.
TEST(TrainingPageTest, GeneratedScoresHaveRepeatBarlinesOnlyWhenAsked)
{
    for (const std::uint32_t seed : { 3u, 4u, 5u }) {
        CSampleRandom plain(seed);
        const QByteArray without = GenerateScoreXml(plain);
        EXPECT_FALSE(without.contains("<repeat")) << seed;
        CSampleRandom again(seed);
        EXPECT_EQ(GenerateScoreXml(again), without) << seed;
        CSampleRandom repeating(seed);
        ScoreExtras extras;
        extras.repeats = true;
        const QByteArray with = GenerateScoreXml(repeating, extras);
        EXPECT_TRUE(with.contains("<repeat direction=\"forward\"/>")) << seed;
        EXPECT_TRUE(with.endsWith("<repeat direction=\"backward\"/></barline></measure></part></score-partwise>")) << seed;
    }
}

// Stem directions are written only when asked, both ways, and change
// nothing else of the score.
TEST(TrainingPageTest, GeneratedScoresWriteStemDirectionsOnlyWhenAsked)
{
    for (const std::uint32_t seed : { 3u, 4u, 5u }) {
        CSampleRandom plain(seed);
        const QByteArray without = GenerateScoreXml(plain);
        EXPECT_FALSE(without.contains("<stem>")) << seed;
        CSampleRandom stemming(seed);
        ScoreExtras extras;
        extras.stems = true;
        QByteArray with = GenerateScoreXml(stemming, extras);
        EXPECT_TRUE(with.contains("<stem>up</stem>")) << seed;
        EXPECT_TRUE(with.contains("<stem>down</stem>")) << seed;
        EXPECT_EQ(with.replace("<stem>up</stem>", "").replace("<stem>down</stem>", ""), without) << seed;
    }
}

TEST(TrainingPageTest, RoundBracketsOfAFaceAreLabelledAsTheParenthesesTheyShow)
{
    const std::vector<GlyphFont> all = FindGroupFonts(EFontGroup::Text);
    const std::vector<int> codes = { 60, 62 }; // [ ]
    for (const char* design : { "URW Gothic", "DejaVu Sans" }) {
        std::vector<const GlyphFont*> fonts;
        for (const GlyphFont& font : all)
            if (font.design == QLatin1String(design))
                fonts.push_back(&font);
        if (fonts.empty())
            GTEST_SKIP() << design << " is not installed";
        const bool round = design == std::string("URW Gothic");
        std::map<int, int> counts;
        CSampleRandom random(7);
        QImage owners;
        const CTrainingPage page = MakeTextLinePage(fonts, codes, random, owners);
        for (const TrainingSymbol& symbol : page.Symbols())
            ++counts[symbol.code];
        EXPECT_EQ(counts[60] + counts[62] == 0, round) << design;
        EXPECT_EQ(counts[9] > 10 && counts[10] > 10, round) << design;
    }
}

} // namespace
} // namespace ov::samples
