/*
 * Builds Qt menus from resource templates and gives them Win32-style operations by command id or
 * position. Filling runs recursively: FillMenu walks a template's entries, and AddPopup calls it
 * again for each nested menu. The item operations go through FindMenuItem, which asks the
 * command-action service whether an action counts as an item. Command entries show shared registry
 * actions, so checking, enabling or renaming one here changes it wherever that action appears.
 */
#include "Mac/MacMFC/Input/Menu.h"

#include "Mac/MacMFC/App/KitServices.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Input/CommandActions.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QPoint>
#include <QtWidgets/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidgetAction>

namespace ov {

namespace {

Q_LOGGING_CATEGORY(lcMenu, "ov.mfc.menu")

// Deeper nesting can only come from templates that refer to themselves.
constexpr int kMaxMenuDepth = 16;

// False for a null action, without a command-action service, or when the service does not know the
// action; in the first two cases nID is left untouched.
bool CommandIDOf(const QAction* action, int& nID)
{
    ICommandActions* actions = AfxGetCommandActions();
    return action != nullptr && actions != nullptr && actions->GetActionCommandID(action, nID);
}

// Going through the service is what lets CommandIDOf recognise the action later; the plain QAction
// is the fallback when there is no service.
QAction* NewMenuAction(QObject* parent)
{
    ICommandActions* actions = AfxGetCommandActions();
    return actions != nullptr ? actions->CreateMenuAction(parent) : new QAction(parent);
}

QAction* RegistryAction(UINT nID)
{
    ICommandActions* actions = AfxGetCommandActions();
    return actions != nullptr ? actions->FindAction(nID) : nullptr;
}

BOOL FillMenu(CMenu* menu, const MenuItemTemplate& item, int depth);

void AddCommand(CMenu* menu, const MenuItemTemplate& child)
{
    if (const auto* callback = std::get_if<std::function<void()>>(&child.target)) {
        QAction* action = NewMenuAction(menu);
        action->setText(child.text);
        // The callback is copied into the lambda because the template may be a temporary, as in
        // LoadMenu. With the menu as context object, the connection ends when the menu is
        // destroyed. An empty std::function would throw if called, hence the test.
        QObject::connect(action, &QAction::triggered, menu, [callback = *callback] {
            if (callback)
                callback();
        });
        menu->addAction(action);
        return;
    }
    // The callback case has returned above, so the variant holds the int here.
    QAction* action = RegistryAction(static_cast<UINT>(std::get<int>(child.target)));
    if (action == nullptr) {
        // The placeholder takes up a row, so the entries after it keep their template positions.
        menu->addAction(QStringLiteral("NotImpl"));
        return;
    }
    action->setText(child.text);
    menu->addAction(action);
}

void AddPopup(CMenu* menu, const MenuItemTemplate& child, int depth)
{
    // The parent menu owns the sub-menu through this constructor argument; QMenu::addMenu does not
    // take ownership.
    auto* subMenu = new CMenu(menu);
    const int* templateId = std::get_if<int>(&child.target);
    // A non-zero id takes both title and entries from the referenced template, not from this
    // entry. If that template does not exist, the sub-menu is still added, empty and untitled.
    if (templateId != nullptr && *templateId != 0) {
        if (const std::optional<MenuItemTemplate> subTemplate = GetMenuTemplate(*templateId))
            FillMenu(subMenu, *subTemplate, depth + 1);
    } else {
        FillMenu(subMenu, child, depth + 1);
    }
    menu->addMenu(subMenu);
}

// Appends to whatever the menu already holds; it does not clear it first. Entries of an unknown
// kind are skipped.
BOOL FillMenu(CMenu* menu, const MenuItemTemplate& item, int depth)
{
    if (menu == nullptr || item.kind != kMenuItemPopup)
        return FALSE;
    // The top menu has depth 0, so depths 0 to 16 are filled and 17 is refused. AddPopup does not
    // look at the result, so the refused sub-menu stays empty while the outer levels carry on.
    if (depth > kMaxMenuDepth) {
        qCWarning(lcMenu) << "Menu template nested too deep:" << item.text;
        return FALSE;
    }
    menu->setTitle(item.text);
    for (const MenuItemTemplate& child : item.children) {
        switch (child.kind) {
        case kMenuItemSeparator: {
            QAction* separator = NewMenuAction(menu);
            separator->setSeparator(true);
            menu->addAction(separator);
            break;
        }
        case kMenuItemPopup: AddPopup(menu, child, depth); break;
        case kMenuItemCommand: AddCommand(menu, child); break;
        default: break;
        }
    }
    return TRUE;
}

// A context menu's title row: a label that the menu shows above its items.
class OVQtContextMenuTitleAction : public QWidgetAction {
public:
    OVQtContextMenuTitleAction(QObject* parent, const QString& title)
        : QWidgetAction(parent)
        , m_title(title)
    {
    }

protected:
    // Qt calls this for each container the action is added to, so every container gets its own
    // label.
    QWidget* createWidget(QWidget* parent) override
    {
        auto* label = new QLabel(m_title, parent);
        label->setStyleSheet(AfxMenuTitleStyleSheet());
        return label;
    }

    // Deferred deletion lets the label finish an event it may still be handling.
    void deleteWidget(QWidget* widget) override { widget->deleteLater(); }

private:
    QString m_title;
};

} // namespace

CMenu::CMenu(QWidget* parent)
    : QMenu(parent)
    , m_hMenu(this)
{
}

CMenu::~CMenu() = default;

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    const std::optional<MenuItemTemplate> item = GetMenuTemplate(static_cast<int>(nIDResource));
    // Checked before anything is added, so a failed load leaves the existing entries alone.
    if (!item || item->kind != kMenuItemPopup)
        return FALSE;
    if (!FillMenuFromTemplate(this, *item))
        return FALSE;
    m_hMenu = this;
    return TRUE;
}

// By command id, the first matching action wins. By position, the index counts every action in the
// menu, but one the service does not recognise, such as a "NotImpl" row, still gives null.
QAction* CMenu::FindMenuItem(UINT nIDItem, UINT nFlags) const
{
    const QList<QAction*> items = actions();
    int nID = 0;
    if ((nFlags & MF_BYPOSITION) == 0) {
        for (QAction* action : items) {
            if (CommandIDOf(action, nID) && nID == static_cast<int>(nIDItem))
                return action;
        }
        return nullptr;
    }
    // The unsigned comparison also rejects a negative position that was cast to UINT.
    if (nIDItem >= static_cast<UINT>(items.size()))
        return nullptr;
    QAction* action = items.at(static_cast<int>(nIDItem));
    return CommandIDOf(action, nID) ? action : nullptr;
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    // One argument carries both the lookup mode and the new state, in separate bits: 0x0408 means
    // by position and checked.
    QAction* action = FindMenuItem(nIDCheckItem, nCheck);
    if (action == nullptr)
        return kMenuItemNotFound;
    const bool wasChecked = action->isChecked();
    // Must come before setChecked, which shows no effect on an action that is not checkable.
    if (!action->isCheckable())
        action->setCheckable(true);
    action->setChecked((nCheck & MF_CHECKED) != 0);
    return wasChecked ? MF_CHECKED : MF_UNCHECKED;
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    QAction* action = FindMenuItem(nIDEnableItem, nEnable);
    if (action == nullptr)
        return kMenuItemNotFound;
    const bool wasDisabled = !action->isEnabled();
    // Either bit disables the item; the two flags are not told apart.
    action->setEnabled((nEnable & (MF_GRAYED | MF_DISABLED)) == 0);
    return wasDisabled ? MF_GRAYED | MF_DISABLED : MF_ENABLED;
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    QAction* action = FindMenuItem(nPosition, nFlags);
    if (action == nullptr)
        return FALSE;
    removeAction(action);
    return TRUE;
}

UINT CMenu::GetMenuItemCount() const
{
    // Counts rows that FindMenuItem would not accept too, so it matches the range of positions.
    return static_cast<UINT>(actions().size());
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    if (nPos < 0)
        return kMenuItemNotFound;
    const QAction* action = FindMenuItem(static_cast<UINT>(nPos), MF_BYPOSITION);
    // The data test comes first, so a separator without data gives kMenuItemNotFound, not 0.
    if (action == nullptr || action->data().isNull())
        return kMenuItemNotFound;
    return action->isSeparator() ? 0 : action->data().toUInt();
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    const QAction* action = FindMenuItem(nIDItem, nFlags);
    // On failure rString keeps its old content.
    if (action == nullptr)
        return 0;
    rString = action->text().toUtf8().constData();
    return rString.GetLength();
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem)
{
    QAction* before = FindMenuItem(nPosition, nFlags);
    // A null result has two meanings by position. In a menu of three, position 3 is past the end
    // and appends, while position 1 holding an unrecognised action makes the call fail.
    const bool append = before == nullptr && (nFlags & MF_BYPOSITION) != 0 && nPosition >= GetMenuItemCount();
    if (before == nullptr && !append)
        return FALSE;
    if ((nFlags & MF_SEPARATOR) != 0) {
        QAction* separator = NewMenuAction(this);
        separator->setSeparator(true);
        // A null "before" makes Qt append, which serves the append case here and below.
        insertAction(before, separator);
        return TRUE;
    }
    QAction* action = RegistryAction(static_cast<UINT>(nIDNewItem));
    if (action == nullptr)
        return FALSE;
    // Qt takes an action already in the menu out before inserting it again, so inserting it before
    // itself would lose its place; in that case just the text changes.
    if (action != before)
        insertAction(before, action);
    action->setText(QString::fromUtf8(lpszNewItem != nullptr ? lpszNewItem : ""));
    return TRUE;
}

BOOL CMenu::TrackPopupMenu(UINT, int x, int y, CWnd*, LPCRECT)
{
    exec(QPoint(x, y));
    // exec returns once the menu closes, and the result is TRUE even if nothing was chosen.
    return TRUE;
}

BOOL CMenu::DestroyMenu()
{
    if (m_hMenu == nullptr)
        return FALSE;
    deleteLater();
    // The object lives on until the event loop deletes it; the cleared handle makes a second call
    // return FALSE.
    m_hMenu = nullptr;
    return TRUE;
}

BOOL FillMenuFromTemplate(CMenu* menu, const MenuItemTemplate& item)
{
    return FillMenu(menu, item, 0);
}

// The title becomes position 0 and moves each existing row up by one, which matters to later calls
// by position. A null text gives an empty title.
void AddContextMenuTitle(QMenu* menu, LPCSTR lpszTitle)
{
    if (menu == nullptr)
        return;
    auto* title = new OVQtContextMenuTitleAction(menu, QString::fromUtf8(lpszTitle != nullptr ? lpszTitle : ""));
    const QList<QAction*> items = menu->actions();
    menu->insertAction(items.isEmpty() ? nullptr : items.first(), title);
}

} // namespace ov
