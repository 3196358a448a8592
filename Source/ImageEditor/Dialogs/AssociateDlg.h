#pragma once

// CAssociateDlg: the "Associate Image Files" dialog (dialog 207). The
// score's pages are listed with their page images; image files are loaded
// into a list of their pages (PDF files converted to TIFF first), and a
// selected image page is attached to the selected score page. The
// association list is the caller's and is changed in place; the image list's
// entries belong to the dialog. GUI thread only.

#include "ImageEditor/Files/ImgItem.h"
#include "ImageEditor/Files/PreviewWnd.h"
#include "Mac/MacMFC/Controls/ListBox.h"
#include "Mac/MacMFC/Controls/ListCtrl.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

#include <memory>
#include <vector>

namespace ov {

class CImgList;

class CAssociateDlg : public CDialog {
    DECLARE_DYNAMIC(CAssociateDlg)

public:
    enum { IDD = 207 };
    // The application setting: whether "Preview" is checked (bool, true).
    static constexpr unsigned kPreviewSetting = 96;
    static constexpr int kIdPreviewCheck = 1040;
    static constexpr int kIdTable = 1121;
    static constexpr int kIdPreview = 1119;
    static constexpr int kIdImageList = 1120;
    static constexpr int kIdLoad = 1024;
    static constexpr int kIdAssociate = 1025;
    static constexpr int kIdDisassociate = 1026;

    // The association list (not owned) must outlive the dialog.
    CAssociateDlg(CImgList* associations, CWnd* pParentWnd = nullptr);
    ~CAssociateDlg() override;

    // "Preview" from the setting; one table row per association; row 0
    // selected. TRUE.
    BOOL OnInitDialog() override;
    // Frees the image list, keeps "Preview" in the setting, then OK.
    void OnOK() override;
    // Frees the image list, then Cancel.
    void OnCancel() override;

    // Asks for image files and lists their pages.
    void OnLoadImages();
    // Adds the file's pages to the image list (a PDF converted to TIFF
    // first); selects the first one added and refreshes the preview.
    void LoadImageFile(const CString& path);
    // The selected image page goes to the first selected row.
    void OnAssociate();
    // Every row loses its image.
    void OnDisassociate();
    // Shows the selected image page when "Preview" is checked.
    void RefreshPreview();

    // Texts of a row's two columns and of an image entry.
    CString RowText(const CImgItem& item) const;
    static CString ImageText(const CImgItem& item);

    CListCtrl m_table;
    CListBox m_images;
    CPreviewWnd m_preview;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void FreeImageEntries();
    CImgItem* SelectedImage() const;

    CImgList* m_pAssociations;
    std::vector<std::unique_ptr<CImgItem>> m_imageEntries;
};

} // namespace ov
