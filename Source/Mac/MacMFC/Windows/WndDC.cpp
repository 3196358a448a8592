#include "Mac/MacMFC/Windows/Wnd.h"

#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/Font.h"

#include <QtGui/QPainter>
#include <QtGui/QPixmap>

namespace ov {

namespace {

// The process-wide device measuring contexts draw on; made on first use and
// kept to the end of the process.
QPixmap* MeasuringPixmap()
{
    static QPixmap* const s_pixmap = new QPixmap(1, 1);
    return s_pixmap;
}

// Whether the context was made for a paint event.
bool IsPaintingDC(const CDC* pDC)
{
    return pDC != nullptr && pDC->GetPaintEvent() != nullptr;
}

} // namespace

CDC* CWnd::GetDC()
{
    if (IsPaintingDC(m_pDC))
        return m_pDC;
    if (m_pDC != nullptr) {
        ++m_nDCNesting;
        return m_pDC;
    }
    // A device takes one painter at a time: while another window holds the
    // measuring device, no context can be made.
    auto* painter = new QPainter();
    if (!painter->begin(MeasuringPixmap())) {
        delete painter;
        return nullptr;
    }
    m_pDC = new CDC(this, painter);
    return m_pDC;
}

int CWnd::ReleaseDC(CDC* pDC)
{
    if (IsPaintingDC(pDC))
        return TRUE;
    if (m_nDCNesting > 0) {
        --m_nDCNesting;
        return TRUE;
    }
    if (pDC == m_pDC)
        m_pDC = nullptr;
    delete pDC;
    return TRUE;
}

void CWnd::SetFont(CFont* pFont, BOOL)
{
    m_pFont = pFont;
    if (pFont != nullptr && m_hWnd != nullptr)
        m_hWnd->setFont(pFont->ToQFont(m_hWnd));
}

} // namespace ov
