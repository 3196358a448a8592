#include "Mac/MacMFC/Controls/ProgressCtrl.h"

namespace ov {

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

CProgressCtrl::CProgressCtrl()
{
    SetKindTag(kKindProgressBar);
}

} // namespace ov
