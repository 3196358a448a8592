#pragma once

// CStaffLineRuns: for every staff line of the page, the ink run the line
// passes through in each column (a box one column wide) and the height most
// of those runs have, so that the symbol network glue can erase the staff
// lines from a working copy of the page and restore them where they cross a
// symbol. Built per page from the run-length page and the staff table, in
// staff order; one thread.

#include "Recognition/Box.h"

#include <utility>
#include <vector>

namespace ov {

class CRlePage;
struct TStaveTable;

// A stretch of consecutive runs of one line: [begin, end) in its list.
struct TLineRunStretch {
    int staff = 0;
    int line = 0;
    int begin = 0;
    int end = 0;
};

class CStaffLineRuns {
public:
    void Build(const CRlePage& page, const TStaveTable& table);
    void Clear()
    {
        m_staves.clear();
        m_thicknesses.clear();
    }

    // (first, last): the first staff from the top whose last line has a run
    // in the box's columns reaching down to the box's top or lower, and the
    // last staff from the bottom whose first line has one starting at or
    // above the box's bottom; (-1, -2) when no staff qualifies.
    std::pair<int, int> FindStaffRange(const CBox& box) const;
    // Appends, for the staves of FindStaffRange and each of their lines,
    // every maximal stretch of runs in the box's columns overlapping it.
    void CollectCrossingRuns(const CBox& box, std::vector<TLineRunStretch>& out) const;

    int GetStaffCount() const { return static_cast<int>(m_staves.size()); }
    int GetLineCount(int staff) const { return static_cast<int>(m_staves[std::size_t(staff)].size()); }
    // The runs of one line, by increasing x.
    const std::vector<CBox>& GetRuns(int staff, int line) const
    {
        return m_staves[std::size_t(staff)][std::size_t(line)];
    }
    // The height most runs of one line have (their median): the line's own
    // thickness; 0 for a line without runs. Taken once at the build, since
    // the glue asks it for every piece a line crosses.
    int GetUsualThickness(int staff, int line) const
    {
        return m_thicknesses[std::size_t(staff)][std::size_t(line)];
    }

private:
    // The runs of the line whose x lies in the box's columns: [first, last).
    std::pair<int, int> RunsInColumns(const std::vector<CBox>& runs, const CBox& box) const;

    std::vector<std::vector<std::vector<CBox>>> m_staves;
    std::vector<std::vector<int>> m_thicknesses;
};

} // namespace ov
