#pragma once

// CPropertySetGroup: a titled group of settings on a page of the Properties
// dialog. It lists the items defined while it was current; their set owns
// them.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Rect.h"
#include "Mac/MacMFC/WinTypes.h"

#include <map>

namespace ov {

class CPropertyItem;
class CPropertySetPage;

class CPropertySetGroup {
public:
    explicit CPropertySetGroup(CPropertySetPage* page) : m_pPage(page) {}

    CPropertySetGroup(const CPropertySetGroup&) = delete;
    CPropertySetGroup& operator=(const CPropertySetGroup&) = delete;

    CPropertySetPage* m_pPage;
    // Filled by the text form of BeginGroup.
    CString m_title;
    // Filled by the string-id form of BeginGroup.
    UINT m_titleId = 0;
    CRect m_rect;
    // By id; not owned.
    std::map<UINT, CPropertyItem*> m_items;
};

} // namespace ov
