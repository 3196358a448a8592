// CMeasure: the deletions that staff edits run over whole measures (ossia
// staves stripped to their clefs, staves changing their kind).

#include "Score/Measure.h"

#include "Score/Chunks/VerticalEventChunk.h"

#include <algorithm>
#include <vector>

namespace ov {

void CMeasure::DeleteChunksExcept(COperationRecorder& recorder, const std::vector<DWORD>& kinds)
{
    const std::vector<CScoreObject*> chunks(m_chunks.begin(), m_chunks.end());
    for (CScoreObject* object : chunks) {
        // A deletion may take later chunks along (a span's markers).
        if (std::find(m_chunks.begin(), m_chunks.end(), object) == m_chunks.end())
            continue;
        if (std::find(kinds.begin(), kinds.end(), object->GetKind()) == kinds.end())
            DeleteListedChunk(*static_cast<CChunk*>(object), recorder);
    }
    if (IsRepeatLast())
        SetRepeatLast(recorder, false);
}

void CMeasure::DeleteAllVoicesAll(COperationRecorder& recorder)
{
    std::vector<CVerticalEventChunk*> events;
    CollectVerticalEvents(events);
    for (CVerticalEventChunk* event : events) {
        if (std::find(m_chunks.begin(), m_chunks.end(), event) != m_chunks.end())
            event->DeleteAllVoices(recorder);
    }
}

void CMeasure::DeleteEmptyEvents(COperationRecorder& recorder)
{
    std::vector<CVerticalEventChunk*> events;
    CollectVerticalEvents(events);
    for (CVerticalEventChunk* event : events) {
        if (std::find(m_chunks.begin(), m_chunks.end(), event) != m_chunks.end() && event->CountVoices(false) == 0)
            DeleteListedChunk(*event, recorder);
    }
}

} // namespace ov
