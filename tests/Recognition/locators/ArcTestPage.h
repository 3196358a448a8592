#pragma once

// The arc suites' page: 1000 x 1000 at 300 dpi with five-line staves (space
// 25, lines 2 thick, columns 100 .. 900) whose tops are given, blocks and
// symbols drawn exactly, and a staff store per staff (head widths 25, the
// beam thickness given); the arc locator set at staff 0.

#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/locators/arcs/ArcheLocator.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/stems/LocStem.h"

#include <QRect>

#include <utility>
#include <vector>

namespace ov::test {

// A 1000 x 1000 page at 300 dpi with five-line staves (space 25, lines 2
// thick, columns 100 .. 900) whose tops are given, the blocks and symbols
// drawn exactly, and a staff store per staff: head widths 25, the beam
// thickness given.
class CArcPage {
public:
    bool Draw(std::vector<int> tops, std::vector<QRect> blocks, std::vector<SDrawnSymbol> symbols = {},
              int beam = 10, std::vector<std::pair<int, int>> gaps = {})
    {
        m_layout.width = 1000;
        m_layout.height = 1000;
        m_layout.staves.clear();
        for (const int top : tops) {
            SDrawnStaff staff;
            staff.top = top;
            staff.spacing = 25;
            staff.thickness = 2;
            staff.left = 100;
            staff.right = 900;
            staff.gaps = gaps;
            m_layout.staves.push_back(staff);
        }
        m_layout.blocks = std::move(blocks);
        m_layout.symbols = std::move(symbols);
        m_image = DrawStaffPage(m_layout);
        if (!m_recognizer.SetPage(m_image.get()) || !m_recognizer.BuildRunTables())
            return false;
        m_table = DrawnStaveTable(m_layout);
        for (int n = 0; n < m_table.count; ++n) {
            m_page.SetStaveParams(n, &m_table.staves[std::size_t(n)], &m_recognizer.m_pageGeometry, 25, 25, 10);
            m_page.GetStave(n)->m_params.ResetBeamEstimate(beam);
        }
        Arcs().SetStaffList(&m_table);
        return m_table.count == 0 || Arcs().SetCurrentStaff(0);
    }
    CArcheLocator& Arcs() { return m_page.m_arcs; }
    int LineY(int staff, int line) const { return m_table.staves[std::size_t(staff)].samples[0].lineY[std::size_t(line)]; }
    int Top(int staff) const { return LineY(staff, 0); }
    int Bottom(int staff) const { return LineY(staff, 4); }
    // A stem record holding one note head on the step's position code.
    void AddNote(int staff, int slot, const CRect& head, int position)
    {
        CLocStem stem(&m_page);
        stem.stemRect = CRect(head.right, head.top - 60, head.right + 3, head.top);
        stem.AddNote(position, head);
        m_page.GetStave(staff)->InsertStem(slot, stem);
    }

    SStaffPageLayout m_layout;
    RecordPtr m_image;
    CPageRecognizer m_recognizer;
    CLocPage m_page{&m_recognizer};
    TStaveTable m_table;
};

} // namespace ov::test
