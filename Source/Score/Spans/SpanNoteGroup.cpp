/*
 * Keeps one pointer to a MIDI note group in step with a model that the caller passes in each time.
 * Adding notes goes through Ensure, which may make the group; removing them goes through Existing,
 * which does not, so a removal creates nothing. A null model clears the pointer in both.
 */
#include "Score/Spans/SpanNoteGroup.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/MidiModel.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"

namespace ov {

IMidiModel* GetStaffMidiModel(const CStaff* staff)
{
    const CPart* part = staff != nullptr ? staff->GetPart() : nullptr;
    const CScore* score = part != nullptr ? part->GetScore() : nullptr;
    return score != nullptr ? score->GetMidi() : nullptr;
}

CMidiSyncObject* CSpanNoteGroup::Ensure(IMidiModel* model, CScoreObject& owner)
{
    if (model == nullptr) {
        m_pGroup = nullptr;
        return nullptr;
    }
    // m_create is the model method chosen at construction. If it returns null, the next call tries
    // again.
    if (m_pGroup == nullptr)
        m_pGroup = (model->*m_create)(owner);
    return m_pGroup;
}

CMidiSyncObject* CSpanNoteGroup::Existing(IMidiModel* model)
{
    if (model == nullptr)
        m_pGroup = nullptr;
    return m_pGroup;
}

void CSpanNoteGroup::AddStemNotes(IMidiModel* model, CScoreObject& owner, CStemChunk& stem)
{
    CMidiSyncObject* group = Ensure(model, owner);
    if (group == nullptr)
        return;
    for (int index = 0; index < stem.GetNoteCount(); ++index)
        model->AddGroupNote(*group, *stem.GetNote(index));
    // Refreshed once, after all the notes have joined.
    if (stem.GetMeasure() != nullptr)
        model->RefreshGroupMeasure(*group, *stem.GetMeasure());
}

void CSpanNoteGroup::RemoveStemNotes(IMidiModel* model, CStemChunk& stem)
{
    CMidiSyncObject* group = Existing(model);
    if (group == nullptr)
        return;
    for (int index = 0; index < stem.GetNoteCount(); ++index)
        model->RemoveGroupNote(*group, *stem.GetNote(index));
    if (stem.GetMeasure() != nullptr)
        model->RefreshGroupMeasure(*group, *stem.GetMeasure());
}

void CSpanNoteGroup::Delete(IMidiModel* model)
{
    CMidiSyncObject* group = m_pGroup;
    // Cleared before the model is called, so Get() no longer hands out the group while it is being
    // deleted.
    m_pGroup = nullptr;
    if (group != nullptr && model != nullptr)
        model->DeleteNoteGroup(*group);
}

} // namespace ov
