/*
 * Runs the scan dialog and the dialog shown after scanning against a fake scanner back end, so
 * that no device is needed. The fixture installs its own settings, a stored scanner and a scripted
 * answer to the resolution question; a test then sets the option bits, creates the dialog, and
 * queues pages for the scans to return. Handlers are either called directly after CreateFromId or
 * reached through DoModal, where a ModalDriver built beforehand plays its steps on the windows
 * that open. Results are read from the dialog's members and labels, the settings, and the scan
 * settings the fake recorded.
 */
#include "ImageEditor/Scanning/ScanDlg.h"

#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Scanning/FakeScannerBackEnd.h"
#include "ImageEditor/Scanning/SaneTestConfig.h"
#include "ImageEditor/Scanning/ScannerDeviceManager.h"
#include "ImageEditor/TestPages.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "TaskEventScope.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <cstring>

namespace ov {
namespace {

using test::FakeScannerBackEnd;
using test::RecordPtr;

// Options of setting 208.
constexpr DWORD kDefaultOptions = 0x196;
// With this bit cleared a test decides itself when a preview runs, so the queued pages reach the
// scans they were made for.
constexpr DWORD kNoAutoPreview = kDefaultOptions & ~CScanDlg::kOptionAutoPreview;

// The name must be a check box's object name in the form: findChild returns null for an unknown
// one, and the callers use the result directly.
QCheckBox* ScanCheck(QWidget* dialog, const char* name)
{
    return dialog->findChild<QCheckBox*>(QLatin1String(name));
}

QString ScanLabel(QWidget* dialog, const char* name)
{
    return dialog->findChild<QLabel*>(QLatin1String(name))->text();
}

// Finds the button by its exact visible text, so a changed caption counts as missing. It returns
// straight after the click, because the click may close the window whose buttons are being walked.
void ClickScanButton(QWidget* modal, const QString& text)
{
    for (QPushButton* button : modal->findChildren<QPushButton*>()) {
        if (button->text() == text) {
            button->click();
            return;
        }
    }
    // Nothing was clicked here, so the window is still open when the step returns.
    ADD_FAILURE() << "no button " << text.toStdString();
}

// A step that presses Final Scan in the scan dialog.
test::ModalDriver::Step PressFinalScan()
{
    return [](QWidget* modal) { ClickScanButton(modal, QStringLiteral("Final Scan")); };
}

// A step that answers the next-page question, keeping its text.
test::ModalDriver::Step AnswerNextPage(QStringList* texts, const char* button)
{
    // The list is held by pointer and filled while DoModal runs, so it must outlive the driver;
    // the tests declare it first.
    return [texts, button](QWidget* modal) {
        // The text is read before the click, since the click answers the box. A window of another
        // kind adds no text, which the later comparison of the list reveals.
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            texts->push_back(box->text());
        // The caption comes as a plain character pointer kept by the step, so it must stay valid
        // until the step runs; the callers pass literals.
        ClickScanButton(modal, QLatin1String(button));
    };
}

// A grey page of six staves at the line spacing.
RecordPtr ScanStavesPage(int dpi, double spacing, double skew = 0.0, int width = 0, int height = 0)
{
    test::STestPageLayout layout;
    layout.dpi = dpi;
    layout.lineSpacing = spacing;
    layout.staves = 6;
    layout.skewDegrees = skew;
    // Without an explicit size the page is 8 by 11 inches: 800 x 1100 pixels at 100 dpi, 2400 x
    // 3300 at 300 dpi.
    layout.width = width > 0 ? width : dpi * 8;
    layout.height = height > 0 ? height : dpi * 11;
    return RecordPtr(test::NewTestPageGrey(layout));
}

// Compares the format first, so that the row loop reads equal numbers of rows and bytes from both
// records. Resolution is not compared.
bool SamePagePixels(const ImageRecord* a, const ImageRecord* b)
{
    if (GetImageWidth(a) != GetImageWidth(b) || GetImageHeight(a) != GetImageHeight(b)
        || GetImageBitCount(a) != GetImageBitCount(b))
        return false;
    // Rounds up to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes, 1200 pixels of 8
    // bits take 1200. Padding after these bytes is left out of the comparison.
    const int rowBytes = (GetImageWidth(a) * GetImageBitCount(a) + 7) / 8;
    for (int y = 0; y < GetImageHeight(a); ++y) {
        if (std::memcmp(GetImageRow(a, y), GetImageRow(b, y), static_cast<std::size_t>(rowBytes)) != 0)
            return false;
    }
    return true;
}

// Replaces three pieces of global state for the length of a test: the application's properties
// owner, the scanner manager's back end and the dialog's resolution question. Values must be
// defined here before a test can set them to something else.
class ScanDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Kept so that TearDown can put it back; the accessor returns a reference, which is how
        // the owner is swapped below.
        m_previous = GetAppPropertiesOwner();
        m_settings.BeginValueDefinitions(false);
        m_settings.DefineDword(CScanDlg::kSettingOptions, false, kDefaultOptions);
        m_settings.DefineInt(CScanDlg::kSettingResolution, false, 300);
        m_settings.DefineInt(CScanDlg::kSettingBrightness, false, -25);
        m_settings.DefineInt(CScanDlg::kSettingScanDepth, false, 8);
        // The stored scanner's id, name and description. The id belongs to a device of the fake,
        // so a created dialog connects to it.
        m_settings.DefineString(8344, false, CString("fake:0"), false);
        m_settings.DefineString(8389, false, CString("First Scanner"), false);
        m_settings.DefineString(8390, false, CString("flatbed"), false);
        GetAppPropertiesOwner() = &m_settings;
        m_fake = new FakeScannerBackEnd;
        // The manager takes ownership here. The raw pointer stays usable for queuing and
        // inspection while this back end is installed, and must not be deleted by the fixture.
        CScannerDeviceManager::Instance().SetBackEnd(std::unique_ptr<CScannerDeviceManagerPimpl>(m_fake));
        // Stands in for the message box: it notes the suggested dpi and returns the scripted
        // answer. The answer is read when the question is asked, so a test may change it after
        // SetUp.
        CScanDlg::SetResolutionQuestion([this](int dpi) {
            m_asked.push_back(dpi);
            return m_answer;
        });
    }
    void TearDown() override
    {
        // The installed function captures this fixture, so it has to go before the fixture does.
        CScanDlg::SetResolutionQuestion({});
        // The application must not keep pointing at m_settings, which is destroyed with the
        // fixture.
        GetAppPropertiesOwner() = m_previous;
    }

    // Queue pages in the order the scans should receive them: a preview's page before the final
    // page.
    void Queue(const RecordPtr& page) { m_fake->QueuePage(page.get()); }

    test::SaneTestConfig m_sane;
    test::TaskEventScope m_tasks;
    IPropertiesOwner m_settings;
    IPropertiesOwner* m_previous = nullptr;
    FakeScannerBackEnd* m_fake = nullptr;
    std::vector<int> m_asked;
    // Suggested resolutions are declined unless a test sets IDYES.
    int m_answer = IDNO;
};

TEST_F(ScanDlgTest, TheOptionBitsSetTheCheckBoxes)
{
    // The second row isolates 0x20 as invert and 0x100 as multi-page. In the third, 0x8 ticks no
    // box at all, which makes it the bit the saving check below looks for.
    const struct {
        DWORD options;
        bool deskew, autoPreview, cropping, invert, autoResolution, multiPage;
    } cases[] = {
        {kDefaultOptions, true, true, true, false, true, true},
        {0x20 | 0x100, false, false, false, true, false, true},
        {0x8, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        // Set before the dialog is created, because creation is what turns the stored bits into
        // check boxes.
        m_settings.SetDword(CScanDlg::kSettingOptions, c.options);
        CScanDlg dialog;
        ASSERT_TRUE(dialog.CreateFromId(CScanDlg::IDD));
        QWidget* widget = dialog.GetDialogWidget();
        EXPECT_EQ(ScanCheck(widget, "checkBox1")->isChecked(), c.deskew) << c.options;
        EXPECT_EQ(ScanCheck(widget, "checkBox2")->isChecked(), c.autoPreview) << c.options;
        EXPECT_EQ(ScanCheck(widget, "checkBox3")->isChecked(), c.cropping) << c.options;
        EXPECT_EQ(ScanCheck(widget, "checkBox4")->isChecked(), c.invert) << c.options;
        EXPECT_EQ(ScanCheck(widget, "checkBox6")->isChecked(), c.autoResolution) << c.options;
        EXPECT_EQ(dialog.m_bMultiPage != FALSE, c.multiPage) << c.options;
        // The option must also reach the preview, not just its check box.
        EXPECT_EQ(dialog.m_preview.m_bInverted, c.invert) << c.options;
        // No preview yet: cropping cannot be edited.
        EXPECT_FALSE(ScanCheck(widget, "checkBox3")->isEnabled());
        EXPECT_EQ(ScanLabel(widget, "label2"), QStringLiteral("300 dpi"));
        EXPECT_EQ(ScanLabel(widget, "labelBrightnessValue"), QStringLiteral("-25 %"));
        EXPECT_EQ(ScanLabel(widget, "labelDevice"), QStringLiteral("First Scanner"));
        // The stored scanner connected, which enabled the scan buttons.
        EXPECT_TRUE(widget->findChild<QPushButton*>(QStringLiteral("pushButton1"))->isEnabled());
    }
    // Saving keeps the bit the dialog does not own.
    CScanDlg dialog;
    // The options still hold 0x8 from the last row, so this dialog starts with its boxes clear.
    ASSERT_TRUE(dialog.CreateFromId(CScanDlg::IDD));
    ScanCheck(dialog.GetDialogWidget(), "checkBox4")->setChecked(true);
    // The manual resolution is what gets stored, so setting this member alone must be enough to
    // save 450.
    dialog.m_nManualResolution = 450;
    dialog.SaveSettings();
    // Ticking invert adds 0x20 to the 0x8 that was there: 0x28. Losing 0x8 would mean saving
    // rebuilt the value from the boxes alone.
    EXPECT_EQ(m_settings.GetDword(CScanDlg::kSettingOptions), DWORD{0x8 | 0x20});
    EXPECT_EQ(m_settings.GetInt(CScanDlg::kSettingResolution), 450);
}

TEST_F(ScanDlgTest, ScrollingStepsTheResolutionAndBrightness)
{
    CScanDlg dialog;
    ASSERT_TRUE(dialog.CreateFromId(CScanDlg::IDD));
    // Paging goes to the next multiple of 25 in its direction: 301 gives 325 or 300, while 300
    // gives 325 or 275. Values stay within 150 to 600, so a thumb position of 900 becomes 600.
    // SB_LEFT and SB_RIGHT move by one, not to the ends.
    const struct {
        int from;
        UINT code;
        UINT position;
        int to;
    } resolution[] = {
        {301, SB_PAGERIGHT, 0, 325}, {301, SB_PAGELEFT, 0, 300}, {300, SB_PAGELEFT, 0, 275},
        {300, SB_PAGERIGHT, 0, 325}, {600, SB_LINERIGHT, 0, 600}, {150, SB_LINELEFT, 0, 150},
        {200, SB_LEFT, 0, 199},      {200, SB_RIGHT, 0, 201},     {200, SB_THUMBTRACK, 444, 444},
        {200, SB_THUMBPOSITION, 900, 600}, {200, SB_ENDSCROLL, 0, 200},
    };
    for (const auto& c : resolution) {
        // The bar itself is not moved here, so the step has to start from the member. The last row
        // shows it: the bar was left at 600, and SB_ENDSCROLL must bring it to 200.
        dialog.m_nShownResolution = c.from;
        dialog.OnHScroll(c.code, c.position, &dialog.m_resolutionBar);
        EXPECT_EQ(dialog.m_nShownResolution, c.to) << c.from << " code " << c.code;
        EXPECT_EQ(dialog.m_resolutionBar.GetScrollPos(), c.to);
        EXPECT_EQ(ScanLabel(dialog.GetDialogWidget(), "label2"), QString::number(c.to) + QStringLiteral(" dpi"));
    }
    // Brightness pages by ten and stops at -100. The label carries a plus sign for positive
    // values, and zero is shown bare, without sign or percent.
    const struct {
        int from;
        UINT code;
        int to;
        const char* shown;
    } brightness[] = {
        {0, SB_PAGERIGHT, 10, "+10 %"}, {-95, SB_PAGELEFT, -100, "-100 %"}, {1, SB_LINELEFT, 0, "0"},
        {6, SB_RIGHT, 7, "+7 %"},
    };
    for (const auto& c : brightness) {
        dialog.m_nBrightness = c.from;
        // The same handler serves both bars and tells them apart by the pointer passed in.
        dialog.OnHScroll(c.code, 0, &dialog.m_brightnessBar);
        EXPECT_EQ(dialog.m_nBrightness, c.to) << c.from;
        EXPECT_EQ(ScanLabel(dialog.GetDialogWidget(), "labelBrightnessValue"), QLatin1String(c.shown));
    }
}

TEST_F(ScanDlgTest, ResetToDefaultShowsThreeHundredDpi)
{
    // Deskew alone, so cropping starts unticked and the final check can show that the reset
    // changed the options too.
    m_settings.SetDword(CScanDlg::kSettingOptions, 0x2);
    m_settings.SetInt(CScanDlg::kSettingResolution, 450);
    CScanDlg dialog;
    ASSERT_TRUE(dialog.CreateFromId(CScanDlg::IDD));
    EXPECT_EQ(ScanLabel(dialog.GetDialogWidget(), "label2"), QStringLiteral("450 dpi"));
    dialog.OnResetToDefault();
    EXPECT_EQ(ScanLabel(dialog.GetDialogWidget(), "label2"), QStringLiteral("300 dpi"));
    // Both members must follow the reset: the resolution in use, and the manual one that saving
    // stores.
    EXPECT_EQ(dialog.m_nResolution, 300);
    EXPECT_EQ(dialog.m_nManualResolution, 300);
    EXPECT_TRUE(ScanCheck(dialog.GetDialogWidget(), "checkBox3")->isChecked());
}

TEST_F(ScanDlgTest, TheCropIsGrabbedByItsEdges)
{
    CScanDlg dialog;
    ASSERT_TRUE(dialog.CreateFromId(CScanDlg::IDD));
    // Showing the window and handling its events gives the control its real size, on which the
    // picture origin depends.
    dialog.GetDialogWidget()->show();
    QCoreApplication::processEvents();
    // Without a picture the picture origin is the control's centre, so
    // these crops lie inside the control. A crop 20 pixels wide has a grab
    // margin of 5; wider ones of 8.
    dialog.m_crop = CRect(-10, -50, 10, 50);
    // A reference to the live member, but the points below are worked out while the table is
    // built. They keep the narrow crop's coordinates when m_crop changes later.
    const CRect& c = dialog.m_crop;
    // Edges are bits: 1 left, 2 top, 4 right, 8 bottom; corners are sums, such as 3 for top left
    // and 12 for bottom right. Four pixels outside the left edge still grabs, six does not. The
    // last point is 10 from both sides, beyond either margin, and hits nothing.
    const struct {
        CPoint point;
        int edges;
    } narrow[] = {
        {CPoint(c.left - 4, c.top - 4), 3},     {CPoint(c.left - 6, c.top), 0},
        {CPoint(c.left + 4, c.top + 20), 1},    {CPoint(c.right + 4, c.bottom + 4), 12},
        {CPoint(c.right, c.top - 2), 6},        {CPoint(c.left, c.bottom), 9},
        {CPoint(c.left + 10, c.top + 40), 0},
    };
    for (const auto& n : narrow)
        EXPECT_EQ(dialog.HitTestCrop(n.point), n.edges) << n.point.x << "," << n.point.y;
    dialog.m_crop = CRect(-40, -40, 40, 40);
    // The left edge is at -40, so -47 lies 7 pixels outside it, within the wide margin of 8 but
    // beyond the narrow one of 5.
    EXPECT_EQ(dialog.HitTestCrop(CPoint(-47, 0)), 1);
    dialog.m_crop.SetRectEmpty();
    // An empty crop has no edges to grab, even at the very point where they would all meet.
    EXPECT_EQ(dialog.HitTestCrop(CPoint(0, 0)), 0);
    // Opposite corners share a diagonal cursor. Sums that are no edge or corner, such as 5 for
    // left with right or 15 for all four, fall back to the cross.
    const struct {
        int edges;
        HCURSOR cursor;
    } cursors[] = {
        {1, dialog.m_hWestEast},           {4, dialog.m_hWestEast},           {2, dialog.m_hNorthSouth},
        {8, dialog.m_hNorthSouth},         {3, dialog.m_hNorthWestSouthEast}, {12, dialog.m_hNorthWestSouthEast},
        {6, dialog.m_hNorthEastSouthWest}, {9, dialog.m_hNorthEastSouthWest}, {0, dialog.m_hCross},
        {5, dialog.m_hCross},              {15, dialog.m_hCross},
    };
    for (const auto& k : cursors)
        EXPECT_EQ(dialog.CursorForEdges(k.edges), k.cursor) << k.edges;
    // Without these two checks the table would also pass if the cursors had failed to load and
    // were all null, or all the same.
    EXPECT_NE(dialog.m_hNorthWestSouthEast, nullptr);
    EXPECT_NE(dialog.m_hNorthWestSouthEast, dialog.m_hCross);
}

TEST_F(ScanDlgTest, APreviewSuggestsTheResolutionOfItsStaffSpacing)
{
    m_settings.SetDword(CScanDlg::kSettingOptions, kNoAutoPreview);
    const struct {
        double spacing;
        bool suggests;
        int resolution;
    } cases[] = {
        {8.0, true, 280},
        {23.0, false, 300},
    };
    for (const auto& c : cases) {
        CScanDlg dialog;
        ASSERT_TRUE(dialog.CreateFromId(CScanDlg::IDD));
        dialog.GetDialogWidget()->show();
        QCoreApplication::processEvents();
        // The page must be queued before OnPreview, which scans at once.
        Queue(ScanStavesPage(100, c.spacing));
        dialog.OnPreview();
        QWidget* widget = dialog.GetDialogWidget();
        EXPECT_TRUE(dialog.m_bPreviewShown) << c.spacing;
        EXPECT_TRUE(dialog.m_preview.HasPicture()) << c.spacing;
        EXPECT_EQ(ScanCheck(widget, "checkBox6")->isEnabled(), c.suggests) << c.spacing;
        // Without a suggestion the option itself goes off for this dialog, although the stored
        // bits ask for it.
        EXPECT_EQ(dialog.m_bAutoResolution != FALSE, c.suggests) << c.spacing;
        EXPECT_EQ(dialog.m_nResolution, c.resolution) << c.spacing;
        EXPECT_EQ(ScanLabel(widget, "label2"), QString::number(c.resolution) + QStringLiteral(" dpi"));
        // Cropping is on: the crop is the content found on the preview.
        EXPECT_TRUE(ScanCheck(widget, "checkBox3")->isEnabled());
        EXPECT_FALSE(dialog.m_crop.IsRectEmpty()) << c.spacing;
        // The preview was scanned at 100 dpi in grey.
        ASSERT_FALSE(m_fake->applied.empty());
        EXPECT_EQ(m_fake->applied.back().xResolution, 100.0f);
        EXPECT_EQ(m_fake->applied.back().mode, 1);
        EXPECT_EQ(m_fake->applied.back().bitsPerPixel, 8);
        // The stored brightness is passed to the device for previews as well.
        EXPECT_EQ(m_fake->applied.back().brightness, -25.0f);
    }
}

TEST_F(ScanDlgTest, MultiPageFinalScansAskAfterEachPage)
{
    m_settings.SetDword(CScanDlg::kSettingOptions, kNoAutoPreview);
    RecordPtr score(test::NewRenderedPageGrey(300));
    // The same record is queued twice, once for each press of Final Scan.
    Queue(score);
    Queue(score);
    QStringList texts;
    CScanDlg dialog;
    // The steps must be in place before DoModal, which blocks until the dialog ends. Next Page
    // returns to the scan dialog, so Final Scan is pressed again; Finish ends it with IDOK.
    test::ModalDriver driver({PressFinalScan(), AnswerNextPage(&texts, "Next Page"), PressFinalScan(),
                              AnswerNextPage(&texts, "Finish")});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(texts, (QStringList{"Place next page into scanner.\nNumber of pages scanned: 1",
                                  "Place next page into scanner.\nNumber of pages scanned: 2"}));
    // Stops the test here if a page is missing, since the next check indexes the list.
    ASSERT_EQ(dialog.m_pages.size(), 2u);
    EXPECT_EQ(GetImageWidth(dialog.m_pages[0].GetRecord()), GetImageWidth(score.get()));
    for (const CImage& page : dialog.m_pages) {
        EXPECT_EQ(GetImageXDpi(page.GetRecord()), 300);
        EXPECT_EQ(GetImageYDpi(page.GetRecord()), 300);
    }
    EXPECT_EQ(m_fake->applied.back().xResolution, 300.0f);
    EXPECT_EQ(m_settings.GetInt(CScanDlg::kSettingResolution), 300);
}

TEST_F(ScanDlgTest, ResetOnASuggestionDropsThePageAndScansAgain)
{
    // Manual resolution, deskew and multi-page; staff lines 30 pixels apart
    // at 300 dpi ask for 230.
    m_settings.SetDword(CScanDlg::kSettingOptions, 0x102);
    // The widths differ so that the page finally kept shows which scan it came from. The fake
    // returns 30-pixel spacing whatever resolution is asked for, so the same suggestion comes up
    // again after a reset.
    for (int width : {2400, 2410, 2420})
        Queue(ScanStavesPage(300, 30.0, 0.0, width, 3300));
    // Yes means Reset: the page just scanned is dropped and the scan repeated at the suggested 230
    // dpi, where the 30 pixels would be 30 * 230 / 300 = 23.
    m_answer = IDYES;
    QStringList texts;
    CScanDlg dialog;
    test::ModalDriver driver({PressFinalScan(), AnswerNextPage(&texts, "Finish")});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.Finished());
    // Two suggestions in a row are asked, a third is not.
    EXPECT_EQ(m_asked, (std::vector<int>{230, 230}));
    EXPECT_EQ(m_fake->scanCount, 3);
    ASSERT_EQ(dialog.m_pages.size(), 1u);
    // The third page, the one scanned after the second reset. The two dropped pages are not
    // counted in the question's text either.
    EXPECT_EQ(GetImageWidth(dialog.m_pages[0].GetRecord()), 2420);
    EXPECT_EQ(texts, QStringList{"Place next page into scanner.\nNumber of pages scanned: 1"});
    // The scans after each Reset asked the device for 230 dpi.
    std::vector<float> finalResolutions;
    for (const TScanSettings& settings : m_fake->applied)
        finalResolutions.push_back(settings.xResolution);
    // Just the first and last entries are checked, as settings may be applied more often than once
    // a scan.
    ASSERT_GE(finalResolutions.size(), 3u);
    EXPECT_EQ(finalResolutions.front(), 300.0f);
    EXPECT_EQ(finalResolutions.back(), 230.0f);
}

TEST_F(ScanDlgTest, DeskewUsesTheAngleOfTheLastPreview)
{
    // Deskew alone: one page, no questions.
    m_settings.SetDword(CScanDlg::kSettingOptions, CScanDlg::kOptionDeskew);
    // Drawn straight, so a rotation in the result can come from nothing but the preview's angle.
    RecordPtr page = ScanStavesPage(300, 25.0, 0.0, 1200, 1500);
    for (bool preview : {false, true}) {
        CScanDlg dialog;
        ASSERT_TRUE(dialog.CreateFromId(CScanDlg::IDD));
        if (preview) {
            Queue(ScanStavesPage(100, 9.0, 2.0));
            dialog.OnPreview();
            // With an angle of zero the second pass would compare the same pixels as the first and
            // prove nothing.
            ASSERT_NE(dialog.m_dSkewAngle, 0.0);
        }
        Queue(page);
        dialog.OnFinalScan();
        ASSERT_EQ(dialog.m_pages.size(), 1u) << preview;
        // The expectation is made on a copy, because the page itself is queued again in the next
        // pass. It is turned by the same function, so the pixels can be compared exactly.
        RecordPtr expected(NewImageRecord());
        ASSERT_EQ(CopyImage(expected.get(), page.get()), kImageOk);
        if (preview)
            RotateHeldImage(expected.get(), dialog.m_dSkewAngle, false);
        EXPECT_TRUE(SamePagePixels(dialog.m_pages[0].GetRecord(), expected.get())) << preview;
    }
}

TEST_F(ScanDlgTest, AFinalPageIsCroppedToThePreviewsCrop)
{
    m_settings.SetDword(CScanDlg::kSettingOptions, CScanDlg::kOptionCropping);
    CScanDlg dialog;
    ASSERT_TRUE(dialog.CreateFromId(CScanDlg::IDD));
    dialog.GetDialogWidget()->show();
    QCoreApplication::processEvents();
    Queue(ScanStavesPage(100, 9.0));
    dialog.OnPreview();
    // Copied before the final scan, so the expected size rests on the crop the preview found.
    const CRect crop = dialog.m_crop;
    ASSERT_FALSE(crop.IsRectEmpty());
    const int factor = dialog.m_preview.GetFactor();
    Queue(ScanStavesPage(300, 25.0));
    dialog.OnFinalScan();
    ASSERT_EQ(dialog.m_pages.size(), 1u);
    const ImageRecord* final = dialog.m_pages[0].GetRecord();
    // The crop is in reduced preview pixels: the factor leads back to the 100 dpi scan, and 3 is
    // 300 / 100. With a factor of 2, edges at 10 and 110 would give 660 - 60 = 600 pixels.
    EXPECT_EQ(GetImageWidth(final), crop.right * factor * 3 - crop.left * factor * 3);
    EXPECT_EQ(GetImageHeight(final), crop.bottom * factor * 3 - crop.top * factor * 3);
}

TEST_F(ScanDlgTest, AnAcquisitionWithoutAPageClosesTheDialog)
{
    m_settings.SetDword(CScanDlg::kSettingOptions, kNoAutoPreview);
    // Cancelled in the progress dialog: no question.
    {
        // No page is queued in this test, so the scan comes back empty; this flag decides whether
        // that counts as cancelled by the user.
        m_fake->cancelNextEmptyScan = true;
        CScanDlg dialog;
        test::ModalDriver driver({PressFinalScan()});
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_TRUE(driver.Finished());
        EXPECT_FALSE(driver.Stalled());
    }
    // Not cancelled: "Scanner not ready." asks; Cancel closes.
    {
        m_fake->cancelNextEmptyScan = false;
        QString asked;
        CScanDlg dialog;
        test::ModalDriver driver({PressFinalScan(), [&asked](QWidget* modal) {
                                      auto* box = qobject_cast<QMessageBox*>(modal);
                                      // A fatal assertion leaves just this step, not the test, but
                                      // it keeps the null box from being used below.
                                      ASSERT_NE(box, nullptr);
                                      asked = box->text();
                                      box->button(QMessageBox::Cancel)->click();
                                  }});
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(asked, QStringLiteral("Scanner not ready."));
        EXPECT_TRUE(dialog.m_pages.empty());
    }
}

TEST_F(ScanDlgTest, APostedCallReachesOnlyALiveDialog)
{
    m_settings.SetDword(CScanDlg::kSettingOptions, kNoAutoPreview);
    CScanDlg live;
    ASSERT_TRUE(live.CreateFromId(CScanDlg::IDD));
    live.m_nManualResolution = 450;
    // Posting must not run the call at once: the manual resolution is still 450 until events are
    // processed.
    live.PostCall(&CScanDlg::OnResetToDefault);
    EXPECT_EQ(live.m_nManualResolution, 450);
    // Made on the heap so that it can be destroyed while its call is still waiting in the queue.
    auto* gone = new CScanDlg;
    gone->PostCall(&CScanDlg::OnResetToDefault);
    delete gone;
    // Delivers the waiting calls. The one for the deleted dialog has to be dropped, while the live
    // one resets to 300.
    QCoreApplication::processEvents();
    EXPECT_EQ(live.m_nManualResolution, 300);
}

TEST_F(ScanDlgTest, SelectScannerCommandRunsSelectSource)
{
    // Starts from a depth other than 8, so that the first pass shows the command setting it.
    m_settings.SetInt(CScanDlg::kSettingScanDepth, 1);
    for (bool ok : {true, false}) {
        test::ModalDriver driver({[ok](QWidget* modal) {
            modal->findChild<QDialogButtonBox*>()
                ->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
                ->click();
        }});
        EXPECT_EQ(SelectScannerCommand(), ok);
        EXPECT_EQ(m_settings.GetInt(CScanDlg::kSettingScanDepth), 8);
        // The command leaves no scanner connected, whether it was accepted or cancelled.
        EXPECT_FALSE(CScannerDeviceManager::Instance().IsDeviceConnected());
    }
}

// Needs no fixture: this dialog is run without settings or a scanner of its own. Each button must
// end DoModal with a distinct result, by which a caller can tell saving, opening and cancelling
// apart.
TEST(PostScanDlgTest, EachButtonEndsWithItsResult)
{
    const struct {
        const char* button;
        INT_PTR result;
    } cases[] = {
        {"btnSaveAs", IDOK},
        {"btnOpen", CPostScanDlg::kIdOpenPages},
        {"btnCancel", IDCANCEL},
    };
    for (const auto& c : cases) {
        CPostScanDlg dialog;
        test::ModalDriver driver({[&c](QWidget* modal) {
            modal->findChild<QPushButton*>(QLatin1String(c.button))->click();
        }});
        EXPECT_EQ(dialog.DoModal(), c.result) << c.button;
    }
}

} // namespace
} // namespace ov
