#pragma once

// OVQtAction: the QAction of one command id, with the handler entries that
// the program's classes registered for it. Triggering it runs the first entry
// whose target exists and passes its test. GUI thread only.

#include "Mac/MacMFC/Input/CommandActions.h"

#include "Mac/MacMFC/Windows/CmdUI.h"

#include <QtWidgets/QAction>

#include <functional>
#include <vector>

namespace ov {

// The target kinds (EActionTargetKind) and the entry's function types are
// the framework's (Mac/MacMFC/Input/CommandActions.h), which registers entries too.

// The current target of a kind, or null when there is none.
using ActionTargetResolver = std::function<CObject*(int kind)>;

// One handler entry of an action; it owns copies of its function objects.
struct CActionEntry {
    int m_nKind;                          // EActionTargetKind
    ActionTargetTest m_test;              // whether the candidate is of the registering class
    ActionHandler m_handler;
    ActionUpdateHandler m_updateHandler;  // never empty once registered
};

class OVQtAction : public QAction {
    Q_OBJECT
public:
    // A menu's own action (separator or callback item): command id -1, no entries.
    explicit OVQtAction(QObject* parent);
    // The action of a command; its tool tip comes from the command's string.
    OVQtAction(QObject* parent, int nID);

    int GetCommandID() const { return m_nID; }
    const std::vector<CActionEntry>& GetEntries() const { return m_entries; }

    // Inserts the entry before the first entry whose kind is equal to or
    // above its own: entries stay ordered by kind, and within one kind the
    // entry registered last comes first.
    void AddEntry(CActionEntry entry);

    // Runs the handler of the first entry that has a target; nothing when
    // none has. Connected to triggered; the enabled state is not consulted.
    void RunCommand();

    // Lets the first entry that has a target set the state through a CCmdUI,
    // enabled unless its handler says otherwise; disables the action when no
    // entry has a target.
    void UpdateState();

    // The state object of the action: its id and the action itself and, when
    // the action sits in a CMenu under a menu bar (directly or through
    // sub-menus), that menu, the action's position in it and the menu's
    // item count. The first associated widget decides: a menu bar (the
    // action stands on the bar itself) or a menu under one; tool buttons
    // give no menu.
    CCmdUI MakeCmdUI();

    // Shows the command's status prompt in the main window's active frame.
    // Connected to hovered.
    void OnHovered();

    // Where the current targets come from. The main frame installs the
    // resolver of its active frame, view and document and the application;
    // until then no entry has a target.
    static void SetTargetResolver(ActionTargetResolver resolver);

private:
    CObject* ResolveTarget(const CActionEntry& entry) const;

    int m_nID;
    std::vector<CActionEntry> m_entries;
};

} // namespace ov
