#pragma once

// CThresholdDlg: the "Thresholding" dialog (dialog 300) in which the user
// confirms the grey level below which a grey page's pixels become black, on
// a slider from 0 (lightest) to 255 (darkest) with the level in percent. The
// image document's Convert to B/W command runs it with its Preview button
// and "Apply to all pages"; the page loader through AskThresholdLevel
// (ImageEditor/Files/ThresholdQuestion.h), with the description and without
// the check box. GUI thread only; one modal run per object.

#include "ImageEditor/Files/ThresholdQuestion.h"
#include "Mac/MacMFC/Controls/SliderCtrl.h"
#include "Mac/MacMFC/Controls/Static.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"
#include "Mac/MacMFC/Rect.h"

namespace ov {

class CThresholdDlg : public CDialog {
    DECLARE_DYNAMIC(CThresholdDlg)

public:
    enum { IDD = 300 };
    // Control ids of the form.
    static constexpr int kIdSlider = 1156;
    static constexpr int kIdPercent = 2178;
    static constexpr int kIdDescription = 2033;
    static constexpr int kIdApplyToAll = 1158;
    // The modal result of the Preview button.
    static constexpr int kResultPreview = 2012;

    explicit CThresholdDlg(CWnd* pParentWnd = nullptr);

    // The base initialisation; the placement, when one is set; the hidden
    // description or check box; the slider's range 0 to 255; the level and
    // check box loaded, and the percent shown. TRUE.
    BOOL OnInitDialog() override;
    // The slider's position (given for thumb moves, else read) in percent.
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    // Saves the controls, keeps the window's place on the screen and ends
    // the dialog with 2012.
    void OnPreview();
    // The percent label: trunc(level x 100 / 255) followed by "%".
    void ShowPercent(int level);

    // The level, 0 to 255.
    int m_nLevel = 0;
    BOOL m_bShowDescription = TRUE;
    BOOL m_bShowApplyToAll = TRUE;
    // The window's rectangle on the screen when Preview ended the dialog;
    // empty before.
    CRect m_placement;
    BOOL m_bApplyToAll = TRUE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CSliderCtrl m_slider;
    CStatic m_description;
};

} // namespace ov
