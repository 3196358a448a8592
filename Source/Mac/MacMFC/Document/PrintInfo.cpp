/*
 * Sets up the printer and its dialog for one job and keeps the allowed page range in the dialog.
 * The printer must exist before the dialog that is built on it.
 */
#include "Mac/MacMFC/Document/PrintInfo.h"

#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>

namespace ov {

CPrintInfo::CPrintInfo()
    : m_pPrinter(std::make_unique<QPrinter>(QPrinter::ScreenResolution))
    , m_pPrintDialog(std::make_unique<QPrintDialog>(m_pPrinter.get()))
{
    m_pPrintDialog->setMinMax(1, static_cast<int>(kUnknownLastPage));
}

// The dialog refers to the printer: it goes first.
CPrintInfo::~CPrintInfo()
{
    m_pPrintDialog.reset();
    m_pPrinter.reset();
}

void CPrintInfo::SetMinPage(UINT nMinPage)
{
    // Qt sets both ends in one call, so the end that stays is read back and passed again; the
    // minimum must not exceed the maximum.
    m_pPrintDialog->setMinMax(static_cast<int>(nMinPage), m_pPrintDialog->maxPage());
}

void CPrintInfo::SetMaxPage(UINT nMaxPage)
{
    m_pPrintDialog->setMinMax(m_pPrintDialog->minPage(), static_cast<int>(nMaxPage));
}

UINT CPrintInfo::GetMinPage() const
{
    return static_cast<UINT>(m_pPrintDialog->minPage());
}

UINT CPrintInfo::GetMaxPage() const
{
    return static_cast<UINT>(m_pPrintDialog->maxPage());
}

} // namespace ov
