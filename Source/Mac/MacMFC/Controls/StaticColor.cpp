#include "Mac/MacMFC/Controls/StaticColor.h"

namespace ov {

IMPLEMENT_DYNAMIC(CStaticColor, CStatic)

CStaticColor::CStaticColor()
{
    SetKindTag(kKindStaticColor);
}

} // namespace ov
