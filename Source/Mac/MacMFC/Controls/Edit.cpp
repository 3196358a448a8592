#include "Mac/MacMFC/Controls/Edit.h"

namespace ov {

IMPLEMENT_DYNAMIC(CEdit, CWnd)

CEdit::CEdit()
{
    SetKindTag(kKindEdit);
}

} // namespace ov
