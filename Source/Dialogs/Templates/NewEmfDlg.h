#pragma once

// CNewEmfDlg: the New score dialog (template 153, "New Orvella Document").
// It asks for a new score's title, composer and part name, its system
// type from the program's list, its page setup and its tempo; in its
// second mode ("New Part Settings") for the system type of one new part,
// offering the types a part may take. The caller reads the parameters, the
// layout of the chosen type, the page templates and the type list after
// OK. The system type chosen is remembered in the application's value 224
// at every change, also when the dialog is then cancelled. The dialog
// changes no score. GUI thread only.

#include "Mac/MacMFC/Controls/ComboBox.h"
#include "Mac/MacMFC/Controls/SpinButtonCtrl.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"
#include "Score/PageLayout/Pages/PageTemplate.h"
#include "Score/Parts/NewScoreParams.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Parts/StaffSetup.h"
#include "Score/Parts/SystemTemplateList.h"

#include <array>
#include <vector>

namespace ov {

class CScore;
class IScoreDialogs;

class CNewEmfDlg : public CDialog {
public:
    enum { IDD = 153 };
    static constexpr int kIdShowTitle = 1050;
    static constexpr int kIdShowComposer = 1051;
    static constexpr int kIdTitle = 1162;
    static constexpr int kIdComposer = 1163;
    static constexpr int kIdPartName = 1164;
    static constexpr int kIdTypeLabel = 1088;
    static constexpr int kIdSystemType = 1136;
    static constexpr int kIdPageSetup = 1024;
    static constexpr int kIdTempo = 1025;
    static constexpr int kIdInsertClefs = 1040;
    // The six settings: spin control and text field ids.
    static constexpr int kIdStavesSpin = 1168;
    static constexpr int kIdStaves = 1152;
    static constexpr int kIdSystemsSpin = 1169;
    static constexpr int kIdSystems = 1153;
    static constexpr int kIdMeasuresSpin = 1173;
    static constexpr int kIdMeasures = 1157;
    static constexpr int kIdStaffSpacingSpin = 1170;
    static constexpr int kIdStaffSpacing = 1154;
    static constexpr int kIdSystemSpacingSpin = 1171;
    static constexpr int kIdSystemSpacing = 1155;
    static constexpr int kIdLineSpacingSpin = 1172;
    static constexpr int kIdLineSpacing = 1156;
    // The application value remembering the system type.
    static constexpr UINT kLastSystemTypeValue = 224;
    static constexpr int kSettingCount = 6;

    explicit CNewEmfDlg(CWnd* pParentWnd = nullptr);

    // A new score; IDOK after OK.
    INT_PTR DoModal() override;
    // A new part; a given score's title and composer fill the parameters.
    INT_PTR DoModalForPart(const CScore* score);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSelChangeScoreType();
    void OnPageSetup();
    void OnTempo();
    // Shows the type of the list index: the layout for the page template's
    // paper, and the parameters' counts, spacings, clefs and keys from it.
    void LoadSystemType(int index);

    // Where "Tempo..." runs the Tempo dialog: the program's dialogs unless
    // a test gives its own.
    void SetScoreDialogs(IScoreDialogs* dialogs) { m_pDialogs = dialogs; }

    // The staff set-up of the layout's staves.
    std::vector<SNewStaffSetup> GetStaffSetup() const;

    CNewScoreParams m_params;
    SStaffSetupRecord m_layout;
    CPageTemplate m_pageTemplate;
    CPageTemplateList m_templates;
    CSystemTemplateList m_systemTypes;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The list index of the combo's item: in new-part mode the item-th type
    // offered for a part (0 when there is none).
    int TypeOfItem(int item) const;
    void ApplyPartMode();

    bool m_bNewScore = true;
    bool m_bReady = false;
    // Per item of the form's list: offered for a new part.
    std::vector<bool> m_partTypes;
    int m_nTypeItem = 0;
    IScoreDialogs* m_pDialogs = nullptr;
    CComboBox m_systemType;
    std::array<CSpinButtonCtrl, kSettingCount> m_spins;
};

} // namespace ov
