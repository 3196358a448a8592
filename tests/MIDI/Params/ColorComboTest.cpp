// The colour combo on an offscreen parent: whatever style it is made with
// it becomes a drop-down list of fixed-height owner-drawn entries, its
// entries carry a swatch icon of their colour, and it measures an entry by
// its window font.

#include "MIDI/Params/ColorCombo.h"

#include "Mac/MacMFC/GDI/Font.h"
#include "Mac/MacMFC/Windows/OwnerDraw.h"

#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QWidget>

#include <memory>

namespace ov {
namespace {

// m_form is declared before m_parent, so the window wrapper is destroyed while the widget it is
// attached to still exists.
class ColorComboTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_form->resize(300, 200);
        // A fatal failure in SetUp keeps the test body from running, so no combo is created on an
        // unattached parent.
        ASSERT_TRUE(m_parent.Attach(m_form.get()));
    }

    std::unique_ptr<QWidget> m_form = std::make_unique<QWidget>();
    CWnd m_parent;
};

TEST_F(ColorComboTest, AnyStyleBecomesAFixedOwnerDrawnDropDownList)
{
    // The second style brings the bits that must be taken away, and the third has one of the
    // wanted bits already.
    const DWORD styles[] = { WS_CHILD | WS_VISIBLE, WS_CHILD | 0x20 | CBS_HASSTRINGS, WS_CHILD | 0x2 };
    for (DWORD style : styles) {
        CColorCombo combo;
        ASSERT_TRUE(combo.Create(style, CRect(0, 0, 120, 20), &m_parent, 5)) << style;
        const DWORD made = combo.GetStyle();
        // Comparing with the mask itself demands that each bit of 0x13 is set; a test against zero
        // would pass with one of them.
        EXPECT_EQ(made & 0x13u, 0x13u) << style;
        EXPECT_EQ(made & (0x20u | CBS_HASSTRINGS), 0u) << style;
        EXPECT_STREQ(combo.GetRuntimeClass()->m_lpszClassName, "CColorCombo");
    }
}

TEST_F(ColorComboTest, AnEntryShowsASwatchOfItsColour)
{
    CColorCombo combo;
    ASSERT_TRUE(combo.Create(WS_CHILD, CRect(0, 0, 120, 20), &m_parent, 5));
    // A COLORREF holds red in its low byte, so 0x0000FF is red here and must come out as
    // QColor(255, 0, 0); swapped channels would give blue.
    EXPECT_EQ(combo.AddColor(0x0000FF, "red"), 0);
    EXPECT_EQ(combo.AddColor(0xFF0000, "blue"), 1);
    auto* widget = qobject_cast<QComboBox*>(combo.GetSafeHwnd());
    ASSERT_EQ(widget->count(), 2);
    EXPECT_EQ(widget->itemText(1), "blue");
    const QImage swatch = widget->itemIcon(0).pixmap(50, 50).toImage();
    ASSERT_EQ(swatch.size(), QSize(50, 50));
    EXPECT_EQ(swatch.pixelColor(25, 25), QColor(255, 0, 0));
    EXPECT_EQ(combo.GetItemColor(1), 0xFF0000u);
    // Index 2 is one past the last entry and gives 0, which is also the value of black.
    EXPECT_EQ(combo.GetItemColor(2), 0u);
}

TEST_F(ColorComboTest, AnEntryIsMeasuredByTheWindowFont)
{
    CColorCombo combo;
    ASSERT_TRUE(combo.Create(WS_CHILD, CRect(0, 0, 120, 20), &m_parent, 5));
    combo.AddColor(0x00FF00, "green");
    MEASUREITEMSTRUCT record{};
    record.itemData = combo.GetItemData(0);
    // 99 is a marker: finding it again shows that the call left the height alone.
    record.itemHeight = 99;
    combo.MeasureItem(&record);
    EXPECT_EQ(record.itemHeight, 99u) << "without a window font the default answers";

    CFont font;
    // A negative height asks for a character height of 14 rather than a cell height, and the entry
    // height below is that same 14.
    font.CreateFont(-14, 0, 0, 0, 400, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    combo.SetFont(&font, FALSE);
    combo.MeasureItem(&record);
    EXPECT_EQ(record.itemHeight, 14u);
    const QFontMetrics metrics(font.ToQFont(combo.GetSafeHwnd()));
    // The text part is measured with the same font on the same widget, so the expected width holds
    // whichever font the system gives for the name.
    EXPECT_EQ(record.itemWidth, static_cast<UINT>(14 + metrics.horizontalAdvance("green") + 3));
}

} // namespace
} // namespace ov
