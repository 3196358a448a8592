#pragma once

// CStaticColor: the window object of a colour swatch (the kit's colour
// frame of Designer forms, kind 'StCr').
// A new object has the kind tag 'StCr' and no widget; CWnd::GetDlgItem makes
// one for a form's colour swatch. GUI thread only.

#include "Mac/MacMFC/Controls/Static.h"
#include "Mac/MacMFC/Windows/ControlID.h"

namespace ov {

class CStaticColor : public CStatic {
    DECLARE_DYNAMIC(CStaticColor)

public:
    CStaticColor();

    // Fills the widget's background with the colour (0x00BBGGRR, the top
    // byte 255 minus the alpha): automatic background filling on, and a
    // fresh default palette whose window colour, in every colour group, is
    // the colour. Nothing without widget.
    void SetColor(COLORREF color);
};

} // namespace ov
