#pragma once

// CImageFrame: the document window of page-image documents. Its status bar
// is made and laid out by its CImageView. GUI thread only.

#include "Mac/MacMFC/Frames/MDIChildWnd.h"

namespace ov {

class CImageFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CImageFrame)
};

} // namespace ov
