#pragma once

// CImageList: kept so that code declaring image lists compiles; it holds no
// images and has no operation beyond creation and destruction.

#include "Mac/MacMFC/Object.h"

namespace ov {

class CImageList : public CObject {
    DECLARE_DYNCREATE(CImageList)

public:
    CImageList() = default;

protected:
    void* m_hImageList = nullptr; // always null
};

} // namespace ov
