// CEMFSystemDlg: editing a row's name, abbreviation and voice programs in
// place. A press on a cell opens its editor over the cell; the edit goes
// into the staff rows when it is committed (OK, Apply, a press elsewhere,
// a move to another line) and is dropped by Cancel. Names are compared
// without regard to case.

#include "Dialogs/Formatting/EMFSystemDlg.h"

#include "Score/Pagging/ScoreContext.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "Score/Score.h"

#include "ui_EMFSystemDlg.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <iterator>

namespace ov {

namespace {

// An abbreviation made from a typed name longer than this is cut.
constexpr int kLongestPlainAbbreviation = 15;
// One less than the limit above, so that with the full stop added a cut abbreviation is 15 long
// again.
constexpr int kCutAbbreviation = 14;

// Both texts are decoded from UTF-8 first, so that letters outside ASCII are compared without
// regard to case too.
bool SameName(const CString& left, const CString& right)
{
    return QString::fromUtf8(left).compare(QString::fromUtf8(right), Qt::CaseInsensitive) == 0;
}

CString Trimmed(CString text)
{
    text.TrimLeft();
    text.TrimRight();
    return text;
}

} // namespace

// Maps a control id to its widget. Null comes back both for an unknown id and when there is no
// form, so callers must test the result.
QWidget* CEMFSystemDlg::EditorWidget(int nEditorId) const
{
    Ui::CEMFSystemDlg* pForm = Form();
    if (pForm == nullptr)
        return nullptr;
    switch (nEditorId) {
    case kIdNameEditor:
        return pForm->popupComboBoxPartName;
    case kIdAbbreviationEditor:
        return pForm->popupLineEditAbbr;
    case kIdVoiceEditor:
        return pForm->popupComboBoxVoices;
    case kIdSpareEdit:
        return pForm->popupLineEditDummy;
    case kIdSpareCombo:
        return pForm->popupComboBoxDummy;
    default:
        return nullptr;
    }
}

// An editor counts as open as soon as it is not explicitly hidden. isHidden is used rather than
// isVisible, which would also be false while the dialog itself is not on screen.
bool CEMFSystemDlg::IsCellEditing() const
{
    for (int id : { kIdAbbreviationEditor, kIdNameEditor, kIdVoiceEditor, kIdSpareEdit, kIdSpareCombo }) {
        const QWidget* editor = EditorWidget(id);
        if (editor != nullptr && !editor->isHidden())
            return true;
    }
    return false;
}

// Takes the column edges from the header labels, so it has to run again whenever those labels
// move. Both the row text and the hit test in ColumnAt use the result.
void CEMFSystemDlg::UpdateTabStops()
{
    Ui::CEMFSystemDlg* pForm = Form();
    if (pForm == nullptr || m_list.GetSafeHwnd() == nullptr)
        return;
    // The stops are measured from the list's viewport, where the rows are
    // drawn and the presses arrive.
    const QWidget* viewport = pForm->listWidget->viewport();
    const int origin = viewport->mapTo(pForm->widgetList, QPoint(0, 0)).x();
    const QLabel* labels[] = { pForm->labelPartName, pForm->labelAbbr,   pForm->labelVoice1,
                               pForm->labelVoice2,   pForm->labelVoice3, pForm->labelVoice4 };
    for (std::size_t n = 0; n < std::size(labels); ++n)
        m_tabStops[n] = std::max(0, labels[n]->geometry().x() - origin);
    // The last stop is the list's width; it closes the sixth column, so that every column has a
    // right edge.
    m_tabStops[std::size(labels)] = pForm->listWidget->width();
    m_list.SetTabStops(static_cast<int>(m_tabStops.size()), m_tabStops.data());
}

// Counts the stops at or left of x, which gives column numbers from 1; 0 means left of the first
// column. With stops 0, 100 and 160, x = 120 passes two stops and is in column 2.
int CEMFSystemDlg::ColumnAt(int x) const
{
    int column = 0;
    while (column < static_cast<int>(m_tabStops.size()) && x >= m_tabStops[static_cast<std::size_t>(column)])
        ++column;
    return column;
}

// Fills the name editor's list with the names in use, each once, followed by the instrument
// template names, and puts the clicked row's name in the edit field. m_nClickedRow must be set
// beforehand.
void CEMFSystemDlg::FillPartNameChoices()
{
    Ui::CEMFSystemDlg* pForm = Form();
    if (pForm == nullptr)
        return;
    QComboBox* editor = pForm->popupComboBoxPartName;
    const QSignalBlocker quiet(editor);
    editor->clear();
    const int row = RowOfListRow(m_nClickedRow);
    std::vector<CString> names;
    for (int n = 0; n < m_allRows.GetCount(); ++n) {
        const CString& name = m_allRows.GetRow(n).name;
        // Names differing only in case count as one, and the spelling of the first row that has it
        // is listed.
        if (std::none_of(names.begin(), names.end(), [&](const CString& seen) { return SameName(seen, name); }))
            names.push_back(name);
    }
    ScoreContext* context = GetContext();
    const CScore* score = context != nullptr ? context->GetScore() : nullptr;
    if (score != nullptr) {
        const CInstrumentTemplateList& templates = score->GetInstrumentTemplates();
        for (int index = 0; index < templates.GetCount(); ++index)
            names.push_back(TemplateName(templates.GetTemplate(index)));
    }
    for (const CString& name : names)
        editor->addItem(QString::fromUtf8(name));
    // The selection is cleared before the text is set, so the field shows the row's own name and
    // not a list entry.
    editor->setCurrentIndex(-1);
    editor->setEditText(row >= 0 ? QString::fromUtf8(m_allRows.GetRow(row).name) : QString());
}

// Opens the editor that fits the pressed column, provided the rules allow it and the row belongs
// to the current part. The clicked row and column are stored before these tests, and the commit
// later uses them to find its target. Any refusal leaves without showing an editor.
void CEMFSystemDlg::BeginCellEdit(int nListRow, int nColumn)
{
    Ui::CEMFSystemDlg* pForm = Form();
    if (pForm == nullptr)
        return;
    UpdateData(TRUE);
    m_nClickedColumn = nColumn;
    m_nClickedRow = nListRow;
    const int row = RowOfListRow(nListRow);
    if (row < 0 || row >= kMaxRows || nListRow >= static_cast<int>(m_rowFlags.size()))
        return;
    // Outside super mode, a row whose check is cleared cannot be edited.
    if (!m_bSuperMode && (m_rowFlags[static_cast<std::size_t>(nListRow)] & kRowChecked) == 0)
        return;
    m_list.SetCurSel(nListRow);
    UpdateRowButtons();
    const CStaffRow& source = m_allRows.GetRow(row);
    int editor = 0;
    if (nColumn == kColumnName && m_rules.partNames) {
        FillPartNameChoices();
        m_strPartName = source.name;
        editor = kIdNameEditor;
    } else if (nColumn == kColumnAbbreviation && m_rules.partNames) {
        m_strAbbreviation = source.abbreviation;
        pForm->popupLineEditAbbr->setText(QString::fromUtf8(source.abbreviation));
        editor = kIdAbbreviationEditor;
    } else if (nColumn >= kColumnFirstVoice && nColumn < kColumnFirstVoice + kVoiceCount && m_rules.voiceColumns
               && VoiceHasContent(row, nColumn - kColumnFirstVoice)) {
        QComboBox* voices = pForm->popupComboBoxVoices;
        const QSignalBlocker quiet(voices);
        voices->clear();
        for (const CString& name : m_instrumentNames)
            voices->addItem(QString::fromUtf8(name));
        const int program = source.programs[static_cast<std::size_t>(nColumn - kColumnFirstVoice)];
        // A program outside the list leaves the box without a selection. The commit ignores index
        // -1, so closing the editor untouched keeps the row's program.
        voices->setCurrentIndex(program >= 0 && program < voices->count() ? program : -1);
        editor = kIdVoiceEditor;
    } else {
        return;
    }
    QListWidgetItem* item = pForm->listWidget->item(nListRow);
    if (item == nullptr)
        return;
    const QRect cell = pForm->listWidget->visualItemRect(item);
    // Column n lies between stops n - 1 and n, matching the numbering of ColumnAt: column 1 runs
    // from stop 0 to stop 1.
    const int left = m_tabStops[static_cast<std::size_t>(nColumn - 1)];
    const int right = m_tabStops[static_cast<std::size_t>(nColumn)];
    // The cell is measured in viewport coordinates, but the editor is placed in the list's
    // container, so the corner has to be mapped across.
    const QPoint origin = pForm->listWidget->viewport()->mapTo(pForm->listWidgetLayout, QPoint(left, cell.top()));
    ShowCellEditor(m_list, editor, CRect(origin.x(), origin.y(), origin.x() + right - left, origin.y() + cell.height()));
}

void CEMFSystemDlg::ShowCellEditor(CListBox& /*list*/, int nEditorId, CRect rect)
{
    // The rectangle is given in the coordinates of the list's container,
    // which holds the editors.
    QWidget* editor = EditorWidget(nEditorId);
    if (editor == nullptr)
        return;
    // Remembered so that the commit knows which editor to read; EndCellEdit sets it back to 0.
    m_nEditedControl = nEditorId;
    // The cell gives the position, but the editor is never made smaller than its minimum size, so
    // in a narrow column it can extend past the cell.
    editor->setGeometry(rect.left, rect.top, std::max(rect.Width(), editor->minimumSizeHint().width()),
                        std::max(rect.Height(), editor->minimumSizeHint().height()));
    editor->show();
    editor->raise();
    editor->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(editor); combo != nullptr && combo->lineEdit() != nullptr)
        combo->lineEdit()->selectAll();
    // Both Apply buttons are off while an editor is open. OK stays available: its first press
    // commits the cell, as CommitOrApply does nothing more while an editor shows.
    EnableControl(kIdApply, false);
    EnableControl(kIdApplyToNew, false);
    if (Ui::CEMFSystemDlg* pForm = Form()) {
        pForm->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(true);
        pForm->buttonBox->button(QDialogButtonBox::Cancel)->setEnabled(true);
    }
    UpdateListChecks();
}

// Closes the editor and brings the list and buttons back to their normal state. It stores nothing
// itself, so a commit must put the new value into the rows first; the row's text is rebuilt from
// them here.
void CEMFSystemDlg::EndCellEdit(int nEditorId)
{
    m_nEditedControl = 0;
    // The scroll position is saved before the row text and selection are set, as either may scroll
    // the list, and is restored after both.
    const int top = m_list.GetSafeHwnd() != nullptr ? m_list.GetTopIndex() : 0;
    if (IsCurrentPartRow(m_nClickedRow))
        m_list.SetItemText(m_nClickedRow, FormatRow(m_nClickedRow));
    if (QWidget* editor = EditorWidget(nEditorId))
        editor->hide();
    if (IsCurrentPartRow(m_nClickedRow))
        m_list.SetCurSel(m_nClickedRow);
    ScrollListTo(top);
    if (Ui::CEMFSystemDlg* pForm = Form())
        pForm->listWidget->setEnabled(true);
    UpdateApplyButtons();
    UpdateRowButtons();
    UpdateListChecks();
}

// Takes the open editor's value into the staff rows and ticks the matching apply choice; the score
// itself is not changed until the choices are applied.
void CEMFSystemDlg::CommitCellEdit()
{
    Ui::CEMFSystemDlg* pForm = Form();
    if (pForm == nullptr || !UpdateData(TRUE))
        return;
    const int row = RowOfListRow(m_nClickedRow);
    // If no editor is on record, the visible one is looked for, with the name editor as the
    // fallback.
    const int editor = m_nEditedControl != 0 ? m_nEditedControl
        : !pForm->popupComboBoxVoices->isHidden()      ? kIdVoiceEditor
        : !pForm->popupLineEditAbbr->isHidden()        ? kIdAbbreviationEditor
                                                       : kIdNameEditor;
    if (editor == kIdVoiceEditor) {
        const int voice = m_nClickedColumn - kColumnFirstVoice;
        const int program = pForm->popupComboBoxVoices->currentIndex();
        // A program that was not picked or not changed leaves the pending state and the voice
        // choice as they were. The name and abbreviation branches mark a change in every case.
        if (row >= 0 && program >= 0 && program != m_allRows.GetProgram(row, voice)) {
            m_allRows.SetProgram(row, voice, program);
            SetChangesPending(true);
            m_bVoicesChecked = true;
        }
        EndCellEdit(kIdVoiceEditor);
        UpdateApplyChecks();
    } else if (editor == kIdAbbreviationEditor) {
        m_strAbbreviation = Trimmed(m_strAbbreviation);
        // The text is stored only if the clicked column is the abbreviation column and the row is
        // in the current part; the editor is closed either way.
        if (m_nClickedColumn == kColumnAbbreviation && row >= 0)
            m_allRows.SetAbbreviation(row, m_strAbbreviation);
        SetChangesPending(true);
        EndCellEdit(kIdAbbreviationEditor);
        m_bPartNamesChecked = true;
        UpdateApplyChecks();
    } else {
        m_strPartName = Trimmed(m_strPartName);
        if (m_nClickedColumn == kColumnName && row >= 0)
            CommitPartName();
        SetChangesPending(true);
        EndCellEdit(kIdNameEditor);
        // A name can bring along settings from another row or a template, so the voice programs
        // are marked for applying together with the names.
        m_bPartNamesChecked = m_bVoicesChecked = true;
        UpdateApplyChecks();
    }
    UpdateRowButtons();
    UpdateApplyButtons();
}

// Decides what a new name brings with it. A name found in the editor's list is looked up among the
// rows and templates first; if that yields nothing, the name is stored as typed with an
// abbreviation made from it. "Contrabass Clarinet", 19 long, becomes "Contrabass Cla.".
void CEMFSystemDlg::CommitPartName()
{
    Ui::CEMFSystemDlg* pForm = Form();
    const int row = RowOfListRow(m_nClickedRow);
    if (pForm == nullptr || row < 0)
        return;
    const CString name = Trimmed(CString(pForm->popupComboBoxPartName->currentText().toUtf8().constData()));
    const CString abbreviation =
        name.GetLength() > kLongestPlainAbbreviation ? name.Left(kCutAbbreviation) + "." : name;
    bool listed = false;
    for (int index = 0; index < pForm->popupComboBoxPartName->count() && !listed; ++index)
        listed = SameName(CString(pForm->popupComboBoxPartName->itemText(index).toUtf8().constData()), name);
    // A name only this row carries (in whatever case) is taken as typed.
    if (!listed || !TakeNameFromRowOrTemplate(row, name))
        m_allRows.SetNames(row, abbreviation, name);
    m_strPartName = name;
}

// Gives the row the name and settings of another row with the same name, or else those of a
// matching template. Returns false when neither applies, and the caller then stores the typed
// name. Rows come first, so a template is considered only after the row search has ended without a
// match.
bool CEMFSystemDlg::TakeNameFromRowOrTemplate(int nRow, const CString& name)
{
    for (int other = 0; other < m_allRows.GetCount(); ++other) {
        if (!SameName(m_allRows.GetRow(other).name, name))
            continue;
        // Reaching the edited row itself ends the row search, since it cannot be its own source,
        // and the templates are tried next.
        if (other == nRow)
            break;
        // A copy and not a reference, so that the values stay fixed while the rows are being
        // changed.
        const CStaffRow source = m_allRows.GetRow(other);
        m_allRows.SetNames(nRow, source.abbreviation, source.name);
        m_allRows.CopyRowSettings(nRow, other);
        return true;
    }
    ScoreContext* context = GetContext();
    const CScore* score = context != nullptr ? context->GetScore() : nullptr;
    if (score == nullptr)
        return false;
    const CInstrumentTemplateList& templates = score->GetInstrumentTemplates();
    for (int index = 0; index < templates.GetCount(); ++index) {
        // The first template with the name decides, and its result is returned even if applying it
        // fails; later ones are not tried.
        if (SameName(TemplateName(templates.GetTemplate(index)), name))
            return m_allRows.ApplyTemplate(nRow, index, templates);
    }
    return false;
}

} // namespace ov
