/*
 * Exercises CComboBox against the QComboBox behind it, mostly by changing one side and reading the
 * other. The fixture creates one combo box per test, and Fill gives it its items before signals
 * are counted, so the counters see just the calls under test. Indexes, item data and texts go
 * through the MFC-style calls, with CB_ERR as the answer for a bad index. Two helper classes stand
 * in for an item that inserts itself and for an owner-drawn combo box.
 */
#include "Mac/MacMFC/Controls/ComboBox.h"

#include "Mac/MacMFC/Controls/ControlTestSupport.h"
#include "Mac/MacMFC/Controls/OVQtComboBoxItem.h"

#include <gtest/gtest.h>

#include <QtGui/QStandardItemModel>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <cstring>

namespace ov {
namespace {

using test::ControlTest;
using test::SignalCounter;

class ComboBoxTest : public ControlTest {
protected:
    void SetUp() override
    {
        // The base SetUp has to run first, because Create needs the m_parent it prepares.
        ControlTest::SetUp();
        ASSERT_TRUE(m_combo.Create(WS_VISIBLE, Bounds(), &m_parent, 300));
        m_widget = qobject_cast<QComboBox*>(m_combo.GetSafeHwnd());
        ASSERT_NE(m_widget, nullptr);
    }

    void Fill(std::initializer_list<const char*> texts)
    {
        for (const char* text : texts)
            m_combo.AddString(text);
    }

    CComboBox m_combo;
    // The widget behind m_combo, kept so that tests can look at or change the Qt side directly. It
    // is valid once SetUp has passed.
    QComboBox* m_widget = nullptr;
};

TEST_F(ComboBoxTest, CreateCutsTheHeightAndMarksStrings)
{
    CComboBox tall;
    ASSERT_TRUE(tall.Create(0, CRect(5, 5, 105, 305), &m_parent, 301));
    // The rectangle asks for a height of 300, but in MFC that includes the drop-down list. Create
    // keeps the width of 100 and cuts the height to 20.
    EXPECT_EQ(tall.GetSafeHwnd()->geometry(), QRect(5, 5, 100, 20));
    // CBS_HASSTRINGS is set although the style passed in was 0.
    EXPECT_NE(tall.GetStyle() & CBS_HASSTRINGS, 0u);
    EXPECT_EQ(tall.GetKindTag(), kKindComboBox);
}

TEST_F(ComboBoxTest, InsertStringTakesIndexesUpToTheCount)
{
    Fill({"a", "b"});
    const struct {
        int index;
        int result;
    } cases[] = {{2, 2}, {0, 0}, {5, CB_ERR}, {-1, CB_ERR}, {4, 4}, {6, CB_ERR}};
    // The rows build on each other. From two items, 2 appends and 0 inserts in front, which makes
    // four; 5 then lies past the end, 4 appends the fifth item and 6 is again too far. An index of
    // -1 is refused and does not append.
    const SignalCounter changed(m_widget, QOverload<int>::of(&QComboBox::currentIndexChanged));
    for (const auto& entry : cases)
        EXPECT_EQ(m_combo.InsertString(entry.index, "x"), entry.result) << entry.index;
    EXPECT_EQ(m_combo.GetCount(), 5);
    EXPECT_EQ(m_combo.AddString("z"), 5);
    EXPECT_EQ(changed.Count(), 0);
}

TEST_F(ComboBoxTest, ItemDataFollowsItsItem)
{
    Fill({"one", "two", "three"});
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(m_combo.SetItemData(index, 100 + index), 1);

    m_combo.InsertString(0, "zero");
    // An item without data answers CB_ERR cast to DWORD_PTR, so stored data of that same value
    // could not be told apart from none.
    EXPECT_EQ(m_combo.GetItemData(0), static_cast<DWORD_PTR>(CB_ERR));
    EXPECT_EQ(m_combo.GetItemData(1), 100u);
    EXPECT_EQ(m_combo.GetItemData(3), 102u);

    // The items are zero, one, two, three; index 2 removes "two", and the result 3 is the number
    // left.
    EXPECT_EQ(m_combo.DeleteString(2), 3);
    EXPECT_EQ(m_combo.GetItemData(1), 100u);
    EXPECT_EQ(m_combo.GetItemData(2), 102u);

    // Sorting the model directly bypasses CComboBox. The order becomes zero, three, one, and the
    // data still matches because it moves with the item instead of being kept by index.
    m_widget->model()->sort(0, Qt::DescendingOrder);
    CString first;
    m_combo.GetLBText(0, first);
    EXPECT_STREQ(first, "zero");
    EXPECT_EQ(m_combo.GetItemData(1), 102u); // "three"
    EXPECT_EQ(m_combo.GetItemData(2), 100u); // "one"
}

TEST_F(ComboBoxTest, ItemDataNeedsAnItem)
{
    Fill({"a"});
    EXPECT_EQ(m_combo.SetItemData(1, 7), CB_ERR);
    EXPECT_EQ(m_combo.SetItemDataPtr(-1, this), CB_ERR);
    EXPECT_EQ(m_combo.GetItemData(1), static_cast<DWORD_PTR>(CB_ERR));
    ASSERT_EQ(m_combo.SetItemDataPtr(0, this), 1);
    EXPECT_EQ(m_combo.GetItemDataPtr(0), this);

    // ResetContent must drop the data with the items, or the new item at index 0 would inherit the
    // old pointer.
    m_combo.ResetContent();
    m_combo.AddString("b");
    EXPECT_EQ(m_combo.GetItemData(0), static_cast<DWORD_PTR>(CB_ERR));

    // Without Create there is no widget, and both calls answer CB_ERR.
    CComboBox unbound;
    EXPECT_EQ(unbound.SetItemData(0, 1), CB_ERR);
    EXPECT_EQ(unbound.GetItemData(0), static_cast<DWORD_PTR>(CB_ERR));
}

// An item that inserts itself with a colour of its own.
class ColourItem : public OVQtComboBoxItem {
public:
    // The item adds its own row and roles at the index it is given; the combo box then stores the
    // item's address as the row's data.
    void InsertInto(QComboBox* comboBox, int index) override
    {
        comboBox->insertItem(index, QStringLiteral("red"));
        comboBox->setItemData(index, QColor(Qt::red), Qt::DecorationRole);
    }
};

TEST_F(ComboBoxTest, ItemObjectsInsertThemselvesAndBecomeTheData)
{
    Fill({"a", "b"});
    ColourItem item;
    EXPECT_EQ(m_combo.InsertString(1, &item), 1);
    EXPECT_EQ(m_widget->itemText(1), QStringLiteral("red"));
    EXPECT_EQ(m_widget->itemData(1, Qt::DecorationRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(m_combo.GetItemDataPtr(1), &item);
    // The same object may be inserted twice. It lives on the stack here, so the combo box must not
    // delete it.
    EXPECT_EQ(m_combo.AddString(&item), 3);
    EXPECT_EQ(m_combo.InsertString(9, &item), CB_ERR);
    // The cast selects the item overload, since a bare nullptr would also match the text one.
    EXPECT_EQ(m_combo.InsertString(0, static_cast<OVQtComboBoxItem*>(nullptr)), CB_ERR);
    EXPECT_EQ(m_combo.GetCount(), 4);
}

TEST_F(ComboBoxTest, SetCurSelSelectsSilently)
{
    Fill({"a", "b", "c"});
    const SignalCounter changed(m_widget, QOverload<int>::of(&QComboBox::currentIndexChanged));
    const struct {
        int index;
        int result;
        int current;
    } cases[] = {{1, 1, 1}, {3, CB_ERR, 1}, {-2, CB_ERR, 1}, {-1, -1, -1}, {2, 2, 2}};
    for (const auto& entry : cases) {
        EXPECT_EQ(m_combo.SetCurSel(entry.index), entry.result) << entry.index;
        EXPECT_EQ(m_combo.GetCurSel(), entry.current) << entry.index;
    }
    m_combo.ResetContent();
    EXPECT_EQ(m_combo.GetCount(), 0);
    EXPECT_EQ(m_combo.GetCurSel(), -1);
    EXPECT_EQ(changed.Count(), 0);
}

TEST_F(ComboBoxTest, EditableComboBoxAnswersItsStoredSelection)
{
    // The stack widget is destroyed before m_form, and a QWidget then removes itself from its
    // parent, so it is not deleted twice.
    QComboBox editable(m_form.get());
    editable.setEditable(true);
    editable.addItems({QStringLiteral("a"), QStringLiteral("b")});
    editable.setCurrentIndex(1);
    SetControlID(&editable, 310, kKindEditComboBox);
    // The kind tag makes GetDlgItem answer with a CComboBox for a widget that was not made by
    // Create.
    auto* combo = dynamic_cast<CComboBox*>(m_parent.GetDlgItem(310));
    ASSERT_NE(combo, nullptr);
    // For this kind GetCurSel does not follow the widget: it stays -1 while Qt's current index is
    // 1, and also after SetCurSel(0) has moved that index.
    EXPECT_EQ(combo->GetCurSel(), -1);
    EXPECT_EQ(combo->SetCurSel(0), 0);
    EXPECT_EQ(editable.currentIndex(), 0);
    EXPECT_EQ(combo->GetCurSel(), -1);
    EXPECT_EQ(combo->AddString("c"), 2);
}

TEST_F(ComboBoxTest, SearchesRunFromAfterTheStart)
{
    Fill({"k", "B", "x", "k", "b"});
    const struct {
        int start;
        const char* text;
        int exact;  // FindStringExact: no wrap-around
        // Both searches begin at start + 1 and respect case. From 3, "k" has just index 4 left, so
        // the exact search fails while SelectString wraps to 0. From 2, "x" is found by wrapping
        // back to the start itself. Starts of -2 and 5 lie outside -1 to 4 and fail without a
        // search.
        int select; // SelectString: round from 0 after the end
    } cases[] = {
        {2, "k", 3, 3}, {3, "k", CB_ERR, 0}, {-1, "k", 0, 0}, {2, "B", CB_ERR, 1},
        {0, "b", 4, 4}, {2, "x", CB_ERR, 2}, {1, "X", CB_ERR, CB_ERR}, {-2, "k", CB_ERR, CB_ERR},
        {5, "k", CB_ERR, CB_ERR},
    };
    const SignalCounter changed(m_widget, QOverload<int>::of(&QComboBox::currentIndexChanged));
    for (const auto& entry : cases) {
        EXPECT_EQ(m_combo.FindStringExact(entry.start, entry.text), entry.exact) << entry.start << entry.text;
        // Clearing the selection keeps the previous row's result from passing as this one's, and
        // shows that a failed search selects nothing.
        m_combo.SetCurSel(-1);
        EXPECT_EQ(m_combo.SelectString(entry.start, entry.text), entry.select) << entry.start << entry.text;
        EXPECT_EQ(m_combo.GetCurSel(), entry.select) << entry.start << entry.text;
    }
    EXPECT_EQ(m_combo.FindStringExact(0, nullptr), CB_ERR);
    EXPECT_EQ(changed.Count(), 0);
}

TEST_F(ComboBoxTest, TextsAreUtf8)
{
    Fill({"Grüße", ""});
    CString text("untouched");
    m_combo.GetLBText(0, text);
    EXPECT_STREQ(text, "Grüße");
    // A bad index empties the CString, so the text of the previous call does not survive.
    m_combo.GetLBText(5, text);
    EXPECT_STREQ(text, "");

    char buffer[16];
    // The filler makes a missing terminator show up. GetLBText gets no buffer size, so the caller
    // must provide the text length plus one byte.
    std::memset(buffer, 'x', sizeof buffer);
    // Lengths count UTF-8 bytes: ü and ß take two each, so the five letters give 1 + 1 + 2 + 2 + 1
    // = 7.
    EXPECT_EQ(m_combo.GetLBTextLen(0), 7);
    EXPECT_EQ(m_combo.GetLBText(0, buffer), 7);
    EXPECT_STREQ(buffer, "Grüße");
    // An empty item gives 0, which is distinct from the CB_ERR of a missing item.
    EXPECT_EQ(m_combo.GetLBText(1, buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(m_combo.GetLBText(2, buffer), CB_ERR);
    EXPECT_EQ(m_combo.GetLBText(0, nullptr), CB_ERR);
    EXPECT_EQ(m_combo.GetLBTextLen(-1), CB_ERR);
}

TEST_F(ComboBoxTest, LimitTextNeedsALineEdit)
{
    EXPECT_FALSE(m_combo.LimitText(5));
    // Making the combo box editable creates the line edit that LimitText works on.
    m_widget->setEditable(true);
    m_widget->setEditText(QStringLiteral("abcdefgh"));
    EXPECT_TRUE(m_combo.LimitText(5));
    EXPECT_EQ(m_widget->lineEdit()->maxLength(), 5);
    // No limit of its own: the text stays whole.
    m_widget->lineEdit()->setMaxLength(32767);
    // The limit of 5 cut the earlier text, so it is entered again. Passing 0 as a literal maximum
    // length would empty it.
    m_widget->setEditText(QStringLiteral("abcdefgh"));
    EXPECT_TRUE(m_combo.LimitText(0));
    EXPECT_EQ(m_widget->currentText(), QStringLiteral("abcdefgh"));
}

TEST_F(ComboBoxTest, ItemsCanBeDisabled)
{
    Fill({"a", "b"});
    auto* model = qobject_cast<QStandardItemModel*>(m_widget->model());
    ASSERT_NE(model, nullptr);
    m_combo.SetItemEnabled(1, FALSE);
    EXPECT_FALSE(model->item(1)->isEnabled());
    m_combo.SetItemEnabled(1, TRUE);
    EXPECT_TRUE(model->item(1)->isEnabled());
    // Neither 7 nor -1 names one of the two items; the test just requires that the calls return.
    m_combo.SetItemEnabled(7, FALSE);
    m_combo.SetItemEnabled(-1, FALSE);
}

TEST_F(ComboBoxTest, ItemHeightMinusOneGrowsTheComboBox)
{
    const QRect before = m_widget->geometry();
    // Index -1 means the combo box itself, and the 6 is added to its height rather than replacing
    // it. Index 0 is refused and leaves the geometry as it was.
    EXPECT_EQ(m_combo.SetItemHeight(-1, 6), 0);
    EXPECT_EQ(m_widget->geometry(), before.adjusted(0, 0, 0, 6));
    EXPECT_EQ(m_combo.SetItemHeight(0, 6), CB_ERR);
    EXPECT_EQ(m_widget->geometry(), before.adjusted(0, 0, 0, 6));
}

TEST_F(ComboBoxTest, DroppedStateFollowsTheList)
{
    Fill({"a", "b"});
    m_form->show();
    EXPECT_FALSE(m_combo.GetDroppedState());
    // The list is opened and closed through Qt, so GetDroppedState has to ask the widget and
    // cannot rely on calls made through CComboBox.
    m_widget->showPopup();
    EXPECT_TRUE(m_combo.GetDroppedState());
    m_widget->hidePopup();
    EXPECT_FALSE(m_combo.GetDroppedState());
}

TEST_F(ComboBoxTest, DeleteStringNeedsAValidIndex)
{
    Fill({"a", "b"});
    EXPECT_EQ(m_combo.DeleteString(2), CB_ERR);
    // The parameter is unsigned, so -1 arrives as the largest UINT and must fail the range check
    // like index 2, one past the end.
    EXPECT_EQ(m_combo.DeleteString(static_cast<UINT>(-1)), CB_ERR);
    EXPECT_EQ(m_combo.DeleteString(0), 1);
    EXPECT_EQ(m_widget->itemText(0), QStringLiteral("b"));
}

// Records which owner-draw operation ran.
class COwnerCombo : public CComboBox {
public:
    void DrawItem(LPDRAWITEMSTRUCT) override { m_calls += "draw "; }
    void MeasureItem(LPMEASUREITEMSTRUCT) override { m_calls += "measure "; }
    int CompareItem(LPCOMPAREITEMSTRUCT) override
    {
        m_calls += "compare ";
        // A value other than the initial 5 in the test below, so that a result written by the
        // comparison can be recognised.
        return -1;
    }
    void DeleteItem(LPDELETEITEMSTRUCT) override { m_calls += "delete "; }
    std::string m_calls;
};

TEST_F(ComboBoxTest, ReflectedOwnerDrawMessagesReachTheOperations)
{
    COwnerCombo combo;
    LRESULT result = 5;
    // These three messages count as handled but leave the result at 5; WM_COMPAREITEM alone writes
    // its return value there. The null LPARAM does no harm because the overrides ignore their
    // record.
    for (const UINT message : {WM_DRAWITEM, WM_MEASUREITEM, WM_DELETEITEM})
        EXPECT_TRUE(combo.OnChildNotify(message, 0, 0, &result));
    EXPECT_EQ(result, 5);
    EXPECT_TRUE(combo.OnChildNotify(WM_COMPAREITEM, 0, 0, &result));
    EXPECT_EQ(result, -1);
    EXPECT_EQ(combo.m_calls, "draw measure delete compare ");
    EXPECT_FALSE(combo.OnChildNotify(WM_TIMER, 0, 0, &result));
}

} // namespace
} // namespace ov
