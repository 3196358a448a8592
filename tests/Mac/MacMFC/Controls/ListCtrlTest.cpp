/*
 * Drives CListCtrl through its own calls and checks the results against the QTableWidget behind
 * it. The fixture creates the control with two columns, and the tests add the rows they need,
 * because rows and cells outside the existing range are refused. Signal counters on the table show
 * that edits and selections made in code stay silent. The last test uses its own controls, one of
 * them without a window.
 */
#include "Mac/MacMFC/Controls/ListCtrl.h"

#include "Mac/MacMFC/Controls/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <QtWidgets/QTableWidget>

#include <cstring>

namespace ov {
namespace {

using test::ControlTest;
using test::SignalCounter;

class ListCtrlTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        ASSERT_TRUE(m_list.Create(WS_VISIBLE, Bounds(), &m_parent, 700));
        // The window handle is the Qt widget itself, so the cast proves its type and gives the
        // tests a second view of the cells.
        m_table = qobject_cast<QTableWidget*>(m_list.GetSafeHwnd());
        ASSERT_NE(m_table, nullptr);
        ASSERT_EQ(m_list.InsertColumn(0, "Name"), 0);
        ASSERT_EQ(m_list.InsertColumn(1, "Value"), 1);
    }

    // Needs an empty table, since each row goes in at the index equal to the current count: 3
    // gives a, b, c.
    void FillRows(int count)
    {
        for (int row = 0; row < count; ++row)
            m_list.InsertItem(row, CString(static_cast<char>('a' + row)));
    }

    CListCtrl m_list;
    QTableWidget* m_table = nullptr;
};

TEST_F(ListCtrlTest, IntegerTextsBecomeNumbers)
{
    FillRows(1);
    // Only a text that is an integer in full and fits 32 bits becomes a number: 2147483647 does,
    // while 2147483648 stays text, as does one with a leading blank.
    const struct {
        const char* text;
        bool number;
    } cases[] = {
        {"42", true},     {"-7", true},          {"+3", true},     {"0", true},
        {"42a", false},   {"4 2", false},        {" 42", false},   {"", false},
        {"-", false},     {"2147483647", true},  {"-2147483648", true},
        {"2147483648", false}, {"99999999999999999999", false}, {"0", true},
        {"abc", false},   {"7", true},           {"7.0", false},   {"Grüße", false},
    };
    for (const auto& entry : cases) {
        ASSERT_TRUE(m_list.SetItemText(0, 1, entry.text)) << entry.text;
        const QVariant data = m_table->item(0, 1)->data(Qt::DisplayRole);
        EXPECT_EQ(data.userType() == QMetaType::Int, entry.number) << entry.text;
        if (entry.number) {
            EXPECT_EQ(data.toInt(), QByteArray(entry.text).toInt()) << entry.text;
        }
        // A number reads back in its plain form, not as typed: "+3" is stored as 3 and returned as
        // "3".
        EXPECT_STREQ(m_list.GetItemText(0, 1), entry.number ? QByteArray::number(data.toInt()).constData()
                                                            : entry.text);
    }
}

TEST_F(ListCtrlTest, CellTextRoundTripsAsTerminatedUtf8)
{
    FillRows(1);
    ASSERT_TRUE(m_list.SetItemText(0, 1, "Größe"));  // 7 bytes, 5 characters
    char buffer[16];
    // The length includes the terminator, and no character is cut in half. Length 4 leaves room
    // for 3 bytes, but the third would be half of ö, so only "Gr" is copied and 2 is returned.
    const struct {
        int length;
        int copied;
        const char* text;
    } cases[] = {
        {16, 7, "Größe"}, {8, 7, "Größe"}, {7, 6, "Größ"}, {5, 4, "Grö"},
        {4, 2, "Gr"},     {3, 2, "Gr"},    {1, 0, ""},
    };
    for (const auto& entry : cases) {
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(m_list.GetItemText(0, 1, buffer, entry.length), entry.copied) << entry.length;
        EXPECT_STREQ(buffer, entry.text) << entry.length;
    }
    // A null buffer of length 0 asks for the size, 7 without the terminator; a real buffer of
    // length 0 is left untouched.
    EXPECT_EQ(m_list.GetItemText(0, 1, nullptr, 0), 7);
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(m_list.GetItemText(0, 1, buffer, 0), 0);
    EXPECT_EQ(buffer[0], 'x');
    // Outside the table: an empty text.
    EXPECT_EQ(m_list.GetItemText(3, 0, buffer, 16), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(m_list.GetItemText(0, 2, buffer, 16), 0);
}

TEST_F(ListCtrlTest, RowsAreInsertedAndDeletedInRange)
{
    const SignalCounter changed(m_table, &QTableWidget::itemChanged);
    EXPECT_EQ(m_list.InsertItem(0, "b"), 0);
    EXPECT_EQ(m_list.InsertItem(0, "a"), 0);
    EXPECT_EQ(m_list.InsertItem(2, "c"), 2);
    // An index equal to the row count appends, as 2 did above; with three rows, 4 would leave a
    // gap.
    EXPECT_EQ(m_list.InsertItem(4, "x"), -1);
    EXPECT_EQ(m_list.InsertItem(-1, "x"), -1);
    LVITEM record{};
    record.iItem = 3;
    record.pszText = const_cast<LPSTR>("d");
    EXPECT_EQ(m_list.InsertItemRecord(&record), 3);
    EXPECT_EQ(m_list.InsertItemRecord(nullptr), -1);
    record.iSubItem = 1;
    record.pszText = const_cast<LPSTR>("12");
    EXPECT_TRUE(m_list.SetItem(&record));
    EXPECT_STREQ(m_list.GetItemText(3, 1), "12");
    ASSERT_EQ(m_list.GetItemCount(), 4);
    EXPECT_STREQ(m_list.GetItemText(0, 0), "a");
    EXPECT_STREQ(m_list.GetItemText(1, 0), "b");
    EXPECT_STREQ(m_list.GetItemText(0, 1), "");
    EXPECT_FALSE(m_list.SetItemText(4, 0, "x"));
    EXPECT_FALSE(m_list.SetItemText(0, 2, "x"));
    EXPECT_FALSE(m_list.SetItemText(0, -1, "x"));

    EXPECT_TRUE(m_list.SetItemData(1, 0xB));
    EXPECT_TRUE(m_list.SetItemData(2, 0xC));
    // Item data moves with its row: once row 0 is gone, 0xB is found at 0 and 0xC at 1. A row
    // without data and an index past the end both answer 0.
    EXPECT_TRUE(m_list.DeleteItem(0));
    EXPECT_FALSE(m_list.DeleteItem(3));
    EXPECT_EQ(m_list.GetItemData(0), 0xBu);
    EXPECT_EQ(m_list.GetItemData(1), 0xCu);
    EXPECT_EQ(m_list.GetItemData(2), 0u);
    EXPECT_EQ(m_list.GetItemData(5), 0u);
    EXPECT_FALSE(m_list.SetItemData(5, 1));
    EXPECT_TRUE(m_list.DeleteAllItems());
    EXPECT_EQ(m_list.GetItemCount(), 0);
    EXPECT_EQ(changed.Count(), 0);
}

TEST_F(ListCtrlTest, SelectedRowsAreWalkedByPosition)
{
    FillRows(5);
    const SignalCounter selection(m_table, &QTableWidget::itemSelectionChanged);
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), -1);
    EXPECT_EQ(m_list.GetFirstSelectedItemPosition(), nullptr);
    EXPECT_TRUE(m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_TRUE(m_list.SetItemState(4, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(m_list.GetSelectedCount(), 2u);
    EXPECT_TRUE(m_table->item(1, 1)->isSelected());

    POSITION pos = m_list.GetFirstSelectedItemPosition();
    // A POSITION holds the row plus one, so row 0 differs from the null that ends the walk.
    // Reading position 2 returns row 1 and advances it to 5, which stands for row 4.
    EXPECT_EQ(reinterpret_cast<INT_PTR>(pos), 2);
    EXPECT_EQ(m_list.GetNextSelectedItem(pos), 1);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(pos), 5);
    EXPECT_EQ(m_list.GetNextSelectedItem(pos), 4);
    EXPECT_EQ(pos, nullptr);
    EXPECT_EQ(m_list.GetNextSelectedItem(pos), -1);

    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(m_list.GetNextItem(1, LVNI_SELECTED), 4);
    EXPECT_EQ(m_list.GetNextItem(4, LVNI_SELECTED), -1);
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_ALL), -1);
    EXPECT_EQ(selection.Count(), 0);
}

TEST_F(ListCtrlTest, SetItemStateChangesOnlyTheSelection)
{
    FillRows(3);
    // A selected bit outside the mask changes nothing, yet the call succeeds. Index -1 means every
    // row, while -2 and 3, one past the last row, are refused.
    EXPECT_TRUE(m_list.SetItemState(1, LVIS_SELECTED, LVIS_FOCUSED));
    EXPECT_EQ(m_list.GetSelectedCount(), 0u);
    EXPECT_TRUE(m_list.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(m_list.GetSelectedCount(), 3u);
    EXPECT_TRUE(m_list.SetItemState(2, 0, LVIS_SELECTED));
    EXPECT_EQ(m_list.GetSelectedCount(), 2u);
    EXPECT_FALSE(m_list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_FALSE(m_list.SetItemState(-2, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_FALSE(m_list.SortItems(nullptr, 0));
}

TEST_F(ListCtrlTest, FindItemTakesMatchesColumnByColumn)
{
    FillRows(4); // a b c d
    m_list.SetItemText(0, 1, "d");
    m_list.SetItemText(2, 1, "Alpha");
    // The search begins after the start row, so -1 includes row 0, and it does not wrap round: "d"
    // from 3 finds nothing although row 0 holds it. A partial match ignores case and may lie
    // inside the text, as "LPH" in "Alpha".
    const struct {
        const char* text;
        UINT flags;
        int start;
        int row;
    } cases[] = {
        {"d", LVFI_STRING, -1, 3},       // column 0 first, although row 0 holds it in column 1
        {"d", LVFI_STRING, 3, -1},
        {"alpha", LVFI_STRING, -1, -1},  // exact match: case matters
        {"LPH", LVFI_PARTIAL, -1, 2},
        {"LPH", LVFI_PARTIAL, 2, -1},
        {"b", LVFI_STRING, 0, 1},
    };
    for (const auto& entry : cases) {
        LVFINDINFO info{};
        info.flags = entry.flags;
        info.psz = entry.text;
        EXPECT_EQ(m_list.FindItem(&info, entry.start), entry.row) << entry.text << " " << entry.start;
    }
    EXPECT_EQ(m_list.FindItem(nullptr), -1);
}

TEST_F(ListCtrlTest, CreateExAddsTheExtendedStyle)
{
    CListCtrl list;
    ASSERT_TRUE(list.CreateEx(WS_EX_CLIENTEDGE, 0, Bounds(), &m_parent, 701));
    EXPECT_EQ(test::StoredExStyle(list) & WS_EX_CLIENTEDGE, WS_EX_CLIENTEDGE);
    EXPECT_EQ(list.GetKindTag(), kKindListCtrl);
    CListCtrl unbound;
    EXPECT_EQ(unbound.GetItemCount(), 0);
    EXPECT_EQ(unbound.InsertItem(0, "x"), -1);
    EXPECT_EQ(unbound.InsertColumn(0, "x"), -1);
}

} // namespace
} // namespace ov
