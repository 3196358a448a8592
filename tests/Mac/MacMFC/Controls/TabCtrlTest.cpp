/*
 * Checks the tab control, and beside it the creation and destruction of the tree control. Creation
 * has to yield the matching Qt widget and keep the extended style; destruction has to run the
 * destroy handler once, which a counting subclass template measures for both controls. The other
 * tests send or reflect messages to the tab control and look at the answer.
 */
#include "Mac/MacMFC/Controls/TabCtrl.h"

#include "Mac/MacMFC/Controls/ControlTestSupport.h"
#include "Mac/MacMFC/Controls/TreeCtrl.h"

#include <gtest/gtest.h>

#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>

namespace ov {
namespace {

using test::ControlTest;

class TabCtrlTest : public ControlTest {};

// Counts the destroy handler's runs.
template <typename Base>
class CCountingDestroy : public Base {
public:
    explicit CCountingDestroy(int* pCount) : m_pCount(pCount) {}
    // The window is destroyed here because virtual calls made from the base destructor would no
    // longer reach this class's OnDestroy. The prefix this-> is needed as Base depends on the
    // template parameter.
    ~CCountingDestroy() override { this->DestroyWindow(); }
    void OnDestroy() override
    {
        // Counting comes before the base handler, which still does its own work.
        ++*m_pCount;
        Base::OnDestroy();
    }

private:
    int* m_pCount;
};

TEST_F(TabCtrlTest, CreateBuildsTheWidgetsAndAddsTheExtendedStyle)
{
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.CreateEx(WS_EX_CLIENTEDGE, WS_VISIBLE, Bounds(), &m_parent, 1000));
    EXPECT_NE(qobject_cast<QTabWidget*>(tabs.GetSafeHwnd()), nullptr);
    EXPECT_EQ(tabs.GetKindTag(), kKindTabCtrl);
    EXPECT_EQ(test::StoredExStyle(tabs) & WS_EX_CLIENTEDGE, WS_EX_CLIENTEDGE);

    CTreeCtrl tree;
    ASSERT_TRUE(tree.CreateEx(WS_EX_CLIENTEDGE, WS_VISIBLE, Bounds(), &m_parent, 1001));
    EXPECT_NE(qobject_cast<QTreeWidget*>(tree.GetSafeHwnd()), nullptr);
    EXPECT_EQ(tree.GetKindTag(), kKindTreeCtrl);
    EXPECT_EQ(test::StoredExStyle(tree) & WS_EX_CLIENTEDGE, WS_EX_CLIENTEDGE);
}

TEST_F(TabCtrlTest, DestroyingRunsTheDestroyHandlerOnce)
{
    int tabDestroys = 0;
    int treeDestroys = 0;
    {
        // The inner block destroys both controls, so the counts can be checked after it.
        CCountingDestroy<CTabCtrl> tabs(&tabDestroys);
        ASSERT_TRUE(tabs.Create(WS_VISIBLE, Bounds(), &m_parent, 1002));
        CCountingDestroy<CTreeCtrl> tree(&treeDestroys);
        ASSERT_TRUE(tree.Create(WS_VISIBLE, Bounds(), &m_parent, 1003));
    }
    EXPECT_EQ(tabDestroys, 1);
    EXPECT_EQ(treeDestroys, 1);

    // The message maps route WM_DESTROY to the handler as well.
    CCountingDestroy<CTabCtrl> tabs(&tabDestroys);
    // These tabs were never created: the message alone raises the count from 1 to 2.
    tabs.SendMessage(WM_DESTROY);
    EXPECT_EQ(tabDestroys, 2);
}

TEST_F(TabCtrlTest, SelectionChangeMessageAnswersTheControlId)
{
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_VISIBLE, Bounds(), &m_parent, 1004));
    // The answer is the id given at creation, 1004.
    EXPECT_EQ(tabs.SendMessage(0x3F4), 1004);
}

// Records the owner drawing that reaches the tab control.
class CDrawnTabs : public CTabCtrl {
public:
    void DrawItem(LPDRAWITEMSTRUCT record) override { m_record = record; }
    LPDRAWITEMSTRUCT m_record = nullptr;
};

TEST_F(TabCtrlTest, ReflectedDrawItemReachesDrawItem)
{
    CDrawnTabs tabs;
    DRAWITEMSTRUCT record{};
    LRESULT result = 0;
    EXPECT_TRUE(tabs.OnChildNotify(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&record), &result));
    EXPECT_EQ(tabs.m_record, &record);
    EXPECT_FALSE(tabs.OnChildNotify(WM_TIMER, 0, 0, &result));
}

} // namespace
} // namespace ov
