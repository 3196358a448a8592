// The synthesizer set-up page: what Load shows and Apply stores of a
// device's settings text and SoundFont list, switching devices, and the
// library dialog run from the page.

#include "MIDI/Dialogs/FluidSynthPlaybackSetupWidget.h"

#include "MIDI/NativeSounds/FluidSynthTestSupport.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <set>

namespace ov {
namespace {

// Exercises the set-up page against a scoped settings store and checks mostly what lands in that
// store. Load fills the controls, Apply writes them back, and SetDevice moves the page to another
// pair of ids, one for the settings text and one for the SoundFont list. The page starts on the
// pair at index 0; the two constants here are the pair at index 1. The SoundFont library has an id
// of its own, apart from the devices' lists.
constexpr UINT kSecondSettings = kFluidSynthSettingsIds[1];
constexpr UINT kSecondSoundfonts = kFluidSynthSoundfontsIds[1];

class FluidSynthPlaybackSetupWidgetTest : public testing::Test {
protected:
    template <typename Widget>
    Widget* Find(const char* name)
    {
        // A missing widget is reported by name but still returned as null, so a wrong name fails
        // here first.
        auto* widget = m_page.findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QListWidget* List() { return Find<QListWidget>("listWidgetSoundfonts"); }
    std::string Setting(UINT id, const char* name)
    {
        // A new manager parses the stored text on each call, so the answer comes from the store
        // and not from the page. The word "absent" tells a missing pair from one with a value.
        CFluidSynthSettingsManager settings(id);
        settings.Load();
        return settings.Get(name).value_or("absent");
    }
    std::string Stored(UINT id) { return m_settings.Get().GetString(id).ToStdString(); }
    void ChooseRow(int row) { List()->setCurrentRow(row); }

    // Declared before the page, so the scoped settings are in place when the page is built and
    // outlast it.
    test::ScopedSynthesizerSettings m_settings;
    CFluidSynthPlaybackSetupWidget m_page;
};

TEST_F(FluidSynthPlaybackSetupWidgetTest, TheFormIsTheNamedOne)
{
    EXPECT_EQ(m_page.size(), QSize(411, 425));
    EXPECT_EQ(m_page.windowTitle(), QStringLiteral("FluidSynth Playback Setup"));
    // This holds before any Load: a new page already points at the first device.
    EXPECT_EQ(m_page.GetSettingsId(), kFluidSynthSettingsIds[0]);
    EXPECT_EQ(m_page.GetSoundfontsId(), kFluidSynthSoundfontsIds[0]);
}

TEST_F(FluidSynthPlaybackSetupWidgetTest, ApplyStoresNumbersWithSixDecimalsAndTheChorusSwitch)
{
    m_page.Load();
    EXPECT_DOUBLE_EQ(Find<QDoubleSpinBox>("spinBoxSynthGain")->value(), 1.0);
    EXPECT_TRUE(Find<QCheckBox>("checkChorusEnable")->isChecked());
    EXPECT_EQ(Find<QComboBox>("comboBoxMidiBank")->currentText(), QStringLiteral("gs"));
    Find<QCheckBox>("checkChorusEnable")->setChecked(false);
    Find<QDoubleSpinBox>("spinBoxChorusDepth")->setValue(4.5);
    m_page.Apply();
    // Apply also writes what the test left alone, such as the gain. Decimal values get six places,
    // so 4.5 is stored as "4.500000", while the chorus count and the switch are written as whole
    // numbers.
    EXPECT_EQ(Setting(test::kDeviceSettings, "synth.gain"), "1.000000");
    EXPECT_EQ(Setting(test::kDeviceSettings, "synth.chorus.active"), "0");
    EXPECT_EQ(Setting(test::kDeviceSettings, "synth.chorus.depth"), "4.500000");
    EXPECT_EQ(Setting(test::kDeviceSettings, "synth.chorus.nr"), "3");
    EXPECT_EQ(Setting(test::kDeviceSettings, "synth.midi-bank-select"), "gs");
}

TEST_F(FluidSynthPlaybackSetupWidgetTest, OtherPairsStayAndUnreadableValuesShowAsZero)
{
    // The text holds name:value pairs parted by semicolons. The page must carry synth.polyphony
    // through unchanged, whereas the unreadable gain is shown as 0 and Apply then stores that 0
    // over it.
    m_settings.AddSettings(test::kDeviceSettings, "synth.polyphony:64;synth.gain:loud");
    m_page.Load();
    EXPECT_DOUBLE_EQ(Find<QDoubleSpinBox>("spinBoxSynthGain")->value(), 0.0);
    m_page.Apply();
    EXPECT_EQ(Setting(test::kDeviceSettings, "synth.polyphony"), "64");
    EXPECT_EQ(Setting(test::kDeviceSettings, "synth.gain"), "0.000000");
}

TEST_F(FluidSynthPlaybackSetupWidgetTest, TheBankSelectOptionsAppearOnceEachHoweverOftenThePageLoads)
{
    m_page.Load();
    m_page.Load();
    m_page.SetDevice(kSecondSettings, kSecondSoundfonts);
    QComboBox* banks = Find<QComboBox>("comboBoxMidiBank");
    // A set drops duplicates, so equal sizes mean that no option is listed twice after two loads
    // and a change of device.
    std::set<QString> options;
    for (int row = 0; row < banks->count(); ++row)
        options.insert(banks->itemText(row));
    EXPECT_GE(banks->count(), 2);
    EXPECT_EQ(options.size(), static_cast<size_t>(banks->count()));
    EXPECT_EQ(options.count(QStringLiteral("gs")), 1U);
}

TEST_F(FluidSynthPlaybackSetupWidgetTest, SwitchingDevicesStoresTheFirstBeforeShowingTheSecond)
{
    m_settings.AddSettings(kSecondSettings, "synth.gain:0.500000");
    m_page.Load();
    Find<QDoubleSpinBox>("spinBoxSynthGain")->setValue(2.0);
    // Apply has to come before SetDevice: it stores 2.0 while the page still holds the first
    // device's ids. The second Apply must then write under the second device's id alone and leave
    // that 2.0 in place.
    m_page.Apply();
    m_page.SetDevice(kSecondSettings, kSecondSoundfonts);
    EXPECT_EQ(Setting(test::kDeviceSettings, "synth.gain"), "2.000000");
    EXPECT_DOUBLE_EQ(Find<QDoubleSpinBox>("spinBoxSynthGain")->value(), 0.5);
    EXPECT_EQ(m_page.GetSettingsId(), kSecondSettings);
    m_page.Apply();
    EXPECT_EQ(Setting(kSecondSettings, "synth.gain"), "0.500000");
    EXPECT_EQ(Setting(test::kDeviceSettings, "synth.gain"), "2.000000");
}

TEST_F(FluidSynthPlaybackSetupWidgetTest, ABuiltInSoundfontIsStoredByItsBareNameAnotherByItsPath)
{
    // One library entry is a bare name and the other a full path. Both rows keep a full path in
    // their user data, but the bare one has no tool tip and goes back to the store as the bare
    // name.
    m_settings.Get().SetString(kSoundfontLibraryId, "FluidR3_GM.sf2;/music/fonts/Piano.sf2");
    m_page.Load();
    ASSERT_EQ(List()->count(), 2);
    EXPECT_EQ(List()->item(1)->text(), QStringLiteral("Piano.sf2"));
    EXPECT_EQ(List()->item(1)->toolTip(), QStringLiteral("/music/fonts/Piano.sf2"));
    EXPECT_TRUE(List()->item(0)->toolTip().isEmpty());
    EXPECT_EQ(List()->item(0)->data(Qt::UserRole).toString(), GetSoundfontPath("FluidR3_GM.sf2").ToQString());
    // The device's default SoundFont, the built-in one, is selected.
    EXPECT_TRUE(List()->item(0)->isSelected());

    ChooseRow(1);
    m_page.Apply();
    EXPECT_EQ(Stored(test::kDeviceSoundfonts), "/music/fonts/Piano.sf2");
    ChooseRow(0);
    m_page.Apply();
    EXPECT_EQ(Stored(test::kDeviceSoundfonts), "FluidR3_GM.sf2");
}

TEST_F(FluidSynthPlaybackSetupWidgetTest, AStoredSoundfontOutsideTheLibrarySurvivesLoadAndApply)
{
    // The stored file has no row in the list, so Load selects the first row instead. That
    // selection is not the user's choice, and Apply must keep the stored path.
    m_settings.Get().SetString(test::kDeviceSoundfonts, "/elsewhere/Organ.sf2");
    m_page.Load();
    ASSERT_GT(List()->count(), 0);
    EXPECT_TRUE(List()->item(0)->isSelected());
    m_page.Apply();
    EXPECT_EQ(Stored(test::kDeviceSoundfonts), "/elsewhere/Organ.sf2");
    // Chosen by the user, the same first entry replaces it.
    List()->clearSelection();
    ChooseRow(0);
    m_page.Apply();
    EXPECT_EQ(Stored(test::kDeviceSoundfonts), "FluidR3_GM.sf2");
}

TEST_F(FluidSynthPlaybackSetupWidgetTest, ALibraryEmptiedInTheDialogLeavesTheDevicesListAlone)
{
    const std::string before = Stored(test::kDeviceSoundfonts);
    m_page.Load();
    const int rows = List()->count();
    ASSERT_GT(rows, 0);
    // Built before the click below, which does not return until the library dialog is closed. The
    // step removes the first row until none are left and then confirms.
    test::ModalDriver driver({ [rows](QWidget* modal) {
        auto* list = modal->findChild<QListWidget*>("listWidgetSoundfonts");
        ASSERT_EQ(list->count(), rows);
        while (list->count() > 0) {
            list->setCurrentRow(0);
            modal->findChild<QPushButton*>("btnRemoveSoundfont")->click();
        }
        modal->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    } });
    Find<QPushButton>("btnSoundfontLibrary")->click();
    EXPECT_TRUE(driver.Finished());
    EXPECT_FALSE(driver.Stalled());
    EXPECT_EQ(List()->count(), 0);
    EXPECT_EQ(Stored(kSoundfontLibraryId), "");
    // The page now has no row to select; Apply must take that as no choice made and keep the
    // device's stored list.
    m_page.Apply();
    EXPECT_EQ(Stored(test::kDeviceSoundfonts), before);
}

} // namespace
} // namespace ov
