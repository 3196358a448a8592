#include "Orvella4View.h"

#include "Mac/MacMFC/GDI/DC.h"
#include "Orvella4Doc.h"
#include "Score/Pagging/ScoreDrawContext.h"
#include "Score/Score.h"

namespace ov {

IMPLEMENT_DYNCREATE(COrvella4View, CScrollView)

namespace {

// Pages one below the other.
constexpr int kPagesInAColumn = 1;
// Layout units (1/360 mm) per inch, and the screen's pixels per inch: the
// scale maps a layout unit to scale / 100 pixels.
constexpr double kLayoutUnitsPerInch = 9144.0;
constexpr double kScreenDotsPerInch = 96.0;
// The desk's margin below and right of the last page, in layout units.
constexpr int kDeskMargin = 3600;

} // namespace

COrvella4View::COrvella4View() = default;

COrvella4View::~COrvella4View() = default;

COrvella4Doc* COrvella4View::GetScoreDocument() const
{
    return dynamic_cast<COrvella4Doc*>(GetDocument());
}

bool COrvella4View::RefreshPages()
{
    COrvella4Doc* document = GetScoreDocument();
    CScore* score = document != nullptr ? document->GetScore() : nullptr;
    if (score == nullptr)
        return false;
    if (m_pDrawContext != nullptr && m_layoutGeneration == score->GetLayoutGeneration())
        return true;
    m_pDrawContext = std::make_unique<CScoreDrawContext>(&score->GetTextStyles());
    m_pDrawContext->SetScale(kScreenDotsPerInch * 100.0 / kLayoutUnitsPerInch);
    m_pDrawContext->ResetLayout(kPagesInAColumn);
    score->RegisterPages(*m_pDrawContext);
    m_layoutGeneration = score->GetLayoutGeneration();
    const double scale = m_pDrawContext->GetScale() / 100.0;
    SetScrollSizes(MM_TEXT, CSize(static_cast<int>((m_pDrawContext->GetExtentX() + kDeskMargin) * scale),
                                  static_cast<int>((m_pDrawContext->GetExtentY() + kDeskMargin) * scale)));
    return true;
}

void COrvella4View::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    RefreshPages();
    CScrollView::OnUpdate(pSender, lHint, pHint);
}

void COrvella4View::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    client.OffsetRect(GetDeviceScrollPosition());
    pDC->FillSolidRect(&client, kDeskColour);
    if (!RefreshPages())
        return;
    COrvella4Doc* document = GetScoreDocument();
    m_pDrawContext->BeginPaint(pDC, false, false);
    // Without a page view state the pages draw as they print: no editing
    // marks.
    document->GetScore()->DrawPages(*m_pDrawContext, nullptr, &client);
    m_pDrawContext->EndPaint();
}

} // namespace ov
