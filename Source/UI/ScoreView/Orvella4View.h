#pragma once

// COrvella4View: the view of a score document inside the score frame
// (CEMFFrame). It shows the laid-out pages of the document's score, one
// below the other on a grey desk, and scrolls over them; two rulers along
// its top and left edges (20 pixels each, not scrolled) show the page's
// extent and its margin markers. Its editing controller, the ScoreContext,
// is made at the first update that finds a score; the view hands it the
// mouse, wheel and keys (as page points: client point plus scroll position
// less the ruler strips), paints through it and gives it its window,
// scrolling, timers and painters (IScoreContextView). The view writes the
// page, pointer position, page format and zoom into its frame's status bar.
//
// In the score frame's splitter two views show one document: pane 0 is the
// image pane, which hands most input to the other pane, the score pane.
// Scrolling and the wheel are mirrored between the two.
//
// The view belongs to its frame's window tree and deletes itself when its
// window goes; it owns its controller and rulers; the document is borrowed.
// Deferred calls hold only a weak reference to the view. GUI thread only.
//
// The implementation is split by concern: Orvella4View.cpp (life, updates,
// painting, timers), Orvella4ViewContext.cpp (what the controller asks of
// the view), Orvella4ViewMouse.cpp (buttons, wheel, scrolling, cursor),
// Orvella4ViewKeys.cpp (keys and the shortcut filter),
// Orvella4ViewStatusBar.cpp (the status panes), Orvella4ViewRulers.cpp
// (the two rulers), Orvella4ViewCommands.cpp (the editing commands),
// Orvella4ViewPrint.cpp (printing and PDF), Orvella4ViewPreview.cpp (print
// preview and page setup), Orvella4ViewExport.cpp (saving, MusicXML and
// MP3) and Orvella4ViewCommandTable.cpp (the commands' registration).

#include "QtKit/Views/ViewRuler.h"
#include "Score/Pagging/ScoreContextView.h"
#include "UI/ScrollZoomView.h"
#include "UI/ZoomWnd.h"

#include <memory>
#include <string>

class QEvent;
class QObject;

namespace ov {

class CCmdUI;
class CDrumPatternBanner;
class CImgList;
class CScore;
class COrvella4Doc;
class CPrintInfo;
class CScoreDrawContext;
class CStatusBarMac;
class ICommandActions;

class COrvella4View : public CScrollZoomView, public IScoreContextView, public IZoomWndOwner {
    DECLARE_DYNCREATE(COrvella4View)

public:
    // The desk around the pages.
    static constexpr COLORREF kDeskColour = 0xCCCCCC;
    // The width of the left and the height of the top ruler strip, pixels.
    static constexpr int kRulerStrip = CViewRuler::kThickness;

    // The status bar's panes the view writes, and their count.
    static constexpr int kStatusPanes = 10;
    static constexpr int kPanePage = 1;
    static constexpr int kPanePosition = 2;
    static constexpr int kPanePageFormat = 3;
    static constexpr int kPaneZoom = 9;

    // The timers of the view itself.
    static constexpr UINT kTimerMinute = 1;
    static constexpr UINT kTimerDocumentShown = 5;
    static constexpr UINT kTimerBusy = 6;
    static constexpr UINT kDocumentShownMilliseconds = 1000;
    static constexpr UINT kBusyMilliseconds = 500;
    static constexpr UINT kMinuteMilliseconds = 60000;

    // The update hints the view answers: a plain update, the play
    // highlight of a chunk, changed page images, pages to refresh.
    static constexpr LPARAM kHintPlain = 0;
    static constexpr LPARAM kHintPlayHighlight = 1;
    static constexpr LPARAM kHintPageImages = 3;
    static constexpr LPARAM kHintPages = 14;

    COrvella4View();
    ~COrvella4View() override;

    // The view's document as the score document it always is.
    COrvella4Doc* GetScoreDocument() const;
    // The editing controller; none before the first update with a score.
    ScoreContext* GetContext() const { return m_pContext.get(); }

    // ---- life, updates, painting, timers (Orvella4View.cpp) ----
    // Starts the one-second timer that waits for the document to be shown
    // and ready, makes the frame's status bar and installs the key filter.
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    // The first update (which makes the controller), then the drum pattern
    // banner in the score pane of a part that is one percussion staff,
    // then the minute timer of the document's autosave.
    void OnInitialUpdate() override;
    // The drum pattern banner atop the viewport, its buttons bound to their
    // commands; made once, shown by the caller. None without a viewport.
    CDrumPatternBanner* ShowDrumPatternBanner();
    CDrumPatternBanner* GetDrumPatternBanner() const { return m_pBanner; }
    // Makes the controller at the first update with a score; a plain update
    // writes the status panes, fits the scroll sizes to the pages and
    // repaints.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    // The desk, the pages through the controller, then the rulers. While
    // the document is busy only the wait text.
    void OnDraw(CDC* pDC) override;
    // The one-second timer: once the view is shown and the document ready,
    // a retrieved document asks whether to save it under a new name and
    // the next recovery file is offered. Timer 6 waits for a busy document.
    // Every other timer goes to the controller, then to the document (the
    // minute timer to its autosave).
    void OnTimer(UINT_PTR nIDEvent) override;
    // The document's progress task ended: repaints what it held back.
    void OnDocumentIdle();
    // Activation tells the application a score view is active and enables
    // the status bar's page-view buttons; either way an open in-place text
    // edit is committed.
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    // An open in-place text edit is committed first.
    void OnClose() override;
    // Draws the score's changed pages at once into the page area.
    void RedrawPageArea();
    // The view's device context prepared for the page area (scroll
    // position, ruler strips, clipped to the page area); given back with
    // ReleaseDC.
    CDC* GetPageDC();

    // ---- CScrollZoomView ----
    // The controller's current page, model units; (0, 0) without one.
    CSize GetPageSize() const override;
    CPoint GetPageOrigin(int nPage) const override;
    // Stores the zoom, hands it to the controller and updates the views.
    void SetZoom(double zoom) override;
    // Both keep the two panes in step when linked.
    void ZoomAt(double zoom, CPoint centre, int nMode, bool bLinked) override;
    void ScrollToPoint(CPoint point, int nMode, bool bLinked) override;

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
    // The other pane as a score view; none when this view has no other pane.
    COrvella4View* GetOtherView();

    // ---- mouse, wheel, scrolling (Orvella4ViewMouse.cpp) ----
    // A press in a ruler strip drags the ruler's marker; elsewhere the point
    // goes to the controller in the score pane, or with the hand or zoom
    // tool.
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    // Drags a marker, scrolls with the hand tool, else hands the point on.
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    // The properties, insert or delete mode opens the "Score Properties"
    // menu; else the controller's right button.
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnRButtonDblClk(UINT nFlags, CPoint point) override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    // The "Score Properties" context menu at the client point; nothing when
    // its menu cannot be loaded.
    void ShowScorePropertiesMenu(CPoint point);
    void OnMouseLeave() override;
    // Scrolls (or zooms with Ctrl) and lets the other pane do the same once.
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    // Scroll codes, repeated in the other pane first: horizontal ones when
    // the panes stand side by side, vertical ones otherwise.
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    // The arrow over the ruler strips, else the palette's cursor.
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    // The client point as a page point (view units of the controller).
    CPoint ToPagePoint(CPoint clientPoint) const;
    CPoint GetLastButtonPoint() const { return m_ptLastButton; }
    // The palette's cursor follows the controller's state; pressed shows
    // the pressed hand.
    void RefreshPaletteState(bool pressed);

    // ---- keys (Orvella4ViewKeys.cpp) ----
    // Characters go to the controller's in-place editors.
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // The controller first, then Esc, the selection band, Shift as the
    // temporary Nudge mode, the page and scroll keys and Ctrl+Up/Down.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // Shift ends the temporary Nudge mode.
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // The key filter's handler for the shortcut-override event: with an
    // in-place editor open, keys other than Copy, Paste and Cut reach the
    // editor instead of firing a shortcut. Never consumes the event.
    bool FilterShortcutOverride(QObject* watched, QEvent* event);
    // True while the controller has an in-place text editor open; the
    // image pane asks the other pane.
    bool IsTextEditing();
    // Runs the member with the three arguments once the event loop runs
    // again, unless the view is gone by then.
    void PostDeferredCall(void (COrvella4View::*member)(UINT, UINT, CScrollBar*), UINT nCode, UINT nPos,
                          CScrollBar* pScrollBar);

    // ---- status bar (Orvella4ViewStatusBar.cpp) ----
    // The frame's status bar; none outside a frame.
    CStatusBarMac* GetStatusBar() const;
    // Panes 1 (page), 3 (page format) and 9 (zoom).
    void WriteStatusPanes();
    // Pane 2: the layout point less the current page's origin, in the
    // display unit (setting 48: 1 cm, 0 inches, else empty).
    void ShowCursorPosition(CPoint layoutPoint);
    // The display unit (application setting 48): 0 inches, 1 centimetres.
    static int GetDisplayUnits();
    // Layout units (1/360 mm) per centimetre and per inch.
    static constexpr double kLayoutPerCentimetre = 3600.0;
    static constexpr double kLayoutPerInch = 9144.0;
    // The five page-view buttons: enabled by activation, the first and
    // fifth not in print preview.
    void EnableStatusButtons(bool bActive);

    // ---- rulers (Orvella4ViewRulers.cpp) ----
    CViewRuler& GetTopRuler() { return m_rulerTop; }
    CViewRuler& GetLeftRuler() { return m_rulerLeft; }
    // Pixels per display unit for the rulers: zoom x 3600 / 100 for
    // centimetres, zoom x 9144 / 100 for inches, 1 for any other unit.
    double GetRulerUnitScale() const;
    // The controller refills the markers (score pane only).
    void RefreshRulers();
    // A marker drag ended at the position (layout units).
    void OnRulerMarkerMoved(int nMarkerID, int nPosition);

    // ---- commands (Orvella4ViewCommands.cpp) ----
    // The editing modes: each ends with the palette state refreshed and all
    // views updated.
    void OnInsertMode();
    void OnDeleteMode();
    void OnPropertiesMode();
    void OnHandMode();
    // Nudge, Select and the zoom tool toggle: given twice they bring back
    // the modes before the first.
    void OnNudgeMode();
    void OnSelectMode();
    void OnZoomTool();
    // Flips the hidden-symbols mode (with its notice once it is on) and
    // lays the score out again.
    void OnHiddenSymbolsMode();
    // Flip their mode bit only.
    void OnAutoBeaming();
    void OnAutoSpacing();
    // Radio and check states of a mode bit.
    void OnUpdateModeRadio(CCmdUI* pCmdUI, DWORD dwMode);
    void OnUpdateModeCheck(CCmdUI* pCmdUI, DWORD dwMode);
    // Esc: the Properties mode with every palette tool unchecked; the views
    // are not updated.
    void OnCancelTool();
    // The single-letter keys D, V, A, Z and X.
    void OnDotKey();
    void OnTieKey();
    void OnBeamKey();
    void OnClusterKeyCommand();
    void OnDeleteKeyCommand();
    // A palette tool (16400-16577) toggles in Insert mode and the tool box
    // shows its score-editing tab; the id one past the table does nothing
    // and its command is disabled.
    void OnPaletteTool(UINT nID);
    void OnUpdatePaletteTool(CCmdUI* pCmdUI);
    void OnProgramChange();
    void OnUpdateProgramChange(CCmdUI* pCmdUI);
    void OnPalettePage(UINT nID);
    // Shows or hides the main frame's symbol selector.
    void OnSymbolSelection();
    void OnUpdateSymbolSelection(CCmdUI* pCmdUI);
    // Copy, Cut and Erase of the open editor's text or the selection,
    // through the editing controller; the pages are repainted after.
    void OnEditCopy();
    void OnEditCut();
    void OnEditErase();
    // Select All: every measure and chunk of the part, marked.
    void OnEditSelectAll();
    // Paste: the open editor pastes its clipboard text; otherwise the score
    // clipboard waits for the next click on a page, which places it (Paste
    // inserts, Paste replace overwrites the range it covers).
    void OnEditPaste();
    void OnEditPasteReplace();
    // One step of the document's history, then the score laid out twice and
    // its timing computed again.
    void OnEditUndo();
    void OnEditRedo();
    void OnUpdateEditUndo(CCmdUI* pCmdUI);
    void OnUpdateEditRedo(CCmdUI* pCmdUI);
    // The main frame's drop-down of the history steps under its button.
    void OnEditUndoList();
    void OnEditRedoList();
    // The marked stems flip through the editing controller; when none
    // flips, the stem-direction preference of new notes turns instead.
    void OnFlipStem();
    // A command of the controller's table runs on this view's context,
    // then every view of the document is updated.
    void OnTableCommand(UINT nID);
    // The next or previous page becomes current and both panes scroll to
    // its top-left corner.
    void OnNextPage();
    void OnPreviousPage();
    void OnUpdateNextPage(CCmdUI* pCmdUI);
    void OnUpdatePreviousPage(CCmdUI* pCmdUI);

    // ---- structure, voices and graphical controllers
    // (Orvella4ViewStructure.cpp) ----
    // A row of the controller's command table runs on this view's context;
    // false, doing nothing, without a context or a row for the id (every id
    // the view hands over has one).
    bool RunTableCommand(UINT nID);
    // The row's enabled and checked tests; the radio form for a group of
    // exclusive rows.
    void OnUpdateTableCommand(CCmdUI* pCmdUI);
    void OnUpdateTableRadio(CCmdUI* pCmdUI);
    // "Insert system" before and "Add system" after the current one: the
    // score is laid out again, the view repainted, all views updated.
    void OnInsertSystemAbove();
    void OnInsertSystemBelow();
    // An ossia staff above (33213) or below (33214) the staff at the last
    // button point; "Remove" takes the ossia there away, enabled on an
    // ossia row.
    void OnInsertOssia(UINT nID);
    void OnRemoveOssia();
    void OnUpdateRemoveOssia(CCmdUI* pCmdUI);
    // The current part goes (one step); enabled with more than one part.
    void OnRemovePart();
    void OnUpdateRemovePart(CCmdUI* pCmdUI);
    // The colouring of voices (value setting 160, low two bits): 115 black,
    // 116 by voice, 117 by part; radio on the one in force.
    void OnVoiceColouring(UINT nID);
    void OnUpdateVoiceColouring(CCmdUI* pCmdUI);
    // Black voices when any colouring is on, else colour by voice.
    void OnVoiceVisibility();
    // The controller's current voice becomes id - 64753 (1 to 5).
    void OnCurrentVoice(UINT nID);
    // The voice-colour mode on, then the voice menu under the tool box's
    // "Voice Color" button; checked in that mode, enabled while voices are
    // coloured by voice.
    void OnVoiceColor();
    void OnUpdateVoiceColor(CCmdUI* pCmdUI);
    // The main frame's voice buttons show the colouring and the current
    // voice on every tool-box tab.
    void ShowVoiceColourButtons();
    // The graphical controllers' display (32980-32983) and kind (32988
    // velocity, 32989 tempo) through the controller; the palette's cursor
    // follows. The image pane hands the kind to the score pane.
    void OnControllerDisplay(UINT nID);
    void OnControllerKind(UINT nID);
    // Radio on the display shown; the kind checked while its controllers
    // are shown.
    void OnUpdateControllerDisplay(CCmdUI* pCmdUI);
    void OnUpdateControllerKind(CCmdUI* pCmdUI);
    // Reset (32991 velocity, 32992 tempo) or normalise (33140-33143
    // velocity, 33144-33147 tempo) the controllers under the wait cursor.
    void OnControllerValues(UINT nID);

    // ---- display options and the scan view window
    // (Orvella4ViewDisplay.cpp) ----
    // The score's view modes: 0 horizontal, 1 vertical, 2 facing, 3 long.
    static constexpr int kViewHorizontal = 0;
    static constexpr int kViewVertical = 1;
    static constexpr int kViewFacing = 2;
    static constexpr int kViewLong = 3;
    void OnViewHorizontal();
    void OnViewVertical();
    void OnViewFacing();
    void OnViewLong();
    void OnUpdateViewMode(CCmdUI* pCmdUI);
    // Document setting 8240 by 63580-63585; radio on the one in force.
    void OnPartNames(UINT nID);
    void OnUpdatePartNames(CCmdUI* pCmdUI);
    // Measure numbers off (the style kept in value 8299) or back on.
    void OnMeasureNumbers();
    void OnUpdateMeasureNumbers(CCmdUI* pCmdUI);
    void OnShowLyrics();
    void OnHideLyrics();
    void OnUpdateLyrics(CCmdUI* pCmdUI);
    // Application settings 65 and 66, document setting 8252, flipped.
    void OnShowActiveStaff();
    void OnUpdateShowActiveStaff(CCmdUI* pCmdUI);
    void OnShowMargins();
    void OnUpdateShowMargins(CCmdUI* pCmdUI);
    void OnShowErrorMeasures();
    void OnUpdateShowErrorMeasures(CCmdUI* pCmdUI);
    // Document setting 8321 flipped; every column's timing again.
    void OnPlayAsWritten();
    void OnUpdatePlayAsWritten(CCmdUI* pCmdUI);
    // 285-287 set the scan view window's zoom (opening it when hidden),
    // 288 shows or hides it; the image pane with both panes shown hands
    // the command to the score pane.
    void OnScanViewWindow(UINT nID);
    void OnUpdateScanViewWindow(CCmdUI* pCmdUI);
    // 64776 the page image, 64777 the score as the window's source.
    void OnZoomWindowSource(UINT nID);
    void OnUpdateZoomWindowSource(CCmdUI* pCmdUI);
    // Set by long view when it opened the scan view window itself.
    bool GetReshowScanWindow() const { return m_bReshowScanWindow; }
    // The program's scan view window; none without the main frame.
    static CZoomWnd* GetScanViewWindow();

    // ---- the scan view window's content (Orvella4ViewScanWindow.cpp) ----
    // After a mouse move the controller received: a shown scan view window
    // that tracks the mouse takes this view as its owner and shows the
    // place under the client point, in the score or in its page image.
    void FeedScanViewWindow(CPoint clientPoint);
    // Draws the scan view window's content; FALSE, drawing nothing, while
    // this view holds the mouse capture, without a device context, with
    // the window hidden or without a controller.
    BOOL OnDrawZoomWindow(CDC* pDC);
    void DrawScanView(CDC* pDC, int nContextValue) override;
    // The page image of the part the window shows.
    int GetScanImageIndex() const { return m_nScanImageIndex; }

    // ---- dialogs (Orvella4ViewDialogs.cpp) ----
    static constexpr UINT kCommandAutomaticDrumTrack = 33174;
    static constexpr UINT kCommandFormatScore = 32947;
    static constexpr UINT kCommandPercussionMap = 22446;
    // The text-style dialog with the controller's recorder; then the
    // changed pages drawn, the score laid out, the view repainted.
    void OnTextStyles();
    // The Go To dialog through the controller, then all views.
    void OnGoTo();
    // The image pane hands these to the score pane.
    void OnTranspose();
    void OnPartLinking();
    void OnSpacing();
    // Runs the re-link parts or the spacing dialog with the controller's
    // dialog flags set meanwhile, then updates every view.
    void RunScoreWalkingDialog(bool spacing);
    static constexpr UINT kCommandSystemManager = 32819;
    // The System Manager on the current part, started on the whole part
    // ("Super") or on the current line; afterwards the score is laid out
    // again and every view updated. The image pane hands it to the score
    // pane.
    void OnSystemManager();
    void RunSystemManager(bool startOnSuper);
    // The staff dialog of the staff at the last button point; 33225 opens
    // it with the percussion preset.
    void OnStaffProperties(UINT nID);
    // The automatic drum track dialog through the controller; the other
    // views of the document are updated, not this one.
    void OnAutomaticDrumTrack();
    // The format-score dialog through the controller; a score that no
    // longer follows its scanned layout opens the scan view window.
    void OnFormatScore();
    // The document's preferences; then every part numbers its measures
    // from the starting number again.
    void OnDocumentPreferences();
    // The "Score Properties" menu at the cursor.
    void OnScoreProperties();
    // The Associate Image Files dialog over the score's pages; on OK the
    // changed rows go into the score, the panes split when it has page
    // images, and the views learn of changed page images.
    void OnAssociateImages();
    // One row per page of every part, in order, with its page image.
    static void FillImageAssociations(const CScore& score, CImgList& associations);
    // The Image Info dialog of the current page's image; enabled when the
    // page has one.
    void OnImageInfo();
    void OnUpdateImageInfo(CCmdUI* pCmdUI);

    // ---- printing and PDF (Orvella4ViewPrint.cpp) ----
    // The image pane hands the job to the score pane. With "Center music on
    // page" (application setting 52) on, the music is centred through
    // recorded steps for the job and the document's history put back after
    // it. FALSE when nothing was printed.
    BOOL OnFilePrint() override;
    // Save as PDF: every page into the file the "Save as" dialog names,
    // without the print dialog; a cancelled name writes nothing.
    void OnFileSavePdf();
    // Enabled while the document's MIDI model does not play; without a
    // model, while the view has a document.
    void OnUpdateFileSavePdf(CCmdUI* pCmdUI);
    // True only while Save as PDF runs the print path.
    bool IsPrintToPdf() const { return m_bPrintToPdf; }
    // The "Save as" dialog with the PDF filter alone, proposing the
    // document's name with ".pdf"; empty when cancelled.
    std::string GetPdfFileName();
    BOOL IsPrintToFile() override { return IsPrintToPdf() ? TRUE : FALSE; }
    std::string GetPrintFileName() override { return GetPdfFileName(); }
    // The pages of the score; the paper of the current part's page
    // template, full page, margins 0, 7200 dots per inch; then the print
    // dialog, or with Save as PDF the file name.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    // The hand tool alone while the job runs (no selection or insertion
    // marks), the score laid out, the print drawing context made.
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    // The score's page of the current page number, as it prints.
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    // The drawing context goes, the editing modes come back, the score is
    // laid out again.
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    // The printer resolution a job asks for, dots per inch.
    static constexpr int kPrintDotsPerInch = 7200;

    // ---- print preview and page setup (Orvella4ViewPreview.cpp) ----
    // The score pane alone, maximised, at 50 %, horizontal view mode and the
    // hand tool; what it was is recorded. The image pane records an empty
    // state of its own and hands the command on.
    void OnFilePrintPreview() override;
    // Enabled while the view shows no preview.
    void OnUpdateFilePrintPreview(CCmdUI* pCmdUI);
    // Leaves the preview: splitter, view mode, zoom of both panes, editing
    // modes and scroll positions as recorded; the scan view window opens
    // again when the preview's page setup asked for it.
    void OnMainView();
    // The preview, then the page-setup dialog; leaves the preview when the
    // dialog asks for it.
    void OnPageSetup();
    // The page setup in the preview, with the dialog or (nonInteractive)
    // with the stored page setup: the centring of the document's print and
    // export steps. Whether the preview was left.
    bool PageSetupFromPreview(bool bNonInteractive);
    // Copies the score's scanned-layout flag before a dialog or a click may
    // clear it.
    void SaveScannedLayoutFlag();
    // When the copied flag was set and the score's is clear now (the pages
    // no longer follow the scanned ones): outside the preview the scan view
    // window opens; in the preview it opens when the preview is left, and
    // with bResetSplitter the image pane is collapsed then.
    void CheckScannedLayout(bool bResetSplitter);

    // ---- saving and export (Orvella4ViewExport.cpp) ----
    // An open in-place text edit is committed, then the document saves.
    void OnFileSave();
    void OnFileSaveAs();
    // The score as MusicXML under the name the "Save as" dialog gives.
    void OnFileExportMusicXml();
    // The performance rendered into a temporary audio file (the first
    // software device holding a player, else the synthesizer's file
    // writer), then encoded into the MP3 file the "Save as" dialog names.
    void OnFileSaveMp3();
    // The document's path with the extension of its file-name part
    // replaced (or appended); for a document without a path its default
    // name with the extension.
    CString ProposeFileName(const char* extension);

    // ---- command table (Orvella4ViewCommandTable.cpp) ----
    // The view's entries, tested on "the active view is a score view", and
    // the second reaction of the single-letter key commands, which shows
    // the tool box's score-editing tab.
    static void RegisterCommands(ICommandActions& actions);
    // Connects the second reaction; the ids without an action are skipped.
    static void ConnectKeyCommandTabs(ICommandActions& actions);
    // The main frame's tool box shows its score-editing tab.
    static void ShowScoreEditingTab();

    // ---- IScoreContextView (Orvella4ViewContext.cpp) ----
    CWnd* GetContextWindow() override { return this; }
    CRect GetContextClientRect() const override;
    CPoint GetContextScrollPosition() const override;
    void ScrollContextTo(CPoint point, int mode, bool companion) override;
    void InvalidateContext(const CRect* rect) override;
    void StartContextTimer(UINT id, UINT milliseconds) override;
    void StopContextTimer(UINT id) override;
    CDC* AcquirePainter() override;
    void ReleasePainter(CDC* dc) override;
    // The image pane's page images are not drawn yet: false.
    bool IsPreviewShown() const override { return m_pPreview != nullptr; }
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
    // "Fit to page" of the format and page-setup dialogs: the controller's
    // page setup and format score applied without their dialogs.
    void FormatScoreFromPageSetup() override;
    // The drum-track dialog's new-document results: 2125 hands the pattern
    // to the application and opens a drum-pattern MIDI document from the
    // first template; 2126 runs File > New for a drum score.
    void OpenDrumPatternDocument(int result, const CDrumData& pattern) override;

private:
    // The rulers' view of this view: its page geometry and scrolling.
    class CRulerSite : public IRulerView {
    public:
        explicit CRulerSite(COrvella4View& view) : m_view(view) {}
        CPoint GetPageOrigin() const override;
        CPoint GetScrollPosition() const override;
        CSize GetPageSize() const override;
        double GetZoom() const override;
        double GetRulerUnitPixels() const override;
        CSize GetRulerClientSize() const override;
        void OnRulerMarkerMoved(int nMarkerID, int nPosition) override;
        void RepaintRulers() override;

    private:
        COrvella4View& m_view;
    };

    // The retrieved document was shown: asks whether to save it under a new
    // name, then offers the next recovery file.
    void AskToSaveRetrieved(COrvella4Doc& document);
    // The page area (the client less the ruler strips), view units.
    CRect GetPageArea() const;
    // The first tick after the document is shown and ready: the retrieved
    // file's question or the after-recognition steps, then the console.
    void OnDocumentShownTick(COrvella4Doc* document);
    // Once per recognised document: the summary, unifying the signatures
    // and Save As, as the application settings ask.
    void RunAfterRecognitionSteps(COrvella4Doc& document);
    // The System Report of the document's recognition; with "Open Image
    // Editor" the parts' page images open as image documents (a file named
    // twice in a row once). A ticked "Do no show" box turns the report off
    // for later recognitions. The dialog's result.
    int ShowSystemReport(COrvella4Doc& document);
    // The MIDI console at the top-right corner of the screen's work area.
    void ShowConsoleAtTopRight();
    // Fits the scroll sizes to the controller's pages.
    void UpdateScrollSizes();
    // Hint 1: the played note's chunk (and the chunks tied after it) lit
    // or put out; a note coming on is scrolled into view.
    void ShowPlayHighlight(const CObject* pHint);
    // The score pane, or the hand or zoom tool: the mouse reaches the
    // controller.
    bool MouseReachesContext() const;
    // The ruler strip under the client point: the top ruler, the left one,
    // or none.
    CViewRuler* RulerAt(CPoint clientPoint);
    // The ruler whose marker is dragged, or none.
    CViewRuler* DraggedRuler();
    // The hand tool drags the pages by the mouse's move.
    void DragWithHand(CPoint point);
    // The scroll code repeated in the other pane, guarded against coming
    // back; horizontal or vertical.
    void MirrorScroll(bool bHorz, UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    // Shift pressed: the palette keeps its tools and works in the temporary
    // Nudge mode, unless that cannot be.
    void BeginTemporaryNudge();
    // An editing mode's command, then the palette state and all views.
    void SwitchMode(DWORD dwMode);
    // A mode command ends: palette state, then all views.
    void FinishModeCommand();
    // The Paste commands: paste mode or paste-replace mode on.
    void StartPaste(DWORD dwMode);
    // The check and enable state of the tool's command; the id past the
    // tool table is disabled.
    void UpdateToolCommand(CCmdUI* pCmdUI, UINT nID);
    // Whether the main frame's symbol selector is shown.
    static bool IsPaletteSelectorVisible();
    // Undo (or redo) one step and bring the views up to date.
    void StepHistory(bool bUndo);
    // A page follows the current one in its part.
    bool HasNextPage();
    // After a page step: the views update and both panes scroll to the
    // current page's top-left corner.
    void ShowCurrentPage();
    // Scrolls by one vertical scroll code.
    void ScrollVertically(UINT nSBCode);

    // What print preview changed, recorded when it starts.
    struct SPreviewState {
        int splitterPos = 0;
        double zoom = 0.0;
        int viewMode = 0;
        DWORD modeFlags = 0;
        UINT checkedTool = 0;
        int scrollX = 0;
        int scrollY = 0;
        bool reshowScanWindow = false;
    };
    // The preview's record, made when none is there.
    SPreviewState& MakePreviewState();
    // The score pane's part of entering the preview.
    void EnterPreview();
    // The controller's page setup; whether the preview is to be left.
    bool RunContextPageSetup(bool bNonInteractive);
    // The scan view window opens (command 288).
    void OpenScanViewWindow();
    // A system after (or before) the current one; the score laid out again.
    void InsertSystem(bool after);
    // The score takes the view mode; long view may open the scan view
    // window, the others close the one it opened.
    void SetViewMode(int mode);
    // The pane state of the view's splitter; both panes without one.
    int GetSplitterPaneState();
    // A document setting (option set) of the view's document takes the
    // value; all views are updated.
    void SetDocumentOption(UINT nID, int value);
    // Document setting 8247: 0 shows and prints the lyrics, 1 does not; the
    // score is laid out again.
    void SetLyrics(int appearance);
    // The print path of CView, with the music centred around it when the
    // setting asks for it.
    BOOL PrintCentred();

    std::unique_ptr<ScoreContext> m_pContext;
    std::unique_ptr<SPreviewState> m_pPreview;
    // Exists between OnBeginPrinting and OnEndPrinting.
    std::unique_ptr<CScoreDrawContext> m_pPrintContext;
    DWORD m_dwSavedModeFlags = 0;
    bool m_bPrintToPdf = false;
    bool m_bSavedScannedLayout = false;
    int m_nPaneIndex = 0;
    int m_nPaneCount = 0;
    // The client point of the last button press; the hand tool moves it.
    CPoint m_ptLastButton;
    // Set while a scroll or wheel event is repeated in the other pane.
    bool m_bMirroring = false;
    // Long view opened the scan view window; another view mode closes it.
    bool m_bReshowScanWindow = false;
    // The part's page image the scan view window shows; -1 for none.
    int m_nScanImageIndex = 0;
    // The drum pattern banner, a child of the viewport; none until made.
    CDrumPatternBanner* m_pBanner = nullptr;
    CRulerSite m_rulerSite{*this};
    CViewRuler m_rulerTop{false};
    CViewRuler m_rulerLeft{true};
    // Deferred calls hold a weak reference made from this owner, which
    // deletes nothing: the window tree owns the view.
    std::shared_ptr<COrvella4View> m_pSelf;
};

} // namespace ov
