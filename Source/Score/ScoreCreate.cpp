// CScore: new, cloned and recognised scores.

#include "Score/Score.h"

#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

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
