/*
 * Exercises a spin box that can run its arrows backwards and that keeps a hidden line edit, its
 * buddy, in step with its value. The first tests check the inverted direction in the enabled
 * arrows, in stepBy and in the key handling. The others follow the two-way link between buddy text
 * and value, counting signals to show that a change travels across once and does not bounce back,
 * also while the spin box's signals are blocked.
 */
#include "QtKit/Controls/OVQtSpinBox.h"

#include "Mac/MacMFC/App/OVQtSignalBlocker.h"
#include "Mac/MacMFC/Controls/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>

#include <memory>

namespace ov {
namespace {

using test::SignalCounter;

// Answers what stepEnabled answers; the spin box's own is protected.
class ProbeSpinBox : public OVQtSpinBox {
public:
    StepEnabled Enabled() const { return stepEnabled(); }
};

constexpr QAbstractSpinBox::StepEnabled kNone = QAbstractSpinBox::StepNone;
constexpr QAbstractSpinBox::StepEnabled kUp = QAbstractSpinBox::StepUpEnabled;
constexpr QAbstractSpinBox::StepEnabled kDown = QAbstractSpinBox::StepDownEnabled;
constexpr QAbstractSpinBox::StepEnabled kBoth = kUp | kDown;

TEST(OVQtSpinBoxTest, InvertedArrowsAreEnabledForTheirDirection)
{
    // An inverted up arrow lowers the value, so at 0 only the down arrow has somewhere to go and
    // at 10 only the up arrow. Wrapping enables both arrows even at a bound, and read-only
    // disables both even when wrapping.
    const struct {
        bool inverted;
        bool readOnly;
        bool wrapping;
        int value;
        QAbstractSpinBox::StepEnabled enabled;
    } cases[] = {
        {true, false, false, 0, kDown},   {true, false, false, 10, kUp},   {true, false, false, 5, kBoth},
        {true, true, false, 5, kNone},    {true, false, true, 0, kBoth},   {true, true, true, 0, kNone},
        {false, false, false, 0, kUp},    {false, false, false, 10, kDown}, {false, false, false, 5, kBoth},
    };
    for (const auto& entry : cases) {
        ProbeSpinBox spinBox;
        spinBox.setRange(0, 10);
        spinBox.setValue(entry.value);
        spinBox.SetInverted(entry.inverted);
        spinBox.setReadOnly(entry.readOnly);
        spinBox.setWrapping(entry.wrapping);
        EXPECT_EQ(spinBox.Enabled(), entry.enabled)
            << entry.inverted << entry.readOnly << entry.wrapping << " at " << entry.value;
    }
}

TEST(OVQtSpinBoxTest, InvertedSpinBoxStepsBackwards)
{
    // Starting at 5, inverted steps are subtracted: 1 gives 4 and -2 gives 7. Ten steps would give
    // -5, which the range stops at 0.
    const struct {
        bool inverted;
        int steps;
        int value;
    } cases[] = {{true, 1, 4}, {true, -2, 7}, {true, 10, 0}, {false, 1, 6}, {false, -2, 3}};
    for (const auto& entry : cases) {
        OVQtSpinBox spinBox;
        spinBox.setRange(0, 10);
        spinBox.setValue(5);
        spinBox.SetInverted(entry.inverted);
        spinBox.stepBy(entry.steps);
        EXPECT_EQ(spinBox.value(), entry.value) << entry.inverted << " " << entry.steps;
    }

    OVQtSpinBox spinBox;
    EXPECT_FALSE(spinBox.IsInverted());
    spinBox.setRange(0, 10);
    spinBox.setValue(5);
    spinBox.SetInverted(true);
    // The up key has to take the same inverted path as stepBy, so it lowers 5 to 4.
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(&spinBox, &up);
    EXPECT_EQ(spinBox.value(), 4);
}

TEST(OVQtSpinBoxTest, BuddyIsAHiddenChild)
{
    auto spinBox = std::make_unique<OVQtSpinBox>();
    // QPointer turns null when its object is destroyed, which lets the last check see that the
    // buddy went with the spin box.
    QPointer<QLineEdit> buddy = spinBox->GetBuddyEdit();
    ASSERT_NE(buddy, nullptr);
    EXPECT_EQ(buddy->parent(), spinBox.get());
    EXPECT_EQ(buddy->maximumSize(), QSize(0, 0));
    spinBox->show();
    // Showing a parent shows its children too, except those hidden explicitly, so the buddy must
    // have been hidden on its own.
    EXPECT_FALSE(buddy->isVisible());
    EXPECT_EQ(buddy->text(), QStringLiteral("0"));
    spinBox.reset();
    EXPECT_EQ(buddy, nullptr);
}

TEST(OVQtSpinBoxTest, BuddyAndValueFollowEachOther)
{
    OVQtSpinBox spinBox;
    spinBox.setRange(-10, 100);
    QLineEdit* buddy = spinBox.GetBuddyEdit();
    // qOverload picks the int signal, since the name valueChanged can be overloaded in QSpinBox.
    const SignalCounter valueChanged(&spinBox, qOverload<int>(&QSpinBox::valueChanged));
    const SignalCounter buddyChanged(buddy, &QLineEdit::textChanged);

    // Typing into the buddy sets the value, which reports its change.
    buddy->setText(QStringLiteral("7"));
    EXPECT_EQ(spinBox.value(), 7);
    EXPECT_EQ(valueChanged.Count(), 1);
    EXPECT_EQ(buddyChanged.Count(), 1);

    // A value change reaches the buddy's listeners once and does not come
    // back as a second value change.
    spinBox.setValue(8);
    EXPECT_EQ(buddy->text(), QStringLiteral("8"));
    EXPECT_EQ(valueChanged.Count(), 2);
    EXPECT_EQ(buddyChanged.Count(), 2);

    // The cases build on each other, because the buddy is rewritten only when the value changes.
    // The first "abc" takes the value from 12 to 0 and is replaced by "0"; the last one finds the
    // value already at 0 and stays as typed. "500" is clamped to the maximum of 100.
    const struct {
        const char* text;
        int value;
        const char* shown;  // the buddy's text afterwards
    } cases[] = {
        {"-4", -4, "-4"}, {" 12 ", 12, "12"}, {"abc", 0, "0"}, {"500", 100, "100"}, {"", 0, "0"},
        // No change of value, nothing to rewrite.
        {"abc", 0, "abc"},
    };
    for (const auto& entry : cases) {
        buddy->setText(QString::fromUtf8(entry.text));
        EXPECT_EQ(spinBox.value(), entry.value) << entry.text;
        EXPECT_EQ(buddy->text(), QString::fromUtf8(entry.shown)) << entry.text;
    }
    EXPECT_FALSE(spinBox.signalsBlocked());
}

TEST(OVQtSpinBoxTest, SignalBlockerLeavesTheChildrenAudible)
{
    OVQtSpinBox spinBox;
    spinBox.setRange(0, 100);
    QLineEdit* buddy = spinBox.GetBuddyEdit();
    const SignalCounter valueChanged(&spinBox, qOverload<int>(&QSpinBox::valueChanged));
    const SignalCounter buddyChanged(buddy, &QLineEdit::textChanged);
    {
        // Both objects are handed over, but only the spin box is blocked. Its child must keep
        // emitting, because the spin box learns of new text through the buddy's signal.
        const OVQtSignalBlocker blocker({&spinBox, buddy});
        EXPECT_TRUE(spinBox.signalsBlocked());
        EXPECT_FALSE(buddy->signalsBlocked());
        // The spin box follows its buddy silently.
        buddy->setText(QStringLiteral("9"));
        EXPECT_EQ(spinBox.value(), 9);
    }
    EXPECT_FALSE(spinBox.signalsBlocked());
    // The value did move to 9, but its signal was held back and is not delivered later.
    EXPECT_EQ(valueChanged.Count(), 0);
    EXPECT_EQ(buddyChanged.Count(), 1);
}

} // namespace
} // namespace ov
