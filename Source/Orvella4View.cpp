#include "Orvella4View.h"

#include "AutosaveState.h"
#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/NotImplemented.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "Orvella4Doc.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Score.h"

namespace ov {

IMPLEMENT_DYNCREATE(COrvella4View, CScrollView)

namespace {

// Layout units (1/360 mm) per inch, and the screen's pixels per inch: the
// zoom of 100 % maps 100 layout units to 96 / 9144 x 100 device pixels.
constexpr double kLayoutUnitsPerInch = 9144.0;
constexpr double kScreenDotsPerInch = 96.0;
constexpr int kZoomPercent = 100;
// The desk's margin right of and below the last page, device pixels.
constexpr int kDeskMargin = 40;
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
        m_pContext->SetZoom(kScreenDotsPerInch * kZoomPercent / kLayoutUnitsPerInch);
    }
    if (m_pContext != nullptr) {
        m_pContext->RefreshIfStale();
        UpdateScrollSizes();
    }
    CScrollView::OnUpdate(pSender, lHint, pHint);
}

void COrvella4View::UpdateScrollSizes()
{
    const CSize extent = m_pContext->GetTotalExtent();
    SetScrollSizes(MM_TEXT, CSize(extent.cx + kDeskMargin, extent.cy + kDeskMargin));
}

void COrvella4View::OnDraw(CDC* pDC)
{
    CRect clip;
    GetClientRect(&clip);
    clip.OffsetRect(GetDeviceScrollPosition());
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
    if (CScrollView::OnCreate(lpCreateStruct) == -1)
        return -1;
    SetTimer(kTimerDocumentShown, kDocumentShownMilliseconds);
    return 0;
}

void COrvella4View::OnInitialUpdate()
{
    CScrollView::OnInitialUpdate();
    SetTimer(COrvella4Doc::kMinuteTimer, kMinuteMilliseconds);
}

void COrvella4View::OnTimer(UINT_PTR nIDEvent)
{
    COrvella4Doc* document = GetScoreDocument();
    if (nIDEvent == kTimerDocumentShown) {
        if (!IsWindowVisible() || document == nullptr || !document->IsReady())
            return;
        KillTimer(kTimerDocumentShown);
        if (document->IsRetrieved())
            AskToSaveRetrieved(*document);
        return;
    }
    if (m_pContext != nullptr)
        m_pContext->OnTimer(static_cast<UINT>(nIDEvent));
    if (document != nullptr)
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

void COrvella4View::ScrollContextTo(CPoint point, int mode, bool /*companion*/)
{
    // Any other mode scrolls only when the point is out of sight.
    if (mode != kScrollToTopLeft) {
        CRect visible = GetContextClientRect();
        visible.OffsetRect(GetDeviceScrollPosition());
        if (visible.PtInRect(point))
            return;
    }
    ScrollToDevicePosition(point);
}

void COrvella4View::InvalidateContext(const CRect* rect)
{
    if (rect == nullptr) {
        Invalidate(FALSE);
        return;
    }
    CRect client = *rect;
    const CPoint scroll = GetDeviceScrollPosition();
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

int COrvella4View::GetZoomPercent() const
{
    return kZoomPercent;
}

void COrvella4View::ZoomContextTo(const CRect&)
{
    NotImplementedWarn("COrvella4View::ZoomContextTo: zooming the score view to a rectangle", __FILE__, __LINE__);
}

void COrvella4View::PostContextCommand(UINT id)
{
    PostMessage(WM_COMMAND, id);
}

} // namespace ov
