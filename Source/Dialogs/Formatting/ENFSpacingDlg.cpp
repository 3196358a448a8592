/*
 * Edits the staff distances, system spacing and top offset of one system line and writes valid
 * input into the score at once, inside an open recorder step. Reload opens the step and fills the
 * list; pressing a cell lays a hidden editor over it, and text and spin changes lead to
 * ApplySpacing, which cancels the step and records it again with the current values. CanLeave and
 * OnOK end the step, OnCancel cancels it. m_bInitialised must be false while the code itself fills
 * the edits, or that would count as user input.
 */
#include "Dialogs/Formatting/ENFSpacingDlg.h"

#include "Dialogs/Formatting/OVQtENFSpacingDlg.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Controls/OVQtStepSpinFilter.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "QtKit/FitToParentFilter.h"
#include "QtKit/LambdaEventFilter.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Parts/Part.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include "ui_ENFSpacingDlg.h"

#include <QtCore/QLocale>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace ov {

namespace {

constexpr UINT kChangeSpacingStep = 44114;
// Both factors describe the same layout scale: 360 units per millimetre times 25.4 gives 9144
// units per inch.
constexpr double kInchLayout = 9144.0;
constexpr double kMillimetreLayout = 360.0;
// Rows drawn in their item colours, too long texts shortened, disabled rows
// never shown selected; on the dialog background (system colour 15).
constexpr int kListStyle = CScrollListBox::kStyleDefer | CScrollListBox::kStyleShorten
    | CScrollListBox::kStyleNoDisabledSel | CScrollListBox::kStyleItemColors;
constexpr int kListBackground = 15;

// One editable value: its edit, its spin box, the spin's range and scale,
// and the text the spin writes into the edit.
struct SpinField {
    int spinId;
    int editId;
    int lower;
    int upper;
    // The spin box holds integers, so its position is the value times this scale: at scale 10, the
    // value 2.5 is position 25.
    double scale;
    const char* format;
};

// The order is shared. The constructor's pairs, the spins in OnInitDialog and the value arrays in
// LoadSpinPositions and ReadValidEdits are matched to these entries by index, so a new or moved
// entry must be changed in all of them. The limits are spin positions: 1 to 1000 at scale 10 means
// 0.1 to 100.0.
const SpinField kSpinFields[] = {
    { CENFSpacingDlg::kIdSpinTop, CENFSpacingDlg::kIdTopDistance, 1, 1000, 10.0, "%.1lf" },
    { CENFSpacingDlg::kIdSpinBottom, CENFSpacingDlg::kIdBottomDistance, 1, 1000, 10.0, "%.1lf" },
    { CENFSpacingDlg::kIdSpinLine, CENFSpacingDlg::kIdLineDistance, 1, 1000, 100.0, "%.02f" },
    { CENFSpacingDlg::kIdSpinSpacing, CENFSpacingDlg::kIdSystemSpacing, 1, 100, 10.0, "%.1lf" },
    { CENFSpacingDlg::kIdSpinTopOffset, CENFSpacingDlg::kIdTopOffset, -3200, 3200, 1.0, "%.0lf" },
};

double RoundTo(double value, double scale)
{
    // Adding a half before truncating rounds a positive value to the nearest step: 2.36 at scale
    // 10 becomes 24.1, then 24, then 2.4.
    return std::trunc(value * scale + 0.5) / scale;
}

// The edit's number by the dialogs' numeric rule (C locale, a comma read
// as the decimal point), when it reads cleanly and lies within the spin's
// range.
bool ReadNumber(const QLineEdit* edit, const SpinField& field, double& value)
{
    if (edit == nullptr)
        return false;
    QString text = edit->text().trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double number = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(number))
        return false;
    const double position = number * field.scale;
    // Half a step of tolerance admits values that still round into the range. With an upper limit
    // of 1000 at scale 10, 100.04 is position 1000.4 and passes, 100.06 is 1000.6 and fails. On
    // failure the caller's value stays untouched, which ReadValidEdits depends on.
    if (position < field.lower - 0.5 || position > field.upper + 0.5)
        return false;
    value = number;
    return true;
}

} // namespace

CENFSpacingDlg::CENFSpacingDlg(CWnd* pParentWnd)
    : CEMFPrevNextDialog(IDD, pParentWnd)
{
    // The factory only registers how the widget is built; the controls, their ids and the
    // connections come into being when it is called. Until then Form returns null.
    RegisterWidgetFactory([this](int) {
        CWnd* owner = CWnd::GetSafeOwner(GetParent());
        auto* pDialog = new OVQtENFSpacingDlg(new OVQtDialogUIImpl<Ui::CENFSpacingDlg>,
                                              owner != nullptr ? owner->GetSafeHwnd() : nullptr, this,
                                              [this] { EndCellEdit(); });
        Ui::CENFSpacingDlg* pForm = pDialog->GetFormAs<Ui::CENFSpacingDlg>();
        // The cell editors have to start hidden, since IsCellEditing takes a visible editor as the
        // sign of an edit in progress.
        pForm->widgetTopDistance->hide();
        pForm->widgetBottomDistance->hide();
        pForm->widgetLineDistance->hide();
        InstallFitToParentFilter(pForm->listWidgetLayout, pForm->listWidget);
        pForm->prevNextLayout_2->addWidget(GetNavigationWidget());
        // The ids tie the Qt widgets to the lookups by id in DoDataExchange and GetDlgItem, so
        // every edit and spin box used there needs one.
        SetControlID(pForm->listWidget, kIdList, 0);
        SetControlID(pForm->widgetTopDistance, kIdTopEditor, 0);
        SetControlID(pForm->widgetBottomDistance, kIdBottomEditor, 0);
        SetControlID(pForm->widgetLineDistance, kIdLineEditor, 0);
        SetControlID(pForm->comboBoxCopySettings, kIdCopyTarget, 0);
        SetControlID(pForm->btnCopySettings, kIdCopy, 0);
        const struct {
            QLineEdit* edit;
            QSpinBox* spin;
            bool cell;
        } pairs[] = {
            { pForm->lineEditTopDistance, pForm->spinBoxTopDistance, true },
            { pForm->lineEditBottomDistance, pForm->spinBoxBottomDistance, true },
            { pForm->lineEditLineDistance, pForm->spinBoxLineDistance, true },
            { pForm->lineEditSpacing, pForm->spinBoxSpacing, false },
            { pForm->lineEditTopOffset, pForm->spinBoxTopOffset, false },
        };
        for (std::size_t n = 0; n < std::size(pairs); ++n) {
            const SpinField& field = kSpinFields[n];
            SetControlID(pairs[n].edit, field.editId, 0);
            SetControlID(pairs[n].spin, field.spinId, 0);
            pairs[n].edit->installEventFilter(new OVQtStepSpinFilter(pairs[n].spin, pairs[n].edit));
            // Cell edits change one staff row and count only while an editor is open; the other
            // two edits apply to the whole line and are live all the time.
            if (pairs[n].cell)
                QObject::connect(pairs[n].edit, &QLineEdit::textChanged, this, [this] { OnCellTextChanged(); });
            else
                QObject::connect(pairs[n].edit, &QLineEdit::textChanged, this, [this] { OnSystemTextChanged(); });
            const int id = field.spinId;
            QObject::connect(pairs[n].spin, qOverload<int>(&QSpinBox::valueChanged), this,
                             [this, id](int) { OnSpinChanged(id); });
        }
        QObject::connect(pForm->btnCopySettings, &QPushButton::clicked, this, [this] { OnCopySettings(); });
        auto* header = new LambdaEventFilter(pForm->widgetTab);
        // The column positions come from the header labels, so they are measured again after each
        // resize. Returning false lets the event go on to the widget.
        header->AddHandler(QEvent::Resize, [this](QObject*, QEvent*) {
            UpdateTabStops();
            return false;
        });
        pForm->widgetTab->installEventFilter(header);
        // A press on a row opens the cell editor of the column under it;
        // with an editor open the press only closes it.
        auto* press = new LambdaEventFilter(pForm->listWidget->viewport());
        press->AddHandler(QEvent::MouseButtonPress, [this, pForm](QObject*, QEvent* event) {
            if (IsCellEditing()) {
                EndCellEdit();
                // Returning true consumes the press, so the list does not select another row while
                // the editor closes.
                return true;
            }
            const QPoint point = static_cast<QMouseEvent*>(event)->pos();
            QListWidgetItem* item = pForm->listWidget->itemAt(point);
            if (item == nullptr)
                return false;
            BeginCellEdit(pForm->listWidget->row(item), ColumnAt(point.x()));
            return false;
        });
        pForm->listWidget->viewport()->installEventFilter(press);
        return pDialog;
    });
}

// Gives the generated form, or null when the dialog widget does not exist or is of another type;
// callers check for that.
Ui::CENFSpacingDlg* CENFSpacingDlg::Form() const
{
    auto* pDialog = dynamic_cast<OVQtDialog*>(GetDialogWidget());
    return pDialog != nullptr ? pDialog->GetFormAs<Ui::CENFSpacingDlg>() : nullptr;
}

// UpdateData(TRUE) moves the texts into the members and fails on a malformed number,
// UpdateData(FALSE) writes the members to the controls. The latter changes the edits' text and so
// fires their textChanged handlers.
void CENFSpacingDlg::DoDataExchange(CDataExchange* pDX)
{
    CEMFPrevNextDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdList, m_list);
    DDX_Text(pDX, kIdTopDistance, m_dTopDistance);
    DDX_Text(pDX, kIdBottomDistance, m_dBottomDistance);
    DDX_Text(pDX, kIdLineDistance, m_dLineDistance);
    DDX_Text(pDX, kIdSystemSpacing, m_dSystemSpacing);
    DDX_Text(pDX, kIdTopOffset, m_dTopOffset);
    DDX_CBIndex(pDX, kIdCopyTarget, m_nCopyTarget);
}

BOOL CENFSpacingDlg::OnInitDialog()
{
    CEMFPrevNextDialog::OnInitDialog();
    m_list.ResetContent();
    m_list.SetStyle(kListStyle);
    m_list.SetBackgroundColorIndex(kListBackground);
    m_list.SetColumnGap(0);
    UpdateTabStops();
    if (Ui::CENFSpacingDlg* pForm = Form()) {
        QSpinBox* spins[] = { pForm->spinBoxTopDistance, pForm->spinBoxBottomDistance, pForm->spinBoxLineDistance,
                              pForm->spinBoxSpacing, pForm->spinBoxTopOffset };
        for (std::size_t n = 0; n < std::size(spins); ++n) {
            // setRange moves a value that lies outside the new range, such as the initial 0 when
            // the lower limit is 1. Without the blocker this would reach OnSpinChanged and write
            // into the edits.
            const QSignalBlocker quiet(spins[n]);
            spins[n]->setRange(kSpinFields[n].lower, kSpinFields[n].upper);
        }
    }
    // The recorder must be known before Reload, which opens the step through it. m_bInitialised
    // follows last, so filling the dialog does not change the score.
    m_pRecorder = GetContext() != nullptr ? GetContext()->GetRecorder() : nullptr;
    Reload();
    m_bInitialised = true;
    return TRUE;
}

// Shows layout units as tenths of an inch or as millimetres, depending on the page unit setting;
// without settings it uses inches. 9144 units give 10.0 in the first case, 360 units give 1.0 in
// the second.
double CENFSpacingDlg::ToDisplay(int layout) const
{
    IPropertiesOwner* settings = GetAppPropertiesOwner();
    const bool inches = settings == nullptr || settings->GetOptionInt(kSettingPageUnits) == 0;
    return inches ? layout * 10.0 / kInchLayout : layout / kMillimetreLayout;
}

int CENFSpacingDlg::ToLayout(double display) const
{
    IPropertiesOwner* settings = GetAppPropertiesOwner();
    const bool inches = settings == nullptr || settings->GetOptionInt(kSettingPageUnits) == 0;
    // Fractions of a layout unit are cut off: 0.1 in inch mode is 91.44 units and becomes 91.
    // Shown again, that is 0.0995, which RoundTo brings back to 0.1.
    return static_cast<int>(std::trunc(inches ? display * kInchLayout / 10.0 : display * kMillimetreLayout));
}

// Opens a recorder step for the line now shown and loads its values. An earlier step has to be
// ended or cancelled first, as CanLeave does before OnCopySettings calls this.
void CENFSpacingDlg::Reload()
{
    if (m_pRecorder != nullptr)
        m_pRecorder->Begin(kChangeSpacingStep);
    ScoreContext* context = GetContext();
    CENFSystem* line = nullptr;
    if (context != nullptr) {
        context->RefreshIfChanged();
        line = context->GetSystemLine();
    }
    if (line != nullptr) {
        m_dSystemSpacing = RoundTo(ToDisplay(line->GetLineDistance()), 10.0);
        m_dTopOffset = std::trunc(ToDisplay(line->GetExtraDistance()) + 0.5);
    }
    m_bRowChanged = false;
    FillStaffList();
    // UpdateData(FALSE) sets the edits' text, and with the flag still true the handlers would
    // apply it to the score. The former value is restored rather than set to true, because the
    // first call comes from OnInitDialog before the flag is set.
    const bool initialised = m_bInitialised;
    m_bInitialised = false;
    UpdateData(FALSE);
    m_bInitialised = initialised;
    LoadSpinPositions();
}

// Rebuilds the list from the line's current rows. That drops the selection, so EndCellEdit selects
// its row again afterwards.
void CENFSpacingDlg::FillStaffList()
{
    if (m_list.GetSafeHwnd() == nullptr)
        return;
    m_list.ResetContent();
    ScoreContext* context = GetContext();
    if (context == nullptr)
        return;
    context->RefreshIfChanged();
    const CENFSystem* line = context->GetSystemLine();
    if (line == nullptr)
        return;
    for (int n = 0; n < line->GetRowCount(); ++n) {
        const CENFStaff* row = line->GetRow(n);
        const CStaff* staff = row != nullptr ? row->GetStaff() : nullptr;
        if (staff == nullptr)
            continue;
        const CString abbreviation = row->IsOssia() ? CString() : staff->GetAbbreviation();
        CString text;
        // The staff number is shown counting from 1. Distances get one decimal and the line
        // spacing two, like the formats in kSpinFields.
        text.Format("%i.\t%s\t%s\t%.1lf\t%.1lf\t%.2lf", row->GetStaffIndex() + 1,
                    static_cast<LPCSTR>(staff->GetName()), static_cast<LPCSTR>(abbreviation),
                    ToDisplay(row->GetSpaceAbove()), ToDisplay(row->GetSpaceBelow()), ToDisplay(row->GetLineSpacing()));
        m_list.SetItemEnabled(m_list.AddString(text), 1);
    }
}

void CENFSpacingDlg::UpdateTabStops()
{
    Ui::CENFSpacingDlg* pForm = Form();
    if (pForm == nullptr || m_list.GetSafeHwnd() == nullptr)
        return;
    const QLabel* labels[] = { pForm->labelPartName, pForm->labelAbbr, pForm->labelTopDistance,
                               pForm->labelBottomDistance, pForm->labelLineDistance };
    for (std::size_t n = 0; n < std::size(labels); ++n)
        m_tabStops[n] = labels[n]->geometry().x();
    // The sixth stop is the right edge of the last column. BeginCellEdit needs it as the border of
    // the line distance cell.
    m_tabStops[5] = pForm->widgetTab->width();
    m_list.SetTabStops(static_cast<int>(m_tabStops.size()), m_tabStops.data());
}

// Counts how many column starts lie at or left of x. With starts at 30, 150, 220, 300 and 380, x =
// 250 gives column 3 and x = 10 gives 0. The last stop is left out of the loop, so 5 is the
// highest result.
int CENFSpacingDlg::ColumnAt(int x) const
{
    int column = 0;
    while (column < static_cast<int>(m_tabStops.size()) - 1 && x >= m_tabStops[static_cast<std::size_t>(column)])
        ++column;
    return column;
}

bool CENFSpacingDlg::IsCellEditing() const
{
    Ui::CENFSpacingDlg* pForm = Form();
    return pForm != nullptr
        && (pForm->widgetTopDistance->isVisible() || pForm->widgetBottomDistance->isVisible()
            || pForm->widgetLineDistance->isVisible());
}

void CENFSpacingDlg::BeginCellEdit(int nRow, int nColumn)
{
    Ui::CENFSpacingDlg* pForm = Form();
    ScoreContext* context = GetContext();
    if (pForm == nullptr || context == nullptr || nRow < 0 || nRow >= pForm->listWidget->count())
        return;
    QWidget* editor = nullptr;
    QLineEdit* edit = nullptr;
    // Only the three distance columns have an editor; a press on another column leaves without
    // changing the edited row.
    switch (nColumn) {
    case kColumnTop:
        editor = pForm->widgetTopDistance;
        edit = pForm->lineEditTopDistance;
        break;
    case kColumnBottom:
        editor = pForm->widgetBottomDistance;
        edit = pForm->lineEditBottomDistance;
        break;
    case kColumnLine:
        editor = pForm->widgetLineDistance;
        edit = pForm->lineEditLineDistance;
        break;
    default:
        return;
    }
    context->RefreshIfChanged();
    const CENFSystem* line = context->GetSystemLine();
    const CENFStaff* row = line != nullptr ? line->GetRow(nRow) : nullptr;
    if (row == nullptr)
        return;
    // The changed mark belongs to m_nEditedRow. Carried over to another row, it would make
    // ApplySpacing replace that row's exact layout values with the rounded ones on display.
    if (nRow != m_nEditedRow)
        m_bRowChanged = false;
    m_list.SetCurSel(nRow);
    m_nEditedRow = nRow;
    // All three distances are loaded whichever cell was pressed, because ApplySpacing writes all
    // three for an edited row.
    m_dTopDistance = RoundTo(ToDisplay(row->GetSpaceAbove()), 10.0);
    m_dBottomDistance = RoundTo(ToDisplay(row->GetSpaceBelow()), 10.0);
    m_dLineDistance = RoundTo(ToDisplay(row->GetLineSpacing()), 100.0);
    m_bInitialised = false;
    UpdateData(FALSE);
    m_bInitialised = true;
    const QRect item = pForm->listWidget->visualItemRect(pForm->listWidget->item(nRow));
    // Column n starts at stop n - 1 and ends at stop n, the counterpart of the counting in
    // ColumnAt. The item's rectangle is in viewport coordinates and is mapped to the container
    // before the editor is placed.
    const int left = m_tabStops[static_cast<std::size_t>(nColumn - 1)];
    const int right = m_tabStops[static_cast<std::size_t>(nColumn)];
    const QPoint origin = pForm->listWidget->viewport()->mapTo(pForm->listWidgetLayout, item.topLeft());
    // The editor covers the cell but grows beyond it where the cell is smaller than the editor's
    // minimum size.
    editor->setGeometry(left, origin.y(), std::max(right - left, editor->minimumSizeHint().width()),
                        std::max(item.height(), editor->minimumSizeHint().height()));
    editor->show();
    editor->raise();
    edit->setFocus();
    edit->selectAll();
    LoadSpinPositions();
}

void CENFSpacingDlg::EndCellEdit()
{
    Ui::CENFSpacingDlg* pForm = Form();
    if (pForm == nullptr || !IsCellEditing())
        return;
    // The texts are read before the editors are hidden. The list is then refilled from the score,
    // which already holds the valid input, as each text change was applied when it was typed.
    ReadValidEdits();
    pForm->widgetTopDistance->hide();
    pForm->widgetBottomDistance->hide();
    pForm->widgetLineDistance->hide();
    FillStaffList();
    if (m_nEditedRow >= 0)
        m_list.SetCurSel(m_nEditedRow);
    pForm->listWidget->setEnabled(true);
}

void CENFSpacingDlg::OnCellTextChanged()
{
    if (!m_bInitialised || !IsCellEditing())
        return;
    // Tells ApplySpacing to take this row's distances from the members instead of the score, so it
    // must be set before the call.
    m_bRowChanged = true;
    ApplySpacing(false);
    LoadSpinPositions();
}

void CENFSpacingDlg::OnSystemTextChanged()
{
    if (!m_bInitialised)
        return;
    ApplySpacing(false);
    LoadSpinPositions();
}

// Turns a spin step into text in the paired edit and then runs the same path as typing. Position
// 25 of the top distance becomes "2.5", position 125 of the line distance "1.25".
void CENFSpacingDlg::OnSpinChanged(int nId)
{
    for (const SpinField& field : kSpinFields) {
        if (field.spinId != nId)
            continue;
        CWnd* spin = GetDlgItem(field.spinId);
        auto* box = spin != nullptr ? qobject_cast<QSpinBox*>(spin->GetControlWidget()) : nullptr;
        CWnd* edit = GetDlgItem(field.editId);
        if (box == nullptr || edit == nullptr)
            return;
        CString text;
        text.Format(field.format, box->value() / field.scale);
        edit->SetWindowText(text);
        if (field.editId == kIdSystemSpacing || field.editId == kIdTopOffset)
            OnSystemTextChanged();
        else
            OnCellTextChanged();
        return;
    }
}

void CENFSpacingDlg::LoadSpinPositions()
{
    const double values[] = { m_dTopDistance, m_dBottomDistance, m_dLineDistance, m_dSystemSpacing, m_dTopOffset };
    for (std::size_t n = 0; n < std::size(kSpinFields); ++n) {
        CWnd* spin = GetDlgItem(kSpinFields[n].spinId);
        auto* box = spin != nullptr ? qobject_cast<QSpinBox*>(spin->GetControlWidget()) : nullptr;
        if (box == nullptr)
            continue;
        // Without the blocker the new position would come back through OnSpinChanged and overwrite
        // the text being typed: 2.34 sets position 23, which would turn the edit into 2.3.
        const QSignalBlocker quiet(box);
        box->setValue(static_cast<int>(std::round(values[n] * kSpinFields[n].scale)));
    }
}

// Takes over each edit that reads as a number within its range. Half-typed or out-of-range text
// leaves the member at its last good value, without a message; UpdateData(TRUE) handles reporting
// when the user leaves.
void CENFSpacingDlg::ReadValidEdits()
{
    double* values[] = { &m_dTopDistance, &m_dBottomDistance, &m_dLineDistance, &m_dSystemSpacing, &m_dTopOffset };
    for (std::size_t n = 0; n < std::size(kSpinFields); ++n) {
        CWnd* edit = GetDlgItem(kSpinFields[n].editId);
        ReadNumber(edit != nullptr ? qobject_cast<QLineEdit*>(edit->GetControlWidget()) : nullptr, kSpinFields[n],
                   *values[n]);
    }
}

// Replaces the content of the open step with the line's complete current state, so a series of
// keystrokes ends up as one step. With bToFollowing the staff distances and the system spacing are
// passed on to following lines as well.
void CENFSpacingDlg::ApplySpacing(bool bToFollowing)
{
    ScoreContext* context = GetContext();
    if (context == nullptr || m_pRecorder == nullptr)
        return;
    context->RefreshIfChanged();
    CENFSystem* line = context->GetSystemLine();
    if (line == nullptr)
        return;
    ReadValidEdits();
    struct Triple {
        int top;
        int bottom;
        int line;
    };
    // The values are collected before Cancel, which takes back what the step has changed,
    // including earlier edits of other rows. Rows not being edited keep their exact layout values
    // instead of going through the rounded display.
    std::vector<Triple> triples;
    for (int n = 0; n < line->GetRowCount(); ++n) {
        const CENFStaff* row = line->GetRow(n);
        if (n == m_nEditedRow && m_bRowChanged)
            triples.push_back({ ToLayout(m_dTopDistance), ToLayout(m_dBottomDistance), ToLayout(m_dLineDistance) });
        else
            triples.push_back({ row->GetSpaceAbove(), row->GetSpaceBelow(), row->GetLineSpacing() });
    }
    const int spacing = ToLayout(m_dSystemSpacing);
    const int topOffset = ToLayout(m_dTopOffset);
    m_pRecorder->Cancel();
    m_pRecorder->Begin(kChangeSpacingStep);
    context->RefreshIfChanged();
    // The line is fetched again because cancelling and refreshing may have replaced the object
    // obtained earlier.
    line = context->GetSystemLine();
    if (line == nullptr)
        return;
    for (std::size_t n = 0; n < triples.size(); ++n)
        line->SetStaffSpacing(*m_pRecorder, static_cast<int>(n), triples[n].top, triples[n].bottom, triples[n].line,
                              bToFollowing);
    line->SetLineDistance(*m_pRecorder, spacing, bToFollowing);
    // The top offset is set without bToFollowing, so copying to the following lines does not hand
    // it on.
    line->SetExtraDistance(*m_pRecorder, topOffset);
    context->RefreshIfChanged();
    UpdateScoreViews();
}

// Copies the shown line's distances either to the following lines or, for the other choice, to the
// part: the gap goes to all its systems and the row distances to the staves themselves. Malformed
// input stops it before anything is written.
void CENFSpacingDlg::OnCopySettings()
{
    ScoreContext* context = GetContext();
    if (context == nullptr || m_pRecorder == nullptr || !UpdateData(TRUE))
        return;
    if (m_nCopyTarget == kCopyToNext) {
        ApplySpacing(true);
    } else {
        // The edits are applied to the line first, because the loop below reads the distances back
        // from its rows.
        ApplySpacing(false);
        context->RefreshIfChanged();
        CPart* part = context->GetPart();
        CSystemManager* grid = part != nullptr ? part->GetSystemManager() : nullptr;
        const CENFSystem* line = context->GetSystemLine();
        if (grid != nullptr && line != nullptr) {
            std::vector<CSystem*> systems;
            for (int n = 0; n < grid->GetSystemCount(); ++n)
                systems.push_back(grid->GetSystem(n));
            grid->SetLineGap(*m_pRecorder, systems, ToLayout(m_dSystemSpacing));
            // Only the staves this line shows take its rows' distances.
            for (int n = 0; n < line->GetRowCount(); ++n) {
                const CENFStaff* row = line->GetRow(n);
                if (row != nullptr && row->GetStaff() != nullptr)
                    row->GetStaff()->SetLayoutAll(*m_pRecorder, row->GetSpaceAbove(), row->GetSpaceBelow(),
                                                  row->GetLineSpacing());
            }
        }
    }
    // Ends the step holding the copy, and Reload opens a new one. A later Cancel therefore takes
    // back only what is changed after the copy.
    CanLeave();
    Reload();
    context->RefreshIfChanged();
    UpdateScoreViews();
}

bool CENFSpacingDlg::CanLeave()
{
    // A malformed value is reported and the line stays shown, its
    // transaction open.
    if (!UpdateData(TRUE))
        return false;
    // EndCellEdit still needs m_nEditedRow to select the row, so the reset comes after it. With -1
    // no row matches in ApplySpacing, and the next line starts without a pending row.
    EndCellEdit();
    m_nEditedRow = -1;
    m_bRowChanged = false;
    if (m_pRecorder != nullptr)
        m_pRecorder->End();
    return true;
}

// No question is put to the user: the edits are already in the score, so leaving the line only has
// to end the step.
bool CENFSpacingDlg::AskApply()
{
    return CanLeave();
}

void CENFSpacingDlg::OnOK()
{
    // With a cell editor open, OK only closes the editor; the dialog itself needs another OK.
    if (IsCellEditing()) {
        EndCellEdit();
        return;
    }
    if (!UpdateData(TRUE))
        return;
    if (m_pRecorder != nullptr)
        m_pRecorder->End();
    // With the recorder gone, a late text change makes ApplySpacing return early instead of
    // writing outside a step.
    m_pRecorder = nullptr;
    CEMFPrevNextDialog::OnOK();
}

void CENFSpacingDlg::OnCancel()
{
    // The edits were applied while typing, so cancelling must take them back from the score. The
    // context is refreshed and the views updated afterwards, as they were showing the edited
    // distances.
    if (m_pRecorder != nullptr) {
        m_pRecorder->Cancel();
        m_pRecorder = nullptr;
    }
    if (GetContext() != nullptr)
        GetContext()->RefreshIfChanged();
    UpdateScoreViews();
    CEMFPrevNextDialog::OnCancel();
}

} // namespace ov
