/*
 * Offers Win32-style calls on painter handles: SelectObject finds the owning CDC and forwards to
 * it, DeleteDC deletes the painter.
 */
#include "Mac/MacMFC/GDI/WinApiGdi.h"

#include "Mac/MacMFC/GDI/DC.h"

#include <QtGui/QPainter>

namespace ov {

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    CDC* context = object ? CDC::FromPainter(dc) : nullptr;
    return context ? context->SelectGdiObject(object) : nullptr;
}

BOOL DeleteDC(HDC dc)
{
    if (!dc)
        return FALSE;
    delete dc;
    return TRUE;
}

} // namespace ov
