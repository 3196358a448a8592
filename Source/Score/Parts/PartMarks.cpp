// CPart: its marks: clearing every selection mark of its grid and refreshing
// the whole-measure marks.

#include "Score/Parts/Part.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Parts/PartMeasureWalk.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

namespace {

// Deselects the voice chunks held in the slots of a measure's vertical events. The kind test must
// come first, because it is what makes the static_cast to CVerticalEventChunk valid. Slots without
// a voice are null and are skipped.
void PartDeselectVoices(const CMeasure& measure)
{
    for (CScoreObject* object : measure.GetChunks()) {
        if (object->GetKind() != MakeKind("vert"))
            continue;
        const auto* event = static_cast<const CVerticalEventChunk*>(object);
        for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
            if (CChunk* voice = event->GetVoiceChunk(slot))
                voice->Deselect();
        }
    }
}

} // namespace

// Works from the grid inwards: the manager's own selection and marks first, then the voices,
// barlines and span data, each of which is deselected by its own loop here.
void CPart::ClearMarks()
{
    if (m_pManager == nullptr)
        return;
    m_pManager->DeselectAll();
    m_pManager->ClearMarks();
    // A measure deselects its own chunks; the voices of its vertical events
    // keep their marks unless told.
    PartForEachMeasure(m_pManager.get(), [](CMeasure& measure, int) { PartDeselectVoices(measure); });
    // Barlines belong to the columns and span data to the staves, so the walk over measures above
    // hands out neither of them.
    for (int column = 0; column < m_pManager->GetSystemCount(); ++column) {
        const CSystem* system = m_pManager->GetSystem(column);
        if (system->GetLeftBarline() != nullptr)
            system->GetLeftBarline()->Deselect();
        if (system->GetRightBarline() != nullptr)
            system->GetRightBarline()->Deselect();
    }
    for (int index = 0; index < m_pManager->GetStaffCount(); ++index) {
        for (CScoreObject* span : m_pManager->GetStaff(index)->GetSpanData())
            span->Deselect();
    }
}

// Derives each whole-measure mark afresh from the current selection. Both branches are needed:
// without the unmarking, a measure that is no longer wholly selected would keep an old mark. A
// part without a grid is left alone by the walk itself.
void CPart::RefreshMarks()
{
    PartForEachMeasure(m_pManager.get(), [](CMeasure& measure, int) {
        if (measure.IsWhollySelected())
            measure.MarkWhole();
        else
            measure.UnmarkWhole();
    });
}

} // namespace ov
