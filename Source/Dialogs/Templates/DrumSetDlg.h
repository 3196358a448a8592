#pragma once

// CDrumSetDlg: "Percussion map" (template 102) edits the drum map of a
// part's percussion staves one line count at a time: a tab per count (1 to
// 5 lines) shows that row in the drum grid, "Default" puts the built-in
// map in, and drum sets are loaded from and saved to the user's templates.
// The label names the first template equal to the map shown.
//
// Two maps: the result, which OK hands back (the row of every tab shown
// since the dialog opened, the others as the caller set them), and the
// reference, which starts as the caller's map and takes "Default", a
// loaded template and the grid's edits; "Save as template" stores it with
// the current tab's row. The caller sets the result and the visible line
// count, runs DoModal and reads the result after OK. GUI thread only.

#include "Dialogs/Templates/DrumSetTemplates.h"
#include "Dialogs/Templates/DrumStatic.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"
#include "Score/Parts/DrumMap.h"

namespace ov {

class CDrumSetDlg : public CDialog {
public:
    enum { IDD = 102 };
    static constexpr int kIdGrid = 1088;
    static constexpr int kIdTabs = 2015;
    static constexpr int kIdHint = 1090;
    static constexpr int kIdTemplateName = 2189;
    static constexpr int kIdDefault = 1024;
    static constexpr int kIdLoadTemplate = 1025;
    static constexpr int kIdSaveAsTemplate = 1026;

    explicit CDrumSetDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The grid's change notification (code 1 of control 1088).
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnTabChanged();
    void OnGridChanged();
    void OnDefault();
    void OnLoadTemplate();
    void OnSaveAsTemplate();

    const CDrumMap& GetReferenceMap() const { return m_reference; }
    CDrumStatic& GetGrid() { return m_grid; }

    CDrumMap m_result;
    // The staff's visible lines, 1 to 5.
    int m_nLines = 1;
    CString m_strTemplateName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ShowTemplateName(const CDrumMap& map);

    CDrumMap m_reference;
    CDrumSetTemplateMap m_templates;
    CDrumStatic m_grid;
};

} // namespace ov
