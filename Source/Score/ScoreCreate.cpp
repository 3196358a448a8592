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
    // A system template other than the composed set-up would load its
    // template file and fill the staff set-up from the template's record;
    // until those exist every new score is built from the set-up given.
    if (params.templateIndex != CNewScoreParams::kCustomTemplate)
        NotImplementedWarn("CScore::CreateFromTemplate: the system-template files and their staff set-up records",
                           __FILE__, __LINE__);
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
