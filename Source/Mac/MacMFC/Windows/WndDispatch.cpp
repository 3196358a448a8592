/*
 * Calls one message-map handler with typed arguments unpacked from the two raw message parameters.
 * The entry's signature code picks both the unpacking and the member pointer to call through;
 * where one code covers several handler types, the message number decides further. Window
 * arguments travel as object addresses and are turned back into window objects, which may come out
 * null. TRUE tells the caller that the message was handled, FALSE that it was not.
 */
#include "Mac/MacMFC/Windows/Wnd.h"

#include "Mac/MacMFC/Controls/ListBox.h"
#include "Mac/MacMFC/Controls/ScrollBar.h"
#include "Mac/MacMFC/GDI/DC.h"

#include <optional>

namespace ov {

namespace {

// The window object of a widget passed in a message parameter.
CWnd* WndFromParam(UINT_PTR value)
{
    return value != 0 ? CWnd::FromWidget(reinterpret_cast<QObject*>(value)) : nullptr;
}

// The words of a parameter, unsigned and sign-extended.
UINT LowWord(UINT_PTR value)
{
    return LOWORD(value);
}

UINT HighWord(UINT_PTR value)
{
    return HIWORD(value);
}

// The cast to short restores the sign: 0xFFF6 gives -10 here but 65526 from LowWord.
int SignedLowWord(UINT_PTR value)
{
    return static_cast<short>(LOWORD(value));
}

int SignedHighWord(UINT_PTR value)
{
    return static_cast<short>(HIWORD(value));
}

// A reflected message arrives as WM_REFLECT_BASE + message.
UINT BaseMessage(UINT message)
{
    // The upper bound leaves registered messages alone; without it they would be taken for
    // reflected ones and shifted down.
    return message >= WM_REFLECT_BASE && message < WM_REGISTERED_FIRST ? message - WM_REFLECT_BASE : message;
}

// A painter-less context given the record's painter for one handler call;
// the painter stays its owner's.
class CTemporaryDC {
public:
    explicit CTemporaryDC(HDC hDC) { m_dc.Attach(hDC); }
    // Detaching before m_dc's own destructor runs keeps that destructor away from a painter the
    // record still owns.
    ~CTemporaryDC() { m_dc.Detach(); }
    CTemporaryDC(const CTemporaryDC&) = delete;
    CTemporaryDC& operator=(const CTemporaryDC&) = delete;
    CDC* Get() { return &m_dc; }

private:
    CDC m_dc;
};

} // namespace

// The signature code must match the handler's real type, since the call goes through the chosen
// member pointer unchecked. For handlers returning void lResult keeps the caller's value, except
// that AfxSig_vOWNER sets it to 1, so it needs a meaningful value beforehand.
OV_MESSAGE_DISPATCH BOOL CWnd::DispatchMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT message, WPARAM wParam, LPARAM lParam,
                                LRESULT& lResult)
{
    // The handler is called on the command-target part; the entry's member
    // pointer carries the adjustment to the declaring class.
    CCmdTarget* pTarget = this;
    const MessageMapFunctions& mmf = lpEntry->pfn;
    const auto uParam = static_cast<UINT_PTR>(lParam);

    switch (lpEntry->nSig) {
    case AfxSig_bD:
        lResult = (pTarget->*mmf.pfn_bD)(CDC::FromPainter(reinterpret_cast<QPainter*>(wParam)));
        break;
    case AfxSig_bb:
        lResult = (pTarget->*mmf.pfn_bb)(static_cast<BOOL>(static_cast<UINT>(wParam)));
        break;
    case AfxSig_bWww:
    // Both codes stand for the same argument list, so one member pointer serves them.
    case AfxSig_iWww:
        lResult = (pTarget->*mmf.pfn_iWww)(WndFromParam(wParam), LowWord(uParam), HighWord(uParam));
        break;
    case AfxSig_bHELPINFO:
        lResult = (pTarget->*mmf.pfn_bHELPINFO)(reinterpret_cast<HELPINFO*>(lParam));
        break;
    case AfxSig_is:
        lResult = (pTarget->*mmf.pfn_is)(reinterpret_cast<LPCREATESTRUCT>(lParam));
        break;
    case AfxSig_hDWw:
    case AfxSig_hDw: {
        const auto* pCtlColor = reinterpret_cast<const AFX_CTLCOLOR*>(lParam);
        if (pCtlColor == nullptr)
            return FALSE;
        CTemporaryDC dc(pCtlColor->hDC);
        // The shorter shape takes no window argument, so it is finished before a control object is
        // looked up.
        if (lpEntry->nSig == AfxSig_hDw) {
            lResult = reinterpret_cast<LRESULT>((pTarget->*mmf.pfn_hDw)(dc.Get(), pCtlColor->nCtlType));
            break;
        }
        // A control widget without window object gets one for the call.
        CWnd* pControl = pCtlColor->hWnd != nullptr ? FromWidget(pCtlColor->hWnd) : nullptr;
        // Declared outside the condition so that the object lives through the handler call. A
        // handler must not keep the pointer, because the temporary ends with this case.
        std::optional<CWnd> temporary;
        if (pControl == nullptr && pCtlColor->hWnd != nullptr)
            pControl = &temporary.emplace(pCtlColor->hWnd);
        lResult = reinterpret_cast<LRESULT>((pTarget->*mmf.pfn_hDWw)(dc.Get(), pControl, pCtlColor->nCtlType));
        // The widget outlives the temporary object, so the binding is undone before the object is
        // destroyed.
        if (temporary)
            temporary->DetachWidget();
        break;
    }
    case AfxSig_iwWw:
        // The cast gives null when the sender is no CListBox; OnCharToItem and OnVKeyToItem take
        // that as the sign to call Default.
        lResult = (pTarget->*mmf.pfn_iwWw)(LowWord(wParam), dynamic_cast<CListBox*>(WndFromParam(uParam)),
                                            HighWord(wParam));
        break;
    case AfxSig_lwl:
        lResult = (pTarget->*mmf.pfn_lwl)(wParam, lParam);
        break;
    case AfxSig_vv:
        (pTarget->*mmf.pfn)();
        break;
    case AfxSig_vw:
        // One signature code covers handlers taking a BOOL, a timer id or a plain UINT. Reducing a
        // reflected message to its base number first makes it choose the same member pointer as
        // the direct one.
        switch (BaseMessage(message)) {
        case WM_ENABLE: (pTarget->*mmf.pfn_vb)(static_cast<BOOL>(static_cast<UINT>(wParam))); break;
        case WM_TIMER: (pTarget->*mmf.pfn_vTIMER)(static_cast<UINT>(wParam)); break;
        default: (pTarget->*mmf.pfnCmd_RANGE)(static_cast<UINT>(wParam)); break;
        }
        break;
    case AfxSig_vww:
        (pTarget->*mmf.pfn_vbw)(static_cast<BOOL>(static_cast<UINT>(wParam)), static_cast<UINT>(lParam));
        break;
    case AfxSig_vwii:
        (pTarget->*mmf.pfn_vwii)(static_cast<UINT>(wParam), LowWord(uParam), HighWord(uParam));
        break;
    case AfxSig_vwww:
        (pTarget->*mmf.pfn_vwww)(static_cast<UINT>(wParam), static_cast<int>(LowWord(uParam)),
                                 static_cast<int>(HighWord(uParam)));
        break;
    case AfxSig_vwW:
        (pTarget->*mmf.pfn_vwW)(static_cast<UINT>(wParam), WndFromParam(uParam));
        break;
    case AfxSig_vwl:
        (pTarget->*mmf.pfn_vwl)(wParam, lParam);
        break;
    // The flag says whether the window named by lParam is this one. The null test keeps a window
    // without widget from matching a zero lParam.
    case AfxSig_vbWW:
        (pTarget->*mmf.pfn_vbWW)(m_hWnd != nullptr && uParam == reinterpret_cast<UINT_PTR>(m_hWnd.data()),
                                 WndFromParam(uParam), WndFromParam(wParam));
        break;
    // The handler gets a null menu whatever the parameters hold, so it must not dereference it.
    case AfxSig_vM:
        (pTarget->*mmf.pfn_vM)(nullptr);
        break;
    case AfxSig_vW:
        (pTarget->*mmf.pfn_vW)(WndFromParam(wParam));
        break;
    case AfxSig_vwWb:
        (pTarget->*mmf.pfn_vwWb)(LowWord(wParam), WndFromParam(uParam), static_cast<BOOL>(HighWord(wParam)));
        break;
    // The position is sign-extended before it becomes a UINT, so a handler that casts it back to
    // int reads -10 for 0xFFF6. The scroll bar is null if lParam names no CScrollBar, which
    // OnHScroll and OnVScroll test for.
    case AfxSig_vwwW:
        (pTarget->*mmf.pfn_vwwS)(static_cast<UINT>(SignedLowWord(wParam)), static_cast<UINT>(SignedHighWord(wParam)),
                                 dynamic_cast<CScrollBar*>(WndFromParam(uParam)));
        break;
    // The three owner-draw handlers differ only in their structure type, which the message number
    // settles. A different message makes no call and returns FALSE.
    case AfxSig_vOWNER: {
        const int nIDCtl = static_cast<int>(static_cast<UINT>(wParam));
        switch (BaseMessage(message)) {
        case WM_DRAWITEM:
            (pTarget->*mmf.pfn_vDRAWITEM)(nIDCtl, reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
            break;
        case WM_MEASUREITEM:
            (pTarget->*mmf.pfn_vMEASUREITEM)(nIDCtl, reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
            break;
        case WM_DELETEITEM:
            (pTarget->*mmf.pfn_vDELETEITEM)(nIDCtl, reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
            break;
        default:
            return FALSE;
        }
        lResult = 1;
        break;
    }
    case AfxSig_iis:
        lResult = (pTarget->*mmf.pfn_iCOMPAREITEM)(static_cast<int>(static_cast<UINT>(wParam)),
                                                   reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        break;
    case AfxSig_vPOS:
        (pTarget->*mmf.pfn_vPOS)(reinterpret_cast<WINDOWPOS*>(lParam));
        break;
    // Points to the left of or above the origin are negative, hence the signed words.
    case AfxSig_vwp:
        (pTarget->*mmf.pfn_vwp)(static_cast<UINT>(wParam), CPoint(SignedLowWord(uParam), SignedHighWord(uParam)));
        break;
    case AfxSig_bwsp: {
        // The high word of wParam is the wheel delta, which needs its sign: 0xFF88 becomes -120,
        // one notch back.
        const BOOL handled = (pTarget->*mmf.pfn_bwsp)(LowWord(wParam), static_cast<short>(HighWord(wParam)),
                                                      CPoint(static_cast<int>(LowWord(uParam)),
                                                             static_cast<int>(HighWord(uParam))));
        // Here a zero result means not handled and leaves lResult untouched. Other shapes count as
        // handled once their handler has run, even if it returned 0.
        if (handled == 0)
            return FALSE;
        lResult = handled;
        break;
    }
    default:
        // Command codes and shapes no window message uses.
        return FALSE;
    }
    return TRUE;
}

} // namespace ov
