/*
 * Compares the style sheets that the themes build with literal text. A table of builders runs each
 * sheet method on a light and a dark theme; two more tests cover the separator's size arguments
 * and the order in which the tab-widget template has its colours replaced. That last test brings
 * its own theme, with a colour table chosen so that a wrong order shows in the result.
 */
#include "QtKit/Themes/Theme.h"

#include "QtKit/Themes/DarkTheme.h"
#include "QtKit/Themes/LightTheme.h"

#include <gtest/gtest.h>

#include <functional>

namespace ov {
namespace {

// A theme whose window colour is the accent stand-in of the tab-widget
// template, to show that the replacements run in their order.
class ThemeStyleSheetsOrderTheme : public CTheme {
public:
    // Most entries spell their own index, so a colour found in a sheet tells which entry it came
    // from: #000009 is entry 9. Entries 4 and 6 break the pattern on purpose: the window colour is
    // #0b74c3, the text the template is searched for, and the accent is #111111, which the search
    // cannot match again.
    ThemeStyleSheetsOrderTheme()
    {
        // The table ends before TC_HIGHLIGHT, as the highlight colours come from the platform
        // palette and not from a theme's strings. If a role is added before it, the array grows
        // and an entry without a string would be a null pointer, so the list has to grow too.
        static const char* const colors[TC_HIGHLIGHT] = {
            "#000000", "#000001", "#000002", "#000003", "#0b74c3", "#000005", "#111111", "#000007",
            "#000008", "#000009", "#000010", "#000011", "#000012", "#000013", "#000014", "#000015",
            "#000016", "#000017", "#000018", "#000019", "#000020", "#000021", "#000022",
        };
        SetColors(colors);
    }
    // Constant answers are enough in these overrides, since the one test with this theme only
    // builds a sheet from its colours.
    UINT GetSliderBitmapId(int, const int&) const override { return 0; }
    int GetStateIndex(const int&) const override { return 0; }
    UINT GetColorSettingId(const int&) const override { return 0; }
};

// The builder is a std::function over the base class so that methods with and without arguments
// fit the same row; the separator's lambda fixes its 2 and 44. The name is printed when a
// comparison fails.
struct ThemeStyleSheetCase {
    const char* name;
    std::function<QString(const CTheme&)> build;
    const char* light;
    const char* dark;
};

// The comparison covers white space as well, such as the tab before min-width and the newline that
// ends the tool button sheet. Tidying a template's spacing therefore means changing these literals
// too.
TEST(ThemeStyleSheetsTest, LightAndDarkSheetsAreExact)
{
    // Adjacent literals are joined without a separator, so the four spaces between max-width and
    // min-height are split two and two over the source lines.
    const ThemeStyleSheetCase cases[] = {
        {"separator 2 x 44", [](const CTheme& theme) { return theme.SeparatorStyleSheet(2, 44); },
         "QFrame[frameShape=\"5\"] {    border: none;    background: #cccccc;    min-width: 2px;    max-width: 2px;  "
         "  min-height: 44px;    max-height: 44px; }",
         "QFrame[frameShape=\"5\"] {    border: none;    background: #757575;    min-width: 2px;    max-width: 2px;  "
         "  min-height: 44px;    max-height: 44px; }"},
        {"blue bar", [](const CTheme& theme) { return theme.BlueBarStyleSheet(); }, "QWidget {background: #0b74c3;}",
         "QWidget {background: #494949;}"},
        {"blue page", [](const CTheme& theme) { return theme.BluePageStyleSheet(); },
         "QWidget {background: #ececec;}", "QWidget {background: #3a3a3a;}"},
        {"blue tab widget", [](const CTheme& theme) { return theme.BlueTabWidgetStyleSheet(); },
         "QTabWidget::pane { background: #0b74c3;}\n"
         "QTabWidget::tab-bar { height: 38px; left: 58px;}\n"
         "QTabBar::tab { background: #0b74c3; color: #ececec; border-top-left-radius: 5px; "
         "border-top-right-radius: 5px;\tmin-width: 144px; min-height: 38px;}\n"
         "QTabBar::tab:selected { background: #ececec; color: #0b74c3; }\n"
         "QTabBar::tab:hover:!selected { background: #1f5074;}\n"
         "QTabBar::tab:disabled { background: #0b74c3; color: #78a5d6;}",
         "QTabWidget::pane { background: #494949;}\n"
         "QTabWidget::tab-bar { height: 38px; left: 58px;}\n"
         "QTabBar::tab { background: #494949; color: #dddddd; border-top-left-radius: 5px; "
         "border-top-right-radius: 5px;\tmin-width: 144px; min-height: 38px;}\n"
         "QTabBar::tab:selected { background: #3a3a3a; color: #dddddd; }\n"
         "QTabBar::tab:hover:!selected { background: #424242;}\n"
         "QTabBar::tab:disabled { background: #494949; color: #777777;}"},
        {"menu title", [](const CTheme& theme) { return theme.MenuTitleStyleSheet(); },
         "QLabel { qproperty-alignment: AlignCenter; background: #0b74c3; font: bold; color: #ececec; }",
         "QLabel { qproperty-alignment: AlignCenter; background: #494949; font: bold; color: #dddddd; }"},
        {"tool button", [](const CTheme& theme) { return theme.ToolButtonStyleSheet(); },
         "QToolButton { color: #3a393a; border: 1px solid #d3d3d3; background-color: #ececec;}\n"
         "QToolButton:hover { color: #3a393a; border: 1px solid #b3b3b3; background-color: #cccccc;}\n"
         "QToolButton:checked { color: #ffffff; border: 1px solid #0b74c3; background-color: #0b74c3;}\n"
         "QToolButton:pressed { color: #ffffff; border: 1px solid #0b74c3; background-color: #0b74c3;}\n"
         "QToolButton:disabled { color: #939393; border: 1px solid #d3d3d3; background-color: #ececec;}\n",
         "QToolButton { color: #dddddd; border: 1px solid #525252; background-color: #3a3a3a;}\n"
         "QToolButton:hover { color: #dddddd; border: 1px solid #525252; background-color: #2e2e2e;}\n"
         "QToolButton:checked { color: #dddddd; border: 1px solid #0b74c3; background-color: #212121;}\n"
         "QToolButton:pressed { color: #dddddd; border: 1px solid #0b74c3; background-color: #212121;}\n"
         "QToolButton:disabled { color: #777777; border: 1px solid #525252; background-color: #3a3a3a;}\n"},
        {"palette bar", [](const CTheme& theme) { return theme.PaletteBarStyleSheet(); },
         "QToolBar { border:none; background: #ececec; }", "QToolBar { border:none; background: #3a3a3a; }"},
        {"status bar", [](const CTheme& theme) { return theme.StatusBarStyleSheet(); },
         "QStatusBar { background-color: #ececec; }", "QStatusBar { background-color: #3a3a3a; }"},
    };
    const CLightTheme light;
    const CDarkTheme dark;
    // Both themes go through the same lambda, so one row holds the pair of sheets together. The
    // roles need not match in kind: a selected tab's text is the accent #0b74c3 in the light theme
    // but the plain text colour #dddddd in the dark one.
    for (const ThemeStyleSheetCase& c : cases) {
        EXPECT_EQ(c.build(light), QString::fromLatin1(c.light)) << c.name;
        EXPECT_EQ(c.build(dark), QString::fromLatin1(c.dark)) << c.name;
    }
}

TEST(ThemeStyleSheetsTest, SeparatorTakesWidthAndHeightAsGiven)
{
    const CLightTheme light;
    // The sizes differ from the 2 x 44 of the table above, which shows that they are not fixed in
    // the template. Each number has to appear as both the minimum and the maximum, as that is what
    // pins the size.
    const QString sheet = light.SeparatorStyleSheet(7, 130);
    // Counting to exactly 1 also fails if the pair turns up twice.
    EXPECT_EQ(sheet.count(QStringLiteral("min-width: 7px;    max-width: 7px;")), 1);
    EXPECT_EQ(sheet.count(QStringLiteral("min-height: 130px;    max-height: 130px; }")), 1);
}

TEST(ThemeStyleSheetsTest, TabWidgetReplacementsRunInTheirOrder)
{
    const ThemeStyleSheetsOrderTheme theme;
    const QString sheet = theme.BlueTabWidgetStyleSheet();
    // The window colour put in first is the accent stand-in, which the next
    // step replaces with the accent.
    EXPECT_TRUE(sheet.contains(QStringLiteral("QTabBar::tab:selected { background: #111111; color: #000009; }")))
        << sheet.toStdString();
    // If the accent were replaced before the window colour went in, the window's #0b74c3 would be
    // left in the sheet.
    EXPECT_FALSE(sheet.contains(QStringLiteral("#0b74c3")));
}

} // namespace
} // namespace ov
