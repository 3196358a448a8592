#pragma once

// A stand-in for the program's action registry: command actions are
// FakeCommandAction objects with their id. Installed as the framework's
// accessor for one test (the registry of the shell stands there otherwise).

#include "Mac/MacMFC/Input/CommandActions.h"

#include <QtWidgets/QAction>

#include <map>
#include <memory>

namespace ov {

class FakeCommandAction : public QAction {
public:
    FakeCommandAction(QObject* parent, int nID)
        : QAction(parent)
        , m_nID(nID)
    {
    }
    int m_nID;
};

class FakeCommandActions : public ICommandActions {
public:
    FakeCommandActions()
        : m_restore(AfxGetCommandActionsAccessor())
    {
        s_current = this;
        AfxSetCommandActionsAccessor(&Current);
    }
    ~FakeCommandActions()
    {
        s_current = nullptr;
        AfxSetCommandActionsAccessor(m_restore);
    }

    FakeCommandActions(const FakeCommandActions&) = delete;
    FakeCommandActions& operator=(const FakeCommandActions&) = delete;

    // Makes the action of the id (the text is the tool's own until a menu
    // sets it).
    QAction* Add(UINT nID)
    {
        auto& action = m_actions[nID];
        if (action == nullptr)
            action = std::make_unique<FakeCommandAction>(nullptr, static_cast<int>(nID));
        return action.get();
    }

    QAction* FindAction(UINT nID) override
    {
        const auto found = m_actions.find(nID);
        return found != m_actions.end() ? found->second.get() : nullptr;
    }
    void PostCommand(UINT) override {}
    void UpdateAllActions() override {}
    bool GetActionCommandID(const QAction* action, int& nID) override
    {
        const auto* command = dynamic_cast<const FakeCommandAction*>(action);
        if (command == nullptr)
            return false;
        nID = command->m_nID;
        return true;
    }
    QAction* CreateMenuAction(QObject* parent) override { return new FakeCommandAction(parent, -1); }

private:
    static ICommandActions* Current() { return s_current; }
    static inline FakeCommandActions* s_current = nullptr;

    CommandActionsAccessor m_restore; // put back when the fake goes
    std::map<UINT, std::unique_ptr<FakeCommandAction>> m_actions;
};

} // namespace ov
