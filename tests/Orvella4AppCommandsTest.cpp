// The application's commands in the started program, offscreen: the typed
// open commands and their filters, Acquire over a fake scanner service, the
// display formats and the manual commands.

#include "Orvella4.h"

#include "AcquireService.h"
#include "ApplicationProperties.h"
#include "ImageEditor/Records/Image.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Mac/MacMFC/App/RecentFileList.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Document/View.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Threads/AppFlags.h"
#include "QtKit/Dialogs/OVQtFileDialog.h"

#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Recognition/FakeRecognitionPipeline.h"
#include "StartedProgram.h"
#include "UI/SaveDialogStep.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtWidgets/QAction>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::ModalDriver;
using test::StartedApp;

// Scans the pages it was given; counts the calls.
class FakeAcquireService : public IAcquireService {
public:
    // SetAcquireService hands back the service it replaces; the destructor reinstalls that one, so
    // fakes must end in the reverse order of their making.
    FakeAcquireService() : m_previous(SetAcquireService(this)) {}
    ~FakeAcquireService() override { SetAcquireService(m_previous); }

    void SelectScanner() override { ++selections; }
    bool Scan(CWnd*, std::vector<CImage>& scanned) override
    {
        ++scans;
        // No pages stands for a scan the user cancels; it is still counted, and nothing is added
        // to the list.
        if (pageCount == 0)
            return false;
        for (int page = 0; page < pageCount; ++page) {
            CImage image(40, 30);
            image.Fill(0);
            image.SetPixel(3, 4, 1);
            scanned.push_back(std::move(image));
        }
        return true;
    }
    int AskAfterScan(CWnd*) override { return answer; }

    int pageCount = 0;
    // Decides what Acquire does with the pages: IDOK saves them for recognition, kAcquireOpenPages
    // opens them as a document and IDCANCEL drops them.
    int answer = IDOK;
    int selections = 0;
    int scans = 0;

private:
    IAcquireService* m_previous;
};

// A step that records the open dialog's selected filter and cancels it.
ModalDriver::Step CancelOpenDialog(QString* filter)
{
    return [filter](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // A failed ASSERT returns from this step only, not from the test, and leaves the dialog
        // unanswered; the string behind the pointer must outlive the command.
        ASSERT_NE(dialog, nullptr);
        *filter = dialog->selectedNameFilter();
        dialog->reject();
    };
}

// A step that answers a message box with the button, keeping its text.
ModalDriver::Step AnswerBox(QMessageBox::StandardButton button, QString* text = nullptr)
{
    return [button, text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        // Copied before the click, which ends the box and may destroy it.
        if (text != nullptr)
            *text = box->text();
        box->button(button)->click();
    };
}

// Runs the steps while the command runs; the driver must have used them
// all without closing anything itself.
template <typename Command>
void RunAnswering(std::vector<ModalDriver::Step> steps, Command&& command)
{
    // The driver has to exist before the command starts, because the command blocks inside each
    // modal window and the steps run from there. Too few windows leave steps unused, so Finished
    // fails; one too many finds no step, so Stalled is set.
    ModalDriver driver(std::move(steps));
    command();
    EXPECT_TRUE(driver.Finished());
    EXPECT_FALSE(driver.Stalled());
}

class Orvella4AppCommandsTest : public test::StartedProgram {};

TEST_F(Orvella4AppCommandsTest, TypedOpenCommandsChooseTheFilterAndLeaveNoRequestBehind)
{
    struct Case {
        const char* command;
        void (COrvella4App::*handler)();
        int filter;
    };
    // The order matters: each plain Open shows the filter the typed command before it left behind.
    // After Convert MIDI it offers MIDI files, after Open image it offers images, and after Open
    // score, whose own filter is all files, it offers all files.
    const Case cases[] = {
        {"Open", &COrvella4App::OnFileOpen, kFilterAllFiles},
        {"Convert MIDI", &COrvella4App::OnFileOpenMidiConvert, kFilterMidi},
        {"Open", &COrvella4App::OnFileOpen, kFilterMidi},
        {"Open image", &COrvella4App::OnFileOpenImage, kFilterImages},
        {"Open", &COrvella4App::OnFileOpen, kFilterImages},
        {"Open score", &COrvella4App::OnFileOpenEnf, kFilterAllFiles},
        {"Open", &COrvella4App::OnFileOpen, kFilterAllFiles},
    };
    // Clears the remembered kind, so the first Open starts from all files whatever was stored
    // before.
    StartedApp().SetInt(kSettingTypedOpenKind, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        QString filter;
        RunAnswering({CancelOpenDialog(&filter)}, [&] { (StartedApp().*c.handler)(); });
        EXPECT_EQ(filter, OVQtFileDialog::FilterString(c.filter));
        EXPECT_EQ(StartedApp().m_dwAppFlags & (kAppFlagConvertOpenedMidi | kAppFlagTypedOpen), 0u)
            << "a cancelled open leaves no conversion request";
    }
}

TEST_F(Orvella4AppCommandsTest, TheFirstAcquireAsksForTheScannerAndACancelledScanLeavesNothing)
{
    FakeAcquireService scanner;
    test::FakeRecognitionPipeline recognition;
    // A file still pending from earlier must be gone after Acquire, even though the fake has no
    // pages and the scan counts as cancelled.
    recognition.SetPendingFile("old.tif");
    StartedApp().OnAcquire();
    EXPECT_EQ(scanner.selections, 1);
    EXPECT_EQ(scanner.scans, 1);
    EXPECT_TRUE(recognition.GetPendingFile().IsEmpty());
    StartedApp().OnAcquire();
    EXPECT_EQ(scanner.selections, 1) << "asked before the first scan only";
    EXPECT_EQ(scanner.scans, 2);
    EXPECT_EQ(DocumentCount(1) + DocumentCount(0x20), 0);
}

TEST_F(Orvella4AppCommandsTest, TheScannersOwnInterfaceOnlyErrs)
{
    FakeAcquireService scanner;
    // With the scanner's own interface chosen, Acquire stops at the error box before it reaches
    // Scan, so the count stays 0.
    StartedApp().OnScanUI();
    QString text;
    RunAnswering({AnswerBox(QMessageBox::Ok, &text)}, [] { StartedApp().OnAcquire(); });
    EXPECT_EQ(text, "Scan interface is not available.\nPlease choose Orvella's interface in File > Scan Music > "
                    "Select Scanner...");
    EXPECT_EQ(scanner.scans, 0);
    // Switching back lets the same command reach Scan; with no pages it then ends without any
    // window, so no driver is needed.
    StartedApp().OnScanSI();
    StartedApp().OnAcquire();
    EXPECT_EQ(scanner.scans, 1);
}

TEST_F(Orvella4AppCommandsTest, AScanSavedForRecognitionIsATiffFileOfTheChosenName)
{
    struct Case {
        const char* typed;
        const char* written;
    };
    // Only the last suffix of the file name is exchanged: two.pages.tiff keeps two.pages, and the
    // dot in the folder a.b is not taken for a suffix, so scan simply gains .tif.
    const Case cases[] = {
        {"x.bmp", "x.tif"},
        {"a.b/scan", "a.b/scan.tif"},
        {"two.pages.tiff", "two.pages.tif"},
    };
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("a.b"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        FakeAcquireService scanner;
        scanner.pageCount = 2;
        test::FakeRecognitionPipeline recognition;
        RunAnswering({test::AnswerSaveDialog(PathOf(c.typed))}, [] { StartedApp().OnAcquire(); });
        const QString written = PathOf(c.written);
        EXPECT_TRUE(QFileInfo::exists(written));
        EXPECT_FALSE(QFileInfo::exists(PathOf(c.typed)));
        EXPECT_EQ(recognition.dialogs, 1) << "the new score document recognises the file";
        EXPECT_EQ(recognition.dialogPendingFile.ToQString(), written);
        EXPECT_EQ((*StartedApp().m_pRecentFileList)[0].ToQString(), written);
        EXPECT_EQ(StartedApp().GetString(kSettingLastImageFolder).ToQString(),
                  QFileInfo(written).path());
        EXPECT_EQ(StartedApp().m_dwAppFlags & 0xa033u, 0u) << "the cancelled recognition clears its request";
        EXPECT_EQ(DocumentCount(1), 0);
    }
}

TEST_F(Orvella4AppCommandsTest, AnExistingTiffFileIsReplacedOnlyWhenTheUserAgrees)
{
    const QString target = PathOf("x.tif");
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    FakeAcquireService scanner;
    scanner.pageCount = 1;
    test::FakeRecognitionPipeline recognition;
    QString question;
    // The typed x.bmp becomes x.tif, so the question is about the final name. After No the command
    // ends: a second save dialog would find no step and stall the driver.
    RunAnswering({test::AnswerSaveDialog(PathOf("x.bmp")), AnswerBox(QMessageBox::No, &question)},
                 [] { StartedApp().OnAcquire(); });
    EXPECT_TRUE(question.startsWith(target)) << question.toStdString();
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    kept.close();
    EXPECT_EQ(recognition.dialogs, 0);

    RunAnswering({test::AnswerSaveDialog(PathOf("x.bmp")), AnswerBox(QMessageBox::Yes)},
                 [] { StartedApp().OnAcquire(); });
    // The old contents are three bytes, so a larger file must be the scan.
    EXPECT_GT(QFileInfo(target).size(), 3) << "replaced by the scan";
    EXPECT_EQ(recognition.dialogs, 1);
}

TEST_F(Orvella4AppCommandsTest, ScannedPagesOpenAsAPageImageDocument)
{
    FakeAcquireService scanner;
    scanner.pageCount = 3;
    scanner.answer = kAcquireOpenPages;
    StartedApp().OnAcquire();
    EXPECT_EQ(DocumentCount(0x20), 1);
    // The first document stays open, so the count remains 1 if the dropped scan adds nothing.
    scanner.answer = IDCANCEL;
    StartedApp().OnAcquire();
    EXPECT_EQ(DocumentCount(0x20), 1) << "dropped pages make no document";
}

// Counts the updates its document sends it.
class CountingView : public CView {
public:
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM, CObject*) override { ++updates; }
    int updates = 0;
};

TEST_F(Orvella4AppCommandsTest, AFormatChosenAgainUpdatesNoView)
{
    // The scan is only a way to get an open document for the counting view to join.
    FakeAcquireService scanner;
    scanner.pageCount = 1;
    scanner.answer = kAcquireOpenPages;
    StartedApp().OnAcquire();
    CDocTemplate* imageTemplate = StartedApp().GetTemplate(0x20);
    POSITION position = imageTemplate->GetFirstDocPosition();
    ASSERT_NE(position, nullptr);
    CDocument* document = imageTemplate->GetNextDoc(position);
    CountingView view;
    document->AddView(&view);

    struct Step {
        void (COrvella4App::*command)();
        int updates;
    };
    // The updates are running totals, and the first rows rely on the program starting in SBT and
    // numeric. Choosing SBT gives 0, Tick 1, Tick again still 1; numeric changes nothing,
    // percentage makes it 2 and then stays, and going back to SBT makes it 3.
    const Step steps[] = {
        {&COrvella4App::OnOptionsTimeFormatSBT, 0},
        {&COrvella4App::OnOptionsTimeFormatTick, 1},
        {&COrvella4App::OnOptionsTimeFormatTick, 1},
        {&COrvella4App::OnOptionsVelocityFormatNumeric, 1},
        {&COrvella4App::OnOptionsVelocityFormatPercentage, 2},
        {&COrvella4App::OnOptionsVelocityFormatPercentage, 2},
        {&COrvella4App::OnOptionsTimeFormatSBT, 3},
    };
    for (const Step& step : steps) {
        (StartedApp().*step.command)();
        EXPECT_EQ(view.updates, step.updates);
    }
    EXPECT_EQ(StartedApp().GetInt(kSettingMidiTimeFormat), 0);
    // Percentage was the last velocity format chosen, so it is the one stored as 0.
    EXPECT_EQ(StartedApp().GetInt(kSettingMidiVelocityFormat), 0);
    // The view is a local object, so it must leave the document's list before it goes out of
    // scope.
    document->RemoveView(&view);
}

TEST_F(Orvella4AppCommandsTest, AMissingManualIsReportedWithItsFolder)
{
    const QString folder = QCoreApplication::applicationDirPath() + "/Manuals/";
    struct Case {
        void (COrvella4App::*command)();
        QString message;
    };
    // These messages depend on there being no manuals beside the test program. The first two name
    // the folder, the third does not.
    const Case cases[] = {
        {&COrvella4App::OnHelpUsingOrvellaOffline, "Manual not found in " + folder + " directory"},
        {&COrvella4App::OnQuickKeysMap, "Quick-keys Map PDF not found in " + folder + " directory"},
        {&COrvella4App::OnHelpQuickReferenceGuideOffline, "Quick Reference Manual not found"},
    };
    for (const Case& c : cases) {
        QString text;
        RunAnswering({AnswerBox(QMessageBox::Ok, &text)}, [&] { (StartedApp().*c.command)(); });
        EXPECT_EQ(text, c.message);
    }
    // An empty name is refused through the return value, with no box to answer.
    EXPECT_FALSE(StartedApp().TryToOpenManual(CString()));
}

TEST_F(Orvella4AppCommandsTest, TheOnlineUserGuideOfferIsNotImplementedYet)
{
    QString text;
    RunAnswering({AnswerBox(QMessageBox::Ok, &text)}, [] { StartedApp().OnHelpUsingOrvellaOnline(); });
    EXPECT_EQ(text, "Not implemented yet. ");
}

TEST_F(Orvella4AppCommandsTest, TheMidiSetUpScriptCannotRunHereAndSaysSoOnce)
{
    // Not done through RunAnswering, which expects every step to be used: here the second step is
    // a trap that should stay unused, so only stalling is checked.
    QString run;
    QString second;
    // A second box would take the second step, and a third would stall
    // the driver.
    ModalDriver driver({AnswerBox(QMessageBox::Ok, &run), AnswerBox(QMessageBox::Ok, &second)});
    StartedApp().OnMidiSetup();
    EXPECT_EQ(run, "Not implemented yet. ");
    EXPECT_TRUE(second.isEmpty()) << "a second box: " << second.toStdString();
    EXPECT_FALSE(driver.Stalled());
}

TEST_F(Orvella4AppCommandsTest, TheFactoryResetIsMarkedOnlyWhenConfirmed)
{
    // Starts from a known value, since the profile may still hold a mark.
    StartedApp().WriteProfileInt("ResetToFactoryDefault", "ResetToFactoryDefault", 0);
    RunAnswering({AnswerBox(QMessageBox::Cancel)}, [] { StartedApp().OnResetToFactorySettings(); });
    EXPECT_EQ(StartedApp().GetProfileInt("ResetToFactoryDefault", "ResetToFactoryDefault", 0), 0);
    QString told;
    RunAnswering({AnswerBox(QMessageBox::Ok), AnswerBox(QMessageBox::Ok, &told)},
                 [] { StartedApp().OnResetToFactorySettings(); });
    EXPECT_EQ(StartedApp().GetProfileInt("ResetToFactoryDefault", "ResetToFactoryDefault", 0), 1);
    EXPECT_EQ(told, "You must restart the application for the changes to take effect.");
    // Put back so the mark does not stay behind in the profile.
    StartedApp().WriteProfileInt("ResetToFactoryDefault", "ResetToFactoryDefault", 0);
}

// Records the page list of the Properties dialog and cancels it.
ModalDriver::Step ListPagesAndCancel(QStringList* rows, QString* selected)
{
    return [rows, selected](QWidget* modal) {
        auto* list = modal->findChild<QListWidget*>(QStringLiteral("listWidget"));
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->count(); ++i)
            *rows << list->item(i)->text();
        *selected = list->currentItem() != nullptr ? list->currentItem()->text() : QString();
        modal->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Cancel)->click();
    };
}

TEST_F(Orvella4AppCommandsTest, ProgramPreferencesListTheProgramsPagesInOrder)
{
    QStringList rows;
    QString selected;
    // Triggers the registered action rather than calling a handler, and expects the dialog to open
    // on its first page.
    RunAnswering({ListPagesAndCancel(&rows, &selected)},
                 [] { AfxGetCommandActions()->FindAction(35023)->trigger(); });
    EXPECT_EQ(rows, (QStringList{"User Interface", "Page Type & Printing", "Units & zoom", "Color settings", "Midi",
                                 "Autosave", "Notifications", "Scanning", "MP3 Export", "Dynamics", "Text symbols",
                                 "Systems", "Score symbols", "Page numbers", "Playback"}));
    EXPECT_EQ(selected, QStringLiteral("User Interface"));

    rows.clear();
    // A page number given to the command opens the same dialog at that page, here 50020 for
    // Autosave.
    RunAnswering({ListPagesAndCancel(&rows, &selected)}, [] { StartedApp().OnOptionsSettingsPage(50020); });
    EXPECT_EQ(selected, QStringLiteral("Autosave"));
}

} // namespace
} // namespace ov
