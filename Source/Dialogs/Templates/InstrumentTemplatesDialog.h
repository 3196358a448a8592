#pragma once

// CInstrumentTemplatesDialog: "Instrument Templates" (template 137) edits a
// copy of a score's instrument-template table as four columns (name,
// abbreviation, instrument, transposition) beside a strip of colour
// swatches. A click on a cell opens its in-place editor (a drum row's
// transposition has none), Enter stores the edit and Escape drops it; a
// double click on a swatch chooses its colour. Add appends a "Piano" row,
// Default loads the user's "instemp.def" (writing the built-in table there
// when it cannot be read), Reset Default writes the built-in table there.
// Colours live in the list rows until OK copies them into the table; OK
// with "Apply these settings for all future files" also writes the table
// to "instemp.def".
//
// The caller fills m_templates, runs DoModal and reads m_templates after
// OK; the dialog never changes a score. GUI thread only.

#include "Dialogs/Templates/VoiceColorsListBox.h"
#include "Dialogs/Templates/VoiceColorsStatic.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"
#include "Score/Parts/InstrumentTemplateList.h"

class QWidget;

namespace Ui {
class CInstrumentTemplatesDlg;
}

namespace ov {

class CInstrumentTemplatesDialog : public CDialog {
public:
    enum { IDD = 137 };
    static constexpr int kIdList = 1120;
    static constexpr int kIdColors = 1088;
    static constexpr int kIdHeadingName = 1172;
    static constexpr int kIdHeadingAbbreviation = 2119;
    static constexpr int kIdHeadingInstrument = 2120;
    static constexpr int kIdHeadingTransposition = 2121;
    static constexpr int kIdTextEditor = 1153;
    static constexpr int kIdProgramEditor = 1137;
    static constexpr int kIdDrumEditor = 1144;
    static constexpr int kIdTranspositionEditor = 1142;
    static constexpr int kIdInstrumentSet = 1138;
    static constexpr int kIdDrumSet = 1143;
    static constexpr int kIdApplyToAll = 1168;
    static constexpr int kIdAdd = 1025;
    static constexpr int kIdDefault = 1026;
    static constexpr int kIdResetDefault = 1027;
    // The user's template file in the user-data folder.
    static constexpr const char* kTemplateFileName = "instemp.def";

    // The columns of the table.
    static constexpr int kColumnName = 0;
    static constexpr int kColumnAbbreviation = 1;
    static constexpr int kColumnInstrument = 2;
    static constexpr int kColumnTransposition = 3;

    explicit CInstrumentTemplatesDialog(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    // With an editor open: the edit is stored and the dialog stays.
    void OnOK() override;
    // With an editor open: the editor closes without storing.
    void OnCancel() override;
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;

    void OnInstrumentSetChanged();
    void OnDrumSetChanged();
    void OnAdd();
    void OnDefault();
    void OnResetDefault();

    // Stores the open edit and closes its editor; false when none is open.
    bool CommitEdit();
    // The column of the open editor, -1 for none.
    int GetEditColumn() const { return IsEditing() ? m_nEditColumn : -1; }
    // The colour a row holds now (the table's colours change only on OK).
    COLORREF GetRowColor(int nRow) const;

    // The edited table.
    CInstrumentTemplateList m_templates;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    Ui::CInstrumentTemplatesDlg* Form() const;
    bool IsEditing() const;
    // The editor widget of the column for the row's kind; none for a drum
    // row's transposition.
    QWidget* EditorOf(int nColumn, int nRow) const;
    void StartEdit(int nColumn);
    void EndEdit();
    // One list row per template, its item data the template's colour; the
    // selection kept when the row still exists, else row 0.
    void FillList(int nSelect, int nTop);
    // The left edges of the four columns in the list's client area.
    void GetColumnEdges(int (&edges)[4]) const;
    // The column of the x in the list's client area.
    int ColumnAt(int x) const;
    // The cell's rectangle in the dialog's coordinates.
    QRect CellRect(int nColumn, int nRow) const;
    // The template file in the user-data folder.
    static CString TemplateFilePath();
    void RepaintStrip();

    CVoiceColorsListBox m_list;
    CVoiceColorsStatic m_colors;
    int m_nEditColumn = -1;
    int m_nEditRow = -1;
    int m_nEditTop = 0;
};

} // namespace ov
