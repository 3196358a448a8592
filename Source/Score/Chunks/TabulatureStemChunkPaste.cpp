// CTabulatureStemChunk: pasting a copy into a tablature staff or, its notes
// turned into heads of the same pitch, into another staff.

#include "Score/Chunks/TabulatureStemChunk.h"

#include "Score/Chunks/NoteChunk.h"
#include "Score/Chunks/StemChunk.h"
#include "Score/Chunks/TabulatureNoteChunk.h"
#include "Score/Chunks/VerticalEventChunk.h"
#include "Score/Operations/PasteAssociationsMap.h"

namespace ov {

// The kind of the target staff decides the class of the copy. Either way the copy is noted in the
// map under this stem's id and gets its order key and dots before the notes are added to it.
void CTabulatureStemChunk::PasteInto(CVerticalEventChunk& event, int slot, COperationRecorder& recorder,
                                     CPasteAssociationsMap& map)
{
    if (event.IsTablature()) {
        auto* copy =
            dynamic_cast<CTabulatureStemChunk*>(Insert(&recorder, event, slot, GetDurationCode()));
        // When no stem of the expected class results, the paste ends before anything is noted in
        // the map and no notes are pasted.
        if (copy == nullptr)
            return;
        map.AddObject(GetId(), copy);
        copy->SetParam(recorder, kParamOrderKey, GetOrderKey());
        copy->SetParam(recorder, kParamDots, GetDots());
        for (const CTabulatureNoteChunk* note : m_notes)
            note->PasteInto(*copy, recorder, map);
        return;
    }
    auto* copy = dynamic_cast<CStemChunk*>(CStemChunk::Insert(recorder, event, slot, GetDurationCode()));
    if (copy == nullptr)
        return;
    map.AddObject(GetId(), copy);
    copy->SetParam(recorder, kParamOrderKey, GetOrderKey());
    copy->SetParam(recorder, kParamDots, GetDots());
    // Here each note is converted into a head on the ordinary stem, whereas the tablature branch
    // pastes the notes as they are.
    for (const CTabulatureNoteChunk* note : m_notes)
        note->PasteConverted(*copy, recorder, map);
}

} // namespace ov
