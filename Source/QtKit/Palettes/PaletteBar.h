#pragma once

// CPaletteBar: a tool bar of palette buttons for the score editor's
// insertion tools. It stays in the main window's left tool-bar area and
// cannot be moved or floated. The palette manager fills it, attaches
// pop-up menus of alternative tools to some buttons and rebinds buttons
// later. GUI thread only.

#include <QtWidgets/QToolBar>

#include <vector>

namespace ov {

class COVToolBtn;

class CPaletteBar : public QToolBar {
    Q_OBJECT

public:
    // A bar in the current theme's palette-bar style.
    explicit CPaletteBar(QWidget* parent = nullptr);
    ~CPaletteBar() override;

    // A palette button of the size for the command (icon variant 1, keeping
    // its tool tip), appended to the bar.
    static COVToolBtn* AddButton(CPaletteBar* pBar, int nID, const QSize& size);
    static void AddButtons(CPaletteBar* pBar, const std::vector<int>& commandIds, const QSize& size);
    // A blank space of half the button height, appended to the bar.
    static void AddSpacer(CPaletteBar* pBar, const QSize& buttonSize);
    // A palette button of the size bound to no command yet (SetCommand
    // binds it later), appended to the bar.
    static COVToolBtn* AddEmptyButton(CPaletteBar* pBar, const QSize& size);
    // The button of the bar's action at the index (from 0); none past the
    // last action or when that action shows no palette button.
    static COVToolBtn* GetButton(CPaletteBar* pBar, int nIndex);
    // Gives the bar's first button of the command a pop-up menu of the
    // commands; a command not on the bar changes nothing.
    static void AttachMenu(CPaletteBar* pBar, int nID, const std::vector<int>& commandIds);
};

} // namespace ov
