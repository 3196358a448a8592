/*
 * Keeps a per-thread stack of open TRY blocks, linked through objects that live in the functions'
 * own frames. Constructing a link pushes it; AfxTryCleanup pops it, called either at the block's
 * normal end or by the destructor when the block is left early.
 */
#include "Mac/MacMFC/Try.h"

#include "Mac/MacMFC/Exception.h"

namespace ov {

namespace {

thread_local AFX_EXCEPTION_CONTEXT t_exceptionContext = {nullptr};

} // namespace

AFX_EXCEPTION_CONTEXT* AfxGetExceptionContext()
{
    return &t_exceptionContext;
}

AFX_EXCEPTION_LINK::AFX_EXCEPTION_LINK()
    : m_pLinkPrev(t_exceptionContext.m_pLinkTop)
    , m_pException(nullptr)
{
    t_exceptionContext.m_pLinkTop = this;
}

AFX_EXCEPTION_LINK::~AFX_EXCEPTION_LINK()
{
    // Blocks nest lexically, so a link still on the chain is its top.
    if (t_exceptionContext.m_pLinkTop == this)
        AfxTryCleanup();
}

void AfxTryCleanup()
{
    AFX_EXCEPTION_LINK* pLink = t_exceptionContext.m_pLinkTop;
    if (pLink == nullptr)
        return;
    if (pLink->m_pException != nullptr) {
        CException* pException = pLink->m_pException;
        // Detached before Delete, so the link never points at an object that is being destroyed.
        pLink->m_pException = nullptr;
        pException->Delete();
    }
    t_exceptionContext.m_pLinkTop = pLink->m_pLinkPrev;
}

// Only the exception is forgotten; the link stays on the chain, and its destructor pops it as the
// rethrown exception unwinds the block.
void AfxThrowLastCleanup()
{
    AFX_EXCEPTION_LINK* pLink = t_exceptionContext.m_pLinkTop;
    if (pLink != nullptr)
        pLink->m_pException = nullptr;
}

} // namespace ov
