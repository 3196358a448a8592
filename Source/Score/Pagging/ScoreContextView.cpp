// IScoreContextView: the defaults of the view actions the score view
// overrides once it has them.

#include "Score/Pagging/ScoreContextView.h"

#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

void IScoreContextView::RunFitToPage()
{
    NotImplementedWarn("IScoreContextView::RunFitToPage: the view's fit-to-page action", __FILE__, __LINE__);
}

void IScoreContextView::OpenDrumPatternDocument(int, const CDrumData&)
{
    NotImplementedWarn("IScoreContextView::OpenDrumPatternDocument: a new document for the drum patterns", __FILE__,
                       __LINE__);
}

} // namespace ov
