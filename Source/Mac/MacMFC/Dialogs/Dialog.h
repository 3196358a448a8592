#pragma once

// CDialog: the dialog class of the framework. Every dialog of the program
// derives from it and is laid out in a Qt Designer form. The derived class's
// constructor registers a factory that builds the form's Qt dialog (an
// OVQtDialog of the Qt kit) under a fresh dialog id; DoModal and Create
// call it, bind the widget to the dialog object, run the initialisation
// (control ids of the standard buttons, the Esc shortcut, the close event,
// data exchange) and let Qt run the dialog.
//
// The Qt dialog never ends by itself (OVQtDialog ignores accept and reject):
// only EndDialog, OnOK and OnCancel end it, with the framework's result.
// Each DoModal builds a fresh widget and destroys it afterwards; the dialog
// object stays and may run again. Control state not saved in members
// through data exchange is lost between runs.
//
// GUI thread only.

#include "Mac/MacMFC/Dialogs/DialogFactory.h"
#include "Mac/MacMFC/Windows/Wnd.h"

#include <QtCore/QObject>

class QDialog;

namespace ov {

class CDialog : public QObject, public CWnd {
    Q_OBJECT
    DECLARE_DYNAMIC(CDialog)
    DECLARE_MESSAGE_MAP()

public:
    // Size policies of ApplySizePolicy, per axis.
    enum SizePolicy : int {
        kSizeFree = 0,
        kSizeFixed = 1,
        kSizeMinimum = 2,
        kSizeMaximum = 3,
    };

    // The dialog id and template reference come from the template id (the
    // reference is its low 16 bits; template id 0 gives none, and such a
    // dialog's DoModal shows nothing); the parent becomes the window's
    // parent. The modal result starts as IDCANCEL.
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // A dialog without template: dialog id -1, template reference 0xFFFF.
    explicit CDialog(CWnd* pParentWnd = nullptr);
    // Destroys the widget when there is one and removes the dialog id's
    // factory from the registry.
    ~CDialog() override;

    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Modeless creation with the id as template reference.
    virtual BOOL CreateFromId(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // Modeless creation: the template reference is stored (a numeric one
    // becomes the dialog id when that is 0), the factory of the dialog id
    // builds the widget, OnInitDialog and ApplySizePolicy run; the widget is
    // not shown. FALSE when no factory is registered, the factory builds no
    // widget or the dialog has a widget already.
    virtual BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    using CWnd::Create;
    // Runs the dialog modally and answers its result: IDOK, IDCANCEL, the
    // value given to EndDialog, or -1 when the initial data exchange failed
    // or the factory's widget is no QDialog. Without a registered factory
    // the "Not implemented yet. " box is shown and the answer is IDCANCEL.
    virtual INT_PTR DoModal();
    // The initialisation after the widget is built: the widget's id, the
    // close event, the button box's ids, the OK / Cancel / Close buttons,
    // the Esc shortcut, PrepareWidget, then the loading exchange. A failing
    // exchange ends the dialog at once with -1 (FALSE).
    virtual BOOL OnInitDialog();
    // Does nothing.
    virtual void OnSetFont(CFont* pFont);
    // Saves and validates (UpdateData(TRUE)); when that succeeds the dialog
    // ends with IDOK, otherwise it stays open.
    virtual void OnOK();
    // Ends the dialog with IDCANCEL.
    virtual void OnCancel();
    // Does nothing.
    virtual void PreInitDialog();

    // Hides the widget, runs OnBeforeDestroy, stores the result and ends the
    // Qt dialog with it.
    void EndDialog(int nResult);

    // The dialog id: the registry id once a factory is registered.
    int GetDialogId() const { return m_nDialogId; }
    // The template reference: a numeric id (MAKEINTRESOURCE), a name, or
    // none.
    LPCSTR GetTemplateName() const { return m_lpszTemplateName; }
    // The Qt dialog while one is built, else null.
    QDialog* GetDialogWidget() const;

    // Policies of ApplySizePolicy (SizePolicy values).
    void SetSizePolicy(int nHorizontal, int nVertical);
    void SetHorizontalSizePolicy(int nPolicy) { m_nHorizontalPolicy = nPolicy; }
    void SetVerticalSizePolicy(int nPolicy) { m_nVerticalPolicy = nPolicy; }
    // Lifts the maximum size, fits the widget to its size hint, then fixes,
    // bounds from below or bounds from above each axis by its policy.
    void ApplySizePolicy();
    // Gives the standard buttons of the form's button box their dialog ids
    // (Ok 1, Cancel 2, Abort 3, Retry 4, Ignore 5, Yes 6, No 7, Close 8).
    void BindButtonBox();
    // Connects the push buttons with the ids 1, 2 and 8 to OnOK, OnCancel
    // and OnClose.
    void ConnectButtons();

    // Message-map handlers. The help id is lParam, or 0x20000 + the dialog
    // id for 0 (FALSE at once for dialog id 0); it goes to the application's
    // WinHelp.
    LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    // 0x20000 + the dialog id, 0 for dialog id 0.
    LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
    // PreInitDialog, then default handling; 0.
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    // OnSetFont with the font object wParam points to, then default
    // handling; 0.
    LRESULT HandleSetFont(WPARAM wParam, LPARAM lParam);

    // The dialog's own maps; then, for commands and update requests of ids
    // 0x8000 to 0xEFFF, the parent window and the application's thread.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // Consumes the Esc and Cancel key presses of a multi-line edit (kind
    // 'Edit' with ES_MULTILINE), so they do not cancel the dialog, unless
    // the dialog's Cancel button (id 2) is disabled; FALSE otherwise.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Closing the window cancels the dialog.
    void OnClose() override;

protected:
    // Stores the factory in the registry under a fresh id, which becomes the
    // dialog id. Every derived dialog calls it in its constructor; a second
    // call replaces the first registration.
    void RegisterWidgetFactory(DialogWidgetFactory factory);
    // Sets the dialog id of a dialog without factory (the common dialogs).
    void SetDialogId(int nDialogId) { m_nDialogId = nDialogId; }

private:
    // Calls the factory and binds its widget as the dialog's own; FALSE for
    // no widget.
    BOOL BuildWidget(const DialogWidgetFactory& factory);
    // Registers the dialog for the close event of its widget.
    void SubscribeClose();
    // Adds the Esc shortcut, which closes the widget.
    void AddEscapeShortcut();

    int m_nDialogId;
    LPCSTR m_lpszTemplateName;
    // Whether m_nDialogId is a registry id whose factory this dialog owns.
    bool m_bRegistered = false;
    // Whether the Qt dialog built last has been ended; a dialog ended while
    // it initialised is not run.
    bool m_bEnded = false;
    int m_nHorizontalPolicy = kSizeFree;
    int m_nVerticalPolicy = kSizeFree;
};

} // namespace ov
