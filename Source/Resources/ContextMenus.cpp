/*
 * Turns menu templates into ready CMenu objects and runs them under buttons. The loaders share one
 * path: LoadContextMenu builds a parentless menu, and the other two decorate its result or pass
 * its null on. TrackMenuUnderButton takes a menu that is already loaded and blocks until it
 * closes, so the code after that call restores the button.
 */
#include "Resources/ContextMenus.h"

#include "Mac/MacMFC/Collections/ResString.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/GDI/ColorRef.h"
#include "Mac/MacMFC/Input/Menu.h"
#include "Resources/MenuTemplates.h"

#include <QtCore/QPointer>
#include <QtCore/QSignalBlocker>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAction>

#include <algorithm>

namespace ov {

namespace {

constexpr UINT kScoreViewMenuTitle = 24764;
constexpr int kVoiceIconSize = 16;

} // namespace

std::unique_ptr<CMenu> LoadContextMenu(UINT nIDResource)
{
    auto menu = std::make_unique<CMenu>(nullptr);
    if (!menu->LoadMenu(nIDResource))
        return nullptr;
    return menu;
}

std::unique_ptr<CMenu> LoadScoreViewMenu()
{
    std::unique_ptr<CMenu> menu = LoadContextMenu(kMenuScoreView);
    if (menu != nullptr)
        AddContextMenuTitle(menu.get(), LoadResString(kScoreViewMenuTitle));
    return menu;
}

std::unique_ptr<CMenu> LoadVoiceMenu(const std::array<COLORREF, 4>& voiceColours)
{
    std::unique_ptr<CMenu> menu = LoadContextMenu(kMenuSetVoice);
    if (menu == nullptr)
        return nullptr;
    const QList<QAction*> entries = menu->actions();
    // The smaller size bounds the loop: a menu of three entries gets three icons, a longer one
    // four.
    const int count = std::min(entries.size(), static_cast<int>(voiceColours.size()));
    for (int voice = 0; voice < count; ++voice) {
        QPixmap swatch(kVoiceIconSize, kVoiceIconSize);
        swatch.fill(ColorRefToQColor(voiceColours[static_cast<std::size_t>(voice)]));
        entries.at(voice)->setIcon(QIcon(swatch));
    }
    return menu;
}

void TrackMenuUnderButton(CMenu& menu, QAbstractButton& button)
{
    QPointer<QAbstractButton> guard(&button);
    const bool wasCheckable = button.isCheckable();
    const bool wasChecked = button.isChecked();
    {
        // The inner scope ends this blocker before the menu runs, because its destructor uses the
        // button, which may be gone by then.
        const QSignalBlocker blocker(&button);
        // setChecked has no effect on a button that is not checkable, so this comes first.
        button.setCheckable(true);
        button.setChecked(true);
    }
    const QPoint corner = button.mapToGlobal(QPoint(0, button.height()));
    menu.TrackPopupMenu(0, corner.x(), corner.y(), nullptr);
    if (guard == nullptr)
        return;
    const QSignalBlocker blocker(guard.data());
    guard->setChecked(wasChecked);
    guard->setCheckable(wasCheckable);
    guard->setDown(false);
    guard->update();
}

} // namespace ov
