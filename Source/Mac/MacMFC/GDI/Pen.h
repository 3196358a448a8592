#pragma once

// CPen: a pen drawing object. It keeps the Windows values it was made from
// (colour components as fractions of 256, width, Windows style) and the QPen
// that device contexts draw with. GUI thread only.

#include "Mac/MacMFC/GDI/GdiObject.h"

#include <QtGui/QPen>

namespace ov {

class CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)

public:
    CPen() = default;
    // Creates the pen at once (CreatePen).
    CPen(int style, int width, COLORREF color);

    // A pen of the colour and width, drawn in the style (dashed and dotted
    // styles draw as such; PS_NULL draws nothing). Widths up to 0.9 draw
    // 0.9 pixels wide. Returns TRUE.
    BOOL CreatePen(int style, int width, COLORREF color);
    // The same from a record (its width point's x is the width); FALSE for
    // none.
    BOOL CreatePenIndirect(const LOGPEN* logPen);
    // Style, width (truncated, in both components) and the colour rebuilt
    // from the fractions; FALSE for no record.
    int GetLogPen(LOGPEN* logPen) const;
    // NULL_PEN makes a PS_NULL pen (TRUE); other indexes FALSE.
    BOOL CreateStockObject(int index) override;

    const QPen& GetQPen() const { return m_pen; }
    int GetStyle() const { return m_style; }

private:
    void Create(int style, int width, COLORREF color);

    float m_red = 0.0F;
    float m_green = 0.0F;
    float m_blue = 0.0F;
    float m_width = 0.0F;
    int m_style = PS_SOLID;
    QPen m_pen;
};

} // namespace ov
