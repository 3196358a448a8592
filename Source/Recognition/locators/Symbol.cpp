/*
 * Scans the held items in index order, so among several touching ones the lowest index supplies
 * the rectangle.
 */
#include "Recognition/locators/Symbol.h"

#include "Mac/MacMFC/Rect.h"
#include "Recognition/RecognitionGeometry.h"

namespace ov {

int CSymbol::FindTouching(CRect& rect) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const CRect& item = GetAt(i)->rect;
        if (RectsTouch(item, rect)) {
            rect = item;
            return i;
        }
    }
    return -1;
}

} // namespace ov
