/*
 * Pins down how three class scores become one character code, a runner-up and a best score. Most
 * tests feed the classifier small hand-made tables, so the expected scores can be worked out on
 * paper. The last two turn to the committed tables: one checks their numbers feature by feature,
 * the other classifies rendered notation glyphs with them.
 */
#include "Recognition/classification/ThreeClassGlyphClassifier.h"

#include "GlyphTestImages.h"
#include "NotationGlyphImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace ov {
namespace {

using test::BlankGlyphImage;
using test::InkBox;

// Zero weights leave the image without influence: each score is just the negated bias, so biases
// -1, -1, -0.5 score 1, 1, 0.5. Scale 1 and offset 0 pass the features through unchanged.
TThreeClassGlyphTables HandMadeTables(EGlyphClassifierKind kind, double bias0, double bias1, double bias2)
{
    TThreeClassGlyphTables tables{};
    std::fill(std::begin(tables.scale), std::end(tables.scale), 1.0);
    tables.bias[0] = bias0;
    tables.bias[1] = bias1;
    tables.bias[2] = bias2;
    // Codes and fallback come from the committed tables, so the characters the tests expect are
    // the real ones for that kind.
    const TThreeClassGlyphTables& committed = ThreeClassGlyphTables(kind);
    std::copy(std::begin(committed.codes), std::end(committed.codes), tables.codes);
    tables.fallback = committed.fallback;
    return tables;
}

CImage SmallGlyph()
{
    CImage image = BlankGlyphImage(40, 20);
    InkBox(image, 5, 5, 30, 10);
    return image;
}

// Biases 1, 0, 2 score -1, 0, -2. The highest is exactly 0, which does not count as a win, so the
// runner-up stays at -1 and the kind's own fallback is returned.
TEST(ThreeClassGlyphClassifierTest, NoScoreAboveZeroGivesTheFallback)
{
    const CImage image = SmallGlyph();
    CThreeClassGlyphClassifier headBox(HandMadeTables(EGlyphClassifierKind::HeadBox, 1.0, 0.0, 2.0));
    EXPECT_EQ(headBox.Classify(image), ' ');
    EXPECT_EQ(headBox.GetSecondClass(), -1);
    EXPECT_EQ(headBox.GetBestScore(), 0.0);
    CThreeClassGlyphClassifier jumpSign(HandMadeTables(EGlyphClassifierKind::JumpSign, 1.0, 0.0, 2.0));
    EXPECT_EQ(jumpSign.Classify(image), '0');
}

// The scores are 1, 1, 0.5 in the first case and 0, 0.5, 0.5 in the second, so the tie is tried
// both from class 0 and from class 1.
TEST(ThreeClassGlyphClassifierTest, EqualBestScoresKeepTheLowerClass)
{
    const CImage image = SmallGlyph();
    CThreeClassGlyphClassifier jumpSign(HandMadeTables(EGlyphClassifierKind::JumpSign, -1.0, -1.0, -0.5));
    EXPECT_EQ(jumpSign.Classify(image), 'C');
    EXPECT_EQ(jumpSign.GetBestScore(), 1.0);
    EXPECT_EQ(jumpSign.GetSecondClass(), 1);
    // A score of exactly 0 is no score; the later of two equal scores
    // becomes the runner-up.
    CThreeClassGlyphClassifier headBox(HandMadeTables(EGlyphClassifierKind::HeadBox, 0.0, -0.5, -0.5));
    EXPECT_EQ(headBox.Classify(image), '1');
    EXPECT_EQ(headBox.GetSecondClass(), 2);
}

TEST(ThreeClassGlyphClassifierTest, WeightsScoreTheScaledFeatures)
{
    // Class 2 weighs feature 0 (trunc(10 x 19 / 39) = 4 for a 40 x 20
    // image), scaled by 0.5 and offset by -1: score 2 x (4 x 0.5 - 1) = 2.
    TThreeClassGlyphTables tables = HandMadeTables(EGlyphClassifierKind::HeadBox, 0.0, 0.0, 0.0);
    tables.scale[0] = 0.5;
    tables.offset[0] = -1.0;
    // Weights are stored feature by feature, with the classes adjacent: feature k, class j sits at
    // k * kGlyphClasses + j.
    tables.weights[0 * kGlyphClasses + 2] = 2.0;
    CThreeClassGlyphClassifier classifier(tables);
    EXPECT_EQ(classifier.Classify(SmallGlyph()), '2');
    EXPECT_EQ(classifier.GetRaw().GetAt(0), 4.0);
    EXPECT_EQ(classifier.GetScaled().GetAt(0), 1.0);
    EXPECT_DOUBLE_EQ(classifier.GetBestScore(), 2.0);
}

TEST(ThreeClassGlyphClassifierTest, CommittedTablesHaveNoWeightOnConstantFeatures)
{
    for (EGlyphClassifierKind kind : {EGlyphClassifierKind::HeadBox, EGlyphClassifierKind::JumpSign}) {
        const TThreeClassGlyphTables& tables = ThreeClassGlyphTables(kind);
        for (int k = 0; k < kGlyphFeatures; ++k) {
            EXPECT_GT(tables.scale[k], 0.0) << k;
            for (int j = 0; j < kGlyphClasses; ++j)
                EXPECT_LT(std::abs(tables.weights[k * kGlyphClasses + j]), 1e4) << k;
            // Scale 1 with offset 0 is taken as the mark of a constant feature; a weight there
            // would shift the scores by something the table never normalised.
            if (tables.scale[k] == 1.0 && tables.offset[k] == 0.0) {
                for (int j = 0; j < kGlyphClasses; ++j)
                    EXPECT_EQ(tables.weights[k * kGlyphClasses + j], 0.0) << k;
            }
        }
    }
}

TEST(ThreeClassGlyphClassifierTest, TheNotationFontsSegnoAndCodaReadAsJumpSigns)
{
    constexpr int kSegno = 67;
    constexpr int kCoda = 117;
    for (double pixels : {60.0, 90.0}) {
        // One classifier reads both glyphs in turn, so a result left over from the first call must
        // not colour the second.
        CThreeClassGlyphClassifier classifier(EGlyphClassifierKind::JumpSign);
        EXPECT_EQ(classifier.Classify(test::NotationGlyphImage(kSegno, pixels)), 'S') << pixels;
        EXPECT_EQ(classifier.Classify(test::NotationGlyphImage(kCoda, pixels)), 'C') << pixels;
    }
}

} // namespace
} // namespace ov
