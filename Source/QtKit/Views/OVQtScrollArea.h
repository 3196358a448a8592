#pragma once

// OVQtScrollArea: the widget of a scrolling view. Its viewport is painted by
// the view (the view prepares a device context and draws into it); its
// scroll bars are the view's scroll-bar controls, whose actions reach the
// view's (or its splitter's) scroll handlers. Once the view is destroyed the
// area paints nothing and its bars reach no window. GUI thread only.

#include <QtWidgets/QAbstractScrollArea>

#include <vector>

namespace ov {

class CView;
class CWnd;

class OVQtScrollArea : public QAbstractScrollArea {
    Q_OBJECT

public:
    // Mouse moves arrive without a pressed button; committed input-method
    // text reaches the view as characters.
    OVQtScrollArea(QWidget* parent, CView* owner);

    CView* GetOwner() const { return m_owner; }
    // Forgets the view and ends the scroll-bar connections.
    void ClearOwner();
    // Installs the owner's horizontal and vertical scroll-bar controls as the
    // area's bars (the area owns the bar widgets from then on) and connects
    // their actions to the target's OnHScroll and OnVScroll (the owner when
    // none). A target other than the owner is followed through its widget:
    // once its window object is destroyed (or when it has no widget) its
    // bars reach nothing. Nothing without an owner; a missing control keeps
    // Qt's bar.
    void AttachScrollBars(CWnd* target = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DisconnectScrollBars();

    CView* m_owner;
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace ov
