#pragma once

// CDialogDocumentPageSetup: the Document Page Setup dialog (336). It decides
// how the pages of one part are laid out: the page mode, the paper kind and
// orientation, and which saved layouts fill the part's four fixed page
// templates. It also keeps the user's library of saved layouts (the presets
// file), adding and editing them through the Page Margins dialog.
//
// The dialog never touches the score: the caller copies a part's page
// templates into m_templates before the run and takes them out after OK
// (IDOK) or Apply (kApplyResult). Cancel, "Format Score" (which posts the
// Format Score command) and "Fit to Page" (kFitToPageResult) store nothing
// and leave the presets file as it was. GUI thread only.

#include "Dialogs/Formatting/PageLayoutPresets.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Controls/Button.h"
#include "Mac/MacMFC/Controls/ComboBox.h"
#include "Mac/MacMFC/Controls/ListBox.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"
#include "Score/PageLayout/Pages/PageTemplate.h"
#include "Score/Parts/PageTemplateList.h"

#include <vector>

namespace ov {

class CDialogDocumentPageSetup : public CDialog {
public:
    enum { IDD = 336 };

    // Control ids.
    static constexpr int kIdModeCombo = 2038;
    static constexpr int kIdPaperCombo = 2036;
    static constexpr int kIdOrientationCombo = 2055;
    static constexpr int kIdModeGroup = 2063;
    static constexpr int kIdPaperGroup = 2064;
    static constexpr int kIdOrientationGroup = 2074;
    static constexpr int kIdPageLayoutGroup = 2066;
    static constexpr int kIdAvailableGroup = 2065;
    static constexpr int kIdFrontLabel = 2067;
    static constexpr int kIdFrontCombo = 2069;
    static constexpr int kIdLeftLabel = 2071;
    static constexpr int kIdLeftCombo = 2070;
    static constexpr int kIdRightLabel = 2072;
    static constexpr int kIdRightCombo = 2073;
    static constexpr int kIdCenterLabel = 2068;
    static constexpr int kIdCenterCombo = 2049;
    static constexpr int kIdLayoutList = 2056;
    static constexpr int kIdAdd = 2060;
    static constexpr int kIdEdit = 2061;
    static constexpr int kIdRemove = 2062;
    static constexpr int kIdAllParts = 1158;

    // Results beside IDOK and IDCANCEL.
    static constexpr int kFitToPageResult = 10;
    static constexpr int kApplyResult = 20900;

    explicit CDialogDocumentPageSetup(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    // Stores the choices, saves the presets file and ends with IDOK.
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The user chose a page mode: the separator stands for "From
    // Recognition"; paper and orientation return to the stored values.
    virtual void OnLayoutModeChanged();
    // Either combo: the paper's index is remembered, the list filled again.
    virtual void OnPaperOrOrientationChanged();
    // A new layout of the selected paper and orientation, made in the Page
    // Margins dialog. A full library (255 layouts, the most the file holds)
    // takes no more: a message says so.
    virtual void OnAdd();
    // The selected layout edited in the Page Margins dialog.
    virtual void OnEdit();
    // The selected layout, and every layout equal to it, removed after the
    // user's OK.
    virtual void OnRemove();
    virtual void OnLayoutSelChanged();
    // As OK, but the dialog ends with kApplyResult.
    virtual void OnApply();
    // Posts the Format Score command and cancels.
    virtual void OnFormatScore();
    // Ends with kFitToPageResult.
    virtual void OnFitToPage();

    // For a dialog created without being shown: "Center on Page" with the
    // orientation of the first recognised page, confirmed as OK; 1.
    int CenterOnPage();
    // 2 when the list has recognised-page templates, else 1.
    int HasPerPageTemplates() const;

    // The library from the presets file, or the built-in layouts.
    void LoadLayouts();
    void LoadBuiltInLayouts();
    // Writes the library to the presets file; a failed write is logged and
    // keeps the old file.
    void SaveLayouts();

    // The first layout of the library whose display name is the text; null
    // for none.
    CPageTemplate* FindLayout(const CString& text);
    // The layout of the list's selected row, its text into text; null
    // without a selected row or a layout of that name.
    CPageTemplate* SelectedLayout(CString& text);

    // The page templates the dialog edits.
    CPageTemplateList m_templates;
    // The saved layouts.
    std::vector<CPageTemplate> m_layouts;
    int m_nPartCount = 1;
    // "Set these settings in all score-parts".
    int m_bAllParts = 0;

private:
    void FillLayoutModes();
    void FillPaperKinds();
    void FillOrientations();
    void SelectPaperKind(int paperKind);
    void SelectOrientation(int orientation);
    void UpdateControlStates();
    void FillLayoutList();
    void SelectCurrentTemplates();
    void UpdateLayoutButtons();
    // OK and Apply: the fixed templates, mode, paper and orientation the
    // combos show.
    void StoreChoices();
    // Runs the Page Margins dialog on the template, its size first taken
    // from its paper and orientation when asked; true for OK, the template
    // edited and the combos showing its paper and orientation.
    bool EditInMarginsDialog(CPageTemplate& pageTemplate, bool sizeFromPaper);
    // The selected texts; empty for none.
    CString ModeText() const;
    CString PaperText() const;
    CString OrientationText() const;
    // The code of the selected paper kind (orientation), or -1.
    int SelectedPaperKind() const;
    int SelectedOrientation() const;
    // The control of the id shown or hidden, enabled or disabled.
    void ShowControl(int nId, bool show);
    void EnableControl(int nId, bool enable);

    CComboBox m_comboMode;
    CComboBox m_comboPaper;
    CComboBox m_comboOrientation;
    CComboBox m_comboFront;
    CComboBox m_comboLeft;
    CComboBox m_comboRight;
    CComboBox m_comboCenter;
    CListBox m_list;
    CButton m_btnAdd;
    CButton m_btnEdit;
    CButton m_btnRemove;
};

} // namespace ov
