/*
 * Checks how painting a list widget turns into owner-drawing calls. InstallItemDelegate puts a
 * delegate on the widget, and painting then leads to DrawItem on the list box or, for a plain
 * CListBox, to OnDrawItem on its parent. Recording subclasses keep what they were given, and the
 * tests compare that with the geometry Qt reports. The last test needs no painting and sends
 * reflected messages straight to OnChildNotify.
 */
#include "Mac/MacMFC/Controls/ListBox.h"

#include "Mac/MacMFC/Controls/ControlTestSupport.h"
#include "Mac/MacMFC/GDI/DC.h"

#include <gtest/gtest.h>

#include <QtGui/QPainter>
#include <QtWidgets/QListWidget>

#include <map>

namespace ov {
namespace {

using test::ControlTest;

// What one DrawItem call received.
struct DrawnItem {
    DRAWITEMSTRUCT record;
    bool hadContext;  // a device context over the record's painter was live
};

// An owner-drawn list box that records its items' drawing by row.
class CRecordingListBox : public CListBox {
public:
    // The record is copied and the context looked up during the call, because both describe the
    // moment of drawing. Keyed by row, a repeated drawing replaces the earlier entry.
    void DrawItem(LPDRAWITEMSTRUCT record) override
    {
        m_drawn[record->itemID] = DrawnItem{*record, CDC::FromPainter(record->hDC) != nullptr};
    }
    std::map<UINT, DrawnItem> m_drawn;
};

// A parent window that records the draw-item calls it gets.
class CDrawingParent : public CWnd {
public:
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT record) override
    {
        m_controlId = nIDCtl;
        // Rows are appended, not keyed, so an item drawn twice shows up as an extra entry.
        m_rows.push_back(record->itemID);
    }
    int m_controlId = 0;
    std::vector<UINT> m_rows;
};

// grab() renders into a pixmap before it returns, so the form need not be shown and the records
// are complete right after Paint.
class ListBoxDrawTest : public ControlTest {
protected:
    // Paints the list widget once, as Qt would on screen.
    static void Paint(QWidget* widget) { widget->grab(); }
};

TEST_F(ListBoxDrawTest, DrawItemGetsTheSelectedStateAndTheData)
{
    CRecordingListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE, CRect(0, 0, 200, 150), &m_parent, 600));
    auto* widget = qobject_cast<QListWidget*>(list.GetSafeHwnd());
    for (const char* text : {"first", "second", "third"})
        list.AddString(text);
    list.SetItemData(1, 0x1234);
    list.SetCurSel(1);
    list.InstallItemDelegate();
    Paint(widget);

    ASSERT_EQ(list.m_drawn.size(), 3u);
    for (const auto& entry : list.m_drawn) {
        const DRAWITEMSTRUCT& record = entry.second.record;
        const QRect visual = widget->visualItemRect(widget->item(static_cast<int>(entry.first)));
        EXPECT_EQ(record.CtlType, ODT_LISTBOX);
        EXPECT_EQ(record.CtlID, 600u);
        EXPECT_EQ(record.itemAction, ODA_DRAWENTIRE);
        // The whole state is compared, not one bit, so a further flag on the selected row would
        // fail here too.
        EXPECT_EQ(record.itemState, entry.first == 1 ? ODS_SELECTED : 0u) << entry.first;
        EXPECT_EQ(record.itemData, entry.first == 1 ? 0x1234u : 0u) << entry.first;
        EXPECT_EQ(record.hwndItem, nullptr);
        EXPECT_TRUE(entry.second.hadContext);
        EXPECT_EQ(record.rcItem.left, visual.left());
        EXPECT_EQ(record.rcItem.top, visual.top());
        // QRect's right() is left + width - 1, so a row at left 0 that is 198 wide is expected to
        // have right 197; bottom follows the same rule.
        EXPECT_EQ(record.rcItem.right, visual.right());
        EXPECT_EQ(record.rcItem.bottom, visual.bottom());
    }
}

TEST_F(ListBoxDrawTest, CheckBoxIsDrawnLeftOfTheOwnerDrawing)
{
    CRecordingListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE, CRect(0, 0, 200, 150), &m_parent, 601));
    auto* widget = qobject_cast<QListWidget*>(list.GetSafeHwnd());
    list.AddString("plain");
    list.AddString("checked");
    // Qt shows a check box only on an item that has been given a check state, so row 0 stays
    // without one.
    widget->item(1)->setCheckState(Qt::Checked);
    list.InstallItemDelegate();
    Paint(widget);

    ASSERT_EQ(list.m_drawn.size(), 2u);
    const QRect plain = widget->visualItemRect(widget->item(0));
    const QRect checked = widget->visualItemRect(widget->item(1));
    EXPECT_EQ(list.m_drawn[0].record.rcItem.left, plain.left());
    // The width of the box depends on the widget style, so the test asks only that the drawing
    // area starts further right while its right edge stays put.
    EXPECT_GT(list.m_drawn[1].record.rcItem.left, checked.left());
    EXPECT_EQ(list.m_drawn[1].record.rcItem.right, checked.right());
}

TEST_F(ListBoxDrawTest, PlainListBoxHandsItsItemsToTheParent)
{
    QWidget form;
    form.resize(300, 200);
    CDrawingParent parent;
    ASSERT_TRUE(parent.Attach(&form));
    {
        // The inner scope ends the list box while the form, its widget and the parent live on.
        CListBox list;
        ASSERT_TRUE(list.Create(WS_VISIBLE, CRect(0, 0, 200, 150), &parent, 602));
        list.AddString("a");
        list.AddString("b");
        list.InstallItemDelegate();
        // A second delegate replaces the first.
        list.InstallItemDelegate();
        Paint(list.GetSafeHwnd());
        EXPECT_EQ(parent.m_controlId, 602);
        // One entry for each row shows that the two installations did not lead to double drawing.
        EXPECT_EQ(parent.m_rows, (std::vector<UINT>{0, 1}));
    }
    // The list's widget lives on until the event loop deletes it: it must
    // not paint through the list box's delegate any more.
    const QList<QListWidget*> widgets = form.findChildren<QListWidget*>();
    ASSERT_EQ(widgets.size(), 1);
    EXPECT_NE(widgets.front()->itemDelegate(), nullptr);
    Paint(widgets.front());
    // The count is still 2: this last paint told the parent nothing.
    EXPECT_EQ(parent.m_rows.size(), 2u);
}

TEST_F(ListBoxDrawTest, ReflectedMessagesReachTheListBoxOperations)
{
    // Records the keys and indexes of the item messages.
    class CKeyListBox : public CListBox {
    public:
        int VKeyToItem(UINT nKey, UINT nIndex) override { return static_cast<int>(nKey * 1000 + nIndex); }
        int CompareItem(LPCOMPAREITEMSTRUCT) override { return 1; }
    } list;
    LRESULT result = 0;
    // MAKELONG(7, 3) puts the key 7 in the low word and the index 3 in the high word, so the
    // override returns 7 * 1000 + 3 = 7003.
    EXPECT_TRUE(list.OnChildNotify(WM_VKEYTOITEM, MAKELONG(7, 3), 0, &result));
    EXPECT_EQ(result, 7003);
    EXPECT_TRUE(list.OnChildNotify(WM_COMPAREITEM, 0, 0, &result));
    EXPECT_EQ(result, 1);
    // The character hook is not overridden. The result held 1 from the call before, so the 0 shows
    // that the base class's answer was written.
    EXPECT_TRUE(list.OnChildNotify(WM_CHARTOITEM, MAKELONG(7, 3), 0, &result));
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(list.OnChildNotify(WM_MEASUREITEM, 0, 0, &result));
    EXPECT_TRUE(list.OnChildNotify(WM_DELETEITEM, 0, 0, &result));
    // A message that is not one of the list box's own is reported as not handled.
    EXPECT_FALSE(list.OnChildNotify(WM_TIMER, 0, 0, &result));
}

} // namespace
} // namespace ov
