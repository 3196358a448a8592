/*
 * Drives ConvertPdfToTiff from outside, with the real converter program and with shell scripts
 * standing in its place, and checks the TIFF, the message box, the progress calls and the files
 * left behind. A test sets a task runner through ScopedRunner and a converter folder, queues the
 * answers to modal windows in a ModalDriver, and only then converts, because the call blocks while
 * a window is open. The runner and the folder are global state, so the guard's destructor resets
 * both even when an ASSERT leaves the test early. Files live in the fixture's temporary folder,
 * which lets a test count them to find leftovers.
 */
#include "ImageEditor/Dialogs/PdfToTiff.h"

#include "ImageEditor/Dialogs/PdfToTiffFileExistDlg.h"
#include "ImageEditor/Files/PdfConverterTask.h"
#include "ImageEditor/Files/TiffPageFile.h"
#include "ImageEditor/ImageTaskRunner.h"
#include "ImageEditor/Records/ImageLimits.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Records/ImageShell.h"
#include "ImageEditor/TestPages.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "ProgramBuild.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <cerrno>
#include <csignal>
#include <utility>
#include <vector>

namespace ov {
namespace {

// The resolution the rendered pages must report. The argument test spells the same number as the
// text "350", so the two have to change together.
constexpr int kConverterDpi = 350;

// Records what a task reports; cancelled once the condition holds (never
// without one).
class RecordingProgress : public IProgress {
public:
    // With no condition the function stays empty, which IsCancelled reads as "not cancelled".
    explicit RecordingProgress(std::function<bool()> cancelWhen = {}) : m_cancelWhen(std::move(cancelWhen)) {}
    void PushRange(int steps) override { ranges.push_back(steps); }
    // Single steps are not recorded; the tests look at ranges, positions and pops only.
    double Step(int) override { return 0.0; }
    void PopRange() override { ++pops; }
    // The emptiness check must come first, since calling an empty std::function throws
    // std::bad_function_call.
    bool IsCancelled() const override { return m_cancelWhen && m_cancelWhen(); }
    void SetPos(int step) override { positions.push_back(step); }

    std::vector<int> ranges;
    std::vector<int> positions;
    int pops = 0;

private:
    std::function<bool()> m_cancelWhen;
};

// Puts the built-in runner back and the converter folder when it goes.
class ScopedRunner {
public:
    // An empty runner selects the built-in one, so tests that pass {} run the task as the program
    // does, and the others put their own progress object under it.
    explicit ScopedRunner(ImageTaskRunner runner) { SetImageTaskRunner(std::move(runner)); }
    ~ScopedRunner()
    {
        SetImageTaskRunner({});
        SetPdfConverterFolder(QString());
    }
};

// Rows of the grey page at least half of whose pixels are dark.
int DarkRows(const ImageRecord* page)
{
    const QImage grey = test::GreyImageOf(page);
    int rows = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        int dark = 0;
        for (int x = 0; x < grey.width(); ++x)
            dark += line[x] < 128 ? 1 : 0;
        // Doubling the count avoids the rounding of width / 2: of 5 pixels, 3 dark ones count (6
        // >= 5) and 2 do not (4 < 5).
        rows += dark * 2 >= grey.width() ? 1 : 0;
    }
    return rows;
}

class PdfToTiffTest : public testing::Test {
protected:
    // A fake converter: a shell script run in place of the program.
    void FakeConverter(const QByteArray& body)
    {
        // The script takes the converter's own file name, so the code under test finds it by
        // folder alone. Opening for writing truncates, so a second call in one test replaces the
        // earlier script.
        QFile script(m_folder.filePath(CPdfConverterTask::ConverterName()));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n" + body + "\n");
        // Closing flushes the text and drops the write handle; Linux refuses to execute a file
        // that is still open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        SetPdfConverterFolder(m_folder.path());
    }
    QString Path(const char* name) const { return m_folder.filePath(QLatin1String(name)); }

    QTemporaryDir m_folder;
};

// The one conversion here that goes through the real converter to a finished TIFF, read back with
// LoadImagePages.
TEST_F(PdfToTiffTest, TheConverterRendersEveryPageInGrey)
{
    const QString pdf = Path("score.pdf");
    const QString tiff = Path("score.tif");
    test::WriteScorePdf(pdf, 3);
    const ScopedRunner runner({});
    SetPdfConverterFolder(QStringLiteral(OV_PDF_CONVERTER_FOLDER));
    EXPECT_TRUE(ConvertPdfToTiff(CString(pdf), CString(tiff)));
    std::uint16_t compression = 0;
    ImageShell* pages = LoadImagePages(tiff.toUtf8().constData(), &compression);
    ASSERT_NE(pages, nullptr);
    // This has to stop the test on a wrong count, because the loop below indexes three pages.
    ASSERT_EQ(GetShellCount(pages), 3);
    for (int i = 0; i < 3; ++i) {
        const ImageRecord* page = GetShellImage(pages, i);
        EXPECT_EQ(GetImageBitCount(page), 8);
        EXPECT_EQ(GetImageXDpi(page), kConverterDpi);
        // 210 mm is the width of an A4 page: 210 / 25.4 * 350 is about 2893.7 pixels, and the
        // margin of 2 leaves room for rounding.
        EXPECT_NEAR(GetImageWidth(page), 210 / 25.4 * kConverterDpi, 2);
        // Every staff line of the rendered page crosses most of the width.
        EXPECT_GE(DarkRows(page), 10) << i;
    }
    FreeImageShell(pages);
    // Just score.pdf and score.tif may remain, so a temporary file left by the conversion would
    // show up as a third.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files).size(), 2);
}

// The window shows only its fixed message; the converter's reason is the
// task's (and the log's).
TEST_F(PdfToTiffTest, BrokenPdfsFailAndLeaveNoTiff)
{
    // A good one-page PDF whose first third becomes truncated.pdf, so that case starts like a real
    // PDF and breaks off.
    const QString whole = Path("whole.pdf");
    test::WriteScorePdf(whole, 1);
    QFile source(whole);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    {
        // Blank pages, one more than an image document holds.
        QPdfWriter writer(Path("long.pdf"));
        QPainter painter(&writer);
        // A QPdfWriter starts with one page open, so 128 calls of newPage give the 129 pages the
        // expected reason names. The enclosing block ends the painter and then the writer, which
        // completes the file before it is read.
        for (int page = 1; page <= kImageMaxPages; ++page)
            writer.newPage();
    }
    const struct {
        const char* name;
        QByteArray bytes;
        QString reason;
    } cases[] = {
        { "truncated.pdf", bytes.left(bytes.size() / 3), QStringLiteral("cannot read ") + Path("truncated.pdf") },
        { "garbage.pdf", QByteArray(4000, '\x5a'), QStringLiteral("cannot read ") + Path("garbage.pdf") },
        { "empty.pdf", QByteArray(), QStringLiteral("cannot read ") + Path("empty.pdf") },
        { "long.pdf", QByteArray(),
          QStringLiteral("the PDF file has 129 pages, more than the 128 an image document holds") },
    };
    const ScopedRunner runner({});
    const QString converterFolder = QStringLiteral(OV_PDF_CONVERTER_FOLDER);
    SetPdfConverterFolder(converterFolder);
    for (const auto& c : cases) {
        // long.pdf is already on disk and is kept, which is why its bytes in the table are empty;
        // the other three are written here.
        if (!QFile::exists(Path(c.name))) {
            QFile pdf(Path(c.name));
            ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
            pdf.write(c.bytes);
        }
        QString message;
        // The step runs while ConvertPdfToTiff waits in its message box. It copies the text out
        // before closing, as the box may be gone once the call returns.
        test::ModalDriver driver({ [&](QWidget* modal) {
            message = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
            modal->close();
        } });
        EXPECT_FALSE(ConvertPdfToTiff(CString(Path(c.name)), CString(Path("out.tif")))) << c.name;
        EXPECT_EQ(message, QStringLiteral("PDF to Tiff conversion failed.")) << c.name;
        EXPECT_FALSE(QFile::exists(Path("out.tif"))) << c.name;
        // The same conversion again as a bare task, with no runner or window around it, since
        // ConvertPdfToTiff gives back only a bool and the fixed message.
        CPdfConverterTask task(CString(Path(c.name)), CString(Path("out.tif")), converterFolder);
        RecordingProgress progress;
        EXPECT_FALSE(task.Run(progress)) << c.name;
        EXPECT_EQ(task.GetFailure(), Path(c.name) + QStringLiteral(": ") + c.reason) << c.name;
        // Nothing is rendered of a file refused: no page's progress.
        EXPECT_TRUE(progress.ranges.empty()) << c.name;
    }
    // whole.pdf and the four case files make 5; an out.tif or a temporary file would raise the
    // count.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files).size(), 5);
}

TEST_F(PdfToTiffTest, TheArgumentsAreAFixedListWithAbsolutePaths)
{
    // The script writes its arguments one to a line into a file beside itself, then exits with 3,
    // so the conversion fails and the driver has a message box to close.
    FakeConverter("printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/arguments\"; exit 3");
    const ScopedRunner runner({});
    SetPdfConverterFolder(m_folder.path());
    // A name relative to the working folder that reads like an option.
    const QString previous = QDir::currentPath();
    // The current folder belongs to the whole process, so it is put back right after the
    // conversion, before the checks that could end the test.
    ASSERT_TRUE(QDir::setCurrent(m_folder.path()));
    test::ModalDriver driver({ [](QWidget* modal) { modal->close(); } });
    // The name would be read as an option if passed on as it stands, and a shell would run the
    // touch inside it. Made absolute, it starts with the folder's path instead of a dash.
    EXPECT_FALSE(ConvertPdfToTiff(CString("-r x;$(touch boom).pdf"), CString(Path("a b.tif"))));
    QDir::setCurrent(previous);
    QFile arguments(Path("arguments"));
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    // The last line break leaves an empty part at the end, which SkipEmptyParts drops. The list
    // also fixes the positions the other scripts rely on: $5 is the PDF and $6 the TIFF.
    EXPECT_EQ(QString::fromUtf8(arguments.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{ "-r", "350", "-gray", "-multipage", Path("-r x;$(touch boom).pdf"), Path("a b.tif") }));
    EXPECT_FALSE(QFile::exists(Path("boom")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("boom")));
}

TEST_F(PdfToTiffTest, TheProgressReaderTakesTheLastLineOfAChunk)
{
    // No process is started here; ReadProgress is fed text directly, so the file names and the
    // empty folder do not matter.
    CPdfConverterTask task(CString("a.pdf"), CString("a.tif"), QString());
    RecordingProgress progress;
    task.ReadProgress("Processing page 2 of 5...\nProcessing page 3 of 5...\n", progress);
    task.ReadProgress("noise", progress);
    task.ReadProgress("Processing page  of ...", progress);
    // The first chunk opens a range of 5 and moves to 3, skipping page 2. The other two chunks
    // hold no readable numbers: they set position 0 and open no further range.
    EXPECT_EQ(progress.ranges, std::vector<int>{ 5 });
    EXPECT_EQ(progress.positions, (std::vector<int>{ 3, 0, 0 }));
}

// Covers four ways for a converter to fail: success without a file, an error code with a partial
// file, death by signal, and a hang ended by cancelling. A good run at the end shows that the same
// set-up can succeed.
TEST_F(PdfToTiffTest, FakeConvertersThatFailLeaveNoTiff)
{
    struct Case {
        const char* name;
        QByteArray body;
        bool cancel;
    } cases[] = {
        { "progress without a file", "printf 'Processing page 2 of 5...\\nProcessing page 3 of 5...\\n'", false },
        { "error exit with a file", "echo partial > \"$6\"; exit 1", false },
        { "crash", "kill -SEGV $$", false },
        { "hang cancelled", "echo $$ > \"$(dirname \"$0\")/pid\"; exec sleep 600", true },
    };
    // Scripts, runner and driver are made anew for each case, while the folder is shared, so a
    // TIFF left by one case would also fail the later ones.
    for (const Case& c : cases) {
        FakeConverter(c.body);
        // Cancelled once the hanging converter has told its process id.
        const QString pidPath = Path("pid");
        // The size is tested, not mere existence, because the shell creates the pid file before
        // echo has written to it. The script then uses exec, so sleep keeps the process id that
        // was written.
        RecordingProgress progress(c.cancel ? std::function<bool()>([pidPath] { return QFileInfo(pidPath).size() > 0; })
                                            : std::function<bool()>());
        // Runs the task at once on the calling thread with the recording progress, so its vectors
        // can be read as soon as ConvertPdfToTiff returns.
        const ScopedRunner runner([&progress](const CString&, const ImageTask& task) {
            return task(progress) ? ETaskResult::Succeeded : ETaskResult::Failed;
        });
        SetPdfConverterFolder(m_folder.path());
        test::ModalDriver driver({ [](QWidget* modal) { modal->close(); } });
        EXPECT_FALSE(ConvertPdfToTiff(CString(Path("a.pdf")), CString(Path("a.tif")))) << c.name;
        EXPECT_TRUE(driver.Finished()) << c.name;
        EXPECT_FALSE(QFile::exists(Path("a.tif"))) << c.name;
        // A range that was opened must be closed on the failing paths too, or a real progress
        // display would stay nested.
        EXPECT_EQ(progress.ranges.size(), static_cast<std::size_t>(progress.pops)) << c.name;
        if (c.cancel) {
            QFile pidFile(Path("pid"));
            ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
            const pid_t pid = static_cast<pid_t>(pidFile.readAll().trimmed().toInt());
            // Text that is no number turns into 0, and kill with 0 would address the test's own
            // process group.
            ASSERT_GT(pid, 0);
            // Killed and reaped: no such process is left.
            EXPECT_EQ(::kill(pid, 0), -1);
            EXPECT_EQ(errno, ESRCH);
        }
    }
    // The two progress lines in one chunk: a range of 5 at position 3.
    FakeConverter("printf 'Processing page 2 of 5...\\nProcessing page 3 of 5...\\n'; cp \"$5\" \"$6\"");
    // a.pdf is really a TIFF: the script copies $5 to $6, so the output is a file that can be read
    // as pages.
    QFile::copy(test::RenderedPageTiff(100, false), Path("a.pdf"));
    RecordingProgress progress;
    const ScopedRunner runner([&progress](const CString&, const ImageTask& task) {
        return task(progress) ? ETaskResult::Succeeded : ETaskResult::Failed;
    });
    SetPdfConverterFolder(m_folder.path());
    EXPECT_TRUE(ConvertPdfToTiff(CString(Path("a.pdf")), CString(Path("a.tif"))));
    EXPECT_EQ(progress.ranges, std::vector<int>{ 5 });
    EXPECT_EQ(progress.positions.back(), 3);
    EXPECT_EQ(progress.pops, 1);
}

TEST_F(PdfToTiffTest, AnExistingTiffIsUsedKeptOrConvertedAgain)
{
    // The marker file "ran" tells whether the converter was started, whatever the call returned.
    FakeConverter("touch \"$(dirname \"$0\")/ran\"; cp \"$5\" \"$6\"");
    QFile::copy(test::RenderedPageTiff(100, false), Path("a.pdf"));
    const ScopedRunner runner({});
    QFile old(Path("a.tif"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // These 3 bytes are the mark of the old file, recognised by size below.
    old.write("old");
    old.close();
    // The order matters: the cases share a.tif and "ran", so the one that converts again has to
    // come last.
    struct Case {
        const char* answer;
        bool result;
        bool ran;
    } cases[] = {
        { "cancel", false, false },
        { "radio2", true, false },
        { "radio1", true, true },
    };
    for (const Case& c : cases) {
        QString shownPath;
        // The path field is read before any button is pressed; the driver then cancels, or picks
        // the radio button and confirms.
        test::ModalDriver driver({ [&](QWidget* modal) {
            shownPath = modal->findChild<QLineEdit*>(QStringLiteral("edit1"))->text();
            auto* box = modal->findChild<QDialogButtonBox*>();
            if (QLatin1String(c.answer) == QLatin1String("cancel")) {
                box->button(QDialogButtonBox::Cancel)->click();
                return;
            }
            modal->findChild<QRadioButton*>(QLatin1String(c.answer))->click();
            box->button(QDialogButtonBox::Ok)->click();
        } });
        EXPECT_EQ(ConvertPdfToTiff(CString(Path("a.pdf")), CString(Path("a.tif"))), c.result) << c.answer;
        EXPECT_TRUE(driver.Finished()) << c.answer;
        EXPECT_EQ(shownPath, Path("a.tif"));
        EXPECT_EQ(QFile::exists(Path("ran")), c.ran) << c.answer;
        ASSERT_TRUE(QFile::exists(Path("a.tif"))) << c.answer;
        // A size of 3 means the old content is still there, which must hold exactly when the
        // converter did not run.
        EXPECT_EQ(QFileInfo(Path("a.tif")).size() == 3, !c.ran) << c.answer;
    }
}

TEST_F(PdfToTiffTest, AMissingConverterFails)
{
    const ScopedRunner runner({});
    // The folder exists but holds no converter, since this test does not call FakeConverter.
    SetPdfConverterFolder(m_folder.path());
    test::ModalDriver driver({ [](QWidget* modal) { modal->close(); } });
    EXPECT_FALSE(ConvertPdfToTiff(CString(Path("a.pdf")), CString(Path("a.tif"))));
    EXPECT_TRUE(driver.Finished());
    EXPECT_FALSE(QFile::exists(Path("a.tif")));
}

// The window runs the converter from the program's folder (a PDF opened
// after building only the program failed with "PDF to Tiff conversion
// failed."): building the program builds the converter there.
TEST_F(PdfToTiffTest, BuildingTheProgramBuildsTheConverterBesideIt)
{
    // Checks the build set-up, not a conversion: the converter must be among the program's
    // dependencies, and its output folder must be the program's own.
    EXPECT_TRUE(test::ProgramBuildDependencies().contains(QLatin1String(CPdfConverterTask::ConverterName())))
        << OV_PROGRAM_BUILD_DEPENDENCIES;
    EXPECT_EQ(QStringLiteral(OV_PDF_CONVERTER_FOLDER), test::ProgramFolder());
}

} // namespace
} // namespace ov
