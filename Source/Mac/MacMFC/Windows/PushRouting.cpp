/*
 * Saves the thread state's current routing frame or view, together with the record that set it,
 * and installs the new pair until the destructor writes the old one back. Records therefore nest
 * like a stack and must be destroyed in reverse order of construction.
 */
#include "Mac/MacMFC/Windows/PushRouting.h"

#include "Mac/MacMFC/App/AfxState.h"

namespace ov {

CPushRoutingFrame::CPushRoutingFrame(CFrameWnd* pNewFrame)
    : m_pThreadState(AfxGetThreadState())
{
    m_pOldFrame = m_pThreadState->m_pRoutingFrame;
    m_pOldPushFrame = m_pThreadState->m_pPushRoutingFrame;
    m_pThreadState->m_pRoutingFrame = pNewFrame;
    m_pThreadState->m_pPushRoutingFrame = this;
}

CPushRoutingFrame::~CPushRoutingFrame()
{
    if (m_pThreadState != nullptr) {
        // If B was pushed over A, destroying B makes A's frame and record current again.
        m_pThreadState->m_pRoutingFrame = m_pOldFrame;
        m_pThreadState->m_pPushRoutingFrame = m_pOldPushFrame;
    }
}

CPushRoutingView::CPushRoutingView(CView* pNewView)
    : m_pThreadState(AfxGetThreadState())
{
    m_pOldView = m_pThreadState->m_pRoutingView;
    m_pOldPushView = m_pThreadState->m_pPushRoutingView;
    m_pThreadState->m_pRoutingView = pNewView;
    m_pThreadState->m_pPushRoutingView = this;
}

CPushRoutingView::~CPushRoutingView()
{
    if (m_pThreadState != nullptr) {
        m_pThreadState->m_pRoutingView = m_pOldView;
        m_pThreadState->m_pPushRoutingView = m_pOldPushView;
    }
}

} // namespace ov
