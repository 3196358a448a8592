#pragma once

// CCmdTarget: the base of every object that receives commands (windows,
// views, documents, templates, threads and the application). Commands and
// notifications sent in code reach their handlers through the message maps
// of the object's classes (Mac/MacMFC/Windows/MessageMap.h). Menu, tool-bar and
// shortcut commands do not come this way: they run through the program's
// command actions. GUI thread only.

#include "Mac/MacMFC/Object.h"
#include "Mac/MacMFC/Windows/MessageMap.h"

namespace ov {

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    ~CCmdTarget() override = 0;

    // Routes a command or notification through the object's maps, most
    // derived first. nCode: CN_UPDATE_COMMAND_UI (-1) asks for a command-state
    // update with the CCmdUI in pExtra; otherwise the low 16 bits are the
    // notification code and the high 16 bits the message (0 for WM_COMMAND).
    // With pHandlerInfo the handler is only looked up and reported there.
    // TRUE when a handler took the command (or exists).
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
    // The class's table header; CCmdTarget's has no base and no entries.
    virtual const AFX_MSGMAP* GetMessageMap() const;
    // Called by windows once a widget has been attached; does nothing here.
    virtual void PrepareWidget();
    // Called before a window's widget is destroyed; does nothing here.
    virtual void OnBeforeDestroy();
    // Windows set the handled flag of their event translators; does nothing here.
    virtual void SetMessageHandled(BOOL bHandled);
    virtual BOOL QueryState();
    virtual BOOL QuerySelection();

    // Called after a command handler that changes state has run, so that a
    // window's cursor follows the new state; does nothing for objects that
    // are not windows.
    virtual void RefreshCursorAfterCommand();

    // The application's wait-cursor operation does nothing, so no wait
    // cursor is shown; these keep the calls of the framework's code.
    void BeginWaitCursor();
    void EndWaitCursor();

    static const AFX_MSGMAP messageMap;

protected:
    CCmdTarget() = default;

    static const AFX_MSGMAP_ENTRY _messageEntries[];
};

// Calls a handler found in a map on the target with the arguments of its
// signature code, or with pHandlerInfo only reports target and handler.
// Returns the dispatch's answer (see AfxSig); FALSE for an unknown code.
BOOL AfxDispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, const MessageMapFunctions& pfn, void* pExtra, UINT_PTR nSig,
                       AFX_CMDHANDLERINFO* pHandlerInfo);

} // namespace ov
