// CScoreBuilder: the page's systems from the staff table: staff rows and
// measure columns of the part, the page structure, the statistics and the
// distances between staves.

#include "Recognition/builder/ScoreBuilder.h"

#include "Mac/MacMFC/WinTypes.h"
#include "Recognition/staves/StaveTable.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>

namespace ov {

namespace {

// The staff's grouping flags from the joins staff finding saw (link bits
// 0x4 to the next staff, 0x8 to the previous one): the group bits 0x2 and
// 0x4, the bracket bits 0x10 (joined), 0x20 (to the next only) and 0x40
// (to the previous only), and the brace bits 0x100, 0x200, 0x400 alike.
DWORD GroupingFlags(DWORD flags, const TStaveRecord& staff)
{
    const auto joins = [](std::int32_t links, DWORD any, DWORD down, DWORD up) {
        const bool toNext = (links & kStaveLinkDown) != 0;
        const bool fromPrevious = (links & kStaveLinkUp) != 0;
        return (toNext || fromPrevious ? any : 0) | (toNext && !fromPrevious ? down : 0)
               | (fromPrevious && !toNext ? up : 0);
    };
    const bool down = (staff.groupLinks & kStaveLinkDown) != 0;
    const bool up = (staff.groupLinks & kStaveLinkUp) != 0;
    const DWORD group = !down && !up ? 0x6 : down && !up ? 0x2 : up && !down ? 0x4 : 0;
    return (flags & ~DWORD(0x776)) | group | joins(staff.bracketLinks, 0x10, 0x20, 0x40)
           | joins(staff.braceLinks, 0x100, 0x200, 0x400);
}

} // namespace

CShortRect CScoreBuilder::PageStaffBox(const TStaveRecord& staff)
{
    const TStaveSample& first = staff.FirstSample();
    int top = first.TopLine();
    int bottom = first.BottomLine();
    if (first.lineCount < 4) {
        const int widen = (5 - first.lineCount) * staff.spacing / 2;
        top -= widen;
        bottom += widen;
    }
    return CShortRect{ static_cast<std::int16_t>(staff.left), static_cast<std::int16_t>(top),
                       static_cast<std::int16_t>(staff.right), static_cast<std::int16_t>(bottom) };
}

void CScoreBuilder::SetPageStaves(const TStaveTable& staves)
{
    const int count = std::clamp(staves.count, 0, kMaxStaves);
    for (int first = 0; first < count;)
        first = AddSystem(staves, first);
    SetStaffDistances();
    m_nState = kStavesSet;
}

int CScoreBuilder::AddSystem(const TStaveTable& staves, int first)
{
    const int count = std::clamp(staves.count, 0, kMaxStaves);
    int end = first + 1;
    while (end < count && (staves.staves[static_cast<std::size_t>(end - 1)].links & kStaveLinkDown) != 0)
        ++end;
    const int b = end - first;
    CSystemManager* grid = m_pPart != nullptr ? m_pPart->GetSystemManager() : nullptr;
    if (grid == nullptr)
        return end;
    const TStaveRecord& lastStaff = staves.staves[static_cast<std::size_t>(end - 1)];
    const int width = ToScoreUnits(lastStaff.LastSample().x - lastStaff.FirstSample().x);

    // Rows: new parts go to the top or the bottom, as the user chose.
    if (grid->GetStaffCount() < b) {
        while (grid->GetStaffCount() < b)
            grid->AddStaff(*m_pRecorder, CStaff::kNormal, m_options.partLinking == 0 ? 0 : grid->GetStaffCount());
        // The systems above keep showing only their own staves.
        for (std::size_t s = 0; s < m_pageColumns.size(); ++s)
            if (const CPageSystem* above = m_systems.GetSystem(static_cast<int>(s)))
                SetVisibleRows(m_pageColumns[s], above->GetStaffCount());
    }
    CSystem* column = nullptr;
    if (m_pageColumns.empty() && grid->GetSystemCount() == 1)
        column = grid->GetSystem(0);
    else
        column = grid->AddSystem(*m_pRecorder, grid->GetSystemCount(), false);
    if (column == nullptr)
        return end;
    m_pageColumns.push_back(column);
    SetVisibleRows(column, b);
    column->SetWidth(width);

    CPageSystem* system = m_systems.AddSystem();
    int left = staves.staves[static_cast<std::size_t>(first)].left;
    for (int i = first; i < end; ++i) {
        const TStaveRecord& staff = staves.staves[static_cast<std::size_t>(i)];
        CPageStaff* added = system->AddStaff(PageStaffBox(staff), i, false, staff.FirstSample().lineCount, staff.spacing);
        added->m_nBraceLinks = staff.braceLinks;
        left = std::min(left, staff.left);
    }
    const int indent = ToScoreUnits(left);
    CountSystem(b);
    column->SetParamValue(CSystem::kLeftIndent, indent);
    column->SetParamValue(CSystem::kRightIndent, m_pageTemplate.width - indent - width - 1);

    // Each visible row takes the grouping, line count and spacing of its
    // staff; the grouping only from a system that shows every row, since
    // the brackets and braces of one that leaves staves out join others.
    const bool allRows = b >= grid->GetStaffCount();
    int staffIndex = 0;
    for (int row = 0; row < column->GetMeasureCount() && staffIndex < b; ++row) {
        CMeasure* measure = column->GetMeasure(row);
        if (measure == nullptr || !measure->IsVisible())
            continue;
        const TStaveRecord& record = staves.staves[static_cast<std::size_t>(first + staffIndex)];
        const CPageStaff* staff = system->GetStaff(staffIndex++);
        if (CStaff* scoreStaff = measure->GetStaff(); allRows && scoreStaff != nullptr && !scoreStaff->IsOssia())
            scoreStaff->SetGroupingFlagsDirect(GroupingFlags(scoreStaff->GetGroupingFlags(), record));
        const int height = staff->m_box.bottom - staff->m_box.top;
        const int spacing = staff->m_nLines >= 2   ? height / (staff->m_nLines - 1)
                            : staff->m_nLines == 1 ? staff->m_nSpacing
                                                   : height;
        measure->SetParam(*m_pRecorder, CMeasure::kLineSpacing, ToScoreUnits(spacing));
        if (staff->m_nLines > 0)
            measure->SetStaffLines(staff->m_nLines);
    }
    return end;
}

void CScoreBuilder::SetVisibleRows(CSystem* column, int count)
{
    const int rows = column->GetMeasureCount();
    int shown = 0;
    for (int i = 0; i < rows; ++i) {
        // Linking to the top counts from the bottom row up.
        const int row = m_options.partLinking == 1 ? i : rows - 1 - i;
        CMeasure* measure = column->GetMeasure(row);
        if (measure == nullptr)
            continue;
        const bool ossia = measure->GetStaff() != nullptr && measure->GetStaff()->IsOssia();
        const bool visible = !ossia && shown < count;
        measure->SetVisible(visible);
        shown += visible ? 1 : 0;
    }
}

void CScoreBuilder::SetStaffDistances()
{
    CMeasure* previous = nullptr;
    int previousBottom = 0;
    for (int s = 0; s < static_cast<int>(m_pageColumns.size()); ++s) {
        CSystem* column = m_pageColumns[static_cast<std::size_t>(s)];
        const CPageSystem* system = m_systems.GetSystem(s);
        for (int i = 0; system != nullptr && i < system->GetStaffCount(); ++i) {
            const CPageStaff* staff = system->GetStaff(i);
            CMeasure* measure = VisibleMeasure(column, i);
            if (measure == nullptr)
                continue;
            int d = ToScoreUnits(staff->m_box.top - (previous != nullptr ? previousBottom : 0));
            // Staves that reach into the ones above pull their system up
            // instead of leaving a negative space.
            if (d < 0) {
                column->SetParamValue(CSystem::kTopOffset, d);
                d = 0;
            } else if (i == 0) {
                column->SetParamValue(CSystem::kTopOffset, 0);
            }
            if (previous == nullptr) {
                measure->SetParam(*m_pRecorder, CMeasure::kSpaceAbove, d);
            } else {
                previous->SetParam(*m_pRecorder, CMeasure::kSpaceBelow, d / 2);
                measure->SetParam(*m_pRecorder, CMeasure::kSpaceAbove, d / 2);
            }
            previous = measure;
            previousBottom = staff->m_box.bottom;
        }
    }
    if (previous != nullptr)
        previous->SetParam(*m_pRecorder, CMeasure::kSpaceBelow, m_pageTemplate.height - ToScoreUnits(previousBottom));
}

} // namespace ov
