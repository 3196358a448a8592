#pragma once

// CBrush: a solid brush drawing object holding the QBrush that device
// contexts fill with. There are no hatched, patterned or stock brushes. GUI
// thread only.

#include "Mac/MacMFC/GDI/GdiObject.h"

#include <QtGui/QBrush>

namespace ov {

class CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)

public:
    // A brush that fills nothing until it is created.
    CBrush() = default;
    // A solid brush of the colour, created at once.
    explicit CBrush(COLORREF color);

    BOOL CreateSolidBrush(COLORREF color);

    const QBrush& GetQBrush() const { return m_brush; }

private:
    QBrush m_brush;
};

} // namespace ov
