// CScanDlg: the option handlers, the scroll bars and the preview display.

#include "ImageEditor/Scanning/ScanDlg.h"

#include <algorithm>

namespace ov {

namespace {

// Keeps the option members, their controls and the preview display in step. Scroll-bar codes
// become clamped values that go to the bar and its text. The deskew choice picks one of the two
// pictures left by ProcessPreview, and cropping asks the preview control for the content. The crop
// lives in m_crop, and the control's selection is a copy of it. Reset sets the defaults and then
// calls the option handlers, so their side effects follow.
constexpr int kScanMinResolution = 150;
constexpr int kScanMaxResolution = 600;
constexpr int kScanResolutionPage = 25;
constexpr int kScanBrightnessPage = 10;

// The value a scroll-bar step gives: a line is 1, the thumb its position,
// a page what the bar's own rule says.
int ScanScrollValue(UINT code, int value, int position, int pageLeft, int pageRight)
{
    switch (code) {
    case SB_LINELEFT:
    case SB_LEFT:
        return value - 1;
    case SB_LINERIGHT:
    case SB_RIGHT:
        return value + 1;
    case SB_PAGELEFT:
        return pageLeft;
    case SB_PAGERIGHT:
        return pageRight;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        return position;
    // Other codes, such as the end of a scroll, leave the value unchanged.
    default:
        return value;
    }
}

} // namespace

CString CScanDlg::FormatBrightness(int brightness)
{
    // Zero is handled apart because the format would give "+0 %"; 25 gives "+25 %".
    if (brightness == 0)
        return CString("0");
    CString text;
    text.Format("%+d %%", brightness);
    return text;
}

void CScanDlg::ShowChosenPreview()
{
    m_shownPreview = m_bDeskew ? m_processedPreview : m_rawPreview;
    m_preview.ShowRecord(m_shownPreview != nullptr ? m_shownPreview->GetRecord() : nullptr, true);
    // The factor belongs to the picture just fitted, so it is read after ShowRecord. CropFinalPage
    // needs it to scale the crop.
    m_nCropFactor = m_preview.GetFactor();
}

void CScanDlg::OnDeskew()
{
    m_bDeskew = m_deskewCheck.GetCheck() != 0;
    if (m_bPreviewShown) {
        ShowChosenPreview();
        if (!m_crop.IsRectEmpty())
            ShowCropRect();
        else
            m_preview.m_selection.SetRectEmpty();
    }
    Invalidate();
}

void CScanDlg::OnCropping()
{
    // Each call discards the present crop, one drawn by hand included. It stays empty when the box
    // is clear or no content is found.
    m_crop.SetRectEmpty();
    if (m_bPreviewShown && IsChecked(kIdCropping)) {
        CRect content;
        if (m_preview.DetectContent(&content))
            m_crop = content;
    }
    Invalidate();
    ShowCropRect();
}

void CScanDlg::ShowCropRect()
{
    m_preview.m_selection = m_crop;
    m_preview.Invalidate();
}

void CScanDlg::OnInvert()
{
    m_preview.m_bInverted = IsChecked(kIdInvert);
    m_preview.Invalidate();
    Invalidate();
}

void CScanDlg::OnAutoResolution()
{
    UpdateData(TRUE);
    // Before a preview has measured anything m_nAutoResolution is -1, so the manual value is used
    // even with the option on.
    m_nResolution = m_bAutoResolution && m_nAutoResolution > 0 ? m_nAutoResolution : m_nManualResolution;
    m_nShownResolution = m_nResolution;
    ShowResolution();
    UpdateData(FALSE);
    EnableControl(kIdResolution, !m_bAutoResolution);
    EnableControl(kIdResolutionValue, !m_bAutoResolution);
}

void CScanDlg::OnResetToDefault()
{
    m_nResolution = m_nShownResolution = m_nManualResolution = 300;
    m_resolutionBar.SetScrollPos(300);
    ShowResolution();
    m_nBrightness = -25;
    m_brightnessBar.SetScrollPos(m_nBrightness);
    m_brightnessValue.SetWindowText(FormatBrightness(m_nBrightness));
    m_bDeskew = TRUE;
    m_deskewCheck.SetCheck(1);
    OnDeskew();
    SetChecked(kIdCropping, true);
    OnCropping();
    m_bMultiPage = TRUE;
    UpdateData(FALSE);
    // This comes last and reads the controls just updated. If automatic resolution is still
    // ticked, a measured value replaces the 300 set above.
    OnAutoResolution();
}

void CScanDlg::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar == nullptr)
        return;
    const int position = static_cast<int>(nPos);
    if (pScrollBar == &m_resolutionBar) {
        // Pages step to the multiples of the page size.
        const int v = m_nShownResolution;
        // From 310 a page left gives 300 and a page right 325; from 300, already a multiple, they
        // give 275 and 325. The clamp below then holds the result within 150 to 600.
        const int pageLeft =
            (v + kScanResolutionPage - 1) / kScanResolutionPage * kScanResolutionPage - kScanResolutionPage;
        const int pageRight = v / kScanResolutionPage * kScanResolutionPage + kScanResolutionPage;
        m_nShownResolution =
            std::clamp(ScanScrollValue(nSBCode, v, position, pageLeft, pageRight), kScanMinResolution, kScanMaxResolution);
        m_resolutionBar.SetScrollPos(m_nShownResolution);
        ShowResolution();
    } else if (pScrollBar == &m_brightnessBar) {
        const int v = m_nBrightness;
        // Brightness pages are not rounded to multiples: from -25 they lead to -35 or -15.
        m_nBrightness = std::clamp(
            ScanScrollValue(nSBCode, v, position, v - kScanBrightnessPage, v + kScanBrightnessPage), -100, 100);
        m_brightnessBar.SetScrollPos(m_nBrightness);
        m_brightnessValue.SetWindowText(FormatBrightness(m_nBrightness));
    }
}

void CScanDlg::OnPaint()
{
    // Copying the crop at each paint also brings in changes that skipped the control, such as the
    // one made when the mouse button is released.
    if (m_bPreviewShown && !m_crop.IsRectEmpty())
        m_preview.m_selection = m_crop;
    else
        m_preview.m_selection.SetRectEmpty();
    m_preview.Invalidate();
    Default();
}

} // namespace ov
