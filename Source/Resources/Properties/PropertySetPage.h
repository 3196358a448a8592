#pragma once

// CPropertySetPage: a page of the Properties dialog: its title's string id
// and its groups in the order they were begun.

#include "Mac/MacMFC/WinTypes.h"
#include "Resources/Properties/PropertySetGroup.h"

#include <map>
#include <memory>

namespace ov {

class CPropertySet;

class CPropertySetPage {
public:
    CPropertySetPage(CPropertySet* set, UINT pageId) : m_pSet(set), m_pageId(pageId) {}

    CPropertySetPage(const CPropertySetPage&) = delete;
    CPropertySetPage& operator=(const CPropertySetPage&) = delete;

    CPropertySet* m_pSet;
    // The string id of the page's title in the dialog's page list.
    UINT m_pageId;
    // By group key (0, 1, 2 ... across all pages of the set); owned.
    std::map<UINT, std::unique_ptr<CPropertySetGroup>> m_groups;
};

} // namespace ov
