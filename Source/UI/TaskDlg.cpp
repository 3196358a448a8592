#include "UI/TaskDlg.h"

#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

void CloseTaskWindow()
{
    NotImplementedWarn("CloseTaskWindow: the Task Window", __FILE__, __LINE__);
}

} // namespace ov
