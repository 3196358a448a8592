#include "Score/Spans/SpanNoteGroup.h"

#include "Score/MidiModel.h"
#include "Score/Part.h"
#include "Score/Score.h"
#include "Score/Staff.h"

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

void CSpanNoteGroup::Delete(IMidiModel* model)
{
    CMidiSyncObject* group = m_pGroup;
    m_pGroup = nullptr;
    if (group != nullptr && model != nullptr)
        model->DeleteNoteGroup(*group);
}

} // namespace ov
