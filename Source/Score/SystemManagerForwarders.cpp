// CSystemManager: operations of the staves, columns and span data handed to
// every row or every column of the part, in order.

#include "Score/SystemManager.h"

#include "Score/Chunks/VerticalEventChunk.h"
#include "Score/Measure.h"
#include "Score/Staff.h"
#include "Score/System.h"

namespace ov {

// Hands one operation on to every staff of the part, or to the columns concerned, in their stored
// order; the recorder goes along unchanged where the operation takes one.
void CSystemManager::SetTrillProperty(COperationRecorder& recorder, int value)
{
    for (CStaff* staff : m_staves)
        staff->SetTrillProperty(recorder, value);
}

void CSystemManager::SetTupletText(COperationRecorder& recorder, int number, int inTimeOf, const CString& text)
{
    for (CStaff* staff : m_staves)
        staff->SetTupletText(recorder, number, inTimeOf, text);
}

void CSystemManager::SetArpeggioProperty(COperationRecorder& recorder, int spread)
{
    for (CStaff* staff : m_staves)
        staff->SetArpeggioProperty(recorder, spread);
}

void CSystemManager::RestackAll()
{
    // One list serves all measures, which relies on CollectVerticalEvents appending to it.
    // Restacking waits until the walk over the columns and measures is done.
    std::vector<CVerticalEventChunk*> events;
    for (const CSystem* system : m_systems) {
        for (int row = 0; row < system->GetMeasureCount(); ++row) {
            if (const CMeasure* measure = system->GetMeasure(row))
                measure->CollectVerticalEvents(events);
        }
    }
    for (CVerticalEventChunk* event : events)
        event->Restack();
}

void CSystemManager::SyncMidiLock()
{
    for (CSystem* system : m_systems)
        system->SyncMidiLock();
}

void CSystemManager::SetLineGap(COperationRecorder& recorder, const std::vector<CSystem*>& systems, int value)
{
    // Parameter 0 is CSystem::kLineGap. The caller chooses the columns; the others of the part
    // keep their value.
    for (CSystem* system : systems)
        system->SetParam(recorder, 0, value);
}

} // namespace ov
