#pragma once

// CPrintInfo: the record of one print job, made by CView::OnFilePrint and
// handed to every printing hook of the view. It owns the printer (in screen
// resolution, so that views print in the units they draw with) and the
// print dialog over it, whose page range is the job's. GUI thread only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Rect.h"
#include "Mac/MacMFC/WinTypes.h"

#include <memory>

class QPrintDialog;
class QPrinter;

namespace ov {

class CPrintInfo {
public:
    // The last page of a document whose length is not known before printing.
    static constexpr UINT kUnknownLastPage = 0xFFFF;

    // Page range 1 to 0xFFFF (a document of unknown length), from and to
    // page 0, current page 1, continue printing.
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    // The page range of the job, kept in the dialog.
    void SetMinPage(UINT nMinPage);
    void SetMaxPage(UINT nMaxPage);
    UINT GetMinPage() const;
    UINT GetMaxPage() const;
    // The pages chosen for the job (by the dialog or the view); 0 when not
    // chosen. Kept here rather than in the dialog, which refuses a from-page
    // above the to-page while the two are set one after the other.
    UINT GetFromPage() const { return m_nFromPage; }
    UINT GetToPage() const { return m_nToPage; }
    void SetFromPage(UINT nFromPage) { m_nFromPage = nFromPage; }
    void SetToPage(UINT nToPage) { m_nToPage = nToPage; }

    QPrinter* GetPrinter() const { return m_pPrinter.get(); }
    QPrintDialog* GetPrintDialog() const { return m_pPrintDialog.get(); }

    DWORD m_nFlags = 0;
    BOOL m_bPreview = FALSE;
    BOOL m_bDirect = FALSE;
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    CString m_strPageDesc;
    void* m_lpUserData = nullptr;
    // The first page's printable rectangle, in printer pixels.
    CRect m_rectDraw;
    int m_nJobNumber = -1;

private:
    UINT m_nFromPage = 0;
    UINT m_nToPage = 0;
    std::unique_ptr<QPrinter> m_pPrinter;
    std::unique_ptr<QPrintDialog> m_pPrintDialog;
};

} // namespace ov
