// The colour list box on an offscreen parent: its styles, its entries'
// records, and an entry drawn selected in the theme's highlight colours
// with the swatch in the entry's own colour.

#include "MIDI/Views/ColorListBox.h"

#include "Mac/MacMFC/GDI/Font.h"
#include "Mac/MacMFC/Windows/OwnerDraw.h"
#include "QtKit/Themes/Theme.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QWidget>

#include <memory>

namespace ov {
namespace {

// Gives each test a parent window over a plain Qt widget and a font for the boxes it creates.
class ColorListBoxTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_form->resize(300, 200);
        ASSERT_TRUE(m_parent.Attach(m_form.get()));
        m_font.CreateFont(-16, 0, 0, 0, 400, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    }

    // Declared first and so destroyed last, after the window attached to it.
    std::unique_ptr<QWidget> m_form = std::make_unique<QWidget>();
    CWnd m_parent;
    CFont m_font;
};

TEST_F(ColorListBoxTest, AnyStyleBecomesFixedOwnerDrawnWithoutStrings)
{
    CColorListBox list;
    // Asks for the 0x20 and LBS_HASSTRINGS bits on purpose; creation must strip both and set 0x10
    // instead, whatever the caller passed.
    ASSERT_TRUE(list.Create(WS_CHILD | 0x20 | LBS_HASSTRINGS, CRect(0, 0, 200, 100), &m_parent, 7));
    EXPECT_EQ(list.GetStyle() & 0x10u, 0x10u);
    EXPECT_EQ(list.GetStyle() & (0x20u | LBS_HASSTRINGS), 0u);
    EXPECT_EQ(list.AddColor(0x123456, "one"), 0);
    EXPECT_EQ(list.AddColor(0x654321, "two"), 1);
    // Each entry carries a record with its colour and text; an index past the end gives null.
    ASSERT_NE(list.GetColorItem(1), nullptr);
    EXPECT_EQ(list.GetColorItem(1)->color, 0x654321u);
    EXPECT_EQ(list.GetColorItem(1)->text, CString("two"));
    EXPECT_EQ(list.GetColorItem(2), nullptr);
    MEASUREITEMSTRUCT record{};
    // The entry's data is handed over as the framework would do it when measuring.
    record.itemData = list.GetItemData(0);
    list.MeasureItem(&record);
    EXPECT_EQ(record.itemHeight, 0u) << "no window font: unanswered";
    list.SetFont(&m_font, FALSE);
    // The same record now gets its size from the 16-pixel font. Its width must exceed 19 pixels
    // even for a three-letter text.
    list.MeasureItem(&record);
    EXPECT_EQ(record.itemHeight, 16u);
    EXPECT_GT(record.itemWidth, 16u + 3u);
}

TEST_F(ColorListBoxTest, ASelectedEntryTakesTheHighlightAndKeepsItsSwatch)
{
    CColorListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &m_parent, 7));
    list.SetFont(&m_font, FALSE);
    list.AddColor(RGB(0, 160, 0), "a");
    list.AddColor(RGB(200, 0, 200), "b");
    // The second entry is selected so that the first can serve as the unselected comparison.
    list.SetCurSel(1);
    m_form->show();
    // Lets the pending show and layout events run before the item rectangles are read.
    QCoreApplication::processEvents();
    auto* widget = qobject_cast<QListWidget*>(list.GetSafeHwnd());
    const QImage picture = widget->viewport()->grab().toImage();
    // Item rectangles are in viewport coordinates, the same as the grabbed picture's.
    const QRect normal = widget->visualItemRect(widget->item(0));
    const QRect selected = widget->visualItemRect(widget->item(1));
    ASSERT_GT(selected.height(), 6);
    const CTheme& theme = GetCurrentTheme();
    // Three pixels in from the right edge lies clear of the swatch and the one-letter text, so
    // only background is sampled.
    const QPoint far(selected.right() - 3, selected.center().y());
    EXPECT_EQ(picture.pixelColor(far), theme.GetColor(TC_HIGHLIGHT)) << "the highlight behind the entry";
    EXPECT_EQ(picture.pixelColor(normal.right() - 3, normal.center().y()), theme.GetColor(TC_BASE));
    // The middle of a square inset by 2 pixels with a side of the height less 4: at a height of 16
    // that is 2 + 6 = 8 pixels from the left.
    const QPoint swatch(selected.left() + 2 + (selected.height() - 4) / 2, selected.center().y());
    EXPECT_EQ(picture.pixelColor(swatch), QColor(200, 0, 200)) << "the swatch keeps the entry's colour";
}

} // namespace
} // namespace ov
