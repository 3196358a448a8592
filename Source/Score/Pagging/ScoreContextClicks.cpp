// ScoreContext: what a click in an editing mode hands on: a program change
// at the click, erasing, properties, the hidden-symbol toggle, picking up a
// tool and creating spans from a rubber band.
// The ones that are not built yet warn and change nothing.

#include "Score/Pagging/ScoreContext.h"

#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

void ScoreContext::InsertProgramChange(int)
{
    NotImplementedWarn("ScoreContext::InsertProgramChange: a program change at the click", __FILE__, __LINE__);
}

void ScoreContext::DeleteAtPoint(CPoint)
{
    NotImplementedWarn("ScoreContext::DeleteAtPoint: erasing what the click hit", __FILE__, __LINE__);
}

bool ScoreContext::ShowProperties(const PointerRecord&)
{
    NotImplementedWarn("ScoreContext::ShowProperties: the property dialog of a clicked object", __FILE__,
                       __LINE__);
    return false;
}

void ScoreContext::ToggleHidden(CChunk&)
{
    NotImplementedWarn("ScoreContext::ToggleHidden: hiding or showing a clicked symbol", __FILE__, __LINE__);
}

void ScoreContext::PickUpTool(CPoint)
{
    NotImplementedWarn("ScoreContext::PickUpTool: taking the tool of a clicked symbol", __FILE__, __LINE__);
}

void ScoreContext::CreateSpanFromSelection()
{
    NotImplementedWarn("ScoreContext: creating the span tool's span over the selected notes", __FILE__, __LINE__);
}

} // namespace ov
