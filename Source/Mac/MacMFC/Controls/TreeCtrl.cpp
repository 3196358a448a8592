#include "Mac/MacMFC/Controls/TreeCtrl.h"

namespace ov {

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

CTreeCtrl::CTreeCtrl()
{
    SetKindTag(kKindTreeCtrl);
}

} // namespace ov
