// The score view's printing, PDF output and print preview on the program's
// own score window, offscreen: the PDF file's pages and paper as pdfinfo
// reads them, its first page's ink where render-score-page draws, a
// cancelled name, the history and the editing modes left as they were, and
// the preview's state put back by Main View.

#include "UI/ScoreView/Orvella4View.h"

#include "ApplicationProperties.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Score/Format/ENFWriter.h"
#include "Score/ModelOperations/ScoreOperations.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/Drawing/ScorePageImage.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/Palette/PaletteTools.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "UI/RecordingCmdUI.h"
#include "UI/SaveDialogStep.h"
#include "UI/ScoreWindowFixture.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtGui/QImage>

namespace ov {
namespace test {
namespace {

// The resolution the first page is compared at.
constexpr int kCompareDpi = 50;

// What pdfinfo reports of a file: its page count and the first page's
// size in points.
struct SPdfInfo {
    // Stays at -1 when the tool fails or its output has no page count, so a lower bound on the
    // pages fails too.
    int pages = -1;
    double width = 0.0;
    double height = 0.0;
};

// Runs pdfinfo and picks two lines out of its text; whatever could not be read keeps the defaults
// of the struct.
SPdfInfo ReadPdfInfo(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    SPdfInfo info;
    // waitForFinished is false both when the program cannot be started and when it takes too long.
    if (!process.waitForFinished() || process.exitCode() != 0)
        return info;
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(text);
    // A line such as "Page size: 612 x 792 pts (letter)" gives 612 and 792; the paper's name after
    // the unit is ignored.
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(text);
    if (pages.hasMatch())
        info.pages = pages.captured(1).toInt();
    if (size.hasMatch()) {
        info.width = size.captured(1).toDouble();
        info.height = size.captured(2).toDouble();
    }
    return info;
}

// The first page of the PDF file rendered by pdftoppm; null when it fails.
QImage RenderPdfFirstPage(const QString& path, const QString& stem)
{
    QProcess process;
    // The range 1 to 1 limits the output to the first page, and -singlefile keeps a page number
    // out of the name, so the result is the stem plus ".png".
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kCompareDpi),
                                              QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                              QStringLiteral("1"), QStringLiteral("-singlefile"),
                                              QStringLiteral("-png"), path, stem});
    if (!process.waitForFinished() || process.exitCode() != 0)
        return {};
    return QImage(stem + QStringLiteral(".png"));
}

// Dark on the rendered page; any trace of ink on the printed one, whose
// hairlines the PDF renderer may draw in grey.
bool PrintIsInk(QRgb pixel)
{
    // Grey runs from 0 for black to 255 for white. A pixel of grey 200 is no ink here but still
    // counts as a trace in PrintIsTrace.
    return qGray(pixel) < 128;
}

bool PrintIsTrace(QRgb pixel)
{
    return qGray(pixel) < 224;
}

// Whether a trace of ink lies within one pixel of the point.
bool PrintHasInkNear(const QImage& image, int x, int y)
{
    // Looks at the 3 x 3 block around the point, which forgives a line that the two renderers
    // round to neighbouring pixels.
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint point(x + dx, y + dy);
            // The bounds are tested first, because the block reaches outside the image for points
            // on its edge.
            if (image.valid(point) && PrintIsTrace(image.pixel(point)))
                return true;
        }
    }
    return false;
}

// Keeps the palette's mode flags and the centring option of the application around each test. Both
// are reached through global accessors and would otherwise carry over into the next test.
class Orvella4ViewPrintTest : public ScoreWindowFixture {
protected:
    void SetUp() override
    {
        ScoreWindowFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so it has to be
        // checked before the panes are used.
        if (HasFatalFailure())
            return;
        m_savedModes = GetPaletteManager().GetModeFlags();
        m_bSavedCentring = App().GetOptionBool(kOptionCenterMusicOnPage);
        // Centring is off by default in these tests; the one about centred printing turns it on
        // itself.
        App().SetOptionBool(kOptionCenterMusicOnPage, false);
        m_pScore = Pane(1, 0);
        ASSERT_NE(m_pScore, nullptr);
        ASSERT_NE(m_pScore->GetContext(), nullptr);
    }
    void TearDown() override
    {
        App().SetOptionBool(kOptionCenterMusicOnPage, m_bSavedCentring);
        // The full mask replaces all the mode bits with the saved ones, not just the exclusive
        // modes that the tests set.
        GetPaletteManager().SetModeFlags(0xFFFFFFFF, m_savedModes);
        ScoreWindowFixture::TearDown();
    }

    // Save as PDF answered with the path (empty: cancelled); the dialog's
    // proposal.
    QString SavePdf(const QString& path)
    {
        QString proposal;
        // The step writes the dialog's proposal through the pointer while the command runs, so the
        // string is declared before the driver.
        ModalDriver driver({AnswerSaveDialog(path, &proposal)});
        m_pScore->OnFileSavePdf();
        EXPECT_TRUE(driver.Finished());
        EXPECT_FALSE(driver.Stalled());
        return QFileInfo(proposal).fileName();
    }

    // Saves the score to a scratch file and reads it back, so two calls can be compared byte by
    // byte. The extension keeps this file out of a search for PDF files.
    QByteArray ScoreBytes()
    {
        const QString path = m_dir.filePath(QStringLiteral("bytes.enf"));
        CENFWriter writer(path.toUtf8().constData());
        // The file is written after a successful Save and not otherwise, as the second call is
        // skipped when the first fails.
        EXPECT_TRUE(m_pDocument->GetScore()->Save(writer, false) && writer.SaveToFile());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    COrvella4View* m_pScore = nullptr;
    DWORD m_savedModes = 0;
    bool m_bSavedCentring = true;
};

TEST_F(Orvella4ViewPrintTest, SaveAsPdfWritesEveryPageOnThePaperOfThePartsTemplate)
{
    const CScore& score = *m_pDocument->GetScore();
    const QString path = m_dir.filePath(QStringLiteral("two-pages.pdf"));
    EXPECT_EQ(SavePdf(path), QStringLiteral("two-pages.pdf"));

    const SPdfInfo info = ReadPdfInfo(path);
    // Asks for a score of several pages, so that the comparison with the page list below is not
    // met by a single printed page.
    EXPECT_GE(info.pages, 2);
    EXPECT_EQ(info.pages, static_cast<int>(score.GetPages().size()));
    const CPageTemplate pageTemplate = score.GetPart(0)->GetPageTemplates().GetTemplateForPage(0);
    // Letter, A4 and Legal in points as the paper kinds name them.
    const struct {
        int kind;
        double width;
        double height;
    } papers[] = {{CPageTemplate::kLetter, 612, 792}, {CPageTemplate::kA4, 595.276, 841.89},
                  {CPageTemplate::kLegal, 612, 1008}};
    // 9144 layout units and 72 points both make an inch, so a width of 75600 units gives 595.28
    // points. This stands for paper kinds that are not in the table.
    double width = pageTemplate.width * 72.0 / 9144.0;
    double height = pageTemplate.height * 72.0 / 9144.0;
    for (const auto& paper : papers) {
        if (paper.kind == pageTemplate.paperKind) {
            width = paper.width;
            height = paper.height;
        }
    }
    EXPECT_NEAR(info.width, width, 0.5);
    EXPECT_NEAR(info.height, height, 0.5);
}

// Each row stores a custom template, lays the score out again and prints it. The page has to take
// its width and height from the template as they are, without being turned by the orientation.
TEST_F(Orvella4ViewPrintTest, ACustomTemplatePrintsOnAPageOfItsOwnSizeWhateverItsOrientationSays)
{
    // Each row: the template's size in layout units and orientation, the
    // page pdfinfo reads, points.
    const struct {
        // 9144 x 18288 units are 1 x 2 inches, hence 72 x 144 points; 27432 units are 3 inches,
        // hence 216 points.
        int width;
        int height;
        int orientation;
        double pageWidth;
        double pageHeight;
    } cases[] = {
        {9144, 18288, CPageTemplate::kPortrait, 72, 144},
        {9144, 18288, CPageTemplate::kNoOrientation, 72, 144},
        {27432, 18288, CPageTemplate::kLandscape, 216, 144},
    };
    CPart* part = m_pDocument->GetScore()->GetPart(0);
    for (const auto& row : cases) {
        CPageTemplate custom;
        custom.width = row.width;
        custom.height = row.height;
        // The margins are small, about 3.5 points, because the narrowest page is just 72 points
        // wide and still needs room for music.
        custom.topMargin = custom.bottomMargin = custom.leftMargin = custom.rightMargin = 450;
        custom.paperKind = CPageTemplate::kCustom;
        custom.orientation = row.orientation;
        part->GetPageTemplates().SetFixedTemplate(0, custom);
        part->GetPageTemplates().SetPageMode(CPageTemplateList::kLooseLeaf);
        // The layout is rebuilt once both the template and the mode are in place, and the views
        // are told after that.
        m_pDocument->GetScore()->Relayout(nullptr);
        m_pDocument->UpdateAllViews(nullptr);

        // The first two rows share a width, so the orientation in the name keeps their files
        // apart.
        const QString path = m_dir.filePath(QStringLiteral("custom-%1-%2.pdf").arg(row.width).arg(row.orientation));
        SavePdf(path);
        const SPdfInfo info = ReadPdfInfo(path);
        EXPECT_GE(info.pages, 1) << row.width << " x " << row.height;
        EXPECT_NEAR(info.width, row.pageWidth, 0.5) << row.width << " x " << row.height;
        EXPECT_NEAR(info.height, row.pageHeight, 0.5) << row.width << " x " << row.height;
    }
}

// The comparison runs one way: each dark pixel of the rendered page must have a trace near it in
// the print, while extra ink in the print is not counted.
TEST_F(Orvella4ViewPrintTest, ThePdfsFirstPageHasInkWhereTheRenderedPageHas)
{
    const QString path = m_dir.filePath(QStringLiteral("ink.pdf"));
    SavePdf(path);
    const QImage printed = RenderPdfFirstPage(path, m_dir.filePath(QStringLiteral("ink")));
    ASSERT_FALSE(printed.isNull());
    const QImage rendered = RenderScorePageImage(*m_pDocument->GetScore(), 0, kCompareDpi);
    ASSERT_FALSE(rendered.isNull());
    // One pixel of difference is allowed for rounding the page size at this resolution; a Letter
    // page is 425 x 550 pixels at 50 dpi.
    EXPECT_NEAR(printed.width(), rendered.width(), 1);
    EXPECT_NEAR(printed.height(), rendered.height(), 1);

    int renderedInk = 0;
    int matched = 0;
    for (int y = 0; y < rendered.height(); ++y) {
        for (int x = 0; x < rendered.width(); ++x) {
            if (!PrintIsInk(rendered.pixel(x, y)))
                continue;
            ++renderedInk;
            if (PrintHasInkNear(printed, x, y))
                ++matched;
        }
    }
    // Without a minimum, a blank rendering would pass the share below with 0 of 0.
    ASSERT_GT(renderedInk, 500);
    // Whole-number arithmetic rounds the limit down: of 1001 dark pixels 950 have to match.
    EXPECT_GE(matched, renderedInk * 95 / 100);
}

TEST_F(Orvella4ViewPrintTest, ACancelledNameWritesNothingAndLeavesTheModes)
{
    GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeSelect);
    // Read back instead of assumed, since bits outside the exclusive mask may be set as well.
    const DWORD modes = GetPaletteManager().GetModeFlags();
    SavePdf(QString());
    EXPECT_TRUE(QDir(m_dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
    EXPECT_EQ(GetPaletteManager().GetModeFlags(), modes);
}

TEST_F(Orvella4ViewPrintTest, PrintingGivesTheEditingModeBackAfterTheHandToolPrinted)
{
    GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeInsert);
    const DWORD modes = GetPaletteManager().GetModeFlags();
    SavePdf(m_dir.filePath(QStringLiteral("modes.pdf")));
    // Shows that pages were really printed; a command that did nothing would leave the modes alone
    // too.
    EXPECT_GE(ReadPdfInfo(m_dir.filePath(QStringLiteral("modes.pdf"))).pages, 2);
    EXPECT_EQ(GetPaletteManager().GetModeFlags(), modes);
}

TEST_F(Orvella4ViewPrintTest, CentredPrintingLeavesTheBytesTheStepsAndTheModifiedFlag)
{
    App().SetOptionBool(kOptionCenterMusicOnPage, true);
    CScore& score = *m_pDocument->GetScore();
    COperationRecorder& recorder = *m_pDocument->GetRecorder();
    // Two steps; saved after the second, then one undone: a step to redo
    // and the saved point after the current one.
    for (int value : {1, 0}) {
        // Each value gets its own Begin and End and so becomes an undo step of its own: first the
        // parameter goes to 1, then back to 0.
        recorder.Begin(0);
        ASSERT_TRUE(recorder.Perform(std::make_unique<COpScoreParam>(score, CScore::kRecognisedLayoutParam, value)));
        recorder.End();
    }
    // The mark has to be set before the undo. The history then stands one step before its saved
    // point, which makes the document modified with one step to redo.
    m_pDocument->GetHistory().MarkSaved();
    m_pDocument->GetHistory().Undo();
    // Taken after the undo, so the bytes to keep are those of the state with the parameter at 1.
    const QByteArray bytes = ScoreBytes();
    const int undo = m_pDocument->GetHistory().GetUndoCount();
    const int redo = m_pDocument->GetHistory().GetRedoCount();
    const BOOL modified = m_pDocument->IsModified();
    ASSERT_EQ(redo, 1);
    ASSERT_TRUE(modified);

    SavePdf(m_dir.filePath(QStringLiteral("centred.pdf")));

    EXPECT_GE(ReadPdfInfo(m_dir.filePath(QStringLiteral("centred.pdf"))).pages, 2);
    EXPECT_EQ(ScoreBytes(), bytes);
    EXPECT_EQ(m_pDocument->GetHistory().GetUndoCount(), undo);
    EXPECT_EQ(m_pDocument->GetHistory().GetRedoCount(), redo);
    EXPECT_EQ(m_pDocument->IsModified(), modified);
    // Going forward again must land on the saved point, which shows that printing neither dropped
    // the step nor moved the mark.
    m_pDocument->GetHistory().Redo();
    EXPECT_TRUE(m_pDocument->GetHistory().IsAtSavedState());
    EXPECT_FALSE(m_pScore->IsPreviewShown());
}

TEST_F(Orvella4ViewPrintTest, PrintPreviewShowsTheScoreAtHalfSizeWithTheHandAndMainViewPutsItBack)
{
    GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeSelect);
    m_pScore->SetZoom(1.0);
    m_pDocument->UpdateAllViews(nullptr);
    m_pScore->ScrollToPosition(CPoint(40, 300));
    // Position and zoom are read back, so the later comparison uses what the view really took and
    // not what was asked for.
    const CSize scroll = m_pScore->GetScrollPosition();
    const double zoom = m_pScore->GetZoom();
    const DWORD modes = GetPaletteManager().GetModeFlags();
    const int viewMode = m_pDocument->GetScore()->GetViewMode();

    m_pScore->OnFilePrintPreview();
    Settle();
    EXPECT_TRUE(m_pScore->IsPreviewShown());
    // The whole set of flags is compared, so no other mode may remain next to the hand.
    EXPECT_EQ(GetPaletteManager().GetModeFlags(), kModeHandTool);
    EXPECT_EQ(m_pDocument->GetScore()->GetViewMode(), 0);
    EXPECT_NE(m_pScore->GetZoom(), zoom);
    EXPECT_TRUE(m_pSubWindow->isMaximized());
    // Records what the update handler does to the menu command: Print Preview is disabled while a
    // preview is shown.
    CRecordingCmdUI state;
    m_pScore->OnUpdateFilePrintPreview(&state);
    EXPECT_FALSE(state.m_bEnabled);
    // A second Print Preview keeps what the first recorded.
    m_pScore->OnFilePrintPreview();

    m_pScore->OnMainView();
    Settle();
    EXPECT_FALSE(m_pScore->IsPreviewShown());
    // The values from before the first call must return. Had the second call recorded afresh, the
    // preview's own zoom and hand would come back here.
    EXPECT_DOUBLE_EQ(m_pScore->GetZoom(), zoom);
    EXPECT_EQ(m_pScore->GetScrollPosition(), scroll);
    EXPECT_EQ(GetPaletteManager().GetModeFlags(), modes);
    EXPECT_EQ(m_pDocument->GetScore()->GetViewMode(), viewMode);
}

// Entering and leaving through the image pane must switch both panes together, as each answers
// IsPreviewShown for itself.
TEST_F(Orvella4ViewPrintTest, TheImagePaneHandsPrintPreviewToTheScorePaneAndKeepsARecordOfItsOwn)
{
    COrvella4View* image = Pane(0, 0);
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->IsImagePane());
    image->OnFilePrintPreview();
    EXPECT_TRUE(image->IsPreviewShown());
    EXPECT_TRUE(m_pScore->IsPreviewShown());
    image->OnMainView();
    EXPECT_FALSE(image->IsPreviewShown());
    EXPECT_FALSE(m_pScore->IsPreviewShown());
}

TEST_F(Orvella4ViewPrintTest, APreviewWhosePagesStopFollowingTheScanLeavesWithTheImagePaneCollapsed)
{
    CScore& score = *m_pDocument->GetScore();
    Splitter().SetSplitterPos(200);
    Settle();
    // The position is read after settling, because the splitter may not stand exactly at the 200
    // asked for. It must be above 0, the value that means collapsed below.
    const int splitterPos = Splitter().GetSplitterPos();
    ASSERT_GT(splitterPos, 0);
    // Each row: whether the pages followed the scan before the check, and
    // whether they still do after it.
    const struct {
        // Just the change from 1 to 0 collapses the pane; pages that follow the scan throughout,
        // or never did, leave it open.
        int before;
        int after;
        bool collapsed;
    } cases[] = {{1, 0, true}, {1, 1, false}, {0, 0, false}};
    for (const auto& row : cases) {
        m_pScore->OnFilePrintPreview();
        // The order matters: the flag is saved while the old value is in force, then the value
        // changes, and the check can see the difference.
        score.ApplyParam(CScore::kRecognisedLayoutParam, row.before);
        m_pScore->SaveScannedLayoutFlag();
        score.ApplyParam(CScore::kRecognisedLayoutParam, row.after);
        m_pScore->CheckScannedLayout(true);
        m_pScore->OnMainView();
        Settle();
        EXPECT_EQ(Splitter().GetSplitterPos() == 0, row.collapsed) << row.before << row.after;
        // Opens the image pane again, so that a row which collapsed it does not decide the result
        // of the next one.
        Splitter().SetSplitterPos(splitterPos);
        Settle();
    }
}

} // namespace
} // namespace test
} // namespace ov
