/*
 * Finds the handler of a command in an object's chain of message maps and calls it with the
 * arguments its signature code calls for. OnCmdMsg turns the code into a message and an entry code
 * and searches the maps; AfxDispatchCmdMsg then either reports the match or runs it. The remaining
 * virtual methods are neutral defaults for derived classes.
 */
#include "Mac/MacMFC/Windows/CmdTarget.h"

#include "Mac/MacMFC/Windows/CmdUI.h"

namespace ov {

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP_ENTRY CCmdTarget::_messageEntries[] = {
    {0, 0, 0, 0, AfxSig_end, nullptr},
};

// The null base ends the search loop in OnCmdMsg.
const AFX_MSGMAP CCmdTarget::messageMap = {nullptr, &CCmdTarget::_messageEntries[0]};

namespace {

// Commands after which no cursor refresh runs: File Close (its target may be
// gone) and 20991.
constexpr UINT kFileCloseCommand = 57602;
constexpr UINT kNoRefreshCommand = 20991;

// The command-state answer: TRUE unless the handler asked to go on routing;
// the flag is cleared for the next target.
BOOL TakeCmdUIRouting(CCmdUI* pCmdUI)
{
    // The flag has to be read before it is cleared. A handler that set it to TRUE yields FALSE
    // here, and the next target starts with the flag off.
    const BOOL routeOn = pCmdUI->m_bContinueRouting;
    pCmdUI->m_bContinueRouting = FALSE;
    return !routeOn;
}

} // namespace

// The destructor is pure virtual but still needs this body, because every derived destructor calls
// it.
CCmdTarget::~CCmdTarget() = default;

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return &CCmdTarget::messageMap;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    UINT nMsg = WM_COMMAND;
    UINT nEntryCode = static_cast<UINT>(nCode);
    // The state query is kept whole, since splitting -1 would give message 0xFFFF. Any other code
    // is split: 0x004E0005 becomes message 0x004E with entry code 5, while plain 0 stays
    // WM_COMMAND with entry code 0.
    if (nCode != CN_UPDATE_COMMAND_UI) {
        const UINT message = HIWORD(static_cast<UINT>(nCode));
        if (message != 0)
            nMsg = message;
        nEntryCode = LOWORD(static_cast<UINT>(nCode));
    }
    // The first matching entry settles the answer. If its handler returns FALSE, the entries of
    // the base classes are not tried.
    for (const AFX_MSGMAP* pMessageMap = GetMessageMap(); pMessageMap != nullptr;
         pMessageMap = pMessageMap->pBaseMap) {
        const AFX_MSGMAP_ENTRY* lpEntry = AfxFindMessageEntry(pMessageMap->lpEntries, nMsg, nEntryCode, nID);
        if (lpEntry != nullptr)
            return AfxDispatchCmdMsg(this, nID, static_cast<int>(nEntryCode), lpEntry->pfn, pExtra, lpEntry->nSig,
                                     pHandlerInfo);
    }
    return FALSE;
}

void CCmdTarget::PrepareWidget()
{
}

void CCmdTarget::OnBeforeDestroy()
{
}

void CCmdTarget::SetMessageHandled(BOOL)
{
}

BOOL CCmdTarget::QueryState()
{
    return FALSE;
}

BOOL CCmdTarget::QuerySelection()
{
    return FALSE;
}

void CCmdTarget::RefreshCursorAfterCommand()
{
}

void CCmdTarget::BeginWaitCursor()
{
}

void CCmdTarget::EndWaitCursor()
{
}

OV_MESSAGE_DISPATCH BOOL AfxDispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int, const MessageMapFunctions& pfn, void* pExtra, UINT_PTR nSig,
                       AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // This comes before the switch so that a lookup runs no handler. The signature is not
    // examined, so an entry with an unknown code is reported as found too.
    if (pHandlerInfo != nullptr) {
        pHandlerInfo->pTarget = pTarget;
        pHandlerInfo->pmf = pfn;
        return TRUE;
    }

    BOOL result = TRUE;
    bool refresh = true;
    // Both pointers view the same untyped argument, and only the signature decides which one is
    // used. The caller must pass the record that fits the entry.
    auto* pNotify = static_cast<AFX_NOTIFY*>(pExtra);
    auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
    switch (nSig) {
    case AfxSig_vv:
        (pTarget->*pfn.pfn)();
        // The call is the same as for AfxSigCmd_v, but this signature skips the cursor refresh.
        refresh = false;
        break;
    case AfxSigCmd_v:
        (pTarget->*pfn.pfn)();
        break;
    case AfxSigCmd_b:
        result = (pTarget->*pfn.pfnCmd_b)();
        break;
    case AfxSigCmd_RANGE:
        (pTarget->*pfn.pfnCmd_RANGE)(nID);
        break;
    case AfxSigCmd_EX:
        result = (pTarget->*pfn.pfnCmd_EX)(nID);
        break;
    // A notification needs its record; without one there is nothing to hand on.
    case AfxSigNotify_v:
        if (pNotify == nullptr)
            return FALSE;
        (pTarget->*pfn.pfnNotify_v)(pNotify->pNMHDR, pNotify->pResult);
        refresh = false;
        break;
    case AfxSigNotify_b:
        if (pNotify == nullptr)
            return FALSE;
        result = (pTarget->*pfn.pfnNotify_b)(pNotify->pNMHDR, pNotify->pResult);
        refresh = false;
        break;
    case AfxSigNotify_RANGE:
        if (pNotify == nullptr)
            return FALSE;
        (pTarget->*pfn.pfnNotify_RANGE)(nID, pNotify->pNMHDR, pNotify->pResult);
        refresh = false;
        break;
    case AfxSigNotify_EX:
        if (pNotify == nullptr)
            return FALSE;
        result = (pTarget->*pfn.pfnNotify_EX)(nID, pNotify->pNMHDR, pNotify->pResult);
        refresh = false;
        break;
    // A state query without a state object has nothing to update: it counts
    // as answered.
    case AfxSigCmdUI:
        if (pCmdUI == nullptr)
            return TRUE;
        (pTarget->*pfn.pfnCmdUI)(pCmdUI);
        return TakeCmdUIRouting(pCmdUI);
    case AfxSigCmdUI_RANGE:
        if (pCmdUI == nullptr)
            return TRUE;
        (pTarget->*pfn.pfnCmdUI_RANGE)(pCmdUI, nID);
        return TakeCmdUIRouting(pCmdUI);
    case AfxSigCmd_v_pv:
        (pTarget->*pfn.pfnCmd_v_pv)(pExtra);
        break;
    case AfxSigCmd_b_pv:
        result = (pTarget->*pfn.pfnCmd_b_pv)(pExtra);
        break;
    default:
        return FALSE;
    }

    // The target is used again after its handler has returned, so a command whose handler may
    // delete the target must be excluded here. A FALSE result does not prevent the refresh.
    if (refresh && nID != kFileCloseCommand && nID != kNoRefreshCommand)
        pTarget->RefreshCursorAfterCommand();
    return result;
}

} // namespace ov
