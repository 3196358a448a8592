// The drum pattern recording dialog over a MIDI-only part of eight 4/4
// measures at 120 ticks a quarter, with a drum and a piano instrument and
// the user's pattern folder in a temporary folder: the region's ranges,
// the notes a region gives the pattern, and the messages that keep the
// dialog open.

#include "MIDI/Dialogs/DrumTrackCreateDialog.h"

#include "Score/Parts/DrumData.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::ModalDriver;

// Drives the recording dialog through its real widgets and checks what reaches the disk. A test
// puts notes into the model with AddNote, then Run queues steps on a ModalDriver and opens the
// dialog; each step gets the modal window then open, which may be a message box raised by the step
// before. Patterns are written to the temporary folder and read back with Saved. The pattern
// folders are static state of CDrumData, so SetUp points them at the temporary folder and TearDown
// clears them for later tests.
class DrumTrackCreateDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        userFolder = folder.filePath(QStringLiteral("Style"));
        CDrumData::SetFolders(CString(userFolder), CString(folder.filePath(QStringLiteral("Program"))));
        built.document.instruments = &instruments;
        drums = instruments.CreateInstrument();
        // Channels count from zero, so 9 is General MIDI's percussion channel, 10 in the usual
        // numbering.
        drums->SetChannel(9);
        drums->SetPercussion(true);
        piano = instruments.CreateInstrument();
        piano->SetChannel(0);
    }
    void TearDown() override { CDrumData::SetFolders(CString(), CString()); }

    // A note of the track at the absolute tick, tied over systems when long.
    CMidiNote* AddNote(int track, LONG tick, int pitch, LONG duration, CMidiInstrument* instrument)
    {
        CMidiTrack& owner = *built.part->GetTrack(track);
        CMidiMeasure& measure = *owner.GetMeasureAtTick(tick, false);
        // The note's position is counted from the start of its system, not of the part, hence the
        // subtraction. The 90 is the velocity that the pattern is later expected to carry.
        auto* note = new CMidiNote(built.model.NewId(), pitch, 90, tick - measure.GetSystem()->GetStartTick(), 0);
        note->SetInstrument(instrument);
        measure.AddEvent(*note);
        // The length is set through the track, and only after the note sits in a measure, because
        // a long note has to continue as tied notes in later systems.
        owner.SetNoteDuration(*note, duration);
        return note;
    }

    template <typename Widget>
    static Widget* Child(QWidget* modal, const char* name)
    {
        // Gives null when no child has that object name. The callers use the result at once, so
        // the names must match the dialog's form.
        return modal->findChild<Widget*>(QString::fromLatin1(name));
    }

    static std::pair<int, int> Region(QWidget* modal)
    {
        return { Child<QSpinBox>(modal, "spinBoxBegMeasure")->value(), Child<QSpinBox>(modal, "spinBoxLength")->value() };
    }

    // Types the name and the region, then presses "Generate >>>".
    static ModalDriver::Step Generate(const char* name, int begin, int length)
    {
        // The step runs later, inside DoModal, so the values are captured by copy. For the name
        // that copies only the pointer; the string literals passed here outlive the step. A
        // message box opened by the click is answered by the next step in the queue.
        return [name, begin, length](QWidget* modal) {
            Child<QLineEdit>(modal, "lineEditName")->setText(QString::fromLatin1(name));
            Child<QSpinBox>(modal, "spinBoxBegMeasure")->setValue(begin);
            Child<QSpinBox>(modal, "spinBoxLength")->setValue(length);
            Child<QPushButton>(modal, "btnGenerate")->click();
        };
    }

    static ModalDriver::Step Cancel()
    {
        return [](QWidget* modal) { modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click(); };
    }

    // Runs the dialog through the steps; its result.
    INT_PTR Run(CDrumTrackCreateDialog& dialog, std::vector<ModalDriver::Step> steps)
    {
        // The driver has to exist before DoModal, which does not return until the dialog closes.
        // Finished then tells that every step was used, Stalled that the driver got stuck.
        ModalDriver driver(std::move(steps));
        const INT_PTR result = dialog.DoModal();
        EXPECT_TRUE(driver.Finished());
        EXPECT_FALSE(driver.Stalled());
        return result;
    }

    static CDrumData Saved(const char* name)
    {
        CDrumData pattern;
        pattern.SetName(name);
        // Fatal assertions cannot be used in a function that returns a value, so after a failed
        // load the test goes on with the pattern as it is.
        EXPECT_TRUE(pattern.Load(true));
        return pattern;
    }

    QTemporaryDir folder;
    QString userFolder;
    // Each 4/4 measure is 480 ticks long, so measure n, counted from one, starts at tick (n - 1) *
    // 480.
    test::MidiOnlyModel built{ { { 4, 4 }, { 4, 4 }, { 4, 4 }, { 4, 4 }, { 4, 4 }, { 4, 4 }, { 4, 4 }, { 4, 4 } }, 2 };
    CMidiInstrumentList instruments;
    CMidiInstrument* drums = nullptr;
    CMidiInstrument* piano = nullptr;
};

TEST_F(DrumTrackCreateDialogTest, TheRegionStaysInsideThePart)
{
    // Measures count from one and the part has eight. From 6 only 6, 7 and 8 are left, so a length
    // of 5 shrinks to 3; a begin of 12 is pulled back to 8, leaving 1; a length of 0 is raised to
    // 1.
    const struct {
        UINT begin;
        UINT length;
        std::pair<int, int> shown;
    } cases[] = { { 6, 5, { 6, 3 } }, { 12, 5, { 8, 1 } }, { 2, 0, { 2, 1 } } };
    for (const auto& c : cases) {
        CDrumTrackCreateDialog dialog(&built.model);
        dialog.m_nBegin = c.begin;
        dialog.m_nLength = c.length;
        std::pair<int, int> shown;
        int tracks = 0;
        int styles = 0;
        std::string chosen;
        // Capturing by reference is sound because Run returns only after the step has run. Reading
        // and cancelling share one step, so the values are taken while the widgets still exist.
        Run(dialog, { [&](QWidget* modal) {
            shown = Region(modal);
            tracks = Child<QComboBox>(modal, "comboBoxTrack")->count();
            chosen = Child<QComboBox>(modal, "comboBoxTrack")->currentText().toStdString();
            styles = Child<QComboBox>(modal, "comboBoxStyle")->count();
            Cancel()(modal);
        } });
        EXPECT_EQ(shown, c.shown) << c.begin << " " << c.length;
        EXPECT_EQ(tracks, 4) << "the part's three tracks and All";
        EXPECT_EQ(chosen, "All");
        EXPECT_EQ(styles, 24);
    }
}

TEST_F(DrumTrackCreateDialogTest, DrumNotesBecomeThePatternsNotes)
{
    // Measure 5 (ticks from 1920): a melodic note, a drum note 200 ticks in
    // lasting 60; measure 7: a drum note tied into measure 8.
    AddNote(1, 1920, 60, 240, piano);
    // The note lies 200 ticks into the region's first measure. That is one whole beat of 120 and
    // 80 ticks over; offset and duration are in thousandths of a beat, so 80 * 1000 / 120 is cut
    // to 666 and the length of 60 becomes 500.
    AddNote(2, 1920 + 200, 38, 60, drums);
    // Measure 7 starts at 2880, so 360 ticks in is beat 3, counted from zero. The note ends at
    // 3480, beyond the barline at 3360, yet must come out as one note of 240 ticks, which is 2000.
    AddNote(2, 2880 + 360, 42, 240, drums);
    CDrumTrackCreateDialog dialog(&built.model);
    // No step touches the style, so the 9 found in the saved file shows that the dialog took it
    // from this member.
    dialog.m_nStyle = 9;
    ASSERT_EQ(Run(dialog, { Generate("Recorded", 5, 4) }), IDOK);
    EXPECT_STREQ(dialog.m_strName, "Recorded");

    const CDrumData pattern = Saved("Recorded");
    EXPECT_EQ(pattern.GetStyle(), 9);
    EXPECT_EQ(pattern.GetBeats(), 4);
    EXPECT_EQ(pattern.GetMeasures(), 4);
    ASSERT_EQ(pattern.GetNotes().size(), 2u) << "no melodic note, one note per tie chain";
    const TDrumNote& snare = pattern.GetNotes()[0];
    EXPECT_EQ(snare.measure, 0);
    EXPECT_EQ(snare.beat, 1);
    EXPECT_EQ(snare.offset, 666);
    EXPECT_EQ(snare.duration, 500);
    EXPECT_EQ(snare.key, 38);
    EXPECT_EQ(snare.velocity, 90);
    const TDrumNote& hat = pattern.GetNotes()[1];
    EXPECT_EQ(hat.measure, 2) << "the third measure of the region";
    EXPECT_EQ(hat.beat, 3);
    EXPECT_EQ(hat.duration, 2000) << "the whole tie";
}

TEST_F(DrumTrackCreateDialogTest, MessagesKeepTheDialogOpen)
{
    // The part's only note is melodic, so the second attempt has a name but no drum notes to
    // record.
    AddNote(1, 0, 60, 120, piano);
    // A lambda called on the spot lets the text be const although LoadString fills it in place.
    // The expected messages come from the string resources instead of being spelled out here.
    const CString noName = [] {
        CString text;
        text.LoadString(61467);
        return text;
    }();
    const CString noDrums = [] {
        CString text;
        text.LoadString(61469);
        return text;
    }();
    CDrumTrackCreateDialog dialog(&built.model);
    QString first;
    QString second;
    // The closing Cancel can only work on a dialog that is still open, so the order of steps
    // itself proves that neither message ended it.
    EXPECT_EQ(Run(dialog, { Generate("", 1, 1), test::AnswerMessageBox(&first), Generate("Melodic", 1, 1),
                            test::AnswerMessageBox(&second), Cancel() }),
              IDCANCEL);
    EXPECT_EQ(first.toStdString(), std::string(noName));
    EXPECT_EQ(second.toStdString(), std::string(noDrums));
    EXPECT_FALSE(QFile::exists(userFolder + QStringLiteral("/Melodic.ovd")));
}

TEST_F(DrumTrackCreateDialogTest, DecliningTheOverwriteWritesNothing)
{
    AddNote(2, 0, 36, 120, drums);
    CDrumData old;
    old.SetName("Kept");
    // Three beats differ from the part's four, so an overwrite would change the file's bytes.
    old.SetBeats(3);
    ASSERT_TRUE(old.Save());
    const QString path = userFolder + QStringLiteral("/Kept.ovd");
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();

    CDrumTrackCreateDialog dialog(&built.model);
    QString question;
    // The question is a modal window of its own, opened from the Generate click. The cast confirms
    // that this step really got a message box before it presses No.
    const ModalDriver::Step answerNo = [&question](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        question = box->text();
        box->button(QMessageBox::No)->click();
    };
    EXPECT_EQ(Run(dialog, { Generate("Kept", 1, 1), answerNo, Cancel() }), IDCANCEL);
    EXPECT_TRUE(question.startsWith(QStringLiteral("Style exist!")));
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
}

// The save fails because a plain file already bears the folder's name. Only the start of the
// message is compared, and the dialog must still be there to take the Cancel.
TEST_F(DrumTrackCreateDialogTest, AFailedSaveIsReported)
{
    AddNote(2, 0, 36, 120, drums);
    // A file where the user's pattern folder should be.
    QFile blocker(userFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CDrumTrackCreateDialog dialog(&built.model);
    QString message;
    EXPECT_EQ(Run(dialog, { Generate("Blocked", 1, 1), test::AnswerMessageBox(&message), Cancel() }), IDCANCEL);
    EXPECT_TRUE(message.startsWith(QStringLiteral("The pattern could not be saved."))) << message.toStdString();
}

TEST_F(DrumTrackCreateDialogTest, TheProgramsDialogTakesAndGivesTheNameAndTheStyle)
{
    AddNote(2, 0, 36, 120, drums);
    SDrumTrackRequest request;
    request.patternName = "Preset";
    request.style = 4;
    request.measureCount = 2;
    std::string shown;
    int shownStyle = -1;
    std::pair<int, int> region;
    // Run cannot be used here, as the dialog is created and opened inside CreateDrumTrack. The
    // step first records what the request preset, then changes the style and generates.
    ModalDriver driver({ [&](QWidget* modal) {
        shown = Child<QLineEdit>(modal, "lineEditName")->text().toStdString();
        auto* styles = Child<QComboBox>(modal, "comboBoxStyle");
        shownStyle = styles->currentIndex();
        region = Region(modal);
        styles->setCurrentIndex(11);
        Generate("Given", 1, 1)(modal);
    } });
    EXPECT_TRUE(GetScoreDialogs().CreateDrumTrack(nullptr, built.model, request));
    EXPECT_EQ(shown, "Preset");
    EXPECT_EQ(shownStyle, 4);
    // The request's two measures become the length, and the region begins at measure 1.
    EXPECT_EQ(region, std::make_pair(1, 2));
    // The request works in both directions: after success it holds the name and the style the user
    // left in the dialog.
    EXPECT_STREQ(request.patternName, "Given");
    EXPECT_EQ(request.style, 11);
    EXPECT_EQ(Saved("Given").GetStyle(), 11);
}

} // namespace
} // namespace ov
