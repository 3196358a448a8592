#include "Mac/MacMFC/Controls/ScrollBar.h"

namespace ov {

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

CScrollBar::CScrollBar()
{
    SetKindTag(kKindScrollBar);
}

} // namespace ov
