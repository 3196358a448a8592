// The plug-in page: Load selects the instrument in use, Apply makes the
// library's current entry the instrument and stores both lists, and the
// buttons change only the library shown until then.

#include "MIDI/NativeSounds/NativePluginsManagerWidget.h"

#include "MIDI/NativeSounds/NativePluginsTestSupport.h"

#include "Resources/Properties/PropertiesOwner.h"

#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace ov {
namespace {

using test::kInUseSetting;
using test::kLibrarySetting;

// Stores a library of two instruments and an effect, with Piano in use, and runs the page against
// it. The page is a member, so it is built before SetUp swaps the settings in; a test has to call
// Load before the page shows these values.
class NativePluginsManagerWidgetTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_previous = GetAppPropertiesOwner();
        m_settings.BeginValueDefinitions(false);
        m_settings.DefineString(kLibrarySetting, false, "Harp:2;Piano:2;Reverb:0", false);
        m_settings.DefineString(kInUseSetting, false, "Piano:3", false);
        GetAppPropertiesOwner() = &m_settings;
    }
    void TearDown() override { GetAppPropertiesOwner() = m_previous; }

    // Reads the setting and not the page, so a test can tell what Apply stored from what is merely
    // shown.
    std::string Stored(UINT id) const { return m_settings.GetString(id).ToStdString(); }
    // Gives an empty string when there is no current entry; tests for that case ask the index
    // itself whether it is valid.
    QString Current() { return m_page.GetLibraryView()->currentIndex().data().toString(); }
    void Choose(const char* name) { m_page.GetLibraryView()->setCurrentIndex(m_page.m_library.ModelIndexOf(name)); }
    // The button must exist under this object name, as the result of findChild is used unchecked.
    // The click is handled before this returns, so its effect can be tested on the next line.
    void Click(const char* button) { m_page.findChild<QPushButton*>(button)->click(); }

    IPropertiesOwner m_settings;
    IPropertiesOwner* m_previous = nullptr;
    test::TextPluginsPage m_page;
};

TEST_F(NativePluginsManagerWidgetTest, TheFormIsTheNamedOne)
{
    EXPECT_EQ(m_page.size(), QSize(346, 306));
    EXPECT_EQ(m_page.windowTitle(), QStringLiteral("Native Plugins Manager"));
    for (const char* name : { "btnAdd", "btnRemove", "btnReset" })
        EXPECT_NE(m_page.findChild<QPushButton*>(name), nullptr) << name;
}

TEST_F(NativePluginsManagerWidgetTest, LoadShowsTheLibraryWithTheInstrumentInUseCurrent)
{
    m_page.Load();
    EXPECT_EQ(m_page.GetLibraryView()->model(), &m_page.m_library);
    EXPECT_EQ(m_page.m_library.Rows(), "Harp:2;Piano:2;Reverb:0");
    // Entries are matched by name alone: the list in use has "Piano:3" and the library "Piano:2".
    EXPECT_EQ(Current(), QStringLiteral("Piano"));
}

TEST_F(NativePluginsManagerWidgetTest, AnInstrumentInUseMissingFromTheLibraryLeavesNoCurrentEntry)
{
    m_settings.SetString(kInUseSetting, "Organ:3");
    m_page.Load();
    EXPECT_FALSE(m_page.GetLibraryView()->currentIndex().isValid());
}

TEST_F(NativePluginsManagerWidgetTest, ApplyMakesTheChosenInstrumentTheOneInUse)
{
    m_page.Load();
    Choose("Harp");
    m_page.Apply();
    // The chosen instrument replaces Piano instead of joining it, and its number becomes 3 in this
    // list while the library keeps 2.
    EXPECT_EQ(Stored(kInUseSetting), "Harp:3");
    EXPECT_EQ(Stored(kLibrarySetting), "Harp:2;Piano:2;Reverb:0");
}

TEST_F(NativePluginsManagerWidgetTest, AnEffectIsAddedNotInUse)
{
    m_page.Load();
    Choose("Reverb");
    m_page.Apply();
    // An effect is appended with its 0 unchanged, and the instrument in use stays.
    EXPECT_EQ(Stored(kInUseSetting), "Piano:3;Reverb:0");
}

TEST_F(NativePluginsManagerWidgetTest, ButtonsChangeOnlyTheLibraryShownUntilApply)
{
    m_page.Load();
    // With no current entry, Remove must leave the library as it is.
    m_page.GetLibraryView()->setCurrentIndex(QModelIndex());
    Click("btnRemove");
    EXPECT_EQ(m_page.m_library.Rows(), "Harp:2;Piano:2;Reverb:0");
    Choose("Harp");
    Click("btnRemove");
    // Set before the click, because the page takes the names to add from here while handling it.
    m_page.m_toAdd = { "Cello" };
    Click("btnAdd");
    EXPECT_EQ(m_page.m_library.Rows(), "Cello:2;Piano:2;Reverb:0");
    EXPECT_EQ(Stored(kLibrarySetting), "Harp:2;Piano:2;Reverb:0");

    Click("btnReset");
    EXPECT_EQ(m_page.m_library.Rows(), "Alpha:2;Beta:2");
    // Reset selects the instrument in use, which the defaults lack.
    EXPECT_FALSE(m_page.GetLibraryView()->currentIndex().isValid());
    // Applying with no current entry still stores the library but leaves the list in use alone, so
    // Piano stays in use although the new library lacks it.
    m_page.Apply();
    EXPECT_EQ(Stored(kLibrarySetting), "Alpha:2;Beta:2");
    EXPECT_EQ(Stored(kInUseSetting), "Piano:3");
}

} // namespace
} // namespace ov
