// CPart: the recorded deletion of the part from its score.

#include "Score/Parts/Part.h"

#include "Mac/MacMFC/NotImplemented.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Operations/PartInsertDelete.h"
#include "Score/Operations/PartOperations.h"
#include "Score/Operations/ScoreOperations.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

namespace {

// One staff without span data and one column without a time signature,
// whose measure holds no chunk: what a part insertion recreates.
bool PartDeletionIsBareGrid(const CSystemManager* grid)
{
    if (grid == nullptr)
        return true;
    if (grid->GetStaffCount() != 1 || grid->GetSystemCount() != 1)
        return false;
    const CStaff* staff = grid->GetStaff(0);
    const CSystem* system = grid->GetSystem(0);
    const CMeasure* measure = system->GetMeasure(0);
    return staff->GetSpanData().empty() && system->GetTimeSignature() == nullptr
        && (measure == nullptr || measure->GetChunks().empty());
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
    if (!PartDeletionIsBareGrid(m_pManager.get())) {
        NotImplementedWarn("CPart::RecordDeletion: recorded clearing of the part's grid", __FILE__, __LINE__);
        return false;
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
