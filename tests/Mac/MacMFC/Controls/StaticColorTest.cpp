/*
 * Checks that a colour given to the static colour control turns up as the background of its swatch
 * widget, and that the control copes with having no widget. The swatch is found by id through the
 * parent window, coloured through the control and then read back through its Qt palette.
 */
#include "Mac/MacMFC/Controls/StaticColor.h"

#include "Mac/MacMFC/Controls/ControlTestSupport.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Controls/OVQtStaticColor.h"

#include <gtest/gtest.h>

#include <QtGui/QPalette>

namespace ov {
namespace {

using test::ControlTest;

class StaticColorTest : public ControlTest {};

TEST_F(StaticColorTest, SwatchShowsTheColour)
{
    auto* swatch = new OVQtStaticColor(m_form.get());
    SetControlID(swatch, 0x4000 + 8200, 0);
    auto* pColor = dynamic_cast<CStaticColor*>(m_parent.GetDlgItem(0x4000 + 8200));
    ASSERT_NE(pColor, nullptr);
    EXPECT_EQ(pColor->GetKindTag(), kKindStaticColor);
    // The swatch does not fill its background until the first SetColor, which switches this on.
    EXPECT_FALSE(swatch->autoFillBackground());

    // Red sits in the lowest byte. A top byte of 0x80 is 128, so the alpha is 255 - 128 = 127.
    const struct {
        COLORREF color;
        QColor shown;
    } cases[] = {
        {RGB(0x12, 0x34, 0x56), QColor(0x12, 0x34, 0x56)},
        {RGB(255, 0, 0), QColor(255, 0, 0)},
        {0x00FFFFFF, QColor(255, 255, 255)},
        // The top byte is 255 minus the alpha.
        {0x80000000 | RGB(0, 0, 255), QColor(0, 0, 255, 127)},
    };
    for (const auto& entry : cases) {
        pColor->SetColor(entry.color);
        EXPECT_TRUE(swatch->autoFillBackground());
        // The three groups need the same colour, or the swatch would change when its window loses
        // focus or is disabled.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            EXPECT_EQ(swatch->palette().color(group, QPalette::Window), entry.shown) << std::hex << entry.color;
    }
}

TEST(StaticColorWithoutWidgetTest, NothingHappens)
{
    CStaticColor color;
    EXPECT_EQ(color.GetKindTag(), kKindStaticColor);
    color.SetColor(RGB(1, 2, 3));
    EXPECT_EQ(color.GetSafeHwnd(), nullptr);
}

} // namespace
} // namespace ov
