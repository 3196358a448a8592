#include "Mac/MacMFC/Controls/ListCtrl.h"

namespace ov {

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

CListCtrl::CListCtrl()
{
    SetKindTag(kKindListCtrl);
}

} // namespace ov
