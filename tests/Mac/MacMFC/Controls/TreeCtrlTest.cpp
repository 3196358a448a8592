/*
 * Checks the tree control against the QTreeWidget it creates. Items are inserted, expanded,
 * selected and deleted through handles, and the outcome is read back through the control and in
 * places from the widget. Signal counters show that changes made by the program stay silent. A
 * further test hands in handles of deleted items and of another tree, which the control has to
 * refuse.
 */
#include "Mac/MacMFC/Controls/TreeCtrl.h"

#include "Mac/MacMFC/Controls/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <QtWidgets/QTreeWidget>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::ControlTest;
using test::SignalCounter;

class TreeCtrlTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        ASSERT_TRUE(m_tree.Create(WS_VISIBLE, Bounds(), &m_parent, 1100));
        m_widget = qobject_cast<QTreeWidget*>(m_tree.GetSafeHwnd());
        ASSERT_NE(m_widget, nullptr);
    }

    // The texts of the children of the item, in order.
    std::vector<std::string> Children(HTREEITEM hParent) const
    {
        std::vector<std::string> texts;
        // Walks from the first child along its siblings until a null handle ends the list;
        // TVI_ROOT gives the top level.
        for (HTREEITEM child = m_tree.GetChildItem(hParent); child != nullptr;
             child = m_tree.GetNextSiblingItem(child))
            texts.emplace_back(m_tree.GetItemText(child));
        return texts;
    }

    CTreeCtrl m_tree;
    QTreeWidget* m_widget = nullptr;
};

TEST_F(TreeCtrlTest, InsertPlacesItemsUnderTheirParent)
{
    const HTREEITEM scores = m_tree.InsertItem("Scores");
    // TVI_FIRST puts Parts ahead of Scores, although Scores was there before.
    const HTREEITEM parts = m_tree.InsertItem("Parts", TVI_ROOT, TVI_FIRST);
    const HTREEITEM violin = m_tree.InsertItem("Violine", scores);
    const HTREEITEM flute = m_tree.InsertItem("Flöte", scores, TVI_FIRST);
    // Passing an item as the third argument inserts behind it. Violine came first, Flöte went to
    // the front and Cello goes after Flöte, which gives Flöte, Cello, Violine.
    const HTREEITEM cello = m_tree.InsertItem("Cello", scores, flute);
    ASSERT_NE(violin, nullptr);
    EXPECT_EQ(Children(TVI_ROOT), (std::vector<std::string>{"Parts", "Scores"}));
    EXPECT_EQ(Children(scores), (std::vector<std::string>{"Flöte", "Cello", "Violine"}));
    EXPECT_EQ(m_tree.GetRootItem(), parts);
    EXPECT_EQ(m_tree.GetParentItem(cello), scores);
    // A top-level item answers null for its parent, not TVI_ROOT.
    EXPECT_EQ(m_tree.GetParentItem(scores), nullptr);
    EXPECT_TRUE(m_tree.ItemHasChildren(scores));
    EXPECT_FALSE(m_tree.ItemHasChildren(parts));
    EXPECT_EQ(m_tree.GetCount(), 5u);
    // Top-level item 1 is Scores, so the widget itself holds the same order as the handles report.
    EXPECT_EQ(m_widget->topLevelItem(1)->child(0)->text(0), QStringLiteral("Flöte"));

    // A sibling must be the parent's child.
    EXPECT_EQ(m_tree.InsertItem("x", parts, cello), nullptr);
    EXPECT_EQ(m_tree.GetCount(), 5u);
}

TEST_F(TreeCtrlTest, ExpandAndSelectAreSilent)
{
    const HTREEITEM root = m_tree.InsertItem("Root");
    const HTREEITEM child = m_tree.InsertItem("Child", root);
    // The counters are connected after the inserts, so they hear nothing of the tree being built.
    const SignalCounter expanded(m_widget, &QTreeWidget::itemExpanded);
    const SignalCounter collapsed(m_widget, &QTreeWidget::itemCollapsed);
    const SignalCounter current(m_widget, &QTreeWidget::currentItemChanged);
    const SignalCounter selection(m_widget, &QTreeWidget::itemSelectionChanged);

    // The rows build on each other. Expanding an open item still answers TRUE; the first toggle
    // closes it and the second opens it again. 0x10 is no action the tree knows: it answers FALSE
    // and leaves the item collapsed, as the row before left it.
    const struct {
        UINT code;
        BOOL result;
        bool expanded;
    } cases[] = {
        {TVE_EXPAND, TRUE, true}, {TVE_EXPAND, TRUE, true}, {TVE_TOGGLE, TRUE, false},
        {TVE_TOGGLE, TRUE, true}, {TVE_COLLAPSE, TRUE, false}, {0x10, FALSE, false},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(m_tree.Expand(root, entry.code), entry.result) << entry.code;
        EXPECT_EQ(m_widget->topLevelItem(0)->isExpanded(), entry.expanded) << entry.code;
        EXPECT_EQ(m_tree.GetItemState(root, TVIS_EXPANDED) != 0, entry.expanded);
    }

    EXPECT_EQ(m_tree.GetSelectedItem(), nullptr);
    EXPECT_TRUE(m_tree.SelectItem(child));
    EXPECT_EQ(m_tree.GetSelectedItem(), child);
    // Only the bits asked for come back, and as the child is selected but not expanded, that is
    // TVIS_SELECTED alone.
    EXPECT_EQ(m_tree.GetItemState(child, TVIS_SELECTED | TVIS_EXPANDED), TVIS_SELECTED);
    EXPECT_TRUE(m_tree.SelectItem(root));
    EXPECT_EQ(m_tree.GetSelectedItem(), root);
    // Selecting the root replaced the child's selection instead of adding to it.
    EXPECT_EQ(m_widget->selectedItems().size(), 1);
    EXPECT_TRUE(m_tree.SelectItem(nullptr));
    EXPECT_EQ(m_tree.GetSelectedItem(), nullptr);

    EXPECT_EQ(expanded.Count(), 0);
    EXPECT_EQ(collapsed.Count(), 0);
    EXPECT_EQ(current.Count(), 0);
    EXPECT_EQ(selection.Count(), 0);
}

TEST_F(TreeCtrlTest, StaleHandlesAreRefused)
{
    const HTREEITEM root = m_tree.InsertItem("Root");
    const HTREEITEM child = m_tree.InsertItem("Child", root);
    EXPECT_TRUE(m_tree.SetItemData(child, 42));
    EXPECT_EQ(m_tree.GetItemData(child), 42u);
    EXPECT_TRUE(m_tree.SetItemText(child, "Kind"));
    EXPECT_STREQ(m_tree.GetItemText(child), "Kind");

    // Deleting the root takes the child with it, so the child's handle is stale in the calls that
    // follow, and each must fail without touching an item.
    EXPECT_TRUE(m_tree.DeleteItem(root));
    EXPECT_EQ(m_tree.GetCount(), 0u);
    EXPECT_FALSE(m_tree.DeleteItem(child));
    EXPECT_FALSE(m_tree.Expand(child, TVE_EXPAND));
    EXPECT_FALSE(m_tree.SelectItem(child));
    EXPECT_FALSE(m_tree.SetItemText(child, "x"));
    // 0 is also what an item with no data would answer, so this value alone does not reveal a
    // stale handle.
    EXPECT_EQ(m_tree.GetItemData(child), 0u);
    EXPECT_STREQ(m_tree.GetItemText(child), "");
    EXPECT_EQ(m_tree.InsertItem("orphan", child), nullptr);

    // A handle of another tree is not this tree's.
    CTreeCtrl other;
    ASSERT_TRUE(other.Create(0, Bounds(), &m_parent, 1101));
    const HTREEITEM foreign = other.InsertItem("Foreign");
    // The handle is valid, but in the other tree, whose count must therefore stay at 1.
    EXPECT_FALSE(m_tree.DeleteItem(foreign));
    EXPECT_EQ(other.GetCount(), 1u);

    m_tree.InsertItem("a");
    m_tree.InsertItem("b");
    // TVI_ROOT is no item of its own: deleting it empties the whole tree.
    EXPECT_TRUE(m_tree.DeleteItem(TVI_ROOT));
    EXPECT_EQ(m_tree.GetCount(), 0u);
}

} // namespace
} // namespace ov
