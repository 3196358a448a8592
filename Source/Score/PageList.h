#pragma once

// IPageList: what the system manager's page layout needs of a part's pages
// (the page view's CENFPage list implements it): pages appended with their
// format, complete page lines offered to the last page, which justifies a
// line to its width and accepts it or not.

#include "Score/PageTemplate.h"

namespace ov {

// A complete page line: columns first to last of the part, the width they
// take (the first column's indents and every column's width).
struct SPageLine {
    int firstColumn = 0;
    int lastColumn = 0;
    int usedWidth = 0;
};

class IPageList {
public:
    // Deletes every page.
    virtual void Clear() = 0;
    // Appends a page with a copy of the format that keeps reservedTop
    // layout units free at its top for the part's header.
    virtual void AppendPage(const CPageTemplate& format, int reservedTop) = 0;
    // Offers a line to the last page: the page justifies it and accepts it
    // unless it holds lines already and the line no longer fits below them,
    // or the line starts with a barline whose layout break is 1.
    virtual bool OfferLine(const SPageLine& line) = 0;
    // Puts a line on the last page, which was appended for it.
    virtual void PlaceLine(const SPageLine& line) = 0;
    // The one page of a one-line layout takes the height of its line.
    virtual void FitPageToLine() = 0;
    // Every line made finishes its layout.
    virtual void FinishLines() = 0;

protected:
    ~IPageList() = default;
};

} // namespace ov
