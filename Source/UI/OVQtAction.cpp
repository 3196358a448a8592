#include "UI/OVQtAction.h"

#include "Mac/MacMFC/Windows/CmdUI.h"
#include "QtKit/CommandStrings.h"

#include <algorithm>
#include <utility>

namespace ov {

namespace {

ActionTargetResolver& TargetResolver()
{
    static ActionTargetResolver s_resolver;
    return s_resolver;
}

} // namespace

OVQtAction::OVQtAction(QObject* parent)
    : QAction(parent)
    , m_nID(-1)
{
}

OVQtAction::OVQtAction(QObject* parent, int nID)
    : QAction(parent)
    , m_nID(nID)
{
    connect(this, &QAction::triggered, this, &OVQtAction::RunCommand);
    setToolTip(LoadCommandStrings(static_cast<UINT>(nID)).tip);
}

void OVQtAction::AddEntry(CActionEntry entry)
{
    const auto position = std::find_if(m_entries.begin(), m_entries.end(), [&entry](const CActionEntry& existing) {
        return existing.m_nKind >= entry.m_nKind;
    });
    m_entries.insert(position, std::move(entry));
}

// The handlers run on copies: a handler may register further entries (which
// moves the list) or delete the action.
void OVQtAction::RunCommand()
{
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (CObject* target = ResolveTarget(m_entries[i])) {
            const ActionHandler handler = m_entries[i].m_handler;
            if (handler)
                handler(target);
            return;
        }
    }
}

void OVQtAction::UpdateState()
{
    CCmdUI state;
    state.m_nID = static_cast<UINT>(m_nID);
    state.m_pAction = this;
    state.Enable(TRUE);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (CObject* target = ResolveTarget(m_entries[i])) {
            const ActionUpdateHandler updateHandler = m_entries[i].m_updateHandler;
            if (updateHandler)
                updateHandler(target, &state);
            return;
        }
    }
    state.Enable(FALSE);
}

void OVQtAction::SetTargetResolver(ActionTargetResolver resolver)
{
    TargetResolver() = std::move(resolver);
}

CObject* OVQtAction::ResolveTarget(const CActionEntry& entry) const
{
    const ActionTargetResolver& resolver = TargetResolver();
    if (!resolver)
        return nullptr;
    CObject* candidate = resolver(entry.m_nKind);
    if (candidate == nullptr || !entry.m_test || !entry.m_test(candidate))
        return nullptr;
    return candidate;
}

} // namespace ov
