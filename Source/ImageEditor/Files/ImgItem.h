#pragma once

// CImgItem: one association of a score page with a page image: the image
// file and its page (counted from 1; 0 and "" when none), the file's page
// count (0 when there is no image), and the score page (part and page,
// counted from 0).

#include "Mac/MacMFC/Collections/String.h"

namespace ov {

class CImgItem {
public:
    CString m_strFile;
    int m_nImagePage = 0;
    int m_nImagePageCount = 0;
    int m_nPart = 0;
    int m_nScorePage = 0;
};

} // namespace ov
