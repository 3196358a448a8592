/*
 * Edits a list of instrument templates in an owner-drawn table, with one editor widget at a time
 * laid over the chosen cell. Presses on the rows go to the dialog, which works out row and column,
 * opens the matching editor and stores its value in the template when the edit is committed.
 * Handlers that refill the list or change the templates commit the open edit first, because it is
 * tied to a row number. Picked colours wait in the list's item data until OK copies them. The
 * template file is written by the two default commands, and by OK when its box is ticked.
 */
#include "Dialogs/Templates/InstrumentTemplatesDialog.h"

#include "Dialogs/DialogsLogging.h"
#include "Dialogs/Templates/OVQtInstrumentTemplatesDialog.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "Mac/MacMFC/Windows/OwnerDraw.h"
#include "QtKit/Dialogs/OVColorDlg.h"
#include "QtKit/Dialogs/OVQtUIImpl.h"
#include "QtKit/Themes/Theme.h"
#include "Score/Parts/InstrumentNames.h"
#include "QtKit/FolderPaths.h"

#include "ui_InstrumentTemplatesDialog.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <algorithm>

namespace ov {

namespace {

// The limits of the line edit that names and abbreviations share; StartEdit sets the one that fits
// the column.
constexpr int kNameChars = 25;
constexpr int kAbbreviationChars = 11;
constexpr int kNumbers = 128;
// The transposition box lists the values from high to low, so entry = 24 - value: +24 is entry 0,
// 0 is entry 24 and -24 is entry 48.
constexpr int kLowestTransposition = -24;
constexpr int kHighestTransposition = 24;
// Name sets 0 to 6 are for instruments and drum sets follow from 7. The drum set box counts from
// 0, so its entry 1 is set 8.
constexpr int kFirstDrumSet = 7;
constexpr int kInstrumentSets = 7;
// Drum templates are drawn in red from the name to the instrument cell.
constexpr COLORREF kDrumTextColor = 0x000000FF;
// Cell texts keep this far from the column edges and the row's top.
constexpr int kCellMargin = 2;
// The editor is made this much taller than its cell.
constexpr int kEditorExtraHeight = 3;
// An added template's abbreviation: the first characters of its name.
constexpr int kAddedAbbreviationChars = 3;

QWidget* ListViewport(QListWidget* list)
{
    return list != nullptr ? list->viewport() : nullptr;
}

// A template file that is there but does not read is the user's own work:
// it moves to a free name beside it ("instemp.def.unreadable", then ".2"
// and on), so that the defaults can take its place without losing it.
// Whether the path is free now.
bool MoveUnreadableFileAside(const CString& path)
{
    const QString file = path.ToQString();
    if (!QFile::exists(file))
        return true;
    const QString kept = file + QStringLiteral(".unreadable");
    for (int number = 1; number < 1000; ++number) {
        const QString name = number == 1 ? kept : kept + QLatin1Char('.') + QString::number(number);
        // Earlier copies are passed over: with ".unreadable" and ".unreadable.2" present, the file
        // becomes ".unreadable.3". If no name is free or the rename fails, the file stays where it
        // is and the caller must not write over it.
        if (QFile::exists(name))
            continue;
        if (!QFile::rename(file, name))
            break;
        qCWarning(lcDialogs) << "The instrument template file" << file << "does not read; it is kept as" << name;
        return true;
    }
    qCWarning(lcDialogs) << "The instrument template file" << file << "does not read and could not be kept aside";
    return false;
}

// The x of the widget's left edge in the other widget's coordinates.
int LeftIn(const QWidget* widget, const QWidget* other)
{
    // Both positions go through window coordinates, since neither widget has to contain the other;
    // the two must share a window.
    return widget->mapTo(widget->window(), QPoint(0, 0)).x() - other->mapTo(other->window(), QPoint(0, 0)).x();
}

} // namespace

CInstrumentTemplatesDialog::CInstrumentTemplatesDialog(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
{
    // The lambda builds the Qt dialog when it is called. The ids it hands out are the ones
    // DoDataExchange and OnDrawItem use to tell the controls apart.
    RegisterWidgetFactory([this](int) {
        CWnd* safeOwner = CWnd::GetSafeOwner(GetParent());
        QWidget* parent = safeOwner != nullptr ? safeOwner->GetSafeHwnd() : nullptr;
        auto* pDialog = new OVQtInstrumentTemplatesDialog(new OVQtDialogUIImpl<Ui::CInstrumentTemplatesDlg>, parent,
                                                          this);
        Ui::CInstrumentTemplatesDlg* pForm = pDialog->GetFormAs<Ui::CInstrumentTemplatesDlg>();
        SetControlID(pForm->labelName, kIdHeadingName, 0);
        SetControlID(pForm->labelAbbr, kIdHeadingAbbreviation, 0);
        SetControlID(pForm->labelInstrument, kIdHeadingInstrument, 0);
        SetControlID(pForm->labelTranspose, kIdHeadingTransposition, 0);
        SetControlID(pForm->listWidget, kIdList, 0);
        SetControlID(pForm->colorsFrame, kIdColors, 0);
        SetControlID(pForm->hiddenEdt2, kIdTextEditor, 0);
        SetControlID(pForm->hiddenCmb2, kIdProgramEditor, 0);
        SetControlID(pForm->hiddenCmb9, kIdDrumEditor, 0);
        SetControlID(pForm->hiddenCmb7, kIdTranspositionEditor, 0);
        SetControlID(pForm->comboBoxInstrument, kIdInstrumentSet, 0);
        SetControlID(pForm->hiddenCmb8, kIdDrumSet, 0);
        SetControlID(pForm->checkBoxApplySettings, kIdApplyToAll, 0);
        SetControlID(pForm->btnAdd, kIdAdd, 0);
        SetControlID(pForm->btnDefault, kIdDefault, 0);
        SetControlID(pForm->btnResetDefault, kIdResetDefault, 0);
        // The in-place editors lie over the cells, outside every layout.
        for (QWidget* editor : std::initializer_list<QWidget*>{ pForm->hiddenEdt2, pForm->hiddenCmb2, pForm->hiddenCmb9,
                                                                pForm->hiddenCmb7 }) {
            // A layout would move the editor back to its own cell and undo the geometry that
            // StartEdit gives it.
            pForm->hiddenRow->removeWidget(editor);
            editor->hide();
        }
        for (int value = kHighestTransposition; value >= kLowestTransposition; --value)
            pForm->hiddenCmb7->addItem(QString::number(value));
        // Clicks on the rows reach the dialog, which opens the cell's editor.
        pForm->listWidget->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
        pForm->colorsFrame->SetOwner(&m_colors);
        // A resize can move the columns away from under an open editor, so the edit is stored and
        // closed.
        pDialog->SetResizeHandler([this] { CommitEdit(); });
        QObject::connect(pForm->btnAdd, &QPushButton::clicked, this, [this] { OnAdd(); });
        QObject::connect(pForm->btnDefault, &QPushButton::clicked, this, [this] { OnDefault(); });
        QObject::connect(pForm->btnResetDefault, &QPushButton::clicked, this, [this] { OnResetDefault(); });
        // The activated signal comes from the user's choice and not from setCurrentIndex, so
        // OnInitDialog can set the boxes without starting the handlers and calls them itself when
        // all is ready.
        QObject::connect(pForm->comboBoxInstrument, qOverload<int>(&QComboBox::activated), this,
                         [this] { OnInstrumentSetChanged(); });
        QObject::connect(pForm->hiddenCmb8, qOverload<int>(&QComboBox::activated), this,
                         [this] { OnDrumSetChanged(); });
        // The colour strip is a separate widget and does not repaint with the list.
        QObject::connect(pForm->listWidget, &QListWidget::currentRowChanged, this, [this] { RepaintStrip(); });
        return pDialog;
    });
}

Ui::CInstrumentTemplatesDlg* CInstrumentTemplatesDialog::Form() const
{
    // Null while there is no dialog widget or when it is of another type, so callers test the
    // result.
    auto* pDialog = dynamic_cast<OVQtDialog*>(GetDialogWidget());
    return pDialog != nullptr ? pDialog->GetFormAs<Ui::CInstrumentTemplatesDlg>() : nullptr;
}

void CInstrumentTemplatesDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdList, m_list);
    DDX_Control(pDX, kIdColors, m_colors);
}

CString CInstrumentTemplatesDialog::TemplateFilePath()
{
    const CString path = GetUserDataFolder(kTemplateFileName);
    // Asking for the path also creates its folder, so that a write that follows finds it; mkpath
    // succeeds as well when the folder is there.
    QDir().mkpath(QFileInfo(path.ToQString()).absolutePath());
    return path;
}

BOOL CInstrumentTemplatesDialog::OnInitDialog()
{
    // The base call runs the data exchange that binds m_list and m_colors, so it has to come
    // before they are used.
    CDialog::OnInitDialog();
    m_colors.SetList(&m_list);
    InstallMessageFilter({ QEvent::MouseButtonPress, QEvent::MouseButtonDblClick });
    Ui::CInstrumentTemplatesDlg* pForm = Form();
    if (pForm == nullptr)
        return TRUE;
    pForm->comboBoxInstrument->clear();
    for (int set = 0; set < kInstrumentSets; ++set)
        pForm->comboBoxInstrument->addItem(GetNameSetTitle(set).ToQString());
    pForm->hiddenEdt2->setMaxLength(kAbbreviationChars);
    // A stored set outside the box's range is pulled to the nearest entry, and the handler called
    // below writes that value back to the templates.
    pForm->comboBoxInstrument->setCurrentIndex(std::clamp(m_templates.GetInstrumentNameSet(), 0, kInstrumentSets - 1));
    pForm->hiddenCmb8->setCurrentIndex(
        std::clamp(m_templates.GetDrumNameSet() - kFirstDrumSet, 0, pForm->hiddenCmb8->count() - 1));
    pForm->btnAdd->setEnabled(m_templates.GetCount() < CInstrumentTemplateList::kMaxTemplates);
    // The handlers read the boxes, so both selections must be in place by now. They fill the rows
    // and the two program editors.
    OnInstrumentSetChanged();
    OnDrumSetChanged();
    m_list.SetCurSel(0);
    return TRUE;
}

void CInstrumentTemplatesDialog::FillList(int nSelect, int nTop)
{
    m_list.ResetContent();
    for (int row = 0; row < m_templates.GetCount(); ++row) {
        // The rows carry no text, since OnDrawItem paints them from m_templates by row number.
        // List and templates must therefore keep the same order.
        m_list.AddString("");
        m_list.SetItemData(row, m_templates.GetTemplate(row).color);
    }
    m_list.SetTopIndex(std::max(nTop, 0));
    // No selection, or one past the end, falls back to row 0.
    m_list.SetCurSel(nSelect >= 0 && nSelect < m_list.GetCount() ? nSelect : 0);
    RepaintStrip();
}

void CInstrumentTemplatesDialog::OnInstrumentSetChanged()
{
    // Has to come first: the box refilled below may be the open editor, and clearing it would lose
    // the user's choice.
    CommitEdit();
    Ui::CInstrumentTemplatesDlg* pForm = Form();
    if (pForm == nullptr)
        return;
    const int set = std::max(pForm->comboBoxInstrument->currentIndex(), 0);
    m_templates.SetNameSets(set, m_templates.GetDrumNameSet());
    FillList(m_list.GetCurSel(), m_list.GetTopIndex());
    pForm->hiddenCmb2->clear();
    // The entry's place is the program number, which StartEdit and CommitEdit rely on.
    for (int number = 0; number < kNumbers; ++number)
        pForm->hiddenCmb2->addItem(GetInstrumentName(number, set).ToQString());
}

void CInstrumentTemplatesDialog::OnDrumSetChanged()
{
    CommitEdit();
    Ui::CInstrumentTemplatesDlg* pForm = Form();
    if (pForm == nullptr)
        return;
    const int set = std::max(pForm->hiddenCmb8->currentIndex(), 0) + kFirstDrumSet;
    // The instrument set passes through unchanged, as both sets are stored in one call.
    m_templates.SetNameSets(m_templates.GetInstrumentNameSet(), set);
    FillList(m_list.GetCurSel(), m_list.GetTopIndex());
    pForm->hiddenCmb9->clear();
    for (int number = 0; number < kNumbers; ++number)
        pForm->hiddenCmb9->addItem(GetDrumName(number, set).ToQString());
}

void CInstrumentTemplatesDialog::OnAdd()
{
    CommitEdit();
    const int row = m_templates.AddTemplate();
    // A negative row means that no template was added, so the list must not grow either.
    if (row < 0)
        return;
    TInstrumentTemplate& added = m_templates.GetTemplate(row);
    const QString name = QString::fromUtf8(added.name);
    // A name "Marimba" gives "Mar". The cut is made on the QString and not on the UTF-8 bytes, so
    // a letter of two bytes is not split.
    m_templates.SetAbbreviation(row, name.left(kAddedAbbreviationChars).toUtf8());
    added.drum = 0;
    m_list.AddString("");
    m_list.SetItemData(row, 0);
    m_list.SetCurSel(row);
    RepaintStrip();
    // Follows SetCurSel because StartEdit works on the selected row. It also disables the add
    // button, which EndEdit enables again while there is room.
    StartEdit(kColumnName);
}

void CInstrumentTemplatesDialog::OnDefault()
{
    CommitEdit();
    const CString path = TemplateFilePath();
    // Goes back to the saved templates if the file reads. Otherwise the built-in ones are taken,
    // and they are saved only once the path is free, so a file that could not be moved aside is
    // not overwritten.
    if (!m_templates.ReadFile(path)) {
        m_templates.ResetToDefaults();
        if (MoveUnreadableFileAside(path))
            m_templates.WriteFile(path);
    }
    FillList(m_list.GetCurSel(), m_list.GetTopIndex());
    if (Ui::CInstrumentTemplatesDlg* pForm = Form())
        pForm->btnAdd->setEnabled(m_templates.GetCount() < CInstrumentTemplateList::kMaxTemplates);
}

void CInstrumentTemplatesDialog::OnResetDefault()
{
    CommitEdit();
    m_templates.ResetToDefaults();
    // Written at once, so cancelling the dialog afterwards does not bring the old file back.
    m_templates.WriteFile(TemplateFilePath());
    FillList(m_list.GetCurSel(), m_list.GetTopIndex());
    if (Ui::CInstrumentTemplatesDlg* pForm = Form())
        pForm->btnAdd->setEnabled(m_templates.GetCount() < CInstrumentTemplateList::kMaxTemplates);
}

void CInstrumentTemplatesDialog::OnOK()
{
    // OK during an edit only stores the cell and leaves the dialog open; a second OK closes it.
    if (CommitEdit())
        return;
    // Picked colours reach the templates here. The loop stops at the shorter of the two counts, so
    // neither side is read past its end.
    for (int row = 0; row < m_list.GetCount() && row < m_templates.GetCount(); ++row)
        m_templates.GetTemplate(row).color = static_cast<COLORREF>(m_list.GetItemData(row));
    Ui::CInstrumentTemplatesDlg* pForm = Form();
    // Without the tick the edits remain in m_templates and the file is not touched.
    if (pForm != nullptr && pForm->checkBoxApplySettings->isChecked())
        m_templates.WriteFile(TemplateFilePath());
    CDialog::OnOK();
}

void CInstrumentTemplatesDialog::OnCancel()
{
    // The first Cancel during an edit drops just the typed value, because EndEdit closes the
    // editor without storing.
    if (IsEditing()) {
        EndEdit();
        return;
    }
    CDialog::OnCancel();
}

COLORREF CInstrumentTemplatesDialog::GetRowColor(int nRow) const
{
    return nRow >= 0 && nRow < m_list.GetCount() ? static_cast<COLORREF>(m_list.GetItemData(nRow)) : 0;
}

// ---- in-place editing ----

QWidget* CInstrumentTemplatesDialog::EditorOf(int nColumn, int nRow) const
{
    Ui::CInstrumentTemplatesDlg* pForm = Form();
    if (pForm == nullptr || nRow < 0 || nRow >= m_templates.GetCount())
        return nullptr;
    // The kind of row decides the editor: drum rows choose from the drum names and have no
    // transposition to edit. The null given for that cell makes StartEdit do nothing.
    const bool drum = m_templates.GetTemplate(nRow).drum != 0;
    switch (nColumn) {
    case kColumnName:
    case kColumnAbbreviation:
        return pForm->hiddenEdt2;
    case kColumnInstrument:
        return drum ? pForm->hiddenCmb9 : pForm->hiddenCmb2;
    case kColumnTransposition:
        return drum ? nullptr : pForm->hiddenCmb7;
    default:
        return nullptr;
    }
}

bool CInstrumentTemplatesDialog::IsEditing() const
{
    // Asks for the editor only when a column is recorded; -1 means that no cell is being edited.
    const QWidget* editor = m_nEditColumn >= 0 ? EditorOf(m_nEditColumn, m_nEditRow) : nullptr;
    return editor != nullptr && editor->isVisible();
}

void CInstrumentTemplatesDialog::StartEdit(int nColumn)
{
    Ui::CInstrumentTemplatesDlg* pForm = Form();
    const int row = m_list.GetCurSel();
    QWidget* editor = EditorOf(nColumn, row);
    if (pForm == nullptr || editor == nullptr)
        return;
    const TInstrumentTemplate& cell = m_templates.GetTemplate(row);
    switch (nColumn) {
    case kColumnName:
        // The limit is set before the text because setText cuts to the limit in force; the 11 left
        // by an abbreviation would shorten a longer name.
        pForm->hiddenEdt2->setMaxLength(kNameChars);
        pForm->hiddenEdt2->setText(QString::fromUtf8(cell.name));
        break;
    case kColumnAbbreviation:
        pForm->hiddenEdt2->setMaxLength(kAbbreviationChars);
        pForm->hiddenEdt2->setText(QString::fromUtf8(cell.abbreviation));
        break;
    case kColumnInstrument:
        static_cast<QComboBox*>(editor)->setCurrentIndex(cell.program);
        break;
    default:
        // A transposition of 3 selects entry 24 - 3 = 21.
        pForm->hiddenCmb7->setCurrentIndex(kHighestTransposition - cell.transposition);
        break;
    }
    // The cell has to be remembered, since the selection is cleared below. The top row is kept so
    // that EndEdit can put the scroll position back.
    m_nEditColumn = nColumn;
    m_nEditRow = row;
    m_nEditTop = m_list.GetTopIndex();
    pForm->btnAdd->setEnabled(false);
    editor->setGeometry(CellRect(nColumn, row).adjusted(0, 0, 0, kEditorExtraHeight));
    editor->show();
    // The editor shares its area with the list and has to come to the front to be seen.
    editor->raise();
    if (editor == pForm->hiddenEdt2)
        pForm->hiddenEdt2->selectAll();
    editor->setFocus();
    // The list stays disabled and without a selected row for as long as the editor is open;
    // EndEdit undoes both.
    m_list.EnableWindow(FALSE);
    m_list.SetCurSel(-1);
}

bool CInstrumentTemplatesDialog::CommitEdit()
{
    // The result says whether an edit was open, which OnOK needs to decide if it may close the
    // dialog.
    if (!IsEditing())
        return false;
    Ui::CInstrumentTemplatesDlg* pForm = Form();
    TInstrumentTemplate& cell = m_templates.GetTemplate(m_nEditRow);
    switch (m_nEditColumn) {
    case kColumnName:
        m_templates.SetName(m_nEditRow, pForm->hiddenEdt2->text().toUtf8());
        break;
    case kColumnAbbreviation:
        m_templates.SetAbbreviation(m_nEditRow, pForm->hiddenEdt2->text().toUtf8());
        break;
    case kColumnInstrument:
        cell.program = static_cast<std::int16_t>(
            std::max(static_cast<QComboBox*>(EditorOf(m_nEditColumn, m_nEditRow))->currentIndex(), 0));
        break;
    default:
        // The reverse of StartEdit: entry 21 gives 24 - 21 = 3. The floor of 0 makes a box without
        // a choice (-1) give 24 and not 25, which is outside the range.
        cell.transposition =
            static_cast<std::int16_t>(kHighestTransposition - std::max(pForm->hiddenCmb7->currentIndex(), 0));
        break;
    }
    // Comes after the store, as it clears the row and column used above.
    EndEdit();
    return true;
}

void CInstrumentTemplatesDialog::EndEdit()
{
    Ui::CInstrumentTemplatesDlg* pForm = Form();
    // EditorOf needs the row and column to find the widget, so it is hidden before they are
    // cleared.
    if (QWidget* editor = EditorOf(m_nEditColumn, m_nEditRow))
        editor->hide();
    const int row = m_nEditRow;
    m_nEditColumn = -1;
    m_nEditRow = -1;
    if (pForm == nullptr)
        return;
    // Brings back the list as StartEdit found it: enabled, at the same scroll position, with the
    // edited row selected.
    m_list.EnableWindow(TRUE);
    m_list.SetTopIndex(m_nEditTop);
    m_list.SetCurSel(row);
    pForm->listWidget->viewport()->update();
    pForm->btnAdd->setEnabled(m_templates.GetCount() < CInstrumentTemplateList::kMaxTemplates);
    RepaintStrip();
}

// ---- geometry ----

void CInstrumentTemplatesDialog::GetColumnEdges(int (&edges)[4]) const
{
    // The columns have no widths of their own. Their edges are the left edges of the four
    // headings, converted to the list viewport's coordinates, so cells follow the headings when
    // the layout changes.
    Ui::CInstrumentTemplatesDlg* pForm = Form();
    QWidget* viewport = pForm != nullptr ? ListViewport(pForm->listWidget) : nullptr;
    if (viewport == nullptr) {
        std::fill(std::begin(edges), std::end(edges), 0);
        return;
    }
    const QLabel* headings[4] = { pForm->labelName, pForm->labelAbbr, pForm->labelInstrument, pForm->labelTranspose };
    for (int column = 0; column < 4; ++column)
        edges[column] = LeftIn(headings[column], viewport);
}

int CInstrumentTemplatesDialog::ColumnAt(int x) const
{
    int edges[4];
    GetColumnEdges(edges);
    // With edges 0, 120, 180 and 300, x = 150 passes 120 but not 180 and gives column 1. Anything
    // left of the second edge is the name column, and the loop stops at the last column.
    int column = kColumnName;
    while (column < kColumnTransposition && x >= edges[column + 1])
        ++column;
    return column;
}

QRect CInstrumentTemplatesDialog::CellRect(int nColumn, int nRow) const
{
    Ui::CInstrumentTemplatesDlg* pForm = Form();
    CRect item;
    if (pForm == nullptr || m_list.GetItemRect(nRow, &item) == LB_ERR)
        return QRect();
    int edges[4];
    GetColumnEdges(edges);
    QWidget* viewport = pForm->listWidget->viewport();
    // The name cell starts at the row's own left edge, not at its heading. A QRect made from two
    // points includes both corners, so the right side ends one pixel before the next column.
    const int left = nColumn == kColumnName ? item.left : edges[nColumn];
    const int right = nColumn == kColumnTransposition ? item.right : edges[nColumn + 1] - 1;
    // The row's rectangle is relative to the viewport, while the caller places the editor in the
    // dialog's coordinates.
    const QPoint origin = viewport->mapTo(GetDialogWidget(), QPoint(0, 0));
    return QRect(QPoint(left, item.top), QPoint(right, item.bottom)).translated(origin);
}

void CInstrumentTemplatesDialog::RepaintStrip()
{
    m_colors.Invalidate();
}

// ---- drawing and the mouse ----

void CInstrumentTemplatesDialog::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (nIDCtl != kIdList || lpDrawItemStruct == nullptr) {
        CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    CDC* pDC = CDC::FromPainter(lpDrawItemStruct->hDC);
    const int row = static_cast<int>(lpDrawItemStruct->itemID);
    // After a reload and before FillList the list can have more rows than there are templates;
    // those rows are not painted.
    if (pDC == nullptr || row < 0 || row >= m_templates.GetCount())
        return;
    const TInstrumentTemplate& cell = m_templates.GetTemplate(row);
    const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    const CRect item(lpDrawItemStruct->rcItem);
    pDC->FillSolidRect(&item, GetThemeColorRef(selected ? TC_HIGHLIGHT : TC_BASE));
    const COLORREF text = GetThemeColorRef(selected ? TC_HIGHLIGHTED_TEXT : TC_TEXT);
    const bool drum = cell.drum != 0;
    CString texts[4];
    texts[kColumnName] = CString(cell.name);
    texts[kColumnAbbreviation] = CString(cell.abbreviation);
    // The same program number is looked up among the drum names or the instrument names, depending
    // on the row's kind.
    texts[kColumnInstrument] = drum ? GetDrumName(cell.program, m_templates.GetDrumNameSet())
                                    : GetInstrumentName(cell.program, m_templates.GetInstrumentNameSet());
    // Drum rows keep an empty text here, matching the missing editor for that cell.
    if (!drum)
        texts[kColumnTransposition].Format("%d", static_cast<int>(cell.transposition));
    int edges[4];
    GetColumnEdges(edges);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    for (int column = 0; column < 4; ++column) {
        const int right = column == kColumnTransposition ? item.right - kCellMargin : edges[column + 1] - kCellMargin;
        CRect rect(edges[column] + kCellMargin, item.top + kCellMargin, right, item.bottom);
        // A column squeezed to no width has no room for text.
        if (rect.right <= rect.left)
            continue;
        pDC->SetTextColor(drum && column != kColumnTransposition ? kDrumTextColor : text);
        // IntersectClipRect can only narrow the clip, so it is restored after each cell; otherwise
        // the next column would be clipped to this one and vanish.
        pDC->SaveDC();
        pDC->IntersectClipRect(&rect);
        pDC->DrawTextString(texts[column], &rect, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        pDC->RestoreDC(-1);
    }
    pDC->SetBkMode(oldMode);
}

void CInstrumentTemplatesDialog::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A press elsewhere stores the open edit before another cell can open.
    CommitEdit();
    Ui::CInstrumentTemplatesDlg* pForm = Form();
    QWidget* dialog = GetDialogWidget();
    if (pForm == nullptr || dialog == nullptr) {
        CDialog::OnLButtonDown(nFlags, point);
        return;
    }
    QWidget* viewport = pForm->listWidget->viewport();
    // The point comes in the dialog's coordinates, and the list and the strip each need it in
    // their own.
    const QPoint inList = viewport->mapFrom(dialog, QPoint(point.x, point.y));
    if (viewport->rect().contains(inList)) {
        // Below the last row there is no item and the row is -1; the press is then used up without
        // opening an editor.
        const int row = pForm->listWidget->row(pForm->listWidget->itemAt(inList));
        if (row >= 0) {
            // The row is selected first, as StartEdit takes its row from the selection.
            m_list.SetCurSel(row);
            StartEdit(ColumnAt(inList.x()));
        }
        return;
    }
    const QPoint inStrip = pForm->colorsFrame->mapFrom(dialog, QPoint(point.x, point.y));
    const int swatch = m_colors.RowAt(CPoint(inStrip.x(), inStrip.y()));
    // A single press on the strip only selects the row; choosing a colour takes a double click.
    if (swatch >= 0) {
        m_list.SetCurSel(swatch);
        m_list.SetFocus();
        RepaintStrip();
        return;
    }
    CDialog::OnLButtonDown(nFlags, point);
}

void CInstrumentTemplatesDialog::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    Ui::CInstrumentTemplatesDlg* pForm = Form();
    QWidget* dialog = GetDialogWidget();
    if (pForm == nullptr || dialog == nullptr) {
        CDialog::OnLButtonDblClk(nFlags, point);
        return;
    }
    const QPoint inStrip = pForm->colorsFrame->mapFrom(dialog, QPoint(point.x, point.y));
    const int swatch = m_colors.RowAt(CPoint(inStrip.x(), inStrip.y()));
    if (swatch < 0) {
        CDialog::OnLButtonDblClk(nFlags, point);
        return;
    }
    // Starts from the row's present colour. The choice goes into the item data and reaches the
    // template in OnOK; leaving the chooser without OK changes nothing.
    COVColorDlg chooser(static_cast<COLORREF>(m_list.GetItemData(swatch)));
    if (chooser.DoModal() == IDOK) {
        m_list.SetItemData(swatch, chooser.GetColor());
        RepaintStrip();
    }
}

} // namespace ov
