#pragma once

// OVQtPaintFrame: a frame of a Designer form that a window object paints.
// Dialogs and settings pages place one for a preview or custom control and
// give it the window object whose OnDraw draws it; the frame's own border is
// drawn over that drawing. Without an owner the frame paints nothing, not
// even its border. GUI thread only.

#include <QtWidgets/QFrame>

namespace ov {

class CWnd;

class OVQtPaintFrame : public QFrame {
    Q_OBJECT

public:
    explicit OVQtPaintFrame(QWidget* parent = nullptr);

    // The window object that paints the frame (not owned; none stops the
    // painting). It must outlive the frame or be taken back with none first.
    void SetOwner(CWnd* owner) { m_owner = owner; }
    CWnd* GetOwner() const { return m_owner; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CWnd* m_owner = nullptr;
};

} // namespace ov
