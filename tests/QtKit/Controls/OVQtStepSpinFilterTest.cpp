/*
 * Exercises an event filter that turns wheel turns and arrow keys on one widget into single steps
 * of a spin box beside it. Most checks call eventFilter directly, to see both its result and the
 * event's accepted flag; one sends the event through Qt to show that the installed filter is
 * reached. The filter has to outlast its spin box: once that is deleted, events pass through
 * unconsumed.
 */
#include "QtKit/Controls/OVQtStepSpinFilter.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpinBox>

#include <memory>

namespace ov {
namespace {

// A label beside a spin box, its wheel and arrow keys stepping the spin box.
class OVQtStepSpinFilterTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_spinBox = new QSpinBox(&m_form);
        m_spinBox->setRange(0, 100);
        m_spinBox->setValue(50);
        m_label = new QLabel(&m_form);
        // The label becomes the filter's parent and deletes it, so the fixture has nothing to
        // free.
        m_filter = new OVQtStepSpinFilter(m_spinBox, m_label);
        m_label->installEventFilter(m_filter);
    }

    static std::unique_ptr<QWheelEvent> Wheel(QPoint angleDelta)
    {
        // The pixel delta is left empty, so the angle delta alone carries the turn.
        return std::make_unique<QWheelEvent>(QPointF(5, 5), QPointF(5, 5), QPoint(), angleDelta, Qt::NoButton,
                                             Qt::NoModifier, Qt::NoScrollPhase, false);
    }

    QWidget m_form;
    QSpinBox* m_spinBox = nullptr;
    QLabel* m_label = nullptr;
    OVQtStepSpinFilter* m_filter = nullptr;
};

TEST_F(OVQtStepSpinFilterTest, WheelStepsOncePerTurn)
{
    // Only the sign of the vertical delta counts, not its size: 1, 120 and 960 each step from 50
    // to 51. A vertical delta that is not positive steps down, so horizontal turns and an empty
    // delta also give 49.
    const struct {
        QPoint angleDelta;
        int value;
    } cases[] = {
        {QPoint(0, 120), 51}, {QPoint(0, 1), 51}, {QPoint(0, 960), 51},
        {QPoint(0, -120), 49}, {QPoint(120, 0), 49}, {QPoint(-120, 0), 49}, {QPoint(0, 0), 49},
    };
    for (const auto& entry : cases) {
        m_spinBox->setValue(50);
        const auto event = Wheel(entry.angleDelta);
        // Events start out accepted. Ignoring it first makes the later check prove that the filter
        // accepted it.
        event->ignore();
        EXPECT_TRUE(m_filter->eventFilter(m_label, event.get()));
        EXPECT_TRUE(event->isAccepted());
        EXPECT_EQ(m_spinBox->value(), entry.value) << entry.angleDelta.x() << "," << entry.angleDelta.y();
    }
    // Installed, it takes the label's wheel events.
    m_spinBox->setValue(50);
    const auto event = Wheel(QPoint(0, 120));
    QCoreApplication::sendEvent(m_label, event.get());
    EXPECT_EQ(m_spinBox->value(), 51);
}

TEST_F(OVQtStepSpinFilterTest, UpAndDownKeysStepOtherKeysPass)
{
    const struct {
        int key;
        bool consumed;
        int value;
    } cases[] = {
        {Qt::Key_Up, true, 51}, {Qt::Key_Down, true, 49}, {Qt::Key_Left, false, 50},
        {Qt::Key_PageUp, false, 50}, {Qt::Key_A, false, 50},
    };
    for (const auto& entry : cases) {
        m_spinBox->setValue(50);
        QKeyEvent event(QEvent::KeyPress, entry.key, Qt::NoModifier);
        // Cleared for the same reason as with the wheel: a key that passes has to stay ignored, a
        // consumed one has to become accepted.
        event.ignore();
        EXPECT_EQ(m_filter->eventFilter(m_label, &event), entry.consumed) << entry.key;
        EXPECT_EQ(event.isAccepted(), entry.consumed) << entry.key;
        EXPECT_EQ(m_spinBox->value(), entry.value) << entry.key;
    }
    // Key releases and other events pass.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
    // Stepping on the release as well would move the value twice for one key stroke.
    EXPECT_FALSE(m_filter->eventFilter(m_label, &release));
    EXPECT_EQ(m_spinBox->value(), 50);
}

TEST_F(OVQtStepSpinFilterTest, GoneSpinBoxLetsEventsPass)
{
    // Deleting the spin box also takes it out of the form's children, so the form does not delete
    // it again.
    delete m_spinBox;
    const auto wheel = Wheel(QPoint(0, 120));
    EXPECT_FALSE(m_filter->eventFilter(m_label, wheel.get()));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    EXPECT_FALSE(m_filter->eventFilter(m_label, &key));
    // The filter belongs to its parent.
    EXPECT_EQ(m_filter->parent(), m_label);
}

} // namespace
} // namespace ov
