#pragma once

// CColorDialog: asks the user for a colour with Qt's colour dialog, in the
// MFC calling convention: construct with the initial colour, run DoModal,
// read GetColor. Colours are Windows colour values (0x00BBGGRR, the top byte
// 255 minus the alpha). Not a window object: no factory, no data exchange.
// Used as a local object on the GUI thread.

#include "Mac/MacMFC/WinTypes.h"

#include <QtWidgets/QColorDialog>

namespace ov {

class CWnd;

class CColorDialog : public QColorDialog {
    Q_OBJECT

public:
    // A dialog without parent on the colour; the flags and the parent
    // window are not used.
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

    // Runs the dialog modally: IDOK when the user accepted, else IDCANCEL.
    virtual INT_PTR DoModal();
    // The dialog's current colour.
    COLORREF GetColor() const;
};

} // namespace ov
