#include "UI/OVQtAction.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Input/Menu.h"
#include "QtKit/CommandStrings.h"
#include "UI/Frames/MainFrame.h"

#include <QtCore/QPointer>
#include <QtWidgets/QMenuBar>

#include <algorithm>
#include <utility>

namespace ov {

namespace {

ActionTargetResolver& TargetResolver()
{
    static ActionTargetResolver s_resolver;
    return s_resolver;
}

// Menus nest only as deep as their templates; deeper chains are cycles.
constexpr int kMaxMenuDepth = 16;

// Whether the menu's own action stands on a menu bar, directly or through
// the menus it is a sub-menu of.
bool HangsUnderMenuBar(const QMenu* menu, int depth = 0)
{
    if (depth > kMaxMenuDepth)
        return false;
    for (QWidget* widget : menu->menuAction()->associatedWidgets()) {
        if (qobject_cast<QMenuBar*>(widget) != nullptr)
            return true;
        if (const auto* parentMenu = qobject_cast<QMenu*>(widget);
            parentMenu != nullptr && HangsUnderMenuBar(parentMenu, depth + 1))
            return true;
    }
    return false;
}

// Passes every Enable on and notes that one came.
class CNotingCmdUI final : public CCmdUI {
public:
    explicit CNotingCmdUI(const CCmdUI& state) : CCmdUI(state) {}
    void Enable(BOOL bOn = TRUE) override
    {
        m_bEnableCalled = true;
        CCmdUI::Enable(bOn);
    }

    bool m_bEnableCalled = false;
};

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
    connect(this, &QAction::hovered, this, &OVQtAction::OnHovered);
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
    CNotingCmdUI state(MakeCmdUI());
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (CObject* target = ResolveTarget(m_entries[i])) {
            const ActionUpdateHandler updateHandler = m_entries[i].m_updateHandler;
            const QPointer<OVQtAction> self(this);
            if (updateHandler)
                updateHandler(target, &state);
            // Enabled unless the handler says otherwise, and only then:
            // enabling before the handler ran disabled again, at every
            // refresh, each action that stays disabled, each time telling
            // every button and menu that shows it.
            if (!state.m_bEnableCalled && self != nullptr)
                state.CCmdUI::Enable(TRUE);
            return;
        }
    }
    state.Enable(FALSE);
}

CCmdUI OVQtAction::MakeCmdUI()
{
    CCmdUI state;
    state.m_nID = static_cast<UINT>(m_nID);
    state.m_pAction = this;
    for (QWidget* widget : associatedWidgets()) {
        if (qobject_cast<QMenuBar*>(widget) != nullptr)
            break;
        auto* menu = dynamic_cast<CMenu*>(widget);
        if (menu == nullptr || !HangsUnderMenuBar(menu))
            continue;
        const QList<QAction*> items = menu->actions();
        state.m_pMenu = menu;
        state.m_nIndex = static_cast<UINT>(items.indexOf(this));
        state.m_nIndexMax = static_cast<UINT>(items.size());
        break;
    }
    return state;
}

void OVQtAction::OnHovered()
{
    if (auto* pMainFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        pMainFrame->ShowCommandPrompt(static_cast<UINT>(m_nID));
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
