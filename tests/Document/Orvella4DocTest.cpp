// The score document through the score template of the started program,
// offscreen: new, save, close, open, the modified flag, failed saves, open
// by extension, the save proposal, the first window and a MIDI file
// converted into a new score.

#include "Document/Orvella4Doc.h"

#include "ApplicationProperties.h"
#include "Dialogs/Templates/NewEmfDlg.h"
#include "Document/Orvella4DocSeams.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/MidiFileTestSupport.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Document/DocManager.h"
#include "Mac/MacMFC/Document/DocTemplate.h"
#include "Mac/MacMFC/Document/View.h"
#include "Mac/MacMFC/Threads/AppFlags.h"
#include "Orvella4.h"
#include "QtKit/GlobalEventFilter.h"
#include "Resources/NotationFont.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Parts/NewScoreParams.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Parts/SystemTemplateList.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"
#include "UI/EmfFrm.h"
#include "UI/Frames/MainFrame.h"
#include "UI/ScoreView/Orvella4View.h"

#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "NewScoreDialogAnswer.h"
#include "Score/ScoreTestSupport.h"
#include "StartupOffers.h"
#include "UI/Progress/InlineProgress.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>

#include <string>
#include <vector>

namespace ov {
namespace {

// Runs the started application itself: the fixture builds a fresh document manager for each case,
// and the cases then make, save and reopen documents in a temporary folder through the templates'
// own commands. A call that opens a modal dialog returns only after the dialog closes, so its
// answer is installed beforehand, by a ModalDriver with scripted callbacks or by MessageBoxes. The
// application object, its settings and its flag word outlive a case, which is why several cases
// put back what they change. Results are read from the document, from its undo history and from
// the bytes on disk.
COrvella4App& ProgramApp()
{
    return *static_cast<COrvella4App*>(AfxGetApp());
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// Opening with WriteOnly alone truncates, so an existing file is replaced. The QFile closes as it
// goes out of scope, which puts the bytes on disk before the caller opens the path. The assertion
// returns from this helper only; the calling case runs on.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Closes every message box it meets with OK (or No), keeping the texts.
class MessageBoxes {
public:
    // The watch holds a callback that captures this, so the object has to stay where it was made
    // for as long as the watch lives.
    MessageBoxes()
        : m_watch(
            [this](QWidget* top) {
                auto* box = qobject_cast<QMessageBox*>(top);
                // Only message boxes are recorded, so an empty list says nothing about other
                // dialogs that may have come up.
                if (box == nullptr)
                    return;
                texts.push_back(box->text());
                // A box without an OK button is a question, and it is answered with No.
                box->done(box->button(QMessageBox::Ok) != nullptr ? QMessageBox::Ok : QMessageBox::No);
            },
            &test::CloseModal)
    {
    }

    // Declared before the watch, so the vector exists before the first callback can run and is
    // destroyed only after the watch is gone.
    std::vector<QString> texts;

private:
    test::ModalStackWatch m_watch;
};

// The started program with its six templates and no document; every case
// ends with the documents closed and a fresh document manager.
class Orvella4DocTest : public testing::Test {
protected:
    // The order counts: the old manager goes first, InitApplication then starts from a null
    // pointer, and the start-up offers are off before InitInstance runs. A fatal failure here
    // makes the test framework skip the body of the case.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // A case whose event loop ended has run ExitInstance, after which the
        // application runs no task events (the progress dialog's timer
        // among them): this filter runs them.
        QCoreApplication::instance()->installEventFilter(&m_tasks);
        // The application object lives through the whole program, so a manager left from the
        // program's start would otherwise still be in place.
        delete ProgramApp().m_pDocManager;
        ProgramApp().m_pDocManager = nullptr;
        ASSERT_TRUE(ProgramApp().InitApplication());
        test::SwitchOffStartupOffers(ProgramApp());
        ASSERT_TRUE(ProgramApp().InitInstance());
        // Points the remembered folder at this case's temporary one, so that a proposal built from
        // the setting stays inside it.
        ProgramApp().SetString(kSettingLastScoreFolder, CString(m_dir.path()));
    }
    // Takes things down in dependency order: the documents close while their manager and the main
    // window still exist, then the window goes, then the manager. The filter comes off before the
    // fixture's member is destroyed.
    void TearDown() override
    {
        ProgramApp().CloseAllDocuments(TRUE);
        // The cast gives null when there is no main frame, and deleting null does nothing.
        delete dynamic_cast<CMainFrame*>(AfxGetMainWnd());
        delete ProgramApp().m_pDocManager;
        ProgramApp().m_pDocManager = nullptr;
        QCoreApplication::instance()->removeEventFilter(&m_tasks);
    }

    // Looked up at each call rather than kept, because every case has its own document manager and
    // so its own templates.
    CDocTemplate* ScoreTemplate() { return ProgramApp().GetTemplate(1); }
    QString PathOf(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    // The File > New command returns nothing, so the result is read back from the template's list.
    // If the command made no document, this gives null, or the last document that was already
    // open.
    COrvella4Doc* NewDocument()
    {
        ProgramApp().OnFileNew();
        return NewestDocument();
    }

    // The document the score template made last.
    COrvella4Doc* NewestDocument()
    {
        CDocument* document = nullptr;
        // GetNextDoc moves the position on by itself, so the loop has no step of its own. With no
        // open document the body never runs and the result is null.
        for (POSITION position = ScoreTemplate()->GetFirstDocPosition(); position != nullptr;)
            document = ScoreTemplate()->GetNextDoc(position);
        return dynamic_cast<COrvella4Doc*>(document);
    }

    // Counts the documents of the score template only; one made by the MIDI template does not show
    // up here.
    int OpenDocumentCount()
    {
        int count = 0;
        for (POSITION position = ScoreTemplate()->GetFirstDocPosition(); position != nullptr;) {
            if (ScoreTemplate()->GetNextDoc(position) != nullptr)
                ++count;
        }
        return count;
    }

    // One recorded edit: the score's default tempo.
    static void Edit(COrvella4Doc& document, int beatsPerMinute)
    {
        // The change goes through the document's recorder, which is what lets the cases undo it
        // and watch the modified flag follow.
        document.GetScore()->ChangeDefaultTempo(*document.GetRecorder(), 4, 0, beatsPerMinute);
    }

    // Installed in SetUp and removed in TearDown, so the member outlives its time as a filter.
    GlobalEventFilter m_tasks;
    // The folder and the files in it are removed when the fixture is destroyed, which is after
    // TearDown has closed the documents.
    QTemporaryDir m_dir;
};

// Walks one file through its whole life. The first half compares bytes across a close and reopen;
// the second half moves back and forth over the saved point and checks the modified flag at each
// step.
TEST_F(Orvella4DocTest, NewScoreSavedClosedOpenedAndSavedAgainKeepsItsBytes)
{
    COrvella4Doc* document = NewDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_NE(document->GetScore(), nullptr);
    EXPECT_EQ(document->GetScore()->GetPartCount(), 1);
    EXPECT_TRUE(document->OwnsScore());
    EXPECT_FALSE(document->IsModified());
    EXPECT_TRUE(document->IsReady());
    EXPECT_GT(document->GetIdCounter(), 0) << "the new score's objects took their ids from the document";
    EXPECT_EQ(document->GetInt(COrvella4Doc::kValueLastMeasureNumbers), 2);

    const QString path = PathOf("x.enf");
    ASSERT_TRUE(document->SaveAs(path.toUtf8().constData(), COrvella4Doc::kSaveEnf, false));
    EXPECT_FALSE(document->IsModified());
    EXPECT_TRUE(document->IsReady());
    EXPECT_EQ(document->GetPathName().ToQString(), path);
    EXPECT_EQ(ProgramApp().GetString(kSettingLastScoreFile).ToQString(), path);
    // The setting comes back with a trailing slash, which the folder given in SetUp did not have.
    EXPECT_EQ(ProgramApp().GetString(kSettingLastScoreFolder).ToQString(), m_dir.path() + "/");
    const QByteArray saved = ReadFile(path);
    ASSERT_GT(saved.size(), 8);
    document->OnCloseDocument();
    EXPECT_EQ(OpenDocumentCount(), 0);

    auto* opened = dynamic_cast<COrvella4Doc*>(ScoreTemplate()->OpenDocumentFile(path.toUtf8().constData()));
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(opened->IsModified());
    EXPECT_TRUE(opened->IsReady());
    ASSERT_NE(opened->GetScore(), nullptr);
    EXPECT_EQ(opened->GetScore()->GetPartCount(), 1);
    // With the file gone, equal bytes can only come from the save that follows, not from the
    // earlier one.
    QFile::remove(path);
    opened->OnFileSave();
    EXPECT_EQ(ReadFile(path), saved) << "opened and saved again, byte for byte";
    EXPECT_FALSE(opened->IsModified());

    // The flag follows the distance to the saved point and not the mere fact of an edit: edit sets
    // it, undo clears it, redo sets it again. The save then moves the saved point to after the
    // edit, so the same undo that cleared the flag before now sets it.
    Edit(*opened, 90);
    EXPECT_TRUE(opened->IsModified()) << "an edit";
    opened->GetHistory().Undo();
    EXPECT_FALSE(opened->IsModified()) << "undone to the saved point";
    opened->GetHistory().Redo();
    EXPECT_TRUE(opened->IsModified());
    opened->OnFileSave();
    EXPECT_FALSE(opened->IsModified()) << "saved";
    opened->GetHistory().Undo();
    EXPECT_TRUE(opened->IsModified()) << "undone past the saved point";
}

// An export must differ from a save in one way that matters: the document does not take over the
// exported file's path. The case also checks that a failed export leaves an earlier one untouched.
TEST_F(Orvella4DocTest, SaveAsMusicXmlWritesTheChosenFileAndKeepsTheDocument)
{
    COrvella4Doc* document = NewDocument();
    ASSERT_NE(document, nullptr);
    const QString path = PathOf("song.xml");
    ASSERT_TRUE(document->SaveAs(path.toUtf8().constData(), COrvella4Doc::kSaveMusicXml, false));
    const QByteArray written = ReadFile(path);
    EXPECT_TRUE(written.startsWith("<?xml")) << written.left(64).constData();
    EXPECT_TRUE(written.contains("<score-partwise"));
    EXPECT_TRUE(document->IsReady());
    EXPECT_TRUE(document->GetPathName().IsEmpty()) << "an export leaves the document's own file alone";

    // Uses the file just written as if it were a folder, so the path can never be created.
    const QString impossible = PathOf("song.xml/inside.xml");
    EXPECT_FALSE(document->SaveAs(impossible.toUtf8().constData(), COrvella4Doc::kSaveMusicXml, false));
    EXPECT_EQ(ReadFile(path), written);
}

// Saving a score's performance as a MIDI file asks whether to leave the
// articulations out, offering the remembered answer; the answer is kept and
// a ticked check box stops the question.
TEST_F(Orvella4DocTest, SavingAScoreAsMidiAsksAboutArticulationsAndRemembersTheAnswer)
{
    COrvella4Doc* document = NewDocument();
    ASSERT_NE(document, nullptr);
    IPropertiesOwner* settings = GetAppPropertiesOwner();
    ASSERT_NE(settings, nullptr);
    // The settings outlive the case, so both are set to known values here and put back at the end.
    // The value 1 is the one that makes the second button the default.
    settings->SetOptionInt(kOptionMidiWritingFormat, 1);
    settings->SetOptionBool(kOptionAskMidiWritingFormat, true);
    const QString path = PathOf("performance.mid");

    // These are filled in by the callback and read after each save, when the dialog is already
    // gone.
    int shown = 0;
    QString first;
    bool secondIsDefault = false;
    // Reads the button text and the default before it clicks, because the click ends the dialog.
    // Taking OK stores 0 as the remembered answer, and the tick, when set, turns the question off
    // for later saves.
    const auto answer = [&](QWidget* modal, bool tick) {
        ++shown;
        auto* buttons = modal->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        first = buttons->button(QDialogButtonBox::Ok)->text();
        secondIsDefault = buttons->button(QDialogButtonBox::Cancel)->isDefault();
        modal->findChild<QCheckBox*>(QStringLiteral("checkBox1"))->setChecked(tick);
        buttons->button(QDialogButtonBox::Ok)->click();
    };
    {
        // The driver lives for one save only, so each block has its own scripted answer and the
        // running count shows whether it was used.
        test::ModalDriver driver({ [&](QWidget* modal) { answer(modal, false); } });
        ASSERT_TRUE(document->SaveAs(path.toUtf8().constData(), COrvella4Doc::kSaveMidiFormat1, false));
    }
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(first.startsWith(QStringLiteral("Remove Articulations"))) << first.toStdString();
    EXPECT_TRUE(secondIsDefault) << "the remembered answer was to leave them";
    EXPECT_EQ(settings->GetOptionInt(kOptionMidiWritingFormat), 0);
    EXPECT_TRUE(ReadFile(path).startsWith("MThd"));

    {
        // The first answer stored 0, so this time the second button is no longer the default. The
        // tick set here is what the third save depends on.
        test::ModalDriver driver({ [&](QWidget* modal) { answer(modal, true); } });
        ASSERT_TRUE(document->SaveAs(path.toUtf8().constData(), COrvella4Doc::kSaveMidiFormat0, false));
    }
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(secondIsDefault);
    EXPECT_FALSE(settings->GetOptionBool(kOptionAskMidiWritingFormat));

    {
        // An answer is ready although none should be needed: if the dialog did appear, it would be
        // closed and the count would rise to 3 instead of the case hanging.
        test::ModalDriver driver({ [&](QWidget* modal) { answer(modal, false); } });
        ASSERT_TRUE(document->SaveAs(path.toUtf8().constData(), COrvella4Doc::kSaveMidiFormat1, false));
    }
    EXPECT_EQ(shown, 2) << "no question once the check box was ticked";
    // Puts back the values set at the top, so the question is asked again for whatever runs later
    // in the same program.
    settings->SetOptionInt(kOptionMidiWritingFormat, 1);
    settings->SetOptionBool(kOptionAskMidiWritingFormat, true);
}

// Tries the same impossible path through both SaveAs and OnSaveDocument. Neither may change the
// document's path, its modified flag, the good file or the file standing in the way.
TEST_F(Orvella4DocTest, SaveIntoAFolderThatIsAFileFailsOnceAndKeepsEverything)
{
    COrvella4Doc* document = NewDocument();
    ASSERT_NE(document, nullptr);
    const QString good = PathOf("good.enf");
    ASSERT_TRUE(document->SaveAs(good.toUtf8().constData(), COrvella4Doc::kSaveEnf, false));
    const QByteArray before = ReadFile(good);
    const QString blocker = PathOf("blocker");
    // A regular file cannot hold other files, so a path below it fails whatever the user's rights
    // are, which a read-only folder would not guarantee.
    WriteFile(blocker, "a regular file");
    // The edit makes the document modified before the failure, so the later check shows that a
    // failed save does not mark it as saved.
    Edit(*document, 72);
    ASSERT_TRUE(document->IsModified());

    const QString impossible = blocker + "/x.enf";
    // Made after the successful save, so the list holds only what the two failed ones show.
    MessageBoxes boxes;
    EXPECT_FALSE(document->SaveAs(impossible.toUtf8().constData(), COrvella4Doc::kSaveEnf, false));
    EXPECT_FALSE(document->OnSaveDocument(impossible.toUtf8().constData()));
    ASSERT_EQ(boxes.texts.size(), 2u) << "one error a failed save";
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("could not be saved"))) << boxes.texts[0].toStdString();
    EXPECT_TRUE(document->IsModified());
    EXPECT_TRUE(document->IsReady());
    EXPECT_EQ(document->GetPathName().ToQString(), good) << "the document keeps its file";
    EXPECT_EQ(ReadFile(good), before);
    EXPECT_EQ(ReadFile(blocker), QByteArray("a regular file"));
}

// The first half loads a record built by hand with values a new document would not have. The
// second half saves and reopens a real score and checks that ids handed out afterwards do not
// collide with the loaded ones.
TEST_F(Orvella4DocTest, ALoadGivesTheDocumentItsCounterSettingsAndDrumInstrument)
{
    test::ScoreRecordFields fields;
    // The entry carries the key, the type letter 'i' and the value 7. A new document answers 2 for
    // this key, so a load that dropped the settings could not pass.
    fields.settings = test::ByteBuilder().U32(0).U32(COrvella4Doc::kValueLastMeasureNumbers).U8('i').U32(7).U32(0).Get();
    fields.drumPan = 20;
    fields.drumVolume = 90;
    const std::vector<BYTE> bytes = fields.File().Get();
    const QString path = PathOf("fields.enf");
    WriteFile(path, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));

    auto* opened = dynamic_cast<COrvella4Doc*>(ScoreTemplate()->OpenDocumentFile(path.toUtf8().constData()));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetInt(COrvella4Doc::kValueLastMeasureNumbers), 7) << "the settings travel with the file";
    ASSERT_NE(opened->GetInstrumentList(), nullptr);
    // The pan and volume come from the drum fields set above, so the loader must have handed them
    // to this document's own instrument list.
    CMidiInstrument* drums = opened->GetInstrumentList()->GetPercussionInstrument();
    EXPECT_EQ(drums->GetPan(), 20);
    EXPECT_EQ(drums->GetVolume(), 90);
    opened->OnCloseDocument();

    COrvella4Doc* document = NewDocument();
    ASSERT_NE(document, nullptr);
    const QString saved = PathOf("saved.enf");
    ASSERT_TRUE(document->SaveAs(saved.toUtf8().constData(), COrvella4Doc::kSaveEnf, false));
    document->OnCloseDocument();
    opened = dynamic_cast<COrvella4Doc*>(ScoreTemplate()->OpenDocumentFile(saved.toUtf8().constData()));
    ASSERT_NE(opened, nullptr);
    const CPart* part = opened->GetScore()->GetPart(0);
    ASSERT_NE(part, nullptr);
    EXPECT_GE(opened->GetIdCounter(), static_cast<LONG>(part->GetId())) << "new ids follow the loaded ones";
    // The part's id came from the file. If the counter had restarted, the next new object could
    // share an id with one already in the score.
    EXPECT_GT(opened->GetRecorder()->NewId(), part->GetId());
}

// A load cancelled from its progress dialog opens nothing, says nothing and
// leaves the last-file setting alone. The score is long enough that the
// parse is still running when the dialog's Cancel is pressed.
TEST_F(Orvella4DocTest, ALoadCancelledFromItsProgressDialogOpensNothingAndSaysNothing)
{
    CNewScoreParams params;
    params.staffCount = 2;
    params.lineCount = 256;
    CScore score;
    // The score is built with no document behind it, so nothing is open in the template when the
    // load starts and the count of 0 below is meaningful.
    ASSERT_TRUE(score.CreateFromParams(nullptr, params, std::vector<SNewStaffSetup>(2), CPageTemplateList()));
    const QString path = PathOf("long.enf");
    CENFWriter writer(path.toUtf8().constData());
    ASSERT_TRUE(score.Save(writer, false) && writer.SaveToFile());
    // A value no real load would write, so any change to the setting shows.
    ProgramApp().SetString(kSettingLastScoreFile, "before");

    bool cancelPressed = false;
    QString message;
    // Two answers in order: the first presses Cancel in the progress dialog, the second would take
    // a message box. The second is expected to stay unused, so the case checks the empty text and
    // does not ask the driver whether it finished.
    test::ModalDriver driver({
        [&cancelPressed](QWidget* modal) {
            auto* buttons = modal->findChild<QDialogButtonBox*>();
            // This assertion leaves the callback, not the case; the press is then never noted and
            // the check after the load fails.
            ASSERT_NE(buttons, nullptr) << "the progress dialog comes first";
            buttons->button(QDialogButtonBox::Cancel)->click();
            cancelPressed = true;
        },
        test::AnswerMessageBox(&message),
    });
    CDocument* document = ScoreTemplate()->OpenDocumentFile(path.toUtf8().constData());
    EXPECT_TRUE(cancelPressed);
    EXPECT_EQ(document, nullptr);
    EXPECT_EQ(OpenDocumentCount(), 0);
    EXPECT_TRUE(message.isEmpty()) << "a cancel is no corruption: " << message.toStdString();
    EXPECT_EQ(ProgramApp().GetString(kSettingLastScoreFile).ToStdString(), "before");
}

// One part of one measure holding a whole note.
const QByteArray kSmallMusicXml(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<score-partwise version=\"3.1\">\n"
    "<part-list><score-part id=\"P1\"><part-name>Flute</part-name></score-part></part-list>\n"
    "<part id=\"P1\"><measure number=\"1\">\n"
    "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
    "<clef><sign>G</sign><line>2</line></clef></attributes>\n"
    "<note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><type>whole</type></note>\n"
    "</measure></part>\n"
    "</score-partwise>\n");

// One row of the table: the file is written under this name with these contents and then opened
// through the score template.
struct OpenCase {
    const char* name;
    QByteArray contents;
    bool opens;
    // The message shown: empty for none, "*" for any.
    const char* message;
};

// Each row writes a file, opens it, and checks three things together: whether a document came
// back, how many are open, and what was said. The same valid score bytes appear under good and
// unknown names, so those rows differ in the name alone.
TEST_F(Orvella4DocTest, FilesOpenByTheExtensionOfTheirName)
{
    COrvella4Doc* source = NewDocument();
    ASSERT_NE(source, nullptr);
    const QString scorePath = PathOf("score.enf");
    ASSERT_TRUE(source->SaveAs(scorePath.toUtf8().constData(), COrvella4Doc::kSaveEnf, false));
    const QByteArray score = ReadFile(scorePath);
    source->OnCloseDocument();
    // The folder has to exist before the row that writes into it. Its dot belongs to the folder,
    // so "readme" still counts as a name without an extension.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("dir.v2"));

    // The MIDI rows give their lengths because they contain zero bytes, at which a plain string
    // would end. The positions in the messages are hexadecimal: "Song.MID" stops after its 14-byte
    // header, so the missing track is at E, and in "riff.rmi" the wrong chunk follows 4 + 4 + 4
    // bytes, at C. Unknown extensions fail without a message, while damaged contents bring exactly
    // one.
    const OpenCase cases[] = {
        { "Upper.ENF", score, true, "" },
        { "Song.MID", QByteArray("MThd\0\0\0\6\0\0\0\1\0\x60", 14), false, "Wrong MIDI track header at position E" },
        { "tune.midi", QByteArray("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\4\0\xFF\x2F\0", 26), true, "" },
        { "riff.rmi", QByteArray("RIFF\0\0\0\0RMIDLIST", 16), false, "Error while opening MIDI file at position C" },
        { "song.mi", score, false, "" },
        { "nodot", score, false, "" },
        { "dir.v2/readme", score, false, "" },
        { "garbage.enf", QByteArray("this is no score file at all"), false, "File corrupted" },
        { "empty.enf", QByteArray(), false, "File corrupted" },
        { "song.xml", kSmallMusicXml, true, "" },
        { "Song.XML", QByteArray("<score-partwise><part-list>"), false, "*" },
    };
    for (const OpenCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        const QString path = PathOf(entry.name);
        WriteFile(path, entry.contents);
        // A new list for each row, so no text carries over from the row before.
        MessageBoxes boxes;
        CDocument* document = ScoreTemplate()->OpenDocumentFile(path.toUtf8().constData());
        EXPECT_EQ(document != nullptr, entry.opens);
        EXPECT_EQ(OpenDocumentCount(), entry.opens ? 1 : 0) << "a failed open leaves no document";
        if (*entry.message == '\0') {
            EXPECT_TRUE(boxes.texts.empty());
        } else {
            // A wrong count ends the whole case here, which also protects the index below.
            ASSERT_EQ(boxes.texts.size(), 1u);
            if (std::string(entry.message) != "*")
                EXPECT_EQ(boxes.texts[0].toStdString(), entry.message);
            else
                EXPECT_FALSE(boxes.texts[0].isEmpty());
        }
        // Closing what opened lets the next row expect a count of 0 or 1 from a clean start.
        if (document != nullptr)
            document->OnCloseDocument();
    }
}

// The document hangs on a different template from the score cases, so NewDocument and
// OpenDocumentCount are of no use and the template's list is read directly.
TEST_F(Orvella4DocTest, NewMidiMakesAMidiOnlyDocumentOfOnePartWithATrackAfterTheFirstAndOneSystem)
{
    ProgramApp().OnFileNewMidi();
    CDocTemplate* midiTemplate = ProgramApp().GetTemplate(0x2);
    ASSERT_NE(midiTemplate, nullptr);
    POSITION position = midiTemplate->GetFirstDocPosition();
    auto* document = position != nullptr ? dynamic_cast<COrvella4Doc*>(midiTemplate->GetNextDoc(position)) : nullptr;
    ASSERT_NE(document, nullptr);
    // Without a score, the MIDI model is the document's only music.
    EXPECT_EQ(document->GetScore(), nullptr);
    CMidi* model = document->GetMidiModel();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->GetPartCount(), 1);
    const CMidiPart* part = model->GetPart(0);
    EXPECT_EQ(part->GetTrackCount(), 2);
    EXPECT_EQ(part->GetSystemCount(), 1);
    // The flag word belongs to the application, so a bit left on would still be there for the next
    // document made.
    EXPECT_EQ(ProgramApp().m_dwAppFlags & kAppFlagMidiOnlyDocument, 0u);
}

// No dialog type is chosen here, so the result depends on the type remembered in the settings;
// cases that change that type have to restore it.
TEST_F(Orvella4DocTest, FileNewMakesTheSoloPartUntitledWithAMidiModel)
{
    COrvella4Doc* document = NewDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_NE(document->GetMidiModel(), nullptr);
    ASSERT_NE(document->GetScore(), nullptr);
    EXPECT_EQ(document->GetScore()->GetTitle(), "Untitled");
    const CSystemManager* grid = document->GetScore()->GetPart(0)->GetSystemManager();
    EXPECT_EQ(grid->GetStaffCount(), 1) << "the solo part's template";
    EXPECT_EQ(grid->GetSystemCount(), 76);
}

// File > New through the New score dialog with Piano, then Insert part
// below from the score pane: one undo step, which gives back the new score
// byte for byte.
TEST_F(Orvella4DocTest, InsertPartBelowANewPianoScoreIsOneStepThatUndoTakesBackByteForByte)
{
    // The dialog remembers the type chosen; the later cases open with the
    // type they had.
    struct LastTypeKept {
        // The reference must be declared before the type, because the type's initializer reads
        // through it. The destructor writes the old type back on every way out, a failed assertion
        // included.
        IPropertiesOwner& settings;
        int type = settings.GetInt(CNewEmfDlg::kLastSystemTypeValue);
        ~LastTypeKept() { settings.SetInt(CNewEmfDlg::kLastSystemTypeValue, type); }
    };
    // Checked first, because the next line dereferences the pointer.
    ASSERT_NE(GetAppPropertiesOwner(), nullptr);
    const LastTypeKept kept{ *GetAppPropertiesOwner() };
    // File > New's dialog, answered with OK, opens with the type remembered.
    const int piano = CSystemTemplateList().Find("IDR_ST_SYSTEM_PIANO");
    ASSERT_GE(piano, 0);
    GetAppPropertiesOwner()->SetInt(CNewEmfDlg::kLastSystemTypeValue, piano);
    COrvella4Doc* document = NewDocument();
    ASSERT_NE(document, nullptr);
    CScore* score = document->GetScore();
    ASSERT_NE(score, nullptr);
    ASSERT_EQ(score->GetPartCount(), 1);
    EXPECT_EQ(score->GetPart(0)->GetSystemManager()->GetStaffCount(), 2) << "the piano type";
    // Taken after the new score is complete and before the insertion, as the state that the undo
    // must reproduce exactly.
    const std::vector<BYTE> before = test::SavedScoreBytes(*score);
    const int undoSteps = document->GetHistory().GetUndoCount();

    COrvella4View* view = nullptr;
    // The document has more than one view and not all need a score context. The loop keeps the
    // last pane that has one, as the insertion is called on that context.
    for (POSITION position = document->GetFirstViewPosition(); position != nullptr;) {
        auto* pane = dynamic_cast<COrvella4View*>(document->GetNextView(position));
        if (pane != nullptr && pane->GetContext() != nullptr)
            view = pane;
    }
    ASSERT_NE(view, nullptr);
    QString partTitle;
    {
        // Switches off the standing answer to the New score dialog for this block, so that the
        // driver below meets the dialog and can choose the type itself.
        const test::NewScoreDialogAnswer::ScopedOff driven;
        test::ModalDriver newPart({ [&partTitle](QWidget* modal) {
            auto* types = modal->findChild<QComboBox*>("systemTypeComboBox");
            ASSERT_NE(types, nullptr);
            // Looks the entry up by its text, so the case does not depend on the order of the
            // list.
            const int pianoItem = types->findText("Piano");
            ASSERT_GE(pianoItem, 0) << "a part may be a piano";
            types->setCurrentIndex(pianoItem);
            auto* title = modal->findChild<QLineEdit*>("titleLineEdit");
            ASSERT_NE(title, nullptr);
            // Read before the click, while the dialog still exists, and before anything could
            // change what was offered.
            partTitle = title->text();
            modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        } });
        view->GetContext()->InsertPartBelow();
        // Together these show that the scripted answer was used and that no further dialog was
        // left waiting.
        EXPECT_TRUE(newPart.Finished());
        EXPECT_FALSE(newPart.Stalled());
    }
    EXPECT_EQ(partTitle.toStdString(), score->GetTitle().ToStdString()) << "the part keeps the score's title";
    ASSERT_EQ(score->GetPartCount(), 2);
    EXPECT_EQ(score->GetPart(1)->GetSystemManager()->GetStaffCount(), 2);
    // Two steps here would mean that a single undo leaves half an insertion behind.
    EXPECT_EQ(document->GetHistory().GetUndoCount(), undoSteps + 1) << "one step";
    EXPECT_TRUE(document->IsModified());

    // One undo has to bring back the part count, the saved bytes and the unmodified state all at
    // once.
    document->GetHistory().Undo();
    EXPECT_EQ(score->GetPartCount(), 1);
    EXPECT_EQ(test::SavedScoreBytes(*score), before);
    EXPECT_FALSE(document->IsModified());
}

// The drum type is requested through an application flag set just before File > New. The flag must
// be gone afterwards, or the next new score would be a drum score too.
TEST_F(Orvella4DocTest, ANewDrumScoreIsTheDrumTypeWithoutADialog)
{
    ProgramApp().m_dwAppFlags |= kAppFlagScoreDrumTrack;
    COrvella4Doc* document = NewDocument();
    EXPECT_EQ(ProgramApp().m_dwAppFlags & kAppFlagScoreDrumTrack, 0u);
    ASSERT_NE(document, nullptr);
    ASSERT_NE(document->GetScore(), nullptr);
    const CSystemManager* grid = document->GetScore()->GetPart(0)->GetSystemManager();
    ASSERT_EQ(grid->GetStaffCount(), 1);
    EXPECT_TRUE(grid->GetStaff(0)->IsPercussion());
    EXPECT_NE(grid->GetStaff(0)->GetMeasure(0)->FindChunkByKind(MakeKind("text")), nullptr) << "the instructions";
    EXPECT_NE(document->GetMidiModel(), nullptr);
    EXPECT_FALSE(document->IsModified());
}

// One row: the document's path and title, the extension asked for and the remembered folder go in,
// and the proposed name comes out.
struct DefaultNameCase {
    const char* path;
    const char* extension;
    const char* title;
    const char* folder;
    const char* expected;
};

// With a path, the proposal is that path without the extension of its last component, and the
// title and folder play no part. Without a path, the folder is joined to the title, or to
// "Unnamed.enf" if the title is empty.
TEST_F(Orvella4DocTest, TheSaveProposalCutsTheExtensionOfTheFileNameOnly)
{
    COrvella4Doc* document = NewDocument();
    ASSERT_NE(document, nullptr);
    // The second row cuts ".enf" although "xml" was asked for, giving "/a/b.c": the file's own
    // extension goes, whatever it is. The third keeps "/a/dir.v2/readme" whole, since its only dot
    // is in the folder. A folder that ends in a slash does not get a second one, and the dot in
    // "Op. 2" stays because a title has no extension.
    const DefaultNameCase cases[] = {
        { "/a/b.enf", "enf", "", "/docs", "/a/b" },
        { "/a/b.c.enf", "xml", "", "/docs", "/a/b.c" },
        { "/a/dir.v2/readme", "enf", "", "/docs", "/a/dir.v2/readme" },
        { "", "enf", "Sonata", "/docs", "/docs/Sonata" },
        { "", "enf", "", "/docs/", "/docs/Unnamed.enf" },
        { "", "xml", "", "/docs", "/docs/Unnamed.enf" },
        { "", "enf", "Op. 2", "/my.music", "/my.music/Op. 2" },
    };
    for (const DefaultNameCase& entry : cases) {
        SCOPED_TRACE(entry.path);
        // Title and folder are set anew in every round, because the same document serves all rows.
        document->GetScore()->SetTitleAndComposer(entry.title, "");
        ProgramApp().SetString(kSettingLastScoreFolder, entry.folder);
        EXPECT_EQ(document->GetDefaultFileName(entry.path, entry.extension).ToStdString(), entry.expected);
    }
}

struct SaveAsNameCase {
    const char* path;  // the document's, as recognition names it after its pages
    const char* saved; // the file Save As writes when its proposal is taken
};

// Cutting and adding the extension must not eat into the name: "chorale.5-1.enf" is proposed and
// written as itself, not as "chorale.enf". A name without an extension gets ".enf", and "tune.xml"
// is saved as "tune.enf".
TEST_F(Orvella4DocTest, SaveAsTakenAsProposedKeepsEveryDotOfTheNameBeforeItsExtension)
{
    COrvella4Doc* document = NewDocument();
    ASSERT_NE(document, nullptr);
    const SaveAsNameCase cases[] = {
        { "chorale.5-1.enf", "chorale.5-1.enf" },
        { "chorale.enf", "chorale.enf" },
        { "op.12.no.3.enf", "op.12.no.3.enf" },
        { "song", "song.enf" },
        { "tune.xml", "tune.enf" },
    };
    for (const SaveAsNameCase& entry : cases) {
        SCOPED_TRACE(entry.path);
        // Gives the document a path without writing a file, so the file found at the end was made
        // by Save As. FALSE keeps the name out of the recent files list.
        document->SetPathName(PathOf(entry.path).toUtf8().constData(), FALSE);
        QString shown;
        test::ModalDriver driver({ [&shown](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // This is the object name Qt gives the name field of its own file dialog; a native
            // dialog has no such child.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            shown = name->text();
            // QFileDialog declares accept as protected, so it is called through QDialog, where it
            // is public. The call is virtual and still runs the file dialog's own version.
            static_cast<QDialog*>(dialog)->accept();
        } });
        document->OnFileSaveAs();
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(document->GetPathName().ToStdString(), PathOf(entry.saved).toStdString())
            << "the dialog showed " << shown.toStdString();
        EXPECT_TRUE(QFile::exists(PathOf(entry.saved)));
    }
}

// Checks real pixels, not the score model: the pane is painted offscreen and the image is searched
// for staff lines.
TEST_F(Orvella4DocTest, TheFirstWindowShowsTheStaffLinesOfTheNewScore)
{
    ASSERT_TRUE(RegisterNotationFont());
    COrvella4Doc* document = NewDocument();
    ASSERT_NE(document, nullptr);
    // The window's two panes: the image pane (index 0) and the score pane.
    std::vector<COrvella4View*> views;
    // A view of another class enters the list as null, so the list's size is the number of all
    // views.
    for (POSITION position = document->GetFirstViewPosition(); position != nullptr;)
        views.push_back(dynamic_cast<COrvella4View*>(document->GetNextView(position)));
    ASSERT_EQ(views.size(), 2U);
    // Chooses by pane index, because the order in which the document lists its views is not relied
    // on.
    COrvella4View* view = views[0]->GetPaneIndex() == 1 ? views[0] : views[1];
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetPaneIndex(), 1);
    EXPECT_NE(dynamic_cast<CEMFFrame*>(view->GetParentFrame()), nullptr);

    auto* area = qobject_cast<QAbstractScrollArea*>(view->GetSafeHwnd());
    ASSERT_NE(area, nullptr);
    // Lets pending layout and paint events run before the picture is taken.
    QCoreApplication::processEvents();
    const QImage image = area->viewport()->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // A staff line: a row of the page with a long run of dark pixels.
    int lineRows = 0;
    // A pixel is dark below gray 128, and a row counts when more than a third of its pixels are
    // dark: in an image 900 wide that takes at least 301. Note heads and text do not fill a row
    // that far. A line thicker than one pixel counts more than once, so the check asks for at
    // least 5.
    for (int y = 0; y < image.height(); ++y) {
        int dark = 0;
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        lineRows += dark > image.width() / 3 ? 1 : 0;
    }
    EXPECT_GE(lineRows, 5) << "the five lines of the first staff";
}

// Runs the conversion by its interface instead of its dialog, then checks that the result is an
// ordinary score document that saves, closes and opens like any other.
TEST_F(Orvella4DocTest, MidiFileConvertedIntoANewScoreSavesAndOpensAgain)
{
    // One track of a format 0 file: four quarters, then a half note tied
    // over the barline, a quarter and a rest.
    test::ByteBuilder events;
    // A tempo event: 0x07A120 is 500000 microseconds a quarter, which is 120 beats a minute.
    events.U8(0).U8(0xFF).U8(0x51).U8(3).U8(0x07).U8(0xA1).U8(0x20);
    const int pitches[] = { 60, 62, 64, 65 };
    // Each note lasts 480 ticks, one quarter at this file's division, and the next begins where it
    // ends, so the four fill ticks 0 to 1920, a whole measure of four quarters.
    for (int pitch : pitches)
        events.U8(0).U8(0x90).U8(static_cast<unsigned>(pitch)).U8(90).VarLen(480).U8(0x80).U8(static_cast<unsigned>(pitch)).U8(0);
    // Starts at tick 1920 and lasts 1440, so the quarter after it runs from 3360 to 3840 and fills
    // the second measure.
    events.U8(0).U8(0x90).U8(67).U8(90).VarLen(1440).U8(0x80).U8(67).U8(0);
    events.U8(0).U8(0x90).U8(65).U8(90).VarLen(480).U8(0x80).U8(65).U8(0);
    // The track ends at tick 4320, one quarter into a third measure, which is why the converted
    // score has three.
    events.VarLen(480).U8(0xFF).U8(0x2F).U8(0);
    const QString midiPath = PathOf("tune.mid");
    const std::vector<BYTE> bytes = test::MidiFile(0, 480, { test::TrackChunk(events) });
    WriteFile(midiPath, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
    auto* midiDocument = dynamic_cast<COrvella4Doc*>(ScoreTemplate()->OpenDocumentFile(midiPath.toUtf8().constData()));
    ASSERT_NE(midiDocument, nullptr);
    CMidi* model = midiDocument->GetMidiModel();
    ASSERT_NE(model, nullptr);

    IDocMidiConversion& conversion = GetDocMidiConversion();
    // The steps depend on this order: the tracks are prepared, the conversion begins with its
    // settings, the new document is made from it, and only then does it end.
    conversion.PrepareTracks(*model, true);
    SMidiConversionSettings settings;
    ASSERT_TRUE(conversion.BeginConversion(*model, settings));
    DWORD& flags = ProgramApp().m_dwAppFlags;
    // The flag is on only around the creation of the document, so that this one is filled from the
    // conversion and later ones are not.
    flags |= kAppFlagConvertMidiIntoNewDocument;
    conversion.NewDocument();
    flags &= ~kAppFlagConvertMidiIntoNewDocument;
    conversion.EndConversion();
    // The MIDI document stays open beside the converted one, and the newest is last in the
    // template's list.
    ASSERT_EQ(OpenDocumentCount(), 2);
    COrvella4Doc* converted = NewestDocument();
    ASSERT_NE(converted, midiDocument);
    ASSERT_NE(converted->GetScore(), nullptr);
    ASSERT_EQ(converted->GetScore()->GetPartCount(), 1);
    const CSystemManager* grid = converted->GetScore()->GetPart(0)->GetSystemManager();
    EXPECT_EQ(grid->GetStaffCount(), 1);
    // Two measures of notes and the one the end of the track opens.
    EXPECT_EQ(grid->GetSystemCount(), 3);
    EXPECT_NE(converted->GetMidiModel(), nullptr) << "the new score has its own MIDI performance";
    EXPECT_FALSE(converted->IsModified());

    // Opening numbers the objects anew: from the first reopened file on the
    // bytes stay.
    QString path = PathOf("tune.enf");
    ASSERT_TRUE(converted->SaveAs(path.toUtf8().constData(), COrvella4Doc::kSaveEnf, false));
    converted->OnCloseDocument();
    // Each round opens the file of the round before: "tune.enf" is saved as "again.enf", and that
    // as "third.enf". Only the last two are compared, since the first reopening may renumber
    // objects.
    std::vector<QByteArray> saves;
    for (const char* name : { "again.enf", "third.enf" }) {
        auto* opened = dynamic_cast<COrvella4Doc*>(ScoreTemplate()->OpenDocumentFile(path.toUtf8().constData()));
        ASSERT_NE(opened, nullptr) << name;
        path = PathOf(name);
        ASSERT_TRUE(opened->SaveAs(path.toUtf8().constData(), COrvella4Doc::kSaveEnf, false));
        saves.push_back(ReadFile(path));
        opened->OnCloseDocument();
    }
    EXPECT_EQ(saves[1], saves[0]) << "opened and saved again, byte for byte";
}

// Every track's events of every part of the model, one line a track.
std::string ModelEvents(const CMidi& model)
{
    std::string text;
    // Goes through the parts and their tracks in model order, so two texts are equal only if the
    // events sit in the same tracks. A track without events still adds its line break.
    for (int part = 0; part < model.GetPartCount(); ++part) {
        for (int track = 0; track < model.GetPart(part)->GetTrackCount(); ++track)
            text += test::TrackEvents(*model.GetPart(part)->GetTrack(track)) + "\n";
    }
    return text;
}

// A format 0 file of two notes on channels 1 and 2, each a little off the
// sixteenth grid.
std::vector<BYTE> TwoChannelFile(int division)
{
    test::ByteBuilder events;
    // With a division of 480, note 60 runs from 0 to 479 and note 48 from 2 to 481, so both last
    // 479 ticks. The general length is division - 1, as the second delta, division - 3, follows a
    // start at 2.
    events.U8(0).U8(0x90).U8(60).U8(90);
    events.VarLen(2).U8(0x91).U8(48).U8(80);
    events.VarLen(static_cast<unsigned>(division - 3)).U8(0x80).U8(60).U8(0);
    events.VarLen(2).U8(0x81).U8(48).U8(0);
    events.VarLen(static_cast<unsigned>(division)).U8(0xFF).U8(0x2F).U8(0);
    return test::MidiFile(0, division, { test::TrackChunk(events) });
}

// The conversion runs its progress task inline: its progress dialog would
// stay up until its first half-second tick, and a driver that finds an
// unexpected modal widget still open after its idle polls closes it, which
// cancels the conversion whenever the worker has not finished by then.
TEST_F(Orvella4DocTest, MidiToEnfQuantisesTheFileAndConvertsItOnOkOnly)
{
    const QString midiPath = PathOf("two.mid");
    const std::vector<BYTE> bytes = TwoChannelFile(480);
    WriteFile(midiPath, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
    auto* midiDocument = dynamic_cast<COrvella4Doc*>(ScoreTemplate()->OpenDocumentFile(midiPath.toUtf8().constData()));
    ASSERT_NE(midiDocument, nullptr);
    CMidi* model = midiDocument->GetMidiModel();
    ASSERT_NE(model, nullptr);
    const std::string before = ModelEvents(*model);
    // The text gives pitch, length and start: 60 for 479 ticks from tick 0. These checks make sure
    // that the file starts off the grid, without which the later comparison would prove nothing.
    ASSERT_NE(before.find("n60+479@0"), std::string::npos) << before;
    ASSERT_NE(before.find("n48+479@2"), std::string::npos) << before;

    // Starts as true, the value the check rejects, so a dialog that never opened is caught as
    // well.
    bool splitOffered = true;
    {
        test::ModalDriver driver({ [&](QWidget* modal) {
            splitOffered = modal->findChild<QCheckBox*>(QStringLiteral("checkBox3"))->isEnabled();
            modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        } });
        midiDocument->OnMidiToScore();
    }
    EXPECT_FALSE(splitOffered) << "a file is split by channel as it is read";
    EXPECT_EQ(ModelEvents(*model), before) << "Cancel";
    EXPECT_EQ(OpenDocumentCount(), 1);

    {
        // Limited to this block, so the inline run applies to this conversion only.
        const test::InlineProgressScope inlineRuns(true);
        test::ModalDriver driver({ [](QWidget* modal) {
            modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        } });
        midiDocument->OnMidiToScore();
        EXPECT_FALSE(driver.Stalled());
    }
    const std::string after = ModelEvents(*model);
    // The first note grows from 479 to 480 ticks; the second also moves its start from 2 to 0.
    // Both land on the grid.
    EXPECT_NE(after.find("n60+480@0"), std::string::npos) << after;
    EXPECT_NE(after.find("n48+480@0"), std::string::npos) << after;
    ASSERT_EQ(OpenDocumentCount(), 2);
    COrvella4Doc* converted = NewestDocument();
    ASSERT_NE(converted, midiDocument);
    ASSERT_NE(converted->GetScore(), nullptr);
    ASSERT_NE(converted->GetMidiModel(), nullptr);
    // Only the pitches are checked here, because the new score's performance computes its own
    // lengths and starts.
    const std::string performed = ModelEvents(*converted->GetMidiModel());
    EXPECT_NE(performed.find("n60+"), std::string::npos) << performed;
    EXPECT_NE(performed.find("n48+"), std::string::npos) << performed;
}

// At 24 ticks a quarter the finest grid is shorter than a tick.
TEST_F(Orvella4DocTest, MidiToEnfOnTheFinestGridOfACoarseFile)
{
    const QString midiPath = PathOf("coarse.mid");
    // With a division of 24 the notes last 23 ticks, and an offset of 2 ticks is a twelfth of a
    // quarter, far coarser than in the case above.
    const std::vector<BYTE> bytes = TwoChannelFile(24);
    WriteFile(midiPath, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
    auto* midiDocument = dynamic_cast<COrvella4Doc*>(ScoreTemplate()->OpenDocumentFile(midiPath.toUtf8().constData()));
    ASSERT_NE(midiDocument, nullptr);
    // Records any error box during the conversion, which keeps a reported failure apart from a
    // missing document.
    MessageBoxes boxes;
    {
        const test::InlineProgressScope inlineRuns(true);
        test::ModalDriver driver({ [](QWidget* modal) {
            // Picks the first entry of the grid list before pressing OK, as the choice is read
            // when the dialog closes.
            modal->findChild<QComboBox*>(QStringLiteral("comboBox1"))->setCurrentIndex(0);
            modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        } });
        midiDocument->OnMidiToScore();
        EXPECT_FALSE(driver.Stalled());
    }
    EXPECT_TRUE(boxes.texts.empty());
    // The MIDI document and the score made from it.
    EXPECT_EQ(OpenDocumentCount(), 2);
}

} // namespace
} // namespace ov
