#pragma once

// CDialogUndoRedo: the drop-down under the Undo and Redo tool buttons that
// lists the steps of the active document's undo history. Moving the pointer
// down the list selects the steps from the newest to the one under the
// pointer and says how many they are; releasing the button undoes (or
// redoes) that many steps at once. The main frame owns one, creates it
// hidden, and fills, places and shows it for each opening; between uses it
// stays hidden. GUI thread only.

#include "Mac/MacMFC/Dialogs/Dialog.h"
#include "QtKit/ListBoxes/MenuListBox.h"

namespace ov {

class CFrameWnd;

class CDialogUndoRedo : public CDialog, public IMenuListBoxOwner {
    DECLARE_DYNAMIC(CDialogUndoRedo)
    DECLARE_MESSAGE_MAP()

public:
    enum { IDD = 25003 };
    static constexpr int kIdList = 35018;
    static constexpr int kIdLabel = 35019;
    static constexpr int kWidth = 200;
    // Rows shown at most before the list scrolls, and the room of the label
    // under the list, in pixels.
    static constexpr int kMaxShownRows = 30;
    static constexpr int kLabelHeight = 19;

    explicit CDialogUndoRedo(CWnd* pParentWnd = nullptr);
    ~CDialogUndoRedo() override;

    // The frame whose active view's document the steps apply to (not owned).
    void SetOwnerFrame(CFrameWnd* pFrame) { m_pOwnerFrame = pFrame; }
    // 57643 (Undo) or 57644 (Redo): the history the list shows.
    void SetCommand(UINT nCommand) { m_nCommand = nCommand; }
    UINT GetCommand() const { return m_nCommand; }
    CMenuListBox& GetList() { return m_list; }

    // Left edge at the button's left, top at its bottom (screen
    // coordinates), 200 wide, one row more than the entries (at most 30)
    // plus the label's room high.
    void PlaceBelow(const CRect& button, int nEntries);

    // Runs the hovered row + 1 steps on the owner frame's active document,
    // lays an owned score out again, updates the views and ends with IDOK.
    void ApplySteps() override;
    // The label follows the list: (-1, r) names r + 1 steps, (0, 0) clears.
    void OnMenuListMouseMove(UINT nFlags, CPoint point) override;

    BOOL OnInitDialog() override;
    // Moves over the list go on to it in its own coordinates.
    void OnMouseMove(UINT nFlags, CPoint point) override;
    // Losing the activation (a click elsewhere) ends with IDCANCEL.
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    static constexpr UINT kStateInactive = 0; // WA_INACTIVE

    CFrameWnd* m_pOwnerFrame = nullptr;
    CMenuListBox m_list;
    UINT m_nCommand = 57643;
};

} // namespace ov
