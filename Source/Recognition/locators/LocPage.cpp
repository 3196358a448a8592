#include "Recognition/locators/LocPage.h"

#include "Recognition/LocExc.h"
#include "Recognition/PageRecognizer.h"

#include <new>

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

CLocStave* CLocPage::GetStave(int n)
{
    if (n < 0 || n >= kMaxStaves)
        throw CLocExc_BadNumStave(n);
    std::unique_ptr<CLocStave>& slot = m_staves[std::size_t(n)];
    if (!slot) {
        try {
            slot = std::make_unique<CLocStave>(this, n);
        } catch (const std::bad_alloc&) {
            throw CLocExc_NoMemory();
        }
    }
    return slot.get();
}

CLocStave* CLocPage::PeekStave(int n) const
{
    if (n < 0 || n >= kMaxStaves)
        throw CLocExc_BadNumStave(n);
    return m_staves[std::size_t(n)].get();
}

CLocStem& CLocPage::GetStem(int staff, int stem)
{
    CLocStave* store = PeekStave(staff);
    if (store == nullptr)
        throw CLocExc_BadNumStave(staff);
    return store->GetStem(stem);
}

int CLocPage::GetStaveCount() const
{
    int count = 0;
    while (count < kMaxStaves && m_staves[std::size_t(count)])
        ++count;
    return count;
}

} // namespace ov
