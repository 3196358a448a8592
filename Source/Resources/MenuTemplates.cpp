/*
 * Turns the flat, depth-marked menu tables into trees of MenuItemTemplate and hands them out by
 * id. BuildMenuPopup checks an outline, and BuildEntry calls itself to nest the lines below each
 * pop-up. Two static tables, built on first use, keep the results: one for pop-ups by menu id, one
 * for menu bars by bar id. GetMenuTemplate returns a copy from the first, while CreateMenuBar
 * makes new CMenu objects from the second. A malformed outline is logged and left out, and of a
 * repeated id the first definition stays.
 */
#include "Resources/MenuTemplates.h"

#include "Mac/MacMFC/Input/Menu.h"
#include "Mac/MacMFC/Input/MenuTemplate.h"
#include "Resources/MenuData.h"
#include "Resources/ResourcesLogging.h"

#include <QtCore/QObject>

#include <map>
#include <optional>
#include <utility>

namespace ov {

namespace {

// A null text gives an empty string and does not reach tr().
QString Translated(const char* text)
{
    return text != nullptr ? QObject::tr(text) : QString();
}

// Builds the entry at lines[index] with the entries nested under it and
// moves index past them. Only entries one level deeper belong to a pop-up;
// a deeper jump, lines under a command or under a pop-up filled from a
// template make the outline malformed (false).
bool BuildEntry(const TMenuOutline& outline, std::size_t& index, const QString& aboutText, MenuItemTemplate& entry)
{
    // The index moves on before the nested lines are read, so the loop below starts at the first
    // possible child and the caller resumes after the whole subtree.
    const TMenuLine& line = outline.lines[index++];
    switch (line.kind) {
    case kLineCmd: entry = MenuItemTemplate{kMenuItemCommand, line.target, Translated(line.text), {}}; break;
    case kLineSep: entry = MenuItemTemplate{kMenuItemSeparator, 0, QString(), {}}; break;
    case kLinePop: entry = MenuItemTemplate{kMenuItemPopup, line.target, Translated(line.text), {}}; break;
    case kLineAbout: entry = MenuItemTemplate{kMenuItemCommand, line.target, aboutText, {}}; break;
    default: return false;
    }
    // With pop-ups at depths 0 and 1 and lines of depths 0, 1, 2, 1, the inner call takes the line
    // of depth 2 and stops at the last one, which the outer loop then adds as a second child.
    while (index < outline.count && outline.lines[index].depth > line.depth) {
        if (line.kind != kLinePop || line.target != 0 || outline.lines[index].depth != line.depth + 1)
            return false;
        MenuItemTemplate child;
        if (!BuildEntry(outline, index, aboutText, child))
            return false;
        entry.children.push_back(std::move(child));
    }
    return true;
}

std::map<int, MenuItemTemplate> BuildTemplateTable()
{
    std::map<int, MenuItemTemplate> table;
    for (std::size_t i = 0; i < g_menuTemplates.count; ++i) {
        const TMenuTemplateData& data = g_menuTemplates.templates[i];
        // Only the menu bars get an About text; a kLineAbout line in one of these outlines would
        // have an empty caption.
        std::optional<MenuItemTemplate> popup = BuildMenuPopup(data.outline, QString());
        if (popup && !table.emplace(data.id, std::move(*popup)).second)
            qCWarning(lcResources) << "Menu template" << data.id << "is defined twice";
    }
    return table;
}

const std::map<int, MenuItemTemplate>& TemplateTable()
{
    static const std::map<int, MenuItemTemplate> table = BuildTemplateTable();
    return table;
}

std::map<int, std::vector<MenuItemTemplate>> BuildMenuBarTable(const QString& aboutText)
{
    std::map<int, std::vector<MenuItemTemplate>> table;
    for (const TMenuBarBlock* block : {&g_menuBarsDocuments, &g_menuBarsMidi}) {
        for (std::size_t i = 0; i < block->count; ++i) {
            const TMenuBarData& data = block->bars[i];
            std::vector<MenuItemTemplate> popups;
            for (std::size_t p = 0; p < data.count; ++p) {
                // A pop-up that fails is skipped, so the ones after it move one place forward in
                // the bar.
                if (std::optional<MenuItemTemplate> popup = BuildMenuPopup(*data.popups[p], aboutText))
                    popups.push_back(std::move(*popup));
            }
            if (!table.emplace(data.id, std::move(popups)).second)
                qCWarning(lcResources) << "Menu bar" << data.id << "is defined twice";
        }
    }
    return table;
}

const std::map<int, std::vector<MenuItemTemplate>>& MenuBarTable()
{
    // The About text is translated before the table, on the first call.
    static const QString aboutText = QObject::tr("&About ") + QStringLiteral("Orvella 64") + QStringLiteral(" ...");
    static const std::map<int, std::vector<MenuItemTemplate>> table = BuildMenuBarTable(aboutText);
    return table;
}

} // namespace

std::optional<MenuItemTemplate> BuildMenuPopup(const TMenuOutline& outline, const QString& aboutText)
{
    std::size_t index = 0;
    MenuItemTemplate popup;
    // The null and count tests must precede the reads of lines[0], and BuildEntry must run before
    // index is compared. Depths 0, 1, 0 show why the comparison is needed: BuildEntry succeeds but
    // stops at index 2 of 3, because a second top-level line is not part of the pop-up.
    if (outline.lines == nullptr || outline.count == 0 || outline.lines[0].depth != 0
        || outline.lines[0].kind != kLinePop || !BuildEntry(outline, index, aboutText, popup)
        || index != outline.count) {
        qCWarning(lcResources) << "Malformed menu outline near line" << index << "of"
                               << (outline.count > 0 && outline.lines != nullptr ? outline.lines[0].text : "");
        return std::nullopt;
    }
    return popup;
}

std::optional<MenuItemTemplate> GetMenuTemplate(int menuId)
{
    const std::map<int, MenuItemTemplate>& table = TemplateTable();
    const auto found = table.find(menuId);
    if (found == table.end())
        return std::nullopt;
    return found->second;
}

std::vector<QMenu*> CreateMenuBar(int menuBarId)
{
    std::vector<QMenu*> menus;
    const std::map<int, std::vector<MenuItemTemplate>>& table = MenuBarTable();
    const auto found = table.find(menuBarId);
    if (found == table.end())
        return menus;
    for (const MenuItemTemplate& popup : found->second) {
        auto* menu = new CMenu(nullptr);
        // The target may hold something other than an int, and then get_if gives null. Null and 0
        // both mean that the pop-up is filled from its own entries.
        const int* templateId = std::get_if<int>(&popup.target);
        if (templateId != nullptr && *templateId != 0)
            menu->LoadMenu(static_cast<UINT>(*templateId));
        else
            FillMenuFromTemplate(menu, popup);
        menus.push_back(menu);
    }
    return menus;
}

} // namespace ov
