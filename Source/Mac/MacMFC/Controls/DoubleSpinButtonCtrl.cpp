#include "Mac/MacMFC/Controls/DoubleSpinButtonCtrl.h"

namespace ov {

IMPLEMENT_DYNAMIC(CDoubleSpinButtonCtrl, CWnd)

CDoubleSpinButtonCtrl::CDoubleSpinButtonCtrl()
{
    SetKindTag(kKindDoubleSpin);
}

} // namespace ov
