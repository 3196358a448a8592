/*
 * Checks the size hint of a widget that asks for a fraction of the MDI area around it. Without an
 * area it gives the plain QWidget hint; inside one, width and height are each the larger of the
 * fraction and the layout's own hint.
 */
#include "QtKit/Views/OVQtMdiWidget.h"

#include <gtest/gtest.h>

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

namespace ov {
namespace {

// A widget whose own size hint is fixed.
class Content : public QWidget {
public:
    explicit Content(QSize hint) : m_hint(hint) {}
    QSize sizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

TEST(OVQtMdiWidgetTest, OutsideAnAreaTheOwnHintHolds)
{
    OVQtMdiWidget widget(0.8, 0.8);
    EXPECT_EQ(widget.sizeHint(), QWidget().sizeHint());
    // A sub-window that was not added to an area has no area size to take a fraction of.
    QMdiSubWindow loose;
    auto* inLoose = new OVQtMdiWidget(0.8, 0.8);
    loose.setWidget(inLoose);
    EXPECT_EQ(inLoose->sizeHint(), QWidget().sizeHint());
}

TEST(OVQtMdiWidgetTest, InsideAnAreaAsksForTheFractionUnlessItsOwnHintIsLarger)
{
    // Each dimension is chosen separately: content of 900 x 10 gives max(800, 900) by max(400,
    // 10), so 900 x 400.
    struct Case {
        QSize content;
        QSize expected;
    };
    // Area 1001 x 500: 80 % is 800 (800.8 truncated) by 400.
    const Case cases[] = {
        { QSize(10, 10), QSize(800, 400) },
        { QSize(900, 10), QSize(900, 400) },
        { QSize(10, 450), QSize(800, 450) },
    };
    for (const Case& c : cases) {
        QMdiArea area;
        area.resize(1001, 500);
        auto* widget = new OVQtMdiWidget(0.8, 0.8);
        auto* layout = new QHBoxLayout(widget);
        // Margins would be added to the content's hint and shift the expected sizes.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new Content(c.content));
        area.addSubWindow(widget);
        EXPECT_EQ(widget->sizeHint(), c.expected) << c.content.width() << "x" << c.content.height();
    }
}

} // namespace
} // namespace ov
