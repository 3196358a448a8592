#pragma once

// OVQtScrollBar: the slider-based scroll bar of Designer forms (the MIDI
// console's volume, pan and position sliders). A QSlider that forms mark as
// a scroll bar: SetControlID gives it the kind 'Scrl', so CWnd::GetDlgItem
// wraps it in a CScrollBar, which reports its actions with the Win32 scroll
// codes. No behaviour of its own. GUI thread only.

#include <QtWidgets/QSlider>

namespace ov {

class OVQtScrollBar : public QSlider {
    Q_OBJECT

public:
    explicit OVQtScrollBar(QWidget* parent = nullptr);
    OVQtScrollBar(Qt::Orientation orientation, QWidget* parent);
};

} // namespace ov
