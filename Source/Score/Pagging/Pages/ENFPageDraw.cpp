// CENFPage: registering the page in the drawing context and drawing it with
// its header, page number and lines.

#include "Score/PageLayout/Pages/ENFPage.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/PageLayout/Pages/PageViewState.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"

namespace ov {

namespace {

// Application setting: "Show margins".
constexpr UINT kEnfPageShowMargins = 66;
// Document settings of the page numbers: which pages, where across and
// where down, and the first number.
constexpr UINT kEnfPageNumbersShown = 8244;
constexpr UINT kEnfPageNumberAcross = 8245;
constexpr UINT kEnfPageNumberDown = 8246;
constexpr UINT kEnfPageFirstNumber = 8300;

enum EEnfPageNumbersShown { kEnfPageNumbersAll = 0, kEnfPageNumbersNotFirst = 1, kEnfPageNumbersNone = 2 };
enum EEnfPageNumberAcross {
    kEnfPageNumberLeft = 0,
    kEnfPageNumberRight = 1,
    kEnfPageNumberMiddle = 2,
    kEnfPageNumberInside = 3,
    kEnfPageNumberOutside = 4,
};
// Compared for equality only, so any other stored value puts the number at the top of the page.
constexpr int kEnfPageNumberAtBottom = 1;

// Template slots: a left page, and the two right-hand slots.
constexpr int kEnfPageFrontSlot = 1;
constexpr int kEnfPageLeftSlot = 2;
constexpr int kEnfPageRightSlot = 3;
// The page mode whose pages keep their own templates.
constexpr int kEnfPageOwnTemplatesMode = 5;

} // namespace

void CENFPage::RegisterRows(CScoreDrawContext& dc)
{
    // The front slot counts as a right-hand page like the right slot; any other slot value, not
    // only the left one, is passed on as not right-hand.
    const bool rightHand = m_template.slot == kEnfPageFrontSlot || m_template.slot == kEnfPageRightSlot;
    dc.BeginPage(this, m_template.width, m_template.height, m_template.leftMargin, m_template.topMargin,
                 m_template.rightMargin, m_template.bottomMargin, m_titleBand, m_composerBand, rightHand);
    for (const auto& line : m_lines)
        line->RegisterRows(dc);
}

// The rows select themselves in the context and do not put the former row back, so the last row
// updated stays selected afterwards.
void CENFPage::UpdateGeometry(CScoreDrawContext& dc)
{
    for (const auto& line : m_lines) {
        for (int index = 0; index < line->GetRowCount(); ++index)
            line->GetRow(index)->UpdateGeometry(dc);
    }
}

// Works only on a page the context already knows, so RegisterRows has to run first. A null view
// leaves out the frame, the margins and the marks on the current line, while the number, header
// and lines are still drawn.
void CENFPage::Draw(CScoreDrawContext& dc, IPageViewState* view, const CRect* clip)
{
    const int pageIndex = dc.FindPageIndex(this);
    if (pageIndex < 0)
        return;
    dc.SetCurrentPage(pageIndex);
    if (view != nullptr) {
        dc.DrawPageFrame(pageIndex, false);
        const bool showMargins = CDrawSettings(GetAppPropertiesOwner()).Bool(kEnfPageShowMargins, false);
        const int pageMode = m_pPart != nullptr ? m_pPart->GetPageTemplates().GetPageMode() : 0;
        // Rendering gets no margins. A preview shows them when the pages keep their own templates,
        // whatever the setting says; otherwise the setting alone decides.
        if (!view->IsRendering()
            && ((!view->IsPreview() && showMargins) || (view->IsPreview() && pageMode == kEnfPageOwnTemplatesMode)))
            dc.DrawMarginFrame(pageIndex, m_template.topMargin, m_template.bottomMargin, m_template.leftMargin,
                               m_template.rightMargin);
    }
    DrawPageNumber(dc, pageIndex);
    DrawHeader(dc);

    const CScoreDrawContext::Page* registered = dc.GetPage(pageIndex);
    // Set before the lines are drawn, because CENFStaff::Draw takes the row's left edge from the
    // context's origin: a page at 500 with a left margin of 40 starts at 540.
    dc.SetOriginX(registered->left + m_template.leftMargin);

    if (view != nullptr) {
        const CScore* score = m_pPart != nullptr ? m_pPart->GetScore() : nullptr;
        if (score != nullptr)
            view->RefreshLayout(score->GetLayoutGeneration());
        CENFSystem* current = view->GetCurrentLine();
        // Both the view's current page and the line's own page must be this one. The marks are
        // drawn before the lines and so lie beneath them.
        if (view->GetCurrentPage() == this && current != nullptr && current->GetPage() == this) {
            if (view->IsSystemEmphasisOn())
                current->DrawEmphasis(dc);
            if (view->AreSpacingGuidesOn())
                current->DrawSpacingGuides(dc);
        }
    }
    for (const auto& line : m_lines)
        line->Draw(dc, view, clip);
}

void CENFPage::DrawPageNumber(CScoreDrawContext& dc, int pageIndex) const
{
    const CDrawSettings settings(dc.GetDocumentSettings());
    const int shown = settings.Int(kEnfPageNumbersShown, kEnfPageNumbersNone);
    // A missing setting or an unknown value prints nothing. The not-first choice leaves out index
    // 0 only.
    if (!(shown == kEnfPageNumbersAll || (shown == kEnfPageNumbersNotFirst && m_pageIndex != 0)))
        return;
    int alignment = 0;
    switch (settings.Int(kEnfPageNumberAcross, kEnfPageNumberMiddle)) {
    case kEnfPageNumberLeft:
        alignment = -1;
        break;
    case kEnfPageNumberRight:
        alignment = 1;
        break;
    // On a left page the inner edge is the right one, hence 1; on other pages it is the left one,
    // hence -1. Outside is the mirror image.
    case kEnfPageNumberInside:
        alignment = m_template.slot == kEnfPageLeftSlot ? 1 : -1;
        break;
    case kEnfPageNumberOutside:
        alignment = m_template.slot == kEnfPageLeftSlot ? -1 : 1;
        break;
    default:
        break;
    }
    const bool atTop = settings.Int(kEnfPageNumberDown, kEnfPageNumberAtBottom) != kEnfPageNumberAtBottom;
    // Pages without a printed number still count: with a first number of 5, the page at index 2
    // shows 7 whether or not index 0 was left out.
    dc.DrawPageNumber(pageIndex, atTop, atTop ? m_template.topMargin : m_template.bottomMargin,
                      m_template.leftMargin, m_template.rightMargin, alignment,
                      settings.Int(kEnfPageFirstNumber, 1) + m_pageIndex);
}

void CENFPage::DrawHeader(CScoreDrawContext& dc) const
{
    const CScore* score = m_pPart != nullptr ? m_pPart->GetScore() : nullptr;
    if (score == nullptr)
        return;
    if (m_titleBand != 0) {
        CString title = score->GetTitle();
        // The part's name is added only when the score has several parts: title Suite and part
        // Flute give Suite - Flute.
        if (score->GetPartCount() > 1 && !m_pPart->GetName().IsEmpty()) {
            title += " - ";
            title += m_pPart->GetName();
        }
        dc.DrawPageTitle(m_pPart->GetParam(CPart::kFirstHeaderOffset) + m_titleBand, title);
    }
    // The position adds up both bands: 80 and 40 with an offset of 0 give 120, and without a title
    // band the text moves up to 40.
    if (m_composerBand != 0)
        dc.DrawPageHeaderText(m_pPart->GetParam(CPart::kSecondHeaderOffset) + m_titleBand + m_composerBand,
                              score->GetComposer());
}

void CENFPage::DrawImage(CScoreDrawContext& dc, const CBitmap* bitmap, const CRect& clip, const CString& message)
{
    const int pageIndex = dc.FindPageIndex(this);
    if (pageIndex < 0)
        return;
    dc.DrawPageFrame(pageIndex, true);
    if (bitmap != nullptr)
        dc.DrawPageImage(pageIndex, *bitmap);
    else
        dc.DrawPageMessage(pageIndex, message, clip);
}

} // namespace ov
