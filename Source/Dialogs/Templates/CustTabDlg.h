#pragma once

// CCustTabDlg: "Custom tabulature" (template 366) edits the tuning of a
// tablature staff: the string count (1 to 20) and each open string's note,
// string 1 (the highest) first, picked from the note names 127 down to 0.
// Rows of unused strings are hidden (their notes kept) without moving the
// others. The name of the tuning template that matches the tuning is
// shown, 200 ms after the last change of a note; tunings are loaded from
// and saved to the templates through the chooser dialogs. The caller sets
// the tuning, runs DoModal and reads it after OK. GUI thread only.

#include "Dialogs/Templates/TabTemplates.h"
#include "Mac/MacMFC/Controls/ComboBox.h"
#include "Mac/MacMFC/Controls/SpinButtonCtrl.h"
#include "Mac/MacMFC/Controls/Static.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

#include <array>

namespace ov {

class CCustTabDlg : public CDialog {
public:
    enum { IDD = 366 };
    static constexpr int kMaxStrings = 20;
    static constexpr int kIdFirstList = 12101;
    static constexpr int kIdFirstLabel = 12201;
    static constexpr int kIdCount = 2172;
    static constexpr int kIdCountSpin = 2173;
    static constexpr int kIdSaveAsTemplate = 2174;
    static constexpr int kIdLoadTemplate = 2178;
    static constexpr int kIdName = 1172;
    static constexpr UINT_PTR kNameTimer = 1;
    static constexpr UINT kNameDelay = 200;
    static constexpr int kHighestNote = 127;

    // The tuning the dialog edits: the notes of the 20 strings, string 1
    // first, and the strings in use.
    struct STuning {
        std::array<int, kMaxStrings> notes{ 76, 71, 67, 62, 57, 52, 64, 64, 64, 64,
                                            64, 64, 64, 64, 64, 64, 64, 64, 64, 64 };
        int stringCount = 6;
    };

    explicit CCustTabDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnStringCountChanged();
    void OnNoteChanged();
    void OnLoadTemplate();
    void OnSaveAsTemplate();

    STuning m_tuning;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ShowRows();
    void ShowTemplateName();

    std::array<CComboBox, kMaxStrings> m_lists;
    std::array<CStatic, kMaxStrings> m_labels;
    CSpinButtonCtrl m_countSpin;
    CStatic m_name;
    CTabTemplateMap m_templates;
    // Set at the end of the opening, cleared by OK and Cancel.
    bool m_bInitialised = false;
    // The list indexes exchanged: 127 minus the note.
    std::array<int, kMaxStrings> m_indexes{};
};

} // namespace ov
