/*
 * Checks an event filter that keeps a child widget as large as its container. Resize events are
 * sent straight to the container, so no window has to be shown, and the container counts those
 * that get past the filter.
 */
#include "QtKit/FitToParentFilter.h"

#include <gtest/gtest.h>

#include <QtGui/QResizeEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace ov {
namespace {

// A container that notes the resize events that reach it.
class Container : public QWidget {
public:
    int m_resizes = 0;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        ++m_resizes;
        QWidget::resizeEvent(event);
    }
};

TEST(FitToParentFilterTest, ChildTakesTheContainersSize)
{
    Container container;
    auto* child = new QWidget(&container);
    // Starts the child away from the corner, so that the test also sees it moved to 0, 0.
    child->setGeometry(5, 5, 10, 10);
    QObject* filter = InstallFitToParentFilter(&container, child);
    EXPECT_EQ(filter->parent(), &container);

    const QSize sizes[] = {{640, 480}, {1, 1}, {300, 20}};
    for (const QSize& size : sizes) {
        // The event carries a size that the container itself never takes. The child can match it
        // only if the filter reads the size from the event and not from the widget.
        QResizeEvent resize(size, container.size());
        QApplication::sendEvent(&container, &resize);
        EXPECT_EQ(child->geometry(), QRect(QPoint(0, 0), size));
    }
    // One count for each event sent: the filter must pass them on and not swallow them.
    EXPECT_EQ(container.m_resizes, 3);
}

TEST(FitToParentFilterTest, ChildGoneFirstIsLeftAlone)
{
    Container container;
    auto* child = new QWidget(&container);
    InstallFitToParentFilter(&container, child);
    // The filter outlives the child here, since it belongs to the container. The next resize must
    // leave the deleted child alone and still reach the container.
    delete child;
    QResizeEvent resize(QSize(50, 50), container.size());
    QApplication::sendEvent(&container, &resize);
    EXPECT_EQ(container.m_resizes, 1);
}

} // namespace
} // namespace ov
