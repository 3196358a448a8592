// ScoreContext: the structure tasks that change staves and systems over a
// range of the part.

#include "Score/Pagging/ScoreContext.h"

#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

void ScoreContext::ApplyStaffPropertiesTask(IProgress&, CStaff&, CENFStaff*, CENFSystem*,
                                            const SStaffPropertiesRequest&)
{
    NotImplementedWarn("ScoreContext::ApplyStaffPropertiesTask: the staff dialog's values over staves and systems",
                       __FILE__, __LINE__);
}

} // namespace ov
