#include "Mac/MacMFC/Controls/SpinButtonCtrl.h"

namespace ov {

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

CSpinButtonCtrl::CSpinButtonCtrl()
{
    SetKindTag(kKindSpin);
}

} // namespace ov
