#include "Mac/MacMFC/Rect.h"

#include <QtGui/QRegion>

namespace ov {

namespace {

// The Qt rectangle whose coordinates are the four edges, so that it covers
// right - left + 1 columns and bottom - top + 1 rows.
QRect CoordsRect(const RECT& r)
{
    QRect rect;
    rect.setCoords(r.left, r.top, r.right, r.bottom);
    return rect;
}

} // namespace

BOOL SubtractRect(LPRECT dst, LPCRECT a, LPCRECT b)
{
    if (!dst || !a || !b)
        return FALSE;
    const QRect rest = QRegion(CoordsRect(*a)).subtracted(QRegion(CoordsRect(*b))).boundingRect();
    if (rest.isNull())
        return FALSE;
    rest.getCoords(&dst->left, &dst->top, &dst->right, &dst->bottom);
    return TRUE;
}

} // namespace ov
