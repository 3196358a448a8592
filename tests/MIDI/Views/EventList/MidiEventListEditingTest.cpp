// The in-place edit of one selected row of the event list, in a document
// window over small models: editors only for the row's columns and over
// its row, none in actual playback, a chosen pitch written at once, typed
// values only by Apply or another selection, Cancel, refused characters,
// and a score's note retimed in place as one undo step.

#include "MIDI/Views/EventList/MidiEventList.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/MidiScoreTestSupport.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Params/MidiParam.h"
#include "MIDI/Params/MidiParamEditors.h"
#include "MIDI/Params/MidiParamSettings.h"
#include "MIDI/Views/MidiViewTestSupport.h"
#include "MIDI/Views/MidiViewWorldFixture.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "TaskEventScope.h"
#include "UI/ViewWindowFixture.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QScrollBar>

#include <vector>

namespace ov {
namespace {

// Runs the whole view, not just its list box, because the Apply and Cancel buttons and the header
// labels belong to the view. Tests add notes, call Refill, and then work through real clicks and
// key presses on the Qt widgets.
class MidiEventListEditingTest : public MidiViewWorldFixture<CMidiEventList> {
protected:
    MidiEventListEditingTest() : MidiViewWorldFixture(RUNTIME_CLASS(CMidiEventList)) {}

    void SetUp() override
    {
        // The base class has to set up first, since view is used straight afterwards. The track is
        // given only after OnInitialUpdate.
        MidiViewWorldFixture::SetUp();
        SetClientSize(900, 300);
        view->OnInitialUpdate();
        view->SetTrack(world.m.part->GetTrack(1));
        Settle();
    }
    void TearDown() override
    {
        // The view lets go of its track while the model that owns it still exists; only then does
        // the base class take things down.
        view->SetTrack(nullptr);
        MidiViewWorldFixture::TearDown();
    }

    CMidiEventListBox& List() const { return view->GetList(); }
    QListWidget* ListWidget() const { return qobject_cast<QListWidget*>(List().GetSafeHwnd()); }
    void Refill()
    {
        // No sender, no hint and no object is the framework's general update, which makes the view
        // read its track again after notes were added behind its back.
        view->OnUpdate(nullptr, 0, nullptr);
        Settle();
    }
    // The user's click on the row.
    void ClickRow(int row)
    {
        // Item rectangles are in the viewport's coordinates, so the click goes to the viewport and
        // not to the list widget. The row must be scrolled into view for its centre to be hit.
        const QRect rect = ListWidget()->visualItemRect(ListWidget()->item(row));
        QTest::mouseClick(ListWidget()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        Settle();
    }
    QWidget* Editor(int column) const
    {
        // A column without an editor gives null, both here and from EditBox, whose cast also gives
        // null for a combo box.
        CWnd* editor = List().GetEditor(column);
        return editor != nullptr ? editor->GetSafeHwnd() : nullptr;
    }
    QLineEdit* EditBox(int column) const { return qobject_cast<QLineEdit*>(Editor(column)); }
    // The row's rectangle where the editors lie.
    QRect RowOnFloor(int row) const
    {
        // The editors are compared in the coordinates of the list's parent, so the row is mapped
        // there from the viewport.
        const QRect rect = ListWidget()->visualItemRect(ListWidget()->item(row));
        return QRect(ListWidget()->viewport()->mapTo(ListWidget()->parentWidget(), rect.topLeft()), rect.size());
    }
    static void Type(QWidget* editor, const QString& text)
    {
        editor->setFocus();
        // Selecting the old text makes the typed text replace it. Nothing is confirmed here; the
        // test decides whether Apply, Cancel or another click follows.
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->selectAll();
        QTest::keyClicks(editor, text);
    }

    test::TaskEventScope tasks;
    test::MidiParamSettings settings{ 0, 1 };
};

TEST_F(MidiEventListEditingTest, OneSelectedNoteGetsEditorsForItsOwnColumnsOverItsRow)
{
    world.AddNote(1, 0, 60, 120, 90, false);
    world.AddNote(1, 480, 62, 120, 90, false);
    Refill();
    ClickRow(1);
    ASSERT_TRUE(List().IsEditing());
    EXPECT_EQ(Editor(0), nullptr) << "the type has no editor";
    // A note uses columns 1 to 5 of the ten. Each editor's control ID follows from its column, so
    // the pitch in column 4 has 20804.
    for (int column = 1; column <= 5; ++column) {
        ASSERT_NE(Editor(column), nullptr) << column;
        EXPECT_TRUE(Editor(column)->isVisible()) << column;
        EXPECT_EQ(List().GetEditor(column)->GetDlgCtrlID(), 20800 + column);
    }
    for (int column = 6; column < 10; ++column)
        EXPECT_EQ(Editor(column), nullptr) << "a note has no column " << column;
    EXPECT_NE(dynamic_cast<CMidiColorParamCombo*>(List().GetEditor(1)), nullptr);
    EXPECT_NE(dynamic_cast<CMidiParamCombo*>(List().GetEditor(4)), nullptr);
    EXPECT_NE(dynamic_cast<CMidiParamEdit*>(List().GetEditor(5)), nullptr);

    const QRect row = RowOnFloor(1);
    // The editor stands out two pixels above and below the row. QRect's bottom is the last pixel
    // inside, so a row from 20 to 35 gets an editor from 18 to 37.
    EXPECT_EQ(Editor(5)->geometry().top(), row.top() - 2);
    EXPECT_EQ(Editor(5)->geometry().bottom(), row.bottom() + 2);
    EXPECT_EQ(Editor(5)->geometry().right(), row.right() - 1) << "the last reaches the row's right edge";
    // The label and the editor may have different parents, so the label's corner goes through
    // global coordinates into those of the list's parent.
    const QPoint pitchLabel =
        ListWidget()->parentWidget()->mapFromGlobal(view->GetHeaderLabel(4)->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(Editor(4)->geometry().left(), pitchLabel.x()) << "under its header label";

    // A second row selected with Ctrl ends the edit.
    const QRect first = ListWidget()->visualItemRect(ListWidget()->item(0));
    QTest::mouseClick(ListWidget()->viewport(), Qt::LeftButton, Qt::ControlModifier, first.center());
    Settle();
    EXPECT_FALSE(List().IsEditing());
}

TEST_F(MidiEventListEditingTest, ActualPlaybackOpensNoEditor)
{
    world.AddNote(1, 0, 60, 120, 90, false);
    view->SetTimeMode(CMidiView::kTimeModeActual);
    Refill();
    ClickRow(0);
    // The row can still be selected in this mode, which shows that the missing editors come from
    // the mode and not from a click that failed.
    EXPECT_EQ(List().GetSelCount(), 1);
    EXPECT_FALSE(List().IsEditing());
    for (int column = 0; column < 10; ++column)
        EXPECT_EQ(Editor(column), nullptr);
}

TEST_F(MidiEventListEditingTest, TheEditorsFollowTheirRowWhenTheListScrolls)
{
    // Forty rows are more than the window can show, so the list has room to scroll.
    for (int index = 0; index < 40; ++index)
        world.AddNote(1, 30 * index, 60, 30, 90, false);
    Refill();
    ClickRow(2);
    ASSERT_TRUE(List().IsEditing());
    const int before = Editor(5)->geometry().top();
    ListWidget()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    Settle();
    // First the editor must have moved at all; otherwise a scroll that did nothing would satisfy
    // the next check as well.
    EXPECT_NE(Editor(5)->geometry().top(), before);
    EXPECT_EQ(Editor(5)->geometry().top(), RowOnFloor(2).top() - 2);
}

TEST_F(MidiEventListEditingTest, AChosenPitchIsWrittenAtOnceATypedVelocityOnlyByApply)
{
    CMidiNote* note = world.AddNote(1, 0, 60, 120, 90, false);
    Refill();
    ClickRow(0);
    ASSERT_TRUE(List().IsEditing());
    auto* pitches = qobject_cast<QComboBox*>(Editor(4));
    ASSERT_NE(pitches, nullptr);
    // The pitches are listed from 127 downwards, so the index is 127 minus the pitch: entry 63 is
    // pitch 64.
    pitches->setCurrentIndex(127 - 64);
    Settle();
    EXPECT_EQ(note->GetPitch(), 64) << "written at once";
    EXPECT_TRUE(List().IsEditing()) << "the editors stay";
    EXPECT_EQ(world.history.GetUndoCount(), 1);

    Type(Editor(5), "70");
    QTest::keyClick(Editor(5), Qt::Key_Return);
    Settle();
    EXPECT_EQ(note->GetVelocity(), 90) << "Enter in an edit box writes nothing";
    // Apply writes the velocity that Enter left pending and closes the editors. The pitch is
    // checked again because Apply must not put back the 60 from before the choice.
    view->GetControl(CMidiEventList::kApplyId)->click();
    Settle();
    EXPECT_FALSE(List().IsEditing());
    EXPECT_EQ(note->GetVelocity(1), 70);
    EXPECT_EQ(note->GetPitch(), 64);
}

TEST_F(MidiEventListEditingTest, AnotherSelectionAppliesCancelDropsTheTypedValues)
{
    CMidiNote* first = world.AddNote(1, 0, 60, 120, 90, false);
    world.AddNote(1, 480, 62, 120, 90, false);
    Refill();
    ClickRow(0);
    Type(Editor(5), "55");
    view->GetControl(CMidiEventList::kCancelId)->click();
    Settle();
    EXPECT_FALSE(List().IsEditing());
    EXPECT_EQ(first->GetVelocity(1), 90) << "Cancel leaves the event as it was";
    EXPECT_EQ(world.history.GetUndoCount(), 0);

    // Going by way of row 1 makes the click on row 0 a new selection, which opens editors again
    // after Cancel closed them.
    ClickRow(1);
    ClickRow(0);
    ASSERT_NE(Editor(5), nullptr);
    Type(Editor(5), "44");
    // This one click does two things in order: it writes 44 to the note being left, then opens the
    // editors on the row clicked.
    ClickRow(1);
    EXPECT_EQ(first->GetVelocity(1), 44) << "another selection applies";
    EXPECT_TRUE(List().IsEditing()) << "and edits the new row";
    EXPECT_EQ(List().GetEditedEvent(), List().GetEventAt(1));
}

TEST_F(MidiEventListEditingTest, ATimeEditorDropsALetter)
{
    world.AddNote(1, 0, 60, 120, 90, false);
    Refill();
    ClickRow(0);
    QLineEdit* time = EditBox(2);
    ASSERT_NE(time, nullptr);
    const QString before = time->text();
    ASSERT_FALSE(before.isEmpty());
    time->setFocus();
    // The cursor goes to the end with nothing selected. With the text still selected, the colon
    // would replace it instead of being appended.
    time->end(false);
    QTest::keyClicks(time, "x");
    EXPECT_EQ(time->text(), before) << "not among \"0123456789:\"";
    QTest::keyClicks(time, ":");
    EXPECT_EQ(time->text(), before + ":");
}

// A staff's note retimed in place: the notation follows, and one undo
// gives back the saved score.
TEST_F(MidiEventListEditingTest, AScoresNoteRetimedInPlaceIsOneStepOfTheNotation)
{
    constexpr int kC5 = CNoteChunk::kOwnStaff | 0x7FFE;
    test::MidiScoreGrid score(2);
    // The score, its MIDI model and the undo recorder are joined by hand, so that an edit made in
    // the list can reach the notation and be recorded in score.history.
    score.document.midi = &score.model;
    score.midiDocument.recorder = &score.recorder;
    for (int position : { 0x0400, 0x1C00, 0x3000, 0x6800 })
        score.Chord(0, position, { kC5 });
    // The timing is worked out before the model is refreshed from the same measure, so the MIDI
    // events don't start from old times.
    score.Measure(0)->UpdateTiming();
    score.model.RefreshMeasure(*score.Measure(0));
    test::CMidiViewTestDocument document(&score.model);
    // The view moves to a document over the score's model, since its own document belongs to the
    // MIDI-only world. The end of the test moves it back.
    world.viewDocument.RemoveView(view);
    document.AddView(view);
    view->SetTrack(score.MidiMeasure(0)->GetTrack());
    Settle();
    const std::vector<BYTE> saved = score.Save();
    std::vector<int> noteRows;
    for (int row = 0; row < List().GetCount(); ++row) {
        // Only note-on rows are collected, because the track may list other events as well and the
        // row numbers can't be assumed.
        if (List().GetEventAt(row)->GetStatus() == CMidiTrackEvent::kNoteOn)
            noteRows.push_back(row);
    }
    ASSERT_EQ(noteRows.size(), 4u);

    ClickRow(noteRows[3]);
    ASSERT_TRUE(List().IsEditing());
    auto* time = EditBox(2);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->text(), "1:4:0000");
    // The fields are measure, beat and ticks, with beats counted from 1. At 120 ticks to the beat,
    // the note goes from 3 * 120 = 360 to 2 * 120 + 60 = 300 ticks into the measure.
    Type(time, "1:3:0060");
    view->GetControl(CMidiEventList::kApplyId)->click();
    // The score's model tells its own document; the test's views hear it
    // here.
    Refill();
    EXPECT_NE(score.Save(), saved) << "the notation follows";
    ASSERT_TRUE(score.history.CanUndo());
    // A single undo has to bring back the saved bytes exactly and leave nothing more to undo, so
    // the MIDI change and the notation change must be recorded together.
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.Save(), saved);
    EXPECT_FALSE(score.history.CanUndo()) << "one step";

    // The score and this document are locals that end with the test, while the view lives on into
    // TearDown. It therefore drops the track first, then changes documents.
    view->SetTrack(nullptr);
    document.RemoveView(view);
    world.viewDocument.AddView(view);
}

} // namespace
} // namespace ov
