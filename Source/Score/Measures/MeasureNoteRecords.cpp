/*
 * Appends one record for each vertical event among the measure's chunks, in chunk order, keeping
 * what the list already holds.
 */
#include "Score/Measures/Measure.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Systems/NoteRecord.h"

namespace ov {

void CMeasure::CollectNoteRecords(std::vector<CNoteRecord>& records) const
{
    for (CScoreObject* object : m_chunks) {
        if (const auto* event = dynamic_cast<const CVerticalEventChunk*>(object))
            records.emplace_back(*event);
    }
}

} // namespace ov
