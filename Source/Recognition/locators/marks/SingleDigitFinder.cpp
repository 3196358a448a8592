#include "Recognition/locators/marks/SingleDigitFinder.h"

#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/networks/Tarvix.h"
#include "Recognition/ocr/TextOcr.h"

#include <QString>

#include <algorithm>
#include <initializer_list>

namespace ov {

namespace {

// The network's codes of the digits 1 to 5 are 18 to 22; 171 is its
// "nothing".
constexpr int kDigitCodeOffset = 17;
constexpr int kNoSymbolCode = 171;

// Words that cannot hold a fingering digit: too short, rejected by the
// engine, a trill's wave, or short and not a triplet's 3 with its letters.
bool IsIgnoredWord(const QString& text)
{
    if (text.size() < 2 || text.startsWith(QLatin1Char('*')))
        return true;
    if (text.startsWith(QLatin1Char('~')) && text.size() <= 3)
        return true;
    return text.size() <= 3 && !text.startsWith(QLatin1Char('3'));
}

} // namespace

CSingleDigitFinder::CSingleDigitFinder(CLocPage* page)
    : m_pPage(page)
{
}

void CSingleDigitFinder::Clear()
{
    m_digits.clear();
}

bool CSingleDigitFinder::HitsStaffSignature(const CBox& box, int staff) const
{
    const long long left = box.x;
    const long long right = static_cast<long long>(box.x) + box.width;
    for (const CLocMgr* locator : std::initializer_list<const CLocMgr*>{&m_pPage->m_clefs, &m_pPage->m_keySigns,
                                                                        &m_pPage->m_timeSigns}) {
        for (int i = 0; i < locator->GetCount(); ++i) {
            const TLocMgrData& item = *locator->GetAt(i);
            if (item.staff == staff && left < item.rect.right && item.rect.left < right)
                return true;
        }
    }
    return false;
}

bool CSingleDigitFinder::CheckCandidate(const CBox& box, int staff, const CLocStaveParams& params)
{
    if (m_pPage == nullptr || !m_pPage->IsRectInPage(box) || staff < 0 || staff >= m_pPage->GetStaveCount())
        return false;
    if (HitsStaffSignature(box, staff))
        return false;
    const int d = params.Spacing();
    const int w = box.width;
    const int h = box.height;
    if (w < (d + 2) / 4 || w > (13 * d + 5) / 10 || h < (3 * d + 2) / 4 || h > (16 * d + 1) / 10 || w > h)
        return false;
    if (IsInsideText(box))
        return false;
    const int side = (6 * std::max(w, h) + 2) / 4;
    const int cx = (2 * box.x + w - 1) / 2;
    const int cy = (2 * box.y + h - 1) / 2;
    const CBox square{cx - side / 2, cy - side / 2, side, side};
    if (side == 0 || !m_pPage->IsRectInPage(square) || m_pPage->m_pNetworks == nullptr)
        return false;
    const tarvix::SymbolData answer =
        m_pPage->m_pNetworks->RecognizeSingleDigit({square.x, square.y, square.width, square.height});
    if (answer.width == 0 || answer.height == 0 || answer.code == 0 || answer.code == kNoSymbolCode)
        return false;
    m_digits.push_back({box, answer.code - kDigitCodeOffset});
    return true;
}

bool CSingleDigitFinder::IsInsideText(const CBox& box) const
{
    const CPageRecognizer* owner = m_pPage != nullptr ? m_pPage->GetRecognizer() : nullptr;
    if (owner == nullptr || owner->m_pTextOcr == nullptr)
        return true;
    const long long area = static_cast<long long>(box.width) * box.height;
    if (area <= 0)
        return false;
    for (const TOcrLine& line : static_cast<const CTextOcr*>(owner->m_pTextOcr)->GetLineResults()) {
        for (const TOcrSymbol& word : line) {
            QString text = word.Recognized.ToQString();
            text.replace(QChar(0x2014), QLatin1Char('-'));
            if (IsIgnoredWord(text))
                continue;
            if (static_cast<long long>(RectOverlapArea(box, RectToBox(word.rect))) * 1000 >= 750 * area)
                return true;
        }
    }
    return false;
}

} // namespace ov
