#include "Recognition/locators/LocStave.h"

#include "Recognition/LocExc.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/stems/HeadPositions.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/StaffStep.h"

#include <algorithm>

namespace ov {

CLocStave::CLocStave(CLocPage* page, int staffNumber)
    : m_pPage(page)
    , m_staffNumber(staffNumber)
{
    for (CLocStem& stem : m_stems)
        stem.SetOwner(page);
}

void CLocStave::CheckStem(int n, int limit) const
{
    if (n < 0 || n >= limit)
        throw CLocExc_BadNumStem(n);
}

CLocStem& CLocStave::GetStem(int n)
{
    CheckStem(n, kStaveStems);
    return m_stems[std::size_t(n)];
}

const CLocStem& CLocStave::GetStem(int n) const
{
    CheckStem(n, kStaveStems);
    return m_stems[std::size_t(n)];
}

void CLocStave::InsertStem(int n, const CLocStem& stem)
{
    if (m_stemCount >= kStaveStems)
        throw CLocExc_BadNumStem(n);
    CheckStem(n, m_stemCount + 1);
    for (int i = m_stemCount; i > n; --i)
        m_stems[std::size_t(i)] = m_stems[std::size_t(i - 1)];
    m_stems[std::size_t(n)] = stem;
    ++m_stemCount;
}

void CLocStave::InsertStemOrdered(CLocStem& stem)
{
    if (m_stemCount >= kStaveStems - 1)
        return;
    int place = 0;
    while (place < m_stemCount && m_stems[std::size_t(place)].stemRect.left >= stem.stemRect.left)
        ++place;
    InsertStem(place, stem);
    m_stems[std::size_t(place)].crossStaff = 1;
    stem.crossStaff = 1;
}

void CLocStave::RemoveStem(int n)
{
    CheckStem(n, m_stemCount);
    for (int i = n; i + 1 < m_stemCount; ++i)
        m_stems[std::size_t(i)] = m_stems[std::size_t(i + 1)];
    --m_stemCount;
    m_stems[std::size_t(m_stemCount)].Reset();
}

void CLocStave::BuildStemList()
{
    const std::size_t total = std::size_t(m_stemCount) + m_extraStems.size();
    if (m_orderedStems.size() == total)
        return;
    m_orderedStems.clear();
    for (int i = 0; i < m_stemCount; ++i)
        m_orderedStems.push_back(&m_stems[std::size_t(i)]);
    for (CLocStem& stem : m_extraStems)
        m_orderedStems.push_back(&stem);
    std::stable_sort(m_orderedStems.begin(), m_orderedStems.end(),
                     [](const CLocStem* a, const CLocStem* b) { return a->stemRect.left > b->stemRect.left; });
}

TLocNote* CLocStave::FindNoteAtStep(const CPoint& point)
{
    BuildStemList();
    if (m_params.m_pStaff == nullptr)
        return nullptr;
    const int code = GetStaffPositionCode(m_params, point.x, point.y);
    const int reach = 3 * m_params.m_pStaff->spacing;
    // The first stem at or left of the point; the stems before it lie to
    // its right, the nearest last.
    const auto first = std::partition_point(m_orderedStems.begin(), m_orderedStems.end(),
                                            [&](const CLocStem* stem) { return stem->stemRect.left > point.x; });
    for (auto it = first; it != m_orderedStems.begin();) {
        CLocStem& stem = **--it;
        if (stem.headsRect.left > point.x + reach)
            break;
        for (int n = 0; n < stem.noteCount && n < kStemNotes; ++n) {
            if (stem.notes[std::size_t(n)].position == code)
                return &stem.notes[std::size_t(n)];
        }
    }
    return nullptr;
}

CPoint CLocStave::GetLineSpan(int x) const
{
    TStaffCrossSection section;
    section.x = x;
    if (m_params.m_pStaff != nullptr)
        GetStaffGeometryLinesAt(section, *m_params.m_pStaff);
    const int last = section.lineCount >= 1 && section.lineCount <= kMaxStaffLines ? section.lineCount - 1 : 0;
    return CPoint(section.lineY[0], section.lineY[std::size_t(last)]);
}

int CLocStave::SlopedTop(int x) const
{
    if (m_params.m_pStaff == nullptr)
        throw CLocExc_BadStaveParams();
    const TStaveRecord& staff = *m_params.m_pStaff;
    return staff.FirstSample().TopLine() + static_cast<int>(static_cast<double>(x - staff.left) * m_params.m_slope);
}

int CLocStave::SlopedBottom(int x) const
{
    return SlopedTop(x) + m_params.m_staffHeight;
}

int CLocStave::GetSplitFlags() const
{
    return m_params.m_pStaff != nullptr ? m_params.m_pStaff->splitFlags : 0;
}

bool CLocStave::IsOssia() const
{
    return m_params.m_pStaff != nullptr && m_params.m_pStaff->ossiaMark != 0;
}

int CLocStave::GetSystemIndex() const
{
    // The page's systems as the builder makes them from the staff table: a
    // system goes on while its staff is joined to the next.
    const CPageRecognizer* recognizer = m_pPage != nullptr ? m_pPage->GetRecognizer() : nullptr;
    if (recognizer == nullptr || recognizer->m_pStaveTable == nullptr)
        return -1;
    const TStaveTable& table = *recognizer->m_pStaveTable;
    const int count = std::clamp(table.count, 0, kMaxStaves);
    int system = 0;
    for (int first = 0; first < count; ++system) {
        int end = first + 1;
        while (end < count && (table.staves[std::size_t(end - 1)].links & kStaveLinkDown) != 0)
            ++end;
        if (m_staffNumber < end)
            return system;
        first = end;
    }
    return -1;
}

bool CLocStave::IsWithinLines(const CRect& rect, int margin) const
{
    const CPoint lines = GetLineSpan((rect.left + rect.right) / 2);
    return rect.top >= lines.x - margin && rect.bottom <= lines.y + margin;
}

bool CLocStave::OverlapsStaffArea(const CBox& box) const
{
    if (m_params.m_pStaff == nullptr)
        return false;
    const TStaveRecord& staff = *m_params.m_pStaff;
    const CPoint lines = GetLineSpan((2 * box.x + box.width - 1) / 2);
    const int first = staff.FirstSample().x;
    const int last = staff.LastSample().x;
    const bool rows = box.y <= lines.y + 1 && box.y + box.height - 1 >= lines.x;
    const bool columns = box.x <= last && box.x + box.width - 1 >= first;
    return rows && columns;
}

int CLocStave::StaffBandGap(const CBox& box) const
{
    const CPoint lines = GetLineSpan((2 * box.x + box.width - 1) / 2);
    const CBox band{box.x, lines.x, box.width, lines.y - lines.x + 1};
    return box.VerticalGap(band);
}

bool CLocStave::MarkHoldsPoints(const CPoint& a, const CPoint& b) const
{
    for (int i = 0; i < m_stemCount; ++i) {
        const CLocStem& stem = m_stems[std::size_t(i)];
        for (int bit : {2, 3}) {
            if ((stem.markBits & (1u << bit)) == 0)
                continue;
            CRect grown = stem.markRects[std::size_t(bit)];
            grown.InflateRect(grown.Width() / 2, grown.Height() / 2);
            if (grown.PtInRect(a) && grown.PtInRect(b))
                return true;
        }
    }
    return false;
}

} // namespace ov
