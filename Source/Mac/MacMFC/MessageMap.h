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

#include "Mac/MacMFC/WinMessages.h"
#include "Mac/MacMFC/WinTypes.h"

#include <cstddef>

namespace ov {

class CCmdTarget;
class CCmdUI;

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
    AfxSig_bHELPINFO = 7,       // BOOL (LPARAM)                   WM_HELP
    AfxSig_hDWw = 8,            // pointer (CDC*, CWnd*, UINT)     WM_CTLCOLOR
    AfxSig_hDw = 9,             // pointer (CDC*, UINT)            reflected WM_CTLCOLOR
    AfxSig_iwWw = 10,           // int (UINT, CWnd*, UINT)         WM_VKEYTOITEM, WM_CHARTOITEM
    AfxSig_iWww = 12,           // int (CWnd*, UINT, UINT)         WM_MOUSEACTIVATE
    AfxSig_is = 13,             // int (LPARAM)                    WM_CREATE, WM_NCCREATE
    AfxSig_lwl = 14,            // LRESULT (WPARAM, LPARAM)        raw messages (ON_MESSAGE)
    AfxSig_vv = 16,             // void ()                         WM_PAINT ...; as a command: no refresh
    AfxSig_vw = 17,             // void (UINT)                     WM_TIMER, WM_ENABLE, WM_DROPFILES
    AfxSig_vww = 18,            // void (UINT, UINT)               WM_SHOWWINDOW
    AfxSig_vwii = 21,           // void (UINT, UINT, UINT)         WM_KEYDOWN, WM_CHAR
    AfxSig_vwww = 22,           // void (UINT, int, int)           WM_SIZE
    AfxSig_vwW = 23,            // void (UINT, CWnd*)              WM_ENTERIDLE
    AfxSig_vwl = 27,            // void (WPARAM, LPARAM)           WM_SYSCOMMAND, WM_PARENTNOTIFY
    AfxSig_vbWW = 28,           // void (BOOL, CWnd*, CWnd*)       WM_MDIACTIVATE
    AfxSig_vM = 30,             // void (CMenu*)                   WM_INITMENU
    AfxSig_vW = 32,             // void (CWnd*)                    WM_SETFOCUS, WM_KILLFOCUS
    AfxSig_vwWb = 38,           // void (UINT, CWnd*, BOOL)        WM_ACTIVATE
    AfxSig_vwwW = 39,           // void (int, int, CWnd*)          WM_HSCROLL, WM_VSCROLL
    AfxSig_vOWNER = 43,         // void (UINT, LPARAM), result 1   WM_DRAWITEM ...
    AfxSig_iis = 44,            // int (UINT, LPARAM)              WM_COMPAREITEM
    AfxSig_vPOS = 48,           // void (LPARAM)                   WM_WINDOWPOSCHANGING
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

    AFX_PMSG pfn;                                          // AfxSig_vv, AfxSigCmd_v
    BOOL (CCmdTarget::*pfnCmd_b)();                        // AfxSigCmd_b
    void (CCmdTarget::*pfnCmd_RANGE)(UINT);                // AfxSigCmd_RANGE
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
