// The theme's style-sheet builders: fixed templates filled with the theme's
// colours.

#include "QtKit/Themes/Theme.h"

#include <QtCore/QString>

namespace ov {

namespace {

// An arg call fills its marker at each place where it occurs, so %2 and %3 set minimum and maximum
// alike and fix the size: 1 and 20 give a line exactly 1 pixel wide and 20 high.
constexpr char kThemeSeparatorSheet[] = "QFrame[frameShape=\"5\"] {    border: none;    background: %1;    "
                                   "min-width: %2px;    max-width: %2px;    min-height: %3px;    "
                                   "max-height: %3px; }";
constexpr char kThemePlainWidgetSheet[] = "QWidget {background: %1;}";
// The six colours here are only marks for BlueTabWidgetStyleSheet to find. A colour added without
// a row in kThemeBlueTabReplacements would stay the same in each theme.
constexpr char kThemeBlueTabWidgetSheet[] =
    "QTabWidget::pane { background: #0b74c3;}\n"
    "QTabWidget::tab-bar { height: 38px; left: 58px;}\n"
    "QTabBar::tab { background: #0b74c3; color: #00ff40; border-top-left-radius: 5px; "
    "border-top-right-radius: 5px;\tmin-width: 144px; min-height: 38px;}\n"
    "QTabBar::tab:selected { background: #ececec; color: #ff0505; }\n"
    "QTabBar::tab:hover:!selected { background: #1f5074;}\n"
    "QTabBar::tab:disabled { background: #0b74c3; color: #78a5d6;}";
constexpr char kThemeMenuTitleSheet[] =
    "QLabel { qproperty-alignment: AlignCenter; background: %1; font: bold; color: %2; }";
constexpr char kThemeToolButtonRule[] = "QToolButton%1 { color: %2; border: 1px solid %3; background-color: %4;}\n";
// The colour must stay equal to kTemplateWindowColor, letter case included, or the replacement
// finds nothing and the literal reaches the widget.
constexpr char kThemePaletteBarSheet[] = "QToolBar { border:none; background: #ececec; }";
constexpr char kThemeStatusBarSheet[] = "QStatusBar { background-color: #ececec; }";

// The colour every template writes for the window role.
constexpr char kTemplateWindowColor[] = "#ececec";

// The tab-widget template's stand-in colours and the roles that replace
// them, in the order of replacement: a colour put in by one step is text for
// the later ones.
struct ThemeSheetReplacement {
    const char* placeholder;
    int role;
};
// Were TC_WINDOW #0b74c3, say, the second step would find it in the selected tab's rule and turn
// it into TC_ACCENT.
constexpr ThemeSheetReplacement kThemeBlueTabReplacements[] = {
    {"#ececec", TC_WINDOW},
    {"#0b74c3", TC_ACCENT},
    {"#1f5074", TC_ACCENT_HOVER},
    {"#00ff40", TC_ACCENT_TEXT},
    {"#ff0505", TC_TAB_SELECTED_TEXT},
    {"#78a5d6", TC_TAB_DISABLED_TEXT},
};

// The rules of the text tool buttons: state, then the roles of text, border
// and background.
struct ThemeToolButtonRule {
    const char* state;
    int text;
    int border;
    int background;
};
// The order decides between rules that match together, because among equally specific style-sheet
// rules the later one wins: a checked button under the mouse looks checked, and a disabled one
// looks disabled even when checked. The first rule, without a state, covers the rest.
constexpr ThemeToolButtonRule kThemeToolButtonRules[] = {
    {"", TC_TEXT, TC_BUTTON_BORDER, TC_WINDOW},
    {":hover", TC_TEXT, TC_BUTTON_HOVER_BORDER, TC_BUTTON_HOVER},
    {":checked", TC_CHECKED_TEXT, TC_BUTTON_CHECKED_BORDER, TC_BUTTON_CHECKED},
    {":pressed", TC_CHECKED_TEXT, TC_BUTTON_CHECKED_BORDER, TC_BUTTON_CHECKED},
    {":disabled", TC_DISABLED_TEXT, TC_BUTTON_BORDER, TC_WINDOW},
};

} // namespace

QString CTheme::SeparatorStyleSheet(int nWidth, int nHeight) const
{
    return QString::fromLatin1(kThemeSeparatorSheet).arg(GetColor(TC_SHADOW).name()).arg(nWidth).arg(nHeight);
}

QString CTheme::BlueBarStyleSheet() const
{
    return QString::fromLatin1(kThemePlainWidgetSheet).arg(GetColor(TC_ACCENT).name());
}

QString CTheme::BluePageStyleSheet() const
{
    return QString::fromLatin1(kThemePlainWidgetSheet).arg(GetColor(TC_WINDOW).name());
}

QString CTheme::BlueTabWidgetStyleSheet() const
{
    QString sheet = QString::fromLatin1(kThemeBlueTabWidgetSheet);
    // One step replaces each occurrence: #0b74c3, for example, stands in the rules of the pane,
    // the tab and the disabled tab.
    for (const ThemeSheetReplacement& step : kThemeBlueTabReplacements)
        sheet.replace(QLatin1String(step.placeholder), GetColor(step.role).name(), Qt::CaseSensitive);
    return sheet;
}

QString CTheme::MenuTitleStyleSheet() const
{
    return QString::fromLatin1(kThemeMenuTitleSheet).arg(GetColor(TC_ACCENT).name()).arg(GetColor(TC_ACCENT_TEXT).name());
}

QString CTheme::ToolButtonStyleSheet() const
{
    QString sheet;
    for (const ThemeToolButtonRule& rule : kThemeToolButtonRules) {
        // Each arg call fills the lowest marker left, so the calls follow %1 to %4. The inserted
        // states and colour names hold no percent sign, so no later call mistakes them for a
        // marker.
        sheet += QString::fromLatin1(kThemeToolButtonRule)
                     .arg(QLatin1String(rule.state))
                     .arg(GetColor(rule.text).name())
                     .arg(GetColor(rule.border).name())
                     .arg(GetColor(rule.background).name());
    }
    return sheet;
}

QString CTheme::PaletteBarStyleSheet() const
{
    // A theme whose window colour is #ececec gets the template back unchanged.
    return QString::fromLatin1(kThemePaletteBarSheet)
        .replace(QLatin1String(kTemplateWindowColor), GetColor(TC_WINDOW).name(), Qt::CaseSensitive);
}

QString CTheme::StatusBarStyleSheet() const
{
    return QString::fromLatin1(kThemeStatusBarSheet)
        .replace(QLatin1String(kTemplateWindowColor), GetColor(TC_WINDOW).name(), Qt::CaseSensitive);
}

} // namespace ov
