/*
 * Builds cursors from a Qt shape or from a pixmap with its hot spot, and sets them on widgets
 * through one shared null check.
 */
#include "Mac/MacMFC/Input/Cursor.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

namespace ov {

namespace {

BOOL ApplyCursor(QWidget* widget, const QCursor& cursor)
{
    if (widget == nullptr)
        return FALSE;
    // The widget keeps its own copy of the QCursor, so it does not depend on the CCursor's
    // lifetime.
    widget->setCursor(cursor);
    return TRUE;
}

} // namespace

CCursor::CCursor(const QCursor& cursor)
    : m_cursor(cursor)
{
}

CThemeCursor::CThemeCursor(Qt::CursorShape shape)
    : CCursor(QCursor(shape))
    , m_shape(shape)
{
}

BOOL CThemeCursor::Apply(QWidget* widget)
{
    return ApplyCursor(widget, m_cursor);
}

CNamedPixMapCursor::CNamedPixMapCursor(const QPixmap& pixmap, int hotX, int hotY)
    : CCursor(QCursor(pixmap, hotX, hotY))
{
}

BOOL CNamedPixMapCursor::Apply(QWidget* widget)
{
    return ApplyCursor(widget, m_cursor);
}

} // namespace ov
