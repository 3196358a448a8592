#pragma once

// CTaskDlg: the Task Window, the program's start panel. A frameless modal
// dialog of large picture buttons, each bound to an ordinary program command
// by its id: a click runs the command first (the window still open) and then
// ends the window with 0. The line at the bottom tells how to open the
// window again and, while the mouse is over a button, what the button does.
// At most one Task Window is on screen; CloseTaskWindow closes it when work
// starts elsewhere (UI/TaskWindow.h). GUI thread only.

#include "Mac/MacMFC/Dialogs/Dialog.h"
#include "UI/TaskWindow.h"

#include <QtCore/QString>

#include <map>

class QEvent;
class QObject;

namespace ov {

class COVToolBtn;

class CTaskDlg : public CDialog {
    DECLARE_DYNAMIC(CTaskDlg)

public:
    static constexpr UINT kTemplateId = 348;

    explicit CTaskDlg(CWnd* pParentWnd = nullptr);
    // A Task Window destroyed while on screen is no longer reachable.
    ~CTaskDlg() override;

    // Records the window as the Task Window on screen when the base
    // initialisation succeeds.
    BOOL OnInitDialog() override;

    // The command buttons' hover: entering one shows its description (the
    // event is consumed), leaving shows the info line again.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // "Open at any time with " and the Task Window command's shortcut as
    // the platform writes it; built with the window.
    const QString& GetInfoText() const { return m_infoText; }

    // The Task Window on screen, or null.
    static CTaskDlg* GetOnScreen();

private:
    // Binds the button to the command and the hover description (string id).
    void BindCommandButton(COVToolBtn* button, int nCommandID, UINT nDescriptionID);
    // Shows the text in the info line.
    void ShowInfo(const QString& text);

    QString m_infoText;
    // The description string of each command button.
    std::map<const QObject*, UINT> m_descriptions;
};

} // namespace ov
