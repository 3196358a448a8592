#pragma once

// COVMiniConsoleWidget: the mini console's control strip: to the
// beginning, play/pause and stop buttons, the spring-loaded tempo slider,
// the measure slider (the play position as a tick within the play range)
// and the measure-number box. The mini console dialog holds one, and each
// tab page of the main window's tab bar one more; the console connects
// their signals and moves them all to the play position. GUI thread only.

#include "QtKit/Dialogs/OVQtFormWidget.h"

class QSpinBox;

namespace Ui {
class COVMiniConsoleWidget;
}

namespace ov {

class COVMiniConsoleSlider;
class COVToolBoxSlider;
class COVToolBtn;

class COVMiniConsoleWidget : public OVQtFormWidget {
    Q_OBJECT

public:
    // The user-interface ids of the strip's controls.
    static constexpr int kRewindID = 1171;
    static constexpr int kStopID = 1172;
    static constexpr int kPlayPauseID = 1173;
    static constexpr int kTempoSliderID = 1175;
    static constexpr int kMeasureSliderID = 64712;

    // Builds and binds the strip, fixed at 240 x 45.
    explicit COVMiniConsoleWidget(QWidget* parent = nullptr);
    ~COVMiniConsoleWidget() override;

    // Moves the measure slider to the tick and the box to the measure
    // number; neither reports it.
    void SetPosition(int nTick, int nMeasureNumber);
    void SetMeasureTimeRange(int nFirstTick, int nLastTick);
    // The box's range; a number it moves into the range is not reported.
    void SetMeasureNumberRange(int nFirst, int nLast);
    int GetTempoMinimum() const;
    int GetTempoMaximum() const;

    COVMiniConsoleSlider* GetTempoSlider() const;
    COVToolBoxSlider* GetMeasureSlider() const;
    QSpinBox* GetNumberBox() const;
    COVToolBtn* GetButton(int nID) const;

signals:
    void tempoChanged(int value);
    void measureTimeChanged(int value);
    void measureNumberChanged(int value);

private:
    Ui::COVMiniConsoleWidget* Form() const;
};

} // namespace ov
