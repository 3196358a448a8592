#pragma once

// CFontDialog: asks the user for a font with Qt's font dialog, in the MFC
// calling convention: construct with the initial logical font (or none),
// run DoModal, read the chosen font from the logical-font record. Not a
// window object: no factory, no data exchange. Used as a local object on
// the GUI thread; at most one font dialog is recorded as running, which the
// application can close (CloseRunning).

#include "Mac/MacMFC/GDI/GdiTypes.h"
#include "Mac/MacMFC/Object.h"

#include <QtWidgets/QFontDialog>

namespace ov {

class CDC;
class CWnd;

// The Win32 font-chooser record (104 bytes on a 64-bit system).
struct tagCHOOSEFONTA {
    DWORD lStructSize;
    HWND hwndOwner;
    HDC hDC;
    LOGFONT* lpLogFont;
    INT iPointSize;
    DWORD Flags;
    COLORREF rgbColors;
    LPARAM lCustData;
    UINT_PTR (*lpfnHook)(HWND, UINT, WPARAM, LPARAM);
    LPCSTR lpTemplateName;
    void* hInstance;
    LPSTR lpszStyle;
    WORD nFontType;
    WORD wReserved;
    INT nSizeMin;
    INT nSizeMax;
};
using CHOOSEFONT = tagCHOOSEFONTA;

// Font-chooser flags.
constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_PRINTERFONTS = 0x00000002;
constexpr DWORD CF_ENABLEHOOK = 0x00000008;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr DWORD CF_EFFECTS = 0x00000100;
// Only scalable (outline) fonts are offered.
constexpr DWORD CF_TTONLY = 0x00040000;

class CFontDialog : public QFontDialog {
    Q_OBJECT

public:
    // A dialog without parent. With an initial record the dialog starts on
    // its font, and the chosen font is written back into the caller's
    // record (which must outlive the dialog); without one it goes to the
    // dialog's own record (m_lf). A printer context adds CF_PRINTERFONTS.
    // The parent window is not used.
    explicit CFontDialog(LOGFONT* lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                         CDC* pdcPrinter = nullptr, CWnd* pParentWnd = nullptr);
    ~CFontDialog() override;

    static const CRuntimeClass classCFontDialog;
    virtual const CRuntimeClass* GetRuntimeClass() const;

    // Runs the dialog modally. Accepted: the chosen font becomes the output
    // record; IDOK. Otherwise IDCANCEL and the record keeps its contents.
    virtual INT_PTR DoModal();

    // Closes the running font dialog, whose DoModal then answers IDCANCEL,
    // and forgets it; TRUE.
    static BOOL CloseRunning();

    CHOOSEFONT m_cf{};
    // The dialog's own logical-font record.
    LOGFONT m_lf{};

private:
    char m_szStyleName[64] = {};
};

} // namespace ov
