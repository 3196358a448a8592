#include "Recognition/locators/LocMgrBarline.h"

#include "Recognition/locators/LocPageMask.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/builder/ScoreBuilder.h"
#include "Recognition/locators/arcs/LocArpeggioList.h"
#include "Recognition/locators/LocPage.h"
#include "Score/Chunks/BarlineChunk.h"

#include <algorithm>
#include <memory>

namespace ov {

void CLocMgrBarline::AddBarline(int staff, const CRect& rect, std::uint8_t flag, std::int32_t type)
{
    int place = 0;
    while (place < GetCount()) {
        const TLocMgrData* item = GetAt(place);
        if (item->staff > staff || (item->staff == staff && item->rect.left >= rect.left))
            break;
        ++place;
    }
    InsertAt(place, std::make_unique<TLocMgrBarlineItem>(staff, rect, type, flag));
}

int CLocMgrBarline::StaffHeight(int staff) const
{
    if (GetPage() == nullptr || staff < 0 || staff >= CLocPage::kMaxStaves)
        return 0;
    const CLocStave* stave = GetPage()->PeekStave(staff);
    return stave != nullptr ? stave->m_params.m_staffHeight : 0;
}

void CLocMgrBarline::ExportItem(int i, CScoreBuilder& builder, int cursor)
{
    const auto& item = static_cast<const TLocMgrBarlineItem&>(*GetAt(i));
    if (item.flag != 0)
        return;
    if (CBarlineChunk* barline = builder.AddBarlines(cursor, item.rect.left, StaffHeight(item.staff)))
        CBarlineChunk::SetParam(*barline, builder.GetRecorder(), 0, item.type);
}

void CLocMgrBarline::ExportAll(CScoreBuilder& builder, int cursor)
{
    CLocMgr::ExportAll(builder, cursor);
    if (m_groups.empty())
        return;
    builder.ResetCursor(cursor);
    std::size_t next = 0;
    int number = 0;
    for (int s = 0; s < builder.GetSystemCount() && builder.MoveSystemCursor(cursor, s); ++s) {
        const int first = number;
        number += builder.GetStaffCount(cursor);
        if (!builder.MoveStaveCursor(cursor, 0))
            continue;
        // Groups are sorted by staff: those of staves before this system's
        // first staff belong to no system's start and are passed over.
        while (next < m_groups.size() && m_groups[next].staff < first)
            ++next;
        const CPageStaff* staff = builder.GetStaffGeometry(cursor);
        const int left = staff != nullptr ? staff->m_box.left : 0;
        for (; next < m_groups.size() && m_groups[next].staff == first; ++next) {
            TBarlineGroup& group = m_groups[next];
            // The thin line of a closing repeat or final barline, read as a
            // stem without a head (a grey page's blur can part it from its
            // dots and thick line), is that barline and ends the system's
            // last column already: split there, the column's stretch behind
            // it became a bar of its own.
            if (StandsOnClosingBarline(group))
                continue;
            const int x = (2 * group.bounds.x + group.bounds.width - 1) / 2 - left;
            // A group is a line of stems without heads, which tells nothing
            // of the barline's kind: a repeat or final barline the barline
            // lists read at that place (a scan's thick line may pass for a
            // stem) keeps its kind. Within a staff height of the system's
            // end it is the last column's barline, as an item is: what
            // follows it there is a signature announcing the next system's
            // (a scan joins its digits to the barline), no measure.
            CBarlineChunk* barline = builder.AddBarlines(cursor, x, StaffHeight(first));
            if (barline != nullptr && barline->GetType() == CBarlineChunk::kSingle)
                CBarlineChunk::SetParam(*barline, builder.GetRecorder(), 0, group.type);
        }
    }
}

bool CLocMgrBarline::StandsOnClosingBarline(const TBarlineGroup& group) const
{
    const TLocMgrBarlineItem* closing = nullptr;
    for (int i = 0; i < GetCount(); ++i) {
        const auto& item = static_cast<const TLocMgrBarlineItem&>(*GetAt(i));
        if (item.staff == group.staff && item.flag != 0 && (closing == nullptr || item.rect.right > closing->rect.right))
            closing = &item;
    }
    if (closing == nullptr)
        return false;
    const CBox& b = group.bounds;
    return closing->rect.left - 2 < b.x + b.width && b.x < closing->rect.right + 2;
}

void CLocMgrBarline::MaskItems(CLocPageMask& mask)
{
    CLocMgr::MaskItems(mask);
    for (const TBarlineGroup& group : m_groups) {
        for (int b = 0; b < group.count; ++b)
            mask.PaintRect(BoxToRect(group.boxes[std::size_t(b)]));
    }
}

std::int32_t CLocMgrBarline::MaxOverlap(const CBox& box) const
{
    std::int32_t best = CLocMgr::MaxOverlap(box);
    for (const TBarlineGroup& group : m_groups) {
        for (int b = 0; b < group.count; ++b)
            best = std::max(best, RectOverlapArea(group.boxes[std::size_t(b)], box));
    }
    return best;
}

void CLocMgrBarline::RemoveAll()
{
    CLocMgr::RemoveAll();
    m_candidates.clear();
    m_groups.clear();
}

void CLocMgrBarline::RemoveGroupsAtArpeggios(const CLocArpeggioList& arpeggios)
{
    for (int k = 0; k < arpeggios.GetCount(); ++k) {
        const CShortRect& segment = arpeggios.GetSegment(k);
        const auto touches = [&segment](const TBarlineGroup& group) {
            const CBox& b = group.bounds;
            return b.x <= segment.right && b.x + b.width - 1 >= segment.left && b.y <= segment.bottom
                   && b.y + b.height - 1 >= segment.top;
        };
        const auto found = std::find_if(m_groups.begin(), m_groups.end(), touches);
        if (found != m_groups.end())
            m_groups.erase(found);
    }
}

} // namespace ov
