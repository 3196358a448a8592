#include "Mac/MacMFC/Controls/Button.h"

namespace ov {

IMPLEMENT_DYNAMIC(CButton, CWnd)

CButton::CButton()
{
    SetKindTag(kKindPushButton);
}

} // namespace ov
