#include "Mac/MacMFC/Controls/SliderCtrl.h"

namespace ov {

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

CSliderCtrl::CSliderCtrl()
{
    SetKindTag(kKindSlider);
}

} // namespace ov
