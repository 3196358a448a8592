// CMidiNote: what a rewritten note keeps of the head it stood for: the
// stem's length, articulations and parameters, the head's shape and the
// velocity.

#include "MIDI/Events/MidiNote.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Operations/OperationRecorder.h"

#include <algorithm>
#include <vector>

namespace ov {

namespace {

// Duration codes up to this one (breve, whole) have no stem to draw.
constexpr int kPropertiesStemlessCode = 2;
// Seven staff steps with eight fraction bits.
constexpr int kPropertiesDefaultStemLength = 7 << 8;
constexpr int kPropertiesCopiedStemParams[] = { 1, 3, 4 };

} // namespace

void CMidiNote::CopyNoteProperties(COperationRecorder& recorder)
{
    const auto* old = dynamic_cast<const CNoteChunk*>(GetScoreObject());
    auto* first = dynamic_cast<CNoteChunk*>(m_pFirstHead);
    if (old == nullptr || first == nullptr)
        return;
    // The new heads along their ties; a damaged chain ends at a head met
    // before.
    std::vector<CNoteChunk*> heads;
    for (CNoteChunk* head = first; head != nullptr && std::find(heads.begin(), heads.end(), head) == heads.end();
         head = head->GetTiedTo())
        heads.push_back(head);
    const CStemChunk* oldStem = old->GetStem();
    recorder.Begin(0);
    for (CNoteChunk* head : heads) {
        CStemChunk* stem = head->GetStem();
        if (stem != nullptr && oldStem != nullptr) {
            int length = oldStem->GetStoredStemLength();
            if (length == 0)
                length = stem->GetDurationCode() <= kPropertiesStemlessCode ? 0 : kPropertiesDefaultStemLength;
            stem->SetStemLength(recorder, length);
            stem->SetArticulations(recorder, oldStem->GetArticulations());
            for (int param : kPropertiesCopiedStemParams)
                stem->SetParam(recorder, param, oldStem->GetParam(param));
        }
        head->SetHeadShape(recorder, old->GetParam(CNoteChunk::kParamHeadShape));
        head->SetVelocityScaled(recorder, GetVelocity());
    }
    recorder.End();
}

} // namespace ov
