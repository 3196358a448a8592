// CTabulatureNoteChunk: a copy in a tablature stem, or a note head of the
// same pitch in a note stem.

#include "Score/Chunks/Notes/TabulatureNoteChunk.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/OperationRecorder.h"

namespace ov {

namespace {

// Where a converted head starts before it is spelled: the own staff's
// bottom line.
constexpr int kTabPasteHeadPosition = CNoteChunk::kOwnStaff | 0x8000;

} // namespace

CTabulatureNoteChunk* CTabulatureNoteChunk::PasteInto(CTabulatureStemChunk& stem, COperationRecorder& recorder,
                                                      CPasteAssociationsMap& map) const
{
    CTabulatureNoteChunk* copy = Insert(recorder, stem, m_string);
    if (copy == nullptr)
        return nullptr;
    map.AddAssociation(GetId(), copy);
    copy->SetParam(recorder, kParamFret, m_fret);
    copy->SetParam(recorder, kParamVelocity, GetVelocity());
    return copy;
}

CNoteChunk* CTabulatureNoteChunk::PasteConverted(CStemChunk& stem, COperationRecorder& recorder,
                                                 CPasteAssociationsMap& map) const
{
    CNoteChunk* head = CNoteChunk::Insert(recorder, stem, kTabPasteHeadPosition);
    if (head == nullptr)
        return nullptr;
    map.AddAssociation(GetId(), head);
    head->SetPitch(GetMidiPitch(), recorder);
    return head;
}

} // namespace ov
