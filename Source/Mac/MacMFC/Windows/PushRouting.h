#pragma once

// The routing records: while one lives, its frame (or view) is the one
// that routes the current command, as the thread state tells; its
// destruction puts back the frame (or view) and record that were current
// before. Frame routing keeps a CPushRoutingFrame alive while it routes, a
// document routing a view's command a CPushRoutingView. GUI thread only.

namespace ov {

class CFrameWnd;
class CView;
class _AFX_THREAD_STATE;

class CPushRoutingFrame {
public:
    explicit CPushRoutingFrame(CFrameWnd* pNewFrame);
    ~CPushRoutingFrame();

    CPushRoutingFrame(const CPushRoutingFrame&) = delete;
    CPushRoutingFrame& operator=(const CPushRoutingFrame&) = delete;

private:
    CFrameWnd* m_pOldFrame;
    CPushRoutingFrame* m_pOldPushFrame;
    _AFX_THREAD_STATE* m_pThreadState;
};

class CPushRoutingView {
public:
    explicit CPushRoutingView(CView* pNewView);
    ~CPushRoutingView();

    CPushRoutingView(const CPushRoutingView&) = delete;
    CPushRoutingView& operator=(const CPushRoutingView&) = delete;

private:
    CView* m_pOldView;
    CPushRoutingView* m_pOldPushView;
    _AFX_THREAD_STATE* m_pThreadState;
};

} // namespace ov
