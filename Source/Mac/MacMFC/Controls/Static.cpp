#include "Mac/MacMFC/Controls/Static.h"

namespace ov {

IMPLEMENT_DYNAMIC(CStatic, CWnd)

CStatic::CStatic()
{
    SetKindTag(kKindStatic);
}

} // namespace ov
