#pragma once

// CPrintDialog: the print dialog in the MFC shape. It never shows anything:
// printing goes through the views' Qt print dialog. Its print record keeps
// the flags the program asks for. GUI thread only.

#include "Mac/MacMFC/Dialogs/CommonDialog.h"

namespace ov {

// The Win32 print record (120 bytes on a 64-bit system).
struct tagPDA {
    DWORD lStructSize;
    HWND hwndOwner;
    void* hDevMode;
    void* hDevNames;
    void* hDC;
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
    void* hInstance;
    LPARAM lCustData;
    UINT_PTR (*lpfnPrintHook)(HWND, UINT, WPARAM, LPARAM);
    UINT_PTR (*lpfnSetupHook)(HWND, UINT, WPARAM, LPARAM);
    LPCSTR lpPrintTemplateName;
    LPCSTR lpSetupTemplateName;
    void* hPrintTemplate;
    void* hSetupTemplate;
};
using PRINTDLG = tagPDA;

// Print-record flags.
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_RETURNIC = 0x00000200;
constexpr DWORD PD_ENABLEPRINTHOOK = 0x00001000;
constexpr DWORD PD_ENABLESETUPHOOK = 0x00002000;

class CPrintDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CPrintDialog)
    DECLARE_MESSAGE_MAP()

public:
    // Template id 0; the flags with both hooks enabled, and for setup only
    // PD_PRINTSETUP and dialog id 28681, else PD_RETURNDC and dialog id
    // 28680; PD_RETURNIC cleared.
    CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd = nullptr);

    // Shows nothing: 0.
    INT_PTR DoModal() override;
    // A new setup dialog (owned by the caller) sharing this dialog's print
    // record, with this dialog's parent.
    virtual CPrintDialog* AttachOnSetup();
    // Runs the setup through AttachOnSetup and default handling.
    virtual void OnPrintSetup();

    // The print record in use: the own one, or the one of the dialog that
    // made this one by AttachOnSetup.
    PRINTDLG& GetPrintRecord() { return *m_pPD; }

    PRINTDLG m_pd{};

private:
    // The setup dialog of AttachOnSetup.
    CPrintDialog(PRINTDLG& shared, CWnd* pParentWnd);

    PRINTDLG* m_pPD;
};

} // namespace ov
