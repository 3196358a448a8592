#pragma once

// CGdiObject: the base of the drawing objects (pens, brushes, fonts, regions
// and bitmaps). Its handle is the object itself once the object has been
// created, and none before that and after DeleteObject; the emulated
// SelectObject receives such a handle and dispatches on the object's class.
//
// Drawing objects belong to whoever creates them; selecting one into a
// device context does not hand it over (CDC::AddOwnedObject does). GUI
// thread only.

#include "Mac/MacMFC/GDI/GdiTypes.h"
#include "Mac/MacMFC/Object.h"

namespace ov {

class CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)

public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    ~CGdiObject() override = default;

    // Stock objects of the class; none here (FALSE). CPen and CFont have some.
    virtual BOOL CreateStockObject(int index);

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // The object's handle; none for no object.
    static HGDIOBJ GetSafeHandle(const CGdiObject* object) { return object ? object->m_hObject : nullptr; }

    // A non-null value becomes the handle (TRUE); none leaves it (FALSE).
    BOOL Attach(HGDIOBJ handle);
    // Forgets the handle; TRUE when there was one. The object keeps its Qt
    // object and values, and is deleted only by its owner.
    BOOL DeleteObject();

protected:
    // Ends every creating operation: the object becomes its own handle.
    void SetCreated() { Attach(this); }

private:
    HGDIOBJ m_hObject = nullptr;
};

} // namespace ov
