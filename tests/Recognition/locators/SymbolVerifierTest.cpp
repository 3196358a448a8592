/*
 * Checks the black count and shape features that a symbol verifier works out for a rectangle of a
 * drawn page. ComputeFeatures has to run first; GetBlackCount and GetFeatures then report on that
 * last rectangle.
 */
#include "Recognition/locators/SymbolVerifier.h"

#include "Recognition/locators/DynamicPage.h"

#include <gtest/gtest.h>

#include <QRect>

namespace ov {
namespace {

using test::CDynamicsPage;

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
    // Blank paper counts as round because its features stay 0, and a rectangle reaching past the
    // page is accepted and finds no ink.
    const SCase cases[] = {
        {"a square block", CRect(400, 200, 430, 230), 900, true},
        {"a bar", CRect(500, 200, 540, 210), 400, false},
        {"white paper", CRect(600, 100, 650, 150), 0, true},
        {"past the page's corner", CRect(980, 680, 1100, 800), 0, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One verifier serves all cases, so nothing may carry over from the rectangle before.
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
    CDynamicsPage page({QRect(400, 200, 6, 40), QRect(400, 200, 30, 6)});
    ASSERT_TRUE(page.IsReady());
    page.m_verifier->ComputeFeatures(CRect(400, 200, 430, 240));
    const TSymbolFeatures& f = page.m_verifier->GetFeatures();
    EXPECT_GT(f[2], 0);
    EXPECT_GT(f[3], 0);
    // The blocks share a 6 x 6 corner, counted once: 240 + 24 * 6 = 384.
    EXPECT_EQ(page.m_verifier->GetBlackCount(), 6 * 40 + 24 * 6);
}

} // namespace
} // namespace ov
