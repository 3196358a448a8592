/*
 * Checks the menus built from the menu data: whole bars, shared templates and the outlines that
 * describe them. Expected titles and entry counts stand in tables, and the parameterised tests
 * compare the built menus with them, sub-menus included. CreateMenuBar hands over menus without a
 * parent, so the tests wrap them in Own. Command actions have to exist before a menu is built,
 * because an entry without one shows as NotImpl. One action stands in each menu that names its
 * command, so building a menu can change the text shown in another.
 */
#include "Resources/MenuTemplates.h"

#include "Mac/MacMFC/Input/FakeCommandActions.h"
#include "Mac/MacMFC/Input/Menu.h"
#include "Mac/MacMFC/Input/MenuTemplate.h"
#include "Resources/MenuData.h"
#include "Resources/MenuTestCommands.h"

#include <QtGui/QKeySequence>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace ov {
namespace {

// Takes ownership of the menus that CreateMenuBar hands out.
std::vector<std::unique_ptr<QMenu>> Own(const std::vector<QMenu*>& menus)
{
    // The input list keeps its raw pointers, so a test can read through either list as long as the
    // owning one lives.
    std::vector<std::unique_ptr<QMenu>> owned;
    for (QMenu* menu : menus)
        owned.emplace_back(menu);
    return owned;
}

// Entries of the menu and of all its sub-menus that have no command action.
int CountNotImpl(const QMenu* menu)
{
    int count = 0;
    for (const QAction* action : menu->actions()) {
        // The entry that opens a sub-menu is not counted itself, just what lies below it.
        if (action->menu() != nullptr)
            count += CountNotImpl(action->menu());
        else if (action->text() == QStringLiteral("NotImpl"))
            ++count;
    }
    return count;
}

struct TPopupShape {
    const char* title;
    // Direct entries only: separators count, and a sub-menu counts as one.
    int entries;
};

struct TMenuBarCase {
    int id;
    std::vector<TPopupShape> popups;
};

void PrintTo(const TMenuBarCase& c, std::ostream* os)
{
    *os << "menu bar " << c.id;
}

class MenuBarShape : public testing::TestWithParam<TMenuBarCase> {};

TEST_P(MenuBarShape, TitlesAndEntryCountsFollowTheTemplate)
{
    AutoCommandActions actions;
    const std::vector<QMenu*> menus = CreateMenuBar(GetParam().id);
    const auto owned = Own(menus);
    const std::vector<TPopupShape>& expected = GetParam().popups;
    // The loop indexes both lists, so a difference in size has to stop the test here.
    ASSERT_EQ(menus.size(), expected.size());
    for (std::size_t i = 0; i < menus.size(); ++i) {
        SCOPED_TRACE(expected[i].title);
        EXPECT_EQ(menus[i]->title(), QString::fromUtf8(expected[i].title));
        EXPECT_EQ(menus[i]->actions().size(), expected[i].entries);
        EXPECT_EQ(CountNotImpl(menus[i]), 0) << "every entry names a command";
        // With no Qt parent, the unique_ptr in owned is what deletes the menu.
        EXPECT_EQ(menus[i]->parent(), nullptr);
    }
}

// The bars differ in more than length: 128 has four pop-ups, 20483 and 20753 have seven, and 20752
// has no Playback. Titles are compared to the letter, so "Playback" and "&Playback" are not the
// same.
INSTANTIATE_TEST_SUITE_P(
    AllBars, MenuBarShape,
    testing::Values(
        TMenuBarCase{128, {{"&File", 10}, {"&Edit", 1}, {"Playback", 4}, {"&Help", 6}}},
        TMenuBarCase{129, {{"&File", 20}, {"&Edit", 33}, {"&View", 15}, {"&Playback", 24}, {"&Window", 9},
                           {"&Help", 6}}},
        TMenuBarCase{130, {{"&File", 16}, {"&Edit", 23}, {"&View", 6}, {"&Window", 5}, {"Playback", 4},
                           {"&Help", 6}}},
        TMenuBarCase{271, {{"&File", 11}, {"&View", 5}, {"&Options", 5}, {"Playback", 12}, {"&Window", 5},
                           {"&Help", 6}}},
        TMenuBarCase{20483, {{"&File", 10}, {"&Edit", 20}, {"&View", 8}, {"&Options", 4}, {"Playback", 14},
                             {"&Window", 5}, {"&Help", 6}}},
        TMenuBarCase{20752, {{"&File", 10}, {"&Edit", 19}, {"&View", 8}, {"&Options", 3}, {"&Window", 5},
                             {"&Help", 6}}},
        TMenuBarCase{20753, {{"&File", 10}, {"&Edit", 20}, {"&View", 9}, {"&Options", 3}, {"&Playback", 12},
                             {"&Window", 5}, {"&Help", 6}}}),
    [](const testing::TestParamInfo<TMenuBarCase>& info) { return "Bar" + std::to_string(info.param.id); });

// The way to a sub-menu and what it must hold. The case {129, 2, "Show", "Part Names", 6, ...}
// takes the third pop-up of bar 129, goes into its sub-menu Show and expects Part Names there with
// six entries.
struct TSubMenuCase {
    int bar;
    int popup;          // position in the bar
    const char* parent; // title of a sub-menu on the way, or null
    const char* title;
    int entries;
    const char* first; // text of the first entry
};

void PrintTo(const TSubMenuCase& c, std::ostream* os)
{
    *os << "bar " << c.bar << " " << c.title;
}

class SubMenuShape : public testing::TestWithParam<TSubMenuCase> {};

TEST_P(SubMenuShape, SubMenusAreFilled)
{
    AutoCommandActions actions;
    const TSubMenuCase& c = GetParam();
    const std::vector<QMenu*> menus = CreateMenuBar(c.bar);
    const auto owned = Own(menus);
    // popup is a position, so it has to be in range before menus is indexed with it.
    ASSERT_LT(static_cast<std::size_t>(c.popup), menus.size());
    const QMenu* menu = menus[static_cast<std::size_t>(c.popup)];
    // Without a parent title the search starts in the pop-up itself.
    if (c.parent != nullptr)
        menu = FindSubMenu(menu, QString::fromUtf8(c.parent));
    ASSERT_NE(menu, nullptr);
    const QMenu* subMenu = FindSubMenu(menu, QString::fromUtf8(c.title));
    ASSERT_NE(subMenu, nullptr);
    // As Qt children, sub-menus are deleted with their menu and need no unique_ptr of their own.
    EXPECT_EQ(subMenu->parent(), menu) << "sub-menus belong to their menu";
    // Asserted, because first() on the next line needs a list that is not empty.
    ASSERT_EQ(subMenu->actions().size(), c.entries);
    EXPECT_EQ(subMenu->actions().first()->text(), QString::fromUtf8(c.first));
}

INSTANTIATE_TEST_SUITE_P(
    NestedPopups, SubMenuShape,
    testing::Values(
        // The score bar takes these two from the shared templates, titles included.
        TSubMenuCase{129, 2, nullptr, "&Zoom", 16, "8%"},
        TSubMenuCase{129, 4, nullptr, "Scan View Window", 8, "&Show"},
        TSubMenuCase{130, 2, nullptr, "&Zoom", 12, "8%"},
        TSubMenuCase{129, 1, nullptr, "Edit &Mode", 10, "&Zoom"},
        TSubMenuCase{129, 1, nullptr, "&Special", 10, "Apply Auto-Spacing\tShift+A"},
        TSubMenuCase{129, 2, "Show", "Part Names", 6, "1st System Abbreviations"},
        TSubMenuCase{129, 3, nullptr, "&Normalize Velocity", 4, "&20%"},
        TSubMenuCase{130, 1, nullptr, "&Rotate", 3, "&Left"},
        TSubMenuCase{20752, 3, nullptr, "Snap to", 10, "Nothing"},
        TSubMenuCase{20753, 3, nullptr, "&Snap to", 10, "Nothing"},
        TSubMenuCase{271, 2, nullptr, "&Text size", 5, "Lar&gest"},
        TSubMenuCase{271, 4, nullptr, "&Tile", 3, "&Horizontally"},
        TSubMenuCase{128, 0, nullptr, "&Scan Music", 2, "&Acquire..."}),
    [](const testing::TestParamInfo<TSubMenuCase>& info) {
        // Titles hold ampersands and blanks, which test names may not contain. The index keeps the
        // names apart: Zoom and Part Names both sit in pop-up 2 of bar 129 and become
        // Bar129Menu2Entry0 and Bar129Menu2Entry5.
        return "Bar" + std::to_string(info.param.bar) + "Menu" + std::to_string(info.param.popup) + "Entry"
               + std::to_string(info.index);
    });

struct TTemplateCase {
    int id;
    const char* title;
    std::size_t entries;
};

void PrintTo(const TTemplateCase& c, std::ostream* os)
{
    *os << "template " << c.id;
}

class TemplateShape : public testing::TestWithParam<TTemplateCase> {};

// Reads one id twice, as a plain template and as a loaded CMenu, and holds both against the same
// expected values, so an entry lost while loading shows.
TEST_P(TemplateShape, TemplateAndLoadedMenuAgree)
{
    AutoCommandActions actions;
    const std::optional<MenuItemTemplate> item = GetMenuTemplate(GetParam().id);
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->kind, kMenuItemPopup);
    EXPECT_EQ(item->text, QString::fromUtf8(GetParam().title));
    EXPECT_EQ(item->children.size(), GetParam().entries);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(static_cast<UINT>(GetParam().id)));
    EXPECT_EQ(menu.title(), QString::fromUtf8(GetParam().title));
    EXPECT_EQ(static_cast<std::size_t>(menu.actions().size()), GetParam().entries);
    EXPECT_EQ(CountNotImpl(&menu), 0);
}

// 380 and 63577 have the titles and counts that bar 129 shows for Scan View Window and Zoom, so
// editing either template changes that bar too.
INSTANTIATE_TEST_SUITE_P(
    AllTemplates, TemplateShape,
    testing::Values(TTemplateCase{380, "Scan View Window", 8}, TTemplateCase{847, "&Line Width", 11},
                    TTemplateCase{22502, "001", 11}, TTemplateCase{63576, "&Palettes", 12},
                    TTemplateCase{63577, "&Zoom", 16}, TTemplateCase{64332, "Reset Palettes", 14},
                    TTemplateCase{64754, "&Set Voice", 4}, TTemplateCase{64758, "&Symbol Locator", 8}),
    [](const testing::TestParamInfo<TTemplateCase>& info) { return "Menu" + std::to_string(info.param.id); });

TEST(MenuOutlineTest, OutlineBecomesAPopupTree)
{
    // Each line gives a level, a kind, an id and a text, and belongs to the last pop-up one level
    // above it. The four lines at level 1 become the children of Top, and the two at level 2 the
    // children of Nested.
    const TMenuLine lines[] = {
        {0, kLinePop, 0, "&Top"},
        {1, kLineCmd, 101, "&One"},
        {1, kLinePop, 0, "&Nested"},
        {2, kLineCmd, 102, "Two"},
        {2, kLinePop, 380, nullptr},
        {1, kLineSep, 0, nullptr},
        {1, kLineAbout, 57664, nullptr},
    };
    const std::optional<MenuItemTemplate> top = BuildMenuPopup(Outline(lines), QStringLiteral("About it"));
    ASSERT_TRUE(top.has_value());
    EXPECT_EQ(top->text, QStringLiteral("&Top"));
    ASSERT_EQ(top->children.size(), 4u);
    // std::get<int> throws if target holds another alternative, so this checks the type of the
    // target as well as its value.
    EXPECT_EQ(std::get<int>(top->children[0].target), 101);
    const MenuItemTemplate& nested = top->children[1];
    EXPECT_EQ(nested.kind, kMenuItemPopup);
    ASSERT_EQ(nested.children.size(), 2u);
    EXPECT_EQ(nested.children[0].text, QStringLiteral("Two"));
    EXPECT_EQ(nested.children[1].kind, kMenuItemPopup);
    // The id on a pop-up line names the template it refers to. Top and Nested have 0 there and
    // list their own lines.
    EXPECT_EQ(std::get<int>(nested.children[1].target), 380);
    EXPECT_TRUE(nested.children[1].text.isEmpty()) << "a referring pop-up takes its title from the template";
    EXPECT_EQ(top->children[2].kind, kMenuItemSeparator);
    EXPECT_EQ(top->children[3].kind, kMenuItemCommand);
    EXPECT_EQ(std::get<int>(top->children[3].target), 57664);
    // The line itself has no text; it comes from the second argument of BuildMenuPopup.
    EXPECT_EQ(top->children[3].text, QStringLiteral("About it"));
}

TEST(MenuOutlineTest, MalformedOutlinesGiveNoPopup)
{
    // The top line has to be a pop-up, not a command.
    const TMenuLine commandFirst[] = {{0, kLineCmd, 1, "a"}};
    // The first line has to be at level 0.
    const TMenuLine indentedFirst[] = {{1, kLinePop, 0, "a"}};
    // Level 2 straight after level 0 leaves no pop-up at level 1 to belong to.
    const TMenuLine skipsALevel[] = {{0, kLinePop, 0, "a"}, {2, kLineCmd, 1, "b"}};
    // The line at level 2 would belong to a command, which cannot hold entries.
    const TMenuLine underACommand[] = {{0, kLinePop, 0, "a"}, {1, kLineCmd, 1, "b"}, {2, kLineCmd, 2, "c"}};
    // A pop-up that refers to a template may not have lines of its own as well.
    const TMenuLine underATemplate[] = {{0, kLinePop, 0, "a"}, {1, kLinePop, 380, nullptr}, {2, kLineCmd, 2, "c"}};
    // An outline gives a single tree, so a second line at level 0 is refused.
    const TMenuLine twoTops[] = {{0, kLinePop, 0, "a"}, {1, kLineCmd, 1, "b"}, {0, kLinePop, 0, "c"}};
    // The levels are right here, so the kind 7 alone must make it fail.
    const TMenuLine unknownKind[] = {{0, kLinePop, 0, "a"}, {1, 7, 1, "b"}};
    // The first two are empty in different ways: a null pointer, and a valid pointer with a count
    // of 0.
    const TMenuOutline cases[] = {
        {nullptr, 0},          {commandFirst, 0},        Outline(commandFirst),  Outline(indentedFirst),
        Outline(skipsALevel),  Outline(underACommand),   Outline(underATemplate), Outline(twoTops),
        Outline(unknownKind),
    };
    // The number in the message is the position in cases, counted from 0: case 4 is skipsALevel.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_FALSE(BuildMenuPopup(cases[i], QString()).has_value()) << "case " << i;
}

TEST(MenuTemplatesTest, TemplatesByMenuId)
{
    const std::optional<MenuItemTemplate> zoom = GetMenuTemplate(kMenuZoom);
    ASSERT_TRUE(zoom.has_value());
    ASSERT_EQ(zoom->children.size(), 16u);
    // The 16 targets run without a gap from 40270 to 40285, in the order of the entries.
    for (std::size_t i = 0; i < zoom->children.size(); ++i) {
        EXPECT_EQ(zoom->children[i].kind, kMenuItemCommand);
        EXPECT_EQ(std::get<int>(zoom->children[i].target), 40270 + static_cast<int>(i));
    }
    EXPECT_EQ(zoom->children.back().text, QStringLiteral("Fit page height"));
    EXPECT_FALSE(GetMenuTemplate(0).has_value());
    EXPECT_FALSE(GetMenuTemplate(-1).has_value());
    EXPECT_FALSE(GetMenuTemplate(128).has_value()) << "menu bars are not templates";
}

TEST(MenuTemplatesTest, TemplateCopiesAreValues)
{
    std::optional<MenuItemTemplate> first = GetMenuTemplate(kMenuLineWidth);
    ASSERT_TRUE(first.has_value());
    // Emptying this copy must not reach the data behind GetMenuTemplate, or the next caller would
    // get a menu without entries.
    first->children.clear();
    EXPECT_EQ(GetMenuTemplate(kMenuLineWidth)->children.size(), 11u);
}

TEST(MenuTemplatesTest, NestedPopupKeepsItsEntriesInOrder)
{
    const std::optional<MenuItemTemplate> locator = GetMenuTemplate(kMenuSymbolLocator);
    ASSERT_TRUE(locator.has_value());
    const MenuItemTemplate& database = locator->children.at(6);
    EXPECT_EQ(database.kind, kMenuItemPopup);
    // 0, because this pop-up lists its own two entries instead of referring to a template.
    EXPECT_EQ(std::get<int>(database.target), 0);
    ASSERT_EQ(database.children.size(), 2u);
    EXPECT_EQ(database.children[0].text, QStringLiteral("Clean Up...\tCtrl+N"));
    EXPECT_EQ(std::get<int>(database.children[1].target), 64273);
    EXPECT_EQ(locator->children.at(3).kind, kMenuItemSeparator);
    EXPECT_TRUE(locator->children.at(3).text.isEmpty());
    EXPECT_EQ(std::get<int>(locator->children.back().target), 64275);
}

TEST(MenuTemplatesTest, DoubleAmpersandIsNoMnemonic)
{
    const std::optional<MenuItemTemplate> palettes = GetMenuTemplate(kMenuPalettes);
    ASSERT_TRUE(palettes.has_value());
    const QString text = palettes->children.at(3).text;
    EXPECT_EQ(text, QStringLiteral("&Barlines && Repeats\tF5"));
    // In Qt "&&" stands for one plain ampersand, so the mnemonic comes from the single & before
    // the B. The text after the tab names the shortcut and plays no part in it.
    EXPECT_EQ(QKeySequence::mnemonic(text), QKeySequence(Qt::ALT + Qt::Key_B));
}

TEST(MenuTemplatesTest, MainMenuBarHasItsFourMenus)
{
    FakeCommandActions actions;
    // Just the About command gets an action, so both outcomes can be seen: About shows this
    // action, while the entry checked below falls back to NotImpl.
    QAction* about = actions.Add(kAboutCommand);
    const std::vector<QMenu*> menus = CreateMenuBar(kMenuBarMain);
    const auto owned = Own(menus);
    ASSERT_EQ(menus.size(), 4u);
    // The list holds QMenu pointers, but the objects behind them must be CMenu.
    for (QMenu* menu : menus)
        EXPECT_NE(dynamic_cast<CMenu*>(menu), nullptr);
    EXPECT_EQ(menus[3]->actions().last(), about);
    EXPECT_EQ(about->text(), QStringLiteral("&About Orvella 64 ..."));
    EXPECT_EQ(menus[0]->actions().at(1)->text(), QStringLiteral("NotImpl")) << "Open has no action here";
    EXPECT_TRUE(CreateMenuBar(1).empty());
    EXPECT_TRUE(CreateMenuBar(0).empty());
}

TEST(MenuTemplatesTest, EachCallMakesNewMenus)
{
    const std::vector<QMenu*> first = CreateMenuBar(kMenuBarMain);
    const std::vector<QMenu*> second = CreateMenuBar(kMenuBarMain);
    const auto ownedFirst = Own(first);
    // Two owning lists work only if they share no menu; a menu in both would be deleted twice.
    const auto ownedSecond = Own(second);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_NE(first[0], second[0]);
}

// One action per command stands in every menu; it shows the text of the
// menu built last.
TEST(MenuTemplatesTest, SharedActionShowsTheTextOfTheMenuBuiltLast)
{
    AutoCommandActions actions;
    // Both actions are fetched first and then renamed by the bars that list them: 32869 changes
    // from "Play-Pause" to "&Play" with kMenuBarMidi, and 64526 from "Revert to" to "Reset to"
    // with kMenuBarMain.
    QAction* playPause = actions.Add(32869);
    QAction* factory = actions.Add(64526);
    const auto score = Own(CreateMenuBar(kMenuBarScore));
    EXPECT_EQ(playPause->text(), QStringLiteral("Play-Pause\tSpace"));
    EXPECT_EQ(factory->text(), QStringLiteral("Revert to Factory Settings..."));
    const auto midi = Own(CreateMenuBar(kMenuBarMidi));
    EXPECT_EQ(playPause->text(), QStringLiteral("&Play\tSpace"));
    const auto main = Own(CreateMenuBar(kMenuBarMain));
    EXPECT_EQ(factory->text(), QStringLiteral("Reset to Factory Settings..."));
    // The score menus are still alive here, so their entry now shows the text that the later bar
    // gave it.
    EXPECT_TRUE(score[3]->actions().contains(playPause));
    EXPECT_TRUE(midi[4]->actions().contains(playPause)) << "the same action in both bars";
}

TEST(MenuTemplatesTest, VariantsDifferOnlyWhereTheyShould)
{
    AutoCommandActions actions;
    QAction* programChange = actions.Add(22464);
    QAction* track = actions.Add(22419);
    QAction* shuttle = actions.Add(32924);
    const auto withProgramChange = Own(CreateMenuBar(kMenuBarMidi));
    const auto withoutProgramChange = Own(CreateMenuBar(kMenuBarMidiTrack));
    const auto trackAndShuttle = Own(CreateMenuBar(kMenuBarMidiSolo));
    EXPECT_TRUE(withProgramChange[1]->actions().contains(programChange));
    EXPECT_FALSE(withoutProgramChange[1]->actions().contains(programChange));
    // In menu 3 the first bar ends with the shuttle action and lacks the track action, the second
    // ends with the track action, and the third has both, track at 2 and shuttle at 3.
    EXPECT_EQ(withProgramChange[3]->actions().last(), shuttle);
    EXPECT_FALSE(withProgramChange[3]->actions().contains(track));
    EXPECT_EQ(withoutProgramChange[3]->actions().last(), track);
    EXPECT_EQ(trackAndShuttle[3]->actions().at(2), track);
    EXPECT_EQ(trackAndShuttle[3]->actions().at(3), shuttle);
}

} // namespace
} // namespace ov
