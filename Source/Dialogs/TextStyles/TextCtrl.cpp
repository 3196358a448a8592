#include "Dialogs/TextStyles/TextCtrl.h"

#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/Font.h"
#include "Score/PageLayout/Texts/TextData.h"
#include "Score/PageLayout/Texts/TextDataDrawer.h"
#include "Score/Texts/ETextStyleMgr.h"

namespace ov {

namespace {

constexpr COLORREF kTextCtrlBackground = 0xFFFFFF;
// The example's top-left corner in the control, in pixels.
constexpr int kTextCtrlMargin = 8;
// One device unit per 100 layout units: the style's point size in pixels.
constexpr double kTextCtrlScale = 1.0;

} // namespace

void CTextCtrl::OnDraw(CDC* pDC)
{
    if (pDC == nullptr || m_pStyles == nullptr || m_pStyles->GetSize() == 0)
        return;
    const tagETextStyle& style = m_pStyles->GetAt(m_nStyle);
    CFont font;
    font.CreateFontIndirect(&style.font);
    CFont* previousFont = pDC->SelectFont(&font);
    pDC->SetTextColor(style.color);
    pDC->SetBkMode(TRANSPARENT);
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, kTextCtrlBackground);

    const CString text = m_strText.IsEmpty() ? CString(style.name) : m_strText;
    const CTextData block(Utf8ToUcs4(text.ToStdString()), m_nStyle);
    CTextDataDrawer drawer(pDC, &block, m_pStyles, kTextCtrlScale, 0);
    drawer.Draw(kTextCtrlMargin, kTextCtrlMargin);
    pDC->SelectFont(previousFont);
}

} // namespace ov
