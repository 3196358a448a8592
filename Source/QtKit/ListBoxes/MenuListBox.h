#pragma once

// CMenuListBox: a list box that behaves like a menu: moving the pointer
// over it selects every item from the first down to the one under the
// pointer, and releasing the button applies that many steps through its
// owner (the undo/redo drop-down). GUI thread only.

#include "Mac/MacMFC/Controls/ListBox.h"

namespace ov {

// What the list needs of the dialog that uses it.
class IMenuListBoxOwner {
public:
    // The pointer moved: (-1, hover index) over the list; flags 0 and
    // (0, 0) above it.
    virtual void OnMenuListMouseMove(UINT nFlags, CPoint point) = 0;
    // Performs hover index + 1 steps and ends the drop-down.
    virtual void ApplySteps() = 0;

protected:
    ~IMenuListBoxOwner() = default;
};

class CMenuListBox : public CListBox {
    DECLARE_DYNAMIC(CMenuListBox)
    DECLARE_MESSAGE_MAP()

public:
    CMenuListBox();
    ~CMenuListBox() override;

    // The owner (not owned); none until the dialog sets itself.
    void SetMenuOwner(IMenuListBoxOwner* pOwner) { m_pOwner = pOwner; }
    // Routes the list's presses, releases and pointer moves to the
    // handlers below; the owning dialog calls it when it initialises.
    void SubscribeMouseButtons();
    // The row last under the pointer; -1 for a list without items.
    int GetHoverIndex() const { return GetCount() > 0 ? m_nHoverIndex : -1; }

    // Selects items 0 .. the item under the point (list coordinates), the
    // rest not; above the list nothing is selected. A list without items
    // selects nothing.
    void SelectToPoint(CPoint point);

    // Qt never sees the press. Without items the move and the release
    // only pass on to Qt.
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;

private:
    IMenuListBoxOwner* m_pOwner = nullptr;
    int m_nHoverIndex = 0;
};

} // namespace ov
