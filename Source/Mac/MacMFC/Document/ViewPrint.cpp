#include "Mac/MacMFC/Document/View.h"

#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/Document/PrintInfo.h"
#include "Mac/MacMFC/GDI/DC.h"

#include <QtGui/QPainter>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>

#include <algorithm>
#include <memory>

namespace ov {

namespace {

constexpr char kPrinterDidNotStart[] = "The document could not be printed: the printer did not start.";
constexpr char kPrinterNewPageFailed[] = "The document could not be printed completely: the printer could not "
                                         "start a new page.";

} // namespace

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    if (!IsPrintToFile()) {
        QPrintDialog* dialog = pInfo->GetPrintDialog();
        dialog->setFromTo(dialog->minPage(), dialog->maxPage());
        if (dialog->exec() != QDialog::Accepted)
            return FALSE;
        const bool bRange = dialog->printRange() == QAbstractPrintDialog::PageRange;
        pInfo->SetFromPage(bRange ? static_cast<UINT>(dialog->fromPage()) : 0);
        pInfo->SetToPage(bRange ? static_cast<UINT>(dialog->toPage()) : 0);
        return TRUE;
    }
    const std::string fileName = GetPrintFileName();
    if (fileName.empty())
        return FALSE;
    pInfo->GetPrinter()->setOutputFileName(QString::fromStdString(fileName));
    return TRUE;
}

// Pages run from the chosen first page to the chosen last one, backwards
// when the last comes first. A view that leaves the page count open (0xFFFF)
// ends the job by clearing m_bContinuePrinting in OnPrepareDC: that page is
// not printed and no empty page is added for it. A printer that cannot begin
// or cannot start a page ends the job with a message to the user.
BOOL CView::OnFilePrint()
{
    CPrintInfo info;
    if (!OnPreparePrinting(&info))
        return FALSE;

    const UINT nMin = info.GetMinPage();
    const UINT nMax = info.GetMaxPage();
    UINT nLast = info.GetToPage() != 0 ? info.GetToPage() : nMax;
    UINT nFirst = info.GetFromPage() != 0 ? info.GetFromPage() : nMin;
    nLast = std::clamp(nLast, nMin, std::max(nMin, nMax));
    nFirst = std::clamp(nFirst, nMin, std::max(nMin, nMax));
    const int nStep = nLast >= nFirst ? 1 : -1;
    const UINT nEnd = nLast == CPrintInfo::kUnknownLastPage ? nLast : nLast + static_cast<UINT>(nStep);

    OnPreparePage(&info);
    QPrinter* printer = info.GetPrinter();
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(printer)) {
        AfxMessageBox(kPrinterDidNotStart, MB_OK | MB_ICONEXCLAMATION);
        OnEndPrinting(nullptr, &info);
        return FALSE;
    }

    BOOL bPrinted = TRUE;
    for (info.m_nCurPage = nFirst; info.m_nCurPage != nEnd; info.m_nCurPage += static_cast<UINT>(nStep)) {
        OnPreparePage(&info);
        const bool bFirstPage = info.m_nCurPage == nFirst;
        const CRect pageRect(printer->pageLayout().paintRectPixels(printer->resolution()));
        if (bFirstPage)
            info.m_rectDraw = pageRect;
        CDC dc(nullptr, painter.get());
        dc.m_bPrinting = TRUE;
        if (bFirstPage)
            OnBeginPrinting(&dc, &info);
        OnPrepareDC(&dc, &info);
        if (!info.m_bContinuePrinting) {
            dc.Detach();
            break;
        }
        if (!bFirstPage && !printer->newPage()) {
            dc.Detach();
            AfxMessageBox(kPrinterNewPageFailed, MB_OK | MB_ICONEXCLAMATION);
            bPrinted = FALSE;
            break;
        }
        OnPrint(&dc, &info);
        dc.Detach();
    }

    painter->end();
    OnEndPrinting(nullptr, &info);
    return bPrinted;
}

} // namespace ov
