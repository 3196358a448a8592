// CSystemManager: aligning the chunks of one kind at one height, and the
// vertical alignment of the selected events across the staves.

#include "Score/Systems/SystemManager.h"

#include "Score/Chunks/MeasureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Staves/Staff.h"

#include <algorithm>

namespace ov {

int CSystemManager::GetMinPlacement(DWORD kind, bool selectedOnly) const
{
    int lowest = INT_MAX;
    for (const CStaff* staff : m_staves)
        lowest = std::min(lowest, staff->MinChunkValue(kind, selectedOnly));
    return lowest;
}

bool CSystemManager::AlignChunksOfKind(COperationRecorder& recorder, DWORD kind, bool selectedOnly)
{
    const int placement = GetMinPlacement(kind, selectedOnly);
    if (placement == INT_MAX)
        return false;
    for (const CStaff* staff : m_staves) {
        for (int column = 0; column < staff->GetMeasureCount(); ++column) {
            const CMeasure* measure = staff->GetMeasure(column);
            if (measure == nullptr)
                continue;
            // The list does not change while the chunks move up or down.
            for (CScoreObject* object : measure->GetChunks()) {
                auto* chunk = dynamic_cast<CMeasureChunk*>(object);
                if (chunk != nullptr && chunk->GetKind() == kind)
                    chunk->SetPitch(recorder, placement);
            }
        }
    }
    return true;
}

void CSystemManager::AlignVertically(COperationRecorder& recorder)
{
    int selected = 0;
    for (const CStaff* staff : m_staves) {
        for (int column = 0; column < staff->GetMeasureCount(); ++column) {
            if (const CMeasure* measure = staff->GetMeasure(column))
                selected += measure->CountSelectedEvents();
        }
    }
    if (selected == 0)
        return;
    // One event parts its voices; several join into the first of each run.
    for (CStaff* staff : m_staves) {
        if (selected == 1)
            staff->SplitVoicesAll(recorder);
        else
            staff->MergeEventsAll(recorder);
    }
}

} // namespace ov
