#pragma once

// A page whose every system leaves out a resting part has fewer rows than
// the score it joins: before the page's part is appended, it takes a hidden
// row where the part it joins has the left-out staff, found by what the
// rows show (the clef, the line count, the brace; CStaffRowMatcher), so
// that every staff of the page stays in its own part. Runs on the thread
// that merges the page scores.

namespace ov {

class COperationRecorder;
class CSystemManager;

// Adds the rows the page lacks to the page's grid, each with a hidden
// measure in every column. Nothing changes where the page has as many rows
// as the joined grid or more, or where either shows an ossia row.
// fromBottom: without evidence the page's rows are the bottom ones.
void AlignPageRows(const CSystemManager& joined, CSystemManager& page, COperationRecorder& recorder, bool fromBottom);

} // namespace ov
