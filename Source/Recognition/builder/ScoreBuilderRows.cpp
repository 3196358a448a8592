// CScoreBuilder: the staves of a system that leaves resting parts out keep
// their own rows.

#include "Recognition/builder/ScoreBuilder.h"

#include "Recognition/builder/StaffRowMatcher.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/Part.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <vector>

namespace ov {

void CScoreBuilder::KeepStavesInTheirRows()
{
    CSystemManager* grid = m_pPart != nullptr ? m_pPart->GetSystemManager() : nullptr;
    // Ossia rows stand beside the staves they belong to; a page showing
    // them keeps the rows as they were given.
    if (grid == nullptr || grid->CountNormalStaves() != grid->GetStaffCount())
        return;
    const int rows = grid->GetStaffCount();
    const int systems = std::min(static_cast<int>(m_pageColumns.size()), m_systems.GetSystemCount());
    const auto staffCount = [this](int s) { return m_systems.GetSystem(s)->GetStaffCount(); };
    // What each staff of a system shows at its start.
    const auto looks = [this, &staffCount](int s) {
        std::vector<CStaffRowMatcher::SLook> result;
        for (int i = 0; i < staffCount(s); ++i) {
            const CPageStaff* staff = m_systems.GetSystem(s)->GetStaff(i);
            const CMeasure* measure = VisibleMeasure(m_pageColumns[static_cast<std::size_t>(s)], i);
            const CClefChunk* clef = measure != nullptr ? measure->FindStartClefChunk() : nullptr;
            result.push_back({ clef != nullptr ? clef->GetClefKind() : 0, staff->m_nLines, staff->m_nBraceLinks });
        }
        return result;
    };
    const bool fromBottom = m_options.partLinking != 1;
    for (int s = 0; s < systems; ++s) {
        if (staffCount(s) == 0 || staffCount(s) >= rows)
            continue;
        // The staves of the nearest system before that shows every row,
        // else of the first after it.
        int full = -1;
        for (int t = s - 1; t >= 0 && full < 0; --t)
            full = staffCount(t) == rows ? t : -1;
        for (int t = s + 1; t < systems && full < 0; ++t)
            full = staffCount(t) == rows ? t : -1;
        if (full < 0)
            return;
        const std::vector<int> target = CStaffRowMatcher::Match(looks(full), looks(s), fromBottom);
        for (CSystem* column = m_pageColumns[static_cast<std::size_t>(s)]; column != nullptr;
             column = column->GetNext()) {
            column->ReorderRows(target, *m_pRecorder, 0);
            if (IsLastColumnOfSystem(column))
                break;
        }
    }
}

} // namespace ov
