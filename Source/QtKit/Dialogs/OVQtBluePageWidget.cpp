/*
 * Builds a page that scrolls sideways with two arrow buttons in place of scroll bars. The hidden
 * horizontal bar still holds the range and position: its range decides whether the buttons show,
 * and their clicks step it.
 */
#include "QtKit/Dialogs/OVQtBluePageWidget.h"

#include "QtKit/Controls/OVToolBtn.h"
#include "QtKit/Dialogs/OVQtUIImpl.h"

#include "ui_OVQtBluePageWidget.h"

#include <QtWidgets/QScrollBar>

namespace ov {

namespace {

const QSize kBluePageScrollButtonSize(15, 45);

} // namespace

OVQtBluePageWidget::OVQtBluePageWidget(QWidget* parent)
    : OVQtFormWidget(new OVQtUIImpl<Ui::OVQtBluePageWidget>, parent)
{
    Ui::OVQtBluePageWidget* form = GetFormAs<Ui::OVQtBluePageWidget>();
    m_pScrollArea = form->scrollArea;
    m_pContentWidget = form->scrollAreaWidgetContents;
    m_pContentLayout = form->horizontalLayout_2;
    m_pLeftButton = form->scrollLeftButton;
    m_pRightButton = form->scrollRightButton;

    for (COVToolBtn* button : {m_pLeftButton, m_pRightButton})
        button->setFixedSize(kBluePageScrollButtonSize);
    // Only icons are set, with no command bound, so a click does just what is connected below.
    m_pLeftButton->SetIcons(kScrollLeftIconID, false);
    m_pRightButton->SetIcons(kScrollRightIconID, false);
    m_pLeftButton->hide();
    m_pRightButton->hide();

    m_pScrollArea->ensureVisible(0, 0);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setFocusPolicy(Qt::NoFocus);

    QScrollBar* bar = m_pScrollArea->horizontalScrollBar();
    // Content 500 wide in a view of 300 gives a range of 0 to 200 and shows both buttons; a range
    // of 0 to 0 hides them.
    connect(bar, &QScrollBar::rangeChanged, this, [this](int min, int max) {
        if (min < max) {
            m_pLeftButton->show();
            m_pRightButton->show();
        } else if (min == 0 && max == 0) {
            m_pLeftButton->hide();
            m_pRightButton->hide();
        }
    });
    // A step past either end stops at the range limit, so the buttons need no check.
    connect(m_pRightButton, &QAbstractButton::clicked, bar,
            [bar] { bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); });
    connect(m_pLeftButton, &QAbstractButton::clicked, bar,
            [bar] { bar->triggerAction(QAbstractSlider::SliderSingleStepSub); });
}

OVQtBluePageWidget::~OVQtBluePageWidget() = default;

} // namespace ov
