/*
 * Flattens a laid-out part into one string, so that two layouts can be compared with a plain
 * string comparison and a mismatch shows where they part. The walk goes from page to line, and
 * within a line first through the column records and then through the staff rows, in index order.
 * Leading spaces give the level: none for a page, one for a line, two for a column or row. The
 * part is only read, so it must be laid out beforehand; one without pages gives an empty string.
 */
#pragma once

// A text of everything a part's layout produced (pages, lines, columns,
// rows and their values), for comparing two layouts.

#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Parts/Part.h"
#include "Score/Systems/System.h"

#include <sstream>
#include <string>

namespace ov::test {

inline std::string DescribeLayout(const CPart& part)
{
    std::ostringstream text;
    for (int pageIndex = 0; pageIndex < part.GetPageCount(); ++pageIndex) {
        const CENFPage& page = *part.GetPage(pageIndex);
        text << "page " << page.GetPageIndex() << ' ' << page.GetPageSize().cx << 'x' << page.GetPageSize().cy
             << " bands " << page.GetTitleBand() << ',' << page.GetComposerBand() << " used "
             << page.GetUsedHeight() << '\n';
        for (int lineIndex = 0; lineIndex < page.GetSystemCount(); ++lineIndex) {
            const CENFSystem& line = *page.GetSystem(lineIndex);
            text << " line top " << line.GetTop() << " content " << line.GetContentWidth() << " indents "
                 << line.GetLeftIndent() << ',' << line.GetRightIndent() << '\n';
            for (const CENFColumnRecord& record : line.GetColumnRecords()) {
                // The record's column is dereferenced without a test, so each record must still
                // point at a live column when the text is made.
                text << "  column " << record.pColumn->GetCachedIndex() << " width "
                     << record.pColumn->GetDisplayedWidth() << " room " << record.gap << ','
                     << record.clefEnd << ',' << record.keySignatureEnd << ',' << record.timeSignatureEnd << ','
                     << record.leftInset << ',' << record.courtesyTimeEnd << ',' << record.courtesyKeyEnd << ','
                     << record.rightInset << '\n';
            }
            for (int rowIndex = 0; rowIndex < line.GetRowCount(); ++rowIndex) {
                const CENFStaff& row = *line.GetRow(rowIndex);
                // A row's top is asked of its line, with the row as the key.
                text << "  row " << row.GetStaffIndex() << " top " << line.GetRowTop(&row) << " flags "
                     << row.GetFlags() << " steps " << row.GetBottomStep() << ',' << row.GetTopStep()
                     << " spaces " << row.GetSpaceAbove() << ',' << row.GetSpaceBelow() << " spacing "
                     << row.GetLineSpacing() << '\n';
            }
        }
    }
    return text.str();
}

} // namespace ov::test
