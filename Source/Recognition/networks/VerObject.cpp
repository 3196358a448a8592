/*
 * Keeps an object's runs in a map from column to a list ordered by top, an order that adding a run
 * and merging an object both maintain, so the box is read off the ends of the map and of its
 * lists.
 */
#include "Recognition/networks/VerObject.h"

#include <algorithm>

namespace ov::tarvix {

void VerObject::AddRun(int column, const VerRun& run)
{
    std::vector<VerRun>& runs = m_columns[column];
    const auto at = std::lower_bound(runs.begin(), runs.end(), run.top,
                                     [](const VerRun& existing, int top) { return existing.top < top; });
    runs.insert(at, run);
}

void VerObject::Merge(const VerObject& other)
{
    for (const auto& [column, otherRuns] : other.m_columns) {
        std::vector<VerRun>& runs = m_columns[column];
        std::vector<VerRun> merged;
        merged.reserve(runs.size() + otherRuns.size());
        auto mine = runs.begin();
        auto theirs = otherRuns.begin();
        while (mine != runs.end() || theirs != otherRuns.end()) {
            // On equal tops this object's run goes first: tops 2 and 9 here with 2 and 5 there
            // give 2 (mine), 2 (theirs), 5, 9.
            if (theirs != otherRuns.end() && (mine == runs.end() || theirs->top < mine->top))
                merged.push_back(*theirs++);
            else
                merged.push_back(*mine++);
        }
        runs = std::move(merged);
    }
}

Rect VerObject::GetBoundingBox() const
{
    if (m_columns.empty())
        return {};
    const int first = m_columns.begin()->first;
    const int last = m_columns.rbegin()->first;
    // front() and back() need a run in each column: AddRun and Merge create a column's entry only
    // to fill it.
    int top = m_columns.begin()->second.front().top;
    int bottom = m_columns.begin()->second.back().bottom;
    for (const auto& [column, runs] : m_columns) {
        top = std::min(top, runs.front().top);
        bottom = std::max(bottom, runs.back().bottom);
    }
    return {first, top, last - first + 1, bottom - top + 1};
}

} // namespace ov::tarvix
