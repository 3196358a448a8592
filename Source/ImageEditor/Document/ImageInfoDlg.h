#pragma once

// CImageInfoDlg: the "Image Info" dialog (dialog 136), describing one page
// image: a preview, the file's title, page, type and folder, and the bits
// per pixel, size and resolution in the unit the user picks (pixels, inches
// or millimetres; remembered in application setting 193 when the dialog
// ends with OK). The record shown is the caller's and must outlive the
// dialog. GUI thread only.

#include "ImageEditor/Files/PreviewWnd.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

struct ImageRecord;

class CImageInfoDlg : public CDialog {
    DECLARE_DYNAMIC(CImageInfoDlg)

public:
    enum { IDD = 136 };
    // The application setting holding the unit last confirmed (int, 0).
    static constexpr unsigned kUnitSetting = 193;
    enum EUnit { kUnitPixels = 0, kUnitInches = 1, kUnitMillimetres = 2 };

    // Control ids of the form.
    static constexpr int kIdUnit = 1056;
    static constexpr int kIdTitle = 1088;
    static constexpr int kIdPage = 1089;
    static constexpr int kIdType = 1090;
    static constexpr int kIdFolder = 1091;
    static constexpr int kIdBitsPerPixel = 1093;
    static constexpr int kIdWidth = 1094;
    static constexpr int kIdWidthUnit = 1095;
    static constexpr int kIdHeight = 1096;
    static constexpr int kIdHeightUnit = 1097;
    static constexpr int kIdHorizontalResolution = 1098;
    static constexpr int kIdHorizontalResolutionUnit = 1099;
    static constexpr int kIdVerticalResolution = 1100;
    static constexpr int kIdVerticalResolutionUnit = 1101;
    static constexpr int kIdPreview = 1119;

    explicit CImageInfoDlg(CWnd* pParentWnd = nullptr);
    ~CImageInfoDlg() override;

    // The bilevel record to show, ink in set bits (not owned).
    void SetImageRecord(ImageRecord* record) { m_pRecord = record; }
    // Folder (without the last "/"), title (without the extension) and type
    // (the extension in upper case) from a "/"-separated path; the page.
    void SetFilePath(const CString& path, int page);

    // The default initialisation loads the file fields. Without a record
    // the numbers keep the form's texts and the unit is not read. Otherwise the
    // preview shows the page, the unit is read from the setting (a value
    // outside 0 to 2 becomes pixels), the controls are loaded and the
    // numbers shown. TRUE.
    BOOL OnInitDialog() override;
    // Stores the unit in the setting, then ends the dialog as OK does.
    void OnOK() override;
    // Reads the controls and shows the numbers in the chosen unit.
    virtual void OnUnitChanged();
    // The bits per pixel, size and resolution in the unit, with the unit
    // labels. Nothing without a record. A resolution of 0 shows sizes of 0
    // in inches and millimetres.
    void UpdateInfo();

    CPreviewWnd m_preview;
    CString m_strTitle;
    int m_nPage = 0;
    CString m_strType;
    CString m_strFolder;
    int m_nUnit = kUnitPixels;
    ImageRecord* m_pRecord = nullptr;
    // When not 0, shown instead of the record's own bit count (callers show
    // a black-and-white copy of a deeper page).
    int m_nBitsPerPixel = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // Stops the preview frame from painting through the preview control.
    void ReleasePreviewFrame();
};

// Shows the Image Info dialog for page `pageIndex` (0 for the first) of a
// TIFF or bitmap file. Nothing is shown (and nothing reported) for an empty
// path, a file that cannot be opened or read, a page beyond the file's, or
// a page that cannot be made black and white for the preview.
void ShowImageInfo(const CString& path, int pageIndex);

} // namespace ov
