#pragma once

// CScrollBar: the window object of a scroll bar (a QScrollBar or the kit's
// slider-based scroll bar); a QObject as well, the QObject part first.
// A new object has the kind tag of its control and no widget;
// CWnd::GetDlgItem makes one for a form's widget of that kind. GUI thread only.

#include "Mac/MacMFC/ControlID.h"
#include "Mac/MacMFC/Wnd.h"

#include <QtCore/QObject>

namespace ov {

class CScrollBar : public QObject, public CWnd {
    Q_OBJECT
    DECLARE_DYNAMIC(CScrollBar)

public:
    CScrollBar();
};

} // namespace ov
