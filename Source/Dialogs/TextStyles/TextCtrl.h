#pragma once

// CTextCtrl: the example of the text-style dialog. It paints a one-line text
// in one style of a style table on white, with the style's font, colour and
// frame, as the score shows texts of that style. The dialog binds it to the
// paint frame of its form (OVQtPaintFrame), whose paint event hands it the
// painting context. The style table is not owned and must outlive the
// control's painting. GUI thread only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Controls/Static.h"

namespace ov {

class CETextStyleMgr;

class CTextCtrl : public CStatic {
public:
    CTextCtrl() = default;

    // The style shown: its index in the table (outside the table: style 0).
    void SetStyle(int style) { m_nStyle = style; }
    int GetStyle() const { return m_nStyle; }
    // The table the style is read from; none paints nothing.
    void SetStyles(const CETextStyleMgr* styles) { m_pStyles = styles; }
    // The example text; empty shows the style's name.
    void SetText(const CString& text) { m_strText = text; }

    // Fills the client rectangle white and draws the text at (8, 8), scale
    // 1, not centred, with the style's frame.
    void OnDraw(CDC* pDC) override;

private:
    int m_nStyle = 0;
    const CETextStyleMgr* m_pStyles = nullptr;
    CString m_strText;
};

} // namespace ov
