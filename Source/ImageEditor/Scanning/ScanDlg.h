#pragma once

// CScanDlg: the modal "Scan" dialog in which the user scans pages of music.
// It connects the chosen scanner through the scanner service, shows a
// 100 dpi preview scan in its page preview with an optional crop rectangle,
// lets the user set the resolution and the page options (deskew, invert,
// automatic resolution, cropping and preview), runs final scans one page
// after another and keeps the scanned pages, which the caller takes after
// the dialog ended with IDOK. CPostScanDlg then asks what becomes of them.
//
// Threads: GUI thread only; the scans run under the service's progress
// dialog. Work that must not run inside a signal handler is posted
// (PostCall) and guarded by a weak pointer to the dialog.

#include "ImageEditor/Files/PreviewWnd.h"
#include "ImageEditor/Records/Image.h"
#include "Mac/MacMFC/Controls/Button.h"
#include "Mac/MacMFC/Controls/ScrollBar.h"
#include "Mac/MacMFC/Controls/Static.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"
#include "Mac/MacMFC/Rect.h"

#include <functional>
#include <memory>
#include <vector>

namespace ov {

class CScanDlg : public CDialog {
    DECLARE_DYNAMIC(CScanDlg)

public:
    enum { IDD = 130 };
    // Control ids.
    static constexpr int kIdBrightnessValue = 1097;
    static constexpr int kIdBrightness = 1170;
    static constexpr int kIdResetToDefault = 1026;
    static constexpr int kIdDeskew = 1040;
    static constexpr int kIdAutoPreview = 1041;
    static constexpr int kIdCropping = 1042;
    static constexpr int kIdInvert = 1043;
    static constexpr int kIdAutoResolution = 1045;
    static constexpr int kIdSelectScanner = 2122;
    static constexpr int kIdFinalScan = 1024;
    static constexpr int kIdPreview = 1025;
    static constexpr int kIdStatus = 1094;
    static constexpr int kIdPreviewFrame = 1088;
    static constexpr int kIdResolutionValue = 1089;
    static constexpr int kIdResolution = 1169;
    // Settings.
    static constexpr UINT kSettingOptions = 208;
    static constexpr UINT kSettingResolution = 209;
    static constexpr UINT kSettingBrightness = 210;
    static constexpr UINT kSettingScanDepth = 216;
    static constexpr int kDefaultScanDepth = 8;
    // Bits of setting 208.
    static constexpr DWORD kOptionDeskew = 0x2;
    static constexpr DWORD kOptionAutoPreview = 0x4;
    static constexpr DWORD kOptionCropping = 0x10;
    static constexpr DWORD kOptionInvert = 0x20;
    static constexpr DWORD kOptionAutoResolution = 0x80;
    static constexpr DWORD kOptionMultiPage = 0x100;
    // Timers: the status dots, and the wait for a device to connect.
    static constexpr UINT_PTR kStatusTimer = 8;
    static constexpr UINT_PTR kDeviceTimer = 21;
    // Edges of a crop drag.
    static constexpr int kEdgeLeft = 1;
    static constexpr int kEdgeTop = 2;
    static constexpr int kEdgeRight = 4;
    static constexpr int kEdgeBottom = 8;
    static constexpr int kMaxPages = 128;

    // The resolution question after a final page ("This music should be
    // scanned at %d dpi."): IDYES for Reset, anything else for Ignore. The
    // program asks with CCheckedMessageBox; tests put their own in.
    using ResolutionQuestion = std::function<int(int suggestedDpi)>;
    static void SetResolutionQuestion(ResolutionQuestion question);

    explicit CScanDlg(CWnd* pParentWnd = nullptr);
    // Disconnects from the scanner signals and lets the service drop the
    // connected device.
    ~CScanDlg() override;

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnPaint() override;
    void OnShowWindow(BOOL bShow, UINT nStatus) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnDestroy() override;

    // Option handlers.
    void OnDeskew();
    void OnCropping();
    void OnInvert();
    void OnAutoResolution();
    void OnResetToDefault();
    void OnSelectScanner();

    // The scan flows (ScanDlgFlows.cpp).
    void OnPreview();
    void OnFinalScan();
    void SendScanSettings(bool preview);
    void ProcessPreview();
    void AcquireFinalPage();
    void FinishScan();

    void EnableScanButtons(BOOL bEnable);
    bool SelectStoredScanner();
    void SelectScanner();
    void SaveSettings();
    void UpdateDeviceLabel(const CString& id);
    // A dialog-client point clamped into the preview area, in picture
    // coordinates of the preview control.
    CPoint ToPreviewPoint(CPoint point) const;
    // The crop edges (kEdge... bits) under a picture point.
    int HitTestCrop(CPoint point) const;
    HCURSOR CursorForEdges(int edges) const;
    void ShowCropRect();
    void ReleasePreviews();
    // Posts a call of the member to the GUI thread; it does nothing when the
    // dialog is gone by then.
    void PostCall(void (CScanDlg::*member)());
    // Empties the pages when 0 (the only count the flows set).
    void SetPageCount(int count);

    // "%+d %%", or "0" for 0.
    static CString FormatBrightness(int brightness);

    // The pages scanned in this dialog, in scan order; the caller takes
    // them after IDOK.
    std::vector<CImage> m_pages;
    int m_nShownResolution = 300;
    std::shared_ptr<CImage> m_rawPreview;
    std::shared_ptr<CImage> m_processedPreview;
    std::shared_ptr<CImage> m_shownPreview;
    // Degrees, measured on the last preview.
    double m_dSkewAngle = 0.0;
    CRect m_previewArea;
    BOOL m_bMouseOverPreview = FALSE;
    BOOL m_bPreviewShown = FALSE;
    // Preview-picture coordinates.
    CRect m_crop;
    BOOL m_bDragging = FALSE;
    int m_nDragEdges = 0;
    BOOL m_bFirstShow = FALSE;
    BOOL m_bRunActive = FALSE;
    int m_nPageTarget = 0;
    int m_nAutoResolution = -1;
    int m_nManualResolution = 300;
    int m_nSuggestionCount = 0;
    // The preview's reduction factor when the crop was set: a crop pixel is
    // that many pixels of the 100 dpi preview scan.
    int m_nCropFactor = 1;
    HCURSOR m_hCross = nullptr;
    HCURSOR m_hWestEast = nullptr;
    HCURSOR m_hNorthSouth = nullptr;
    HCURSOR m_hNorthWestSouthEast = nullptr;
    HCURSOR m_hNorthEastSouthWest = nullptr;
    CStatic m_brightnessValue;
    CScrollBar m_brightnessBar;
    CButton m_resetButton;
    CButton m_deskewCheck;
    CButton m_cancelButton;
    CButton m_selectScannerButton;
    CButton m_finalScanButton;
    CButton m_previewButton;
    CStatic m_status;
    CPreviewWnd m_preview;
    CStatic m_resolutionValue;
    CScrollBar m_resolutionBar;
    int m_nPagesToScan = 0;
    int m_nResolution = 300;
    int m_bDeskew = FALSE;
    int m_bAutoResolution = FALSE;
    int m_nBrightness = -25;
    BOOL m_bMultiPage = TRUE;
    HCURSOR m_hCurrentCursor = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // Whether a check box of the form is checked / enables it.
    bool IsChecked(int nID);
    void SetChecked(int nID, bool bChecked);
    void EnableControl(int nID, bool bEnable);
    // Status text in the status static, logged.
    void SetStatus(const CString& text);
    void ShowResolution();
    // The scan depth (setting 216).
    int ScanDepth() const;
    // The preview shown by the deskew choice, fitted into the control.
    void ShowChosenPreview();
    // The "Scanner not ready." question with Retry and Cancel.
    void AskRetryOrClose();
    // Ends the run, drops its pages and closes the dialog.
    void CloseAfterFailedScan();
    // Crops a final page to the crop rectangle, measured at the page's
    // resolution.
    void CropFinalPage(CImage& page);
    // After a final page: the next-page question and the end of the run.
    void AskForNextPage();
    // Connects the scanner service's signals.
    void ConnectScannerSignals();
    // Measures the preview area in dialog client coordinates.
    void MeasurePreviewArea();
    // Lets the paint frame go of the preview control.
    void ReleasePaintFrame();

    std::shared_ptr<CScanDlg> m_self;
    std::vector<QMetaObject::Connection> m_scannerConnections;
    std::vector<QMetaObject::Connection> m_scrollConnections;
};

// The post-scan dialog: IDOK for "Save As and Begin Recognition", 1024 for
// "Open Pages in Image Editor", IDCANCEL for "Cancel".
class CPostScanDlg : public CDialog {
    DECLARE_DYNAMIC(CPostScanDlg)

public:
    enum { IDD = 182 };
    static constexpr int kIdOpenPages = 1024;

    explicit CPostScanDlg(CWnd* pParentWnd = nullptr);
};

// The application's select-scanner command: the scan depth becomes 8 and
// the Select Source dialog runs; whether it ended with OK. Nothing is
// connected.
bool SelectScannerCommand();

} // namespace ov
