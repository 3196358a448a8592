/*
 * Exercises the functions that turn a two-pane splitter, divide its length by a ratio and read the
 * ratio back. The fixture shows a splitter with two empty panes and no handle width, so the pane
 * sizes add up to its full length and can be compared exactly.
 */
#include "QtKit/Views/SplitterOperations.h"

#include <gtest/gtest.h>

#include <QtWidgets/QSplitter>

namespace ov {
namespace {

// A side-by-side splitter with two panes and no handle width to account for.
class SplitterOperationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_splitter.setHandleWidth(0);
        m_splitter.addWidget(m_left);
        m_splitter.addWidget(m_right);
        m_splitter.resize(401, 300);
        m_splitter.show();
    }

    QSplitter m_splitter{Qt::Horizontal};
    // The splitter takes ownership of both panes when they are added, so the fixture does not
    // delete them.
    QWidget* m_left = new QWidget;
    QWidget* m_right = new QWidget;
};

TEST_F(SplitterOperationsTest, TurningSwapsThePanesEachTime)
{
    // A real change of orientation reverses the panes, so turning there and back restores their
    // order.
    SetSplitterOrientation(&m_splitter, kSplitterStacked);
    EXPECT_EQ(m_splitter.orientation(), Qt::Vertical);
    ASSERT_EQ(m_splitter.count(), 2);
    EXPECT_EQ(m_splitter.widget(0), m_right);
    EXPECT_EQ(m_splitter.widget(1), m_left);

    SetSplitterOrientation(&m_splitter, kSplitterStacked);
    EXPECT_EQ(m_splitter.widget(0), m_right) << "same orientation: no swap";

    SetSplitterOrientation(&m_splitter, kSplitterSideBySide);
    EXPECT_EQ(m_splitter.orientation(), Qt::Horizontal);
    EXPECT_EQ(m_splitter.widget(0), m_left);
    EXPECT_EQ(m_splitter.widget(1), m_right);

    // An unknown value leaves the splitter side by side.
    SetSplitterOrientation(&m_splitter, 5);
    EXPECT_EQ(m_splitter.orientation(), Qt::Horizontal);
}

TEST_F(SplitterOperationsTest, RatioDividesTheLength)
{
    SetSplitterRatio(&m_splitter, 0.95F);
    // 0.95 of 401 is 380.95, cut down to 380; the other pane gets the remaining 21.
    EXPECT_EQ(m_splitter.sizes(), (QList<int>{380, 21}));
    // A length of 400 divides evenly, so the ratio read back is 300 / 400 = 0.75.
    m_splitter.resize(400, 300);
    m_splitter.setSizes({300, 100});
    ASSERT_EQ(m_splitter.sizes(), (QList<int>{300, 100}));
    EXPECT_FLOAT_EQ(GetSplitterRatio(&m_splitter), 0.75F);
}

// No panes, two panes of length zero and a null splitter all lack a total to divide by, and the
// ratio is 1 for each.
TEST(SplitterOperationsEdgeTest, EmptyPanesGiveRatioOne)
{
    QSplitter splitter;
    EXPECT_FLOAT_EQ(GetSplitterRatio(&splitter), 1.0F);
    splitter.setHandleWidth(0);
    splitter.addWidget(new QWidget);
    splitter.addWidget(new QWidget);
    // Only collapsible panes can shrink to zero; the ASSERT below makes sure they did before the
    // ratio is read.
    splitter.setChildrenCollapsible(true);
    splitter.resize(0, 0);
    splitter.show();
    splitter.setSizes({0, 0});
    ASSERT_EQ(splitter.sizes(), (QList<int>{0, 0}));
    EXPECT_FLOAT_EQ(GetSplitterRatio(&splitter), 1.0F);
    EXPECT_FLOAT_EQ(GetSplitterRatio(nullptr), 1.0F);
}

} // namespace
} // namespace ov
