/*
 * Checks where a control bar gets its docking frame and its floating state from, by setting the
 * dock pointers by hand on stack objects and attaching bare Qt widgets only where a parent frame
 * is needed.
 */
#include "Mac/MacMFC/Controls/ControlBar.h"

#include "Mac/MacMFC/Frames/FrameWnd.h"

#include <gtest/gtest.h>

#include <QtWidgets/QWidget>

namespace ov {
namespace {

TEST(ControlBarTest, TheDockingFrameIsTheParentFrameElseTheDockSite)
{
    CFrameWnd site;
    CControlBar loose;
    EXPECT_EQ(loose.GetDockingFrame(), nullptr);
    loose.m_pDockSite = &site;
    EXPECT_EQ(loose.GetDockingFrame(), &site);

    QWidget frameWidget;
    auto* barWidget = new QWidget(&frameWidget);
    CFrameWnd parent;
    ASSERT_TRUE(parent.Attach(&frameWidget));
    CControlBar bar;
    ASSERT_TRUE(bar.Attach(barWidget));
    bar.m_pDockSite = &site;
    EXPECT_EQ(bar.GetDockingFrame(), &parent) << "the parent frame comes before the dock site";
    // Both objects let go of their widgets before they go out of scope, so frameWidget remains the
    // one owner of barWidget, its child, and deletes it.
    bar.DetachWidget();
    parent.DetachWidget();
}

TEST(ControlBarTest, FloatingIsTheDockBarsFlag)
{
    CDockBar dockBar;
    CControlBar bar;
    EXPECT_FALSE(bar.IsFloating()) << "outside any dock bar";
    bar.m_pDockBar = &dockBar;
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_FALSE(dockBar.IsFloating());
    dockBar.m_bFloating = TRUE;
    EXPECT_TRUE(bar.IsFloating());
    EXPECT_TRUE(dockBar.IsFloating()) << "a dock bar answers for itself";
    CDockBar other;
    dockBar.m_pDockBar = &other;
    EXPECT_TRUE(dockBar.IsFloating()) << "not the flag of a dock bar it sits in";
}

} // namespace
} // namespace ov
