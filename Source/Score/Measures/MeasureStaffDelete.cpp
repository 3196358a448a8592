// CMeasure: the voice deletion that staff edits run over whole measures
// (staves changing their kind).

#include "Score/Measures/Measure.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"

#include <vector>

namespace ov {

void CMeasure::DeleteAllVoicesAll(COperationRecorder& recorder)
{
    std::vector<CVerticalEventChunk*> events;
    CollectVerticalEvents(events);
    for (CVerticalEventChunk* event : events) {
        if (IsListedChunk(event))
            event->DeleteAllVoices(recorder);
    }
}

} // namespace ov
