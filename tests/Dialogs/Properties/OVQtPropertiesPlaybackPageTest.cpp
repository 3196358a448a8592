// The Playback page of a score document's Preferences in the started
// program: playing as written unlocks every system and the first entry
// gives each its own lock back; swing and the randomizer reach the
// document's MIDI model once, the randomizer's spreads in place; the slider
// labels follow at once; Restore Defaults gives the page's defaults.

#include "Dialogs/Properties/OVQtPropertiesPlaybackPage.h"

#include "MIDI/Model/Midi.h"
#include "MIDI/MidiStyle.h"
#include "MIDI/NoteGroups/MidiNoteGroup.h"
#include "MIDI/Styles/MidiRandomStyle.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "Score/Parts/Part.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"
#include "UI/ScoreWindowFixture.h"

#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>

#include <algorithm>
#include <functional>
#include <vector>

namespace ov {
namespace playback_page_test {

// Opens a score document's own Preferences, changes playback controls by numeric id and checks the
// effect on the score's systems and the document's MIDI model. Preferences runs one step in the
// modal dialog and returns its result; Control and Click are the tools a step uses. Locks and
// StyleCount then read the document from outside the dialog. Several tests open the dialog
// repeatedly on the same document, so each run starts from what the previous one applied.
template <typename Widget>
Widget* Control(QWidget* dialog, int id)
{
    for (auto* widget : dialog->findChildren<Widget*>()) {
        ControlID value;
        // FALSE is the success result here: value.id is looked at only after it, and a widget
        // without a control id is skipped.
        if (GetControlIDProperty(widget, &value) == FALSE && value.id == id)
            return widget;
    }
    // Steps use the result without a check, so the id has to exist on the page and belong to the
    // widget type asked for.
    return nullptr;
}

// Finds the box by its object name and needs the requested standard button to be in it.
void Click(QWidget* dialog, QDialogButtonBox::StandardButton which)
{
    dialog->findChild<QDialogButtonBox*>("buttonBox")->button(which)->click();
}

class OVQtPropertiesPlaybackPageTest : public test::ScorePaneFixture {
protected:
    void SetUp() override
    {
        test::ScorePaneFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so without this check
        // the next line would use a document that may not exist.
        if (HasFatalFailure())
            return;
        // StyleCount and the random style test dereference the model without checking it.
        ASSERT_NE(m_pDocument->GetMidiModel(), nullptr);
    }

    // The document's Preferences on the Playback page with the step.
    int Preferences(const std::function<void(QWidget*)>& step)
    {
        // The driver has to exist before the dialog opens, because the call below does not return
        // until the step has closed the dialog.
        test::ModalDriver driver({step});
        const int result =
            m_pDocument->DoPropertiesDialog(m_pScore, true, static_cast<int>(OVQtPropertiesPlaybackPage::kPageId));
        // Finished confirms that the step was used and Stalled that the run did not hang, so a
        // step that never ran cannot look like a pass.
        EXPECT_TRUE(driver.Finished());
        EXPECT_FALSE(driver.Stalled());
        return result;
    }

    // One flag per system of the first part, in system order, so two results can be compared
    // position by position.
    std::vector<bool> Locks()
    {
        std::vector<bool> locks;
        const CSystemManager* systems = m_pDocument->GetScore()->GetPart(0)->GetSystemManager();
        for (int index = 0; index < systems->GetSystemCount(); ++index)
            locks.push_back(systems->GetSystem(index)->UsesLock());
        return locks;
    }

    // Counts through the whole list rather than looking up one style, so a duplicate shows as 2.
    int StyleCount(int kind)
    {
        int count = 0;
        for (const auto& style : m_pDocument->GetMidiModel()->GetStyles().Get())
            count += style->GetKind() == kind ? 1 : 0;
        return count;
    }
};

TEST_F(OVQtPropertiesPlaybackPageTest, PlayingAsWrittenUnlocksEverySystemUntilTheFirstEntryIsChosen)
{
    const std::vector<bool> own = Locks();
    ASSERT_FALSE(own.empty());
    // At least one system must start locked, or the all-false comparison after the first run would
    // hold without anything having been unlocked.
    ASSERT_NE(std::count(own.begin(), own.end(), true), 0) << "a new score's systems keep to their time";
    EXPECT_EQ(Preferences([](QWidget* d) {
                  Control<QComboBox>(d, 8321)->setCurrentIndex(1);
                  Click(d, QDialogButtonBox::Ok);
              }),
              IDOK);
    EXPECT_EQ(Locks(), std::vector<bool>(own.size(), false));
    // When this second run starts, every lock is already off. The original flags must therefore
    // have survived outside the locks themselves, and setting all of them to true would fail for a
    // system that was unlocked at first.
    Preferences([](QWidget* d) {
        Control<QComboBox>(d, 8321)->setCurrentIndex(0);
        Click(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(Locks(), own);
}

TEST_F(OVQtPropertiesPlaybackPageTest, SwingTwiceLeavesOneSwingStyle)
{
    // The second run applies swing to a model that already has the style; adding without looking
    // for it would give a count of 2.
    for (int run = 0; run < 2; ++run) {
        Preferences([](QWidget* d) {
            Control<QCheckBox>(d, 8322)->setChecked(true);
            Click(d, QDialogButtonBox::Ok);
        });
    }
    EXPECT_EQ(StyleCount(CMidiNoteGroup::kSwing), 1);
    Preferences([](QWidget* d) {
        Control<QCheckBox>(d, 8322)->setChecked(false);
        Click(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(StyleCount(CMidiNoteGroup::kSwing), 0);
}

TEST_F(OVQtPropertiesPlaybackPageTest, ApplyUpdatesTheRandomStyleInPlace)
{
    Preferences([](QWidget* d) {
        Control<QCheckBox>(d, 8323)->setChecked(true);
        Click(d, QDialogButtonBox::Ok);
    });
    // Kept across the next dialog run, so that its address can be compared with the style found
    // afterwards.
    const auto* before = dynamic_cast<CMidiRandomStyle*>(
        m_pDocument->GetMidiModel()->GetStyles().FindStyle(CMidiNoteGroup::kRandom));
    ASSERT_NE(before, nullptr);
    Preferences([](QWidget* d) {
        Control<QSlider>(d, 8324)->setValue(20);
        // Apply commits while the dialog is still open, and the Cancel that follows must not take
        // it back: the spread stays at 20.
        Click(d, QDialogButtonBox::Apply);
        Click(d, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(StyleCount(CMidiNoteGroup::kRandom), 1);
    EXPECT_EQ(m_pDocument->GetMidiModel()->GetStyles().FindStyle(CMidiNoteGroup::kRandom), before)
        << "the same style";
    // The new spread has to reach both places: the style that playback uses and the document's
    // option 8324.
    EXPECT_EQ(before->GetTimeSpread(), 20);
    EXPECT_EQ(m_pDocument->GetOptionInt(8324), 20);
}

TEST_F(OVQtPropertiesPlaybackPageTest, SliderLabelsFollowAtOnceAndRestoreDefaultsGivesTheDefaults)
{
    QStringList labels;
    // The starting values are the opposite of what is expected, or out of range, so a step that
    // fails to fill the struct cannot pass.
    struct Shown {
        int combo = -1;
        bool swing = true, random = true, dynamics = true;
        int start = 0, velocity = 0;
    } restored;
    Preferences([&](QWidget* d) {
        // Each label is read in the same step as the slider change, with 8325 belonging to slider
        // 8324 and 8327 to 8326. The two rounds give 1%, 1%, 50%, 50%.
        for (const int value : {1, 50}) {
            Control<QSlider>(d, 8324)->setValue(value);
            Control<QSlider>(d, 8326)->setValue(value);
            labels << Control<QLabel>(d, 8325)->text() << Control<QLabel>(d, 8327)->text();
        }
        // Every control is moved off its default first; the sliders are already at 50 from the
        // loop. Restoring must bring them back to 5 and 15.
        Control<QComboBox>(d, 8321)->setCurrentIndex(1);
        Control<QCheckBox>(d, 8322)->setChecked(true);
        Control<QCheckBox>(d, 8323)->setChecked(true);
        Control<QCheckBox>(d, 8388)->setChecked(true);
        Click(d, QDialogButtonBox::RestoreDefaults);
        // The values are listed in the order of the struct's members, read row by row: combo,
        // swing, random, dynamics, start, velocity.
        restored = {Control<QComboBox>(d, 8321)->currentIndex(), Control<QCheckBox>(d, 8322)->isChecked(),
                    Control<QCheckBox>(d, 8323)->isChecked(),    Control<QCheckBox>(d, 8388)->isChecked(),
                    Control<QSlider>(d, 8324)->value(),         Control<QSlider>(d, 8326)->value()};
        Click(d, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(labels, QStringList({"1%", "1%", "50%", "50%"}));
    EXPECT_EQ(restored.combo, 0);
    EXPECT_FALSE(restored.swing);
    EXPECT_FALSE(restored.random);
    EXPECT_FALSE(restored.dynamics);
    EXPECT_EQ(restored.start, 5);
    EXPECT_EQ(restored.velocity, 15);
}

} // namespace playback_page_test
} // namespace ov
