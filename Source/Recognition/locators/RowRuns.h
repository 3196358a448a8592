#pragma once

// Run questions of the run-length page that the signature and mark
// locators ask over and over: the ink or paper run of a row through a
// column (or of a column through a row), answered as a plain yes or no
// with the run's half-open bounds.

namespace ov {

class CRlePage;

// True with [start, end) when (x, y) is ink (a non-empty ink run).
bool RowInkRunAt(const CRlePage& page, int x, int y, int& start, int& end);
// True with [start, end) when (x, y) is paper inside the page.
bool RowPaperRunAt(const CRlePage& page, int x, int y, int& start, int& end);
// The same along column x through row y.
bool ColumnInkRunAt(const CRlePage& page, int x, int y, int& start, int& end);
bool ColumnPaperRunAt(const CRlePage& page, int x, int y, int& start, int& end);
// Whether (x, y) is ink; outside the page reads as paper.
bool IsInk(const CRlePage& page, int x, int y);
// The first ink column at or right of x in row y before `limit`; `limit`
// when there is none.
int NextInkColumn(const CRlePage& page, int x, int y, int limit);

} // namespace ov
