#pragma once

// Message maps: a static table per class that ties a window message, a
// command id or a control notification to one of the class's handler
// operations. Each table's header points at the base class's header; the
// chain is searched from the most derived class upwards. Tables are constant
// data, complete before the application object exists.
//
//   class CMyView : public CView {
//       ...
//       DECLARE_MESSAGE_MAP()
//   };
//   BEGIN_MESSAGE_MAP(CMyView, CView)
//       ON_COMMAND(ID_EDIT_COPY, &CMyView::OnEditCopy)
//       ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &CMyView::OnUpdateEditCopy)
//   END_MESSAGE_MAP()

#include "Mac/MacMFC/WinTypes.h"
#include "Mac/MacMFC/Windows/WinMessages.h"

#include <cstddef>

namespace ov {

class CCmdTarget;
class CCmdUI;
class CDC;
class CGdiObject;
class CListBox;
class CMenu;
class CPoint;
class CScrollBar;
class CWnd;
struct tagCOMPAREITEMSTRUCT;
struct tagCREATESTRUCT;
struct tagDELETEITEMSTRUCT;
struct tagDRAWITEMSTRUCT;
struct tagHELPINFO;
struct tagMEASUREITEMSTRUCT;
struct tagWINDOWPOS;

// The plain handler shape: no arguments, no result.
using AFX_PMSG = void (CCmdTarget::*)();

// Signature codes: the argument and result shape of a handler. The window
// messages' codes are cracked by the window's message dispatch; the command
// codes (16 and 53 to 64) by the command dispatch (AfxDispatchCmdMsg).
enum AfxSig : UINT_PTR {
    AfxSig_end = 0,             // ends a table

    // Window messages.
    AfxSig_bD = 1,              // BOOL (CDC*)                     WM_ERASEBKGND
    AfxSig_bb = 2,              // BOOL (BOOL)                     WM_NCACTIVATE
    AfxSig_bWww = 5,            // BOOL (CWnd*, UINT, UINT)        WM_SETCURSOR
    AfxSig_bHELPINFO = 7,       // BOOL (HELPINFO*)                WM_HELP
    AfxSig_hDWw = 8,            // brush (CDC*, CWnd*, UINT)       WM_CTLCOLOR
    AfxSig_hDw = 9,             // brush (CDC*, UINT)              reflected WM_CTLCOLOR
    AfxSig_iwWw = 10,           // int (UINT, CListBox*, UINT)     WM_VKEYTOITEM, WM_CHARTOITEM
    AfxSig_iWww = 12,           // int (CWnd*, UINT, UINT)         WM_MOUSEACTIVATE
    AfxSig_is = 13,             // int (LPCREATESTRUCT)            WM_CREATE, WM_NCCREATE
    AfxSig_lwl = 14,            // LRESULT (WPARAM, LPARAM)        raw messages (ON_MESSAGE)
    AfxSig_vv = 16,             // void ()                         WM_PAINT ...; as a command: no refresh
    AfxSig_vw = 17,             // void (UINT); WM_TIMER (UINT_PTR), WM_ENABLE (BOOL)
    AfxSig_vww = 18,            // void (BOOL, UINT)               WM_SHOWWINDOW
    AfxSig_vwii = 21,           // void (UINT, UINT, UINT)         WM_KEYDOWN, WM_CHAR
    AfxSig_vwww = 22,           // void (UINT, int, int)           WM_SIZE
    AfxSig_vwW = 23,            // void (UINT, CWnd*)              WM_ENTERIDLE
    AfxSig_vwl = 27,            // void (WPARAM, LPARAM)           WM_SYSCOMMAND, WM_PARENTNOTIFY
    AfxSig_vbWW = 28,           // void (BOOL, CWnd*, CWnd*)       WM_MDIACTIVATE
    AfxSig_vM = 30,             // void (CMenu*)                   WM_INITMENU
    AfxSig_vW = 32,             // void (CWnd*)                    WM_SETFOCUS, WM_KILLFOCUS
    AfxSig_vwWb = 38,           // void (UINT, CWnd*, BOOL)        WM_ACTIVATE
    AfxSig_vwwW = 39,           // void (UINT, UINT, CScrollBar*)  WM_HSCROLL, WM_VSCROLL
    AfxSig_vOWNER = 43,         // void (int, record*), result 1   WM_DRAWITEM, WM_MEASUREITEM, WM_DELETEITEM
    AfxSig_iis = 44,            // int (int, COMPAREITEMSTRUCT*)   WM_COMPAREITEM
    AfxSig_vPOS = 48,           // void (WINDOWPOS*)               WM_WINDOWPOSCHANGING
    AfxSig_vwp = 50,            // void (UINT, CPoint)             mouse buttons and moves
    AfxSig_bwsp = 52,           // BOOL (UINT, short, CPoint)      WM_MOUSEWHEEL

    // Commands and notifications.
    AfxSigCmd_v = 53,           // void ()                         command
    AfxSigCmd_b = 54,           // BOOL ()                         command that may decline
    AfxSigCmd_RANGE = 55,       // void (UINT id)                  command range
    AfxSigCmd_EX = 56,          // BOOL (UINT id)                  extended command
    AfxSigNotify_v = 57,        // void (NMHDR*, LRESULT*)         notification
    AfxSigNotify_b = 58,        // BOOL (NMHDR*, LRESULT*)
    AfxSigNotify_RANGE = 59,    // void (UINT id, NMHDR*, LRESULT*)
    AfxSigNotify_EX = 60,       // BOOL (UINT id, NMHDR*, LRESULT*)
    AfxSigCmdUI = 61,           // void (CCmdUI*)                  command-state update
    AfxSigCmdUI_RANGE = 62,     // void (CCmdUI*, UINT id)
    AfxSigCmd_v_pv = 63,        // void (void* extra)
    AfxSigCmd_b_pv = 64,        // BOOL (void* extra)
};

// The notification header that a WM_NOTIFY message's lParam points to.
struct NMHDR {
    HWND hwndFrom;  // the sending control's widget
    UINT idFrom;    // its control id
    UINT code;      // the notification code
};

// The extra record of a notification routed through CCmdTarget::OnCmdMsg.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// A handler as a table stores it: a member function of the declaring class
// seen as a command-target member, which keeps the adjustment from the
// command-target part of the object to the declaring class's part. The
// entry's signature code names the member that holds it; the window layer
// adds the shapes of its window-message handlers here.
union MessageMapFunctions {
    constexpr MessageMapFunctions()
        : pfn(nullptr)
    {
    }
    constexpr MessageMapFunctions(std::nullptr_t)
        : pfn(nullptr)
    {
    }
    constexpr MessageMapFunctions(void (CCmdTarget::*f)())
        : pfn(f)
    {
    }
    constexpr MessageMapFunctions(BOOL (CCmdTarget::*f)())
        : pfnCmd_b(f)
    {
    }
    constexpr MessageMapFunctions(void (CCmdTarget::*f)(UINT))
        : pfnCmd_RANGE(f)
    {
    }
    constexpr MessageMapFunctions(BOOL (CCmdTarget::*f)(UINT))
        : pfnCmd_EX(f)
    {
    }
    constexpr MessageMapFunctions(void (CCmdTarget::*f)(NMHDR*, LRESULT*))
        : pfnNotify_v(f)
    {
    }
    constexpr MessageMapFunctions(BOOL (CCmdTarget::*f)(NMHDR*, LRESULT*))
        : pfnNotify_b(f)
    {
    }
    constexpr MessageMapFunctions(void (CCmdTarget::*f)(UINT, NMHDR*, LRESULT*))
        : pfnNotify_RANGE(f)
    {
    }
    constexpr MessageMapFunctions(BOOL (CCmdTarget::*f)(UINT, NMHDR*, LRESULT*))
        : pfnNotify_EX(f)
    {
    }
    constexpr MessageMapFunctions(void (CCmdTarget::*f)(CCmdUI*))
        : pfnCmdUI(f)
    {
    }
    constexpr MessageMapFunctions(void (CCmdTarget::*f)(CCmdUI*, UINT))
        : pfnCmdUI_RANGE(f)
    {
    }
    constexpr MessageMapFunctions(void (CCmdTarget::*f)(void*))
        : pfnCmd_v_pv(f)
    {
    }
    constexpr MessageMapFunctions(BOOL (CCmdTarget::*f)(void*))
        : pfnCmd_b_pv(f)
    {
    }
    constexpr MessageMapFunctions(LRESULT (CCmdTarget::*f)(WPARAM, LPARAM))
        : pfn_lwl(f)
    {
    }
    constexpr MessageMapFunctions(BOOL (CCmdTarget::*f)(CDC*))
        : pfn_bD(f)
    {
    }
    constexpr MessageMapFunctions(BOOL (CCmdTarget::*f)(BOOL))
        : pfn_bb(f)
    {
    }
    constexpr MessageMapFunctions(int (CCmdTarget::*f)(CWnd*, UINT, UINT))
        : pfn_iWww(f)
    {
    }
    constexpr MessageMapFunctions(BOOL (CCmdTarget::*f)(tagHELPINFO*))
        : pfn_bHELPINFO(f)
    {
    }
    constexpr MessageMapFunctions(CGdiObject* (CCmdTarget::*f)(CDC*, CWnd*, UINT))
        : pfn_hDWw(f)
    {
    }
    constexpr MessageMapFunctions(CGdiObject* (CCmdTarget::*f)(CDC*, UINT))
        : pfn_hDw(f)
    {
    }
    constexpr MessageMapFunctions(int (CCmdTarget::*f)(UINT, CListBox*, UINT))
        : pfn_iwWw(f)
    {
    }
    constexpr MessageMapFunctions(int (CCmdTarget::*f)(tagCREATESTRUCT*))
        : pfn_is(f)
    {
    }
    constexpr MessageMapFunctions(void (CCmdTarget::*f)(BOOL))
        : pfn_vb(f)
    {
    }
    constexpr MessageMapFunctions(void (CCmdTarget::*f)(UINT_PTR))
        : pfn_vTIMER(f)
    {
    }
    constexpr MessageMapFunctions(void (CCmdTarget::*f)(BOOL, UINT))
        : pfn_vbw(f)
    {
    }
    constexpr MessageMapFunctions(void (CCmdTarget::*f)(UINT, UINT, UINT))
        : pfn_vwii(f)
    {
    }
    constexpr MessageMapFunctions(void (CCmdTarget::*f)(UINT, int, int))
        : pfn_vwww(f)
    {
    }
    constexpr MessageMapFunctions(void (CCmdTarget::*f)(UINT, CWnd*))
        : pfn_vwW(f)
    {
    }
    constexpr MessageMapFunctions(void (CCmdTarget::*f)(WPARAM, LPARAM))
        : pfn_vwl(f)
    {
    }
    constexpr MessageMapFunctions(void (CCmdTarget::*f)(BOOL, CWnd*, CWnd*))
        : pfn_vbWW(f)
    {
    }
    constexpr MessageMapFunctions(void (CCmdTarget::*f)(CMenu*))
        : pfn_vM(f)
    {
    }
    constexpr MessageMapFunctions(void (CCmdTarget::*f)(CWnd*))
        : pfn_vW(f)
    {
    }
    constexpr MessageMapFunctions(void (CCmdTarget::*f)(UINT, CWnd*, BOOL))
        : pfn_vwWb(f)
    {
    }
    constexpr MessageMapFunctions(void (CCmdTarget::*f)(UINT, UINT, CScrollBar*))
        : pfn_vwwS(f)
    {
    }
    constexpr MessageMapFunctions(void (CCmdTarget::*f)(int, tagDRAWITEMSTRUCT*))
        : pfn_vDRAWITEM(f)
    {
    }
    constexpr MessageMapFunctions(void (CCmdTarget::*f)(int, tagMEASUREITEMSTRUCT*))
        : pfn_vMEASUREITEM(f)
    {
    }
    constexpr MessageMapFunctions(void (CCmdTarget::*f)(int, tagDELETEITEMSTRUCT*))
        : pfn_vDELETEITEM(f)
    {
    }
    constexpr MessageMapFunctions(int (CCmdTarget::*f)(int, tagCOMPAREITEMSTRUCT*))
        : pfn_iCOMPAREITEM(f)
    {
    }
    constexpr MessageMapFunctions(void (CCmdTarget::*f)(tagWINDOWPOS*))
        : pfn_vPOS(f)
    {
    }
    constexpr MessageMapFunctions(void (CCmdTarget::*f)(UINT, CPoint))
        : pfn_vwp(f)
    {
    }
    constexpr MessageMapFunctions(BOOL (CCmdTarget::*f)(UINT, short, CPoint))
        : pfn_bwsp(f)
    {
    }

    AFX_PMSG pfn;                                          // AfxSig_vv, AfxSigCmd_v
    BOOL (CCmdTarget::*pfnCmd_b)();                        // AfxSigCmd_b
    void (CCmdTarget::*pfnCmd_RANGE)(UINT);                // AfxSigCmd_RANGE, AfxSig_vw
    BOOL (CCmdTarget::*pfnCmd_EX)(UINT);                   // AfxSigCmd_EX
    void (CCmdTarget::*pfnNotify_v)(NMHDR*, LRESULT*);     // AfxSigNotify_v
    BOOL (CCmdTarget::*pfnNotify_b)(NMHDR*, LRESULT*);     // AfxSigNotify_b
    void (CCmdTarget::*pfnNotify_RANGE)(UINT, NMHDR*, LRESULT*); // AfxSigNotify_RANGE
    BOOL (CCmdTarget::*pfnNotify_EX)(UINT, NMHDR*, LRESULT*);    // AfxSigNotify_EX
    void (CCmdTarget::*pfnCmdUI)(CCmdUI*);                 // AfxSigCmdUI
    void (CCmdTarget::*pfnCmdUI_RANGE)(CCmdUI*, UINT);     // AfxSigCmdUI_RANGE
    void (CCmdTarget::*pfnCmd_v_pv)(void*);                // AfxSigCmd_v_pv
    BOOL (CCmdTarget::*pfnCmd_b_pv)(void*);                // AfxSigCmd_b_pv
    LRESULT (CCmdTarget::*pfn_lwl)(WPARAM, LPARAM);        // AfxSig_lwl, registered messages
    BOOL (CCmdTarget::*pfn_bD)(CDC*); // AfxSig_bD
    BOOL (CCmdTarget::*pfn_bb)(BOOL); // AfxSig_bb
    int (CCmdTarget::*pfn_iWww)(CWnd*, UINT, UINT); // AfxSig_bWww, AfxSig_iWww
    BOOL (CCmdTarget::*pfn_bHELPINFO)(tagHELPINFO*); // AfxSig_bHELPINFO
    CGdiObject* (CCmdTarget::*pfn_hDWw)(CDC*, CWnd*, UINT); // AfxSig_hDWw
    CGdiObject* (CCmdTarget::*pfn_hDw)(CDC*, UINT); // AfxSig_hDw
    int (CCmdTarget::*pfn_iwWw)(UINT, CListBox*, UINT); // AfxSig_iwWw
    int (CCmdTarget::*pfn_is)(tagCREATESTRUCT*); // AfxSig_is
    void (CCmdTarget::*pfn_vb)(BOOL); // AfxSig_vw for WM_ENABLE
    void (CCmdTarget::*pfn_vTIMER)(UINT_PTR); // AfxSig_vw for WM_TIMER
    void (CCmdTarget::*pfn_vbw)(BOOL, UINT); // AfxSig_vww
    void (CCmdTarget::*pfn_vwii)(UINT, UINT, UINT); // AfxSig_vwii
    void (CCmdTarget::*pfn_vwww)(UINT, int, int); // AfxSig_vwww
    void (CCmdTarget::*pfn_vwW)(UINT, CWnd*); // AfxSig_vwW
    void (CCmdTarget::*pfn_vwl)(WPARAM, LPARAM); // AfxSig_vwl
    void (CCmdTarget::*pfn_vbWW)(BOOL, CWnd*, CWnd*); // AfxSig_vbWW
    void (CCmdTarget::*pfn_vM)(CMenu*); // AfxSig_vM
    void (CCmdTarget::*pfn_vW)(CWnd*); // AfxSig_vW
    void (CCmdTarget::*pfn_vwWb)(UINT, CWnd*, BOOL); // AfxSig_vwWb
    void (CCmdTarget::*pfn_vwwS)(UINT, UINT, CScrollBar*); // AfxSig_vwwW
    void (CCmdTarget::*pfn_vDRAWITEM)(int, tagDRAWITEMSTRUCT*); // AfxSig_vOWNER for WM_DRAWITEM
    void (CCmdTarget::*pfn_vMEASUREITEM)(int, tagMEASUREITEMSTRUCT*); // AfxSig_vOWNER for WM_MEASUREITEM
    void (CCmdTarget::*pfn_vDELETEITEM)(int, tagDELETEITEMSTRUCT*); // AfxSig_vOWNER for WM_DELETEITEM
    int (CCmdTarget::*pfn_iCOMPAREITEM)(int, tagCOMPAREITEMSTRUCT*); // AfxSig_iis
    void (CCmdTarget::*pfn_vPOS)(tagWINDOWPOS*); // AfxSig_vPOS
    void (CCmdTarget::*pfn_vwp)(UINT, CPoint); // AfxSig_vwp
    BOOL (CCmdTarget::*pfn_bwsp)(UINT, short, CPoint); // AfxSig_bwsp
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // WM_COMMAND, WM_NOTIFY, WM_REFLECT_BASE + message, a window message, or 0xC000
    UINT nCode;     // notification code; CN_UPDATE_COMMAND_UI in command-state entries
    UINT nID;       // inclusive id range; 0 and 0 for window messages
    UINT nLastID;
    UINT_PTR nSig;  // AfxSig; for 0xC000 the address of the variable holding the registered message
    MessageMapFunctions pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* pBaseMap;          // null for CCmdTarget's map
    const AFX_MSGMAP_ENTRY* lpEntries;   // ends with an AfxSig_end entry
};

// What a handler query (OnCmdMsg with handler information) reports.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    MessageMapFunctions pmf;
};

// The first entry of the table whose message and code are the given ones and
// whose id range holds the id (unsigned); null when none.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode, UINT nID);

} // namespace ov

// Checks the handler's shape against the signature and stores it.
#define OV_MSG_HANDLER(type, memberFxn) ::ov::MessageMapFunctions(static_cast<type>(memberFxn))

// Marks the functions that call handlers through the table's member
// pointers. A handler of a class whose first base is QObject (dialogs,
// sliders, window timers) is reached through a pointer that adjusts `this`
// from the CCmdTarget part to the whole object: valid C++, which GCC's vptr
// sanitizer nevertheless reports as a call on an object of the wrong type.
// The dispatchers are exempt from that one check.
#define OV_MESSAGE_DISPATCH __attribute__((no_sanitize("vptr")))

#define DECLARE_MESSAGE_MAP()                                      \
protected:                                                         \
    static const ::ov::AFX_MSGMAP_ENTRY _messageEntries[];         \
                                                                   \
public:                                                            \
    static const ::ov::AFX_MSGMAP messageMap;                      \
    const ::ov::AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                          \
    const ::ov::AFX_MSGMAP* theClass::GetMessageMap() const { return &theClass::messageMap; } \
    const ::ov::AFX_MSGMAP theClass::messageMap = {&baseClass::messageMap, &theClass::_messageEntries[0]}; \
    const ::ov::AFX_MSGMAP_ENTRY theClass::_messageEntries[] = {

#define END_MESSAGE_MAP()                          \
    {0, 0, 0, 0, ::ov::AfxSig_end, nullptr}        \
    }                                              \
    ;

#define ON_COMMAND(id, memberFxn)                                                        \
    {::ov::WM_COMMAND, static_cast<::ov::UINT>(::ov::CN_COMMAND), static_cast<::ov::UINT>(id),       \
     static_cast<::ov::UINT>(id), ::ov::AfxSigCmd_v,                                           \
     OV_MSG_HANDLER(void (::ov::CCmdTarget::*)(), memberFxn)},

#define ON_COMMAND_EX(id, memberFxn)                                                     \
    {::ov::WM_COMMAND, static_cast<::ov::UINT>(::ov::CN_COMMAND), static_cast<::ov::UINT>(id),       \
     static_cast<::ov::UINT>(id), ::ov::AfxSigCmd_EX,                                          \
     OV_MSG_HANDLER(::ov::BOOL (::ov::CCmdTarget::*)(::ov::UINT), memberFxn)},

#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                          \
    {::ov::WM_COMMAND, static_cast<::ov::UINT>(::ov::CN_COMMAND), static_cast<::ov::UINT>(id),       \
     static_cast<::ov::UINT>(idLast), ::ov::AfxSigCmd_RANGE,                                   \
     OV_MSG_HANDLER(void (::ov::CCmdTarget::*)(::ov::UINT), memberFxn)},

#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn)                                       \
    {::ov::WM_COMMAND, static_cast<::ov::UINT>(::ov::CN_COMMAND), static_cast<::ov::UINT>(id),       \
     static_cast<::ov::UINT>(idLast), ::ov::AfxSigCmd_EX,                                      \
     OV_MSG_HANDLER(::ov::BOOL (::ov::CCmdTarget::*)(::ov::UINT), memberFxn)},

#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                              \
    {::ov::WM_COMMAND, static_cast<::ov::UINT>(::ov::CN_UPDATE_COMMAND_UI), static_cast<::ov::UINT>(id), \
     static_cast<::ov::UINT>(id), ::ov::AfxSigCmdUI,                                           \
     OV_MSG_HANDLER(void (::ov::CCmdTarget::*)(::ov::CCmdUI*), memberFxn)},

#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                \
    {::ov::WM_COMMAND, static_cast<::ov::UINT>(::ov::CN_UPDATE_COMMAND_UI), static_cast<::ov::UINT>(id), \
     static_cast<::ov::UINT>(idLast), ::ov::AfxSigCmdUI_RANGE,                                 \
     OV_MSG_HANDLER(void (::ov::CCmdTarget::*)(::ov::CCmdUI*, ::ov::UINT), memberFxn)},

// A command notification of a control (code 1 selection change, 768 change ...).
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                           \
    {::ov::WM_COMMAND, static_cast<::ov::WORD>(wNotifyCode), static_cast<::ov::UINT>(id),      \
     static_cast<::ov::UINT>(id), ::ov::AfxSigCmd_v,                                           \
     OV_MSG_HANDLER(void (::ov::CCmdTarget::*)(), memberFxn)},

#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                             \
    {::ov::WM_COMMAND, static_cast<::ov::WORD>(wNotifyCode), static_cast<::ov::UINT>(id),      \
     static_cast<::ov::UINT>(idLast), ::ov::AfxSigCmd_RANGE,                                   \
     OV_MSG_HANDLER(void (::ov::CCmdTarget::*)(::ov::UINT), memberFxn)},

// Notification codes are kept as their low 16 bits, as OnCmdMsg receives them.
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                            \
    {::ov::WM_NOTIFY, static_cast<::ov::WORD>(wNotifyCode), static_cast<::ov::UINT>(id),       \
     static_cast<::ov::UINT>(id), ::ov::AfxSigNotify_v,                                        \
     OV_MSG_HANDLER(void (::ov::CCmdTarget::*)(::ov::NMHDR*, ::ov::LRESULT*), memberFxn)},

#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                              \
    {::ov::WM_NOTIFY, static_cast<::ov::WORD>(wNotifyCode), static_cast<::ov::UINT>(id),       \
     static_cast<::ov::UINT>(idLast), ::ov::AfxSigNotify_RANGE,                                \
     OV_MSG_HANDLER(void (::ov::CCmdTarget::*)(::ov::UINT, ::ov::NMHDR*, ::ov::LRESULT*), memberFxn)},

#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)                                         \
    {::ov::WM_NOTIFY, static_cast<::ov::WORD>(wNotifyCode), static_cast<::ov::UINT>(id),       \
     static_cast<::ov::UINT>(id), ::ov::AfxSigNotify_EX,                                       \
     OV_MSG_HANDLER(::ov::BOOL (::ov::CCmdTarget::*)(::ov::UINT, ::ov::NMHDR*, ::ov::LRESULT*), memberFxn)},

#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn)                           \
    {::ov::WM_NOTIFY, static_cast<::ov::WORD>(wNotifyCode), static_cast<::ov::UINT>(id),       \
     static_cast<::ov::UINT>(idLast), ::ov::AfxSigNotify_EX,                                   \
     OV_MSG_HANDLER(::ov::BOOL (::ov::CCmdTarget::*)(::ov::UINT, ::ov::NMHDR*, ::ov::LRESULT*), memberFxn)},

// Notifications a control handles for itself (reflected from its parent).
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn)                                       \
    {::ov::WM_REFLECT_BASE + ::ov::WM_COMMAND, static_cast<::ov::WORD>(wNotifyCode), 0, 0, \
     ::ov::AfxSigCmd_v, OV_MSG_HANDLER(void (::ov::CCmdTarget::*)(), memberFxn)},

#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn)                                    \
    {::ov::WM_REFLECT_BASE + ::ov::WM_COMMAND, static_cast<::ov::WORD>(wNotifyCode), 0, 0, \
     ::ov::AfxSigCmd_b, OV_MSG_HANDLER(::ov::BOOL (::ov::CCmdTarget::*)(), memberFxn)},

#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                                        \
    {::ov::WM_REFLECT_BASE + ::ov::WM_NOTIFY, static_cast<::ov::WORD>(wNotifyCode), 0, 0, \
     ::ov::AfxSigNotify_v,                                                               \
     OV_MSG_HANDLER(void (::ov::CCmdTarget::*)(::ov::NMHDR*, ::ov::LRESULT*), memberFxn)},

#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn)                                     \
    {::ov::WM_REFLECT_BASE + ::ov::WM_NOTIFY, static_cast<::ov::WORD>(wNotifyCode), 0, 0, \
     ::ov::AfxSigNotify_b,                                                               \
     OV_MSG_HANDLER(::ov::BOOL (::ov::CCmdTarget::*)(::ov::NMHDR*, ::ov::LRESULT*), memberFxn)},

// A window message handled with its raw parameters.
#define ON_MESSAGE(message, memberFxn)                                                   \
    {static_cast<::ov::UINT>(message), 0, 0, 0, ::ov::AfxSig_lwl,                              \
     OV_MSG_HANDLER(::ov::LRESULT (::ov::CCmdTarget::*)(::ov::WPARAM, ::ov::LPARAM), memberFxn)},

// A window message whose handler takes no argument.
#define ON_MESSAGE_VOID(message, memberFxn)                                              \
    {static_cast<::ov::UINT>(message), 0, 0, 0, ::ov::AfxSig_vv,                               \
     OV_MSG_HANDLER(void (::ov::CCmdTarget::*)(), memberFxn)},

// A registered message; the variable holds its number once registered.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                               \
    {::ov::WM_REGISTERED_FIRST, 0, 0, 0, reinterpret_cast<::ov::UINT_PTR>(&(nMessageVariable)), \
     OV_MSG_HANDLER(::ov::LRESULT (::ov::CCmdTarget::*)(::ov::WPARAM, ::ov::LPARAM), memberFxn)},

// Window messages handled by the virtual handlers of CWnd (Mac/MacMFC/Windows/Wnd.h,
// which a map using them includes). Every window handler is a virtual
// operation of CWnd, so an entry reaches the most derived override.
#define OV_ON_WND_MESSAGE(message, sig, result, args, handler)                          \
    {static_cast<::ov::UINT>(message), 0, 0, 0, sig,                                  \
     ::ov::MessageMapFunctions(static_cast<result (::ov::CCmdTarget::*) args>(          \
         static_cast<result (::ov::CWnd::*) args>(&::ov::CWnd::handler)))},

#define ON_WM_CREATE() OV_ON_WND_MESSAGE(::ov::WM_CREATE, ::ov::AfxSig_is, int, (::ov::tagCREATESTRUCT*), OnCreate)
#define ON_WM_NCCREATE() OV_ON_WND_MESSAGE(::ov::WM_NCCREATE, ::ov::AfxSig_is, int, (::ov::tagCREATESTRUCT*), OnNcCreate)
#define ON_WM_DESTROY() OV_ON_WND_MESSAGE(::ov::WM_DESTROY, ::ov::AfxSig_vv, void, (), OnDestroy)
#define ON_WM_NCDESTROY() OV_ON_WND_MESSAGE(::ov::WM_NCDESTROY, ::ov::AfxSig_vv, void, (), OnNcDestroy)
#define ON_WM_PAINT() OV_ON_WND_MESSAGE(::ov::WM_PAINT, ::ov::AfxSig_vv, void, (), OnPaint)
#define ON_WM_CLOSE() OV_ON_WND_MESSAGE(::ov::WM_CLOSE, ::ov::AfxSig_vv, void, (), OnClose)
#define ON_WM_CANCELMODE() OV_ON_WND_MESSAGE(::ov::WM_CANCELMODE, ::ov::AfxSig_vv, void, (), OnCancelMode)
#define ON_WM_MOUSELEAVE() OV_ON_WND_MESSAGE(::ov::WM_MOUSELEAVE, ::ov::AfxSig_vv, void, (), OnMouseLeave)
#define ON_WM_SIZE() OV_ON_WND_MESSAGE(::ov::WM_SIZE, ::ov::AfxSig_vwww, void, (::ov::UINT, int, int), OnSize)
#define ON_WM_ACTIVATE() \
    OV_ON_WND_MESSAGE(::ov::WM_ACTIVATE, ::ov::AfxSig_vwWb, void, (::ov::UINT, ::ov::CWnd*, ::ov::BOOL), OnActivate)
#define ON_WM_SETFOCUS() OV_ON_WND_MESSAGE(::ov::WM_SETFOCUS, ::ov::AfxSig_vW, void, (::ov::CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS() OV_ON_WND_MESSAGE(::ov::WM_KILLFOCUS, ::ov::AfxSig_vW, void, (::ov::CWnd*), OnKillFocus)
#define ON_WM_ENABLE() OV_ON_WND_MESSAGE(::ov::WM_ENABLE, ::ov::AfxSig_vw, void, (::ov::BOOL), OnEnable)
#define ON_WM_TIMER() OV_ON_WND_MESSAGE(::ov::WM_TIMER, ::ov::AfxSig_vw, void, (::ov::UINT_PTR), OnTimer)
#define ON_WM_ERASEBKGND() OV_ON_WND_MESSAGE(::ov::WM_ERASEBKGND, ::ov::AfxSig_bD, ::ov::BOOL, (::ov::CDC*), OnEraseBkgnd)
#define ON_WM_SHOWWINDOW() \
    OV_ON_WND_MESSAGE(::ov::WM_SHOWWINDOW, ::ov::AfxSig_vww, void, (::ov::BOOL, ::ov::UINT), OnShowWindow)
#define ON_WM_CTLCOLOR()                                                                                 \
    OV_ON_WND_MESSAGE(::ov::WM_CTLCOLOR, ::ov::AfxSig_hDWw, ::ov::CGdiObject*, (::ov::CDC*, ::ov::CWnd*, ::ov::UINT), \
                      OnCtlColor)
#define ON_WM_SETCURSOR() \
    OV_ON_WND_MESSAGE(::ov::WM_SETCURSOR, ::ov::AfxSig_bWww, int, (::ov::CWnd*, ::ov::UINT, ::ov::UINT), OnSetCursor)
#define ON_WM_MOUSEACTIVATE()                                                                            \
    OV_ON_WND_MESSAGE(::ov::WM_MOUSEACTIVATE, ::ov::AfxSig_iWww, int, (::ov::CWnd*, ::ov::UINT, ::ov::UINT), \
                      OnMouseActivate)
#define ON_WM_DRAWITEM() \
    OV_ON_WND_MESSAGE(::ov::WM_DRAWITEM, ::ov::AfxSig_vOWNER, void, (int, ::ov::tagDRAWITEMSTRUCT*), OnDrawItem)
#define ON_WM_MEASUREITEM()                                                                              \
    OV_ON_WND_MESSAGE(::ov::WM_MEASUREITEM, ::ov::AfxSig_vOWNER, void, (int, ::ov::tagMEASUREITEMSTRUCT*), \
                      OnMeasureItem)
#define ON_WM_DELETEITEM()                                                                               \
    OV_ON_WND_MESSAGE(::ov::WM_DELETEITEM, ::ov::AfxSig_vOWNER, void, (int, ::ov::tagDELETEITEMSTRUCT*), \
                      OnDeleteItem)
#define ON_WM_COMPAREITEM() \
    OV_ON_WND_MESSAGE(::ov::WM_COMPAREITEM, ::ov::AfxSig_iis, int, (int, ::ov::tagCOMPAREITEMSTRUCT*), OnCompareItem)
#define ON_WM_VKEYTOITEM()                                                                               \
    OV_ON_WND_MESSAGE(::ov::WM_VKEYTOITEM, ::ov::AfxSig_iwWw, int, (::ov::UINT, ::ov::CListBox*, ::ov::UINT), \
                      OnVKeyToItem)
#define ON_WM_CHARTOITEM()                                                                               \
    OV_ON_WND_MESSAGE(::ov::WM_CHARTOITEM, ::ov::AfxSig_iwWw, int, (::ov::UINT, ::ov::CListBox*, ::ov::UINT), \
                      OnCharToItem)
#define ON_WM_WINDOWPOSCHANGING() \
    OV_ON_WND_MESSAGE(::ov::WM_WINDOWPOSCHANGING, ::ov::AfxSig_vPOS, void, (::ov::tagWINDOWPOS*), OnWindowPosChanging)
#define ON_WM_NCACTIVATE() OV_ON_WND_MESSAGE(::ov::WM_NCACTIVATE, ::ov::AfxSig_bb, ::ov::BOOL, (::ov::BOOL), OnNcActivate)
#define ON_WM_KEYDOWN() \
    OV_ON_WND_MESSAGE(::ov::WM_KEYDOWN, ::ov::AfxSig_vwii, void, (::ov::UINT, ::ov::UINT, ::ov::UINT), OnKeyDown)
#define ON_WM_KEYUP() \
    OV_ON_WND_MESSAGE(::ov::WM_KEYUP, ::ov::AfxSig_vwii, void, (::ov::UINT, ::ov::UINT, ::ov::UINT), OnKeyUp)
#define ON_WM_CHAR() \
    OV_ON_WND_MESSAGE(::ov::WM_CHAR, ::ov::AfxSig_vwii, void, (::ov::UINT, ::ov::UINT, ::ov::UINT), OnChar)
#define ON_WM_HSCROLL()                                                                                  \
    OV_ON_WND_MESSAGE(::ov::WM_HSCROLL, ::ov::AfxSig_vwwW, void, (::ov::UINT, ::ov::UINT, ::ov::CScrollBar*), \
                      OnHScroll)
#define ON_WM_VSCROLL()                                                                                  \
    OV_ON_WND_MESSAGE(::ov::WM_VSCROLL, ::ov::AfxSig_vwwW, void, (::ov::UINT, ::ov::UINT, ::ov::CScrollBar*), \
                      OnVScroll)
#define ON_WM_INITMENU() OV_ON_WND_MESSAGE(::ov::WM_INITMENU, ::ov::AfxSig_vM, void, (::ov::CMenu*), OnInitMenu)
#define ON_WM_ENTERIDLE() \
    OV_ON_WND_MESSAGE(::ov::WM_ENTERIDLE, ::ov::AfxSig_vwW, void, (::ov::UINT, ::ov::CWnd*), OnEnterIdle)
#define ON_WM_PARENTNOTIFY() \
    OV_ON_WND_MESSAGE(::ov::WM_PARENTNOTIFY, ::ov::AfxSig_vwl, void, (::ov::WPARAM, ::ov::LPARAM), OnParentNotify)
#define ON_WM_MDIACTIVATE()                                                                              \
    OV_ON_WND_MESSAGE(::ov::WM_MDIACTIVATE, ::ov::AfxSig_vbWW, void, (::ov::BOOL, ::ov::CWnd*, ::ov::CWnd*), \
                      OnMDIActivate)
#define ON_WM_MOUSEMOVE() \
    OV_ON_WND_MESSAGE(::ov::WM_MOUSEMOVE, ::ov::AfxSig_vwp, void, (::ov::UINT, ::ov::CPoint), OnMouseMove)
#define ON_WM_LBUTTONDOWN() \
    OV_ON_WND_MESSAGE(::ov::WM_LBUTTONDOWN, ::ov::AfxSig_vwp, void, (::ov::UINT, ::ov::CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP() \
    OV_ON_WND_MESSAGE(::ov::WM_LBUTTONUP, ::ov::AfxSig_vwp, void, (::ov::UINT, ::ov::CPoint), OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() \
    OV_ON_WND_MESSAGE(::ov::WM_LBUTTONDBLCLK, ::ov::AfxSig_vwp, void, (::ov::UINT, ::ov::CPoint), OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() \
    OV_ON_WND_MESSAGE(::ov::WM_RBUTTONDOWN, ::ov::AfxSig_vwp, void, (::ov::UINT, ::ov::CPoint), OnRButtonDown)
#define ON_WM_RBUTTONUP() \
    OV_ON_WND_MESSAGE(::ov::WM_RBUTTONUP, ::ov::AfxSig_vwp, void, (::ov::UINT, ::ov::CPoint), OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() \
    OV_ON_WND_MESSAGE(::ov::WM_RBUTTONDBLCLK, ::ov::AfxSig_vwp, void, (::ov::UINT, ::ov::CPoint), OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() \
    OV_ON_WND_MESSAGE(::ov::WM_MBUTTONDOWN, ::ov::AfxSig_vwp, void, (::ov::UINT, ::ov::CPoint), OnMButtonDown)
#define ON_WM_MBUTTONUP() \
    OV_ON_WND_MESSAGE(::ov::WM_MBUTTONUP, ::ov::AfxSig_vwp, void, (::ov::UINT, ::ov::CPoint), OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() \
    OV_ON_WND_MESSAGE(::ov::WM_MBUTTONDBLCLK, ::ov::AfxSig_vwp, void, (::ov::UINT, ::ov::CPoint), OnMButtonDblClk)
#define ON_WM_MOUSEWHEEL()                                                                               \
    OV_ON_WND_MESSAGE(::ov::WM_MOUSEWHEEL, ::ov::AfxSig_bwsp, ::ov::BOOL, (::ov::UINT, short, ::ov::CPoint), \
                      OnMouseWheel)
