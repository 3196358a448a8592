#include "Orvella4View.h"

#include "AutosaveState.h"
#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/Controls/SplitterWnd.h"
#include "Mac/MacMFC/Frames/FrameWnd.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/NotImplemented.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "Orvella4Doc.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Pagging/SelectionRect.h"
#include "Score/Score.h"

#include <cmath>

namespace ov {

IMPLEMENT_DYNCREATE(COrvella4View, CScrollZoomView)

namespace {

// Layout units (1/360 mm) per inch, and the screen's pixels per inch: a new
// view shows the score at its true size, 96 / 9144 x 100 device pixels per
// 100 layout units.
constexpr double kLayoutUnitsPerInch = 9144.0;
constexpr double kScreenDotsPerInch = 96.0;
constexpr double kTrueSizeZoom = kScreenDotsPerInch * 100.0 / kLayoutUnitsPerInch;
// The desk's margin right of and below the last page, device pixels.
constexpr int kDeskMargin = 40;
// One line of scrolling, pixels per unit of zoom.
constexpr double kLineLayoutUnits = 36.0;
// "This is a retrieved file.\nYou should probably save it with a new name
// and compare it to the original source ENF file.\nGo ahead and Save?"
constexpr UINT kRetrievedFileQuestion = 50036;

} // namespace

COrvella4View::COrvella4View() = default;

// The controller goes before the view it calls back.
COrvella4View::~COrvella4View() = default;

COrvella4Doc* COrvella4View::GetScoreDocument() const
{
    return dynamic_cast<COrvella4Doc*>(GetDocument());
}

void COrvella4View::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    COrvella4Doc* document = GetScoreDocument();
    if (m_pContext == nullptr && document != nullptr && document->GetScore() != nullptr) {
        m_pContext = std::make_unique<ScoreContext>(document->GetScore(), document->GetRecorder(), this);
        if (GetZoom() <= 0.0)
            CScrollZoomView::SetZoom(kTrueSizeZoom);
        m_pContext->SetZoom(GetZoom());
    }
    if (m_pContext != nullptr) {
        m_pContext->RefreshIfStale();
        UpdateScrollSizes();
    }
    CScrollZoomView::OnUpdate(pSender, lHint, pHint);
}

void COrvella4View::UpdateScrollSizes()
{
    const CSize extent = m_pContext->GetTotalExtent();
    const int line = static_cast<int>(GetZoom() * kLineLayoutUnits);
    SetScrollSizes(CSize(extent.cx + kDeskMargin, extent.cy + kDeskMargin), CSize(line, line));
}

void COrvella4View::OnDraw(CDC* pDC)
{
    CRect clip;
    GetClientRect(&clip);
    clip.OffsetRect(GetContextScrollPosition());
    pDC->FillSolidRect(&clip, kDeskColour);
    if (m_pContext == nullptr)
        return;
    const int layoutRevision = m_pContext->GetLayoutRevision();
    m_pContext->Paint(pDC, clip);
    // The pages were laid out anew meanwhile: the desk follows their size.
    if (m_pContext->GetLayoutRevision() != layoutRevision)
        UpdateScrollSizes();
}

int COrvella4View::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CScrollZoomView::OnCreate(lpCreateStruct) == -1)
        return -1;
    SetTimer(kTimerDocumentShown, kDocumentShownMilliseconds);
    return 0;
}

void COrvella4View::OnInitialUpdate()
{
    CScrollZoomView::OnInitialUpdate();
    SetTimer(COrvella4Doc::kMinuteTimer, kMinuteMilliseconds);
}

void COrvella4View::OnTimer(UINT_PTR nIDEvent)
{
    COrvella4Doc* document = GetScoreDocument();
    if (nIDEvent == kTimerDocumentShown) {
        if (!IsWindowVisible() || document == nullptr || !document->IsReady())
            return;
        KillTimer(kTimerDocumentShown);
        // The score pane asks for the window.
        if (!IsImagePane() && document->IsRetrieved())
            AskToSaveRetrieved(*document);
        return;
    }
    if (m_pContext != nullptr)
        m_pContext->OnTimer(static_cast<UINT>(nIDEvent));
    // One minute of the window reaches the document once: the image pane
    // leaves it to the score pane, so that the autosave keeps its interval.
    if (document != nullptr && !IsImagePane())
        document->OnMinuteTick(static_cast<UINT>(nIDEvent));
}

void COrvella4View::AskToSaveRetrieved(COrvella4Doc& document)
{
    document.ClearRetrieved();
    if (AfxMessageBox(kRetrievedFileQuestion, MB_YESNO) == IDYES)
        document.OnFileSaveAs();
    CAutosaveState::PostOfferRecovery();
}

void COrvella4View::OnDocumentIdle()
{
    if (m_pContext != nullptr)
        m_pContext->OnDocumentIdle();
}

CRect COrvella4View::GetContextClientRect() const
{
    CRect client;
    GetClientRect(&client);
    return client;
}

void COrvella4View::ScrollContextTo(CPoint point, int mode, bool companion)
{
    if (companion) {
        auto* other = dynamic_cast<COrvella4View*>(GetOtherPane());
        if (other != nullptr && other != this)
            other->ScrollContextTo(point, mode, false);
    }
    // Any other mode scrolls only when the point is out of sight.
    if (mode != kScrollToTopLeft) {
        CRect visible = GetContextClientRect();
        visible.OffsetRect(GetContextScrollPosition());
        if (visible.PtInRect(point))
            return;
    }
    ScrollToPosition(point);
}

ScoreContext* COrvella4View::ActivateOtherView()
{
    auto* other = dynamic_cast<COrvella4View*>(GetOtherPane());
    auto* frame = dynamic_cast<CFrameWnd*>(GetParentFrame());
    if (other == nullptr || other == this || frame == nullptr)
        return nullptr;
    frame->SetActiveView(other, TRUE);
    return other->GetContext();
}

void COrvella4View::InvalidateContext(const CRect* rect)
{
    if (rect == nullptr) {
        Invalidate(FALSE);
        return;
    }
    CRect client = *rect;
    const CPoint scroll = GetContextScrollPosition();
    client.OffsetRect(-scroll.x, -scroll.y);
    InvalidateRect(&client, FALSE);
}

void COrvella4View::StartContextTimer(UINT id, UINT milliseconds)
{
    SetTimer(id, milliseconds);
}

void COrvella4View::StopContextTimer(UINT id)
{
    KillTimer(id);
}

CDC* COrvella4View::AcquirePainter()
{
    CDC* dc = GetDC();
    if (dc != nullptr)
        OnPrepareDC(dc);
    return dc;
}

void COrvella4View::ReleasePainter(CDC* dc)
{
    ReleaseDC(dc);
}

bool COrvella4View::IsDocumentBusy() const
{
    const COrvella4Doc* document = GetScoreDocument();
    return document != nullptr && document->IsRunningTask();
}

bool COrvella4View::IsPlaying() const
{
    // Without a MIDI model nothing plays.
    return false;
}

void COrvella4View::RepaintAllViews()
{
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
}

void COrvella4View::ShowPointerPosition(CPoint)
{
    NotImplementedWarn("COrvella4View::ShowPointerPosition: the status bar", __FILE__, __LINE__);
}

int COrvella4View::GetContextZoomPercent() const
{
    return static_cast<int>(std::ceil(GetZoomPercent()));
}

void COrvella4View::ZoomContextTo(const CRect& rect)
{
    if (GetZoom() <= 0.0)
        return;
    const auto Model = [this](int pixels) { return static_cast<int>(static_cast<double>(pixels) * 100.0 / GetZoom()); };
    CSelectionRect band;
    band.Init(CViewPoint{rect.TopLeft(), CPoint(Model(rect.left), Model(rect.top))});
    band.Update(CViewPoint{CPoint(rect.right, rect.bottom), CPoint(Model(rect.right), Model(rect.bottom))});
    ZoomToRect(band, kZoomCentred);
}

CPoint COrvella4View::GetContextScrollPosition() const
{
    const CSize position = GetScrollPosition();
    return CPoint(position.cx, position.cy);
}

CSize COrvella4View::GetPageSize() const
{
    return m_pContext != nullptr ? m_pContext->GetPageSize() : CSize(0, 0);
}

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
    if (m_pContext != nullptr)
        m_pContext->SetZoom(GetZoom());
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
    Invalidate(FALSE);
}

void COrvella4View::SetPane(int nIndex, int nCount)
{
    m_nPaneIndex = nIndex;
    m_nPaneCount = nCount;
}

CWnd* COrvella4View::GetOtherPane()
{
    CSplitterWnd* splitter = GetParentSplitter(this, TRUE);
    if (splitter == nullptr)
        return this;
    CWnd* first = splitter->GetPane(0, 0);
    if (first != this)
        return first != nullptr ? first : this;
    // Side by side the panes form one row of two columns, stacked one
    // column of two rows.
    CWnd* second = splitter->GetColumnCount() > 1 ? splitter->GetPane(0, 1) : splitter->GetPane(1, 0);
    return second != nullptr ? second : this;
}

void COrvella4View::PostContextCommand(UINT id)
{
    PostMessage(WM_COMMAND, id);
}

} // namespace ov
