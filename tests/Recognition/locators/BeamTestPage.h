#pragma once

// The beam suites' page: a drawn page 1000 x 800 with one or more
// five-line staves (space 20, lines 2 thick, columns 100 to 900), its
// recogniser and page store, every staff's store with parameters (head
// widths 20, line ink 10, beam thickness 10 with weight 1) and work buffers
// as long as the page is wide. Helpers put stems into the staff stores and
// make beam pieces and beam records.

#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/beams/BeamPage.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/stems/LocStem.h"

#include <array>
#include <utility>
#include <vector>

namespace ov::test {

struct SBeamStemEntry {
    int staff = 0;
    int stem = 0;
    int end = 0;
};

// A stem of staff 0 given by its left column (3 wide) and rows, with the
// beam lines at the end a beam meets: their counts on the left and right.
struct SBeamRunStem {
    int left = 0;
    int top = 0;
    int bottom = 0;
    int leftCount = 0;
    int rightCount = 0;
};

class CBeamTestPage {
public:
    // Draws the page anew with staves whose top lines start at the rows
    // given; false when its run tables cannot be built.
    bool Draw(std::vector<SDrawnSymbol> symbols, std::vector<int> staffTops = {300})
    {
        m_layout = SStaffPageLayout();
        m_layout.width = 1000;
        m_layout.height = 800;
        for (const int top : staffTops) {
            SDrawnStaff staff;
            staff.top = top;
            staff.spacing = 20;
            staff.left = 100;
            staff.right = 900;
            m_layout.staves.push_back(staff);
        }
        m_layout.symbols = std::move(symbols);
        m_page.Reset();
        m_image = DrawStaffPage(m_layout);
        if (!m_recognizer.SetPage(m_image.get()) || !m_recognizer.BuildRunTables())
            return false;
        m_table = DrawnStaveTable(m_layout);
        for (int i = 0; i < kStaveWorkBuffers; ++i) {
            m_buffers[std::size_t(i)].assign(std::size_t(m_layout.width), 0);
            m_pointers[std::size_t(i)] = m_buffers[std::size_t(i)].data();
        }
        for (int n = 0; n < int(staffTops.size()); ++n) {
            m_page.SetStaveParams(n, &m_table.staves[std::size_t(n)], &m_recognizer.m_pageGeometry, 20, 20, 10);
            Params(n).AttachWorkBuffers(m_pointers.data());
            Params(n).ResetBeamEstimate(10);
        }
        return true;
    }
    CLocStaveParams& Params(int n = 0) { return m_page.GetStave(n)->m_params; }
    CLocStem& Stem(int n, int m) { return m_page.GetStem(n, m); }
    // A stem at the end of staff n's table; its index.
    int AddStem(int n, int left, int top, int right, int bottom)
    {
        CLocStave* store = m_page.GetStave(n);
        CLocStem stem(&m_page);
        stem.stemRect = CRect(left, top, right, bottom);
        stem.bounds = stem.stemRect;
        store->InsertStem(store->GetStemCount(), stem);
        return store->GetStemCount() - 1;
    }
    CLocBeamLine Line(int x1, int y1, int x2, int y2, int thickness, int count = 1)
    {
        CLocBeamLine line(&m_page);
        line.valid = 1;
        line.x1 = x1;
        line.y1 = y1;
        line.x2 = x2;
        line.y2 = y2;
        line.thickness = thickness;
        line.count = count;
        line.SetSlopeFromEnds();
        return line;
    }
    // A beam along the line over the stems, which enter the staff store and
    // the beam right to left as the stem passes order them; end 0 for stems
    // hanging below the line, 1 for stems standing above it; their first
    // line at firstY, lines a step apart.
    CLocBeamPage MakeRunBeam(const CLocBeamLine& line, const std::vector<SBeamRunStem>& stems, int firstY, int step)
    {
        CLocBeamPage beam(&m_page);
        beam.SetLine(line);
        for (auto it = stems.rbegin(); it != stems.rend(); ++it) {
            const int m = AddStem(0, it->left, it->top, it->left + 3, it->bottom);
            CLocStem& stem = Stem(0, m);
            const int e = (it->top + it->bottom) / 2 < line.GetYAt(it->left + 1) ? 1 : 0;
            TLocStemBeams& beams = stem.GetEndBeams(e);
            beams.leftCount = it->leftCount;
            beams.rightCount = it->rightCount;
            beams.firstY = firstY;
            beams.lineStep = step;
            beam.AddStem(0, m, e);
        }
        return beam;
    }
    CLocBeamPage Beam(int x1, int y1, int x2, int y2, int thickness, const std::vector<SBeamStemEntry>& stems = {})
    {
        CLocBeamPage beam(&m_page);
        beam.SetLine(Line(x1, y1, x2, y2, thickness));
        for (const SBeamStemEntry& entry : stems)
            beam.AddStem(entry.staff, entry.stem, entry.end);
        return beam;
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
