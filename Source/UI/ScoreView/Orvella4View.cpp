// COrvella4View: its life, updates, painting and timers.

#include "UI/ScoreView/Orvella4View.h"

#include "Document/AutosaveState.h"
#include "MIDI/Dialogs/MidiPlayRangeDialog.h"
#include "MIDI/Playback/PlayHighlight.h"
#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Controls/SplitterWnd.h"
#include "Mac/MacMFC/Frames/FrameWnd.h"
#include "Mac/MacMFC/Frames/StatusBarMac.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "Orvella4.h"
#include "Document/Orvella4Doc.h"
#include "QtKit/Console/MiniConsoleHost.h"
#include "QtKit/Console/OVMiniConsole.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "UI/EmfSplitter.h"
#include "UI/TaskDlg.h"
#include "QtKit/LambdaEventFilter.h"
#include "Recognition/dialogs/SummaryAfterRecogDlg.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"
#include "UI/DrumPatternBanner.h"

#include <QtCore/QEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>

#include <vector>

#include <utility>

namespace ov {

IMPLEMENT_DYNCREATE(COrvella4View, CScrollZoomView)

namespace {

// Layout units (1/360 mm) per inch, and the screen's pixels per inch: a new
// view shows the score at its true size, 96 / 9144 x 100 device pixels per
// 100 layout units.
constexpr double kLayoutUnitsPerInch = 9144.0;
constexpr double kScreenDotsPerInch = 96.0;
// This comes to about 1.05: an inch of 9144 units at 1.05 pixels per 100 units gives 96 pixels.
constexpr double kTrueSizeZoom = kScreenDotsPerInch * 100.0 / kLayoutUnitsPerInch;
// One line of scrolling, pixels per unit of zoom.
constexpr double kLineLayoutUnits = 36.0;
// "This is a retrieved file.\nYou should probably save it with a new name
// and compare it to the original source ENF file.\nGo ahead and Save?"
constexpr UINT kRetrievedFileQuestion = 50036;
// The status bar's pane widths, pixels.
constexpr std::pair<int, int> kPaneWidths[] = {{1, 70}, {2, 100}, {3, 200}, {4, 30}, {5, 30},
                                               {6, 30}, {7, 30},  {8, 30},  {9, 35}};
// Application settings read after the document is shown.
constexpr UINT kSettingConsoleAtTopRight = 83;
constexpr UINT kSettingRecognitionSummary = 8249;
constexpr UINT kSettingSaveAfterRecognition = 8250;
constexpr UINT kSettingUnifyAfterRecognition = 530;
constexpr UINT kCommandUnifySignatures = 32853;
constexpr UINT kCommandFileSaveAs = 57604;
// The document kind of SetEditorModeForDocument: a score view.
constexpr int kDocumentKindScore = 1;
// "Please Wait..."
constexpr UINT kPleaseWaitText = 63056;

// The play-range dialog shows the active document's measures, which an
// update may have changed.
void FollowPlayRange(COrvella4Doc* document)
{
    // Updates also reach views whose document is in the background. Such a document must not
    // replace the measures in the dialog, so the model is passed on only if the active frame shows
    // this document.
    auto* mainFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    CFrameWnd* activeFrame = mainFrame != nullptr ? mainFrame->GetActiveFrame() : nullptr;
    if (document != nullptr && activeFrame != nullptr && activeFrame->GetActiveDocument() == document)
        CMidiPlayRangeDialog::ShowModel(document->GetMidiModel());
}

} // namespace

// The self reference has a deleter that does nothing: it does not own the view, and exists so that
// deferred calls can find out whether the view is still alive.
COrvella4View::COrvella4View() : m_pSelf(this, [](COrvella4View*) {})
{
    m_nTopMargin = kRulerStrip;
    m_nLeftMargin = kRulerStrip;
    m_rulerTop.SetView(&m_rulerSite);
    m_rulerLeft.SetView(&m_rulerSite);
}

// The controller goes before the view it calls back; pending deferred calls
// find the self reference expired.
COrvella4View::~COrvella4View()
{
    m_pContext.reset();
    m_pSelf.reset();
}

// Gives null when the view has no document or one of another class, so callers test the result
// before using it.
COrvella4Doc* COrvella4View::GetScoreDocument() const
{
    return dynamic_cast<COrvella4Doc*>(GetDocument());
}

int COrvella4View::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CScrollZoomView::OnCreate(lpCreateStruct) == -1)
        return -1;
    // This timer repeats until OnDocumentShownTick finds the window visible and the document
    // ready; the steps that follow opening a document start from there.
    SetTimer(kTimerDocumentShown, kDocumentShownMilliseconds);
    if (CStatusBarMac* bar = GetStatusBar()) {
        for (const auto& [pane, width] : kPaneWidths)
            bar->SetPaneWidth(pane, width);
    }
    if (QWidget* widget = GetSafeHwnd()) {
        auto* filter = new LambdaEventFilter(widget);
        // Qt sends ShortcutOverride before it matches a key to a shortcut, which gives the view
        // the chance to claim the key for itself.
        filter->AddHandler(QEvent::ShortcutOverride,
                           [this](QObject* watched, QEvent* event) { return FilterShortcutOverride(watched, event); });
        widget->installEventFilter(filter);
    }
    return 0;
}

void COrvella4View::OnInitialUpdate()
{
    CScrollZoomView::OnInitialUpdate();
    // The controller is made in OnUpdate; if there is none by now, no part is found and the banner
    // stays away. The image pane does not show it either.
    const CPart* part = m_pContext != nullptr && !IsImagePane() ? m_pContext->GetPart() : nullptr;
    const CSystemManager* grid = part != nullptr ? part->GetSystemManager() : nullptr;
    // The banner belongs to a part with exactly one staff, and that a percussion staff. The count
    // is tested before GetStaff(0), so a part without staves is not asked for its first one.
    if (grid != nullptr && grid->GetStaffCount() == 1 && grid->GetStaff(0)->IsPercussion()) {
        if (CDrumPatternBanner* banner = ShowDrumPatternBanner())
            banner->show();
    }
    SetTimer(kTimerMinute, kMinuteMilliseconds);
}

// Makes the banner on the first call and returns the same one afterwards. Gives null when the
// window is not a scroll area, since the banner is placed in the viewport.
CDrumPatternBanner* COrvella4View::ShowDrumPatternBanner()
{
    if (m_pBanner != nullptr)
        return m_pBanner;
    auto* area = qobject_cast<QAbstractScrollArea*>(GetSafeHwnd());
    if (area == nullptr)
        return nullptr;
    QWidget* viewport = area->viewport();
    m_pBanner = new CDrumPatternBanner(viewport);
    CDrumPatternBanner::BindButtonToAction(*m_pBanner->GetOpenMapButton(), CDrumPatternBanner::kCommandOpenMap);
    CDrumPatternBanner::BindButtonToAction(*m_pBanner->GetSavePatternButton(),
                                           CDrumPatternBanner::kCommandSavePattern);
    // A Qt widget takes one layout, so this must run once per viewport; the early return for an
    // existing banner sees to that.
    auto* layout = new QVBoxLayout(viewport);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pBanner, 0);
    // The expanding spacer takes the height that is left over, which keeps the banner at the top
    // of the viewport.
    layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Expanding));
    return m_pBanner;
}

// Makes the controller when the document first has a score, brings a stale layout up to date, then
// acts on the hint. Until there is a controller, the base class handles the update alone.
void COrvella4View::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    COrvella4Doc* document = GetScoreDocument();
    if (m_pContext == nullptr && document != nullptr && document->GetScore() != nullptr) {
        m_pContext = std::make_unique<ScoreContext>(document->GetScore(), document->GetRecorder(), this);
        // A zoom of 0 or less means none has been set yet. The base's SetZoom is called because
        // the view's own one calls UpdateAllViews, which would lead back into this method.
        if (GetZoom() <= 0.0)
            CScrollZoomView::SetZoom(kTrueSizeZoom);
        m_pContext->SetZoom(GetZoom());
    }
    if (m_pContext == nullptr) {
        CScrollZoomView::OnUpdate(pSender, lHint, pHint);
        return;
    }
    // A layout the controller cannot follow leaves the status bar and the
    // scroll sizes as they were.
    if (m_pContext->IsStale() && !m_pContext->Refresh())
        return;
    switch (lHint) {
    case kHintPlain:
        WriteStatusPanes();
        RefreshRulers();
        UpdateScrollSizes();
        CScrollZoomView::OnUpdate(pSender, lHint, pHint);
        if (ICommandActions* actions = AfxGetCommandActions())
            actions->UpdateAllActions();
        FollowPlayRange(document);
        break;
    case kHintPlayHighlight:
        if (!IsImagePane())
            ShowPlayHighlight(pHint);
        break;
    case kHintPageImages:
        m_pContext->ResetPageBitmaps();
        Invalidate(FALSE);
        break;
    case kHintPages:
        m_pContext->Invalidate();
        m_pContext->RefreshIfStale();
        break;
    default:
        break;
    }
}

// Switches the highlight of a played note on or off for its whole tie chain and, when switching
// on, scrolls to the note. The caller has already made sure that the controller exists.
void COrvella4View::ShowPlayHighlight(const CObject* pHint)
{
    const auto* highlight = dynamic_cast<const CPlayHighlight*>(pHint);
    CChunk* note = highlight != nullptr ? highlight->GetScoreNote() : nullptr;
    if (note == nullptr)
        return;
    // The refresh may give the note its hit area. It can still be null afterwards, so the code
    // below tests it again before each use.
    if (note->GetHitArea() == nullptr)
        m_pContext->Refresh();
    // The view follows the music only when a note lights up; scrolling as notes go out would pull
    // it back to what has already sounded.
    if (highlight->IsOn() && note->GetHitArea() != nullptr) {
        CRect client;
        GetClientRect(&client);
        m_pContext->ScrollToPlayedBox(note->GetHitArea(), true, client, true);
    }
    // The note's chunk lights up itself, not the stem and column that own
    // it (they draw no head); a tied note sounds as one, so every piece of
    // its tie chain does, from the first.
    CChunk* first = note;
    // Walks back to the start of the tie. With A, B and C tied and B reported, first becomes A,
    // and the next loop draws A, B and C. Both loops stop at a null link, so a tie chain must not
    // form a ring.
    for (auto* head = dynamic_cast<CNoteChunk*>(note); head != nullptr && head->GetTiedFrom() != nullptr;)
        first = head = head->GetTiedFrom();
    for (CChunk* chunk = first; chunk != nullptr;) {
        if (chunk->GetHitArea() != nullptr)
            m_pContext->DrawBoxState(chunk->GetHitArea(), highlight->IsOn(), false);
        // A chunk that is not a CNoteChunk has no ties, so the loop ends after drawing it.
        const auto* tied = dynamic_cast<const CNoteChunk*>(chunk);
        chunk = tied != nullptr ? tied->GetTiedTo() : nullptr;
    }
    Invalidate(FALSE);
}

// Needs the controller; both callers have tested it. The range is a quarter of the window larger
// than the pages: a window of 800 by 600 adds 200 and 150 pixels.
void COrvella4View::UpdateScrollSizes()
{
    const CSize extent = m_pContext->GetTotalExtent();
    CRect client;
    GetClientRect(&client);
    // Truncated to whole pixels: at the true-size zoom of about 1.05, a line is 37 pixels.
    const int line = static_cast<int>(GetZoom() * kLineLayoutUnits);
    SetScrollSizes(CSize(extent.cx + client.Width() / 4, extent.cy + client.Height() / 4), CSize(line, line));
}

// Paints the desk, then the pages, then the rulers. The rulers come last because the scrolled
// pages can reach under their strips.
void COrvella4View::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    // Scrolling shifts the origin of the pages alone: at scroll.x = 100 it lies 100 pixels left of
    // the strip's edge, while the rulers are drawn from 0, 0.
    const CPoint scroll = GetContextScrollPosition();
    pDC->SetViewportOrg(0, 0);
    pDC->FillSolidRect(&client, kDeskColour);
    if (m_pContext == nullptr)
        return;
    if (IsDocumentBusy()) {
        CString wait;
        wait.LoadString(kPleaseWaitText);
        pDC->TextOutString(0, 0, wait);
        // A busy document is not painted. This timer asks again until the document is free, and
        // OnTimer then invalidates the view so that the score replaces the text.
        SetTimer(kTimerBusy, kBusyMilliseconds);
        return;
    }
    // The pages in view units: the strips of the rulers do not scroll.
    pDC->SetViewportOrg(kRulerStrip - scroll.x, kRulerStrip - scroll.y);
    const CRect clip = GetPageArea();
    // Taken before Paint, which may lay the pages out again; the comparison afterwards shows
    // whether it did.
    const int layoutRevision = m_pContext->GetLayoutRevision();
    m_pContext->Paint(pDC, clip);
    // The pages were laid out anew meanwhile: the desk follows their size.
    if (m_pContext->GetLayoutRevision() != layoutRevision)
        UpdateScrollSizes();

    const int saved = pDC->SaveDC();
    pDC->SetViewportOrg(0, 0);
    m_rulerTop.Draw(pDC);
    // Set again so that the left ruler does not depend on the origin the top ruler leaves behind.
    pDC->SetViewportOrg(0, 0);
    m_rulerLeft.Draw(pDC);
    pDC->RestoreDC(saved);
    pDC->SetViewportOrg(kRulerStrip - scroll.x, kRulerStrip - scroll.y);
}

// The busy and document-shown timers are dealt with here and go no further. Other ids, the caret's
// and the minute's among them, go on to the controller and, from the score pane, to the document.
void COrvella4View::OnTimer(UINT_PTR nIDEvent)
{
    COrvella4Doc* document = GetScoreDocument();
    if (nIDEvent == kTimerBusy) {
        if (IsDocumentBusy())
            return;
        KillTimer(kTimerBusy);
        Invalidate(FALSE);
        // The other pane may be showing the wait text as well, so it is repainted too.
        if (COrvella4View* other = GetOtherView())
            other->Invalidate(FALSE);
        return;
    }
    if (nIDEvent == kTimerDocumentShown) {
        OnDocumentShownTick(document);
        return;
    }
    if (nIDEvent == kTimerCaret)
        Invalidate(FALSE);
    if (m_pContext != nullptr)
        m_pContext->OnTimer(static_cast<UINT>(nIDEvent));
    // One minute of the window reaches the document once: the image pane
    // leaves it to the score pane, so that the autosave keeps its interval.
    if (document != nullptr && !IsImagePane())
        document->OnMinuteTick(static_cast<UINT>(nIDEvent));
}

void COrvella4View::OnDocumentShownTick(COrvella4Doc* document)
{
    CloseTaskWindow();
    // Returning here leaves the timer running, so the test is repeated at the next tick until the
    // document can be used.
    if (!IsWindowVisible() || document == nullptr || !document->IsReady())
        return;
    // Stopped before the steps below, because they can open modal dialogs. Their message loops go
    // on delivering timer ticks, which would start the same steps again.
    KillTimer(kTimerDocumentShown);
    // The score pane asks for the window.
    if (IsImagePane())
        return;
    // A retrieved file gets its own question instead of the steps after recognition.
    if (document->IsRetrieved())
        AskToSaveRetrieved(*document);
    else
        RunAfterRecognitionSteps(*document);
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    if (settings != nullptr && settings->GetOptionBool(kSettingConsoleAtTopRight) && AfxGetMainWnd() != nullptr)
        ShowConsoleAtTopRight();
}

void COrvella4View::RunAfterRecognitionSteps(COrvella4Doc& document)
{
    if (!document.IsRecognised() || document.IsAfterRecognitionDone())
        return;
    // Marked as done before the first dialog opens, so a second call during or after the dialogs
    // returns at the test above.
    document.SetAfterRecognitionDone();
    IPropertiesOwner* settings = GetAppPropertiesOwner();
    // Without a settings object every option counts as off, and none of the steps run.
    const auto Setting = [settings](UINT id) { return settings != nullptr && settings->GetOptionBool(id); };
    int report = 0;
    if (Setting(kSettingRecognitionSummary))
        report = ShowSystemReport(document);
    if (Setting(kSettingUnifyAfterRecognition)) {
        // Triggering the action runs the command the way its menu item would. If the action cannot
        // be found, the step is skipped.
        if (ICommandActions* actions = AfxGetCommandActions()) {
            if (QAction* action = actions->FindAction(kCommandUnifySignatures))
                action->trigger();
        }
    }
    // The user who went to fix the page images saves later.
    if (Setting(kSettingSaveAfterRecognition) && report != CSummaryAfterRecogDlg::kResultImageEditor)
        PostMessage(WM_COMMAND, kCommandFileSaveAs);
}

// Shows the recognition summary and, if the user chose the image editor, opens the page images.
// The dialog's result goes back to the caller, which uses it to decide whether to offer saving.
int COrvella4View::ShowSystemReport(COrvella4Doc& document)
{
    CSummaryAfterRecogDlg dialog;
    dialog.SetStatistics(document.GetRecognitionStatistics());
    const int result = static_cast<int>(dialog.DoModal());
    if (result == CSummaryAfterRecogDlg::kResultImageEditor && document.GetScore() != nullptr) {
        std::vector<CString> files;
        document.GetScore()->GetPageImageFiles(files);
        CString previous;
        for (const CString& file : files) {
            // Skips a name equal to the one just before it: a, a, b opens a and b. Only neighbours
            // are compared, so a, b, a asks for a twice.
            if (file != previous && AfxGetApp() != nullptr)
                AfxGetApp()->OpenDocumentFile(file);
            previous = file;
        }
    }
    // Clears the same setting that RunAfterRecognitionSteps reads, whichever way the dialog was
    // closed, so the summary stays away after later recognitions.
    if (dialog.m_nDoNotShow == 1) {
        if (IPropertiesOwner* settings = GetAppPropertiesOwner())
            settings->SetOptionBool(kSettingRecognitionSummary, false);
    }
    return result;
}

void COrvella4View::ShowConsoleAtTopRight()
{
    IMiniConsoleHost* host = GetMiniConsoleHost();
    COVMiniConsole* console = host != nullptr ? host->GetMiniConsole() : nullptr;
    if (console == nullptr)
        return;
    console->ShowAtDefaultPosition();
    QWidget* widget = console->GetSafeHwnd();
    QScreen* screen = widget != nullptr ? widget->screen() : nullptr;
    if (screen == nullptr)
        return;
    // The available geometry leaves out the menu bar and the Dock, so the console does not end up
    // beneath them.
    const QRect area = screen->availableGeometry();
    const QRect frame = widget->frameGeometry();
    // QRect::right() is left + width - 1, hence the + 1. On an area 1440 wide starting at 0, a
    // frame of 400 moves to 1439 - 400 + 1 = 1040 and covers pixels 1040 to 1439.
    widget->move(area.right() - frame.width() + 1, area.top());
}

void COrvella4View::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    // The splitter is null for a view outside one; the overlay flag is then false.
    auto* splitter = dynamic_cast<CEMFSplitter*>(GetParentSplitter(this, TRUE));
    if (auto* app = dynamic_cast<COrvella4App*>(AfxGetApp())) {
        if (bActivate)
            app->SetEditorModeForDocument(kDocumentKindScore,
                                          splitter != nullptr && splitter->GetLayoutMode() == CEMFSplitter::kOverlay);
        else
            app->SetEditorModeForDocument(0, false);
    }
    // Runs on activation and deactivation alike, so text still being edited is committed before
    // the focus changes hands.
    if (m_pContext != nullptr)
        m_pContext->CommitText(true);
    if (bActivate) {
        ShowVoiceColourButtons();
        // A null sender leaves no view out, so this one is updated along with the others.
        if (CDocument* document = GetDocument())
            document->UpdateAllViews(nullptr);
    }
    EnableStatusButtons(bActivate != FALSE);
    CScrollZoomView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void COrvella4View::OnClose()
{
    // Comes before the base class closes the window, while the controller can still take in the
    // text being edited.
    if (m_pContext != nullptr)
        m_pContext->CommitText(true);
    CScrollZoomView::OnClose();
}

void COrvella4View::AskToSaveRetrieved(COrvella4Doc& document)
{
    // Cleared before the question, so either answer settles it and the document is not asked about
    // again.
    document.ClearRetrieved();
    if (AfxMessageBox(kRetrievedFileQuestion, MB_YESNO) == IDYES)
        document.OnFileSaveAs();
    // Posted after both answers: saving under a new name does not replace the recovery offer.
    CAutosaveState::PostOfferRecovery();
}

void COrvella4View::OnDocumentIdle()
{
    if (m_pContext != nullptr)
        m_pContext->OnDocumentIdle();
}

CSize COrvella4View::GetPageSize() const
{
    return m_pContext != nullptr ? m_pContext->GetPageSize() : CSize(0, 0);
}

// Gives the same origin for any page number, converted from device pixels to layout units: at zoom
// 50, x = 200 becomes 400. The zoom test also keeps the division away from zero.
CPoint COrvella4View::GetPageOrigin(int) const
{
    if (m_pContext == nullptr || GetZoom() <= 0.0)
        return CPoint(0, 0);
    const CPoint device = m_pContext->GetPageTopLeft(true);
    return CPoint(static_cast<int>(static_cast<double>(device.x) * 100.0 / GetZoom()),
                  static_cast<int>(static_cast<double>(device.y) * 100.0 / GetZoom()));
}

void COrvella4View::SetZoom(double zoom)
{
    CScrollZoomView::SetZoom(zoom);
    // The controller gets the zoom read back from the base class, not the argument, so the two
    // agree even if the base keeps another value.
    if (m_pContext != nullptr)
        m_pContext->SetZoom(GetZoom());
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
    Invalidate(FALSE);
}

void COrvella4View::ZoomAt(double zoom, CPoint centre, int nMode, bool bLinked)
{
    // The linked flag stops the panes from calling each other without end: the first pane passes
    // false, so the other one zooms and returns.
    CScrollZoomView::ZoomAt(zoom, centre, nMode, bLinked);
    if (!bLinked)
        return;
    if (COrvella4View* other = GetOtherView())
        other->ZoomAt(zoom, centre, nMode, false);
}

void COrvella4View::ScrollToPoint(CPoint point, int nMode, bool bLinked)
{
    // Linked in the same way as ZoomAt: the other pane scrolls once and does not pass the call
    // back.
    CScrollZoomView::ScrollToPoint(point, nMode, bLinked);
    if (!bLinked)
        return;
    if (COrvella4View* other = GetOtherView())
        other->ScrollToPoint(point, nMode, false);
}

void COrvella4View::SetPane(int nIndex, int nCount)
{
    m_nPaneIndex = nIndex;
    m_nPaneCount = nCount;
}

// Does not return null: without a splitter or a second pane it gives the view itself, which
// callers must tell apart from a real neighbour.
CWnd* COrvella4View::GetOtherPane()
{
    CSplitterWnd* splitter = GetParentSplitter(this, TRUE);
    if (splitter == nullptr)
        return this;
    CWnd* first = splitter->GetPane(0, 0);
    // This view is not the first pane, so the first pane is the other one.
    if (first != this)
        return first != nullptr ? first : this;
    // Side by side the panes form one row of two columns, stacked one
    // column of two rows.
    CWnd* second = splitter->GetColumnCount() > 1 ? splitter->GetPane(0, 1) : splitter->GetPane(1, 0);
    return second != nullptr ? second : this;
}

// Gives null when the view stands alone or its neighbour is not a COrvella4View, so callers need
// just one test.
COrvella4View* COrvella4View::GetOtherView()
{
    auto* other = dynamic_cast<COrvella4View*>(GetOtherPane());
    return other != this ? other : nullptr;
}

} // namespace ov
