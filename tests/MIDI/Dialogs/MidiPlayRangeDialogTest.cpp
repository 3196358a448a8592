// The Set Playback Range dialog opened by the score document's command on
// MIDI-only documents of 4/4 measures, with the transport replaced by a fake
// that counts the document's Stop and Play: the fields shown for a model's
// range, the range each button applies, re-targeting to a second document,
// a model without measures and a document that closes under the dialog.

#include "MIDI/Dialogs/MidiPlayRangeDialog.h"

#include "Document/Orvella4Doc.h"
#include "Document/Orvella4DocSeams.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace ov {
namespace {

using test::ModalDriver;

// Counts calls instead of producing sound. A stop reaches the transport as Rewind, so that is the
// call counted in stops. It reports no jukebox as playing.
class CCountingTransport : public IDocTransport {
public:
    void Play(CMidi&) override { ++plays; }
    void Rewind(CMidi&) override { ++stops; }
    bool IsJukeboxPlaying() const override { return false; }

    int plays = 0;
    int stops = 0;
};

// A heap document, as the program's are: closing deletes it.
COrvella4Doc* MidiOnlyDocument(int measures)
{
    // The caller owns the document. With a count of 0 the model is left without a part, which
    // gives the tests a piece that has no measures.
    auto* document = new COrvella4Doc;
    CMidi* model = document->MakeMidiOnlyModel();
    if (model != nullptr && measures > 0) {
        CMidiPart* part = model->InsertNewPart(0);
        for (int measure = 0; measure < measures; ++measure)
            part->AppendSystem(true)->ApplyTimeSignature(4, 4, 24, 8);
    }
    return document;
}

class MidiPlayRangeDialogTest : public testing::Test {
protected:
    // The fixture's members exist before SetUp runs, so the transport is ready to be registered
    // here.
    void SetUp() override { SetDocTransport(&transport); }

    void TearDown() override
    {
        // The dialog is a single shared instance, so one left open would carry over into the next
        // test. Taking its model away closes it, and this happens while the documents of the
        // fixture still exist.
        if (CMidiPlayRangeDialog* open = CMidiPlayRangeDialog::GetInstance())
            open->SetMidi(nullptr);
        // No event loop runs between the tests, so deferred deletions have to be delivered by
        // hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Unregistered before the member it points to is destroyed.
        SetDocTransport(nullptr);
    }

    // The document's Set Play Range command; the dialog it shows.
    static CMidiPlayRangeDialog* Open(COrvella4Doc& document)
    {
        document.OnPlayRange();
        return CMidiPlayRangeDialog::GetInstance();
    }

    template <typename Widget>
    static Widget* Child(CMidiPlayRangeDialog& dialog, const char* name)
    {
        return dialog.GetDialogWidget()->findChild<Widget*>(QString::fromLatin1(name));
    }

    // Gives the first and last measure of the range, counted from 1 and both included. The two
    // widgets are spin boxes despite their names.
    static std::pair<int, int> Shown(CMidiPlayRangeDialog& dialog)
    {
        return { Child<QSpinBox>(dialog, "scrollBar1")->value(), Child<QSpinBox>(dialog, "scrollBar2")->value() };
    }

    // Changes the fields alone; the model's range stays as it was until a button applies it.
    static void Enter(CMidiPlayRangeDialog& dialog, int from, int to)
    {
        Child<QSpinBox>(dialog, "scrollBar1")->setValue(from);
        Child<QSpinBox>(dialog, "scrollBar2")->setValue(to);
    }

    // Looked up by the common base class, so it serves push buttons and tool buttons alike.
    static void Click(CMidiPlayRangeDialog& dialog, const char* name)
    {
        Child<QAbstractButton>(dialog, name)->click();
    }

    // Whether the dialog object is gone once deferred deletions ran (its
    // widget goes one round later).
    static bool Deleted(QPointer<CMidiPlayRangeDialog>& dialog)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool deleted = dialog.isNull();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return deleted;
    }

    CCountingTransport transport;
    // Closing a document deletes it, so a test that closes this one must first release it from the
    // pointer.
    std::unique_ptr<COrvella4Doc> piece{ MidiOnlyDocument(32) };
};

TEST_F(MidiPlayRangeDialogTest, TheWholePieceShowsEveryMeasureAndStaysWhole)
{
    CMidiPlayRangeDialog* dialog = Open(*piece);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->GetDialogWidget()->isVisible());
    EXPECT_TRUE(dialog->GetDialogWidget()->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(dialog->GetDialogWidget()->windowTitle().toStdString(), "Set Playback Range");
    EXPECT_EQ(Shown(*dialog), std::make_pair(1, 32));
    EXPECT_FALSE(Child<QCheckBox>(*dialog, "checkBox1")->isChecked());

    Click(*dialog, "pushButtonPlay");
    // Applying 1 to 32 on a piece of 32 measures is recognised as the whole piece rather than
    // stored as a partial range.
    CMidi& model = *piece->GetMidiModel();
    EXPECT_TRUE(model.IsWholePiece());
    EXPECT_EQ(transport.stops, 1);
    EXPECT_EQ(transport.plays, 1);
    // Still open: Play leaves the window up.
    EXPECT_EQ(CMidiPlayRangeDialog::GetInstance(), dialog);
}

TEST_F(MidiPlayRangeDialogTest, ClosePlaysFiveToEightAsTheMeasuresFromFourToSeven)
{
    CMidiPlayRangeDialog* dialog = Open(*piece);
    ASSERT_NE(dialog, nullptr);
    // A QPointer turns null when its object is destroyed, so the deletion can be observed without
    // touching freed memory.
    QPointer<CMidiPlayRangeDialog> watched(dialog);
    Enter(*dialog, 5, 8);
    Click(*dialog, "pushButton3");

    CMidi& model = *piece->GetMidiModel();
    EXPECT_FALSE(model.IsWholePiece());
    // The fields count from 1, the model from 0: measure 5 starts at index 4. The end is the start
    // of index 8, the tick just after measure 8, so the last measure is played in full.
    EXPECT_EQ(model.GetPlayRangeStart(), model.MeasureBeatTickToTick(4, 0, 0));
    EXPECT_EQ(model.GetPlayRangeEnd(), model.MeasureBeatTickToTick(8, 0, 0));
    EXPECT_EQ(transport.stops, 1);
    // Close stops playback and stores the range, but does not start playing.
    EXPECT_EQ(transport.plays, 0);
    EXPECT_EQ(CMidiPlayRangeDialog::GetInstance(), nullptr);
    EXPECT_TRUE(Deleted(watched));

    // Opened again, the dialog shows the stored range.
    dialog = Open(*piece);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Shown(*dialog), std::make_pair(5, 8));
}

TEST_F(MidiPlayRangeDialogTest, AStoredRangeBeyondAShrunkenModelShowsItsLastMeasure)
{
    std::unique_ptr<COrvella4Doc> shorter(MidiOnlyDocument(20));
    // Indexes 29 to 39 would be measures 30 to 40. With only 20 measures, both ends are brought
    // down to 20.
    shorter->GetMidiModel()->SetPlayRange(29, 39, false);
    CMidiPlayRangeDialog* dialog = Open(*shorter);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Shown(*dialog), std::make_pair(20, 20));
}

TEST_F(MidiPlayRangeDialogTest, TheEndButtonsChangeOnlyTheFields)
{
    CMidi& model = *piece->GetMidiModel();
    // Starts from a partial range, since on the whole piece the two end buttons would have nothing
    // to change.
    model.SetPlayRange(4, 7, false);
    CMidiPlayRangeDialog* dialog = Open(*piece);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Shown(*dialog), std::make_pair(5, 8));

    Click(*dialog, "toolButton1");
    Click(*dialog, "toolButton2");
    EXPECT_EQ(Shown(*dialog), std::make_pair(1, 32));
    // The fields already read 1 and 32, yet the model keeps its old range and playback was not
    // stopped.
    EXPECT_FALSE(model.IsWholePiece());
    EXPECT_EQ(transport.stops, 0);

    // Close applies what the buttons put in the fields.
    Click(*dialog, "pushButton3");
    EXPECT_TRUE(model.IsWholePiece());
}

TEST_F(MidiPlayRangeDialogTest, CancelRestoresTheWholePieceWithoutLoop)
{
    CMidiPlayRangeDialog* dialog = Open(*piece);
    ASSERT_NE(dialog, nullptr);
    Enter(*dialog, 5, 8);
    Child<QCheckBox>(*dialog, "checkBox1")->setChecked(true);
    // Play first puts a range and the loop into the model while keeping the dialog open, so Cancel
    // has something to undo.
    Click(*dialog, "pushButtonPlay");
    CMidi& model = *piece->GetMidiModel();
    ASSERT_FALSE(model.IsWholePiece());
    ASSERT_TRUE(model.IsLooping());

    Click(*dialog, "pushButton4");
    EXPECT_TRUE(model.IsWholePiece());
    EXPECT_FALSE(model.IsLooping());
    EXPECT_EQ(model.GetPlayRangeStart(), 0);
    // One stop comes from Play and one from Cancel.
    EXPECT_EQ(transport.stops, 2);
    EXPECT_EQ(CMidiPlayRangeDialog::GetInstance(), nullptr);
}

TEST_F(MidiPlayRangeDialogTest, ASecondDocumentRetargetsTheOneDialog)
{
    CMidiPlayRangeDialog* dialog = Open(*piece);
    ASSERT_NE(dialog, nullptr);
    std::unique_ptr<COrvella4Doc> other(MidiOnlyDocument(12));
    other->GetMidiModel()->SetPlayRange(2, 3, false);

    // The same pointer comes back: the command hands the open dialog another model instead of
    // creating a second one. Indexes 2 and 3 show as 3 and 4, and the field's upper limit follows
    // the 12 measures of the new piece.
    EXPECT_EQ(Open(*other), dialog);
    EXPECT_EQ(dialog->GetMidi(), other->GetMidiModel());
    EXPECT_EQ(Shown(*dialog), std::make_pair(3, 4));
    EXPECT_EQ(Child<QSpinBox>(*dialog, "scrollBar2")->maximum(), 12);

    // Activation hands it the other model the same way.
    CMidiPlayRangeDialog::ShowModel(piece->GetMidiModel());
    EXPECT_EQ(Shown(*dialog), std::make_pair(1, 32));
}

TEST_F(MidiPlayRangeDialogTest, WithoutMeasuresOnlyCancelLeaves)
{
    std::unique_ptr<COrvella4Doc> empty(MidiOnlyDocument(0));
    CMidiPlayRangeDialog* dialog = Open(*empty);
    ASSERT_NE(dialog, nullptr);
    // The whole piece starts at 1; the last measure is the count.
    EXPECT_EQ(Shown(*dialog), std::make_pair(1, 0));

    // Both buttons that apply a range check it first. The limits are 1 and 0, which no number
    // meets, so each one shows the message and leaves the dialog open with playback untouched.
    for (const char* button : { "pushButtonPlay", "pushButton3" }) {
        QString message;
        // Must exist before the click, which does not return until the message box is answered.
        ModalDriver driver({ test::AnswerMessageBox(&message) });
        Click(*dialog, button);
        EXPECT_EQ(message.toStdString(), "Please enter an integer between 1 and 0.") << button;
        EXPECT_EQ(CMidiPlayRangeDialog::GetInstance(), dialog) << button;
    }
    EXPECT_EQ(transport.stops, 0);
    EXPECT_EQ(transport.plays, 0);

    // Cancel applies no entered range and so skips the check, which makes it the way out here.
    Click(*dialog, "pushButton4");
    EXPECT_EQ(CMidiPlayRangeDialog::GetInstance(), nullptr);
}

TEST_F(MidiPlayRangeDialogTest, ClosingTheDocumentClosesTheDialogFirst)
{
    CMidiPlayRangeDialog* dialog = Open(*piece);
    ASSERT_NE(dialog, nullptr);
    QPointer<CMidiPlayRangeDialog> watched(dialog);
    QPointer<QDialog> widget(dialog->GetDialogWidget());

    // The document deletes itself on closing, so ownership is given up first; otherwise the
    // fixture would delete it a second time.
    piece.release()->OnCloseDocument();
    EXPECT_EQ(CMidiPlayRangeDialog::GetInstance(), nullptr);
    // The pointer can still be used here because the dialog's deletion is deferred until the
    // events are delivered in Deleted.
    EXPECT_EQ(dialog->GetMidi(), nullptr);
    EXPECT_FALSE(widget->isVisible());
    EXPECT_TRUE(Deleted(watched));
    // Checked after Deleted, whose second round of events removes the widget.
    EXPECT_TRUE(widget.isNull());
}

TEST_F(MidiPlayRangeDialogTest, EscClosesWithoutApplying)
{
    CMidiPlayRangeDialog* dialog = Open(*piece);
    ASSERT_NE(dialog, nullptr);
    Enter(*dialog, 5, 8);
    // Closing the window directly drops the entered 5 to 8: the model remains on the whole piece
    // and the transport gets no stop.
    dialog->GetDialogWidget()->close();
    EXPECT_EQ(CMidiPlayRangeDialog::GetInstance(), nullptr);
    EXPECT_TRUE(piece->GetMidiModel()->IsWholePiece());
    EXPECT_EQ(transport.stops, 0);
}

} // namespace
} // namespace ov
