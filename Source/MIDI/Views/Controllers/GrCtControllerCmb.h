#pragma once

// CGrCtControllerCmb: the chooser in the controllers view's top-left cell
// that picks the lane the view shows: velocity, tempo or one of the MIDI
// controllers 1 to 127, each by its name. An entry's data is its lane value
// (255 velocity, 254 tempo, else the controller number), so controller n
// is entry n + 1. Its drop-down entries are drawn by DrawItem. GUI thread
// only.

#include "Mac/MacMFC/Controls/ComboBox.h"

namespace ov {

class CGrCtControllerCmb : public CComboBox {
    DECLARE_DYNCREATE(CGrCtControllerCmb)

public:
    static constexpr UINT kControlId = 32972;
    static constexpr DWORD_PTR kVelocity = 255;
    static constexpr DWORD_PTR kTempo = 254;
    static constexpr int kLastController = 127;

    CGrCtControllerCmb() = default;

    // A chooser made on a form has no owner view.
    using CComboBox::Create;
    // The chooser as a visible child of the view (which becomes its owner
    // view), width pixels wide, dropping the rows.
    BOOL Create(CWnd* view, int width, int visibleRows);
    // The selection field's height by the bottom (15 pixels below 17, 17
    // below 20, else 20); the chooser then keeps its left edge and takes
    // the right and bottom edges.
    void SetPlacement(int right, int bottom);
    CWnd* GetOwnerView() const { return m_pOwnerView; }
    // The name of a lane value: "VELOCITY", "TEMPO" or the controller's.
    static CString LaneName(DWORD_PTR lane);

    // The entries: velocity, tempo, then the controllers 1 to 127.
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    // 167 x 15 pixels in a view, 64 x 12 on a form.
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    // The entry's name in a light "Arial", white on the highlight of the
    // dropped list's current entry, else black.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // The arrow, wherever the mouse is.
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;

private:
    CWnd* m_pOwnerView = nullptr;
};

} // namespace ov
