/*
 * Supplies the runtime class data for creating CImageList by class.
 */
#include "Mac/MacMFC/GDI/ImageList.h"

namespace ov {

IMPLEMENT_DYNCREATE(CImageList, CObject)

} // namespace ov
