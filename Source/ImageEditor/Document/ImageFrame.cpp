/*
 * Registers the image window class so the framework can create it.
 */
#include "ImageEditor/Document/ImageFrame.h"

namespace ov {

IMPLEMENT_DYNCREATE(CImageFrame, CMDIChildWnd)

} // namespace ov
