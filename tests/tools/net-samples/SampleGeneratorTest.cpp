/*
 * Checks which rectangle the generator gives for one known symbol on a hand-built page, with and
 * without a degradation. The fixture parses a one-row recipe table and places a flat on a staff
 * but leaves its box blank, so a test decides by calling Ink whether the box holds ink.
 */
#include "net-samples/SampleGenerator.h"

#include "net-samples/DegradePage.h"
#include "net-samples/SampleRecipe.h"
#include "net-samples/TrainingPage.h"

#include <QPainterPath>

#include <gtest/gtest.h>

using namespace ov::samples;

namespace {

const char* kSymbolRecipes =
    "| network | blob name | family | class codes | sources | framing | degraded share | train count | held-out count | train seed | held-out seed | held-out design |\n"
    "|---|---|---|---|---|---|---|---|---|---|---|---|\n"
    "| Symbols | musicalSymbolsNet | symbols | 96-112,114-166 | glue-symbols | symbol | 0.5 | 100 | 50 | 3 | 4 | - |\n";

// A page with one staff (lines at 40, 50, ... 80) and a flat's truth in the
// space between the two upper lines, its ink drawn or not.
class SampleGeneratorTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::vector<SampleRecipe> recipes;
        QString error;
        ASSERT_TRUE(ParseRecipes(kSymbolRecipes, recipes, &error)) << error.toStdString();
        recipe = *FindRecipe(recipes, "Symbols");
        TrainingStaff staff;
        staff.left = 10;
        staff.right = 190;
        staff.spacing = 10;
        staff.lineYs = { 40, 50, 60, 70, 80 };
        flat.code = 121;
        flat.staff = page.AddStaff(staff);
        // QRect(100, 42, 6, 6) covers rows 42 to 47, clear of the lines at 40 and 50.
        flat.box = QRect(100, 42, 6, 6);
    }

    void Ink()
    {
        QPainterPath path;
        path.addRect(QRectF(flat.box));
        page.FillPath(path);
    }

    SampleRecipe recipe;
    CTrainingPage page { 200, 120 };
    TrainingSymbol flat;
    // Passed by address, it selects the degraded case although it is left as constructed; nullptr
    // stands for a clean page.
    PageDegradation unchanged;
};

TEST_F(SampleGeneratorTest, ASymbolDegradedToNoInkIsNotFramed)
{
    // The glue frames only components it grew from ink.
    const CSampleGenerator generator(recipe);
    EXPECT_TRUE(generator.Frame(page, flat, &unchanged).isEmpty());
    Ink();
    EXPECT_EQ(generator.Frame(page, flat, &unchanged), flat.box);
}

TEST_F(SampleGeneratorTest, ACleanSymbolIsFramedAsDrawn)
{
    const CSampleGenerator generator(recipe);
    // Ink is not called here: for a clean page the box must come back even with nothing drawn.
    EXPECT_EQ(generator.Frame(page, flat, nullptr), flat.box);
}

} // namespace
