#pragma once

// COrvella4View: the view of a score document inside the score frame
// (CEMFFrame). It shows the laid-out pages of the document's score, one
// below the other on a grey desk, and scrolls over them. Its editing
// controller, the ScoreContext, is made at the first update that finds a
// score and paints the pages; the view gives the controller its window,
// scrolling, timers and painters (IScoreContextView).
//
// The view belongs to its frame's window tree and deletes itself when its
// window goes; it owns its controller; the document is borrowed. GUI thread
// only.

#include "Score/Pagging/ScoreContextView.h"
#include "UI/ScrollZoomView.h"

#include <memory>

namespace ov {

class COrvella4Doc;

class COrvella4View : public CScrollZoomView, public IScoreContextView {
    DECLARE_DYNCREATE(COrvella4View)

public:
    // The desk around the pages.
    static constexpr COLORREF kDeskColour = 0xCCCCCC;

    COrvella4View();
    ~COrvella4View() override;

    // The view's document as the score document it always is.
    COrvella4Doc* GetScoreDocument() const;
    // The editing controller; none before the first update with a score.
    ScoreContext* GetContext() const { return m_pContext.get(); }

    // Starts the one-second timer that waits for the document to be shown
    // and ready.
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    // The first update, then the minute timer of the document's autosave.
    void OnInitialUpdate() override;
    // Makes the controller at the first update with a score, fits the
    // scroll sizes to the pages and repaints.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    // The desk, then the pages through the controller.
    void OnDraw(CDC* pDC) override;
    // The one-second timer: once the view is shown and the document ready,
    // a retrieved document asks whether to save it under a new name and
    // the next recovery file is offered. Every other timer goes to the
    // controller, then to the document (the minute timer to its autosave).
    void OnTimer(UINT_PTR nIDEvent) override;
    // The document's progress task ended: repaints what it held back.
    void OnDocumentIdle();

    // ---- CScrollZoomView ----
    // The controller's current page, model units; (0, 0) without one.
    CSize GetPageSize() const override;
    CPoint GetPageOrigin(int nPage) const override;
    // Stores the zoom, hands it to the controller and updates the views.
    void SetZoom(double zoom) override;

    // ---- panes of the score frame's splitter ----
    // Written by the splitter whenever a pane is made or removed: index 0 is
    // the image pane.
    void SetPane(int nIndex, int nCount);
    int GetPaneIndex() const { return m_nPaneIndex; }
    int GetPaneCount() const { return m_nPaneCount; }
    // Pane 0 of two or more: the pane of the page images.
    bool IsImagePane() const { return m_nPaneIndex == 0 && m_nPaneCount > 1; }
    // The other pane of the splitter: pane (0, 0) when this view is not
    // that pane, else the second pane; this view when it is alone or not in
    // a splitter.
    CWnd* GetOtherPane();

    // ---- IScoreContextView ----
    CWnd* GetContextWindow() override { return this; }
    CRect GetContextClientRect() const override;
    CPoint GetContextScrollPosition() const override;
    void ScrollContextTo(CPoint point, int mode, bool companion) override;
    void InvalidateContext(const CRect* rect) override;
    void StartContextTimer(UINT id, UINT milliseconds) override;
    void StopContextTimer(UINT id) override;
    CDC* AcquirePainter() override;
    void ReleasePainter(CDC* dc) override;
    // Print preview and the image pane's page images are not drawn yet:
    // false.
    bool IsPreviewShown() const override { return false; }
    bool ArePageImagesShown() const override { return false; }
    bool IsDocumentBusy() const override;
    bool IsPlaying() const override;
    void RepaintAllViews() override;
    void ShowPointerPosition(CPoint layoutPoint) override;
    int GetContextZoomPercent() const override;
    void ZoomContextTo(const CRect& rect) override;
    void PostContextCommand(UINT id) override;
    // The other pane becomes the frame's active view; its controller, or
    // none when this view has no other pane.
    ScoreContext* ActivateOtherView() override;

    // The timers of the view itself.
    static constexpr UINT kTimerDocumentShown = 5;
    static constexpr UINT kDocumentShownMilliseconds = 1000;
    static constexpr UINT kMinuteMilliseconds = 60000;

private:
    // The retrieved document was shown: asks whether to save it under a new
    // name, then offers the next recovery file.
    void AskToSaveRetrieved(COrvella4Doc& document);
    // Fits the scroll sizes to the controller's pages.
    void UpdateScrollSizes();

    std::unique_ptr<ScoreContext> m_pContext;
    int m_nPaneIndex = 0;
    int m_nPaneCount = 0;
};

} // namespace ov
