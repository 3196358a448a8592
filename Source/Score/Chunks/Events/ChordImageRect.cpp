/*
 * Starts from the voice's own rectangle and, when the voice is a note stem, widens it by each head
 * that GetNoteHead returns; other voices keep theirs unchanged.
 */
#include "Score/Chunks/Events/ChordImageRect.h"

#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"

namespace ov {

CRecogRect ChordImageRect(const CDurationChunk& voice)
{
    CRecogRect rect = voice.GetRecogRect();
    const auto* stem = dynamic_cast<const CStemChunk*>(&voice);
    for (int index = 0; stem != nullptr && index < stem->GetNoteCount(); ++index) {
        if (const CNoteChunk* head = stem->GetNoteHead(index))
            rect.Unite(head->GetRecogRect());
    }
    return rect;
}

} // namespace ov
