// The MIDI To ENF dialog: its fresh state on a model not yet split by
// channel and on one read from a file, the cascades between its grid lists
// and "None", the mode's enabling of the rounding, and the grids in ticks.

#include "MIDI/Dialogs/Midi2ScoreDialog.h"

#include "MIDI/Model/Midi.h"
#include "MIDI/MidiModelTestSupport.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace ov {
namespace {

using test::ModalDriver;

// The result is null when no child has that name and type. The helpers below use it unchecked, so
// a wrong name crashes the test rather than failing an expectation.
template <typename Widget>
Widget* OptionChild(QWidget* modal, const char* name)
{
    return modal->findChild<Widget*>(QString::fromLatin1(name));
}

std::string OptionText(QWidget* modal, const char* list)
{
    return OptionChild<QComboBox>(modal, list)->currentText().toStdString();
}

// QAbstractButton is the common base of check boxes and radio buttons, so one helper reads both.
bool OptionChecked(QWidget* modal, const char* button)
{
    return OptionChild<QAbstractButton>(modal, button)->isChecked();
}

bool OptionEnabled(QWidget* modal, const char* name)
{
    return OptionChild<QWidget>(modal, name)->isEnabled();
}

// The box is found by type alone, and click() takes the same signal path as a user's press.
void PressOption(QWidget* modal, QDialogButtonBox::StandardButton button)
{
    modal->findChild<QDialogButtonBox*>()->button(button)->click();
}

// Runs the dialog on the model, the step acting on its widget before the
// button ends it.
int RunOptions(CMidi2ScoreDialog& dialog, const std::function<void(QWidget*)>& step,
        QDialogButtonBox::StandardButton end = QDialogButtonBox::Ok)
{
    // Capturing by reference works because DoModal blocks: the step and the button value outlive
    // the driver's use of them. The step must come before the press, since the callers read the
    // dialog's members once DoModal has returned.
    ModalDriver driver({ [&](QWidget* modal) {
        step(modal);
        PressOption(modal, end);
    } });
    return dialog.DoModal();
}

// A model made by MidiOnlyModel counts as split by channel, which would leave "checkBox3" cleared
// and disabled. Taking the flag back gives the tests a model on which the split can still be
// chosen. The member is built before the constructor's body runs, although it is declared below
// it.
struct UnsplitModel {
    UnsplitModel() { m.model.SetChannelsSplit(false); }
    test::MidiOnlyModel m{ { { 4, 4 } } };
};

TEST(Midi2ScoreDialogTest, AFreshModelOpensOnTheDefaults)
{
    UnsplitModel built;
    CMidi2ScoreDialog dialog(&built.m.model);
    EXPECT_EQ(RunOptions(dialog,
                  [](QWidget* modal) {
                      EXPECT_EQ(modal->windowTitle().toStdString(), "MIDI To ENF");
                      // This list is stored as a zero-based index, so the shown "1" comes back as
                      // m_nMaxVoices 0. The measures per system are stored as the number shown, 3,
                      // and "Auto" as 0.
                      EXPECT_EQ(OptionText(modal, "comboBox5"), "1");
                      EXPECT_TRUE(OptionChecked(modal, "checkBox3"));
                      EXPECT_TRUE(OptionEnabled(modal, "checkBox3"));
                      EXPECT_EQ(OptionText(modal, "comboBox3"), "3");
                      EXPECT_EQ(OptionText(modal, "comboBox4"), "Auto");
                      EXPECT_EQ(OptionChild<QComboBox>(modal, "comboBox4")->count(), 1);
                      EXPECT_FALSE(OptionChecked(modal, "checkBox1"));
                      EXPECT_EQ(OptionText(modal, "comboBox1"), "1/16");
                      EXPECT_EQ(OptionText(modal, "comboBox2"), "1/16");
                      EXPECT_EQ(OptionChild<QComboBox>(modal, "comboBox1")->count(), 10);
                      EXPECT_TRUE(OptionChecked(modal, "radioButton4"));
                      EXPECT_EQ(OptionChild<QLabel>(modal, "label1")->text().toStdString(), "NoteOff");
                      // The rounding buttons are disabled in quantize mode 0 but keep their
                      // selection: "radioButton8" stays checked and is stored as rounding 2.
                      for (const char* rounding : { "radioButton6", "radioButton7", "radioButton8" })
                          EXPECT_FALSE(OptionEnabled(modal, rounding)) << rounding;
                      EXPECT_TRUE(OptionChecked(modal, "radioButton8"));
                      EXPECT_TRUE(OptionChecked(modal, "checkBox4"));
                      EXPECT_TRUE(OptionChecked(modal, "checkBox5"));
                      // This check box is not shown to the user, yet its checked state still
                      // carries the tuplet setting that the cascade test reads.
                      EXPECT_FALSE(OptionChild<QWidget>(modal, "checkBox2")->isVisible());
                  }),
              IDOK);
    EXPECT_EQ(dialog.m_nMaxVoices, 0);
    EXPECT_TRUE(dialog.m_bByMidiChannel);
    EXPECT_EQ(dialog.m_nMeasuresPerSystem, 3);
    EXPECT_EQ(dialog.m_nSystemsPerPage, 0);
    // Grids are stored as list indexes, not as note values: index 6 is the entry "1/16".
    EXPECT_EQ(dialog.m_nOnGrid, 6);
    EXPECT_EQ(dialog.m_nOffGrid, 6);
    EXPECT_EQ(dialog.m_nQuantizeMode, 0);
    EXPECT_EQ(dialog.m_nRounding, 2);
    EXPECT_FALSE(dialog.m_bInterpretTuplets);
    EXPECT_FALSE(dialog.m_bNone);
}

TEST(Midi2ScoreDialogTest, AModelSplitByChannelOffersNoSplit)
{
    test::MidiOnlyModel built{ { { 4, 4 } } };
    // The split flag is the premise of this test, so it is checked before the dialog is opened.
    ASSERT_TRUE(built.model.AreChannelsSplit());
    CMidi2ScoreDialog dialog(&built.model);
    EXPECT_EQ(RunOptions(dialog,
                  [](QWidget* modal) {
                      EXPECT_FALSE(OptionChecked(modal, "checkBox3"));
                      EXPECT_FALSE(OptionEnabled(modal, "checkBox3"));
                  }),
              IDOK);
    EXPECT_FALSE(dialog.m_bByMidiChannel);
}

TEST(Midi2ScoreDialogTest, TheGridListsCascade)
{
    struct Case {
        const char* name;
        int startOn;
        int startOff;
        // The list the user changes: "comboBox1" note-on, "comboBox2" the other.
        const char* list;
        int chosen;
        int on;
        int off;
        bool none;
        bool tuplets;
    };
    // Each row gives the two starting indexes, the list changed and the index chosen, then the
    // expected result. At 480 ticks a quarter, index 5 is 160 ticks, 6 is 120 and 7 is 80, so 5
    // and 7 are triplet grids and 6 is a plain one. In the second row a plain duration of index 3
    // meets a note-on of 7: the note-on goes to 6, not to 3, and the tuplets go off.
    const Case cases[] = {
        { "a triplet note-on takes the duration along", 6, 6, "comboBox1", 5, 5, 5, false, true },
        { "a plain duration under triplets moves the note-on", 7, 7, "comboBox2", 3, 6, 3, false, false },
        { "a finer duration raises the note-on", 4, 4, "comboBox2", 6, 6, 6, false, false },
        { "1/128 is no quantisation", 6, 6, "comboBox1", 0, 0, 0, true, false },
        { "a coarser note-on takes the duration along", 6, 6, "comboBox1", 3, 3, 3, false, false },
        { "a finer note-on keeps the duration", 4, 4, "comboBox1", 8, 8, 4, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model and dialog for each row keep one cascade from colouring the next.
        UnsplitModel built;
        CMidi2ScoreDialog dialog(&built.m.model);
        bool enabled = true;
        EXPECT_EQ(RunOptions(dialog,
                      [&](QWidget* modal) {
                          // The starting grids are set through the lists as well, so they cascade
                          // too. The asserts below make sure that the intended start was reached
                          // before the change under test. A failing assert leaves only this step,
                          // and RunOptions still presses OK, so the dialog ends.
                          OptionChild<QComboBox>(modal, "comboBox1")->setCurrentIndex(c.startOn);
                          OptionChild<QComboBox>(modal, "comboBox2")->setCurrentIndex(c.startOff);
                          // The dialog's members follow the lists while it is open, without
                          // waiting for OK.
                          ASSERT_EQ(dialog.m_nOnGrid, c.startOn);
                          ASSERT_EQ(dialog.m_nOffGrid, c.startOff);
                          OptionChild<QComboBox>(modal, c.list)->setCurrentIndex(c.chosen);
                          EXPECT_EQ(OptionChild<QComboBox>(modal, "comboBox1")->currentIndex(), c.on);
                          EXPECT_EQ(OptionChild<QComboBox>(modal, "comboBox2")->currentIndex(), c.off);
                          EXPECT_EQ(OptionChecked(modal, "checkBox1"), c.none);
                          EXPECT_EQ(OptionChecked(modal, "checkBox2"), c.tuplets);
                          // The enabled state is read while the dialog is up and compared after
                          // it. One list and one mode button speak for the quantisation controls,
                          // which should be off exactly when "None" is on.
                          enabled = OptionEnabled(modal, "comboBox1") && OptionEnabled(modal, "radioButton4");
                      }),
                  IDOK);
        EXPECT_EQ(dialog.m_nOnGrid, c.on);
        EXPECT_EQ(dialog.m_nOffGrid, c.off);
        // Comparing with FALSE turns the BOOL into a bool, so any nonzero value matches true.
        EXPECT_EQ(dialog.m_bNone != FALSE, c.none);
        EXPECT_EQ(dialog.m_bInterpretTuplets != FALSE, c.tuplets);
        EXPECT_EQ(enabled, !c.none) << "the quantisation controls";
    }
}

TEST(Midi2ScoreDialogTest, UncheckingNoneBringsTheSixteenthsBack)
{
    UnsplitModel built;
    CMidi2ScoreDialog dialog(&built.m.model);
    EXPECT_EQ(RunOptions(dialog,
                  [](QWidget* modal) {
                      // Mode 1 is chosen first because it enables the rounding buttons. In mode 0
                      // "radioButton6" would be disabled anyway, and its state would say nothing
                      // about "None".
                      OptionChild<QAbstractButton>(modal, "radioButton5")->click();
                      OptionChild<QAbstractButton>(modal, "checkBox1")->click();
                      EXPECT_EQ(OptionText(modal, "comboBox1"), "1/128");
                      EXPECT_EQ(OptionText(modal, "comboBox2"), "1/128");
                      for (const char* name : { "comboBox1", "comboBox2", "label1", "label2", "radioButton4",
                                                "radioButton5", "radioButton6" })
                          EXPECT_FALSE(OptionEnabled(modal, name)) << name;
                      // The second click clears "None": both lists leave index 0 for index 6, and
                      // the controls come back as the mode wants them.
                      OptionChild<QAbstractButton>(modal, "checkBox1")->click();
                      EXPECT_EQ(OptionText(modal, "comboBox1"), "1/16");
                      EXPECT_EQ(OptionText(modal, "comboBox2"), "1/16");
                      EXPECT_TRUE(OptionEnabled(modal, "comboBox1"));
                      EXPECT_TRUE(OptionEnabled(modal, "radioButton6")) << "the mode's enabling again";
                  }),
              IDOK);
    EXPECT_FALSE(dialog.m_bNone);
    EXPECT_EQ(dialog.m_nOnGrid, 6);
}

TEST(Midi2ScoreDialogTest, NoteDurationEnablesTheRounding)
{
    UnsplitModel built;
    CMidi2ScoreDialog dialog(&built.m.model);
    EXPECT_EQ(RunOptions(dialog,
                  [](QWidget* modal) {
                      OptionChild<QAbstractButton>(modal, "radioButton5")->click();
                      EXPECT_EQ(OptionChild<QLabel>(modal, "label1")->text().toStdString(), "NoteDuration");
                      for (const char* rounding : { "radioButton6", "radioButton7", "radioButton8" })
                          EXPECT_TRUE(OptionEnabled(modal, rounding)) << rounding;
                      // The three rounding buttons map to 0, 1 and 2 in order, so "radioButton7"
                      // is stored as 1.
                      OptionChild<QAbstractButton>(modal, "radioButton7")->click();
                  }),
              IDOK);
    EXPECT_EQ(dialog.m_nQuantizeMode, 1);
    EXPECT_EQ(dialog.m_nRounding, 1);

    // A second dialog goes to mode 1 and back before OK. The label and the enabling must follow
    // the mode both ways, not just on the first change.
    CMidi2ScoreDialog back(&built.m.model);
    EXPECT_EQ(RunOptions(back,
                  [](QWidget* modal) {
                      OptionChild<QAbstractButton>(modal, "radioButton5")->click();
                      OptionChild<QAbstractButton>(modal, "radioButton4")->click();
                      EXPECT_EQ(OptionChild<QLabel>(modal, "label1")->text().toStdString(), "NoteOff");
                      EXPECT_FALSE(OptionEnabled(modal, "radioButton7"));
                  }),
              IDOK);
    EXPECT_EQ(back.m_nQuantizeMode, 0);
}

TEST(Midi2ScoreDialogTest, GridsInTicksOfTheDivision)
{
    struct Case {
        int division;
        int index;
        LONG ticks;
    };
    // The division is the ticks of a quarter. Index 6 is a quarter of it, 480 / 4 = 120, index 7 a
    // sixth, 80, and index 1 four times it, 1920. Indexes outside the list, 42 and -1, give the
    // same 15 ticks as index 0. With a division of 24, index 0 would be 24 / 32, less than one
    // tick, and comes out as 1.
    const Case cases[] = {
        { 480, 6, 120 }, { 480, 7, 80 }, { 480, 0, 15 }, { 480, 1, 1920 }, { 480, 5, 160 },
        { 480, 9, 40 },  { 480, 42, 15 }, { 480, -1, 15 }, { 24, 0, 1 },   { 12, 9, 1 },
    };
    for (const Case& c : cases) {
        test::MidiOnlyModel built{ { { 4, 4 } } };
        // The division is set before the dialog is made. GridTicks needs no running dialog, so
        // DoModal is not called here.
        built.model.SetDivision(c.division);
        CMidi2ScoreDialog dialog(&built.model);
        EXPECT_EQ(dialog.GridTicks(c.index), c.ticks) << c.division << " " << c.index;
    }
    test::MidiOnlyModel built{ { { 4, 4 } } };
    built.model.SetDivision(480);
    CMidi2ScoreDialog dialog(&built.model);
    // Different indexes for the two grids show that each getter converts its own member.
    dialog.m_nOnGrid = 6;
    dialog.m_nOffGrid = 7;
    EXPECT_EQ(dialog.GetOnGridTicks(), 120);
    EXPECT_EQ(dialog.GetOffGridTicks(), 80);
}

} // namespace
} // namespace ov
