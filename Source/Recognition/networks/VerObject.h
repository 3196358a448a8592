#pragma once

// A connected ink object found by the vertical run scanner: its vertical runs
// per column, each column's runs sorted by top row.

#include "Recognition/networks/TarvixImage.h"

#include <map>
#include <vector>

namespace ov::tarvix {

// One vertical stretch of dark pixels of a column, rows top to bottom, both
// inclusive.
struct VerRun {
    int top = 0;
    int bottom = 0;
};

class VerObject {
public:
    VerObject() = default;
    VerObject(int column, const VerRun& run) { AddRun(column, run); }

    // Inserts the run at its sorted place in the column: before any run with
    // the same top.
    void AddRun(int column, const VerRun& run);
    // Adds every column of the other object; in a column both have, a run of
    // the other object goes before one of this object only when its top is
    // smaller.
    void Merge(const VerObject& other);

    // x: the first column, width: last - first + 1; y: the smallest top of
    // the columns' first runs, height: the largest bottom of their last runs
    // - y + 1. All zero for an object without runs.
    Rect GetBoundingBox() const;

    const std::map<int, std::vector<VerRun>>& Columns() const { return m_columns; }

private:
    std::map<int, std::vector<VerRun>> m_columns;
};

} // namespace ov::tarvix
