// The metronome settings dialog over a port set-up of the Mapper and two
// software devices, the last one alone enabled, and settings of their own:
// what fresh settings show, the exclusions of its check boxes and the
// lead-in, and the port OK stores.

#include "MIDI/Dialogs/MidiMetronomeDialog.h"

#include "MIDI/Playback/MidiPlayback.h"
#include "MIDI/Playback/MidiPortSetup.h"
#include "MIDI/Timer/RecordingSoftwareDevice.h"
#include "MIDI/Timer/Timer16Engine.h"
#include "MIDI/Timer/Timer16Facade.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Resources/Properties/PropertiesOwner.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ov {
namespace {

using test::ModalDriver;

// Puts its own settings object in place of the program's for the length of a test, so the dialogs
// read and store values that the tests can inspect directly by number.
class MidiMetronomeDialogTest : public testing::Test {
protected:
    // The previous owner is saved in the initializer list, before the body redirects the global
    // pointer to m_settings.
    MidiMetronomeDialogTest() : m_previous(GetAppPropertiesOwner())
    {
        // The metronome's settings with the program's defaults.
        m_settings.BeginValueDefinitions(false);
        for (const UINT id : { 1431u, 1432u, 1433u })
            m_settings.DefineBool(id, false, true);
        m_settings.DefineBool(1440, false, false);
        m_settings.DefineInt(1434, false, 42);
        m_settings.DefineInt(1435, false, 42);
        m_settings.DefineInt(1436, false, 120);
        m_settings.DefineInt(1437, false, 90);
        m_settings.DefineInt(1438, false, 0);
        m_settings.DefineInt(1439, false, 9);
        m_settings.DefineInt(1441, false, 2);
        GetAppPropertiesOwner() = &m_settings;
    }

    // The port set-up goes before the devices it was built over, the reverse of MakePorts. The
    // global owner is restored in the body, before the members are destroyed, so it never points
    // to a dead m_settings.
    ~MidiMetronomeDialogTest() override
    {
        m_setup.reset();
        m_devices.reset();
        DisableSound16();
        Timer16State() = Timer16Engine{};
        GetAppPropertiesOwner() = m_previous;
    }

    // Ports: the Mapper, "Recorder 0" (data 1) and "Recorder 1" (data 2);
    // no profile names them, so the last one alone is enabled.
    void MakePorts(int devices)
    {
        // Repeated calls are allowed: the old set-up and devices are dropped first, in that order.
        // Any set-up that still exists afterwards is deleted too, and deleting a null pointer does
        // nothing. The new devices must be in place before the new set-up is made.
        m_setup.reset();
        m_devices.reset();
        delete CMidiPortSetup::GetExisting();
        m_devices = std::make_unique<test::RecordingSoftwareDevices>(devices);
        m_setup = std::make_unique<CMidiPortSetup>();
    }

    template <typename Widget>
    static Widget* Child(QWidget* modal, const char* name)
    {
        return modal->findChild<Widget*>(QString::fromLatin1(name));
    }

    static std::string Text(QWidget* modal, const char* list)
    {
        return Child<QComboBox>(modal, list)->currentText().toStdString();
    }

    static bool Checked(QWidget* modal, const char* box) { return Child<QCheckBox>(modal, box)->isChecked(); }

    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand to reach handlers connected to it.
    static void Choose(QWidget* modal, const char* list, int index)
    {
        auto* combo = Child<QComboBox>(modal, list);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    static void Press(QWidget* modal, QDialogButtonBox::StandardButton button)
    {
        modal->findChild<QDialogButtonBox*>()->button(button)->click();
    }

    IPropertiesOwner m_settings;
    // Borrowed, not owned: it is kept only to be put back by the destructor.
    IPropertiesOwner* m_previous;
    std::unique_ptr<test::RecordingSoftwareDevices> m_devices;
    std::unique_ptr<CMidiPortSetup> m_setup;
};

TEST_F(MidiMetronomeDialogTest, FreshSettingsShowTheDrumNameOnChannelTen)
{
    MakePorts(2);
    // Built after MakePorts, so that the dialog finds the ports of this test.
    CMidiMetronomeDialog dialog;
    ModalDriver driver({ [&](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle().toStdString(), "Metronome Settings");
        EXPECT_TRUE(Checked(modal, "checkBoxMetronome"));
        EXPECT_FALSE(Checked(modal, "checkBoxSynchro"));
        EXPECT_FALSE(Checked(modal, "checkBoxStep"));
        EXPECT_TRUE(Checked(modal, "checkBoxPrimaryBeat"));
        EXPECT_TRUE(Checked(modal, "checkBoxSecondaryBeat"));
        EXPECT_EQ(Child<QSpinBox>(modal, "spinBoxLeadInMeas")->value(), 2);
        EXPECT_EQ(Child<QSpinBox>(modal, "spinBoxPrimaryVolume")->value(), 120);
        EXPECT_EQ(Child<QSpinBox>(modal, "spinBoxSecondaryVolume")->value(), 90);
        // The stored channel counts from 0 and the list from 1: the default 9 is shown as "10".
        EXPECT_EQ(Text(modal, "comboBoxMIDIChannel"), "10");
        EXPECT_EQ(Child<QComboBox>(modal, "comboBoxMIDIPort")->count(), 1) << "the enabled port alone";
        EXPECT_EQ(Text(modal, "comboBoxMIDIPort"), "B");
        EXPECT_EQ(Text(modal, "comboBoxPrimaryPitch"), "Closed Hi Hat");
        EXPECT_EQ(Text(modal, "comboBoxSecondaryPitch"), "Closed Hi Hat");
        // Index 0 is channel 1, where pitch 42 loses its drum name. 42 is 3 * 12 + 6, and six
        // semitones above C is F#, hence "F#-3". The number behind the text is the same.
        Choose(modal, "comboBoxMIDIChannel", 0);
        EXPECT_EQ(Text(modal, "comboBoxPrimaryPitch"), "F#-3") << "not a drum channel";
        EXPECT_EQ(Text(modal, "comboBoxSecondaryPitch"), "F#-3");
        Press(modal, QDialogButtonBox::Cancel);
    } });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The dialog had moved to channel index 0 before Cancel, so a stored 9 proves that the choice
    // was dropped.
    EXPECT_EQ(m_settings.GetInt(1439), 9) << "Cancel stores nothing";
}

TEST_F(MidiMetronomeDialogTest, SynchroAndALeadInExcludeEachOther)
{
    MakePorts(2);
    CMidiMetronomeDialog dialog;
    // Both variables start at values the checks reject, so a step that never ran can't pass the
    // test.
    int leadInAfterSynchro = -1;
    bool synchroAfterLeadIn = true;
    ModalDriver driver({ [&](QWidget* modal) {
        // Checking Synchro sets the lead-in from 2 to 0. Setting the lead-in to 1 is then a real
        // change of value, which makes the spin box signal it and clears Synchro again.
        Child<QCheckBox>(modal, "checkBoxSynchro")->click();
        leadInAfterSynchro = Child<QSpinBox>(modal, "spinBoxLeadInMeas")->value();
        Child<QSpinBox>(modal, "spinBoxLeadInMeas")->setValue(1);
        synchroAfterLeadIn = Checked(modal, "checkBoxSynchro");
        Press(modal, QDialogButtonBox::Ok);
    } });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(leadInAfterSynchro, 0);
    EXPECT_FALSE(synchroAfterLeadIn);
    EXPECT_FALSE(m_settings.GetBool(1440));
    EXPECT_EQ(m_settings.GetInt(1441), 1);

    // Setting 1441 still holds the 1 stored above. The constructor alone gives 0 when synchro is
    // on, without the dialog being shown.
    m_settings.SetBool(1440, true);
    CMidiMetronomeDialog underSynchro;
    EXPECT_EQ(underSynchro.m_nLeadIn, 0) << "the synchro start has no lead-in";
}

TEST_F(MidiMetronomeDialogTest, StepClearsTheMetronomeAndIsNotStored)
{
    MakePorts(2);
    CMidiMetronomeDialog dialog;
    bool metronomeAfterStep = true;
    ModalDriver driver({ [&](QWidget* modal) {
        // A click rather than setChecked, so that the box also emits clicked, as it does for the
        // user.
        Child<QCheckBox>(modal, "checkBoxStep")->click();
        metronomeAfterStep = Checked(modal, "checkBoxMetronome");
        Press(modal, QDialogButtonBox::Ok);
    } });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(metronomeAfterStep);
    EXPECT_FALSE(m_settings.GetBool(1431));

    // A second dialog reads what the first one stored: the metronome is off, but Step is off as
    // well because its state was not kept. Checking the metronome again and pressing OK turns
    // setting 1431 back on.
    CMidiMetronomeDialog again;
    bool stepShown = true;
    bool metronomeShown = true;
    ModalDriver second({ [&](QWidget* modal) {
        stepShown = Checked(modal, "checkBoxStep");
        metronomeShown = Checked(modal, "checkBoxMetronome");
        Child<QCheckBox>(modal, "checkBoxMetronome")->click();
        Press(modal, QDialogButtonBox::Ok);
    } });
    EXPECT_EQ(again.DoModal(), IDOK);
    EXPECT_FALSE(stepShown);
    EXPECT_FALSE(metronomeShown);
    EXPECT_TRUE(m_settings.GetBool(1431));
}

TEST_F(MidiMetronomeDialogTest, TheStoredPortAtOk)
{
    struct Case {
        int devices;
        int stored;
        const char* pitch;
        int storedAtOk;
    };
    const Case cases[] = {
        { 2, 1, "Closed Hi Hat", 2 }, // a disabled port: the first listed one
        { 2, 2, "Closed Hi Hat", 2 },
        { 0, 3, "F#-3", 3 }, // no port but the Mapper: pitch names, the stored port kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        MakePorts(c.devices);
        // The port is written for each case because m_settings outlives the loop and the previous
        // OK may have changed it. It has to be set before the dialog is built. With two devices
        // and port 1 stored, the list holds port 2 alone, so OK stores 2; with no devices the list
        // has nothing to offer and 3 stays.
        m_settings.SetInt(1438, c.stored);
        CMidiMetronomeDialog dialog;
        std::string pitch;
        ModalDriver driver({ [&](QWidget* modal) {
            pitch = Text(modal, "comboBoxPrimaryPitch");
            Press(modal, QDialogButtonBox::Ok);
        } });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(pitch, c.pitch);
        EXPECT_EQ(m_settings.GetInt(1438), c.storedAtOk);
        // Whether the pitch is shown as a drum name or as "F#-3", OK writes back the same number.
        EXPECT_EQ(m_settings.GetInt(1434), 42);
    }
}

} // namespace
} // namespace ov
