#pragma once

// COVColorDlg: the program's colour chooser; DoModal answers 1 (IDOK) when
// the user accepted a colour. Colours go in and come out as
// Windows colour values (0x00BBGGRR): the high byte of the initial colour
// is not used and the chosen colour has none, so a colour the chooser gives
// back always stores as an opaque colour. GUI thread only.

#include "Mac/MacMFC/Dialogs/ColorDialog.h"

namespace ov {

class COVColorDlg : public CColorDialog {
public:
    explicit COVColorDlg(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

    COLORREF GetColor() const;
};

} // namespace ov
