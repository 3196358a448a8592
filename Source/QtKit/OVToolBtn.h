#pragma once

// COVToolBtn: a tool button of fixed size bound to one user-interface id:
// it shows the id's icon from the command-icon map in the current theme,
// in four states drawn by its own OVQtToolBtnStyle, and a click triggers
// the id's command action (when the program has one). The button never
// shows text. It is also a window object (the widget part first), so the
// window layer finds it from its widget. GUI thread only.

#include "Mac/MacMFC/Wnd.h"

#include <QtCore/QMetaObject>
#include <QtWidgets/QToolButton>

#include <memory>

namespace ov {

class OVQtToolBtnStyle;

class COVToolBtn : public QToolButton, public CWnd {
    Q_OBJECT
    DECLARE_DYNAMIC(COVToolBtn)

public:
    // A button of the fixed size under the parent, bound to the command.
    // The variant picks the row of ids with two icon rows (1 on palette bars,
    // 0 elsewhere). Without bKeepToolTip the tool tip that the command's
    // action gives is cleared.
    COVToolBtn(const QSize& size, int nID, QWidget* pParent, int nVariant, bool bKeepToolTip);
    ~COVToolBtn() override;

    // Binds the command: its icons (the large ones of a palette tool when the
    // button is of the palette size, 30 x 30) and its action as the button's
    // default action. Without an action the button only shows the icons.
    void SetCommand(int nID);
    // Shows the icons of any id of the icon map in the button's variant,
    // leaving the bound command as it is.
    void SetIcons(int nID, bool bStandardSize);
    // The variant of the next SetCommand.
    void SetVariant(int nVariant) { m_nVariant = nVariant; }

    int GetCommandID() const { return m_nCommandID; }
    int GetVariant() const { return m_nVariant; }
    const OVQtToolBtnStyle* GetToolBtnStyle() const { return m_pStyle.get(); }

private:
    int m_nCommandID = 0;
    bool m_bKeepToolTip = false;
    std::unique_ptr<OVQtToolBtnStyle> m_pStyle;
    int m_nVariant = 0;
    QMetaObject::Connection m_actionConnection;
};

} // namespace ov
