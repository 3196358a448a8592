#pragma once

// CCmdUI: the command-state object that update handlers receive. It carries
// one command id and the action (or menu item) that shows the command, and
// sets its enabled, checked and text state. CTestCmdUI only records whether
// a handler enabled the command. GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

class QAction;
class QMenu;

namespace ov {

class CCmdTarget;
class CMenu;

class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    // Makes the action checkable when it is not, then checks it for nCheck != 0.
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    // The action's text, from UTF-8; null counts as "".
    virtual void SetText(LPCSTR lpszText);

    // Asks the target for the command's state (CN_UPDATE_COMMAND_UI with this
    // object). With bDisableIfNoHandler, a command whose state no handler set
    // is enabled exactly when the target has a handler for it. Ids 0 and
    // those whose low 16 bits are 0xFFFF are ignored (TRUE). Returns the
    // target's answer.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;             // the item's position in its menu
    QAction* m_pAction = nullptr;  // the command's action, when it updates one
    CMenu* m_pMenu = nullptr;      // the menu whose item it updates, or null
    QMenu* m_pSubMenu = nullptr;   // set when the item opens a sub-menu
    BOOL m_bEnableChanged = FALSE; // set by every Enable
    BOOL m_bContinueRouting = FALSE; // a handler sets it to let routing go on past it
    UINT m_nIndexMax = 0;          // the number of items of the menu
};

class CTestCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    void SetRadio(BOOL bOn = TRUE) override;
    void SetText(LPCSTR lpszText) override;

    BOOL m_bEnabled = TRUE;
};

} // namespace ov
