/*
 * Puts a font-chooser record in front of Qt's font dialog. The constructor fills the record and
 * points lpLogFont at the caller's logical font or at m_lf; DoModal runs the dialog and writes the
 * selected font through that pointer. A file-wide pointer names the dialog while exec runs, so
 * that CloseRunning can reach it from code called inside the modal loop.
 */
#include "Mac/MacMFC/Dialogs/FontDialog.h"

#include "Mac/MacMFC/App/GuiThread.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/Font.h"

#include <cstring>

namespace ov {

OV_IMPLEMENT_RUNTIMECLASS(CFontDialog, CDialog, kNoSchema, nullptr)

static_assert(sizeof(CHOOSEFONT) == 104, "the font-chooser record is 104 bytes");

namespace {

// The font dialog whose DoModal is running, or null.
CFontDialog* g_pRunningFontDialog = nullptr;

UINT_PTR NoFontHook(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

} // namespace

CFontDialog::CFontDialog(LOGFONT* lplfInitial, DWORD dwFlags, CDC* pdcPrinter, CWnd*)
{
    m_cf.lStructSize = sizeof(CHOOSEFONT);
    m_cf.hDC = pdcPrinter != nullptr ? pdcPrinter->GetPainter() : nullptr;
    m_cf.Flags = dwFlags | CF_ENABLEHOOK;
    m_cf.lpfnHook = &NoFontHook;
    m_cf.lpszStyle = m_szStyleName;
    if (lplfInitial != nullptr) {
        CFont initial;
        initial.CreateFontIndirect(lplfInitial);
        setCurrentFont(initial.ToQFont(this));
        m_cf.lpLogFont = lplfInitial;
        // m_lf gets a copy of the initial font only; the choice goes to the caller's record, so
        // m_lf does not follow it.
        std::memcpy(&m_lf, lplfInitial, sizeof(LOGFONT));
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    } else {
        m_cf.lpLogFont = &m_lf;
    }
    if (pdcPrinter != nullptr)
        m_cf.Flags |= CF_PRINTERFONTS;
    if ((dwFlags & CF_TTONLY) != 0)
        setOption(QFontDialog::ScalableFonts);
}

CFontDialog::~CFontDialog()
{
    // Destroying a font dialog other than the recorded one leaves the record alone.
    if (g_pRunningFontDialog == this)
        g_pRunningFontDialog = nullptr;
}

INT_PTR CFontDialog::DoModal()
{
    if (!AfxCheckGuiThread("The font dialog"))
        return IDCANCEL;
    g_pRunningFontDialog = this;
    const int result = exec();
    g_pRunningFontDialog = nullptr;
    if (result != QDialog::Accepted)
        return IDCANCEL;
    CFont chosen;
    chosen.CreateFromQFont(selectedFont(), this);
    chosen.GetLogFont(m_cf.lpLogFont);
    return IDOK;
}

BOOL CFontDialog::CloseRunning()
{
    if (g_pRunningFontDialog != nullptr) {
        g_pRunningFontDialog->close();
        g_pRunningFontDialog = nullptr;
    }
    return TRUE;
}

} // namespace ov
