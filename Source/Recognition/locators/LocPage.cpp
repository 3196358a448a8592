#include "Recognition/locators/LocPage.h"

#include "Recognition/PageRecognizer.h"

namespace ov {

const CRlePage* CLocPage::GetRlePage() const
{
    return m_pRecognizer != nullptr ? &m_pRecognizer->m_rlePage : nullptr;
}

int CLocPage::GetPageWidth() const
{
    return m_pRecognizer != nullptr ? m_pRecognizer->GetPageWidth() : 0;
}

int CLocPage::GetPageHeight() const
{
    return m_pRecognizer != nullptr ? m_pRecognizer->GetPageHeight() : 0;
}

bool CLocPage::IsRectInPage(const CBox& box) const
{
    return box.width > 0 && box.height > 0 && box.x >= 0 && box.y >= 0
        && static_cast<long long>(box.x) + box.width <= GetPageWidth()
        && static_cast<long long>(box.y) + box.height <= GetPageHeight();
}

} // namespace ov
