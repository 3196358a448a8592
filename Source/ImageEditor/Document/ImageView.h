#pragma once

// CImageView: the view of page-image documents. Shows the current page of
// its CImageDoc at one of twelve zoom steps (8 % to 400 %) and turns mouse
// and key input into the document's editing operations: the tools Select
// (a rubber band whose picture can float, move, be cut, copied, erased and
// cropped), Line, Brush, Deskew and Zoom, the clipboard, printing one image
// page a sheet, and the status texts of image windows. Positions are
// content positions (client position plus scroll position) unless named
// page pixels; a page pixel x shows at trunc(x * p / 100) for the zoom
// percentage p. The view owns its page and floating bitmaps and the brush
// stroke; the pages and the floating picture are the document's. GUI
// thread only.

#include "ImageEditor/Document/SelectionTracker.h"
#include "Mac/MacMFC/Document/ScrollView.h"
#include "Mac/MacMFC/GDI/Bitmap.h"

#include <array>
#include <memory>
#include <vector>

namespace ov {

class CCmdUI;
class CImageDoc;
class ICommandActions;
struct ImageRecord;

class CImageView : public CScrollView {
    DECLARE_DYNCREATE(CImageView)

public:
    static constexpr std::array<int, 12> kZoomPercents = { 8, 10, 12, 14, 16, 20, 25, 33, 50, 100, 200, 400 };
    static constexpr int kDefaultZoomIndex = 7;
    static constexpr UINT kFirstZoomCommand = 40270;
    // Status panes of an image frame.
    static constexpr int kStatusPanes = 10;
    static constexpr int kPagePane = 1;
    static constexpr int kPositionPane = 2;
    static constexpr int kSizePane = 3;
    static constexpr int kZoomPane = 9;

    CImageView();
    ~CImageView() override;

    // The view entries of the command table (targets that are CImageViews).
    static void RegisterCommands(ICommandActions& actions);

    CImageDoc* GetImageDoc() const;
    int GetZoomIndex() const { return m_nZoomIndex; }
    int GetZoomPercent() const { return kZoomPercents[static_cast<std::size_t>(m_nZoomIndex)]; }
    // Page pixels to content positions and back, by the zoom rule.
    int ToContent(int pagePixels) const;
    int ToPage(int content) const;
    CPoint ToPage(CPoint content) const;
    CRect ToPage(const CRect& content) const;
    // The zoomed size of the current page; (0, 0) without one.
    CSize GetZoomedPageSize() const;
    const CSelectionTracker& GetTracker() const { return m_tracker; }
    // The selection in content positions (the tests and the commands).
    CSelectionTracker& Tracker() { return m_tracker; }
    const CBitmap* GetFloatingBitmap() const { return m_pFloatingBitmap.get(); }

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnDraw(CDC* pDC) override;
    BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;

    // Commands. OnUpdateCrop serves Crop, Copy and Cut.
    virtual void OnUpdateCrop(CCmdUI* pCmdUI);
    virtual void OnCrop();
    virtual void OnUpdateZoom(CCmdUI* pCmdUI);
    virtual void OnZoom(UINT nID);
    virtual void OnCopy();
    virtual void OnUpdatePaste(CCmdUI* pCmdUI);
    virtual void OnPaste();
    virtual void OnCut();
    virtual void OnErase();
    virtual void OnSelectAll();
    virtual void OnCancelSelection();
    virtual void OnRecognize();
    virtual void OnLineWidthMenu();

    // Drops the floating bitmap and picture and empties the selection; the
    // document calls it before it changes the page.
    void ResetSelection();

private:
    // Status texts.
    void ShowZoomStatus();
    void ShowPageStatus();
    void ShowPosition(CPoint pagePoint);
    void ShowSize(int cx, int cy);
    void SetPaneText(int nPane, const CString& text);
    // The content position of a client point.
    CPoint ToContent(CPoint client) const;
    // One zoom step in (+1) or out (-1) through the zoom commands.
    void ZoomStep(int step);
    // Cut (to the clipboard) and Erase: the selection's picture goes.
    void RemoveSelection(bool bToClipboard);
    // The Zoom tool: one step about the content point.
    void ZoomToolStep(CPoint content, int step);
    // Mouse handling per tool (ImageViewMouse.cpp).
    void SelectButtonDown(CPoint content, bool left);
    void TrackSelection(CPoint content, UINT nFlags);
    void AutoScroll(CPoint client);
    // Edits (ImageViewEdit.cpp): the selection's picture floats (erased
    // from the page when moved); a rectangle of the page becomes white; the
    // pending edit is drawn into a 1:1 bitmap of the page; and merged.
    int LiftToFloating(bool bMove, const ImageRecord* record);
    int EraseRect(const CRect& pageRect);
    void RenderEdit(CBitmap& bitmap);
    int CommitEdit();
    // The floating bitmap shows the picture at the zoomed size.
    void DrawFloating(const ImageRecord* picture);
    // The selection in page pixels, shrunk by one on every side first.
    CRect InnerPageRect() const;
    // The document's grey floating picture binarised for a bilevel page;
    // null when it is not needed or cannot be made (the caller frees it).
    ImageRecord* NewBinarisedFloating() const;
    // Tool feedback on screen.
    void DrawToolFeedback(CDC* pDC);
    void DeleteFloatingBitmap();

    bool m_bZoomAnchorPending = false;
    CPoint m_zoomAnchor;
    int m_nZoomIndex = kDefaultZoomIndex;
    CBitmap m_pageBitmap;
    std::unique_ptr<CBitmap> m_pFloatingBitmap;
    CSelectionTracker m_tracker;
    // Page pixels.
    std::vector<CPoint> m_stroke;
    CPoint m_liftOrigin;
    int m_bFloatingBinarised = 0;
    bool m_bConversionOffered = false;
};

} // namespace ov
