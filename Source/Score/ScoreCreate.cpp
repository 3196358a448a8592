// CScore: new, cloned and recognised scores.

#include "Score/Score.h"

#include "Dialogs/NewScoreParams.h"
#include "Mac/MacMFC/NotImplemented.h"
#include "Score/Operations/OperationRecorder.h"

namespace ov {

bool CScore::CreateFromParams(IScoreDocument* document, const CNewScoreParams& params,
                              const std::vector<SNewStaffSetup>& staffSetup, const CPageTemplateList& templates)
{
    SetDocument(document);
    SetTitleAndComposer(params.title, params.composer);
    SetDefaultTempo(params.tempoUnit, params.tempoDotted ? 1 : 0, params.beatsPerMinute);
    COperationRecorder recorder(nullptr, nullptr, GetIdCounter());
    return InsertPartFromParams(0, recorder, params, staffSetup, templates) != nullptr;
}

void CScore::AddDrumInstructions(DWORD /*id*/)
{
    NotImplementedWarn("CScore::AddDrumInstructions", __FILE__, __LINE__);
}

CScore* CScore::Clone(IScoreDocument* /*target*/, CPart* /*part*/) const
{
    NotImplementedWarn("CScore::Clone", __FILE__, __LINE__);
    return nullptr;
}

void CScore::MergePageScore(CScore& /*pageScore*/, bool /*asNewPart*/, int /*mergeMode*/)
{
    NotImplementedWarn("CScore::MergePageScore", __FILE__, __LINE__);
}

} // namespace ov
