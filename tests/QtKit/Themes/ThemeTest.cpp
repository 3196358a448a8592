/*
 * Tests the themes' tables of ids and colours, the lookup of the current theme, the conversion
 * between QColor and colour references, and the colour settings stored as options. The table tests
 * need only a theme object. The others work through two globals, GetThemeOwner() and
 * GetAppPropertiesOwner(), which return references and are assigned directly. A test or fixture
 * that swaps one puts the earlier pointer back, since other tests in the program read it. The
 * current-theme test relies on the program having installed a light theme beforehand.
 */
#include "QtKit/Themes/Theme.h"

#include "QtKit/Palettes/PaletteBar.h"
#include "QtKit/Themes/DarkTheme.h"
#include "QtKit/Themes/LightTheme.h"
#include "QtKit/Themes/OVQtStyledComboBox.h"
#include "QtKit/Themes/ThemeColorSettings.h"
#include "Resources/Properties/PropertiesOwner.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>

#include <gtest/gtest.h>

#include <stdexcept>

namespace ov {
namespace {

// The dark columns follow the four light ones, so state 2 gives 2 and 2 + 4 = 6. A state outside 0
// to 3 falls back to the first column: 7 and -1 both give 0 and 4.
TEST(ThemeTest, StateIndexPicksTheThemesColumns)
{
    const CLightTheme light;
    const CDarkTheme dark;
    struct {
        int state;
        int light;
        int dark;
    } const cases[] = {{0, 0, 4}, {1, 1, 5}, {2, 2, 6}, {3, 3, 7}, {4, 0, 4}, {7, 0, 4}, {-1, 0, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(light.GetStateIndex(c.state), c.light) << "state " << c.state;
        EXPECT_EQ(dark.GetStateIndex(c.state), c.dark) << "state " << c.state;
    }
}

// Kinds 0 to 2 count up from the theme's first id, so kind 2 is 1445 + 2 = 1447 or 8385 + 2 =
// 8387. Other kinds, negative ones included, fall back to kind 0.
TEST(ThemeTest, ColourSettingIdsByKind)
{
    const CLightTheme light;
    const CDarkTheme dark;
    struct {
        int kind;
        UINT light;
        UINT dark;
    } const cases[] = {{0, 1445, 8385}, {1, 1446, 8386}, {2, 1447, 8387}, {3, 1445, 8385},
                       {5, 1445, 8385}, {-1, 1445, 8385}};
    for (const auto& c : cases) {
        EXPECT_EQ(light.GetColorSettingId(c.kind), c.light) << "kind " << c.kind;
        EXPECT_EQ(dark.GetColorSettingId(c.kind), c.dark) << "kind " << c.kind;
    }
}

// The ids do not follow the state order: for 64712 the light states 3, 4 and 5 give 64714, 64716
// and 64715, so adding the state to a base would be wrong. Id 647969 has one bitmap for states 0
// and 1 and shares states 2 to 5 with id 1175 in both themes.
TEST(ThemeTest, SliderBitmapIdsByIdAndState)
{
    const CLightTheme light;
    const CDarkTheme dark;
    struct {
        int id;
        UINT light[6];
        UINT dark[6];
    } const rows[] = {
        {1175, {668, 669, 670, 671, 64249, 672}, {647952, 647953, 647942, 647944, 647943, 647945}},
        {64712, {64717, 64718, 64713, 64714, 64716, 64715}, {647950, 647951, 647946, 647949, 647947, 647948}},
        {647969, {761, 761, 670, 671, 64249, 672}, {647941, 647941, 647942, 647944, 647943, 647945}},
    };
    for (const auto& row : rows) {
        for (int state = 0; state < 6; ++state) {
            EXPECT_EQ(light.GetSliderBitmapId(row.id, state), row.light[state]) << row.id << " state " << state;
            EXPECT_EQ(dark.GetSliderBitmapId(row.id, state), row.dark[state]) << row.id << " state " << state;
        }
    }
    // A known id with a state past either end and an id without a row both give 0.
    for (const auto& unknown : {std::pair<int, int>{1175, 6}, {1175, -1}, {1176, 0}, {0, 2}}) {
        EXPECT_EQ(light.GetSliderBitmapId(unknown.first, unknown.second), 0u);
        EXPECT_EQ(dark.GetSliderBitmapId(unknown.first, unknown.second), 0u);
    }
}

TEST(ThemeTest, ColoursOfBothThemes)
{
    const CLightTheme light;
    const CDarkTheme dark;
    EXPECT_EQ(light.GetColor(TC_BUTTON_CHECKED_BORDER).name(), QStringLiteral("#0b74c3"));
    EXPECT_EQ(dark.GetColor(TC_BUTTON_CHECKED_BORDER).name(), QStringLiteral("#0b74c3"));
    EXPECT_EQ(light.GetColor(TC_WINDOW).name(), QStringLiteral("#ececec"));
    EXPECT_EQ(dark.GetColor(TC_WINDOW).name(), QStringLiteral("#3a3a3a"));
    EXPECT_EQ(light.GetColor(TC_DISABLED_SHADOW).name(), QStringLiteral("#3a393a"));
    EXPECT_EQ(dark.GetColor(TC_BASE).name(), QStringLiteral("#1e1e1e"));
    // The tooltip colours are the same in both themes.
    for (const CTheme* theme : {static_cast<const CTheme*>(&light), static_cast<const CTheme*>(&dark)}) {
        EXPECT_EQ(theme->GetColor(TC_TOOLTIP_BASE).name(), QStringLiteral("#ffffc0"));
        EXPECT_EQ(theme->GetColor(TC_TOOLTIP_TEXT).name(), QStringLiteral("#3a3a3a"));
    }
}

TEST(ThemeTest, HighlightComesFromThePlatformPalette)
{
    // These colours depend on the platform and the user's settings, so the expected values are
    // read from the running application instead of being literals.
    const QPalette palette = QGuiApplication::palette();
    const CDarkTheme dark;
    EXPECT_EQ(dark.GetColor(TC_HIGHLIGHT), palette.color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(dark.GetColor(TC_HIGHLIGHTED_TEXT), palette.color(QPalette::Active, QPalette::HighlightedText));
}

// GetColor throws for a role outside its range rather than returning a default colour, so a caller
// that may hold -1 has to check first.
TEST(ThemeTest, UnknownRoleRaises)
{
    const CLightTheme light;
    EXPECT_THROW(light.GetColor(25), std::out_of_range);
    EXPECT_THROW(light.GetColor(-1), std::out_of_range);
}

TEST(ThemeTest, CurrentThemeIsTheInstalledOwnersTheme)
{
    CTheme* theme = &GetCurrentTheme();
    ASSERT_NE(theme, nullptr) << "the test program installs the light theme";
    EXPECT_NE(dynamic_cast<CLightTheme*>(theme), nullptr);
    EXPECT_EQ(theme->GetIconBitmapId(57601, kStatePressed, 0, false), 520u);
    EXPECT_EQ(GetThemeColorRef(TC_TEXT), 0x003A393Au);
    // A colour reference stores red in the lowest byte, so #0b74c3 turns into 0x00C3740B. The text
    // colour #3a393a reads the same both ways and would not show a swap of red and blue.
    EXPECT_EQ(GetThemeColorRef(TC_ACCENT), 0x00C3740Bu);

    class DarkOwner : public IThemeOwner {
    public:
        CTheme* GetTheme() const override { return &m_theme; }
        // GetTheme is const but hands out a non-const pointer, hence the mutable member.
        mutable CDarkTheme m_theme;
    } dark;
    IThemeOwner* const previous = GetThemeOwner();
    // The owner is a local object, so the earlier pointer must be back before the test ends. The
    // checks in between are EXPECTs, which do not leave the function early and skip the restore.
    GetThemeOwner() = &dark;
    // Comparing addresses shows that the owner's own theme is returned, not a copy or the
    // fallback.
    EXPECT_EQ(&GetCurrentTheme(), &dark.m_theme);
    EXPECT_EQ(GetThemeColorRef(TC_BASE), 0x001E1E1Eu);
    GetThemeOwner() = previous;
}

TEST(ThemeTest, WithoutAThemeOfTheOwnerWidgetsGetTheLightTheme)
{
    class EmptyOwner : public IThemeOwner {
    public:
        CTheme* GetTheme() const override { return nullptr; }
    } empty;
    IThemeOwner* const previous = GetThemeOwner();
    // There are two ways to have no theme: no owner at all, and an owner that returns null. Both
    // must lead to the same fallback.
    for (IThemeOwner* owner : {static_cast<IThemeOwner*>(nullptr), static_cast<IThemeOwner*>(&empty)}) {
        GetThemeOwner() = owner;
        const CTheme& fallback = GetCurrentTheme();
        // The program's theme is a light one too, so only the address tells the fallback from it.
        EXPECT_NE(&fallback, previous->GetTheme()) << "not the program's theme";
        EXPECT_NE(dynamic_cast<const CLightTheme*>(&fallback), nullptr);
        EXPECT_EQ(GetThemeColorRef(TC_TEXT), 0x003A393Au);
        // The widgets are built while the theme is missing, because their constructors must cope
        // with that state.
        const CPaletteBar bar;
        EXPECT_EQ(bar.styleSheet(), fallback.PaletteBarStyleSheet());
        const OVQtStyledComboBox comboBox;
        EXPECT_NE(comboBox.style(), nullptr);
    }
    GetThemeOwner() = previous;
}

// The top byte holds 255 - alpha. An opaque colour thus gives 0x00 and equals a plain colour
// reference, while alpha 0 gives 0xFF, as in 0xFF030201 for (1, 2, 3, 0).
TEST(ThemeTest, ColourConversionsKeepTheInvertedAlphaInTheTopByte)
{
    EXPECT_EQ(ColorToColorRef(QColor(255, 0, 0)), 255u);
    EXPECT_EQ(ColorToColorRef(QColor(0x0b, 0x74, 0xc3)), 0x00C3740Bu);
    EXPECT_EQ(ColorToColorRef(QColor(1, 2, 3, 0)), 0xFF030201u);
    EXPECT_EQ(ColorFromColorRef(0xFF0000FFu).alpha(), 0);
    EXPECT_EQ(ColorFromColorRef(0x000000FFu), QColor(255, 0, 0, 255));
    EXPECT_EQ(ColorFromColorRef(0x00C3740Bu).name(), QStringLiteral("#0b74c3"));
}

// The application's options with the themes' colour choices defined.
class ThemeColorSettingTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The options are defined in the fixture's own store, so what a test writes ends with the
        // fixture and does not reach the store that was installed before.
        m_previous = GetAppPropertiesOwner();
        m_settings.BeginOptionDefinitions(false);
        DefineThemeColorSettings(m_settings);
        GetAppPropertiesOwner() = &m_settings;
    }
    // Runs before m_settings is destroyed, so the global does not outlive the store it points to.
    // It also undoes the changes of a test that installs another store or null.
    void TearDown() override { GetAppPropertiesOwner() = m_previous; }

    IPropertiesOwner m_settings;
    IPropertiesOwner* m_previous = nullptr;
};

TEST_F(ThemeColorSettingTest, EachThemeHasDistinctVisibleDefaults)
{
    const CLightTheme light;
    const CDarkTheme dark;
    for (const CTheme* theme : {static_cast<const CTheme*>(&light), static_cast<const CTheme*>(&dark)}) {
        const DWORD background = theme->GetColorSetting(kColorSettingKaraokeBackground);
        const DWORD sung = theme->GetColorSetting(kColorSettingKaraokeSung);
        const DWORD text = theme->GetColorSetting(kColorSettingKaraokeText);
        EXPECT_NE(background, sung);
        EXPECT_NE(background, text);
        EXPECT_NE(sung, text);
        // Reading a setting and reading the option under the id from GetColorSettingId must agree,
        // as the theme keeps no value of its own.
        EXPECT_EQ(theme->GetColorSetting(kColorSettingKaraokeBackground),
                  m_settings.GetOptionDword(theme->GetColorSettingId(kColorSettingKaraokeBackground)));
    }
    EXPECT_EQ(light.GetColorSetting(kColorSettingKaraokeBackground), 0x00FFFFFFu);
    EXPECT_EQ(dark.GetColorSetting(kColorSettingKaraokeBackground), 0x001E1E1Eu);
}

TEST_F(ThemeColorSettingTest, SetWritesTheThemesOwnOption)
{
    const CLightTheme light;
    const CDarkTheme dark;
    // Kind 1 of the light theme is option 1446. The dark theme keeps that kind under 8386, so its
    // value must not change.
    light.SetColorSetting(kColorSettingKaraokeSung, 0x00123456);
    EXPECT_EQ(m_settings.GetOptionDword(1446), 0x00123456u);
    EXPECT_EQ(light.GetColorSetting(kColorSettingKaraokeSung), 0x00123456u);
    EXPECT_NE(dark.GetColorSetting(kColorSettingKaraokeSung), 0x00123456u);
    dark.SetColorSetting(9, 0x00000001);
    EXPECT_EQ(m_settings.GetOptionDword(8385), 1u) << "an unknown kind is the background";
}

// Covers a store in which the options were not defined and then no store at all. Writing to the
// first must not create the option, so the read after it still gives 0.
TEST_F(ThemeColorSettingTest, WithoutTheOptionsReadsZeroAndWritesNothing)
{
    const CLightTheme light;
    IPropertiesOwner empty;
    GetAppPropertiesOwner() = &empty;
    EXPECT_EQ(light.GetColorSetting(kColorSettingKaraokeText), 0u);
    light.SetColorSetting(kColorSettingKaraokeText, 7);
    EXPECT_EQ(light.GetColorSetting(kColorSettingKaraokeText), 0u);
    // This also drops the pointer to the local store before that store goes out of scope.
    GetAppPropertiesOwner() = nullptr;
    EXPECT_EQ(light.GetColorSetting(kColorSettingKaraokeText), 0u);
    // There is nothing to read back here; the call only has to return without using the null
    // store.
    light.SetColorSetting(kColorSettingKaraokeText, 7);
}

} // namespace
} // namespace ov
