// CTabulatureStemChunk: pasting a copy into a tablature staff or, its notes
// turned into heads of the same pitch, into another staff.

#include "Score/Chunks/Durations/TabulatureStemChunk.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/Notes/TabulatureNoteChunk.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"

namespace ov {

namespace {

// The pasted copy stands for the source in the map and takes its order key
// and dots. The copy, or none when the insertion failed.
template <typename Stem>
Stem* TabStemPasteShell(const CTabulatureStemChunk& source, CChunk* inserted, COperationRecorder& recorder,
                        CPasteAssociationsMap& map)
{
    auto* copy = dynamic_cast<Stem*>(inserted);
    if (copy == nullptr)
        return nullptr;
    map.AddAssociation(source.GetId(), copy);
    copy->SetParam(recorder, CDurationChunk::kParamOrderKey, source.GetOrderKey());
    copy->SetParam(recorder, CDurationChunk::kParamDots, source.GetDots());
    return copy;
}

} // namespace

void CTabulatureStemChunk::PasteInto(CVerticalEventChunk& event, int slot, COperationRecorder& recorder,
                                     CPasteAssociationsMap& map)
{
    if (event.IsTablature()) {
        auto* copy = TabStemPasteShell<CTabulatureStemChunk>(
            *this, Insert(&recorder, event, slot, GetDurationCode()), recorder, map);
        if (copy != nullptr) {
            for (const CTabulatureNoteChunk* note : m_notes)
                note->PasteInto(*copy, recorder, map);
        }
        return;
    }
    auto* copy = TabStemPasteShell<CStemChunk>(*this, CStemChunk::Insert(recorder, event, slot, GetDurationCode()),
                                               recorder, map);
    if (copy == nullptr)
        return;
    for (const CTabulatureNoteChunk* note : m_notes)
        note->PasteConverted(*copy, recorder, map);
}

} // namespace ov
