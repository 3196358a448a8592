#pragma once

// CMidiSplitter: the splitter of a piano-roll window (CMidiFrame). Row 0
// holds the window template's view, row 1 always a CMidiControllersView,
// whatever class the caller asks for. Deleting a row always removes the
// controllers view: the template's view stays. A resized splitter keeps the
// ratio of its two rows, and the lower row its minimum height while both
// minima fit. The panes keep their own scroll bars.
//
// The splitter keeps the creation context of each row (the view class by
// value, the document and template borrowed). GUI thread only.

#include "Mac/MacMFC/Controls/SplitterWnd.h"
#include "Mac/MacMFC/Document/CreateContext.h"

#include <array>

namespace ov {

class CMidiSplitter : public CSplitterWnd {
    DECLARE_DYNCREATE(CMidiSplitter)

public:
    static constexpr int kRowCount = 2;

    CMidiSplitter() = default;
    ~CMidiSplitter() override;

    // The creation context of the row (0 or 1; any other row is row 1's).
    CCreateContext& GetRowContext(int row);

    // The pane of the row's own view class. A lower pane takes the part,
    // track, time mode and horizontal layout of the upper one, which keeps
    // its horizontal scroll position.
    BOOL CreateView(int row, int col, const CRuntimeClass* pViewClass, SIZE sizeInit,
                    CCreateContext* pContext) override;
    // With two rows the lower row goes, whichever row is named; one row
    // stays.
    void DeleteRow(int rowDelete) override;
    // The two rows share the new height in their old ratio.
    void OnSize(UINT nType, int cx, int cy) override;
    // The panes keep their own bars: only the flags are recorded.
    void SetScrollStyle(DWORD dwStyle) override;

private:
    std::array<CCreateContext, kRowCount> m_contexts;
};

} // namespace ov
