#include "QtKit/Views/OVQtScrollArea.h"

#include "Mac/MacMFC/Controls/ScrollBar.h"
#include "Mac/MacMFC/Document/ScrollAreaKitServices.h"
#include "Mac/MacMFC/Document/View.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/Windows/WinWindowTypes.h"

#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtWidgets/QScrollBar>

namespace ov {

OVQtScrollArea::OVQtScrollArea(QWidget* parent, CView* owner) : QAbstractScrollArea(parent), m_owner(owner)
{
    setViewport(new QWidget);
    viewport()->setMouseTracking(true);
    setMouseTracking(true);
    setAttribute(Qt::WA_InputMethodEnabled);
}

void OVQtScrollArea::DisconnectScrollBars()
{
    for (const QMetaObject::Connection& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
}

void OVQtScrollArea::ClearOwner()
{
    DisconnectScrollBars();
    m_owner = nullptr;
}

void OVQtScrollArea::AttachScrollBars(CWnd* target)
{
    if (m_owner == nullptr)
        return;
    if (target == nullptr)
        target = m_owner;
    // The owner's connections end with ClearOwner. Any other target is
    // reached through its widget, which its window object lets go of when it
    // is destroyed: a target that is gone, or never had a widget, gets
    // nothing.
    const bool bOwner = target == m_owner;
    const QPointer<QWidget> targetWidget(bOwner ? nullptr : target->GetSafeHwnd());
    DisconnectScrollBars();
    for (int nBar : {SB_HORZ, SB_VERT}) {
        CScrollBar* pControl = m_owner->GetScrollBarCtrl(nBar);
        QScrollBar* pBar = pControl != nullptr ? pControl->GetScrollBarWidget() : nullptr;
        if (pBar == nullptr)
            continue;
        pControl->LeaveWidgetToScrollArea();
        const bool bHorz = nBar == SB_HORZ;
        // Qt deletes the bar an area had: attaching the same bar again must
        // not hand it over a second time.
        if (bHorz && horizontalScrollBar() != pBar)
            setHorizontalScrollBar(pBar);
        else if (!bHorz && verticalScrollBar() != pBar)
            setVerticalScrollBar(pBar);
        m_connections.push_back(connect(
            pControl, &CScrollBar::scrollActionTriggered, this,
            [this, bOwner, targetWidget, bHorz](UINT nCode, UINT nPos, CScrollBar* pScrollBar) {
                CWnd* pTarget = bOwner ? m_owner : CWnd::FromWidget(targetWidget.data());
                if (pTarget == nullptr)
                    return;
                if (bHorz)
                    pTarget->OnHScroll(nCode, nPos, pScrollBar);
                else
                    pTarget->OnVScroll(nCode, nPos, pScrollBar);
            }));
    }
}

void OVQtScrollArea::paintEvent(QPaintEvent* event)
{
    if (m_owner == nullptr)
        return;
    // The context owns the painter and ends it with itself. The view places
    // the drawing (scroll position, mapping) before it draws, as a painted
    // view always does.
    CDC dc(m_owner, new QPainter(viewport()), event);
    m_owner->OnPrepareDC(&dc, nullptr);
    m_owner->OnDraw(&dc);
}

QAbstractScrollArea* AfxCreateScrollArea(QWidget* pParentWidget, CView* pOwner)
{
    return new OVQtScrollArea(pParentWidget, pOwner);
}

void AfxClearScrollAreaOwner(QAbstractScrollArea* pArea)
{
    if (auto* pScrollArea = qobject_cast<OVQtScrollArea*>(pArea))
        pScrollArea->ClearOwner();
}

void AfxAttachScrollBars(QAbstractScrollArea* pArea, CWnd* pTarget)
{
    if (auto* pScrollArea = qobject_cast<OVQtScrollArea*>(pArea))
        pScrollArea->AttachScrollBars(pTarget);
}

} // namespace ov
