/*
 * Carries a command-state query to its handler and the answer back to a menu item or an action.
 * DoUpdate passes the object itself through the target's maps, and m_bEnableChanged tells it
 * afterwards whether Enable was reached. The test variant only records the enabled state.
 */
#include "Mac/MacMFC/Windows/CmdUI.h"

#include "Mac/MacMFC/Input/Menu.h"
#include "Mac/MacMFC/Windows/CmdTarget.h"
#include "Mac/MacMFC/Windows/WinMessages.h"

#include <QtCore/QString>
#include <QtWidgets/QAction>

namespace ov {

void CCmdUI::Enable(BOOL bOn)
{
    if (m_pMenu != nullptr) {
        // An item with a submenu is left as it is, and the changed flag stays unset.
        if (m_pSubMenu != nullptr)
            return;
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED | MF_DISABLED));
    } else if (m_pAction != nullptr) {
        m_pAction->setEnabled(bOn != FALSE);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pAction == nullptr)
        return;
    // A Qt action shows no check mark until it is checkable.
    if (!m_pAction->isCheckable())
        m_pAction->setCheckable(true);
    m_pAction->setChecked(nCheck != 0);
}

void CCmdUI::SetRadio(BOOL bOn)
{
    SetCheck(bOn != FALSE ? 1 : 0);
}

void CCmdUI::SetText(LPCSTR lpszText)
{
    if (m_pAction != nullptr)
        m_pAction->setText(QString::fromUtf8(lpszText != nullptr ? lpszText : ""));
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler)
{
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF)
        return TRUE;
    if (pTarget == nullptr)
        return FALSE;
    m_bEnableChanged = FALSE;
    const BOOL result = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    // With the enabling undecided, the item follows whether a command handler exists; the info
    // record makes this a lookup that runs nothing.
    if (bDisableIfNoHandler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info = {nullptr, nullptr};
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return result;
}

void CTestCmdUI::Enable(BOOL bOn)
{
    m_bEnabled = bOn;
    m_bEnableChanged = TRUE;
}

void CTestCmdUI::SetCheck(int)
{
}

void CTestCmdUI::SetRadio(BOOL)
{
}

void CTestCmdUI::SetText(LPCSTR)
{
}

} // namespace ov
