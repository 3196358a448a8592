#include "Mac/MacMFC/Controls/ListBox.h"

namespace ov {

IMPLEMENT_DYNAMIC(CListBox, CWnd)

CListBox::CListBox()
{
    SetKindTag(kKindListBox);
}

} // namespace ov
