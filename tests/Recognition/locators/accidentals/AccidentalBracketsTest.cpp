#include "Recognition/locators/accidentals/AccidentalBrackets.h"

#include "Recognition/RlePageFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ov {
namespace {

using test::CRlePictureFixture;

// Space 20: staff lines every 20 rows from row 40 and a head 22 wide on row
// 80 from column 200. Each stroke is 4 wide and centred on the head's row:
// its edge at `edge` (the right edge of a closing bracket, the left edge of
// an opening one) in its middle row, `bow` columns further in at its ends.
struct SStroke {
    int edge = 0;
    int bow = 0;
    int height = 44;
    bool closing = true;
};

void DrawStroke(ImageRecord* picture, const SStroke& stroke)
{
    for (int y = 80 - stroke.height / 2; y <= 80 + stroke.height / 2; ++y) {
        const double t = double(y - 80) / (stroke.height / 2);
        const int bend = static_cast<int>(std::lround(stroke.bow * t * t));
        if (stroke.closing)
            test::InkRect(picture, stroke.edge - bend - 4, y, 4, 1);
        else
            test::InkRect(picture, stroke.edge + bend, y, 4, 1);
    }
}

CRlePictureFixture PageWithStrokes(const std::vector<SStroke>& strokes)
{
    test::RecordPtr picture = test::NewPaperBilevel(300, 160);
    for (int line = 0; line < 5; ++line)
        test::InkRect(picture.get(), 0, 40 + 20 * line, 300, 2);
    test::InkRect(picture.get(), 200, 72, 22, 17);
    for (const SStroke& stroke : strokes)
        DrawStroke(picture.get(), stroke);
    return CRlePictureFixture(std::move(picture));
}

TEST(AccidentalBracketsTest, ABracketPairBeforeTheHeadMovesTheSearchLeftOfTheClosingOne)
{
    const CRect head(200, 72, 222, 89);
    const SStroke opening{170, 6, 44, false};
    const struct {
        std::vector<SStroke> strokes;
        int left;
        const char* what;
    } cases[] = {
        {{opening, {196, 6}}, 186, "a pair of brackets"},
        {{{164, 6, 44, false}, {190, 6}}, 180, "a pair, the closing one a third of a space off"},
        {{{196, 6}}, 200, "a closing bracket alone"},
        {{opening, {196, 0}}, 200, "a straight upright"},
        {{opening, {196, 6, 24}}, 200, "too short for an accidental"},
        {{opening, {176, 6}}, 200, "further than a space"},
        {{{170, 0, 44, false}, {196, 6}}, 200, "an upright where the opening one stands"},
    };
    for (const auto& c : cases) {
        CRlePictureFixture fixture = PageWithStrokes(c.strokes);
        ASSERT_TRUE(fixture.IsBuilt());
        EXPECT_EQ(ClosingBracketLeft(fixture.Page(), head, 20), c.left) << c.what;
    }
}

} // namespace
} // namespace ov
