// Recognition into a new score document in the started program, offscreen,
// over a fake recognition dialog and job: the document's name and state,
// where the pages are prepared, which page sizes count, and cancelling.

#include "Document/Orvella4Doc.h"

#include "ApplicationProperties.h"
#include "ImageDocumentHost.h"
#include "ImageEditor/Files/TiffPageFile.h"
#include "ImageEditor/Records/Image.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Mac/MacMFC/App/RecentFileList.h"
#include "Mac/MacMFC/Threads/AppFlags.h"
#include "QtKit/LambdaEventFilter.h"
#include "Recognition/RecogItem.h"
#include "Recognition/RecogList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Systems/SystemManager.h"

#include "ImageEditor/TestPages.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "ModalShowWatch.h"
#include "ScopedLogCapture.h"
#include "Recognition/FakeRecognitionPipeline.h"
#include "Recognition/RecognitionOptions.h"
#include "Recognition/ocr/TextOcr.h"
#include "Resources/NotationFont.h"
#include "Score/Pagging/Drawing/ScorePageImage.h"
#include "piano-score/PianoScoreGenerator.h"
#include "StartedProgram.h"
#include "UI/ActionRegistry.h"
#include "UI/ScoreView/Orvella4View.h"
#include "UI/SaveDialogStep.h"

#include <gtest/gtest.h>

#include <QtCore/QEvent>
#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::StartedApp;

// Options of the recognised score's first view: unify the signatures, ask
// for the file name.
constexpr UINT kOptionUnifyAfterRecognition = 530;
constexpr UINT kOptionSaveAfterRecognition = 8250;
constexpr UINT kOptionRecognitionSummary = 8249;
constexpr UINT kCommandUnifySignatures = 32853;
constexpr UINT kCommandFileSaveAs = 57604;

// A TIFF file of black-and-white pages of the size and resolution.
void WriteTiff(const QString& path, int pages, int dpi, int width = 170, int height = 220)
{
    std::vector<CImage> images;
    std::vector<ImageRecord*> records;
    for (int page = 0; page < pages; ++page) {
        CImage image(width, height);
        image.Fill(0);
        image.SetPixel(page, page, 1);
        SetImageXDpi(image.GetRecord(), dpi);
        SetImageYDpi(image.GetRecord(), dpi);
        records.push_back(image.GetRecord());
        images.push_back(std::move(image));
    }
    ASSERT_EQ(SaveImagePages(path.toUtf8().constData(), records.data(), pages, kSaveTiffNoneFlagged), 0);
}

QByteArray ReadBytesOrNone(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// While it lives: closes the message boxes that come up (the recognised
// score's first view tells what it cannot do yet) and cancels the unify and
// report dialogs of its after-recognition steps, cancels and counts file
// dialogs when asked (a case that answers them itself drives them), and
// counts the other modal windows into the pipeline as they are shown.
class ModalWatch {
public:
    enum EFiles { kLeaveFileDialogs, kCancelFileDialogs };
    enum EReport { kCancelReport, kReportOpensImageEditor };

    explicit ModalWatch(test::FakeRecognitionPipeline& pipeline, EFiles files = kLeaveFileDialogs,
                        EReport report = kCancelReport)
        : m_watch([this, files, report](QWidget* modal) { Answer(modal, files, report); },
                  [&pipeline, files](QWidget* modal) {
                      if (IsCounted(modal, files))
                          ++pipeline.modalsSeen;
                  })
    {
    }

    // The file dialogs cancelled.
    int FileDialogs() const { return m_fileDialogs; }
    // The reports answered with Open Image Editor.
    int Reports() const { return m_reports; }

private:
    static bool IsAfterRecognitionDialog(const QWidget* modal)
    {
        return qobject_cast<const QDialog*>(modal) != nullptr
            && (modal->objectName() == QLatin1String("CUnifyScoreDlg")
                || modal->objectName() == QLatin1String("CSummaryAfterRecogDlg"));
    }
    // What the watch does not answer itself, each window once.
    static bool IsCounted(QWidget* modal, EFiles files)
    {
        if (qobject_cast<QMessageBox*>(modal) != nullptr || IsAfterRecognitionDialog(modal)
            || (files == kCancelFileDialogs && qobject_cast<QFileDialog*>(modal) != nullptr)
            || modal->property("ov_seen").toBool())
            return false;
        modal->setProperty("ov_seen", true);
        return true;
    }

    void Answer(QWidget* modal, EFiles files, EReport report)
    {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            box->done(QMessageBox::Ok);
            return;
        }
        // The unify dialog that the view's unify step opens, and the
        // report, are cancelled: the cases count the step, not its dialog.
        if (IsAfterRecognitionDialog(modal)) {
            if (report == kReportOpensImageEditor && modal->objectName() == QLatin1String("CSummaryAfterRecogDlg")) {
                ++m_reports;
                for (QPushButton* button : modal->findChildren<QPushButton*>()) {
                    if (button->text() == QLatin1String("Open Image Editor")) {
                        button->click();
                        return;
                    }
                }
            }
            // The framework's dialogs end by their own buttons.
            auto* buttons = modal->findChild<QDialogButtonBox*>();
            if (QPushButton* cancel = buttons != nullptr ? buttons->button(QDialogButtonBox::Cancel) : nullptr)
                cancel->click();
            else
                qobject_cast<QDialog*>(modal)->reject();
            return;
        }
        auto* fileDialog = qobject_cast<QFileDialog*>(modal);
        if (fileDialog != nullptr && files == kCancelFileDialogs) {
            ++m_fileDialogs;
            fileDialog->reject();
        }
    }

    int m_fileDialogs = 0;
    int m_reports = 0;
    test::ModalShowWatch m_watch;
};

// While it lives: begins the recognition in the Begin Recognition dialog
// as soon as its button is enabled, answers message boxes with OK (keeping
// their texts) and leaves the progress dialog to the run.
class BeginRecognitionWatch {
public:
    BeginRecognitionWatch() : m_watch([this](QWidget* modal) { Answer(modal); }), m_enabled(nullptr)
    {
        m_enabled.AddHandler(QEvent::EnabledChange, [this](QObject* watched, QEvent*) {
            auto* button = qobject_cast<QPushButton*>(watched);
            if (button != nullptr && button->isEnabled()) {
                button->removeEventFilter(&m_enabled);
                QTimer::singleShot(0, button, [this, button] { Begin(*button); });
            }
            return false;
        });
    }

    int Begun() const { return m_begun; }
    const std::vector<std::string>& Boxes() const { return m_boxes; }

private:
    void Answer(QWidget* modal)
    {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            m_boxes.push_back(box->text().toStdString());
            box->done(QMessageBox::Ok);
            return;
        }
        for (QPushButton* button : modal->findChildren<QPushButton*>()) {
            if (button->text() != QLatin1String("Begin Recognition"))
                continue;
            if (button->isEnabled())
                Begin(*button);
            else
                button->installEventFilter(&m_enabled);
            return;
        }
    }
    void Begin(QPushButton& button)
    {
        ++m_begun;
        button.click();
    }

    int m_begun = 0;
    std::vector<std::string> m_boxes;
    test::ModalShowWatch m_watch;
    LambdaEventFilter m_enabled;
};

class RecognizeIntoDocumentTest : public test::StartedProgram {
protected:
    void SetUp() override
    {
        test::StartedProgram::SetUp();
        // The recognised score's first view leaves the score as it came,
        // shows no report and asks for no name: each case answers its own
        // dialogs. A report left open would stop the case that runs a second
        // recognition while the first score's view is still taking its
        // steps.
        StartedApp().SetOptionBool(kOptionRecognitionSummary, false);
        StartedApp().SetOptionBool(kOptionUnifyAfterRecognition, false);
        StartedApp().SetOptionBool(kOptionSaveAfterRecognition, false);
    }

    COrvella4Doc* LastScoreDocument()
    {
        CDocTemplate* scoreTemplate = StartedApp().GetTemplate(1);
        COrvella4Doc* last = nullptr;
        for (POSITION position = scoreTemplate->GetFirstDocPosition(); position != nullptr;)
            last = dynamic_cast<COrvella4Doc*>(scoreTemplate->GetNextDoc(position));
        return last;
    }
};

TEST_F(RecognizeIntoDocumentTest, ThreePagesMakeARecognisedScoreNamedAfterTheHeader)
{
    const QString pages = PathOf("scan.tif");
    WriteTiff(pages, 3, 300);
    test::FakeRecognitionPipeline pipeline;
    for (int page = 1; page <= 3; ++page)
        pipeline.pages.emplace_back(pages, page);
    const CString recentBefore = (*StartedApp().m_pRecentFileList)[0];
    ModalWatch watch(pipeline);

    StartedApp().OnRecognition();
    QCoreApplication::processEvents();
    COrvella4Doc* document = LastScoreDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetPathName().ToQString(), m_dir.path() + "/Page.enf");
    EXPECT_TRUE(document->IsRecognised());
    ASSERT_NE(document->GetScore(), nullptr);
    EXPECT_EQ(document->GetScore()->GetPartCount(), 1);
    EXPECT_EQ(document->GetRecognitionStatistics().pages, 3);
    EXPECT_EQ(StartedApp().m_dwAppFlags & kAppFlagRecognizeIntoNewDocument, 0u);
    EXPECT_EQ((*StartedApp().m_pRecentFileList)[0], recentBefore)
        << "the recognised document's name is no recent file";

    const QString saved = PathOf("Saved.enf");
    {
        test::ModalDriver driver({test::AnswerSaveDialog(saved)});
        document->OnFileSave();
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_FALSE(document->IsRecognised());
    EXPECT_GT(ReadBytesOrNone(saved).size(), 8);
    QFile::remove(saved);
    {
        test::ModalDriver driver({});
        document->OnFileSave();
        EXPECT_FALSE(driver.Stalled()) << "the second save asks for no name";
    }
    ASSERT_GT(ReadBytesOrNone(saved).size(), 8);
    document->OnCloseDocument();

    // The fake job's score takes its ids after the new document's
    // instruments, which a load numbers afresh: the file is whole once
    // it has been loaded and saved again.
    QByteArray bytes;
    for (int round = 0; round < 2; ++round) {
        auto* opened = dynamic_cast<COrvella4Doc*>(StartedApp().OpenDocumentFile(saved.toUtf8().constData()));
        ASSERT_NE(opened, nullptr);
        QFile::remove(saved);
        opened->OnFileSave();
        if (round == 1) {
            EXPECT_EQ(ReadBytesOrNone(saved), bytes) << "opened and saved again, byte for byte";
        }
        bytes = ReadBytesOrNone(saved);
        opened->OnCloseDocument();
    }
}

TEST_F(RecognizeIntoDocumentTest, FiveEntriesArePreparedInPlaceAndSixUnderAProgressDialog)
{
    const QString pages = PathOf("scan.tif");
    WriteTiff(pages, 5, 300);
    for (int count : {4, 5}) {
        SCOPED_TRACE(count);
        test::FakeRecognitionPipeline pipeline;
        for (int page = 1; page <= count; ++page)
            pipeline.pages.emplace_back(pages, page);
        ModalWatch watch(pipeline);
        StartedApp().OnRecognition();
        // The recognition's own progress dialog, and before it the
        // preparation's for six entries.
        EXPECT_EQ(pipeline.modalsSeen.load(), count == 4 ? 1 : 2) << "a header and " << count << " pages";
        EXPECT_EQ(DocumentCount(1), count == 4 ? 1 : 2);
    }
}

TEST_F(RecognizeIntoDocumentTest, TheJobIsGivenTheOptionsTheSettingsHeldWhenItStarted)
{
    const QString pages = PathOf("scan.tif");
    WriteTiff(pages, 1, 300);
    test::FakeRecognitionPipeline pipeline;
    pipeline.pages.emplace_back(pages, 1);
    StartedApp().SetBool(kSettingRecognizeText, false);
    StartedApp().SetBool(kSettingRecognizePedals, true);
    StartedApp().SetInt(kSettingPartLinking, 1);
    {
        ModalWatch watch(pipeline);
        StartedApp().OnRecognition();
    }
    EXPECT_FALSE(pipeline.jobOptions.recognizeText);
    EXPECT_TRUE(pipeline.jobOptions.recognizePedals);
    EXPECT_EQ(pipeline.jobOptions.partLinking, 1);
    StartedApp().SetBool(kSettingRecognizeText, true);
    StartedApp().SetBool(kSettingRecognizePedals, false);
    StartedApp().SetInt(kSettingPartLinking, 0);
}

TEST_F(RecognizeIntoDocumentTest, OnlyPagesOf200To1200DotsPerInchCountForTheLargestSize)
{
    struct Case {
        int dpi;
        bool counts;
    };
    const Case cases[] = {{150, false}, {199, false}, {200, true}, {300, true}, {1200, true}, {1201, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        const QString path = PathOf(QString("page%1.tif").arg(c.dpi));
        WriteTiff(path, 1, c.dpi, 2 * c.dpi, 3 * c.dpi);
        CRecogList list;
        list.AddTail(std::make_unique<CRecogItem>(CString("Page"), 0, std::make_unique<CRecogList>()));
        list.AddTail(std::make_unique<CRecogItem>(CString(path), 1));
        ASSERT_TRUE(COrvella4Doc::PreparePages(list, nullptr));
        EXPECT_NE(list.GetAt(1)->GetLoadedPage(), nullptr) << "the page is loaded in every case";
        EXPECT_DOUBLE_EQ(list.GetLargestWidth(), c.counts ? 2.0 : 0.0);
        EXPECT_DOUBLE_EQ(list.GetLargestHeight(), c.counts ? 3.0 : 0.0);
    }
}

TEST_F(RecognizeIntoDocumentTest, APageThatCannotBeLoadedIsLoggedWithItsReason)
{
    // Qt writes a picture of few colours as a 4-bit bitmap.
    QImage fewColours(64, 32, QImage::Format_Indexed8);
    fewColours.setColorTable({ qRgb(255, 255, 255), qRgb(0, 0, 0) });
    fewColours.fill(0);
    const QString path = PathOf("four.bmp");
    ASSERT_TRUE(fewColours.save(path, "BMP"));
    CRecogList list;
    list.AddTail(std::make_unique<CRecogItem>(CString(path), 1));
    const test::ScopedLogCapture log;
    ASSERT_TRUE(COrvella4Doc::PreparePages(list, nullptr));
    EXPECT_TRUE(log.Messages().contains(
        QStringLiteral("four.bmp, p. 1: page 1 is not black and white, grey or colour (4 bits a pixel)")))
        << log.Messages().join('\n').toStdString();
}

TEST_F(RecognizeIntoDocumentTest, ACancelledDialogLeavesNoWindowAndNoRequest)
{
    test::FakeRecognitionPipeline pipeline;
    StartedApp().m_dwAppFlags |= 0xa032;
    StartedApp().OnRecognition();
    EXPECT_EQ(pipeline.dialogs, 1);
    EXPECT_EQ(DocumentCount(1), 0);
    EXPECT_EQ(StartedApp().m_dwAppFlags & 0xa033u, 0u);
}

TEST_F(RecognizeIntoDocumentTest, AFailedRunLeavesNoDocument)
{
    const QString pages = PathOf("scan.tif");
    WriteTiff(pages, 1, 300);
    test::FakeRecognitionPipeline pipeline;
    pipeline.pages.emplace_back(pages, 1);
    pipeline.succeed = false;
    ModalWatch watch(pipeline);
    StartedApp().OnRecognition();
    EXPECT_EQ(DocumentCount(1), 0);
}

TEST_F(RecognizeIntoDocumentTest, APageImageDocumentsFileIsOfferedToTheRecognitionDialog)
{
    const QString pages = PathOf("scan.tif");
    WriteTiff(pages, 1, 300);
    CImageDocumentHost host;
    {
        test::FakeRecognitionPipeline pipeline;
        EXPECT_FALSE(host.RecognizeFile(CString(pages))) << "cancelled";
        EXPECT_EQ(pipeline.dialogPendingFile.ToQString(), pages);
    }
    test::FakeRecognitionPipeline pipeline;
    pipeline.pages.emplace_back(pages, 1);
    EXPECT_TRUE(host.RecognizeFile(CString(pages)));
    EXPECT_EQ(DocumentCount(1), 1);
}

// Both panes of the recognised score's window see their document shown,
// each more than once: the steps after recognition run once, so Save As is
// posted once and Unify Signatures triggered once.
TEST_F(RecognizeIntoDocumentTest, AfterRecognitionWithTwoViewsSaveAsIsPostedOnceAndUnifyTriggeredOnce)
{
    StartedApp().SetOptionBool(kOptionUnifyAfterRecognition, true);
    StartedApp().SetOptionBool(kOptionSaveAfterRecognition, true);
    OVQtAction* unify = GetActionRegistry()->FindAction(kCommandUnifySignatures);
    OVQtAction* saveAs = GetActionRegistry()->FindAction(kCommandFileSaveAs);
    ASSERT_TRUE(unify != nullptr && saveAs != nullptr);
    int unified = 0;
    int savedAs = 0;
    const QMetaObject::Connection unifyCount = QObject::connect(unify, &QAction::triggered, [&unified] { ++unified; });
    const QMetaObject::Connection saveAsCount = QObject::connect(saveAs, &QAction::triggered, [&savedAs] { ++savedAs; });

    const QString pages = PathOf("scan.tif");
    WriteTiff(pages, 1, 300);
    test::FakeRecognitionPipeline pipeline;
    pipeline.pages.emplace_back(pages, 1);
    ModalWatch watch(pipeline, ModalWatch::kCancelFileDialogs);
    StartedApp().OnRecognition();
    COrvella4Doc* document = LastScoreDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(document->IsRecognised());
    std::vector<COrvella4View*> views;
    for (POSITION position = document->GetFirstViewPosition(); position != nullptr;) {
        if (auto* view = dynamic_cast<COrvella4View*>(document->GetNextView(position)))
            views.push_back(view);
    }
    ASSERT_EQ(views.size(), 2u) << "the score pane and the image pane";

    for (int round = 0; round < 2; ++round) {
        for (COrvella4View* view : views)
            view->OnTimer(COrvella4View::kTimerDocumentShown);
    }
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
    QObject::disconnect(unifyCount);
    QObject::disconnect(saveAsCount);
    EXPECT_TRUE(document->IsAfterRecognitionDone());
    EXPECT_EQ(unified, 1);
    EXPECT_EQ(savedAs, 1);
    EXPECT_EQ(watch.FileDialogs(), 1) << "one save dialog, cancelled";
}

// A report answered with Open Image Editor opens each page image file
// once (the pages of one file follow each other) and posts no Save As: the
// user who went to fix the images saves later.
TEST_F(RecognizeIntoDocumentTest, TheReportsImageEditorOpensThePageImagesAndPostsNoSaveAs)
{
    StartedApp().SetOptionBool(kOptionRecognitionSummary, true);
    StartedApp().SetOptionBool(kOptionSaveAfterRecognition, true);
    OVQtAction* saveAs = GetActionRegistry()->FindAction(kCommandFileSaveAs);
    ASSERT_NE(saveAs, nullptr);
    int savedAs = 0;
    const QMetaObject::Connection saveAsCount = QObject::connect(saveAs, &QAction::triggered, [&savedAs] { ++savedAs; });
    CDocTemplate* images = StartedApp().GetTemplate(0x20);
    ASSERT_NE(images, nullptr);
    const auto ImageDocuments = [images] {
        QStringList paths;
        for (POSITION position = images->GetFirstDocPosition(); position != nullptr;)
            paths << images->GetNextDoc(position)->GetPathName().ToQString();
        return paths;
    };
    const QStringList before = ImageDocuments();

    const QString first = PathOf("first.tif");
    const QString second = PathOf("second.tif");
    WriteTiff(first, 2, 300);
    WriteTiff(second, 1, 300);
    test::FakeRecognitionPipeline pipeline;
    pipeline.recordPageImages = true;
    pipeline.pages = {{first, 1}, {first, 2}, {second, 1}};
    ModalWatch watch(pipeline, ModalWatch::kCancelFileDialogs, ModalWatch::kReportOpensImageEditor);
    StartedApp().OnRecognition();
    COrvella4Doc* document = LastScoreDocument();
    ASSERT_NE(document, nullptr);
    for (POSITION position = document->GetFirstViewPosition(); position != nullptr;) {
        if (auto* view = dynamic_cast<COrvella4View*>(document->GetNextView(position)))
            view->OnTimer(COrvella4View::kTimerDocumentShown);
    }
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
    QObject::disconnect(saveAsCount);

    EXPECT_EQ(watch.Reports(), 1);
    QStringList opened = ImageDocuments();
    for (const QString& path : before)
        opened.removeOne(path);
    EXPECT_EQ(opened, (QStringList{first, second}));
    EXPECT_EQ(savedAs, 0);
    EXPECT_EQ(watch.FileDialogs(), 0);
    for (POSITION position = images->GetFirstDocPosition(); position != nullptr;) {
        CDocument* image = images->GetNextDoc(position);
        if (!before.contains(image->GetPathName().ToQString()))
            image->OnCloseDocument();
    }
}

// The program's own pipeline: a TIFF file of two rendered piano pages,
// offered to Begin Recognition as the image editor's Recognize offers it,
// becomes a recognised score of both its pages whose file loads and saves
// byte for byte.
TEST_F(RecognizeIntoDocumentTest, TwoRenderedPianoPagesBecomeAScoreThatSavesAndReloads)
{
    ASSERT_TRUE(RegisterNotationFont());
    const QString pages = PathOf("piano.tif");
    {
        CScore piano;
        ASSERT_NE(sample::BuildPianoPart(piano, 90), nullptr);
        std::vector<test::RecordPtr> records;
        std::vector<ImageRecord*> list;
        for (int page = 0; page < 2; ++page) {
            QImage image = RenderScorePageImage(piano, page, 300).convertToFormat(QImage::Format_Grayscale8);
            ASSERT_FALSE(image.isNull());
            image.setDotsPerMeterX(11811);
            image.setDotsPerMeterY(11811);
            records.emplace_back(test::NewBilevelRecord(image, 128));
            list.push_back(records.back().get());
        }
        ASSERT_EQ(SaveImagePages(pages.toUtf8().constData(), list.data(), 2, kSaveTiffGroup4), 0);
    }
    // No text engine: the pages hold no text but the measure numbers.
    StartedApp().SetOptionInt(kSettingTextEngine, kNoTextEngine);

    CImageDocumentHost host;
    {
        BeginRecognitionWatch watch;
        ASSERT_TRUE(host.RecognizeFile(CString(pages)));
        EXPECT_EQ(watch.Begun(), 1);
        EXPECT_TRUE(watch.Boxes().empty()) << watch.Boxes().front();
    }
    COrvella4Doc* document = LastScoreDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_NE(document->GetScore(), nullptr);
    EXPECT_EQ(document->GetRecognitionStatistics().pages, 2);
    EXPECT_EQ(document->GetPathName().ToQString(), m_dir.path() + "/piano.enf");
    // The measures of two pages of five-measure lines.
    ASSERT_EQ(document->GetScore()->GetPartCount(), 1);
    EXPECT_GT(document->GetScore()->GetPart(0)->GetSystemManager()->GetSystemCount(), 40);

    const QString saved = PathOf("Recognised.enf");
    {
        test::ModalDriver driver({test::AnswerSaveDialog(saved)});
        document->OnFileSave();
        EXPECT_TRUE(driver.Finished());
    }
    ASSERT_GT(ReadBytesOrNone(saved).size(), 8);
    document->OnCloseDocument();
    // A load numbers the ids afresh (the recognition used more of them):
    // the file it saves loads and saves again byte for byte.
    QByteArray bytes;
    for (int round = 0; round < 2; ++round) {
        auto* opened = dynamic_cast<COrvella4Doc*>(StartedApp().OpenDocumentFile(saved.toUtf8().constData()));
        ASSERT_NE(opened, nullptr);
        ASSERT_NE(opened->GetScore(), nullptr);
        QFile::remove(saved);
        opened->OnFileSave();
        if (round == 1) {
            EXPECT_EQ(ReadBytesOrNone(saved), bytes) << "loaded and saved again, byte for byte";
        }
        bytes = ReadBytesOrNone(saved);
        opened->OnCloseDocument();
    }
}

} // namespace
} // namespace ov
