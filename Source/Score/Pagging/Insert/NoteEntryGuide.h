#pragma once

// CNoteEntryGuide: the grey note head (with its ledger lines) that follows
// the mouse in note-entry mode. It draws in exclusive-or mode, so drawing
// the same figure again removes it: Hide erases at the previous position
// what Show drew there. Owned by the score view's controller, which stores
// each new mouse position, hides the guide at the previous one, repaints,
// shows it at the new one and then advances the position. GUI thread; the
// drawing context is not owned.

#include "Mac/MacMFC/Point.h"

namespace ov {

class CDC;
class CENFStaff;
class CScoreDrawContext;

class CNoteEntryGuide {
public:
    explicit CNoteEntryGuide(CScoreDrawContext* context);

    // Skips the next hide, shows from the next show on, and hides the guide.
    void Reset();
    void SetVisible(bool visible) { m_visible = visible; }
    // The next hide draws nothing: the figure is not on the screen (it was
    // erased, or the view repainted since it was shown).
    void SkipNextHide() { m_hideSkip = 1; }
    bool IsVisible() const { return m_visible; }
    // The mouse position in device units and in layout units.
    void SetNewPosition(CPoint device, CPoint layout);
    // The new position becomes the previous one.
    void AdvancePosition();
    // Each paints on the device context at the new (Show) or previous
    // (Hide) position, in the staff row whose left end is at layout x rowX;
    // snapping to lines (tablature staves) puts the head on a line and draws
    // no ledger lines.
    void Show(CDC* dc, int rowX, const CENFStaff* row, bool snapToLines);
    void Hide(CDC* dc, int rowX, const CENFStaff* row, bool snapToLines);
    // The step of the last Show, with its row selector.
    int GetLastStep() const { return m_lastStep; }

private:
    void Draw(CDC* dc, int rowX, const CENFStaff* row, bool snapToLines, CPoint device, CPoint layout, int& skip,
              bool show);

    CScoreDrawContext* m_pContext;
    int m_lastStep = 0;
    CPoint m_previousDevice;
    CPoint m_previousLayout;
    CPoint m_newDevice;
    CPoint m_newLayout;
    int m_hideSkip = 1;
    int m_showSkip = 0;
    bool m_visible = false;
};

} // namespace ov
