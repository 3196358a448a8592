// CScanDlg: the preview and final-scan flows: the settings handed to the
// scanner service, the acquisition, the processing of a preview and of a
// final page, the next-page question and the end of a run.

#include "ImageEditor/Scanning/ScanDlg.h"

#include "ImageEditor/Files/Gear.h"
#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/ImageEditorLogging.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Records/SkewMeasurement.h"
#include "ImageEditor/Scanning/ScannerDeviceManager.h"
#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Input/CursorRegistry.h"
#include "Mac/MacMFC/WinApi/WinApiResources.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "QtKit/Dialogs/CheckedMessageBox.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

// Runs preview and final scans through the shared scanner service. A preview is scanned at 100
// dpi, made bilevel and measured; it leaves behind the skew angle, the suggested resolution and
// the crop that later final pages use. A final page joins m_pages, may be dropped and scanned
// again at another resolution, and is then deskewed, cropped and inverted before the next-page
// question decides how the run goes on. Settings must reach the service before a page is acquired.
// Repeated scans and the closing after a failure go through PostCall, so the running flow returns
// first.
constexpr UINT kIdsInitializingScanner = 24624;
constexpr UINT kIdsPrescanning = 24635;
constexpr UINT kIdsScanning = 24632;
constexpr UINT kIdsScanningPageOf = 24631;
constexpr UINT kIdsDeskewing = 24685;
constexpr UINT kIdsScannerNotReady = 24633;
constexpr UINT kIdsScanningCaption = 333;
constexpr UINT kIdsScanAtResolution = 306;
constexpr UINT kIdsReset = 24748;
constexpr UINT kIdsIgnore = 24600;
constexpr int kPreviewResolution = 100;
// A suggestion this close to the page's own resolution counts as a match: at 300 dpi, 310 passes
// without a question and 311 raises it.
constexpr int kResolutionTolerance = 10;
constexpr int kMaxSuggestionsInARow = 2;

CString LoadScanString(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

int AskResolutionWithCheckedBox(int suggestedDpi)
{
    CString message;
    message.Format(LoadScanString(kIdsScanAtResolution), suggestedDpi);
    CCheckedMessageBox box;
    return static_cast<int>(box.AskTwoButtons(kIdsScanningCaption, message, kIdsReset, kIdsIgnore));
}

// The local static is built at its first use, so a question can be installed at any time. While it
// is empty, AskResolution falls back to the checked message box.
CScanDlg::ResolutionQuestion& InstalledResolutionQuestion()
{
    static CScanDlg::ResolutionQuestion question;
    return question;
}

int AskResolution(int suggestedDpi)
{
    const CScanDlg::ResolutionQuestion& question = InstalledResolutionQuestion();
    return question ? question(suggestedDpi) : AskResolutionWithCheckedBox(suggestedDpi);
}

// The page's own record; null for an empty image.
ImageRecord* PageOf(const std::shared_ptr<CImage>& image)
{
    return image != nullptr ? image->GetRecord() : nullptr;
}

} // namespace

void CScanDlg::SetResolutionQuestion(ResolutionQuestion question)
{
    InstalledResolutionQuestion() = std::move(question);
}

void CScanDlg::SendScanSettings(bool preview)
{
    CScannerDeviceManager& service = CScannerDeviceManager::Instance();
    // The service's current settings are the starting point, so fields not set here keep their
    // values.
    TScanSettings settings = service.GetScanSettings();
    settings.contrast = 0.0f;
    settings.brightness = static_cast<float>(std::clamp(m_nBrightness, -100, 100));
    const int resolution = preview ? kPreviewResolution : m_nResolution;
    settings.xResolution = static_cast<float>(resolution);
    settings.yResolution = static_cast<float>(resolution);
    const int depth = ScanDepth();
    // A depth of 1 leaves the mode as the service had it.
    if (depth > 1)
        settings.mode = 1;
    settings.bitsPerPixel = depth;
    service.SetScanSettings(settings);
    service.ApplyScanSettings();
}

void CScanDlg::OnPreview()
{
    qCDebug(lcImage) << "Starting scan preview";
    CScannerDeviceManager& service = CScannerDeviceManager::Instance();
    // A connected device is scanned at once. Otherwise the old preview is cleared and the dialog
    // either waits on the device timer or reports that the scanner is not ready.
    if (service.IsDeviceConnected()) {
        SendScanSettings(true);
        qCDebug(lcImage) << "Acquire image";
        m_shownPreview = std::make_shared<CImage>(service.Acquire());
        if (ImageRecord* page = PageOf(m_shownPreview)) {
            ConvertToGrey(page);
            qCDebug(lcImage) << "Image acquisition successfull";
            // Black-and-white scans come back grey as well, so every preview
            // is made bilevel with its ink in clear bits here.
            BinarizeImage(page, ComputeGreyThreshold(page));
            InvertRecord(page);
            EnableScanButtons(TRUE);
            ProcessPreview();
        } else {
            qCDebug(lcImage) << "Image acquisition failed";
            EnableScanButtons(TRUE);
        }
        return;
    }
    qCDebug(lcImage) << "Transfer is not ready";
    UpdateData(TRUE);
    m_rawPreview.reset();
    m_processedPreview.reset();
    // With the angle at 0 a final page is not rotated. Without this, a failed preview would leave
    // the skew of the one before it in use.
    m_dSkewAngle = 0.0;
    if (m_shownPreview != nullptr) {
        m_shownPreview.reset();
        m_preview.ShowRecord(nullptr, false);
    }
    SetStatus(LoadScanString(kIdsInitializingScanner));
    SetStatus(LoadScanString(kIdsPrescanning));
    EnableScanButtons(FALSE);
    SendScanSettings(true);
    if (service.IsDeviceReady()) {
        // The buttons stay disabled on this return, since the wait for the device goes on in the
        // timer.
        SetTimer(kDeviceTimer, 250);
        return;
    }
    m_shownPreview.reset();
    qCDebug(lcImage) << "Device is not selected";
    if (service.WasCancelled()) {
        qCDebug(lcImage) << "Transfer was cancelled";
    } else {
        AfxMessageBox(kIdsScannerNotReady, MB_OK | MB_ICONINFORMATION);
        qCDebug(lcImage) << "Transfer was not cancelled";
    }
    EnableScanButtons(TRUE);
}

void CScanDlg::ProcessPreview()
{
    ImageRecord* page = PageOf(m_shownPreview);
    if (page == nullptr)
        return;
    // Both pictures start as the scan itself, so the deskew choice still has something to show
    // when the copy below cannot be made.
    m_processedPreview = m_shownPreview;
    m_rawPreview = m_shownPreview;
    ImageRecord* copy = nullptr;
    const auto* dib = reinterpret_cast<const BITMAPINFOHEADER*>(GetImageHeader(page));
    // Measuring and rotating work on a copy, because the raw picture must stay as scanned for when
    // deskew is switched off.
    if (MakePageFromDib(GetImageHeight(page), GetImageWidth(page), dib, &copy) == 0 && copy != nullptr) {
        m_nAutoResolution = m_nResolution;
        int spacing = 0;
        m_dSkewAngle = MeasureSkewAndSpacing(copy, true, &spacing);
        const int suggested = SuggestResolution(copy);
        // A suggestion equal to the picture's own resolution offers no choice, so the automatic
        // option is then disabled and switched off.
        if (suggested != GetImageYDpi(copy)) {
            m_nAutoResolution = suggested;
            EnableControl(kIdAutoResolution, true);
        } else {
            EnableControl(kIdAutoResolution, false);
            m_bAutoResolution = FALSE;
        }
        // The members go out to the controls first, because OnAutoResolution begins by reading the
        // controls back.
        UpdateData(FALSE);
        if (m_bAutoResolution)
            OnAutoResolution();
        if (m_dSkewAngle != 0.0)
            RotateHeldImage(copy, m_dSkewAngle, false);
        m_processedPreview = std::make_shared<CImage>(copy);
    }
    ShowChosenPreview();
    // This must be set before OnCropping below, which looks for the content only while a preview
    // is shown.
    m_bPreviewShown = TRUE;
    CPoint mouse;
    GetCursorPos(&mouse);
    ScreenToClient(&mouse);
    m_bMouseOverPreview = m_previewArea.PtInRect(mouse);
    // The mouse may already rest on the preview, so the cursor is set without waiting for a move.
    if (m_bMouseOverPreview)
        SetCursor(m_hCross);
    m_crop.SetRectEmpty();
    EnableControl(kIdCropping, true);
    OnCropping();
}

void CScanDlg::OnFinalScan()
{
    UpdateData(TRUE);
    qCDebug(lcImage) << "Starting scan...";
    // A count of 0 or 129 ends here, before any settings are sent.
    if (m_nPagesToScan < 1 || m_nPagesToScan > kMaxPages) {
        qCDebug(lcImage) << "Invalid page number";
        return;
    }
    SetStatus(LoadScanString(kIdsInitializingScanner));
    SendScanSettings(false);
    // With a device connected the page is taken right away. The rest of the method handles a
    // missing device: it sets up the run's counters and status, then asks whether to retry.
    if (CScannerDeviceManager::Instance().IsDeviceConnected()) {
        AcquireFinalPage();
        return;
    }
    EnableScanButtons(FALSE);
    if (!m_bRunActive) {
        m_pages.clear();
        m_nPageTarget = m_nPagesToScan;
        m_bRunActive = TRUE;
    }
    const int scanned = static_cast<int>(m_pages.size());
    // The request is added to the pages already there and capped at 128: with 3 scanned and 5
    // wanted the target is 8, while with 126 scanned it is 128 and 2 remain to scan.
    m_nPageTarget = std::min(scanned + m_nPagesToScan, kMaxPages);
    m_nPagesToScan = m_nPageTarget - scanned;
    if (m_nPageTarget <= 1) {
        SetStatus(LoadScanString(kIdsScanning));
    } else {
        CString text;
        text.Format(LoadScanString(kIdsScanningPageOf), static_cast<unsigned>(scanned + 1),
                    static_cast<unsigned>(m_nPageTarget));
        SetStatus(text);
    }
    SendScanSettings(false);
    EnableControl(kIdCropping, m_bPreviewShown != FALSE);
    AskRetryOrClose();
}

void CScanDlg::AskRetryOrClose()
{
    // A retry keeps the pages and the run state, so the run goes on where it stopped. It is posted
    // because this may be called from within OnFinalScan, and direct calls would nest with each
    // retry.
    if (AfxMessageBox(kIdsScannerNotReady, MB_RETRYCANCEL | MB_ICONINFORMATION) == IDRETRY) {
        EnableScanButtons(TRUE);
        PostCall(&CScanDlg::OnFinalScan);
        return;
    }
    CloseAfterFailedScan();
}

void CScanDlg::CloseAfterFailedScan()
{
    m_bRunActive = FALSE;
    // The pages go before the dialog closes, so a failed run leaves none behind.
    m_pages.clear();
    EnableScanButtons(TRUE);
    PostCall(&CScanDlg::OnCancel);
}

void CScanDlg::AcquireFinalPage()
{
    qCDebug(lcImage) << "Acquire Image";
    CScannerDeviceManager& service = CScannerDeviceManager::Instance();
    CImage acquired = service.Acquire();
    if (acquired.IsEmpty()) {
        // A scan the user cancelled closes without the question.
        if (service.WasCancelled())
            CloseAfterFailedScan();
        else
            AskRetryOrClose();
        return;
    }
    m_pages.push_back(std::move(acquired));
    ImageRecord* page = m_pages.back().GetRecord();
    ConvertToGrey(page);

    // The resolution check runs on a bilevel copy, as the preview does.
    {
        CGear holder;
        holder.SetImage(page);
        ImageRecord** held = holder.GetPageAddress();
        BinarizeHeldImage(held, ComputeGreyThreshold(*held));
        // The manual value returns once the page has been acquired, so without automatic
        // resolution an accepted suggestion holds for a single rescan.
        if (!m_bAutoResolution)
            m_nResolution = m_nManualResolution;
        const int suggested = SuggestResolution(*held);
        const int current = GetImageYDpi(*held);
        // Each accepted suggestion raises the count. A page already rescanned twice therefore
        // passes whatever is suggested, which ends the loop, and the count returns to 0.
        if (std::abs(suggested - current) <= kResolutionTolerance || m_nSuggestionCount >= kMaxSuggestionsInARow) {
            m_nSuggestionCount = 0;
        } else if (AskResolution(suggested) == IDYES) {
            // The page at the wrong resolution is dropped and scanned again
            // at the suggested one.
            m_pages.pop_back();
            m_nResolution = suggested;
            m_nShownResolution = suggested;
            ++m_nSuggestionCount;
            // The controls must show the new values before the posted OnFinalScan runs, as it
            // starts by reading them.
            UpdateData(FALSE);
            ShowResolution();
            PostCall(&CScanDlg::OnFinalScan);
            return;
        }
    }
    EnableControl(kIdCropping, m_bPreviewShown != FALSE);
    m_preview.ShowRecord(nullptr, false);
    // From here the mouse handlers leave the crop alone, but m_crop keeps its value for
    // CropFinalPage below.
    m_bPreviewShown = FALSE;

    if (m_bDeskew) {
        SetStatus(LoadScanString(kIdsDeskewing));
        // The page is not measured again: the angle comes from the last preview and is 0 without
        // one. Deskewing precedes cropping because, with deskew on, the crop was set on the
        // deskewed preview.
        if (m_dSkewAngle != 0.0)
            RotateHeldImage(page, m_dSkewAngle, false);
    }
    CropFinalPage(m_pages.back());
    // The record is fetched again because cropping may have attached a new one, which leaves the
    // earlier page pointer out of date.
    if (IsChecked(kIdInvert))
        InvertRecord(m_pages.back().GetRecord());
    // The page keeps the resolution it was scanned at, in the records' own
    // unit (dpi x 39): the saved file, Image Info and recognition read it
    // from there.
    if (!m_bMultiPage)
        --m_nPagesToScan;
    UpdateData(FALSE);
    AskForNextPage();
}

void CScanDlg::CropFinalPage(CImage& page)
{
    if (m_crop.IsRectEmpty() || page.IsEmpty())
        return;
    ImageRecord* record = page.GetRecord();
    const int dpi = GetImageXDpi(record) > 0 ? GetImageXDpi(record) : m_nResolution;
    // Crop pixels are preview pixels reduced by the control's factor; the
    // preview was scanned at 100 dpi.
    const auto scale = [this, dpi](LONG value) {
        // A crop edge at 50 with factor 2 on a 300 dpi page gives 50 * 2 * 300 / 100 = 300. The
        // product is formed in long long so that it cannot overflow an int before the division.
        return static_cast<int>(static_cast<long long>(value) * m_nCropFactor * dpi / kPreviewResolution);
    };
    CRect crop = m_crop;
    crop.NormalizeRect();
    const int width = GetImageWidth(record);
    const int height = GetImageHeight(record);
    const int left = std::clamp(scale(crop.left), 0, width);
    const int top = std::clamp(scale(crop.top), 0, height);
    // Using left as the lower bound keeps the width from going negative. A crop lying wholly
    // beyond the page gives a width or height of 0, and the page then stays uncropped.
    const int right = std::clamp(scale(crop.right), left, width);
    const int bottom = std::clamp(scale(crop.bottom), top, height);
    if (right - left <= 0 || bottom - top <= 0)
        return;
    ImageRecord* cropped = NewImageRecord();
    if (cropped == nullptr)
        return;
    if (CropImage(cropped, record, left, top, right - left, bottom - top) != kImageOk) {
        // On failure the new record is freed here and the page keeps its old one; on success the
        // record is handed to the page instead.
        FreeImageRecord(cropped);
        return;
    }
    page.Attach(cropped);
}

void CScanDlg::AskForNextPage()
{
    // Multi-page runs ask after every page, whatever the target; other runs end without a question
    // once the target is reached.
    if (static_cast<int>(m_pages.size()) >= m_nPageTarget && !m_bMultiPage) {
        m_bRunActive = FALSE;
        EnableScanButtons(TRUE);
        FinishScan();
        return;
    }
    CWnd* mainWindow = AfxGetMainWnd();
    QWidget* parent = mainWindow != nullptr ? mainWindow->GetSafeHwnd() : GetDialogWidget();
    QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("CScanDlg", "Scan"),
                    QCoreApplication::translate("CScanDlg", "Place next page into scanner.\nNumber of pages scanned: %1")
                        .arg(m_pages.size()),
                    QMessageBox::NoButton, parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    QPushButton* next = box.addButton(QCoreApplication::translate("CScanDlg", "Next Page"), QMessageBox::AcceptRole);
    box.addButton(QCoreApplication::translate("CScanDlg", "Finish"), QMessageBox::ActionRole);
    QPushButton* cancel = box.addButton(QCoreApplication::translate("CScanDlg", "Cancel"), QMessageBox::RejectRole);
    box.exec();
    // Closing the box with Escape counts as Cancel, because Qt takes the single button with the
    // reject role as the escape button.
    QAbstractButton* clicked = box.clickedButton();
    // The run stays active for the next page. With automatic preview ticked a preview starts at
    // once; otherwise the user starts the next scan with the buttons.
    if (clicked == next) {
        if (IsChecked(kIdAutoPreview))
            OnPreview();
        else
            EnableScanButtons(TRUE);
        return;
    }
    m_bRunActive = FALSE;
    EnableScanButtons(TRUE);
    SetStatus(CString());
    // Cancel drops the pages but leaves the dialog open, whereas Finish closes it with IDOK.
    if (clicked == cancel)
        SetPageCount(0);
    else
        FinishScan();
}

void CScanDlg::FinishScan()
{
    // The preview pictures and the crop are dropped, while m_pages stays filled for the caller.
    m_rawPreview.reset();
    m_processedPreview.reset();
    m_previewArea.SetRectEmpty();
    m_crop.SetRectEmpty();
    SaveSettings();
    EndDialog(IDOK);
}

} // namespace ov
