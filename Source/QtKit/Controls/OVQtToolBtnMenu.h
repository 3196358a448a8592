#pragma once

// OVQtToolBtnMenu: the pop-up of alternative commands of a tool button, a
// column of entry buttons the size of the owner. It is the owner's child
// and belongs to it. GUI thread only.

#include <QtWidgets/QWidget>

namespace ov {

class COVToolBtn;

class OVQtToolBtnMenu : public QWidget {
    Q_OBJECT

public:
    // An empty pop-up (margins 3, spacing 1) under the owner.
    explicit OVQtToolBtnMenu(COVToolBtn* pOwner);
    ~OVQtToolBtnMenu() override;

    // Appends an entry for the command; choosing it gives the owner the
    // command and closes the pop-up. The entry's own click runs the command.
    COVToolBtn* AddEntry(int nID);
    COVToolBtn* GetOwner() const { return m_pOwner; }

private:
    COVToolBtn* m_pOwner;
};

} // namespace ov
