#include "Mac/MacMFC/ImageList.h"

namespace ov {

IMPLEMENT_DYNCREATE(CImageList, CObject)

} // namespace ov
