#include "Mac/MacMFC/Controls/TabCtrl.h"

namespace ov {

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

CTabCtrl::CTabCtrl()
{
    SetKindTag(kKindTabCtrl);
}

} // namespace ov
