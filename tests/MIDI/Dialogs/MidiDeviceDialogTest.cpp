// The playback set-up dialog over recording software devices: the check
// list and its letters, the stored device names (defaults, names that are
// gone, ALSA client and port numbers), the settings page of the selected
// row and its header, Refresh, and what Apply and OK store only when the
// port set-up took the devices.

#include "MIDI/Dialogs/MidiDeviceDialog.h"

#include "MIDI/Dialogs/FluidSynthPlaybackSetupWidget.h"
#include "MIDI/NativeSounds/FluidSynthDefaults.h"
#include "MIDI/NativeSounds/FluidSynthSettingsManager.h"
#include "MIDI/NativeSounds/Vst/VstPluginsModel.h"
#include "MIDI/Playback/MidiPlayback.h"
#include "MIDI/Playback/MidiPortSetup.h"
#include "MIDI/Timer/Timer16Engine.h"
#include "MIDI/Timer/Timer16Facade.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "Resources/Properties/PropertiesOwner.h"

#include "MIDI/Timer/RecordingSoftwareDevice.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ModalDriver;

// Rows 0 to 3 are synthesizers, row 4 is the VST device and row 5 a port that ends in client and
// port numbers. The tests address rows and device ids by these positions, so a name inserted in
// the middle shifts their masks, checks and pages.
const std::vector<std::string> kSoftwareNames = { "Soundfont A", "Soundfont B", "Soundfont C", "Soundfont D", "VST",
                                                  "Synth Port 20:0" };

// The tests share process-wide state: the port set-up, playback, the timer engine, the
// application's properties owner and the profile entry. Each test therefore starts from a rebuilt
// set and hands back what it replaced.
class MidiDeviceDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A set-up left from before would keep its own devices and enabled mask. Deleting a null
        // pointer is harmless when there is none.
        delete CMidiPortSetup::GetExisting();
        m_settings.BeginValueDefinitions(false);
        DefineFluidSynthSoundfonts(m_settings);
        DefineFluidSynthDeviceSettings(m_settings);
        m_settings.DefineString(kVstPluginsInUseId, false, "", false);
        m_settings.DefineString(kVstPluginsLibraryId, false, "", false);
        GetAppPropertiesOwner() = &m_settings;
        // The lambda reads m_echoWorks at the time of the call, so a test can make a later port
        // set-up fail by clearing the flag. It holds this, which is why TearDown has to remove it.
        CMidiPortSetup::SetInputEchoSwitch([this](bool) { return m_echoWorks; });
        Store("");
        Devices(kSoftwareNames);
    }
    void TearDown() override
    {
        // The devices close while the switch and m_settings are still in place. The owner pointer
        // is put back afterwards, before m_settings is destroyed with the fixture, or the
        // application would keep a dangling pointer.
        CloseDevices();
        CMidiPortSetup::SetInputEchoSwitch(nullptr);
        GetAppPropertiesOwner() = m_previous;
        Store("");
    }

    // The engine lets the devices go before they do.
    void CloseDevices()
    {
        delete CMidiPortSetup::GetExisting();
        delete CMidiPlayback::GetExisting();
        DisableSound16();
        Timer16State() = Timer16Engine{};
        m_devices.reset();
    }

    void Devices(const std::vector<std::string>& names)
    {
        // Closing first also destroys the old device set. The assignment below would otherwise
        // build the new set while the old one still existed.
        CloseDevices();
        m_devices = std::make_unique<test::RecordingSoftwareDevices>(static_cast<int>(names.size()));
        for (std::size_t id = 0; id < names.size(); ++id)
            (*m_devices)[static_cast<int>(id)].name = names[id];
    }
    // The entry holds device names, each ended by a newline, as in "Soundfont B\nSoundfont D\n".
    static void Store(const char* names) { AfxGetApp()->WriteProfileString("Midi Devs", "OutDevNames", names); }
    static std::string Stored() { return AfxGetApp()->GetProfileString("Midi Devs", "OutDevNames", "").ToStdString(); }

    // Runs the dialog; the step acts on it, the button (none: the step
    // ends it) ends it.
    static int Run(CMidiDeviceDialog& dialog, const std::function<void(QWidget*)>& step,
                   QDialogButtonBox::StandardButton end = QDialogButtonBox::Cancel)
    {
        // The driver must exist before DoModal, which blocks until the dialog ends. The step runs
        // inside that modal loop, and the end button is clicked after it, so a step can look at
        // the dialog while its widgets are alive.
        ModalDriver driver({ [&](QWidget* modal) {
            step(modal);
            if (end != QDialogButtonBox::NoButton)
                modal->findChild<QDialogButtonBox*>()->button(end)->click();
        } });
        return dialog.DoModal();
    }
    static QListWidget* List(QWidget* modal) { return modal->findChild<QListWidget*>(QStringLiteral("listOutput")); }
    // A row's text is the port letter, a tab and the name, for example "E\tVST".
    static std::vector<std::string> Rows(QWidget* modal)
    {
        std::vector<std::string> rows;
        for (int row = 0; row < List(modal)->count(); ++row)
            rows.push_back(List(modal)->item(row)->text().toStdString());
        return rows;
    }
    static std::vector<bool> Checks(QWidget* modal)
    {
        std::vector<bool> checks;
        for (int row = 0; row < List(modal)->count(); ++row)
            checks.push_back(List(modal)->item(row)->checkState() == Qt::Checked);
        return checks;
    }
    // Changing the check state does not itself move the current row, so a test that wants another
    // settings page has to call setCurrentRow.
    static void Check(QWidget* modal, int row, bool on)
    {
        List(modal)->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    static std::string Header(QWidget* modal)
    {
        return modal->findChild<QLabel*>(QStringLiteral("labelSettings"))->text().toStdString();
    }
    static int Page(QWidget* modal)
    {
        return modal->findChild<QStackedWidget*>(QStringLiteral("settingsWidget"))->currentIndex();
    }

    // Read while the fixture is constructed, before SetUp puts m_settings in its place.
    IPropertiesOwner* m_previous = GetAppPropertiesOwner();
    IPropertiesOwner m_settings;
    std::unique_ptr<test::RecordingSoftwareDevices> m_devices;
    bool m_echoWorks = true;
};

TEST_F(MidiDeviceDialogTest, AFirstRunEnablesTheFirstTwoSynthesizers)
{
    CMidiDeviceDialog dialog;
    // Device id 0 has bit 1, not bit 0, so ids 0 and 1 give 2 + 4 = 6. The mask is ready after
    // construction, before the dialog is run.
    EXPECT_EQ(dialog.m_dwDeviceMask, 6u);
    EXPECT_EQ(Run(dialog,
                  [](QWidget* modal) {
                      EXPECT_EQ(modal->windowTitle().toStdString(), "Playback Setup");
                      // A synthesizer's row drops the letter from its device name, so "Soundfont
                      // A" is listed as "A\tSoundfont". The port keeps its numbers here, although
                      // they are left out when it is stored.
                      EXPECT_EQ(Rows(modal), (std::vector<std::string>{ "A\tSoundfont", "B\tSoundfont", "C\tSoundfont",
                                                                        "D\tSoundfont", "E\tVST",
                                                                        "F\tSynth Port 20:0" }));
                      EXPECT_EQ(Checks(modal), (std::vector<bool>{ true, true, false, false, false, false }));
                      EXPECT_EQ(List(modal)->currentRow(), 0);
                      EXPECT_EQ(Page(modal), 0);
                      EXPECT_EQ(Header(modal), "Soundfont (Port A)");
                      auto* synthesizer = modal->findChild<CFluidSynthPlaybackSetupWidget*>();
                      // A failed ASSERT returns from this lambda alone. Run still clicks Cancel
                      // afterwards, so the modal loop ends.
                      ASSERT_NE(synthesizer, nullptr);
                      EXPECT_EQ(synthesizer->GetSettingsId(), 8364u);
                      EXPECT_EQ(synthesizer->GetSoundfontsId(), 8363u);
                      List(modal)->setCurrentRow(4);
                      EXPECT_EQ(Page(modal), 1) << "the VST page";
                      EXPECT_EQ(Header(modal), "VST (Port E)");
                      List(modal)->setCurrentRow(5);
                      EXPECT_EQ(Page(modal), 2) << "the empty page of a port";
                      EXPECT_EQ(Header(modal), "Synth Port 20:0 (Port F)");
                  }),
              IDCANCEL);
    EXPECT_EQ(Stored(), "") << "the defaults are not stored";
}

TEST_F(MidiDeviceDialogTest, StoredNamesThatAreGoneEnableTheLastPort)
{
    // The entry has a name but no device matches it. The result is the last device, id 5, and not
    // the first-run pair with mask 6.
    Store("Gone Device\n");
    CMidiDeviceDialog dialog;
    EXPECT_EQ(dialog.m_dwDeviceMask, CMidiPortInfo::GetMaskOf(5));
    EXPECT_EQ(ReadOutputDeviceMask(), CMidiPortInfo::GetMaskOf(5));
    // Blank lines are skipped, and the order of the names does not matter because the result is a
    // mask: VST is id 4 and Soundfont C is id 2.
    Store("\nVST\n\nSoundfont C\n");
    EXPECT_EQ(ReadOutputDeviceMask(), CMidiPortInfo::GetMaskOf(4) | CMidiPortInfo::GetMaskOf(2));
}

TEST_F(MidiDeviceDialogTest, APortIsStoredWithoutItsClientAndPortNumbers)
{
    CMidiDeviceDialog dialog;
    EXPECT_EQ(Run(
                  dialog,
                  [](QWidget* modal) {
                      // Rows 0 and 1 start checked as the first-run defaults, so they have to be
                      // cleared for the port to be the one device stored.
                      for (int row = 0; row < 6; ++row)
                          Check(modal, row, row == 5);
                  },
                  QDialogButtonBox::Ok),
              IDOK);
    EXPECT_EQ(Stored(), "Synth Port\n");
    EXPECT_EQ(CMidiPortSetup::GetInstance().GetEnabledMask(), CMidiPortInfo::GetMaskOf(5));
    std::vector<std::string> renumbered = kSoftwareNames;
    renumbered[5] = "Synth Port 24:0";
    // The extra port makes the last device id 6. A fallback to the last port would then give the
    // mask of 6, so the mask of 5 proves that "Synth Port" was matched by name in spite of its new
    // numbers.
    renumbered.push_back("Other Port 28:0");
    Devices(renumbered);
    EXPECT_EQ(ReadOutputDeviceMask(), CMidiPortInfo::GetMaskOf(5)) << "the next run's numbers";
}

TEST_F(MidiDeviceDialogTest, ChangingTheSynthesizerStoresThePageOfTheOneBefore)
{
    CMidiDeviceDialog dialog;
    // These are copied out during the step because the widgets are gone once Run returns.
    double shownForB = 0.0;
    UINT boundTo = 0;
    EXPECT_EQ(Run(dialog,
                  [&](QWidget* modal) {
                      auto* gain = modal->findChild<QDoubleSpinBox*>(QStringLiteral("spinBoxSynthGain"));
                      gain->setValue(0.5);
                      // Leaving row 0 stores its page under the first synthesizer's settings, and
                      // the same widget is then bound to the second.
                      List(modal)->setCurrentRow(1);
                      shownForB = gain->value();
                      boundTo = modal->findChild<CFluidSynthPlaybackSetupWidget*>()->GetSettingsId();
                      EXPECT_EQ(Header(modal), "Soundfont (Port B)");
                  }),
              IDCANCEL);
    // A fresh manager reads what was stored. The 0.5 is there as "0.500000" although the dialog
    // was cancelled, so the row change did the storing. The second synthesizer still shows 1.0,
    // which means the edit did not carry over.
    CFluidSynthSettingsManager first(kFluidSynthSettingsIds[0]);
    first.Load();
    EXPECT_EQ(first.Get("synth.gain").value_or("absent"), "0.500000");
    EXPECT_DOUBLE_EQ(shownForB, 1.0);
    EXPECT_EQ(boundTo, kFluidSynthSettingsIds[1]);
}

TEST_F(MidiDeviceDialogTest, NothingCheckedEnablesTheFirstListedDevice)
{
    CMidiDeviceDialog dialog;
    EXPECT_EQ(Run(
                  dialog,
                  [](QWidget* modal) {
                      // This also clears the two defaults, so OK gets an empty choice. It falls
                      // back to the first device, id 0 with mask 2, unlike stored names that are
                      // gone, which give the last one.
                      for (int row = 0; row < 6; ++row)
                          Check(modal, row, false);
                  },
                  QDialogButtonBox::Ok),
              IDOK);
    EXPECT_EQ(Stored(), "Soundfont A\n");
    EXPECT_EQ(dialog.m_dwDeviceMask, 2u);
    EXPECT_EQ(CMidiPortSetup::GetInstance().GetEnabledMask(), 2u);
}

TEST_F(MidiDeviceDialogTest, RefreshBringsTheStoredChoiceBackAndApplyStoresAgain)
{
    // The names are stored before the dialog is constructed, since the constructor reads them into
    // its mask.
    Store("Soundfont B\n");
    CMidiDeviceDialog dialog;
    std::vector<bool> refreshed;
    std::string afterApply;
    EXPECT_EQ(Run(dialog,
                  [&](QWidget* modal) {
                      // The check moves from B to C without being stored. Refresh drops both
                      // changes and B alone is checked again, so D checked afterwards makes Apply
                      // store B and D.
                      Check(modal, 1, false);
                      Check(modal, 2, true);
                      modal->findChild<QPushButton*>(QStringLiteral("btnRefresh"))->click();
                      refreshed = Checks(modal);
                      Check(modal, 3, true);
                      modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply)->click();
                      // Read while the dialog is still open, which separates what Apply stored
                      // from any effect of the Cancel that follows.
                      afterApply = Stored();
                  }),
              IDCANCEL);
    EXPECT_EQ(refreshed, (std::vector<bool>{ false, true, false, false, false, false }));
    EXPECT_EQ(afterApply, "Soundfont B\nSoundfont D\n");
    EXPECT_EQ(Stored(), "Soundfont B\nSoundfont D\n") << "Cancel after Apply keeps what Apply stored";
}

TEST_F(MidiDeviceDialogTest, AtMostThirtyOnePortsAreListed)
{
    std::vector<std::string> names;
    for (int id = 0; id < 40; ++id)
        names.push_back("Port " + std::to_string(id));
    Devices(names);
    CMidiDeviceDialog dialog;
    std::vector<std::string> rows;
    EXPECT_EQ(Run(dialog, [&](QWidget* modal) { rows = Rows(modal); }), IDCANCEL);
    // The ASSERT guards the indexing below: with fewer rows, rows[30] would read past the end.
    ASSERT_EQ(rows.size(), 31u);
    EXPECT_EQ(rows[24], "Y\tPort 24");
    // Row 25 is the last with a letter of its own. Rows after it repeat Z, as row 30 shows.
    EXPECT_EQ(rows[25], "Z\tPort 25");
    EXPECT_EQ(rows[30], "Z\tPort 30");
}

TEST_F(MidiDeviceDialogTest, ASetupThatFailsLeavesTheProfile)
{
    Store("Soundfont B\n");
    // The set-up is created while the echo switch still works. The switch then fails from the
    // moment the flag is cleared, so it is the dialog's attempt to apply the devices that fails.
    CMidiPortSetup::GetInstance();
    m_echoWorks = false;
    CMidiDeviceDialog dialog;
    // OK still closes the dialog with IDOK when the set-up fails. The profile is what tells the
    // difference: it keeps B and does not gain A.
    EXPECT_EQ(Run(
                  dialog, [](QWidget* modal) { Check(modal, 0, true); }, QDialogButtonBox::Ok),
              IDOK);
    EXPECT_EQ(Stored(), "Soundfont B\n");
}

} // namespace
} // namespace ov
