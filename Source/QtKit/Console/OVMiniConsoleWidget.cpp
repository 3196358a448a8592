/*
 * Lays out one control strip, with tempo slider, measure slider, number box and three buttons, and
 * turns the changes of its value controls into its own signals. It keeps no position or model
 * itself: the console listens to the signals and sets positions and ranges from outside. Numbers
 * set from outside are kept from coming back as a user's choice by blocking the number box's
 * signals.
 */
#include "QtKit/Console/OVMiniConsoleWidget.h"

#include "Mac/MacMFC/App/OVQtSignalBlocker.h"
#include "QtKit/Controls/OVToolBoxSlider.h"
#include "QtKit/Controls/OVToolBtn.h"
#include "QtKit/Dialogs/OVQtUIImpl.h"

#include "ui_OVMiniConsoleWidget.h"

#include <QtWidgets/QSpinBox>

namespace ov {

namespace {

const QSize kMiniConsoleButtonSize(29, 27);

} // namespace

COVMiniConsoleWidget::COVMiniConsoleWidget(QWidget* parent)
    : OVQtFormWidget(new OVQtUIImpl<Ui::COVMiniConsoleWidget>, parent)
{
    Ui::COVMiniConsoleWidget* form = Form();
    form->sliderTempo->Create(kTempoSliderID, CSize(29, 20), CSize(120, 26));
    form->sliderMeasure->Create(kMeasureSliderID, CSize(14, 14), CSize(180, 14));
    form->btnRewind->Setup(kMiniConsoleButtonSize, kRewindID, true);
    form->btnPlay->Setup(kMiniConsoleButtonSize, kPlayPauseID, true);
    form->btnStop->Setup(kMiniConsoleButtonSize, kStopID, true);
    form->spinBox->setStyleSheet(QStringLiteral("color: black; background: white"));
    form->spinBox->setFixedSize(24, 18);
    // Of the old and new value only the new one is passed on. The direct connections here run the
    // listeners at once, before the control's own change returns.
    connect(
        form->sliderTempo, &COVToolBoxSlider::ValueChanged, this,
        [this](int, int newValue) { emit tempoChanged(newValue); }, Qt::DirectConnection);
    connect(
        form->sliderMeasure, &COVToolBoxSlider::ValueChanged, this,
        [this](int, int newValue) { emit measureTimeChanged(newValue); }, Qt::DirectConnection);
    connect(
        form->spinBox, qOverload<int>(&QSpinBox::valueChanged), this,
        [this](int value) { emit measureNumberChanged(value); }, Qt::DirectConnection);
    setFixedSize(240, 45);
}

COVMiniConsoleWidget::~COVMiniConsoleWidget() = default;

Ui::COVMiniConsoleWidget* COVMiniConsoleWidget::Form() const
{
    // The const getters need the form, so the const is cast away here, in one place, for
    // GetFormAs.
    return const_cast<COVMiniConsoleWidget*>(this)->GetFormAs<Ui::COVMiniConsoleWidget>();
}

void COVMiniConsoleWidget::SetPosition(int nTick, int nMeasureNumber)
{
    Ui::COVMiniConsoleWidget* form = Form();
    form->sliderMeasure->SetValue(nTick, true);
    // Without the blocker each displayed position would emit measureNumberChanged, and the console
    // would take it as a request to move the transport.
    const OVQtSignalBlocker blocker(form->spinBox);
    form->spinBox->setValue(nMeasureNumber);
}

void COVMiniConsoleWidget::SetMeasureTimeRange(int nFirstTick, int nLastTick)
{
    // The slider works in ticks while the number box works in measure numbers, so their ranges are
    // set separately and must describe the same stretch of the piece.
    Form()->sliderMeasure->SetRange(nFirstTick, nLastTick);
}

void COVMiniConsoleWidget::SetMeasureNumberRange(int nFirst, int nLast)
{
    // A range that moves the shown number is no choice of the user's.
    const OVQtSignalBlocker blocker(Form()->spinBox);
    Form()->spinBox->setRange(nFirst, nLast);
}

int COVMiniConsoleWidget::GetTempoMinimum() const
{
    // This and the maximum decide where the console places the neutral centre of the tempo scale.
    return Form()->sliderTempo->GetMinimum();
}

int COVMiniConsoleWidget::GetTempoMaximum() const
{
    return Form()->sliderTempo->GetMaximum();
}

COVMiniConsoleSlider* COVMiniConsoleWidget::GetTempoSlider() const
{
    return Form()->sliderTempo;
}

COVToolBoxSlider* COVMiniConsoleWidget::GetMeasureSlider() const
{
    return Form()->sliderMeasure;
}

QSpinBox* COVMiniConsoleWidget::GetNumberBox() const
{
    return Form()->spinBox;
}

COVToolBtn* COVMiniConsoleWidget::GetButton(int nID) const
{
    switch (nID) {
    case kRewindID: return Form()->btnRewind;
    case kStopID: return Form()->btnStop;
    case kPlayPauseID: return Form()->btnPlay;
    // An id that belongs to none of the strip's buttons gives null, which callers have to expect.
    default: return nullptr;
    }
}

} // namespace ov
