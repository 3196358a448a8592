/*
 * Owns a page's located items and gives locators the shared work on them: adding, indexed access,
 * sorting, masking, overlap tests and export. Sorting goes through the virtual compare and swap,
 * so a derived locator can change the order without a sort of its own. Export sorts first, then
 * walks the items in runs of equal staff, moving the builder's cursor once per run.
 */
#include "Recognition/locators/LocMgr.h"

#include "Recognition/LocExc.h"
#include "Recognition/locators/LocPageMask.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/RecognitionLogging.h"
#include "Recognition/builder/ScoreBuilder.h"

#include <algorithm>
#include <utility>

namespace ov {

CLocMgr::~CLocMgr()
{
    // The destructor runs this class's RemoveAll: a derived locator's own
    // stores are already gone by now.
    CLocMgr::RemoveAll();
}

// Only a negative result carries the order, and SortItems tests nothing else. On one staff, left
// edge 300 goes before 40; asked the other way round the result is 0, so 0 does not mean equal.
int CLocMgr::CompareItems(int i, int j) const
{
    const TLocMgrData& a = *m_items[std::size_t(i)];
    const TLocMgrData& b = *m_items[std::size_t(j)];
    if (a.staff < b.staff)
        return -1;
    if (a.staff == b.staff)
        return a.rect.left > b.rect.left ? -1 : 0;
    return a.rect.left == b.rect.left ? 0 : 1;
}

void CLocMgr::SwapItems(int i, int j)
{
    // Both indices are checked before the swap, so a throw leaves the order untouched.
    CheckIndex(i);
    CheckIndex(j);
    std::swap(m_items[std::size_t(i)], m_items[std::size_t(j)]);
}

int CLocMgr::GetCount() const
{
    return static_cast<int>(m_items.size());
}

void CLocMgr::ExportItem(int, CScoreBuilder&, int) {}

void CLocMgr::RemoveAll()
{
    m_items.clear();
    // Clearing alone keeps the vector's capacity; this asks for it to be released.
    m_items.shrink_to_fit();
}

void CLocMgr::Sort()
{
    SortItems();
}

void CLocMgr::SortItems()
{
    const int n = GetCount();
    for (int i = 0; i + 1 < n; ++i) {
        int best = i;
        for (int j = i + 1; j < n; ++j) {
            if (CompareItems(j, best) < 0)
                best = j;
        }
        if (best != i)
            SwapItems(best, i);
    }
}

void CLocMgr::ExportAll(CScoreBuilder& builder, int cursor)
{
    // The loop finds a new staff by looking only at the item before, so items of one staff must be
    // adjacent.
    SortItems();
    // Taken once: an ExportItem override must not add or remove items.
    const int count = GetCount();
    bool staffAccepted = false;
    for (int i = 0; i < count; ++i) {
        const int staff = GetAt(i)->staff;
        if (i == 0 || GetAt(i - 1)->staff != staff) {
            staffAccepted = builder.SetCursorToStave(cursor, staff);
            if (!staffAccepted)
                qCWarning(lcRecognition) << "CLocMgr::ExportAll: the builder has no staff" << staff
                                         << "; its items are not exported";
        }
        if (staffAccepted)
            ExportItem(i, builder, cursor);
    }
}

void CLocMgr::MaskItems(CLocPageMask& mask)
{
    for (const auto& item : m_items)
        mask.PaintRect(item->rect);
}

std::int32_t CLocMgr::MaxOverlap(const CBox& box) const
{
    // Starting from 0 makes an empty store report no overlap.
    std::int32_t best = 0;
    for (const auto& item : m_items)
        best = std::max(best, RectOverlapArea(RectToBox(item->rect), box));
    return best;
}

void CLocMgr::AddItem(int staff, const CRect& rect, int value)
{
    Append(std::make_unique<TLocMgrValueItem>(staff, rect, value));
}

void CLocMgr::AddKindItem(int staff, const CRect& rect, std::uint8_t kind)
{
    Append(std::make_unique<TLocMgrKindItem>(staff, rect, kind));
}

void CLocMgr::Append(std::unique_ptr<TLocMgrData> item)
{
    m_items.push_back(std::move(item));
}

void CLocMgr::InsertAt(int n, std::unique_ptr<TLocMgrData> item)
{
    // Unlike CheckIndex this admits n equal to the count, which appends.
    if (n < 0 || n > GetCount())
        throw CLocExc_BadNum(n);
    m_items.insert(m_items.begin() + n, std::move(item));
}

TLocMgrData* CLocMgr::GetAt(int n) const
{
    CheckIndex(n);
    // The store keeps ownership; the pointer survives growth and sorting, since only the owning
    // pointers move.
    return m_items[std::size_t(n)].get();
}

std::unique_ptr<TLocMgrData> CLocMgr::RemoveAt(int n)
{
    CheckIndex(n);
    // Moved out first, because erasing the slot would otherwise destroy the item.
    std::unique_ptr<TLocMgrData> item = std::move(m_items[std::size_t(n)]);
    m_items.erase(m_items.begin() + n);
    return item;
}

void CLocMgr::CheckIndex(int n) const
{
    if (n < 0 || n >= GetCount())
        throw CLocExc_BadNum(n);
}

} // namespace ov
