// The dialog: typed texts checked at once and read on leaving, the bars
// stepping and widening, an empty field read as 1 % on OK. The scaling of
// marked notes: velocities rounded and kept within 0-127,
// tied durations rounded to at least a tick and scaled once per tie chain,
// unmarked notes and notes of tracks that are not editable untouched.

#include "MIDI/Dialogs/MidiVelocityDurationDialog.h"

#include "MIDI/Views/MidiViewTestSupport.h"

#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::MidiViewWorld;

// Checks the scaling of velocities and durations first through static functions on a model, then
// through the dialog's fields and bars, and last through the view command that joins the two. The
// direct calls run between Begin and End of a recorder, so their effect on the undo history can be
// seen. Results are compared as rows of track, tick, pitch, velocity and duration, whereas AddNote
// takes duration before velocity. In the dialog tests a ModalDriver callback types into the fields
// and presses a button while DoModal is blocking.
TEST(MidiVelocityDurationDialogTest, ScalesVelocitiesAndDurationsAsTheTableSays)
{
    // Halves round up: 101 x 0.5 = 50.5 gives 51, and 121 x 0.5 = 60.5 gives 61. A velocity of 200
    // is cut to 127. The lower limits differ: a factor of 0 takes the velocity to 0, while 10 x
    // 0.01 = 0.1 still leaves a duration of 1 tick.
    const struct {
        double velocityFactor;
        double durationFactor;
        int velocity;
        LONG duration;
        int scaledVelocity;
        LONG scaledDuration;
    } cases[] = {
        { 0.5, 1.0, 101, 120, 51, 120 }, { 0.5, 1.0, 1, 120, 1, 120 },   { 2.0, 1.0, 100, 120, 127, 120 },
        { 1.0, 0.5, 100, 121, 100, 61 }, { 1.0, 0.01, 100, 10, 100, 1 }, { 0.0, 1.0, 100, 120, 0, 120 },
        { 1.0, 2.0, 100, 300, 100, 600 },
    };
    for (const auto& c : cases) {
        MidiViewWorld w;
        w.AddNote(1, 0, 60, c.duration, c.velocity);
        w.recorder.Begin(44200);
        EXPECT_TRUE(CMidiVelocityDurationDialog::ScalePartNotes(w.recorder, *w.m.part, c.velocityFactor,
                                                                c.durationFactor));
        w.recorder.End();
        const auto notes = w.Notes();
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0][3], c.scaledVelocity) << c.velocityFactor << " x " << c.velocity;
        EXPECT_EQ(notes[0][4], c.scaledDuration) << c.durationFactor << " x " << c.duration;
    }
}

// The 400 ticks from tick 360 are held as tied notes but read back as one row. Scaling the chain
// once gives velocity 50 and duration 200; a second pass would give 25 and 100.
TEST(MidiVelocityDurationDialogTest, ATiedNoteIsScaledOnce)
{
    MidiViewWorld w;
    w.AddNote(1, 360, 60, 400);
    w.recorder.Begin(44200);
    CMidiVelocityDurationDialog::ScaleTrackNotes(w.recorder, *w.m.part->GetTrack(1), 0.5, 0.5);
    w.recorder.End();
    const auto notes = w.Notes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0][3], 50);
    EXPECT_EQ(notes[0][4], 200);
}

// The first note is unmarked and the second is marked on a track that is not editable, so both
// keep their values. The third is the control, which shows that the call did scale: 100 becomes 50
// and 120 becomes 240.
TEST(MidiVelocityDurationDialogTest, UnmarkedNotesAndTracksThatAreNotEditableStay)
{
    MidiViewWorld w;
    w.AddNote(1, 0, 60, 120, 100, false);
    w.AddNote(2, 0, 62, 120, 100);
    w.m.part->GetTrack(2)->SetEditable(false);
    w.AddNote(3, 0, 64, 120, 100);
    w.recorder.Begin(44200);
    CMidiVelocityDurationDialog::ScalePartNotes(w.recorder, *w.m.part, 0.5, 2.0);
    w.recorder.End();
    const auto notes = w.Notes();
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0], (std::vector<LONG>{ 1, 0, 60, 100, 120 }));
    EXPECT_EQ(notes[1], (std::vector<LONG>{ 2, 0, 62, 100, 120 }));
    EXPECT_EQ(notes[2], (std::vector<LONG>{ 3, 0, 64, 50, 240 }));
}

TEST(MidiVelocityDurationDialogTest, FactorsOfOneRecordNothing)
{
    MidiViewWorld w;
    w.AddNote(1, 0, 60, 120);
    w.recorder.Begin(44200);
    // The result is true although nothing changes, so it cannot be used to tell whether notes were
    // altered. The undo count shows that: the step without changes is not kept.
    EXPECT_TRUE(CMidiVelocityDurationDialog::ScalePartNotes(w.recorder, *w.m.part, 1.0, 1.0));
    w.recorder.End();
    EXPECT_EQ(w.history.GetUndoCount(), 0);
}

// The dialog offscreen: typed texts checked at once, the focus-out rule,
// the bars' steps and widening, and OK reading an empty field as 1 %.
QLineEdit* Field(QWidget* modal, const char* name)
{
    return modal->findChild<QLineEdit*>(QString::fromLatin1(name));
}
QScrollBar* Bar(QWidget* modal, const char* name)
{
    return modal->findChild<QScrollBar*>(QString::fromLatin1(name));
}
// Replaces the text by an edit, which the field can undo, so a refused text can give way to the
// one before it.
void Type(QLineEdit* field, const char* text)
{
    field->selectAll();
    field->insert(QString::fromLatin1(text));
}
void Press(QWidget* modal, QDialogButtonBox::StandardButton button)
{
    modal->findChild<QDialogButtonBox*>()->button(button)->click();
}

TEST(MidiVelocityDurationDialogTest, TypedTextsAreCheckedAtOnceAndReadOnLeaving)
{
    struct Case {
        const char* typed;
        const char* whileTyped;
        const char* afterLeaving;
    };
    // Zero and texts with letters fall back to 100 at once. An empty field is tolerated until it
    // is left, and 007 stays as typed until leaving turns it into 7.
    const Case cases[] = {
        { "0", "100", "100" }, { "00", "100", "100" }, { "1a", "100", "100" },
        { "", "", "100" },     { "007", "007", "7" },  { "250", "250", "250" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CMidiVelocityDurationDialog dialog;
        std::string whileTyped;
        std::string afterLeaving;
        int high = 0;
        test::ModalDriver driver({ [&](QWidget* modal) {
            QLineEdit* field = Field(modal, "editVelocity");
            Type(field, c.typed);
            whileTyped = field->text().toStdString();
            dialog.OnVelocityKillFocus();
            afterLeaving = field->text().toStdString();
            high = Bar(modal, "scrollVelocity")->maximum();
            Press(modal, QDialogButtonBox::Cancel);
        } });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(whileTyped, c.whileTyped);
        EXPECT_EQ(afterLeaving, c.afterLeaving);
        // The bar normally ends at 200; a typed 250 moves its maximum so that it can show the
        // value.
        EXPECT_EQ(high, std::string(c.typed) == "250" ? 250 : 200) << "the bar widens to a typed value";
    }
}

// From 100 a page adds 10 and a single step takes off 1, giving 110 and then 109, and the far end
// is 200.
TEST(MidiVelocityDurationDialogTest, TheBarsStepAndAValueOfNoneShowsOne)
{
    CMidiVelocityDurationDialog dialog;
    std::vector<std::string> shown;
    test::ModalDriver driver({ [&](QWidget* modal) {
        QScrollBar* bar = Bar(modal, "scrollVelocity");
        QLineEdit* field = Field(modal, "editVelocity");
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        shown.push_back(field->text().toStdString());
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        shown.push_back(field->text().toStdString());
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        shown.push_back(field->text().toStdString());
        // From 5 a page down would pass zero, so both the field and the bar must stop at 1,
        // written here as text@bar.
        Type(field, "5");
        dialog.OnVelocityKillFocus();
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        shown.push_back(field->text().toStdString() + "@" + std::to_string(bar->value()));
        Press(modal, QDialogButtonBox::Ok);
    } });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shown, (std::vector<std::string>{ "110", "109", "200", "1@1" }));
    EXPECT_EQ(dialog.m_nVelocityPercent, 1u);
    EXPECT_EQ(dialog.m_nDurationPercent, 100u);
}

// OK reads an empty field as 1, unlike leaving the field, which would bring back the last value.
// The dialog is opened through the score dialogs' interface, so the way the percentages reach the
// request is covered too.
TEST(MidiVelocityDurationDialogTest, AnEmptyFieldOnOkScalesByOnePercent)
{
    SMidiVelocityDurationRequest request;
    test::ModalDriver driver({ [](QWidget* modal) {
        Type(Field(modal, "editVelocity"), "50");
        // A text set outright leaves nothing to undo.
        Field(modal, "editDuration")->setText(QString());
        Press(modal, QDialogButtonBox::Ok);
    } });
    ASSERT_TRUE(GetScoreDialogs().MidiVelocityDuration(nullptr, request));
    EXPECT_EQ(request.velocityPercent, 50u);
    EXPECT_EQ(request.durationPercent, 1u);
}

// The whole path: the command opens the dialog, reads 50 and 50, and scales the marked note from
// 101 to 51 and from 121 to 61 in a single undo step.
TEST(MidiVelocityDurationDialogTest, TheCommandScalesTheMarkedNotesThroughTheDialog)
{
    test::ClipboardScope clipboard;
    MidiViewWorld w;
    // Both documents get the real dialogs, so that the command opens the dialog the driver is
    // waiting for.
    w.m.document.dialogs = &GetScoreDialogs();
    w.viewDocument.dialogs = &GetScoreDialogs();
    w.AddNote(1, 0, 60, 121, 101);
    w.AddNote(1, 240, 62, 120, 90, false);
    const std::vector<std::vector<LONG>> before = w.Notes();
    {
        // The inner block ends this driver before the next one is made for the second run.
        test::ModalDriver driver({ [](QWidget* modal) {
            Type(Field(modal, "editVelocity"), "50");
            Type(Field(modal, "editDuration"), "50");
            Press(modal, QDialogButtonBox::Ok);
        } });
        EXPECT_TRUE(w.view.PerTrack().ScaleVelocityDuration(nullptr));
    }
    const std::vector<std::vector<LONG>> after = w.Notes();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0], (std::vector<LONG>{ 1, 0, 60, 51, 61 }));
    EXPECT_EQ(after[1], before[1]) << "an unmarked note stays";
    ASSERT_EQ(w.history.GetUndoCount(), 1);
    w.history.Undo();
    EXPECT_EQ(w.Notes(), before);
    {
        test::ModalDriver driver({ [](QWidget* modal) { Press(modal, QDialogButtonBox::Ok); } });
        // Accepting 100 and 100 counts as nothing to do: the command returns false and adds no
        // step to the history that the undo above emptied.
        EXPECT_FALSE(w.view.PerTrack().ScaleVelocityDuration(nullptr)) << "100 % and 100 %";
    }
    EXPECT_EQ(w.history.GetUndoCount(), 0);
}

} // namespace
} // namespace ov
