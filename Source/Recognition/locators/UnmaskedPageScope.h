#pragma once

// CUnmaskedPageScope: shows the page store's unmasked copy of the page in
// the mask's place for the life of the scope, and the masked page again
// when it ends, also through an exception, so that the store never keeps
// the masked page swapped out (its Reset would then free the page the
// mask shows). Nothing happens without a built mask or an unmasked copy.
// The run tables are rebuilt after the first swap, and after the second
// one when asked.

#include "Recognition/locators/LocPage.h"

namespace ov {

class CUnmaskedPageScope {
public:
    CUnmaskedPageScope(CLocPage& page, bool rebuildAfter)
        : m_page(page)
        , m_swapped(page.GetUnmaskedPage() != nullptr && page.m_mask.IsBuilt())
        , m_rebuildAfter(rebuildAfter)
    {
        if (m_swapped) {
            m_page.SwapUnmaskedPage();
            m_page.m_mask.BuildRunTables();
        }
    }
    ~CUnmaskedPageScope()
    {
        if (!m_swapped)
            return;
        m_page.SwapUnmaskedPage();
        if (m_rebuildAfter)
            m_page.m_mask.BuildRunTables();
    }
    CUnmaskedPageScope(const CUnmaskedPageScope&) = delete;
    CUnmaskedPageScope& operator=(const CUnmaskedPageScope&) = delete;

private:
    CLocPage& m_page;
    bool m_swapped;
    bool m_rebuildAfter;
};

} // namespace ov
