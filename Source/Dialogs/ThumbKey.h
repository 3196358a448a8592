#pragma once

// CThumbKey: the clef-and-key preview of the Transpose dialog, drawn over
// the dialog's paint frame: a five-line staff with a clef and a key
// signature in the notation font, the one the scroll bar is choosing in
// black and the other in light grey; for a pitch change only the button
// face. It keeps no state of its own but reads (and writes back the bar's
// value into) the dialog it belongs to. GUI thread only.

#include "Mac/MacMFC/Controls/Static.h"
#include "Mac/MacMFC/GDI/GdiTypes.h"

namespace ov {

class CDC;
class CTransposeDlg;

class CThumbKey : public CStatic {
public:
    static constexpr COLORREF kActiveColour = 0x000000;
    static constexpr COLORREF kInactiveColour = 0xC0C0C0;
    static constexpr int kFontHeight = 62;
    // Pixels between the staff lines and between the accidentals.
    static constexpr int kLineGap = 10;
    static constexpr int kSharpAdvance = 12;
    static constexpr int kFlatAdvance = 10;

    CThumbKey();
    ~CThumbKey() override;

    void SetDialog(CTransposeDlg* pDialog) { m_pDialog = pDialog; }

    void OnDraw(CDC* pDC) override;

    // White staff area; the five lines 10 pixels apart around the middle of
    // the rectangle, 2 pixels in from either side. The rectangle becomes
    // the shrunk one with the top line as its top.
    void DrawStaff(CDC* pDC, CRect& rect);
    // The clef kind's glyph (with its ottava mark) from the staff's top
    // left corner.
    void DrawClef(CDC* pDC, CPoint point, int nClef, bool bActive);
    // The first count sharps (count > 0) or -count flats of the clef's
    // positions.
    void DrawKey(CDC* pDC, CPoint point, int nClef, int nCount, bool bActive);

private:
    CTransposeDlg* m_pDialog = nullptr;
};

} // namespace ov
