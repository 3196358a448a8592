#include "QtKit/Views/OVQtPaintFrame.h"

#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/Windows/Wnd.h"

#include <QtGui/QPainter>

namespace ov {

OVQtPaintFrame::OVQtPaintFrame(QWidget* parent) : QFrame(parent)
{
}

void OVQtPaintFrame::paintEvent(QPaintEvent* event)
{
    if (!m_owner)
        return;
    {
        // The context owns the painter and ends it with itself, before the
        // frame paints its border: a widget takes one painter at a time.
        CDC dc(m_owner, new QPainter(this), event);
        m_owner->OnDraw(&dc);
    }
    QFrame::paintEvent(event);
}

} // namespace ov
