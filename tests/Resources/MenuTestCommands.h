#pragma once

// Command actions for the menu tests.
// AutoCommandActions: every command id has an action (made when a menu asks
// for it), so built menus show no "NotImpl" entries.
// ScopedMenuRegistry: a registry of the program's kind installed as the
// framework's command actions for one test, with one view as the only
// current target (no document, frame or application).

#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Input/FakeCommandActions.h"
#include "Mac/MacMFC/Object.h"
#include "UI/ActionRegistry.h"

#include <QtWidgets/QMenu>

namespace ov {

class AutoCommandActions : public FakeCommandActions {
public:
    QAction* FindAction(UINT nID) override { return Add(nID); }
};

class CMenuTestView : public CObject {};

class ScopedMenuRegistry {
public:
    ScopedMenuRegistry()
        : m_restore(AfxGetCommandActionsAccessor())
    {
        s_current = &m_registry;
        AfxSetCommandActionsAccessor(&Current);
        OVQtAction::SetTargetResolver([this](int kind) -> CObject* {
            return kind == kActionTargetView ? &m_view : nullptr;
        });
    }
    ~ScopedMenuRegistry()
    {
        OVQtAction::SetTargetResolver({});
        AfxSetCommandActionsAccessor(m_restore);
        s_current = nullptr;
    }
    ScopedMenuRegistry(const ScopedMenuRegistry&) = delete;
    ScopedMenuRegistry& operator=(const ScopedMenuRegistry&) = delete;

    // A command answered by the view; its handler counts the calls.
    OVQtAction* RegisterViewCommand(UINT nID, int& calls)
    {
        return m_registry.RegisterCommand(
            nID, kActionTargetView, [this](CObject* target) { return target == &m_view; },
            [&calls](CObject*) { ++calls; });
    }
    // A command answered only by a document; none is current, so the
    // command has no handler now.
    OVQtAction* RegisterDocumentCommand(UINT nID, int& calls)
    {
        return m_registry.RegisterCommand(
            nID, kActionTargetDocument, [](CObject*) { return true; }, [&calls](CObject*) { ++calls; });
    }

    CActionRegistry m_registry;
    CMenuTestView m_view;

private:
    static ICommandActions* Current() { return s_current; }
    static inline CActionRegistry* s_current = nullptr;
    CommandActionsAccessor m_restore;
};

// The sub-menu of the menu whose title is the text, or null.
inline QMenu* FindSubMenu(const QMenu* menu, const QString& title)
{
    for (QAction* action : menu->actions()) {
        if (action->menu() != nullptr && action->menu()->title() == title)
            return action->menu();
    }
    return nullptr;
}

// The first entry of the menu whose text is the text, or null.
inline QAction* FindEntry(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace ov
