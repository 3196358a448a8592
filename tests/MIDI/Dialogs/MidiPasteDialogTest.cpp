// The paste special dialog over a MIDI-only part of three tracks, opened
// as the piano roll opens it (its track alone) from a stand-in MIDI view
// with times shown in ticks: the preset, the repetitions' field and
// arrows, the start time typed, snapped and stepped, and OK without a
// chosen track.

#include "MIDI/Dialogs/MidiPasteDialog.h"

#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Params/MidiParamSettings.h"
#include "MIDI/Views/MidiView.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Mac/MacMFC/Document/View.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::ModalDriver;

// A MIDI view over the model, snapping to its grid.
class SnappingView : public CView, public CMidiView {
public:
    // Keeps a reference, so the model must outlive the view.
    explicit SnappingView(CMidi& model) : m_model(model) {}
    CMidi* GetMidi() const override { return &m_model; }
    void Update(CView*, LPARAM, CObject*) override {}
    // The view serves as its own window. The cast is needed because the method is const but hands
    // out a non-const pointer.
    CView* GetMidiWindow() const override { return const_cast<SnappingView*>(this); }
    void OnDraw(CDC*) override {}

private:
    CMidi& m_model;
};

class MidiPasteDialogTest : public testing::Test {
protected:
    template <typename Widget>
    static Widget* Child(QWidget* modal, const char* name)
    {
        return modal->findChild<Widget*>(QString::fromLatin1(name));
    }

    // Replaces the whole text as typing over a selection would. The dialog can put an earlier text
    // back at once, so the result is what the field holds afterwards, not what was passed in: "x"
    // typed over "1" returns "1".
    static std::string Typed(QLineEdit* field, const char* text)
    {
        field->selectAll();
        field->insert(QString::fromLatin1(text));
        return field->text().toStdString();
    }

    static void Press(QWidget* modal, QDialogButtonBox::StandardButton button)
    {
        modal->findChild<QDialogButtonBox*>()->button(button)->click();
    }

    // As the piano roll opens it on the part's second track.
    void PresetAsPianoRoll(CMidiPasteDialog& dialog, int initialTime) const
    {
        // These members are set before DoModal, which shows them. Turning the track choice off
        // disables both the track list and the "start from" button, leaving the second track,
        // index 1, as the fixed target.
        dialog.m_nInitialTime = initialTime;
        dialog.m_pTrack = built.part->GetTrack(1);
        dialog.m_nAllToTrack = 1;
        dialog.m_bTrackChoice = false;
    }

    // Members are constructed in the order declared: the settings come before the model, and the
    // view comes last because it refers to built.model.
    test::MidiParamSettings settings{ 1, 0 };
    test::MidiOnlyModel built{ { { 4, 4 }, { 4, 4 } }, 2 };
    SnappingView view{ built.model };
};

TEST_F(MidiPasteDialogTest, ThePianoRollsPresetAndTheRepetitions)
{
    CMidiPasteDialog dialog(built.part, &view);
    PresetAsPianoRoll(dialog, 0);
    std::vector<std::string> shown;
    std::vector<bool> states;
    std::vector<std::string> repetitions;
    ModalDriver driver({ [&](QWidget* modal) {
        shown.push_back(modal->windowTitle().toStdString());
        auto* track = Child<QComboBox>(modal, "comboBoxTrack");
        shown.push_back(track->currentText().toStdString());
        auto* field = Child<QLineEdit>(modal, "lineEditRepetitions");
        shown.push_back(field->text().toStdString());
        shown.push_back(Child<QLineEdit>(modal, "lineEditStartTime")->text().toStdString());
        // The order is: all to one track, start from, start from enabled, track list enabled, add
        // mode. The expected { true, false, false, false, true } is read against it.
        states = { Child<QRadioButton>(modal, "radioButtonAllToTrack")->isChecked(),
                   Child<QRadioButton>(modal, "radioButtonStartFrom")->isChecked(),
                   Child<QRadioButton>(modal, "radioButtonStartFrom")->isEnabled(), track->isEnabled(),
                   Child<QRadioButton>(modal, "radioButtonAdd")->isChecked() };
        auto* arrows = Child<QScrollBar>(modal, "scrollBarRepetitions");
        Typed(field, "99");
        // Subtracting moves a Qt scroll bar up, and up means more repetitions here. Three steps
        // from 99 give 100 and stay there, which shows the arrows' upper limit.
        for (int step = 0; step < 3; ++step)
            arrows->triggerAction(QAbstractSlider::SliderSingleStepSub);
        repetitions.push_back(field->text().toStdString());
        Typed(field, "2");
        // The other direction from 2 reaches 1 and stays, since at least one repetition is
        // required.
        for (int step = 0; step < 3; ++step)
            arrows->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        repetitions.push_back(field->text().toStdString());
        // The field holds 1 at this point, and each refused text leaves that 1 standing, even the
        // empty one. 250 is then accepted, although the arrows stop at 100.
        for (const char* bad : { "", "00", "x" })
            repetitions.push_back(Typed(field, bad));
        repetitions.push_back(Typed(field, "250"));
        Press(modal, QDialogButtonBox::Ok);
    } });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Guards the indexing below in case the step did not run to its end.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], "Paste Special");
    EXPECT_EQ(shown[1], built.part->GetTrack(1)->GetCaption(false).ToQString().toStdString());
    EXPECT_EQ(shown[2], "1");
    EXPECT_EQ(shown[3], "0");
    EXPECT_EQ(states, (std::vector<bool>{ true, false, false, false, true }));
    EXPECT_EQ(repetitions, (std::vector<std::string>{ "100", "1", "1", "1", "1", "250" }));
    EXPECT_EQ(dialog.m_nRepetitions, 250u) << "typed numbers are not limited";
    EXPECT_EQ(dialog.m_nMode, 1);
    EXPECT_EQ(dialog.m_nAllToTrack, 1);
    EXPECT_EQ(dialog.m_pTrack, built.part->GetTrack(1));
}

TEST_F(MidiPasteDialogTest, TheStartTimeTypedSnappedAndStepped)
{
    struct Case {
        int initial;
        const char* typed;
        int whileTyped;
        const char* afterLeaving;
    };
    // The model snaps to eighths: 60 ticks at 120 a quarter.
    built.model.SetSnap(CMidi::kSnapEighth);
    // The expected times below depend on both numbers, so the test stops here if either differs.
    ASSERT_EQ(built.model.GetDivision(), 120);
    ASSERT_EQ(built.model.GetSnapTicks(), 60);
    // The grid points around 500 are 480 and 540, at distances of 20 and 40, so 480 wins. With an
    // initial time of 490 the distance is only 10, and that tick is taken instead.
    const Case cases[] = {
        { 0, "480", 480, "480" },
        { 0, "500", 500, "480" },
        { 490, "500", 500, "490" }, // the view's tick is nearer than the grid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CMidiPasteDialog dialog(built.part, &view);
        PresetAsPianoRoll(dialog, c.initial);
        int whileTyped = -1;
        std::string afterLeaving;
        ModalDriver driver({ [&](QWidget* modal) {
            Typed(Child<QLineEdit>(modal, "lineEditStartTime"), c.typed);
            // The member follows the text at each edit and is not snapped yet; snapping waits
            // until the field is left.
            whileTyped = dialog.m_nStartTime;
            // Called directly, so the result does not depend on the window system moving the
            // focus.
            dialog.OnStartTimeKillFocus();
            afterLeaving = Child<QLineEdit>(modal, "lineEditStartTime")->text().toStdString();
            Press(modal, QDialogButtonBox::Ok);
        } });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(whileTyped, c.whileTyped);
        EXPECT_EQ(afterLeaving, c.afterLeaving);
        // OK keeps the snapped time, not the one first typed.
        EXPECT_EQ(dialog.m_nStartTime, std::stoi(c.afterLeaving));
    }

    CMidiPasteDialog dialog(built.part, &view);
    PresetAsPianoRoll(dialog, 0);
    std::vector<std::string> steps;
    ModalDriver driver({ [&](QWidget* modal) {
        auto* field = Child<QLineEdit>(modal, "lineEditStartTime");
        auto* arrows = Child<QScrollBar>(modal, "scrollBarStartTime");
        // Adding is the lower arrow and lowers the time, so 0 stays 0. The upper arrow then goes
        // one grid step up to 60, and the lower one returns to 0. The refused "x" leaves that 0 in
        // the field.
        arrows->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        steps.push_back(field->text().toStdString());
        arrows->triggerAction(QAbstractSlider::SliderSingleStepSub);
        steps.push_back(field->text().toStdString());
        arrows->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        steps.push_back(field->text().toStdString());
        steps.push_back(Typed(field, "x"));
        Press(modal, QDialogButtonBox::Cancel);
    } });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(steps, (std::vector<std::string>{ "0", "60", "0", "0" })) << "the lower arrow at 0 stays";
}

TEST_F(MidiPasteDialogTest, OkWithoutAChosenTrackTakesTheFirstTrack)
{
    // Neither a view nor a preset is given, so the dialog opens on its own defaults: no track
    // chosen and "start from" checked.
    CMidiPasteDialog dialog(built.part, nullptr);
    ModalDriver driver({ [&](QWidget* modal) {
        EXPECT_EQ(Child<QComboBox>(modal, "comboBoxTrack")->currentIndex(), -1);
        EXPECT_TRUE(Child<QRadioButton>(modal, "radioButtonStartFrom")->isChecked());
        // Switching to a single target track without picking one leaves the list at -1. OK then
        // falls back on the track at index 0.
        Child<QRadioButton>(modal, "radioButtonAllToTrack")->click();
        Press(modal, QDialogButtonBox::Ok);
    } });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_pTrack, built.part->GetTrack(0));
    EXPECT_EQ(dialog.m_nAllToTrack, 1);
}

} // namespace
} // namespace ov
