#pragma once

// COVToolBtn: a tool button of fixed size bound to one user-interface id:
// it shows the id's icon from the command-icon map in the current theme,
// in four states drawn by its own OVQtToolBtnStyle, and a click triggers
// the id's command action (when the program has one). The button never
// shows text. It is also a window object (the widget part first), so the
// window layer finds it from its widget.
//
// A button may carry a pop-up menu of alternative commands: holding the
// left mouse button on it for a second (hold timer 12) or releasing the
// right one over it opens the menu, and choosing an entry makes the entry's
// command the button's own. Such a button shows an expand arrow in its
// bottom-right corner. The button owns its style and its menu. GUI thread
// only.

#include "Mac/MacMFC/Windows/Wnd.h"

#include <QtCore/QMetaObject>
#include <QtWidgets/QToolButton>

#include <memory>
#include <vector>

namespace ov {

class OVQtToolBtnMenu;
class OVQtToolBtnStyle;

class COVToolBtn : public QToolButton, public CWnd {
    Q_OBJECT
    DECLARE_DYNAMIC(COVToolBtn)
    DECLARE_MESSAGE_MAP()

public:
    // The hold timer that opens the menu.
    static constexpr UINT_PTR kHoldTimerID = 12;
    static constexpr UINT kHoldTimerElapse = 1000; // ms

    // A button of a Designer form: no command, variant 0; bound later by
    // Setup or only given icons by SetIcons.
    explicit COVToolBtn(QWidget* pParent);
    // A button of the fixed size under the parent, bound to the command.
    // The variant picks the row of ids with two icon rows (1 on palette bars,
    // 0 elsewhere). Without bKeepToolTip the tool tip that the command's
    // action gives is cleared.
    COVToolBtn(const QSize& size, int nID, QWidget* pParent, int nVariant, bool bKeepToolTip);
    ~COVToolBtn() override;

    // Binds a plain button to the command, as the bound constructor does;
    // the second form first fixes the button's size. Returns TRUE.
    BOOL Setup(int nID, bool bKeepToolTip);
    BOOL Setup(const QSize& size, int nID, bool bKeepToolTip);

    // Binds the command: its icons (the large ones of a palette tool when the
    // button is of the palette size, 30 x 30) and its action as the button's
    // default action. Without an action the button only shows the icons.
    void SetCommand(int nID);
    // Shows the icons of any id of the icon map in the button's variant,
    // leaving the bound command as it is.
    void SetIcons(int nID, bool bStandardSize);
    // The variant of the next SetCommand.
    void SetVariant(int nVariant) { m_nVariant = nVariant; }

    // Gives the button a new menu with an entry per command, in order, each
    // of the button's present size; a menu it had before goes.
    void CreateMenu(const std::vector<int>& commandIds);
    // Opens the menu right beside the button, its first entry level with
    // it; nothing when the button has no menu or is disabled.
    void ShowMenu();
    OVQtToolBtnMenu* GetMenu() const { return m_pMenu.get(); }

    int GetCommandID() const { return m_nCommandID; }
    int GetVariant() const { return m_nVariant; }
    const OVQtToolBtnStyle* GetToolBtnStyle() const { return m_pStyle.get(); }

    // Window messages: the left button starts and stops the hold timer,
    // the timer and the right button's release open the menu. Each passes
    // the message on, so the button keeps its ordinary press and click.
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    void OnTimer(UINT_PTR nIDEvent) override;

protected:
    // The style's face, then the expand arrow of a button with a menu.
    void paintEvent(QPaintEvent* event) override;

private:
    // Makes the button its own window and routes its mouse presses and
    // releases to the message handlers.
    void AttachWindow();

    int m_nCommandID = 0;
    bool m_bKeepToolTip = false;
    std::unique_ptr<OVQtToolBtnMenu> m_pMenu;
    std::unique_ptr<OVQtToolBtnStyle> m_pStyle;
    int m_nVariant = 0;
    QMetaObject::Connection m_actionConnection;
};

} // namespace ov
