// CWnd's part in dialog data exchange: the run of DoDataExchange in one
// direction, and the binding of member control objects to form widgets.

#include "Mac/MacMFC/Windows/Wnd.h"

#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Exception.h"
#include "Mac/MacMFC/Try.h"

namespace ov {

namespace {

// The framework's prompt for failures it cannot name better.
constexpr UINT kIdpInternalFailure = 61704;

} // namespace

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    BOOL bOK = FALSE;
    TRY {
        DoDataExchange(&dx);
        bOK = TRUE;
    }
    CATCH(CUserException, e) {
        // The exchange function has told the user and moved the focus.
        static_cast<void>(e);
    }
    AND_CATCH_ALL(e) {
        e->ReportError(MB_ICONEXCLAMATION, kIdpInternalFailure);
    }
    END_CATCH_ALL
    return bOK;
}

void CWnd::BindDialogControl(CWnd* pDialog, QWidget* widget, int nID)
{
    if (pDialog == nullptr || widget == nullptr)
        return;
    if (m_hWnd != widget) {
        // An object GetDlgItem made for the widget would keep leading to it.
        CWnd* pPrevious = FromWidget(widget);
        if (pPrevious != nullptr && pPrevious != this && pPrevious->m_bAutoCreated) {
            if (CWnd* pOwner = pPrevious->m_pParentWnd)
                pOwner->RemoveChild(pPrevious);
            pDialog->RemoveChild(pPrevious);
            pPrevious->DetachWidget();
            delete pPrevious;
        }
        if (m_hWnd != nullptr)
            DetachWidget();
        m_hWnd = widget;
        m_hControlWidget = widget;
        BindWidget();
        if (m_pParentWnd != nullptr && m_pParentWnd != pDialog)
            m_pParentWnd->RemoveChild(this);
        m_pParentWnd = pDialog;
        m_hOuterWidget = pDialog->GetOuterWidget();
        PrepareWidget();
        ConnectWidget();
    }
    pDialog->AddChild(nID, this);
}

} // namespace ov
