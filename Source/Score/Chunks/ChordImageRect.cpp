/*
 * Unites a voice's recognition rectangle with those of its note heads when the voice is a stem;
 * other voices return their own rectangle, and missing heads are skipped.
 */
#include "Score/Chunks/ChordImageRect.h"

#include "Score/Chunks/DurationChunk.h"
#include "Score/Chunks/NoteChunk.h"
#include "Score/Chunks/StemChunk.h"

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
