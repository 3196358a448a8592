/*
 * Checks the list box's item, selection, search, tab stop and geometry calls against the
 * QListWidget that holds the items. The fixture creates a list box that logs its hooks in one
 * string, so a test can compare the calls and their order at once. Signal counters are connected
 * after filling, to show that changes made through the list box stay silent. Many cases in a table
 * build on the list the previous case left behind, so their order matters.
 */
#include "Mac/MacMFC/Controls/ListBox.h"

#include "Mac/MacMFC/Controls/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <QtWidgets/QListWidget>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::ControlTest;
using test::SignalCounter;

// Records the hooks a list box calls.
class CHookedListBox : public CListBox {
public:
    // For the item hooks wParam carries the row, for the tab stop hook the number of stops.
    LRESULT OnItemInserted(WPARAM wParam, LPARAM) override
    {
        m_calls += "inserted " + std::to_string(wParam) + " ";
        return 0;
    }
    LRESULT OnItemDeleting(WPARAM wParam, LPARAM) override
    {
        m_calls += "deleting " + std::to_string(wParam) + " ";
        return 0;
    }
    LRESULT OnContentReset(WPARAM, LPARAM) override
    {
        m_calls += "reset ";
        return 0;
    }
    LRESULT OnTabStopsChanged(WPARAM wParam, LPARAM) override
    {
        m_calls += "tabs " + std::to_string(wParam) + " ";
        return 1;
    }
    std::string m_calls;
};

class ListBoxTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        ASSERT_TRUE(m_list.Create(WS_VISIBLE, Bounds(), &m_parent, 500));
        m_widget = qobject_cast<QListWidget*>(m_list.GetSafeHwnd());
        ASSERT_NE(m_widget, nullptr);
    }

    void Fill(std::initializer_list<const char*> texts)
    {
        for (const char* text : texts)
            m_list.AddString(text);
    }

    // Reads the rows back through the list box, so that a test can compare the content and its
    // order in one go.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (int row = 0; row < m_list.GetCount(); ++row) {
            CString text;
            m_list.GetText(row, text);
            texts.emplace_back(text);
        }
        return texts;
    }

    CHookedListBox m_list;
    QListWidget* m_widget = nullptr;
};

TEST_F(ListBoxTest, SortedAddStringOrdersByBytes)
{
    // The sort style is added after creation, and the AddString calls that follow must heed it.
    m_list.ModifyStyle(0, LBS_SORT);
    Fill({"b", "d"});
    const struct {
        const char* text;
        int row;
    } cases[] = {{"c", 1}, {"a", 0}, {"b", 2}, {"B", 0}, {"ä", 6}, {"", 0}};
    // Each case works on the grown list. "c" lands between "b" and "d"; the second "b" goes behind
    // its equal, to row 2 of a, b, c, d; "B" comes before "a" because its byte is smaller; "ä"
    // starts with a byte above ASCII and goes last.
    for (const auto& entry : cases)
        EXPECT_EQ(m_list.AddString(entry.text), entry.row) << entry.text;
    EXPECT_EQ(Texts(), (std::vector<std::string>{"", "B", "a", "b", "b", "c", "d", "ä"}));
}

TEST_F(ListBoxTest, InsertStringTakesMinusOneToTheCount)
{
    Fill({"a", "b"});
    const SignalCounter rows(m_widget, &QListWidget::currentRowChanged);
    const struct {
        int index;
        int result;
    } cases[] = {{-1, 2}, {3, 3}, {5, LB_ERR}, {-2, LB_ERR}, {0, 0}};
    // With two items, -1 appends and gives 2. Then 3 equals the count and appends too, while 5 is
    // beyond the count of 4 and is refused.
    for (const auto& entry : cases)
        EXPECT_EQ(m_list.InsertString(entry.index, "x"), entry.result) << entry.index;
    EXPECT_EQ(m_list.GetCount(), 5);
    // The first two entries come from Fill. The refused calls leave no entry.
    EXPECT_EQ(m_list.m_calls, "inserted 0 inserted 1 inserted 2 inserted 3 inserted 0 ");
    EXPECT_EQ(rows.Count(), 0);
}

TEST_F(ListBoxTest, DeleteAndResetCallTheirHooksFirst)
{
    EXPECT_EQ(m_list.DeleteString(0), LB_ERR);
    EXPECT_EQ(m_list.m_calls, "");
    Fill({"a", "b", "c"});
    // Drops the entries for the insertions made by Fill.
    m_list.m_calls.clear();
    // The return value is the number of items left, here 2. That makes row 2 invalid for the next
    // call, which fails without calling the hook.
    EXPECT_EQ(m_list.DeleteString(1), 2);
    EXPECT_EQ(m_list.DeleteString(2), LB_ERR);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "c"}));
    m_list.ResetContent();
    EXPECT_EQ(m_list.GetCount(), 0);
    EXPECT_EQ(m_list.m_calls, "deleting 1 reset ");
}

TEST_F(ListBoxTest, ItemDataFollowsItsItem)
{
    Fill({"one", "two", "three"});
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(m_list.SetItemData(row, 10 + row), LB_OKAY);
    // The new row starts with data 0 and pushes 11 down to row 2. After row 0 is deleted, the data
    // reads 0, 11, 12.
    m_list.InsertString(1, "new");
    EXPECT_EQ(m_list.GetItemData(0), 10u);
    EXPECT_EQ(m_list.GetItemData(1), 0u);
    EXPECT_EQ(m_list.GetItemData(2), 11u);
    m_list.DeleteString(0);
    EXPECT_EQ(m_list.GetItemData(1), 11u);
    EXPECT_EQ(m_list.GetItemData(2), 12u);
    // Sorting goes past the list box, straight to the widget, and the data still moves with its
    // items, so it can't be kept by row.
    m_widget->sortItems(Qt::DescendingOrder); // two, three, new
    EXPECT_EQ(m_list.GetItemData(0), 11u);
    EXPECT_EQ(m_list.GetItemData(1), 12u);
    // A bad row gives LB_ERR cast to a pointer, not null, so a caller must compare with that
    // value.
    EXPECT_EQ(m_list.GetItemDataPtr(5), reinterpret_cast<void*>(static_cast<INT_PTR>(LB_ERR)));
    EXPECT_EQ(m_list.SetItemDataPtr(5, this), LB_ERR);
    EXPECT_EQ(m_list.SetItemDataPtr(2, this), LB_OKAY);
    EXPECT_EQ(m_list.GetItemDataPtr(2), this);
}

TEST_F(ListBoxTest, ListWithoutStringsKeepsThePointers)
{
    CListBox list;
    ASSERT_TRUE(list.Create(LBS_OWNERDRAWFIXED, Bounds(), &m_parent, 501));
    int first = 0;
    int second = 0;
    // Without LBS_HASSTRINGS the argument is not text but the item's data, so the address of an
    // int will do and must never be read as a string.
    EXPECT_EQ(list.AddString(reinterpret_cast<LPCSTR>(&first)), 0);
    EXPECT_EQ(list.AddString(reinterpret_cast<LPCSTR>(&second)), 1);
    EXPECT_EQ(list.GetItemDataPtr(0), &first);
    EXPECT_EQ(list.GetItemDataPtr(1), &second);

    CListBox withStrings;
    ASSERT_TRUE(withStrings.Create(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, Bounds(), &m_parent, 502));
    withStrings.AddString("text");
    CString text;
    withStrings.GetText(0, text);
    EXPECT_STREQ(text, "text");
}

TEST_F(ListBoxTest, SelectionChangesAreSilent)
{
    // Several rows can be selected at once only in a mode such as this one.
    m_widget->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Fill({"a", "b", "c", "d"});
    const SignalCounter rows(m_widget, &QListWidget::currentRowChanged);
    const SignalCounter selection(m_widget, &QListWidget::itemSelectionChanged);

    // Success is reported as 0, not as the selected row.
    EXPECT_EQ(m_list.SetCurSel(2), 0);
    EXPECT_EQ(m_list.GetCurSel(), 2);
    EXPECT_EQ(m_list.SetSel(0, TRUE), 1);
    EXPECT_EQ(m_list.GetSelCount(), 2);
    // Rows 0 and 2 are both selected now, and GetCurSel answers LB_ERR instead of choosing one.
    EXPECT_EQ(m_list.GetCurSel(), LB_ERR);
    EXPECT_EQ(m_list.GetSel(0), 1);
    EXPECT_EQ(m_list.GetSel(1), 0);
    EXPECT_EQ(m_list.GetSel(4), LB_ERR);

    int rowsOut[4] = {-9, -9, -9, -9};
    EXPECT_EQ(m_list.GetSelItems(4, rowsOut), 2);
    EXPECT_EQ(rowsOut[0], 0);
    EXPECT_EQ(rowsOut[1], 2);
    // The result is limited by the room the caller offers: two rows are selected, but one is asked
    // for.
    EXPECT_EQ(m_list.GetSelItems(1, rowsOut), 1);

    // Row -1 stands for all rows; -2 is simply invalid.
    EXPECT_EQ(m_list.SetSel(-1, FALSE), 1);
    EXPECT_EQ(m_list.GetSelCount(), 0);
    EXPECT_EQ(m_list.SetSel(4, TRUE), LB_ERR);
    EXPECT_EQ(m_list.SetSel(-2, TRUE), LB_ERR);
    EXPECT_EQ(m_list.SetCurSel(4), LB_ERR);
    EXPECT_EQ(m_list.SetCurSel(-1), 0);
    EXPECT_EQ(m_widget->currentRow(), -1);

    EXPECT_EQ(rows.Count(), 0);
    EXPECT_EQ(selection.Count(), 0);
    // The silence must end with each call. A widget left blocked would also swallow the changes a
    // user makes.
    EXPECT_FALSE(m_widget->signalsBlocked());
}

TEST_F(ListBoxTest, SetCurSelNeedsItems)
{
    EXPECT_EQ(m_list.SetCurSel(0), LB_ERR);
    // Clearing the selection with -1 succeeds on a filled list but fails on an empty one.
    EXPECT_EQ(m_list.SetCurSel(-1), LB_ERR);
    CListBox unbound;
    EXPECT_EQ(unbound.SetCurSel(-1), LB_ERR);
    EXPECT_EQ(unbound.GetCurSel(), LB_ERR);
}

TEST_F(ListBoxTest, SelItemRangeClampsToTheList)
{
    m_widget->setSelectionMode(QAbstractItemView::MultiSelection);
    Fill({"a", "b", "c", "d"});
    EXPECT_EQ(m_list.SelItemRange(TRUE, 5, 2), 0);
    EXPECT_EQ(m_list.GetSelCount(), 0);
    // The result counts the rows asked for, not those changed: -3 to 1 gives 5 though only rows 0
    // and 1 exist, and 3 to 9 gives 7 for row 3 alone. A reversed range gives 0 and selects
    // nothing.
    EXPECT_EQ(m_list.SelItemRange(TRUE, -3, 1), 5);
    EXPECT_EQ(m_list.GetSel(0), 1);
    EXPECT_EQ(m_list.GetSel(1), 1);
    EXPECT_EQ(m_list.GetSel(2), 0);
    EXPECT_EQ(m_list.SelItemRange(TRUE, 3, 9), 7);
    EXPECT_EQ(m_list.GetSelCount(), 3);
    EXPECT_EQ(m_list.SelItemRange(FALSE, 0, 3), 4);
    EXPECT_EQ(m_list.GetSelCount(), 0);
}

TEST_F(ListBoxTest, FindStringExactSearchesFromTheStartOn)
{
    Fill({"Alpha", "beta", "alpha", "Grüße"});
    const struct {
        int start;
        const char* text;
        int row;
    } cases[] = {
        {-1, "Alpha", 0}, {0, "Alpha", 0}, {1, "Alpha", LB_ERR}, {-1, "alpha", 2},
        {2, "beta", LB_ERR}, {-1, "Grüße", 3}, {4, "Grüße", LB_ERR}, {5, "Alpha", LB_ERR},
        {-2, "Alpha", LB_ERR}, {-1, nullptr, LB_ERR},
    };
    // The start row itself is searched, and the search does not wrap round: from 0 "Alpha" is
    // found, from 1 it is not. Case matters, so "alpha" at row 2 is no match for it. A start at or
    // past the count of 4, below -1, or a null text gives LB_ERR.
    for (const auto& entry : cases)
        EXPECT_EQ(m_list.FindStringExact(entry.start, entry.text), entry.row) << entry.start;
}

TEST_F(ListBoxTest, TabStopsAreKept)
{
    int stops[] = {10, 20, 30};
    EXPECT_TRUE(m_list.SetTabStops(3, stops));
    EXPECT_EQ(m_list.m_calls, "tabs 3 ");
    EXPECT_EQ(m_list.GetTabStopCount(), 3);
    int out[4] = {0, 0, 0, 0};
    // Asking for more stops than the three stored copies nothing at all, rather than the three
    // there are.
    m_list.GetTabStops(4, out);
    EXPECT_EQ(out[0], 0);
    m_list.GetTabStops(-1, out);
    EXPECT_EQ(out[0], 0);
    m_list.GetTabStops(2, out);
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(out[1], 20);
    EXPECT_EQ(out[2], 0);
    // A refused call leaves the stored stops as they were.
    EXPECT_FALSE(m_list.SetTabStops(-1, stops));
    EXPECT_EQ(m_list.GetTabStopCount(), 3);
}

TEST_F(ListBoxTest, GeometryOfItems)
{
    Fill({"a", "b", "c"});
    // Row 0 gets its height before any rectangle is read, because it moves the rows below.
    m_list.SetItemHeight(0, 17);
    EXPECT_EQ(m_list.SetItemHeight(3, 17), LB_ERR);
    RECT rect{-1, -1, -1, -1};
    ASSERT_EQ(m_list.GetItemRect(1, &rect), 0);
    const QRect visual = m_widget->visualItemRect(m_widget->item(1));
    EXPECT_EQ(rect.left, visual.left());
    EXPECT_EQ(rect.top, visual.top());
    EXPECT_EQ(rect.right, visual.right());
    EXPECT_EQ(rect.bottom, visual.bottom());
    EXPECT_EQ(m_list.GetItemHeight(1), visual.height());
    EXPECT_EQ(m_list.GetItemHeight(0), 17);
    EXPECT_EQ(m_list.GetItemRect(3, &rect), LB_ERR);

    // Starts as TRUE so that the FALSE afterwards proves the call wrote it.
    BOOL outside = TRUE;
    EXPECT_EQ(m_list.ItemFromPoint(CPoint(visual.center().x(), visual.center().y()), outside), 1u);
    EXPECT_FALSE(outside);
    EXPECT_EQ(m_list.ItemFromPoint(CPoint(5, 5000), outside), static_cast<UINT>(LB_ERR));
    EXPECT_EQ(m_list.GetTopIndex(), 0);
    EXPECT_EQ(m_list.SetTopIndex(2), 0);
    EXPECT_EQ(m_list.SetTopIndex(3), LB_ERR);
}

TEST_F(ListBoxTest, CaretIndexLivesInTheWidget)
{
    Fill({"a", "b", "c"});
    m_list.SetCurSel(1);
    EXPECT_EQ(m_list.GetCaretIndex(), 1);
    EXPECT_EQ(m_list.SetCaretIndex(2), 0);
    EXPECT_EQ(m_list.GetCaretIndex(), 2);
    // The caret row is stored as a property of the widget, so it belongs to the widget rather than
    // to the list box object.
    EXPECT_EQ(m_widget->property("LBCI").toInt(), 2);
}

} // namespace
} // namespace ov
