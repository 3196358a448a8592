#pragma once

// IOcrScoreTarget: what the OCR interpreter needs of the page it interprets:
// the score builder's staff cursor 0 with its saved-cursor stack and its
// creators (boxes in page pixels), and the page store's and locators'
// overlap queries. The page recogniser binds it to the page's score builder
// and page store; the tests record the calls. Used on the worker thread of
// the page.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Rect.h"

namespace ov {

class IOcrScoreTarget {
public:
    // Cursor 0 at the first staff whose bottom lies below y, or at the
    // staff whose vertical middle is nearest to y.
    virtual bool SetCursorToStaveBelow(int y) = 0;
    virtual bool SetCursorToNearestStave(int y) = 0;
    // Saves the four staff cursors; PopStaveCursor restores the last saved.
    virtual void PushStaveCursor() = 0;
    virtual void PopStaveCursor() = 0;

    // The creators at cursor 0; true when an object was made. A span that
    // is made shows `text`; an octave line gets `kind` unless it is 0.
    virtual bool AddDynamics(const CRect& box, int type) = 0;
    virtual bool AddCrescendo(const CRect& box, int subtype, const CString& text) = 0;
    virtual bool AddAccelerando(const CRect& box, int kind, const CString& text) = 0;
    virtual bool AddTempoSymbol(const CRect& box, int type) = 0;
    virtual bool AddJump(const CRect& box, int type) = 0;
    virtual bool AddTrill(const CRect& box) = 0;
    virtual bool AddOttava(const CRect& box, int kind) = 0;
    // `height` in pixels.
    virtual bool AddText(const CRect& box, const CString& text, int height, bool italic) = 0;

    // A located octave bracket, dynamics or pedal mark, trill, or
    // fingering digit over the box.
    virtual bool OverlapsOttava(const CRect& box) const = 0;
    virtual bool OverlapsDynamics(const CRect& box) const = 0;
    virtual bool OverlapsTrill(const CRect& box) const = 0;
    virtual bool OverlapsFingeringDigit(const CRect& box) const = 0;

protected:
    ~IOcrScoreTarget() = default;
};

} // namespace ov
