#pragma once

// The Win32 drawing functions over device contexts and drawing objects. A
// device-context handle is a context's output painter; a drawing-object
// handle is the drawing object itself. GUI thread only.

#include "Mac/MacMFC/GDI/GdiTypes.h"

namespace ov {

// Selects a pen, brush or font into the live context whose output painter
// is the handle and returns the previously selected object. None for a null
// object, a painter no context holds, a region or a bitmap (a context has
// no bitmap selection; it paints into bitmaps through
// CDC::AttachBitmapPainter), or any other object.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);

// Ends and deletes a plain painter (not an ImagePainter); FALSE for none.
BOOL DeleteDC(HDC dc);

} // namespace ov
