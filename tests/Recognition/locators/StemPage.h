#pragma once

// The stem suites' page: a drawn page 1000 x 600 with one five-line staff
// (space 20 unless asked otherwise, lines 2 thick from row 300) and the
// symbols, its recogniser and page store, and staff 0's store with
// parameters (head widths 20 unless asked otherwise, line ink 10, beam
// thickness 10) and work buffers as long as the page is wide. Helpers make
// stems, bars and beam records.

#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/LocPage.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace ov::test {

inline SDrawnSymbol DrawnBar(EDrawnSymbol kind, int x, int y, int x2, int y2, int size)
{
    SDrawnSymbol symbol;
    symbol.kind = kind;
    symbol.x = x;
    symbol.y = y;
    symbol.x2 = x2;
    symbol.y2 = y2;
    symbol.size = size;
    return symbol;
}

// A stem 3 columns wide from column x, rows top .. bottom - 1.
inline SDrawnSymbol DrawnStem(int x, int top, int bottom)
{
    return DrawnBar(EDrawnSymbol::Stem, x, top, 0, bottom, 3);
}

// A level bar over columns x .. x2 - 1, rows top .. top + thickness - 1.
inline SDrawnSymbol DrawnRule(int x, int top, int x2, int thickness)
{
    return DrawnBar(EDrawnSymbol::Ledger, x, top, x2, 0, thickness);
}

class CStemPage {
public:
    // Draws the page anew; false when its run tables cannot be built.
    bool Draw(std::vector<SDrawnSymbol> symbols, int spacing = 20, int headWidth = 20)
    {
        m_layout.width = 1000;
        m_layout.height = 600;
        SDrawnStaff staff;
        staff.top = 300;
        staff.spacing = spacing;
        staff.left = 100;
        staff.right = 900;
        m_layout.staves = {staff};
        m_layout.symbols = std::move(symbols);
        m_image = DrawStaffPage(m_layout);
        if (!m_recognizer.SetPage(m_image.get()) || !m_recognizer.BuildRunTables())
            return false;
        m_table = DrawnStaveTable(m_layout);
        m_page.SetStaveParams(0, &m_table.staves[0], &m_recognizer.m_pageGeometry, headWidth, headWidth, 10);
        for (int i = 0; i < kStaveWorkBuffers; ++i) {
            m_buffers[std::size_t(i)].assign(std::size_t(m_layout.width), 0);
            m_pointers[std::size_t(i)] = m_buffers[std::size_t(i)].data();
        }
        Params().AttachWorkBuffers(m_pointers.data());
        Params().ResetBeamEstimate(10);
        return true;
    }
    CLocStaveParams& Params() { return m_page.GetStave(0)->m_params; }
    const CRlePage& Rle() const { return *m_page.GetRlePage(); }
    CLocStem MakeStem(int left, int top, int right, int bottom)
    {
        CLocStem stem(&m_page);
        stem.stemRect = CRect(left, top, right, bottom);
        stem.bounds = stem.stemRect;
        return stem;
    }
    CLocBeamLine Line(int x1, int y1, int x2, int y2, int thickness)
    {
        CLocBeamLine line(&m_page);
        line.valid = 1;
        line.x1 = x1;
        line.y1 = y1;
        line.x2 = x2;
        line.y2 = y2;
        line.thickness = thickness;
        line.count = 1;
        return line;
    }

    SStaffPageLayout m_layout;
    RecordPtr m_image;
    CPageRecognizer m_recognizer;
    CLocPage m_page{&m_recognizer};
    TStaveTable m_table;
    std::array<std::vector<std::int16_t>, kStaveWorkBuffers> m_buffers;
    std::array<std::int16_t*, kStaveWorkBuffers> m_pointers{};
};

} // namespace ov::test
