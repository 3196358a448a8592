// CScoreClipboard: after a paste the text styles and instrument templates
// that the merge appended but nothing pasted uses leave the target's tables
// again, so that a paste adds only what it brought along.

#include "Score/Operations/Clipboard/ScoreClipboard.h"

#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <vector>

namespace ov {

void CScoreClipboard::CompactTextStyles(CScore& target, CPart& part, COperationRecorder& recorder, int s0, int s1)
{
    std::map<int, int> moved;
    std::vector<int> unused;
    int next = s0;
    for (int index = s0; index < s1; ++index) {
        if (m_usedStyles.count(index) == 0) {
            unused.push_back(index);
            continue;
        }
        if (index != next)
            moved[index] = next;
        ++next;
    }
    if (unused.empty())
        return;
    CETextStyleMgr compact(target.GetTextStyles());
    for (auto index = unused.rbegin(); index != unused.rend(); ++index)
        compact.RemoveAt(*index);
    if (!moved.empty())
        part.GetSystemManager()->RemapTextStyles(recorder, moved);
    target.SetTextStyles(recorder, compact);
}

// A merged template counts as used when a staff of the part has it after
// the paste: the column paste counts the staves of each template per
// column only, so its counters do not tell what the whole paste used.
void CScoreClipboard::CompactTemplates(CScore& target, CPart& part, COperationRecorder& recorder, int t0, int t1)
{
    if (t1 <= t0)
        return;
    std::vector<bool> keep(static_cast<std::size_t>(t1), true);
    for (int index = t0; index < t1; ++index)
        keep[static_cast<std::size_t>(index)] = false;
    CSystemManager* grid = part.GetSystemManager();
    for (int row = 0; row < grid->GetStaffCount(); ++row) {
        const int used = grid->GetStaff(row)->GetTemplateRow();
        if (used >= t0 && used < t1)
            keep[static_cast<std::size_t>(used)] = true;
    }
    if (std::find(keep.begin(), keep.end(), false) == keep.end())
        return;
    std::array<int, CInstrumentTemplateList::kMaxTemplates> map{};
    for (std::size_t row = 0; row < map.size(); ++row)
        map[row] = static_cast<int>(row);
    CInstrumentTemplateList compact = target.GetInstrumentTemplates();
    compact.KeepRows(keep, map);
    grid->ApplyInstrumentMap(recorder, map);
    target.SetInstrumentTemplates(recorder, compact);
}

} // namespace ov
