#include "Mac/MacMFC/Controls/ComboBox.h"

namespace ov {

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

CComboBox::CComboBox()
{
    SetKindTag(kKindComboBox);
}

} // namespace ov
