#pragma once

// CJustifier: keeps the measures of every line of a part on their line
// across a change of the line widths (indents, margins, page size). Record
// notes each line's content width and its columns' laid-out widths; after
// the change Apply scales the columns' natural widths line by line to the
// new content width of the line that then holds them, so that the next
// layout breaks the lines at the same columns.
//
// A short-lived object of one command. Its records hold for the part's
// column order at recording time: no column may be inserted or deleted
// between Record and Apply. Runs on the thread that may change the score
// (the GUI thread, or the worker of a progress task while the document is
// busy). Layout units.

#include <vector>

namespace ov {

class COperationRecorder;
class CPart;
class IProgress;

class CJustifier {
public:
    // The justifier of the part; progress, when given, sees one step per
    // line while Apply runs.
    CJustifier(IProgress* progress, CPart& part);

    CJustifier(const CJustifier&) = delete;
    CJustifier& operator=(const CJustifier&) = delete;

    // With relayout the part is laid out first (never in the long view).
    // Then one record per line of every page, in page and line order.
    void Record(bool relayout);
    // For each record in order: the part is laid out again, and each of the
    // record's columns takes the natural width new content width / old
    // content width x its old laid-out width (truncated) through the
    // recorder. A line whose old content width is 0 keeps its widths. One
    // progress step per record within a range of its own.
    void Apply(COperationRecorder& recorder);

    int GetLineCount() const { return static_cast<int>(m_lines.size()); }

private:
    struct LineRecord {
        int contentWidth = 0;
        std::vector<int> widths;
    };

    // The content width of the line now holding the column, or -1 when no
    // line holds it.
    int FindContentWidth(int column) const;

    IProgress* m_pProgress;
    CPart& m_part;
    std::vector<LineRecord> m_lines;
};

} // namespace ov
