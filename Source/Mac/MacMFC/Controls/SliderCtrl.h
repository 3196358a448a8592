#pragma once

// CSliderCtrl: the window object of a slider; a QObject as well, the
// QObject part first.
// A new object has the kind tag of its control and no widget;
// CWnd::GetDlgItem makes one for a form's widget of that kind. GUI thread only.

#include "Mac/MacMFC/ControlID.h"
#include "Mac/MacMFC/Wnd.h"

#include <QtCore/QObject>

namespace ov {

class CSliderCtrl : public QObject, public CWnd {
    Q_OBJECT
    DECLARE_DYNAMIC(CSliderCtrl)

public:
    CSliderCtrl();
};

} // namespace ov
