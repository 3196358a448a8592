#pragma once

// The program's default keyboard: key sequences set on command actions
// (shown in the menus, working while the main window is active) and
// application-wide shortcuts on the main window (mostly the score editor's
// one-key tool choices). Each key text is translated in the context
// "QObject" first, so a translation may move a key. GUI thread only.

namespace ov {

class CActionRegistry;

// Binds every default key whose command has an action in the registry;
// keys of commands without action are skipped. Runs once, after the
// command tables, while the main window is being built.
void AssignDefaultShortcuts(CActionRegistry& registry);

} // namespace ov
