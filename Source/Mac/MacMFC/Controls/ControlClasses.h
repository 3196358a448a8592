#pragma once

// The window-object class of each control kind: what CWnd::GetDlgItem makes
// for a form's widget. GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CWnd;

// A new window object without widget of the class of the kind tag ('Bton',
// 'CBox', 'RBut' and 'GBut' a CButton, 'Comb' and 'ComE' a CComboBox,
// 'Edit' a CEdit, 'STTC' and 'GBox' a CStatic, 'StCr' a CStaticColor,
// 'LBox' a CListBox, 'Scrl' a CScrollBar, 'Slid' a CSliderCtrl, 'Spin' a
// CSpinButtonCtrl, 'SpiD' a CDoubleSpinButtonCtrl, 'TCtr' a CTreeCtrl,
// 'Tabs' a CTabCtrl, 'Wdgt' a plain CWnd), owned by the caller. Null for
// every other kind: progress bars and table widgets get none, and neither
// do views, which are always registered with their parents.
CWnd* AfxNewControlOfKind(UINT nKindTag);

} // namespace ov
