#pragma once

// A 300-dpi page with one staff (top line at row 300, lines 20 apart), or
// two (the second's top line at row 500), and the given black blocks (or a
// layout of its own); its page store asking the kit's network stand-in,
// a column buffer one entry per page column, and a verifier over the same
// page that attached the store's mark classes (pedals on).

#include "Recognition/LocatorPage.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/marks/SymbolVerifier.h"

#include <gtest/gtest.h>

#include <QRect>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace ov {
namespace test {

constexpr int kDynamicsSpace = 20;

class CDynamicsPage {
public:
    explicit CDynamicsPage(std::vector<QRect> blocks, int staves = 1)
        : CDynamicsPage(Layout(std::move(blocks), staves, kDynamicsSpace))
    {
    }
    // The one-staff layout of the spacing, to which a suite adds symbols.
    static SStaffPageLayout Layout(std::vector<QRect> blocks, int staves, int spacing)
    {
        SStaffPageLayout layout;
        layout.width = 1000;
        layout.height = 700;
        SDrawnStaff staff;
        staff.top = 300;
        staff.spacing = spacing;
        staff.thickness = 2;
        staff.left = 100;
        staff.right = 900;
        layout.staves.push_back(staff);
        if (staves > 1) {
            staff.top = 500;
            layout.staves.push_back(staff);
        }
        layout.blocks = std::move(blocks);
        return layout;
    }
    explicit CDynamicsPage(const SStaffPageLayout& layout)
    {
        m_page = std::make_unique<CLocatorPage>(layout);
        m_store = std::make_unique<CLocPage>(&m_page->m_recognizer.m_rlePage,
                                             &m_page->m_recognizer.m_staffLinesReader, &m_page->m_recognizer);
        m_store->m_pNetworks = &m_page->m_networks;
        m_columns.assign(std::size_t(m_page->m_recognizer.GetPageWidth()), 0);
        MakeVerifier(true);
    }
    // A new verifier (an empty tried list) with the "Pedals" option given.
    void MakeVerifier(bool pedals)
    {
        m_verifier = std::make_unique<CSymbolVerifier>(&m_page->m_recognizer.m_rlePage,
                                                       m_page->m_recognizer.m_pStaveTable.get(), m_columns.data(),
                                                       int(m_columns.size()), m_store.get(), pedals);
    }
    bool IsReady() const { return m_page->IsReady(); }

    // Attaches the staff table and column buffer to the class.
    void Attach(CSymbol& symbol)
    {
        symbol.Attach(m_page->m_recognizer.m_pStaveTable.get(), m_columns.data(), int(m_columns.size()));
    }

    std::unique_ptr<CLocatorPage> m_page;
    std::unique_ptr<CLocPage> m_store;
    std::vector<std::int16_t> m_columns;
    std::unique_ptr<CSymbolVerifier> m_verifier;
};

} // namespace test
} // namespace ov
