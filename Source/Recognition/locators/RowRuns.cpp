/*
 * Answers ink and paper questions about single pixels by asking the page for the run through them.
 * The four run tests share one pattern: reject points off the page, pass the position in through
 * start, then accept only a non-empty run of the wanted kind. NextInkColumn walks a row run by run
 * instead of pixel by pixel.
 */
#include "Recognition/locators/RowRuns.h"

#include "Recognition/page/RlePage.h"

namespace ov {

bool RowInkRunAt(const CRlePage& page, int x, int y, int& start, int& end)
{
    if (x < 0 || y < 0 || x >= page.GetWidth() || y >= page.GetHeight())
        return false;
    // A point off the page leaves both bounds untouched; from here on they are overwritten even
    // when the answer is false.
    start = x;
    return page.GetRowRun(start, end, y) == kRleInkRun && start < end;
}

bool RowPaperRunAt(const CRlePage& page, int x, int y, int& start, int& end)
{
    if (x < 0 || y < 0 || x >= page.GetWidth() || y >= page.GetHeight())
        return false;
    start = x;
    return page.GetRowRun(start, end, y) == kRlePaperRun && start < end;
}

bool ColumnInkRunAt(const CRlePage& page, int x, int y, int& start, int& end)
{
    if (x < 0 || y < 0 || x >= page.GetWidth() || y >= page.GetHeight())
        return false;
    // In the column tests start and end are rows, not columns.
    start = y;
    return page.GetColumnRun(x, start, end) == kRleInkRun && start < end;
}

bool ColumnPaperRunAt(const CRlePage& page, int x, int y, int& start, int& end)
{
    if (x < 0 || y < 0 || x >= page.GetWidth() || y >= page.GetHeight())
        return false;
    start = y;
    return page.GetColumnRun(x, start, end) == kRlePaperRun && start < end;
}

bool IsInk(const CRlePage& page, int x, int y)
{
    int start = 0;
    int end = 0;
    return RowInkRunAt(page, x, y, start, end);
}

int NextInkColumn(const CRlePage& page, int x, int y, int limit)
{
    if (x < 0)
        x = 0;
    if (y < 0 || y >= page.GetHeight())
        return limit;
    while (x < limit && x < page.GetWidth()) {
        int start = x;
        int end = 0;
        const int kind = page.GetRowRun(start, end, y);
        // An empty run would not move x forward and the loop would never end.
        if (start >= end)
            return limit;
        if (kind == kRleInkRun)
            return start < limit ? start : limit;
        // From x = 10 with paper up to 25 and ink after it, a limit of 30 gives 25, while a limit
        // of 20 ends the loop and gives 20.
        x = end;
    }
    return limit;
}

} // namespace ov
