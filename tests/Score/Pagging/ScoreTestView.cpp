/*
 * Puts a score context into a working scroll view and passes traffic both ways. Mouse events go in
 * with their points shifted by the scroll position, and the context's requests come back as log
 * entries, scrolling or repaints. Open has to run first, since it creates the context that the
 * event handlers check for, and Close ends the view's life. Drawing takes two paths: OnDraw serves
 * paint events, while AcquirePainter and ReleasePainter bracket drawing into the m_screen image.
 */
#include "Score/Pagging/ScoreTestView.h"

#include "Mac/MacMFC/Frames/FrameWnd.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/Windows/WndEventBridge.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Score.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QWidget>

namespace ov {
namespace test {

namespace {

// A frame with a plain widget of its own; it holds the view's scroll bars.
class ScoreTestHost : public CFrameWnd {
public:
    explicit ScoreTestHost(CSize size)
    {
        auto* widget = new QWidget;
        widget->resize(size.cx, size.cy);
        SetOuterWidget(widget);
        m_hWnd = widget;
        m_bOwnsWidget = TRUE;
        BindWidget();
    }
};

} // namespace

// The context receives the address of the score, so the score must stay alive until Close has run.
ScoreTestView* ScoreTestView::Open(CScore& score, COperationRecorder* recorder, CSize client, double scale)
{
    auto* host = new ScoreTestHost(client);
    auto* view = new ScoreTestView;
    view->m_pHost = host;
    view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, client.cx, client.cy), host, 1);
    view->GetSafeHwnd()->setGeometry(0, 0, client.cx, client.cy);
    view->InstallMessageFilter({ QEvent::KeyPress, kCharEventType }, view->Viewport());
    host->GetSafeHwnd()->show();
    // A new QImage has undefined pixels, so the white fill gives tests a known background to
    // compare with.
    view->m_screen = QImage(client.cx, client.cy, QImage::Format_ARGB32_Premultiplied);
    view->m_screen.fill(Qt::white);
    // The context is created once the window and image exist, because it gets the view to call
    // back into. Paint and mouse events that arrive earlier find a null context and do nothing.
    view->m_pContext = std::make_unique<ScoreContext>(&score, recorder, view);
    view->m_pContext->SetZoom(scale);
    view->m_pContext->Refresh();
    // The extent is read after the zoom and refresh, so that it reflects the requested scale. The
    // scroll area adds 100 pixels each way: an extent of 760 by 1070 gives 860 by 1170.
    const CSize extent = view->m_pContext->GetTotalExtent();
    view->SetScrollSizes(MM_TEXT, CSize(extent.cx + 100, extent.cy + 100));
    QCoreApplication::processEvents();
    return view;
}

// Defined where ScoreContext.h is included, because unique_ptr needs the complete type to delete
// the context.
ScoreTestView::~ScoreTestView() = default;

void ScoreTestView::Close()
{
    // The pointer is copied because the view is already deleted when the host is destroyed, and
    // m_pHost can no longer be read then.
    CWnd* host = m_pHost;
    // The context goes before the window it draws in. The view lets go of
    // its scroll area (the host's widget owns it) and deletes itself; the
    // host frame deletes itself with its widget.
    m_pContext.reset();
    DestroyWindow();
    PostNcDestroy();
    host->DestroyWindow();
    // Carries out pending deleteLater calls now; otherwise they would wait for an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ScoreTestView::PaintAllPages()
{
    // The tiny image is enough because the pixels are thrown away; the clip rectangle passed to
    // Paint is what makes it cover all pages.
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    CDC dc(nullptr, new QPainter(&image));
    const CSize extent = m_pContext->GetTotalExtent();
    // The right and bottom edges of a CRect are exclusive, so the extra 1 keeps the outermost
    // pixel column and row inside the clip.
    m_pContext->Paint(&dc, CRect(0, 0, extent.cx + 1, extent.cy + 1));
}

// Gives null until the view has a scroll area as its window; Grab uses the result unchecked and so
// needs an opened view.
QWidget* ScoreTestView::Viewport() const
{
    auto* area = qobject_cast<QAbstractScrollArea*>(GetSafeHwnd());
    return area != nullptr ? area->viewport() : nullptr;
}

QImage ScoreTestView::Grab()
{
    return Viewport()->grab().toImage();
}

CRect ScoreTestView::GetContextClientRect() const
{
    CRect rect;
    GetClientRect(&rect);
    return rect;
}

CPoint ScoreTestView::GetContextScrollPosition() const
{
    return GetDeviceScrollPosition();
}

void ScoreTestView::ScrollContextTo(CPoint point, int mode, bool companion)
{
    // Logged as requested, whatever position the scroll ends at; mode and companion are only
    // recorded.
    scrolls.push_back({ point, mode, companion });
    ScrollToDevicePosition(point);
}

void ScoreTestView::InvalidateContext(const CRect*)
{
    // The rectangle is ignored and the whole view is invalidated.
    ++invalidations;
    Invalidate();
}

void ScoreTestView::StartContextTimer(UINT id, UINT milliseconds)
{
    // No real timer runs, so a test controls time by calling OnTimer itself.
    startedTimers.emplace_back(id, milliseconds);
}

void ScoreTestView::StopContextTimer(UINT id)
{
    stoppedTimers.push_back(id);
}

CDC* ScoreTestView::AcquirePainter()
{
    ++painters;
    auto* dc = new CDC(nullptr, new QPainter(&m_screen));
    const CPoint scroll = GetDeviceScrollPosition();
    // Shifts view units into the image: scrolled down by 300, the point (50, 320) lands at (50,
    // 20). The image is not cleared between calls, so drawings add up. Qt allows one active
    // painter per image, so release each DC before acquiring the next.
    dc->SetViewportOrg(-scroll.x, -scroll.y);
    return dc;
}

void ScoreTestView::ReleasePainter(CDC* dc)
{
    delete dc;
}

void ScoreTestView::OnDraw(CDC* dc)
{
    if (!m_pContext)
        return;
    CRect clip = GetContextClientRect();
    const CPoint scroll = GetDeviceScrollPosition();
    // The clip moves into view units: an 800 by 600 client scrolled down by 300 covers rows 300 up
    // to 900.
    clip.OffsetRect(scroll.x, scroll.y);
    m_pContext->Paint(dc, clip);
}

CPoint ScoreTestView::ToViewUnits(CPoint client) const
{
    const CPoint scroll = GetDeviceScrollPosition();
    return CPoint(client.x + scroll.x, client.y + scroll.y);
}

void ScoreTestView::OnMouseMove(UINT flags, CPoint point)
{
    if (m_pContext && m_pContext->MouseMove(ToViewUnits(point), flags))
        Invalidate();
}

void ScoreTestView::OnLButtonDown(UINT flags, CPoint point)
{
    if (m_pContext && m_pContext->LeftButtonDown(ToViewUnits(point), flags))
        Invalidate();
}

void ScoreTestView::OnLButtonUp(UINT, CPoint point)
{
    // No repaint follows from here, unlike for a left press; the context has to ask for one
    // through InvalidateContext.
    if (m_pContext)
        m_pContext->LeftButtonUp(ToViewUnits(point));
}

void ScoreTestView::OnRButtonDown(UINT flags, CPoint point)
{
    if (m_pContext)
        m_pContext->RightButtonDown(ToViewUnits(point), flags);
}

void ScoreTestView::OnRButtonUp(UINT, CPoint point)
{
    if (m_pContext)
        m_pContext->RightButtonUp(ToViewUnits(point));
}

void ScoreTestView::OnMouseLeave()
{
    if (m_pContext)
        m_pContext->MouseLeave();
}

void ScoreTestView::OnTimer(UINT_PTR id)
{
    if (m_pContext)
        m_pContext->OnTimer(static_cast<UINT>(id));
}

void ScoreTestView::OnKeyDown(UINT key, UINT, UINT)
{
    // The else branch also takes keys that arrive when there is no context.
    if (m_pContext && m_pContext->OnKeyDown(key))
        Invalidate();
    else
        passedKeys.push_back(key);
}

void ScoreTestView::OnChar(UINT character, UINT, UINT)
{
    if (m_pContext && m_pContext->OnChar(character))
        Invalidate();
}

} // namespace test
} // namespace ov
