#pragma once

// IPageViewState: what the drawing of pages, lines and rows asks of the
// score view that paints them (its editing controller implements it): the
// active row, whether it paints a preview or renders an image, the tool
// bits, the current page, line and row, the overlays it shows, and a
// refresh when the score was laid out again since it last looked. Printing
// and image rendering draw without one: everything then takes the print
// state. GUI thread.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CENFPage;
class CENFStaff;
class CENFSystem;
class CScoreDrawContext;

class IPageViewState {
public:
    // Tool bits: the shape-editing tool, hidden objects shown, the
    // staff-properties tool.
    static constexpr DWORD kToolShapeEditing = 0x8000;
    static constexpr DWORD kToolShowHidden = 0x10000;
    static constexpr DWORD kToolStaffProperties = 0x100000;

    virtual ~IPageViewState() = default;

    virtual bool IsStaffRowActive(const CENFStaff* row) const = 0;
    virtual bool IsPreview() const = 0;
    virtual bool IsRendering() const = 0;
    virtual DWORD GetToolBits() const = 0;
    virtual const CENFPage* GetCurrentPage() const = 0;
    virtual CENFSystem* GetCurrentLine() const = 0;
    virtual CENFStaff* GetCurrentRow() const = 0;
    virtual bool IsSystemEmphasisOn() const = 0;
    virtual bool AreSpacingGuidesOn() const = 0;
    virtual bool IsVelocityViewOn() const = 0;
    virtual bool IsTempoViewOn() const = 0;
    // Builds the view's layout state again when the generation differs from
    // the one it has seen.
    virtual void RefreshLayout(int layoutGeneration) = 0;
    // The velocity overlay of the row.
    virtual void DrawVelocityOverlay(CScoreDrawContext& dc, CENFStaff& row) = 0;
    // The tempo curve of the row, continued from the last tempo marker of
    // the previous line's row (none on the part's first line).
    virtual void DrawTempoOverlay(CScoreDrawContext& dc, CENFStaff& row, CENFStaff* previousRow) = 0;
};

} // namespace ov
