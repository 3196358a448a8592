#pragma once

// CPropertiesManagerCtrl: the title header of the Properties dialog (the
// label of control id 2040), which shows the title of the page selected in
// the page list (control id 2039). GUI thread only.

#include "Mac/MacMFC/Controls/Static.h"

namespace ov {

class CPropertiesManagerCtrl : public CStatic {
    DECLARE_DYNAMIC(CPropertiesManagerCtrl)

public:
    CPropertiesManagerCtrl() = default;

    // The page list whose selected row the header names (not owned; null
    // until the dialog opens).
    void SetPageList(CWnd* pPageList) { m_pPageList = pPageList; }
    CWnd* GetPageList() const { return m_pPageList; }

private:
    CWnd* m_pPageList = nullptr;
};

} // namespace ov
