/*
 * Checks a combo box that brings its own style, can hide its arrow and builds its popup list late.
 * The tests ask the style for sub-control rectangles through a hand-made option, compare the box
 * with a plain QComboBox given the same style, and paint it into images. Hiding the arrow can come
 * from the box's own flag or from the option, and each way has its own test.
 */
#include "QtKit/Themes/OVQtStyledComboBox.h"

#include "QtKit/Themes/OVQtComboBoxStyle.h"
#include "QtKit/Themes/Theme.h"

#include <QtCore/QPointer>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QStyleOptionComboBox>

#include <gtest/gtest.h>

namespace ov {
namespace {

// Fills by hand what a combo box would tell its style, because QComboBox::initStyleOption is
// protected. The rectangle comes from initFrom, so resize the box first. All sub-controls are
// switched on, the arrow included.
QStyleOptionComboBox StyledComboOption(const QComboBox& comboBox)
{
    QStyleOptionComboBox option;
    option.initFrom(&comboBox);
    option.subControls = QStyle::SC_All;
    option.editable = comboBox.isEditable();
    option.currentText = comboBox.currentText();
    return option;
}

TEST(OVQtStyledComboBoxTest, OwnsItsStyleWithTheThemesArrowPictures)
{
    // Declared outside the inner block so that it can still be asked after the combo box is gone.
    QPointer<QStyle> style;
    {
        OVQtStyledComboBox comboBox;
        auto* comboStyle = qobject_cast<OVQtComboBoxStyle*>(comboBox.style());
        ASSERT_NE(comboStyle, nullptr);
        // QWidget::setStyle takes no ownership, so the parent link is what deletes the style.
        EXPECT_EQ(comboStyle->parent(), &comboBox);
        const CTheme* theme = &GetCurrentTheme();
        // The state value is also the index into the arrow ids, so the two must keep the same
        // order.
        for (int state = kStateNormal; state <= kStateDisabled; ++state) {
            EXPECT_EQ(comboStyle->GetArrowImageIds()[static_cast<size_t>(state)],
                      theme->GetIconBitmapId(647967, state, 0, false));
        }
        EXPECT_TRUE(comboBox.IsArrowVisible());
        style = comboStyle;
    }
    EXPECT_TRUE(style.isNull()) << "the style goes with its combo box";
}

TEST(OVQtStyledComboBoxTest, BuildsItsPopupListOnlyWhenFirstNeededAsABoxGivenTheStyleLater)
{
    for (const bool editable : { false, true }) {
        // Names the mode in failure messages, as both passes run the same checks.
        SCOPED_TRACE(editable ? "editable" : "not editable");
        OVQtStyledComboBox comboBox;
        EXPECT_EQ(comboBox.findChild<QAbstractItemView*>(), nullptr) << "no popup list before it is needed";
        // A plain box given the same style after construction builds its
        // list at once: the styled box must end up the same.
        QComboBox reference;
        auto* referenceStyle = new OVQtComboBoxStyle;
        // Gives the style an owner, since setStyle would leave it to the caller.
        referenceStyle->setParent(&reference);
        reference.setStyle(referenceStyle);
        // Both boxes get the same steps in the same order. AdjustToContents makes the size hints
        // depend on the item texts, so a difference in style or font would show up in them.
        for (QComboBox* box : { static_cast<QComboBox*>(&comboBox), &reference }) {
            box->setEditable(editable);
            box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            box->addItems({ QStringLiteral("Acoustic Grand Piano"), QStringLiteral("Celesta"), QStringLiteral("Oboe") });
        }
        EXPECT_EQ(comboBox.sizeHint(), reference.sizeHint());
        EXPECT_EQ(comboBox.minimumSizeHint(), reference.minimumSizeHint());

        // view() creates the list on demand; from here on findChild must find that same list.
        QAbstractItemView* view = comboBox.view();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(comboBox.findChild<QAbstractItemView*>(), view);
        EXPECT_EQ(view->model(), comboBox.model());
        ASSERT_NE(view->itemDelegate(), nullptr);
        // QComboBox picks its delegate by asking the style which kind of popup it wants. The
        // delegate classes are private to Qt, so their names are compared.
        EXPECT_STREQ(view->itemDelegate()->metaObject()->className(),
                     reference.view()->itemDelegate()->metaObject()->className());
        EXPECT_EQ(comboBox.view()->layoutDirection(), reference.view()->layoutDirection());
    }
}

TEST(OVQtStyledComboBoxTest, LabelFieldIsTheWholeWidthWhenTheArrowIsHidden)
{
    OVQtStyledComboBox comboBox;
    comboBox.addItem(QStringLiteral("Notenzeile"));
    comboBox.resize(200, 30);
    QStyle* style = comboBox.style();
    // Taken once, with the arrow still listed. The changed rectangles further down thus come from
    // the box's own flag and not from the option.
    const QStyleOptionComboBox option = StyledComboOption(comboBox);

    const QRect withArrow = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &comboBox);
    const QRect arrow = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &comboBox);
    EXPECT_TRUE(arrow.isValid());
    EXPECT_LT(withArrow.right(), arrow.left()) << "the label stands left of the arrow";

    comboBox.SetArrowVisible(false);
    EXPECT_FALSE(comboBox.IsArrowVisible());
    EXPECT_EQ(style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &comboBox),
              option.rect);
    EXPECT_EQ(style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxListBoxPopup, &comboBox),
              option.rect);
    EXPECT_EQ(style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &comboBox),
              QRect(0, 0, 0, 0));
}

TEST(OVQtStyledComboBoxTest, AnOptionWithoutTheArrowGivesTheWholeWidthForAnyWidget)
{
    // A plain QComboBox has no arrow flag, so here only the option can tell the style that the
    // arrow is absent.
    OVQtComboBoxStyle style;
    QComboBox plain;
    plain.resize(180, 24);
    QStyleOptionComboBox option = StyledComboOption(plain);
    // Shows that the arrow takes up room at first; otherwise the check after clearing its bit
    // would prove nothing.
    EXPECT_NE(style.subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &plain), option.rect);
    option.subControls &= ~QStyle::SC_ComboBoxArrow;
    EXPECT_EQ(style.subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &plain), option.rect);
}

TEST(OVQtStyledComboBoxTest, PaintsWithAndWithoutItsArrow)
{
    OVQtStyledComboBox comboBox;
    comboBox.addItem(QStringLiteral("Partitur"));
    comboBox.resize(160, 26);
    // grab() paints the box without showing it, so no window is needed on screen.
    const QImage withArrow = comboBox.grab().toImage();
    comboBox.SetArrowVisible(false);
    const QImage withoutArrow = comboBox.grab().toImage();
    EXPECT_FALSE(withArrow.isNull());
    EXPECT_NE(withArrow, withoutArrow) << "the label moves to the centre of the whole box";
}

} // namespace
} // namespace ov
