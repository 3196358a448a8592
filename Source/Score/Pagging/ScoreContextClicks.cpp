// ScoreContext: what a click in an editing mode hands on: a program change
// at the click, erasing, properties, the hidden-symbol toggle, pasting,
// picking up a tool, selecting and creating spans from a rubber band.
// The ones that are not built yet warn and change nothing.

#include "Score/Pagging/ScoreContext.h"

#include "Mac/MacMFC/NotImplemented.h"
#include "Score/Pagging/ScoreSelection.h"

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

void ScoreContext::PasteAtBox(CChunk*, bool)
{
    NotImplementedWarn("ScoreContext::PasteAtBox: pasting at a clicked object", __FILE__, __LINE__);
}

void ScoreContext::PasteAtPoint(CPoint, bool)
{
    NotImplementedWarn("ScoreContext::PasteAtPoint: pasting at a clicked place", __FILE__, __LINE__);
}

void ScoreContext::PickUpTool(CPoint)
{
    NotImplementedWarn("ScoreContext::PickUpTool: taking the tool of a clicked symbol", __FILE__, __LINE__);
}

void ScoreContext::SelectFromRubberBand(bool, bool)
{
    NotImplementedWarn("ScoreContext::SelectFromRubberBand: the selection a rubber band covers", __FILE__,
                       __LINE__);
}

void ScoreContext::CollectRubberBandSelection()
{
    NotImplementedWarn("ScoreContext: highlighting what a dragged rubber band covers", __FILE__, __LINE__);
}

void ScoreContext::CreateSpanFromSelection()
{
    NotImplementedWarn("ScoreContext: creating the span tool's span over the selected notes", __FILE__, __LINE__);
}

void ScoreContext::DropPendingSelection()
{
    m_pPendingSelection.reset();
}

} // namespace ov
