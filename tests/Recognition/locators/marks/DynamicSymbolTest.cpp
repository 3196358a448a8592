/*
 * Draws letters out of plain rectangles on a synthetic page and checks which of them the dynamics
 * classes accept, mostly at the exact edge of a limit. A typical case builds a page, attaches a
 * symbol to it, has the page's verifier measure a rectangle and hands the result back as the
 * symbol's reference. The distance is then 0, so CheckShape answers 0 or -1 by the gates and
 * letter tests alone. Later tests keep the built-in references, pass whole objects through the
 * verifier, or exercise a symbol's item list with no page behind it.
 */
#include "Recognition/locators/marks/DynamicSymbol.h"

#include "Recognition/locators/DynamicGlyphs.h"
#include "Recognition/locators/DynamicPage.h"
#include "Recognition/RecordingBuilder.h"

#include <gtest/gtest.h>

#include <QRect>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::CDynamicsPage;
using test::FBlocks;
using test::Joined;
using test::PBlocks;

// The limits in the case names are counted in L, which is 20 pixels on these pages: the row "W =
// L" is 20 columns wide. The right and bottom of rect are exclusive, so CRect(400, 200, 430, 250)
// spans 30 columns and 50 rows, like the blocks drawn in it.
struct SLetterCase {
    const char* name;
    std::vector<QRect> blocks;
    CRect rect;
    bool passes;
};

// Scores the rectangle with the class's reference set to the candidate's
// own features, so only the gates and letter tests decide.
int CheckOwnShape(CDynamicsPage& page, CDynamicSymbol& symbol, const CRect& rect)
{
    // Without a staff table CheckShape answers -1 whatever the shape, so a symbol left unattached
    // would make the expected refusals pass for the wrong reason.
    page.Attach(symbol);
    // GetFeatures hands out what ComputeFeatures measured last, so the rectangle has to be
    // measured before the reference is taken from it.
    page.m_verifier->ComputeFeatures(rect);
    symbol.SetReference(page.m_verifier->GetFeatures());
    return symbol.CheckShape(rect, 0, *page.m_verifier);
}

// Limits are tested in pairs, one row on the limit and one a pixel past it. Width 20 passes and 19
// fails; heights 40 and 80 pass while 39 and 81 fail. The 1.5 H limit is itself excluded: at
// height 40 a width of 59 passes and 60 fails.
TEST(DynamicSymbolTest, FGatesAndProfileTests)
{
    // The added block blackens columns 428 and 429 from row 200 to row 249, the full height of the
    // box. Size and reference stay acceptable, so the refusal has to come from the column profile.
    std::vector<QRect> fullColumn = FBlocks(400, 200, 30, 50);
    fullColumn.push_back(QRect(428, 200, 2, 50));
    std::vector<QRect> emptyRow = FBlocks(400, 200, 30, 50);
    // The first block is replaced by two pieces: one covers rows 204 to 229 and the other starts
    // at row 231, which leaves row 230 without ink from it. A single such row is enough for a
    // refusal.
    emptyRow[0] = QRect(413, 204, 5, 26);
    emptyRow.push_back(QRect(413, 231, 5, 17));
    const SLetterCase cases[] = {
        {"30 by 50", FBlocks(400, 200, 30, 50), CRect(400, 200, 430, 250), true},
        {"W = L", FBlocks(400, 200, 20, 50), CRect(400, 200, 420, 250), true},
        {"W below L", FBlocks(400, 200, 19, 50), CRect(400, 200, 419, 250), false},
        {"H = 2 L", FBlocks(400, 200, 30, 40), CRect(400, 200, 430, 240), true},
        {"H below 2 L", FBlocks(400, 200, 30, 39), CRect(400, 200, 430, 239), false},
        {"H = 4 L", FBlocks(400, 180, 30, 80), CRect(400, 180, 430, 260), true},
        {"H over 4 L", FBlocks(400, 180, 30, 81), CRect(400, 180, 430, 261), false},
        {"W just below 1.5 H", FBlocks(400, 200, 59, 40), CRect(400, 200, 459, 240), true},
        {"W = 1.5 H", FBlocks(400, 200, 60, 40), CRect(400, 200, 460, 240), false},
        {"a column black over the whole height", fullColumn, CRect(400, 200, 430, 250), false},
        {"an empty row", emptyRow, CRect(400, 200, 430, 250), false},
        {"a stem too thin for its rows", FBlocks(400, 200, 30, 50, 3), CRect(400, 200, 430, 250), false},
    };
    for (const SLetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDynamicsPage page(c.blocks);
        // A page that can't be built ends the whole test, because nothing after it could be
        // measured. A wrong score is only recorded, and the loop goes on to the next row.
        ASSERT_TRUE(page.IsReady());
        CDynamicF f(page.m_store.get());
        EXPECT_EQ(CheckOwnShape(page, f, c.rect), c.passes ? 0 : -1);
    }
}

TEST(DynamicSymbolTest, DistanceEqualToTheMaximumIsAcceptedAndTruncated)
{
    CDynamicsPage page(FBlocks(400, 200, 30, 50));
    ASSERT_TRUE(page.IsReady());
    const CRect rect(400, 200, 430, 250);
    CDynamicF f(page.m_store.get());
    page.Attach(f);
    page.m_verifier->ComputeFeatures(rect);
    const TSymbolFeatures own = page.m_verifier->GetFeatures();
    // The score is the Euclidean distance cut to a whole number, and the limit is applied before
    // the cut. Offsets 30 and 40 give exactly 50 and are accepted; 50 and 1 give about 50.01 and
    // are refused although they would cut to 50; 3 and 3 give 4.24, reported as 4.
    struct SCase {
        int dx;
        int dy;
        int score;
    };
    // f's maximum distance is 50.
    const SCase cases[] = {{30, 40, 50}, {50, 1, -1}, {3, 3, 4}, {0, 0, 0}};
    for (const SCase& c : cases) {
        // Each case starts again from the measured features, so the offsets of earlier cases don't
        // add up.
        TSymbolFeatures reference = own;
        reference[0] += c.dx;
        reference[3] += c.dy;
        f.SetReference(reference);
        EXPECT_EQ(f.CheckShape(rect, 0, *page.m_verifier), c.score) << c.dx << ", " << c.dy;
    }
}

TEST(DynamicSymbolTest, FfScoresByTheNearerVector)
{
    // The second f starts at column 420 while the first reaches column 424. The five shared
    // columns leave no gap between the letters, which the ff class would refuse.
    std::vector<QRect> blocks = FBlocks(400, 200, 25, 50);
    for (const QRect& r : FBlocks(420, 200, 25, 50))
        blocks.push_back(r);
    CDynamicsPage page(blocks);
    ASSERT_TRUE(page.IsReady());
    const CRect rect(400, 200, 445, 250);
    CDynamicFF ff(page.m_store.get());
    page.Attach(ff);
    page.m_verifier->ComputeFeatures(rect);
    const TSymbolFeatures own = page.m_verifier->GetFeatures();
    // One vector lies 200 away, far past the limit of 25, and the other differs by 6 and 8, a
    // distance of 10. Getting 10 with the vectors in either order shows that the smaller distance
    // counts and that neither position is preferred.
    TSymbolFeatures far = own;
    far[0] += 200;
    TSymbolFeatures near = own;
    near[1] += 6;
    near[2] += 8;
    ff.SetReference(far);
    ff.SetSecondReference(near);
    EXPECT_EQ(ff.CheckShape(rect, 0, *page.m_verifier), 10);
    ff.SetReference(near);
    ff.SetSecondReference(far);
    EXPECT_EQ(ff.CheckShape(rect, 0, *page.m_verifier), 10);
    // Past the maximum distance of 25 by both vectors.
    ff.SetReference(far);
    ff.SetSecondReference(far);
    EXPECT_EQ(ff.CheckShape(rect, 0, *page.m_verifier), -1);
}

TEST(DynamicSymbolTest, FfGatesAndProfileTests)
{
    // Builds two overlapping letters of height h and appends the extra blocks, so a row can spoil
    // one property and leave the rest of the shape as it was.
    auto twoFs = [](int h, std::vector<QRect> extra) {
        std::vector<QRect> blocks = FBlocks(400, 200, 25, h);
        for (const QRect& r : FBlocks(420, 200, 25, h))
            blocks.push_back(r);
        for (const QRect& r : extra)
            blocks.push_back(r);
        return blocks;
    };
    // The first f ends at column 424 and the second starts at 427, so columns 425 and 426 are
    // empty. The box grows to column 452 to hold both letters.
    std::vector<QRect> apart = FBlocks(400, 200, 25, 50);
    for (const QRect& r : FBlocks(427, 200, 25, 50))
        apart.push_back(r);
    const SLetterCase cases[] = {
        {"two joined fs", twoFs(50, {}), CRect(400, 200, 445, 250), true},
        {"H = 2.1 L", twoFs(42, {}), CRect(400, 200, 445, 242), true},
        {"H below 2.1 L", twoFs(41, {}), CRect(400, 200, 445, 241), false},
        {"W below 2 L", FBlocks(400, 200, 39, 50), CRect(400, 200, 439, 250), false},
        {"an empty column between the letters", apart, CRect(400, 200, 452, 250), false},
        {"a column nearly the whole height", twoFs(50, {QRect(443, 201, 2, 48)}), CRect(400, 200, 445, 250), false},
        {"little ink in the box", twoFs(50, {}), CRect(400, 200, 445, 320), false},
    };
    // Both reference vectors are set to the measured features, so neither can cause a refusal.
    // Height 42 is 2.1 L and passes, 41 fails. The column at 443 is black over 48 of 50 rows, so
    // less than the full height already counts. The last box reaches row 320 around letters that
    // end at row 249, which thins the ink out.
    for (const SLetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDynamicsPage page(c.blocks);
        ASSERT_TRUE(page.IsReady());
        CDynamicFF ff(page.m_store.get());
        page.Attach(ff);
        page.m_verifier->ComputeFeatures(c.rect);
        ff.SetReference(page.m_verifier->GetFeatures());
        ff.SetSecondReference(page.m_verifier->GetFeatures());
        EXPECT_EQ(ff.CheckShape(c.rect, 0, *page.m_verifier), c.passes ? 0 : -1);
    }
}

// A solid square has no letter structure at all, yet it passes at 56 by 56, which is 2.8 times 20.
// Taking one pixel off either side gives a refusal, so both sides are gated separately.
TEST(DynamicSymbolTest, SfzGatesOnly)
{
    const SLetterCase cases[] = {
        {"2.8 L square", {QRect(400, 200, 56, 56)}, CRect(400, 200, 456, 256), true},
        {"narrower", {QRect(400, 200, 55, 56)}, CRect(400, 200, 455, 256), false},
        {"lower", {QRect(400, 200, 56, 55)}, CRect(400, 200, 456, 255), false},
    };
    for (const SLetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDynamicsPage page(c.blocks);
        ASSERT_TRUE(page.IsReady());
        CDynamicSFZ sfz(page.m_store.get());
        EXPECT_EQ(CheckOwnShape(page, sfz, c.rect), c.passes ? 0 : -1);
    }
}

// A block-drawn mf in the box (400, 200, 450, 250): an m of three legs
// 10 columns apart joined by a bar on their tops, x-height 30, and an f
// right of the centre whose hook reaches the box's right edge.
std::vector<QRect> MfBlocks(int stem = 7, std::vector<QRect> m = {QRect(400, 220, 24, 4)})
{
    // The legs fill columns 400 to 403, 410 to 413 and 420 to 423, so the columns between them
    // hold only the ink of the bar passed in m. A bar that starts at 410 therefore leaves 404 to
    // 409 empty, because the crossbar of the f begins at 426.
    std::vector<QRect> blocks = {QRect(400, 220, 4, 30), QRect(410, 220, 4, 30), QRect(420, 220, 4, 30),
                                 QRect(430, 204, stem, 42), QRect(430, 200, 20, 4), QRect(426, 214, 20, 4)};
    for (const QRect& r : m)
        blocks.push_back(r);
    return blocks;
}

TEST(DynamicSymbolTest, MfNeedsThreeJoinedLegsAndAnF)
{
    // The m starts at row 220, so the area above it is normally blank. This block puts ink in rows
    // 200 to 207 there, which must lead to a refusal although the legs and the f are unchanged.
    std::vector<QRect> inkTopLeft = MfBlocks();
    inkTopLeft.push_back(QRect(400, 200, 10, 8));
    const SLetterCase cases[] = {
        {"mf", MfBlocks(), CRect(400, 200, 450, 250), true},
        {"mf with a thin f stem", MfBlocks(5), CRect(400, 200, 450, 250), true},
        {"an empty column between the first legs", MfBlocks(7, {QRect(410, 220, 14, 4)}), CRect(400, 200, 450, 250),
         false},
        {"two legs", MfBlocks(7, {QRect(400, 220, 24, 4), QRect(420, 220, 4, 30)}), CRect(400, 200, 440, 250), false},
        {"ink across the top left", inkTopLeft, CRect(400, 200, 450, 250), false},
        {"lower than 2 L", MfBlocks(), CRect(400, 211, 450, 250), false},
    };
    for (const SLetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDynamicsPage page(c.blocks);
        ASSERT_TRUE(page.IsReady());
        CDynamicMF mf(page.m_store.get());
        EXPECT_EQ(CheckOwnShape(page, mf, c.rect), c.passes ? 0 : -1);
    }
}

// Calls the two letter tests directly, without a reference or a distance, so a failure here points
// at the test concerned and not at the gates in CheckShape. The symbol still has to be attached,
// since both tests take a staff index.
TEST(DynamicSymbolTest, ThreeLegsAndFShapeAlone)
{
    CDynamicsPage page(MfBlocks());
    ASSERT_TRUE(page.IsReady());
    CDynamicMF mf(page.m_store.get());
    page.Attach(mf);
    EXPECT_TRUE(mf.HasThreeLegs(CRect(400, 200, 450, 250), 0));
    EXPECT_TRUE(mf.IsFShape(CRect(400, 200, 450, 250), 0));
    // Only the m: no f right of its centre, its legs in both halves.
    EXPECT_FALSE(mf.IsFShape(CRect(400, 220, 424, 250), 0));
    EXPECT_FALSE(mf.HasThreeLegs(CRect(400, 220, 424, 250), 0));
    // Off the page or on no staff.
    EXPECT_FALSE(mf.HasThreeLegs(CRect(2000, 200, 2050, 250), 0));
    EXPECT_FALSE(mf.IsFShape(CRect(400, 200, 450, 250), 3));
}

// Width may run from 20 up to but not including 56, which is 2.8 L, so 55 passes. A height of 27
// falls one short of 1.4 L, or 28. The last three rows keep a valid size and break only the bowl:
// it opens to the left, lacks its right side, or has a side running down to the last row.
TEST(DynamicSymbolTest, PGatesAndBowl)
{
    const SLetterCase cases[] = {
        {"28 by 40", PBlocks(400, 210, 28), CRect(400, 210, 428, 250), true},
        {"W = L", PBlocks(400, 210, 20), CRect(400, 210, 420, 250), true},
        {"W below L", PBlocks(400, 210, 19), CRect(400, 210, 419, 250), false},
        {"W just below 2.8 L", PBlocks(400, 210, 55), CRect(400, 210, 455, 250), true},
        {"W = 2.8 L", PBlocks(400, 210, 56), CRect(400, 210, 456, 250), false},
        {"H below 1.4 L", PBlocks(400, 210, 28, 27), CRect(400, 210, 428, 237), false},
        {"a bowl open to the left", PBlocks(400, 210, 28, 40, 16), CRect(400, 210, 428, 250), false},
        {"no bowl side", {QRect(400, 210, 5, 40), QRect(400, 210, 28, 4)}, CRect(400, 210, 428, 250), false},
        {"a bowl reaching the bottom", {QRect(400, 210, 5, 40), QRect(423, 210, 5, 40), QRect(400, 210, 28, 4)},
         CRect(400, 210, 428, 250), false},
    };
    for (const SLetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDynamicsPage page(c.blocks);
        ASSERT_TRUE(page.IsReady());
        CDynamicP p(page.m_store.get());
        EXPECT_EQ(CheckOwnShape(page, p, c.rect), c.passes ? 0 : -1);
    }
}

// Both classes score the same page, so a row also checks that one doesn't take the other's mark.
// The width limit of 3.8 L is 76 and is included: a p at 448 ends the box at 476 and passes, while
// a p at 449 makes it 77 wide and fails.
TEST(DynamicSymbolTest, MpAndPpFindTheirLetters)
{
    const std::vector<QRect> m = {QRect(400, 210, 4, 20), QRect(410, 210, 4, 20), QRect(420, 210, 4, 20),
                                  QRect(400, 210, 24, 4)};
    struct SCase {
        const char* name;
        std::vector<QRect> blocks;
        CRect rect;
        bool mp;
        bool pp;
    };
    const SCase cases[] = {
        {"mp", Joined(m, PBlocks(431, 210, 28)), CRect(400, 210, 459, 250), true, false},
        {"mp at 3.8 L", Joined(m, PBlocks(448, 210, 28)), CRect(400, 210, 476, 250), true, false},
        {"mp past 3.8 L", Joined(m, PBlocks(449, 210, 28)), CRect(400, 210, 477, 250), false, false},
        {"pp", Joined(PBlocks(400, 210, 28), PBlocks(431, 210, 28)), CRect(400, 210, 459, 250), false, true},
        {"a lone p", PBlocks(431, 210, 28), CRect(400, 210, 459, 250), false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDynamicsPage page(c.blocks);
        ASSERT_TRUE(page.IsReady());
        CDynamicMP mp(page.m_store.get());
        CDynamicPP pp(page.m_store.get());
        EXPECT_EQ(CheckOwnShape(page, mp, c.rect), c.mp ? 0 : -1);
        EXPECT_EQ(CheckOwnShape(page, pp, c.rect), c.pp ? 0 : -1);
    }
}

// An italic f with its box at (x, y), 25 wide and h high: a five-column
// stem slanting one column right every three rows upward, a hook from its
// top to the right edge, a tail to the left edge and a crossbar.
std::vector<QRect> SlantedFBlocks(int x, int y, int h)
{
    // For h = 50 this gives 14 steps covering rows y + 4 to y + 45, so the stem meets the tail at
    // y + 46. A height where h - 8 isn't a multiple of 3 would leave one or two blank rows between
    // stem and tail.
    const int steps = (h - 8) / 3;
    std::vector<QRect> blocks;
    for (int k = 0; k < steps; ++k)
        blocks.push_back(QRect(x + 2 + steps - 1 - k, y + 4 + 3 * k, 5, 3));
    // The hook starts at the left column of the topmost stem step and takes the columns left up to
    // the 25th: with 14 steps it starts at x + 15 and is 10 wide. More than 23 steps would leave
    // it no width.
    blocks.push_back(QRect(x + 1 + steps, y, 25 - 1 - steps, 4));
    blocks.push_back(QRect(x, y + h - 4, 7, 4));
    blocks.push_back(QRect(x + 2, y + 14, 21, 4));
    return blocks;
}

// The slant is what separates the first two rows: the same p beside an upright f is refused. In
// the third row the box still reaches row 260 but holds no p, and in the last one it starts at row
// 221 and is only 39 rows high.
TEST(DynamicSymbolTest, FpFindsItsPAndASlantedF)
{
    const SLetterCase cases[] = {
        {"fp", Joined(SlantedFBlocks(400, 200, 50), PBlocks(426, 220, 24)), CRect(400, 200, 450, 260), true},
        {"an upright f", Joined(FBlocks(400, 200, 25, 50), PBlocks(426, 220, 24)), CRect(400, 200, 450, 260), false},
        {"an f alone", SlantedFBlocks(400, 200, 50), CRect(400, 200, 450, 260), false},
        {"lower than 2 L", Joined(SlantedFBlocks(400, 200, 50), PBlocks(426, 220, 24)), CRect(400, 221, 450, 260),
         false},
    };
    for (const SLetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDynamicsPage page(c.blocks);
        ASSERT_TRUE(page.IsReady());
        CDynamicFP fp(page.m_store.get());
        EXPECT_EQ(CheckOwnShape(page, fp, c.rect), c.passes ? 0 : -1);
    }
}

// An s in the columns 400 to 419, rows 220 to 243: a top bar over an
// upper left side, a spine of two-row steps down to the right, a lower
// right side and a bottom bar with a terminal rising at its left.
std::vector<QRect> SBlocks()
{
    // The four spine pieces move four columns right every two rows and are six wide, so neighbours
    // overlap by two columns and the letter stays in one piece.
    return {QRect(402, 220, 18, 4), QRect(400, 222, 4, 8),  QRect(402, 229, 6, 2), QRect(406, 231, 6, 2),
            QRect(410, 233, 6, 2),  QRect(414, 235, 6, 2),  QRect(416, 236, 4, 6), QRect(400, 240, 18, 4),
            QRect(400, 234, 4, 10)};
}

TEST(DynamicSymbolTest, SfFindsItsSAndF)
{
    // The extra bar fills columns 400 to 419 in rows 231 and 232. The middle is then 20 wide
    // against 18 for the top bar, so the narrowing that marks an s is lost.
    std::vector<QRect> wideSpine = SBlocks();
    wideSpine.push_back(QRect(400, 231, 20, 2));
    const SLetterCase cases[] = {
        {"sf", Joined(SBlocks(), SlantedFBlocks(425, 200, 50)), CRect(400, 200, 450, 250), true},
        {"an s whose middle is as wide as its top", Joined(wideSpine, SlantedFBlocks(425, 200, 50)),
         CRect(400, 200, 450, 250), false},
        {"an f alone", SlantedFBlocks(425, 200, 50), CRect(400, 200, 450, 250), false},
        {"narrower than 2 L", Joined(SBlocks(), SlantedFBlocks(425, 200, 50)), CRect(400, 200, 439, 250), false},
    };
    for (const SLetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDynamicsPage page(c.blocks);
        ASSERT_TRUE(page.IsReady());
        CDynamicSF sf(page.m_store.get());
        EXPECT_EQ(CheckOwnShape(page, sf, c.rect), c.passes ? 0 : -1);
    }
}

TEST(DynamicSymbolTest, APWithoutTheSixthFeatureIsRefused)
{
    // A square's features have no skew: F6 is 0.
    CDynamicsPage page(Joined(PBlocks(400, 210, 28), {QRect(600, 210, 30, 30)}));
    ASSERT_TRUE(page.IsReady());
    const CRect p(400, 210, 428, 250);
    CDynamicP dynamic(page.m_store.get());
    page.Attach(dynamic);
    // The reference comes from the same rectangle the verifier measured last, while CheckShape is
    // given the p's rectangle in both rounds. Gates and bowl therefore see the same ink each time,
    // and only the features differ between acceptance and refusal.
    for (const CRect& measured : {p, CRect(600, 210, 630, 240)}) {
        page.m_verifier->ComputeFeatures(measured);
        dynamic.SetReference(page.m_verifier->GetFeatures());
        const bool skewed = page.m_verifier->GetFeatures()[5] != 0;
        EXPECT_EQ(skewed, measured == p);
        EXPECT_EQ(dynamic.CheckShape(p, 0, *page.m_verifier), skewed ? 0 : -1);
    }
}

TEST(DynamicSymbolTest, SfAndSfzAreTakenButNotExported)
{
    struct SCase {
        const char* name;
        std::vector<QRect> blocks;
        CRect object;
        bool sf;
    };
    const SCase cases[] = {
        {"sf", Joined(SBlocks(), SlantedFBlocks(425, 200, 50)), CRect(400, 200, 449, 249), true},
        {"sfz", {QRect(400, 400, 56, 56)}, CRect(400, 400, 455, 455), false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDynamicsPage page(c.blocks);
        ASSERT_TRUE(page.IsReady());
        CLocPage& store = *page.m_store;
        // With this vector in all the classes none of them can come within its maximum distance.
        // The one class given the object's own features below is then the only possible taker,
        // whatever the order in which the classes are tried.
        const TSymbolFeatures far{{100000, 100000, 100000, 100000, 100000, 100000}};
        for (CSymbol* symbol : std::initializer_list<CSymbol*>{
                 &store.m_dynPP, &store.m_dynP, &store.m_dynMP, &store.m_dynFP, &store.m_dynMF, &store.m_dynF,
                 &store.m_dynFF, &store.m_dynSF, &store.m_dynSFZ, &store.m_pedalPed, &store.m_pedalStar})
            symbol->SetReference(far);
        // The ff class scores by the nearer of two vectors, so moving only the first one away
        // would leave it able to match.
        store.m_dynFF.SetSecondReference(far);
        // FitRect may change its argument, so it gets a copy. An unchanged result proves that the
        // box already fits the ink tightly.
        CRect fitted = c.object;
        ASSERT_TRUE(page.m_verifier->FitRect(fitted, 0));
        EXPECT_EQ(fitted, c.object);
        // Here the object's right and bottom are its last column and row, while ComputeFeatures
        // takes exclusive edges, hence the added 1: 449 becomes 450.
        page.m_verifier->ComputeFeatures(CRect(c.object.left, c.object.top, c.object.right + 1, c.object.bottom + 1));
        // The two members have different types, so one branch needs the cast to give the
        // conditional expression the common type CSymbol&.
        CSymbol& taker = c.sf ? static_cast<CSymbol&>(store.m_dynSF) : store.m_dynSFZ;
        taker.SetReference(page.m_verifier->GetFeatures());
        EXPECT_TRUE(page.m_verifier->Verify(c.object, 0));
        EXPECT_EQ(taker.GetCount(), 1);
        test::CRecordingBuilder builder;
        store.ExportToScore(builder, 0);
        // Searching backwards from position 0 can match only at the start of a line, so this is a
        // prefix test: none of the exported lines may begin with AddDynamics.
        for (const std::string& line : builder.m_log)
            EXPECT_EQ(line.rfind("AddDynamics", 0), std::string::npos) << line;
    }
}

TEST(DynamicSymbolTest, TheNotationFontsLettersVerifyAsTheirMarks)
{
    // The notation font's dynamics letters drawn below the staff at two
    // staff spaces of a 300-dpi page are taken by their own classes with
    // the classes' own vectors; each lies within its class's maximum
    // distance and passes its letter tests.
    struct SCase {
        const char* name;
        int glyph;
        std::int32_t markId;
    };
    const SCase cases[] = {
        {"pp", 60, 16509}, {"p", 61, 16510}, {"mp", 62, 16511}, {"mf", 63, 16512}, {"f", 64, 16513}, {"ff", 65, 16514},
    };
    // Two staff spacings make sure the built-in vectors and limits hold at more than one scale.
    // The references aren't replaced here, unlike in the tests that score a shape against itself.
    for (const int spacing : {20, 25}) {
        for (const SCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(spacing));
            test::SStaffPageLayout layout = CDynamicsPage::Layout({}, 1, spacing);
            layout.symbols.push_back(test::GlyphAtStep(layout.staves[0], c.glyph, 400, 18));
            CDynamicsPage page(layout);
            ASSERT_TRUE(page.IsReady());
            // The glyph's ink box, right and bottom its last column and row.
            CRect ink(layout.width, layout.height, -1, -1);
            // The scan begins five spaces below the staff's top, beyond the four spaces its lines
            // span, so staff ink doesn't widen the box.
            for (int y = layout.staves[0].top + 5 * spacing; y < layout.height; ++y) {
                for (int x = 0; x < layout.width; ++x) {
                    if (page.m_page->Ink(x, y))
                        ink = CRect(std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y),
                                    std::max<LONG>(ink.right, x), std::max<LONG>(ink.bottom, y));
                }
            }
            // The box starts out inverted, with right at -1, so a glyph that left no ink fails
            // here and isn't passed on as a meaningless rectangle.
            ASSERT_GE(ink.right, ink.left);
            EXPECT_TRUE(page.m_verifier->Verify(ink, 0));
            CLocPage& store = *page.m_store;
            // Checking all the classes, not just the expected one, also catches an object that is
            // taken twice or by a neighbouring class.
            for (const CSymbol* symbol : std::initializer_list<const CSymbol*>{
                     &store.m_dynPP, &store.m_dynP, &store.m_dynMP, &store.m_dynFP, &store.m_dynMF, &store.m_dynF,
                     &store.m_dynFF, &store.m_dynSF, &store.m_dynSFZ, &store.m_pedalPed, &store.m_pedalStar})
                EXPECT_EQ(symbol->GetCount(), symbol->GetMarkId() == c.markId ? 1 : 0) << symbol->GetMarkId();
        }
    }
}

TEST(DynamicSymbolTest, WithoutStaffTableOrOnAnUnknownStaffNothingScores)
{
    CDynamicsPage page(FBlocks(400, 200, 30, 50));
    ASSERT_TRUE(page.IsReady());
    const CRect rect(400, 200, 430, 250);
    CDynamicF f(page.m_store.get());
    page.m_verifier->ComputeFeatures(rect);
    f.SetReference(page.m_verifier->GetFeatures());
    EXPECT_EQ(f.CheckShape(rect, 0, *page.m_verifier), -1);
    page.Attach(f);
    EXPECT_EQ(f.CheckShape(rect, 1, *page.m_verifier), -1);
    EXPECT_EQ(f.CheckShape(rect, -1, *page.m_verifier), -1);
    // The same rectangle and reference now score 0, which proves that the refusals above came from
    // the missing table and the staff index, not from the shape.
    EXPECT_EQ(f.CheckShape(rect, 0, *page.m_verifier), 0);
}

TEST(DynamicSymbolTest, ClassesCarryTheirMarkIdsVectorsAndDistances)
{
    CDynamicsPage page(std::vector<QRect>{});
    // The rows hold references to the symbols, which therefore have to be declared before the
    // table and outlive it. Null as the constructor argument is enough here, because only
    // constants set at construction are read.
    struct SCase {
        const char* name;
        const CSymbol& symbol;
        std::int32_t markId;
        std::int32_t maxDistance;
        std::int32_t r1;
    };
    CDynamicPP pp(nullptr);
    CDynamicP p(nullptr);
    CDynamicMP mp(nullptr);
    CDynamicFP fp(nullptr);
    CDynamicMF mf(nullptr);
    CDynamicF f(nullptr);
    CDynamicFF ff(nullptr);
    CDynamicSF sf(nullptr);
    CDynamicSFZ sfz(nullptr);
    CDynamicPPP ppp(nullptr);
    const SCase cases[] = {
        {"pp", pp, 16509, 60, 290}, {"p", p, 16510, 60, 265},   {"mp", mp, 16511, 50, 287},
        {"fp", fp, 16558, 55, 257}, {"mf", mf, 16512, 62, 253}, {"f", f, 16513, 50, 297},
        {"ff", ff, 16514, 25, 265}, {"sf", sf, 16516, 60, 262}, {"sfz", sfz, 16517, 20, 285},
        {"ppp", ppp, 0, 20, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.symbol.GetMarkId(), c.markId);
        EXPECT_EQ(c.symbol.GetMaxDistance(), c.maxDistance);
        EXPECT_EQ(c.symbol.GetReference()[0], c.r1);
    }
    EXPECT_EQ(ff.GetSecondReference(), (TSymbolFeatures{{250, 164, 11, 10, 0, 0}}));
    // The marks printed three or four times over never take an object.
    page.Attach(ppp);
    page.m_verifier->ComputeFeatures(CRect(400, 200, 460, 260));
    EXPECT_EQ(ppp.CheckShape(CRect(400, 200, 460, 260), 0, *page.m_verifier), -1);
}

// The share that counts is that of the new rectangle. Moved 30 columns it has 7000 of its 10000
// pixels covered, exactly 700 per mille, and is kept out. With one more row it is 7000 of 10100,
// about 693, and is added. The small one lies wholly inside and is kept out although it covers
// just 1 percent of the item.
TEST(DynamicSymbolTest, AddSymbolKeepsOutRectanglesMostlyCovered)
{
    struct SCase {
        const char* name;
        CRect rect;
        int count;
    };
    // The item is (100, 100, 200, 200).
    const SCase cases[] = {
        {"the same rectangle", CRect(100, 100, 200, 200), 1},
        {"700 per mille covered", CRect(130, 100, 230, 200), 1},
        {"699 per mille covered", CRect(130, 100, 230, 200 + 1), 2},
        {"a small one inside", CRect(120, 120, 130, 130), 1},
        {"apart", CRect(300, 100, 400, 200), 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDynamicP p(nullptr);
        p.AddSymbol(0, CRect(100, 100, 200, 200));
        p.AddSymbol(0, c.rect);
        EXPECT_EQ(p.GetCount(), c.count);
    }
}

// Edges count as inclusive: a rectangle starting at column 200 touches an item ending at 200,
// while columns 201 to 299 touch neither item. The result is a position in the list and doesn't
// depend on the staff, as the second item, on staff 1, is found too.
TEST(DynamicSymbolTest, FindIntersectingCountsSharedEdges)
{
    struct SCase {
        const char* name;
        CRect rect;
        int index;
    };
    // Items (100, 100, 200, 200) and (300, 100, 400, 200).
    const SCase cases[] = {
        {"inside the first", CRect(120, 120, 130, 130), 0},
        {"left edge on the first's right", CRect(200, 150, 250, 160), 0},
        {"bottom on the second's top", CRect(350, 50, 360, 100), 1},
        {"one column apart", CRect(201, 150, 299, 160), -1},
        {"one row below", CRect(120, 201, 130, 210), -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDynamicF f(nullptr);
        f.AddSymbol(0, CRect(100, 100, 200, 200));
        f.AddSymbol(1, CRect(300, 100, 400, 200));
        // FindIntersecting writes the found item's rectangle into its argument and leaves it alone
        // on a miss, so each case works on a copy. Intersects below is asked with whatever that
        // call left there.
        CRect rect = c.rect;
        EXPECT_EQ(f.FindIntersecting(rect), c.index);
        EXPECT_EQ(f.Intersects(rect), c.index >= 0);
        if (c.index >= 0)
            EXPECT_EQ(rect, f.GetAt(c.index)->rect);
        else
            EXPECT_EQ(rect, c.rect);
    }
}

} // namespace
} // namespace ov
