// CSystemManager: pasting the clipboard's grid into a part, and the clefs
// around a range of inserted columns.

#include "Score/Systems/SystemManager.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/Clipboard/PasteOptions.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

namespace ov {

void CSystemManager::Paste(CSystemManager& target, int& index, COperationRecorder& recorder,
                           CPasteAssociationsMap& map, SPasteOptions* options)
{
    const int firstIndex = index;
    CSystem* first = nullptr;
    CSystem* last = nullptr;
    for (CSystem* source : m_systems) {
        CSystem* pasted = source->PasteInto(target, index, recorder, map, options);
        if (pasted == nullptr)
            continue;
        if (first == nullptr)
            first = pasted;
        last = pasted;
    }
    if (options != nullptr && options->insert != 0 && first != nullptr && last != nullptr)
        target.RepairClefsAfterInsert(recorder, *first, *last);
    // The column pastes noted where each staff went; a staff none of whose
    // measures was pasted has nowhere to put its spans.
    for (CStaff* staff : m_staves) {
        auto* into = staff != nullptr ? dynamic_cast<CStaff*>(map.FindObject(staff->GetId())) : nullptr;
        if (into != nullptr)
            staff->PasteInto(*into, recorder, map, options, nullptr, firstIndex, 0, true);
    }
    if (CPart* part = target.GetPart())
        part->UpdateStaffGroups(recorder);
}

void CSystemManager::RepairClefsAfterInsert(COperationRecorder& recorder, CSystem& first, CSystem& last)
{
    for (int row = 0; row < GetStaffCount(); ++row) {
        CMeasure* opening = first.GetMeasure(row);
        const CMeasure* before = opening != nullptr ? opening->GetPrevious() : nullptr;
        CClefChunk* inForce = before != nullptr ? before->GetEndClef() : nullptr;
        if (inForce == nullptr)
            continue;
        CClefChunk* own = opening->FindStartClefChunk();
        if (own != nullptr && own != inForce && own->GetClefKind() == inForce->GetClefKind())
            own->Delete(recorder);
        const CMeasure* closing = last.GetMeasure(row);
        CMeasure* after = closing != nullptr ? closing->GetNext() : nullptr;
        const CClefChunk* closingClef = closing != nullptr ? closing->GetEndClef() : nullptr;
        if (after != nullptr && closingClef != nullptr && after->GetStartClef() == closingClef
            && closingClef->GetClefKind() != inForce->GetClefKind()) {
            // Recorded, so that undoing the paste takes the clef away again.
            CClefChunk::InsertOfKind(recorder, *after, 0, inForce->GetClefKind());
        }
    }
}

} // namespace ov
