/*
 * Checks, on pages built from plain blocks of ink, how a candidate object is fitted to its ink,
 * measured, scored against the reference features of each mark class and stored or refused. Most
 * scoring tests first push the class references out of reach, then set the reference of the class
 * under test from features measured on that same page, so the expected score is known exactly. The
 * verifier, the page store with its classes and the list of tried rectangles keep state between
 * calls, so the order of calls within a test matters, and table cases that verify an object build
 * a new page each.
 */
#include "Recognition/locators/marks/SymbolVerifier.h"

#include "Recognition/locators/DynamicGlyphs.h"
#include "Recognition/locators/DynamicPage.h"

#include <gtest/gtest.h>

#include <QRect>

#include <initializer_list>
#include <vector>

namespace ov {
namespace {

using test::CDynamicsPage;
using test::FBlocks;
using test::Joined;
using test::PBlocks;

// The objects handed to Verify and FitRect end at their last column and
// row; the items a class keeps end one past them.
CRect Outer(const CRect& rect)
{
    // Width is right minus left in this form: an object from column 400 to 429 becomes 400 to 430,
    // which is 30 columns.
    return CRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
}

// Every candidate class's references far from any glyph, so none scores.
void Neutralise(CLocPage& store)
{
    const TSymbolFeatures far{{100000, 100000, 100000, 100000, 100000, 100000}};
    // This overwrites the references, so a test must call it before setting the reference it wants
    // to score.
    for (CSymbol* symbol : std::initializer_list<CSymbol*>{
             &store.m_dynPP, &store.m_dynP, &store.m_dynMP, &store.m_dynFP, &store.m_dynMF, &store.m_dynF,
             &store.m_dynFF, &store.m_dynSF, &store.m_dynSFZ, &store.m_pedalPed, &store.m_pedalStar})
        symbol->SetReference(far);
    // The ff class holds two references; left alone, the second could still let it score.
    store.m_dynFF.SetSecondReference(far);
}

// The features of the object as the verifier fits it, F1 moved by
// `score` so that a class with this reference scores `score`.
TSymbolFeatures FittedFeatures(CDynamicsPage& page, CRect object, int staff, int score = 0)
{
    // FitRect changes the rectangle in place. Here it works on the by-value copy, so the caller's
    // object stays as it was and can be handed to Verify afterwards.
    EXPECT_TRUE(page.m_verifier->FitRect(object, staff));
    // The features are taken from the fitted rectangle, widened to the form with ends one past the
    // ink; the inclusive one would lose the last column and row.
    page.m_verifier->ComputeFeatures(Outer(object));
    TSymbolFeatures features = page.m_verifier->GetFeatures();
    features[0] += score;
    return features;
}

TEST(SymbolVerifierTest, FeaturesAndBlackCountOfTheRectangle)
{
    CDynamicsPage page({QRect(400, 200, 30, 30), QRect(500, 200, 40, 10)});
    ASSERT_TRUE(page.IsReady());
    CSymbolVerifier& verifier = *page.m_verifier;
    struct SCase {
        const char* name;
        CRect rect;
        std::int32_t black;
        bool round;
    };
    // These rectangles already end one past the ink: 400 to 430 both ways holds 30 * 30 = 900
    // black pixels, the bar 40 * 10 = 400. The two without ink must give zeros instead of a
    // division by a zero count.
    const SCase cases[] = {
        {"a square block", CRect(400, 200, 430, 230), 900, true},
        {"a bar", CRect(500, 200, 540, 210), 400, false},
        {"white paper", CRect(600, 100, 650, 150), 0, true},
        {"past the page's corner", CRect(980, 680, 1100, 800), 0, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        verifier.ComputeFeatures(c.rect);
        EXPECT_EQ(verifier.GetBlackCount(), c.black);
        const TSymbolFeatures& f = verifier.GetFeatures();
        EXPECT_EQ(f[0] > 0, c.black > 0);
        // A shape symmetric about both axes has no elongation (F2) and no
        // skew (F3 .. F6); a bar has an elongation.
        EXPECT_EQ(f[1] > 0, !c.round);
        EXPECT_EQ(f[2], 0);
        EXPECT_EQ(f[5], 0);
    }
}

TEST(SymbolVerifierTest, AnAsymmetricShapeHasSkewFeatures)
{
    // The upright and the top bar share a 6 by 6 corner, which must be counted once: 6 * 40 for
    // the upright and 24 * 6 for the rest of the bar make 384.
    CDynamicsPage page({QRect(400, 200, 6, 40), QRect(400, 200, 30, 6)});
    ASSERT_TRUE(page.IsReady());
    page.m_verifier->ComputeFeatures(CRect(400, 200, 430, 240));
    const TSymbolFeatures& f = page.m_verifier->GetFeatures();
    EXPECT_GT(f[2], 0);
    EXPECT_GT(f[3], 0);
    EXPECT_EQ(page.m_verifier->GetBlackCount(), 6 * 40 + 24 * 6);
}

// The staff's top line is at row 300 and its bottom line at 380, a space
// of 20: objects must end at row 220 or lower and start at row 460 or
// higher.
TEST(SymbolVerifierTest, FitRect)
{
    const std::vector<QRect> f = FBlocks(400, 410, 30, 50);
    struct SCase {
        const char* name;
        std::vector<QRect> blocks;
        CRect object;
        bool fits;
        CRect fitted;
    };
    // The size limits compare last minus first column or row with the space of 20. A block 81 wide
    // spans 400 to 480, a difference of 80 or four spaces, and fits; 82 wide gives 81 and fails.
    // In the same way 21 rows differ by 20 and are high enough, while 20 rows differ by 19 and are
    // not.
    const SCase cases[] = {
        {"an f's own box", f, CRect(400, 410, 429, 459), true, CRect(400, 410, 429, 459)},
        {"paper around the f dropped", f, CRect(395, 405, 435, 465), true, CRect(400, 410, 429, 459)},
        // The tail left of the stem lies below the rows the left growth
        // saw.
        {"grown from inside the f", f, CRect(405, 420, 420, 440), true, CRect(402, 410, 429, 459)},
        {"a spike thinner than a fifth of a space above is not followed", Joined(f, {QRect(402, 390, 3, 20)}),
         CRect(400, 410, 429, 459), true, CRect(400, 410, 429, 459)},
        {"a wider stroke above is followed", Joined(f, {QRect(402, 390, 5, 20)}), CRect(400, 410, 429, 459), true,
         CRect(400, 390, 429, 459)},
        {"a mark above an empty row cut off", Joined(f, {QRect(405, 400, 5, 5)}), CRect(400, 400, 429, 459), true,
         CRect(400, 410, 429, 459)},
        {"bottom four spaces above the first staff", FBlocks(400, 171, 30, 50), CRect(400, 171, 429, 220), true,
         CRect(400, 171, 429, 220)},
        {"bottom farther above", FBlocks(400, 170, 30, 50), CRect(400, 170, 429, 219), false, CRect()},
        {"top four spaces below the last staff", FBlocks(400, 460, 30, 50), CRect(400, 460, 429, 509), true,
         CRect(400, 460, 429, 509)},
        {"top farther below", FBlocks(400, 461, 30, 50), CRect(400, 461, 429, 510), false, CRect()},
        {"straddling the staff's bottom line", {QRect(920, 365, 30, 30)}, CRect(920, 365, 949, 394), false,
         CRect()},
        {"below the staff's bottom line", {QRect(920, 385, 30, 30)}, CRect(920, 385, 949, 414), true,
         CRect(920, 385, 949, 414)},
        {"grown to four spaces wide", {QRect(400, 420, 81, 30)}, CRect(400, 420, 420, 449), true,
         CRect(400, 420, 480, 449)},
        {"grown wider", {QRect(400, 420, 82, 30)}, CRect(400, 420, 420, 449), false, CRect()},
        {"grown to four spaces high", {QRect(400, 400, 30, 81)}, CRect(400, 400, 429, 420), true,
         CRect(400, 400, 429, 480)},
        {"grown higher", {QRect(400, 400, 30, 82)}, CRect(400, 400, 429, 420), false, CRect()},
        {"a space high", {QRect(400, 420, 30, 21)}, CRect(400, 420, 429, 440), true, CRect(400, 420, 429, 440)},
        {"lower than a space", {QRect(400, 420, 30, 20)}, CRect(400, 420, 429, 439), false, CRect()},
        {"nothing but paper", {}, CRect(400, 420, 429, 449), false, CRect()},
        {"at the page's right edge", {QRect(980, 420, 20, 30)}, CRect(980, 420, 999, 449), true,
         CRect(980, 420, 999, 449)},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDynamicsPage page(c.blocks);
        ASSERT_TRUE(page.IsReady());
        CRect rect = c.object;
        EXPECT_EQ(page.m_verifier->FitRect(rect, 0), c.fits);
        // After a failed fit the rectangle's content is left open; only the return value counts
        // there.
        if (c.fits) {
            EXPECT_EQ(rect, c.fitted);
        }
    }
}

// Two blocks joined at a corner, 60 by 60, rows and columns all inked and
// no column near the full height: both ff's and sfz's gates pass.
std::vector<QRect> SteppedBlocks()
{
    // The first block covers columns 400 to 429 and rows 400 to 430, the second columns 430 to 459
    // and rows 429 to 459. They meet along rows 429 and 430, and each column holds 31 of the 60
    // rows.
    return {QRect(400, 400, 30, 31), QRect(430, 429, 30, 31)};
}

TEST(SymbolVerifierTest, TheLowestScoreBelowTheLimitWinsAndTiesGoToTheEarlierClass)
{
    const CRect object(400, 400, 459, 459);
    struct SCase {
        const char* name;
        int ff; // -1: far
        int sfz;
        std::int32_t sfzMaximum;
        int winner; // 0 none, 1 ff, 2 sfz
    };
    // Two bounds apply, and they differ at the edge: a class's own maximum is inclusive (20 of 20
    // passes), the common limit of 80 is exclusive. The last two cases raise the maximum to 100 so
    // that only the limit can decide.
    const SCase cases[] = {
        {"a tie", 0, 0, 20, 1},
        {"sfz nearer", 5, 3, 20, 2},
        {"ff nearer", 3, 5, 20, 1},
        {"sfz alone", -1, 7, 20, 2},
        {"a distance equal to the maximum", -1, 20, 20, 2},
        {"a distance past the maximum", -1, 21, 20, 0},
        {"a best of 79", -1, 79, 100, 2},
        {"a best of exactly 80", -1, 80, 100, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A page shared between cases would refuse the second one, since the object would already
        // be tried.
        CDynamicsPage page(SteppedBlocks());
        ASSERT_TRUE(page.IsReady());
        CLocPage& store = *page.m_store;
        Neutralise(store);
        // With -1 both ff references stay where Neutralise put them. Otherwise both get the same
        // value, so the score is c.ff whichever of them is used.
        if (c.ff >= 0) {
            store.m_dynFF.SetReference(FittedFeatures(page, object, 0, c.ff));
            store.m_dynFF.SetSecondReference(FittedFeatures(page, object, 0, c.ff));
        }
        store.m_dynSFZ.SetReference(FittedFeatures(page, object, 0, c.sfz));
        store.m_dynSFZ.SetMaxDistance(c.sfzMaximum);
        EXPECT_EQ(page.m_verifier->Verify(object, 0), c.winner != 0);
        EXPECT_EQ(store.m_dynFF.GetCount(), c.winner == 1 ? 1 : 0);
        EXPECT_EQ(store.m_dynSFZ.GetCount(), c.winner == 2 ? 1 : 0);
        // The cast gives both arms of the choice one common type. With no winner this names the
        // sfz class, whose list is then empty, so its first item must not be read.
        const CSymbol& taken = c.winner == 1 ? static_cast<const CSymbol&>(store.m_dynFF) : store.m_dynSFZ;
        if (c.winner != 0) {
            EXPECT_EQ(taken.GetAt(0)->rect, Outer(object));
        }
        // Examined, whatever became of it.
        EXPECT_EQ(page.m_verifier->GetTried().GetCount(), 1);
    }
}

TEST(SymbolVerifierTest, InsideATriedRectangleOnTheSameStaffIsRefused)
{
    // Between the staves, an f examined first on staff 0 with no class
    // scoring.
    CDynamicsPage page(FBlocks(400, 410, 30, 50), 2);
    ASSERT_TRUE(page.IsReady());
    const CRect object(400, 410, 429, 459);
    CLocPage& store = *page.m_store;
    Neutralise(store);
    // No class scores, yet the rectangle is remembered for staff 0.
    EXPECT_FALSE(page.m_verifier->Verify(object, 0));
    // From here on the f would score 0, so the refusals that follow can only come from the tried
    // rectangle. Fitting and measuring add nothing to that list, which is why its count stays at
    // one.
    store.m_dynF.SetReference(FittedFeatures(page, object, 0));
    EXPECT_FALSE(page.m_verifier->Verify(object, 0));
    EXPECT_FALSE(page.m_verifier->Verify(CRect(410, 420, 420, 440), 0));
    EXPECT_EQ(store.m_dynF.GetCount(), 0);
    EXPECT_EQ(page.m_verifier->GetTried().GetCount(), 1);
    // On the other staff it is examined and taken.
    EXPECT_TRUE(page.m_verifier->Verify(object, 1));
    ASSERT_EQ(store.m_dynF.GetCount(), 1);
    EXPECT_EQ(store.m_dynF.GetAt(0)->staff, 1);
    // The tried rectangle of staff 0 covers it whole: it is not added
    // again.
    EXPECT_EQ(page.m_verifier->GetTried().GetCount(), 1);
}

TEST(SymbolVerifierTest, AFailedFitIsRememberedAsTried)
{
    // A bar too wide for a mark.
    CDynamicsPage page({QRect(400, 420, 90, 30)});
    ASSERT_TRUE(page.IsReady());
    // The object covers only the first 21 columns of the bar; growing along the ink takes it past
    // four spaces, and the fit fails.
    EXPECT_FALSE(page.m_verifier->Verify(CRect(400, 420, 420, 449), 0));
    ASSERT_EQ(page.m_verifier->GetTried().GetCount(), 1);
    const CRect tried = page.m_verifier->GetTried().GetAt(0)->rect;
    EXPECT_EQ(tried.left, 400);
    // The rectangle is remembered as grown, not as handed in: its right end lies beyond 400 + 4 *
    // 20 = 480, although the object ended at 420.
    EXPECT_GT(tried.right, 480);
    // This object starts at column 430, outside the first object but inside the grown rectangle,
    // so it counts as tried already.
    EXPECT_FALSE(page.m_verifier->Verify(CRect(430, 425, 440, 440), 0));
    EXPECT_EQ(page.m_verifier->GetTried().GetCount(), 1);
}

TEST(SymbolVerifierTest, TouchingATakenMarkIsRefused)
{
    const CRect object(400, 410, 429, 459);
    struct SCase {
        const char* name;
        int staff;
        CRect mark;
        bool taken;
    };
    // The marks end one past their ink. A right end of 400 means ink up to column 399, directly
    // against the f's first column 400, and is refused; 399 leaves one empty column and passes.
    // The last case overlaps the f from another staff: unlike the tried rectangles, taken marks
    // block whatever their staff.
    const SCase cases[] = {
        {"its right edge on the f's left", 0, CRect(380, 410, 400, 460), false},
        {"one column apart", 0, CRect(380, 410, 399, 460), true},
        {"its top on the f's bottom", 0, CRect(400, 460, 430, 480), false},
        {"a mark of another staff", 3, CRect(420, 400, 440, 420), false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDynamicsPage page(FBlocks(400, 410, 30, 50));
        ASSERT_TRUE(page.IsReady());
        CLocPage& store = *page.m_store;
        Neutralise(store);
        // The f would score 0, so a refusal below comes from the mark alone.
        store.m_dynF.SetReference(FittedFeatures(page, object, 0));
        store.m_pedalStar.AddSymbol(c.staff, c.mark);
        EXPECT_EQ(page.m_verifier->Verify(object, 0), c.taken);
        EXPECT_EQ(store.m_dynF.GetCount(), c.taken ? 1 : 0);
    }
}

// A p (431 to 458) whose left neighbour, another p (400 to 427), is an
// object of its own.
TEST(SymbolVerifierTest, ALonePIsTriedWithItsLeftNeighbour)
{
    // Columns 428 to 430 between the two letters are empty, which keeps the lone p from growing
    // into its neighbour.
    const CRect lone(431, 410, 458, 449);
    const CRect pair(400, 410, 458, 449);
    struct SCase {
        const char* name;
        bool ppScores;
        int pp;
        int p;
    };
    const SCase cases[] = {
        {"pp scores on the pair", true, 1, 0},
        {"pp does not score", false, 0, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDynamicsPage page(Joined(PBlocks(400, 410, 28), PBlocks(431, 410, 28)));
        ASSERT_TRUE(page.IsReady());
        CLocPage& store = *page.m_store;
        Neutralise(store);
        // The lone p scores a perfect 0 and the pair 10 where pp is given a reference. The pair
        // still wins, so the two scores are not simply compared; the p is the fallback when pp
        // does not score.
        store.m_dynP.SetReference(FittedFeatures(page, lone, 0));
        if (c.ppScores)
            store.m_dynPP.SetReference(FittedFeatures(page, pair, 0, 10));
        EXPECT_TRUE(page.m_verifier->Verify(lone, 0));
        ASSERT_EQ(store.m_dynPP.GetCount(), c.pp);
        ASSERT_EQ(store.m_dynP.GetCount(), c.p);
        if (c.pp != 0)
            EXPECT_EQ(store.m_dynPP.GetAt(0)->rect, Outer(pair));
        else
            EXPECT_EQ(store.m_dynP.GetAt(0)->rect, Outer(lone));
    }
}

TEST(SymbolVerifierTest, WithPedalsOffThePedalClassesAreNeverAsked)
{
    const CRect object(400, 400, 423, 423);
    for (bool pedals : {false, true}) {
        SCOPED_TRACE(pedals);
        CDynamicsPage page(test::StarBlocks(400, 400, 24, 8));
        ASSERT_TRUE(page.IsReady());
        page.m_page->m_networks.m_glyphs.push_back({tarvix::NetworkId::Pedals, 412, 412, 159});
        // This sets up the page's verifier with the switch, so it has to come before the features
        // are measured and the object verified.
        page.MakeVerifier(pedals);
        Neutralise(*page.m_store);
        page.m_store->m_pedalStar.SetReference(FittedFeatures(page, object, 0));
        EXPECT_EQ(page.m_verifier->Verify(object, 0), pedals);
        EXPECT_EQ(page.m_store->m_pedalStar.GetCount(), pedals ? 1 : 0);
        // The network is asked only for a pedal winner.
        EXPECT_EQ(page.m_page->m_networks.m_log.size(), pedals ? 1U : 0U);
    }
}

TEST(SymbolVerifierTest, WithoutAStoreOrOnNoStaffNothingIsVerified)
{
    CDynamicsPage page(FBlocks(400, 410, 30, 50));
    ASSERT_TRUE(page.IsReady());
    const CRect object(400, 410, 429, 459);
    Neutralise(*page.m_store);
    page.m_store->m_dynF.SetReference(FittedFeatures(page, object, 0));
    // This verifier reads the same page, staves and columns as the page's own and lacks only the
    // store.
    CSymbolVerifier alone(&page.m_page->m_recognizer.m_rlePage, page.m_page->m_recognizer.m_pStaveTable.get(),
                          page.m_columns.data(), int(page.m_columns.size()), nullptr, true);
    EXPECT_FALSE(alone.Verify(object, 0));
    // The page has a single staff, number 0, so 1 lies past the end and -1 before the start.
    EXPECT_FALSE(page.m_verifier->Verify(object, 1));
    EXPECT_FALSE(page.m_verifier->Verify(object, -1));
    // The same object passes last, which shows that its ink and reference were good all along and
    // that the refused calls did not mark it as tried on staff 0.
    EXPECT_TRUE(page.m_verifier->Verify(object, 0));
}

} // namespace
} // namespace ov
