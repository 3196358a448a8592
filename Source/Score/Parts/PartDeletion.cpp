// CPart: the recorded deletion of the part from its score.

#include "Score/Parts/Part.h"

#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/PartInsertDelete.h"
#include "Score/ModelOperations/PartOperations.h"
#include "Score/ModelOperations/ScoreOperations.h"
#include "Score/ModelOperations/StaffOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

namespace {

// Undoing the part deletion makes the staff and the measure the clearing
// leaves again with a new part's values; their own values, recorded as
// they stand, come back after that.
void PartDeletionRecordSurvivors(CSystemManager& grid, COperationRecorder& recorder)
{
    if (CStaff* staff = grid.GetStaff(0)) {
        recorder.Perform(std::make_unique<COpStaffNameAbbr>(*staff, staff->GetOwnName(), staff->GetOwnAbbreviation()));
        recorder.Perform(std::make_unique<COpStaffTemplate>(*staff, staff->GetTemplateRow()));
        staff->SetGroupingFlags(recorder, staff->GetGroupingFlags());
        staff->SetPercussionMap(recorder, staff->GetDrumMap());
    }
    CSystem* system = grid.GetSystem(0);
    CMeasure* measure = system != nullptr ? system->GetMeasure(0) : nullptr;
    if (measure == nullptr)
        return;
    // The key signature the measure starts is recorded as deleted: undo
    // inserts it into the measure made again.
    if (measure->StartsKeySignature())
        measure->GetKeySignature()->Delete(recorder);
    measure->SetRecogRect(recorder, measure->GetRecogRect());
    measure->SetVisible(recorder, measure->IsVisible());
    measure->SetLayout(recorder, measure->GetParam(CMeasure::kSpaceAbove), measure->GetParam(CMeasure::kSpaceBelow),
                       measure->GetParam(CMeasure::kLineSpacing));
    for (const int param : { CMeasure::kLowerMark, CMeasure::kBottomLine, CMeasure::kLineCount, CMeasure::kHiddenLines })
        measure->SetParam(recorder, param, measure->GetParam(param));
}

} // namespace

bool CPart::RecordDeletion(COperationRecorder& recorder)
{
    CScore* score = m_pScore;
    if (score == nullptr || score->GetPartIndex(this) < 0)
        return false;
    if (!recorder.HasUndoHistory()) {
        score->RemovePartAt(score->GetPartIndex(this));
        return true;
    }
    // Undoing the part deletion recreates one staff and one column under
    // the old ids; the grid's own atoms, recorded first, bring back the rest.
    if (m_pManager != nullptr) {
        // Staves made again by undo start with new instruments; the voices'
        // own ones, recorded as reset, come back after that.
        for (int row = 0; row < m_pManager->GetStaffCount(); ++row) {
            CStaff* staff = m_pManager->GetStaff(row);
            for (int voice = 0; staff != nullptr && voice < CStaff::kVoiceCount; ++voice) {
                if (staff->GetOwnVoiceInstrument(voice) != nullptr)
                    recorder.Perform(
                        std::make_unique<COpStaffVoiceInstrument>(*staff, voice, SVoiceInstrumentState::Of(nullptr)));
            }
        }
        m_pManager->ClearPart(recorder);
        PartDeletionRecordSurvivors(*m_pManager, recorder);
    }
    // The drum link goes first, so that its undo finds the part again.
    if (score->GetDrumTrackPart() == this)
        recorder.Perform(std::make_unique<COpScoreDrumTrack>(*score, score->GetDrumTrackSettings(), nullptr));
    recorder.Perform(std::make_unique<COpPartPageTemplates>(*this, CPageTemplateList()));
    recorder.Perform(std::make_unique<COpPartName>(*this, CString()));
    recorder.Perform(std::make_unique<COpPartParam>(*this, kSecondHeader, 0));
    recorder.Perform(std::make_unique<COpPartParam>(*this, kFirstHeader, 0));
    SPartIds ids = SPartIds::FromPart(*this);
    ids.index = score->GetPartIndex(this);
    return recorder.Perform(std::make_unique<COpPartDel>(ids));
}

} // namespace ov
