/*
 * Keeps the handle that the drawing objects share: Attach stores a non-null one, DeleteObject only
 * clears it without freeing anything.
 */
#include "Mac/MacMFC/GDI/GdiObject.h"

namespace ov {

IMPLEMENT_DYNAMIC(CGdiObject, CObject)

BOOL CGdiObject::CreateStockObject(int)
{
    return FALSE;
}

BOOL CGdiObject::Attach(HGDIOBJ handle)
{
    if (!handle)
        return FALSE;
    m_hObject = handle;
    return TRUE;
}

BOOL CGdiObject::DeleteObject()
{
    const bool hadHandle = m_hObject != nullptr;
    m_hObject = nullptr;
    return hadHandle ? TRUE : FALSE;
}

} // namespace ov
