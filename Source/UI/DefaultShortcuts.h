#pragma once

// The program's default keyboard: key sequences set on command actions
// (shown in the menus, working while the main window is active) and
// application-wide shortcuts on the main window (mostly the score editor's
// one-key tool choices). Each key text is translated in the context
// "QObject" first, so a translation may move a key. One table holds every
// key with what it does; the Quick-keys Map that the build makes lists it.
// GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

#include <vector>

namespace ov {

class CActionRegistry;

// One default binding: the command, its keys in Qt's portable text before
// translation, and what they do, in English.
struct SDefaultShortcut {
    UINT nID;
    // One key for a main-window shortcut; the first is the one menus show.
    std::vector<const char*> keys;
    const char* what;
    // Set on the command's action (menus show it), else a shortcut on the
    // main window.
    bool bOnAction;
};

// Every default binding: the actions' keys, then the main window's, each
// in the table's order.
std::vector<SDefaultShortcut> GetDefaultShortcuts();

// Binds every default key whose command has an action in the registry;
// keys of commands without action are skipped. Runs once, after the
// command tables, while the main window is being built.
void AssignDefaultShortcuts(CActionRegistry& registry);

} // namespace ov
