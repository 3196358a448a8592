/*
 * Filters leftover boxes down to fingering digits and collects them in one list. CheckCandidate
 * applies its tests in a fixed order (page and staff range, signature columns, size, recognised
 * words), so the network is asked only about boxes that passed the others. Ring ink and lettered
 * words refuse nothing; they only decide the standsFree flag of a digit already accepted. Both
 * word tests share IsInsideWord and differ in the predicate they pass. The page's text results
 * must be in place before candidates are checked.
 */
#include "Recognition/locators/marks/SingleDigitFinder.h"

#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/page/RlePage.h"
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
    // Of the words of two or three characters only those led by a 3 count as text: "3--" blocks a
    // box, "12" does not.
    return text.size() <= 3 && !text.startsWith(QLatin1Char('3'));
}

// A word of two letters or more: a syllable of the lyrics such as "zum"
// or "se" (a digit or two the engine misreads shows one letter at most).
bool IsLetteredWord(const QString& text)
{
    return std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }) >= 2;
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
    // Only columns are compared, so a digit straight above or below a clef is refused too.
    // Touching edges do not count: a box at x 10 of width 5 is clear of an item whose left is 15.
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
    // Must come first: the helpers called below use m_pPage and the staff index without checking
    // them again.
    if (m_pPage == nullptr || !m_pPage->IsRectInPage(box) || staff < 0 || staff >= m_pPage->GetStaveCount())
        return false;
    if (HitsStaffSignature(box, staff))
        return false;
    const int d = params.Spacing();
    const int w = box.width;
    const int h = box.height;
    // About 0.25 to 1.3 spaces wide and 0.75 to 1.6 high, rounded, and never wider than high. With
    // a space of 20 that is a width of 5 to 26 and a height of 15 to 32.
    if (w < (d + 2) / 4 || w > (13 * d + 5) / 10 || h < (3 * d + 2) / 4 || h > (16 * d + 1) / 10 || w > h)
        return false;
    if (IsInsideText(box))
        return false;
    // The network gets a square one and a half times the longer side, centred on the box. A 10 by
    // 20 box at x 100 gives side 30 and centre column 104, so the square starts at x 89.
    const int side = (6 * std::max(w, h) + 2) / 4;
    const int cx = (2 * box.x + w - 1) / 2;
    const int cy = (2 * box.y + h - 1) / 2;
    const CBox square{cx - side / 2, cy - side / 2, side, side};
    // A square reaching off the page is refused, not clipped.
    if (side == 0 || !m_pPage->IsRectInPage(square) || m_pPage->m_pNetworks == nullptr)
        return false;
    const tarvix::SymbolData answer =
        m_pPage->m_pNetworks->RecognizeSingleDigit({square.x, square.y, square.width, square.height});
    if (answer.width == 0 || answer.height == 0 || answer.code == 0 || answer.code == kNoSymbolCode)
        return false;
    // A word such as "zum" is too short for IsInsideText to refuse the box, but its letters still
    // clear the flag here.
    m_digits.push_back({box, answer.code - kDigitCodeOffset, InkAround(box, staff) == 0 && !IsInsideLetteredWord(box)});
    return true;
}

int CSingleDigitFinder::InkAround(const CBox& box, int staff) const
{
    const CRlePage* rle = m_pPage->GetRlePage();
    const CLocStave* stave = m_pPage->PeekStave(staff);
    // Where the ring cannot be measured the answer is 0, which the caller reads as free of ink.
    if (rle == nullptr || stave == nullptr)
        return 0;
    const CBox ring{box.x - 1, box.y - 1, box.width + 2, box.height + 2};
    if (!m_pPage->IsRectInPage(ring))
        return 0;
    const CLocStaveParams& params = stave->m_params;
    // At least 1, because the row test divides by it.
    const int space = std::max(1, params.Spacing());
    const int reach = params.LineThickness() / 2 + 1;
    // Rows a staff line crosses: a digit standing on a line is no less free.
    const auto onLine = [&](int y) {
        // The point carries two rows, not a position: x is the upper end of the staff's lines, y
        // the lower.
        const CPoint lines = stave->GetLineSpan(box.x);
        if (y < lines.x - reach || y > lines.y + reach)
            return false;
        // With space 20, reach 2 and the first line at row 100, rows 98 to 102 count as line, then
        // 116 to 122 around the next one.
        const int offset = (y - lines.x + reach) % space;
        return offset <= 2 * reach || offset >= space - reach;
    };
    std::vector<std::int16_t> buffer(static_cast<std::size_t>(ring.width) + 1, 0);
    int ink = 0;
    for (const int y : {ring.y, ring.y + ring.height - 1})
        ink += onLine(y) ? 0 : rle->CountBlackInRect(CBox{ring.x, y, ring.width, 1}, buffer.data());
    // Runs over the box's own rows only; the ring's corners were counted with its top and bottom
    // rows.
    for (int y = box.y; y < box.y + box.height; ++y) {
        if (onLine(y))
            continue;
        for (const int x : {ring.x, ring.x + ring.width - 1})
            ink += rle->CountBlackInRect(CBox{x, y, 1, 1}, buffer.data());
    }
    return ink;
}

bool CSingleDigitFinder::IsInsideText(const CBox& box) const
{
    return IsInsideWord(box, [](const QString& text) { return !IsIgnoredWord(text); });
}

bool CSingleDigitFinder::IsInsideLetteredWord(const CBox& box) const
{
    return IsInsideWord(box, IsLetteredWord);
}

bool CSingleDigitFinder::IsInsideWord(const CBox& box, bool (*counts)(const QString&)) const
{
    const CPageRecognizer* owner = m_pPage != nullptr ? m_pPage->GetRecognizer() : nullptr;
    // True makes CheckCandidate refuse every box when there is no text engine.
    if (owner == nullptr || owner->m_pTextOcr == nullptr)
        return true;
    const long long area = static_cast<long long>(box.width) * box.height;
    if (area <= 0)
        return false;
    for (const TOcrLine& line : static_cast<const CTextOcr*>(owner->m_pTextOcr)->GetLineResults()) {
        for (const TOcrSymbol& word : line) {
            QString text = word.Recognized.ToQString();
            text.replace(QChar(0x2014), QLatin1Char('-'));
            if (!counts(text))
                continue;
            // One word must reach the share alone; overlaps are not summed. A 10 by 20 box needs
            // 150 shared pixels.
            if (static_cast<long long>(RectOverlapArea(box, RectToBox(word.rect))) * 1000 >= 750 * area)
                return true;
        }
    }
    return false;
}

} // namespace ov
