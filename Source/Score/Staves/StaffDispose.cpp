// CStaff: taking a staff out of the clipboard's score without recording
// (the clipboard disposes of the staves a cut leaves behind).

#include "Score/Staves/Staff.h"

#include "Score/Measures/Measure.h"
#include "Score/Spans/LongChunkData.h"
#include "Score/Systems/SystemManager.h"

#include <vector>

namespace ov {

void CStaff::Dispose(CScoreObjectList& collected)
{
    for (CMeasure* measure : std::vector<CMeasure*>(m_measures)) {
        if (measure == nullptr)
            continue;
        measure->DetachAllChunks(&collected, false);
        measure->Detach(&collected);
    }
    while (!m_spanData.empty()) {
        CScoreObject* spanData = m_spanData.front();
        if (auto* span = spanData->AsSpanData()) {
            span->Remove(&collected);
            continue;
        }
        // An object that is no span data has no pieces or members to let
        // go.
        RemoveSpanData(*spanData);
        collected.push_back(spanData);
        delete spanData;
    }
    if (m_pManager == nullptr)
        return;
    // The list keeps the address only: the manager destroys the staff.
    collected.push_back(this);
    m_pManager->RemoveStaff(this);
}

bool CStaff::DisposeIfEmpty(CScoreObjectList& collected)
{
    for (const CMeasure* measure : m_measures) {
        if (measure != nullptr && !measure->IsEmpty())
            return false;
    }
    Dispose(collected);
    return true;
}

} // namespace ov
