#pragma once

// OVQtMdiWidget: the widget that fills the sub-window of an MDI child frame;
// the frame's content lives inside it. Inside a sub-window of an MDI area it
// asks for at least the given fractions of the area's size, so that a new
// document window opens large. GUI thread only.

#include <QtWidgets/QWidget>

namespace ov {

class OVQtMdiWidget : public QWidget {
    Q_OBJECT

public:
    OVQtMdiWidget(double widthFraction, double heightFraction, QWidget* parent = nullptr);

    double GetWidthFraction() const { return m_widthFraction; }
    double GetHeightFraction() const { return m_heightFraction; }

    // Per axis the larger of the widget's own size hint and the area's size
    // times the fraction (truncated), when the parent is a sub-window of an
    // area; otherwise the widget's own size hint.
    QSize sizeHint() const override;

protected:
    // Activates the widget's window when the application has an active
    // window or a focus widget, so that pointing at a document window
    // brings it forward.
    void enterEvent(QEvent* event) override;

private:
    double m_widthFraction;
    double m_heightFraction;
};

} // namespace ov
