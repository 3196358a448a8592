#pragma once

// IScoreContextView: what a ScoreContext needs of the score view that owns
// it. The score view implements it; the context keeps a pointer to it for
// its whole life (the view outlives its context). Points and rectangles in
// "view units" are the view's logical device coordinates: client point plus
// scroll position minus the view's margins, the coordinates the context's
// drawing context paints in. GUI thread only.

#include "Mac/MacMFC/Point.h"
#include "Mac/MacMFC/Rect.h"
#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CDC;
class CDrumData;
class CWnd;
class ScoreContext;

class IScoreContextView {
public:
    // The view's timers that the context starts, stops and handles.
    static constexpr UINT kTimerRubberBand = 2; // auto-scroll while a rubber band is dragged
    static constexpr UINT kTimerCaret = 3;      // caret blink of the in-place text editor
    static constexpr UINT kTimerRepaint = 4;    // delayed repaint
    static constexpr UINT kTimerFretEntry = 7;  // end of a fret number being typed
    static constexpr UINT kCaretMilliseconds = 500;
    static constexpr UINT kRepaintMilliseconds = 50;

    // Scroll modes of ScrollContextTo: 2 puts the point at the view's
    // top-left corner.
    static constexpr int kScrollToTopLeft = 2;

    virtual ~IScoreContextView() = default;

    // The view's window: parent of the context's editors and dialogs.
    virtual CWnd* GetContextWindow() = 0;
    // The client rectangle, device pixels, (0, 0) at its top-left.
    virtual CRect GetContextClientRect() const = 0;
    // The scroll position, view units.
    virtual CPoint GetContextScrollPosition() const = 0;
    // Scrolls so that the point (view units) lands as the mode says; with
    // companion the page-image pane beside the score follows.
    virtual void ScrollContextTo(CPoint point, int mode, bool companion) = 0;
    // Repaints the rectangle (view units) at the next paint; all of the view
    // for none.
    virtual void InvalidateContext(const CRect* rect) = 0;
    virtual void StartContextTimer(UINT id, UINT milliseconds) = 0;
    virtual void StopContextTimer(UINT id) = 0;
    // A device context for drawing outside a paint, already prepared with
    // the view's origin (scroll position and margins); every acquired one is
    // given back with ReleasePainter.
    virtual CDC* AcquirePainter() = 0;
    virtual void ReleasePainter(CDC* dc) = 0;
    // The view shows its full-page preview.
    virtual bool IsPreviewShown() const = 0;
    // The view shows the page images instead of the score.
    virtual bool ArePageImagesShown() const = 0;
    // The document runs a progress task that changes the score.
    virtual bool IsDocumentBusy() const = 0;
    // The document's MIDI model is playing.
    virtual bool IsPlaying() const = 0;
    // Every view of the document repaints.
    virtual void RepaintAllViews() = 0;
    // Shows the pointer position (layout units, 1/360 mm) in the status bar.
    virtual void ShowPointerPosition(CPoint layoutPoint) = 0;
    // The zoom, percent.
    virtual int GetContextZoomPercent() const = 0;
    // Zooms so that the rectangle (view units) fills the view.
    virtual void ZoomContextTo(const CRect& rect) = 0;
    // Zooms by the factor (below 1 out) about the point (view units). A
    // view without a zoom of its own shows the client's size divided by
    // the factor, centred on the point.
    virtual void ZoomContextAbout(CPoint point, double factor)
    {
        const CRect client = GetContextClientRect();
        const int halfWidth = static_cast<int>(client.Width() / factor / 2);
        const int halfHeight = static_cast<int>(client.Height() / factor / 2);
        ZoomContextTo(CRect(point.x - halfWidth, point.y - halfHeight, point.x + halfWidth, point.y + halfHeight));
    }
    // Posts the command id to the view, to run after the current message.
    virtual void PostContextCommand(UINT id) = 0;
    // The view's fit-to-page action: the page setup and then the format
    // score applied without their dialogs.
    virtual void FormatScoreFromPageSetup() = 0;
    // The automatic-drum-track dialog asked for a new document for a drum
    // pattern (result 2125: from the first document template, a MIDI
    // document of the pattern to edit; 2126: through the application's New
    // command, a new score from the drum system template, which takes no
    // pattern).
    virtual void OpenDrumPatternDocument(int result, const CDrumData& pattern) = 0;
    // For Go To with its switch set: the child frame activates its other
    // score view and answers that view's context; none when there is no
    // other view (the caller then goes on here).
    virtual ScoreContext* ActivateOtherView() = 0;
};

} // namespace ov
