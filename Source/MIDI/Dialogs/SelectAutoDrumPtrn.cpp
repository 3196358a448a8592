/*
 * Edits a sequence of drum patterns and keeps the pattern library's table in step with the pattern
 * files. m_track is the working sequence and the list widget only mirrors it: an edit changes
 * m_track, then RefreshSequence rebuilds the list, OnSelChangeSequence passes the current row to
 * m_track, and UpdateItemControls sets the measure boxes. m_bUpdating keeps changes made by code
 * from coming back as user edits, and m_bInitialised does the same while the dialog is set up. The
 * library side keeps its records in m_patterns and finds them by the name in the selected table
 * row.
 */
#include "MIDI/Dialogs/SelectAutoDrumPtrn.h"

#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"

#include "ui_SelectAutoDrumPtrn.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTableWidget>

#include <algorithm>
#include <utility>

namespace ov {

namespace {

// The column numbers follow the order of the cells array in FillPatternTable.
constexpr int kNameColumn = 0;
constexpr int kStyleColumn = 1;
constexpr int kBeatsColumn = 2;
constexpr int kMeasuresColumn = 3;

QString Translated(const char* text)
{
    return QCoreApplication::translate("CSelectAutoDrumPtrn", text);
}

} // namespace

CSelectAutoDrumPtrn::CSelectAutoDrumPtrn(CScore* score, CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd), m_askCloneName(&CSelectAutoDrumPtrn::AskCloneName), m_pScore(score)
{
    // Without a score or without parts m_nPart keeps its -1. A score with no drum part, or one
    // whose index is negative, gives part 0.
    if (score != nullptr && score->GetPartCount() > 0) {
        const CPart* drumPart = score->GetDrumTrackPart();
        m_nPart = drumPart != nullptr ? std::max(drumPart->GetIndex(), 0) : 0;
    }
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CSelectAutoDrumPtrn>(this);
        Ui::CSelectAutoDrumPtrn* pForm = pDialog->GetFormAs<Ui::CSelectAutoDrumPtrn>();
        m_pForm = pForm;
        // m_pForm is valid only as long as the Qt dialog lives, so it is cleared when that is
        // destroyed.
        QObject::connect(pDialog, &QObject::destroyed, this, [this] { m_pForm = nullptr; });
        pForm->btnNewPattern->hide();
        QHeaderView* header = pForm->tableWidgetDrum->horizontalHeader();
        header->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
        header->setSectionResizeMode(kStyleColumn, QHeaderView::Stretch);
        header->setSectionResizeMode(kBeatsColumn, QHeaderView::ResizeToContents);
        header->setSectionResizeMode(kMeasuresColumn, QHeaderView::ResizeToContents);
        const struct {
            QAbstractButton* button;
            void (CSelectAutoDrumPtrn::*handler)();
        } buttons[] = {
            { pForm->btnX, &CSelectAutoDrumPtrn::OnRemoveItem },
            { pForm->btnDeleteAll, &CSelectAutoDrumPtrn::OnDeleteAll },
            { pForm->btnInsert, &CSelectAutoDrumPtrn::OnInsert },
            { pForm->btnInsertSilents, &CSelectAutoDrumPtrn::OnInsertSilents },
            { pForm->btnSwapPrev, &CSelectAutoDrumPtrn::OnSwapPrev },
            { pForm->btnSwapNext, &CSelectAutoDrumPtrn::OnSwapNext },
            { pForm->btnModify, &CSelectAutoDrumPtrn::OnModify },
            { pForm->btnNewPattern, &CSelectAutoDrumPtrn::OnNewPattern },
            { pForm->btnClone, &CSelectAutoDrumPtrn::OnClone },
            { pForm->btnDelete, &CSelectAutoDrumPtrn::OnDelete },
        };
        // The handler is copied into the lambda because the buttons array is gone once the factory
        // returns.
        for (const auto& button : buttons)
            QObject::connect(button.button, &QAbstractButton::clicked, this, [this, h = button.handler] { (this->*h)(); });
        QObject::connect(pForm->tableWidgetDrum, &QTableWidget::itemSelectionChanged, this,
                         [this] { OnSelChangePattern(); });
        QObject::connect(pForm->listWidgetSelected, &QListWidget::itemSelectionChanged, this, [this] {
            if (!m_bUpdating)
                OnSelChangeSequence();
        });
        // UpdateItemControls sets the range and value of this box, and both can emit valueChanged;
        // without the two flags that would count as an edit and change the sequence again.
        QObject::connect(pForm->spinBoxBegin, qOverload<int>(&QSpinBox::valueChanged), this, [this] {
            if (m_bInitialised && !m_bUpdating)
                OnChangeBegin();
        });
        QObject::connect(pForm->spinBoxEnd, qOverload<int>(&QSpinBox::valueChanged), this, [this] {
            if (m_bInitialised && !m_bUpdating)
                OnChangeEnd();
        });
        // Adding the first entry to the empty box already changes its current text. Without the
        // flag, OnSelChangePart would then set m_nPart to 0 before OnInitDialog has used it to
        // select the part.
        QObject::connect(pForm->comboBoxPart, &QComboBox::currentTextChanged, this, [this] {
            if (m_bInitialised)
                OnSelChangePart();
        });
        return pDialog;
    });
}

BOOL CSelectAutoDrumPtrn::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_patterns.clear();
    AddPatternFiles(CDrumData::kBuiltInFolder, true, m_patterns);
    AddPatternFiles(CDrumData::kUserFolder, false, m_patterns);
    AddPatternFiles(CDrumData::kProgramFolder, false, m_patterns);
    FillPatternTable();
    m_pForm->spinBoxMeasureNo->setRange(1, kMaxMeasure);
    m_pForm->spinBoxMeasureNo->setValue(1);
    // The caller's sequence is normalized before it is first listed, as it is after an edit of a
    // measure.
    m_track.Normalize(true);
    RefreshSequence(0);
    const int parts = m_pScore != nullptr ? m_pScore->GetPartCount() : 0;
    for (int index = 0; index < parts; ++index) {
        // A first part named Drums is listed as "1: Drums", one without a name as "1".
        const CString& name = m_pScore->GetPart(index)->GetName();
        CString line;
        if (name.IsEmpty())
            line.Format("%u", static_cast<unsigned>(index + 1));
        else
            line.Format("%u: %s", static_cast<unsigned>(index + 1), name);
        m_pForm->comboBoxPart->addItem(line.ToQString());
    }
    // An m_nPart of -1 leaves nothing selected. With fewer than two parts there is nothing to
    // choose, so the box and its label are hidden.
    m_pForm->comboBoxPart->setCurrentIndex(m_nPart);
    m_pForm->comboBoxPart->setVisible(parts >= 2);
    m_pForm->labelPart->setVisible(parts >= 2);
    m_bInitialised = true;
    return TRUE;
}

// Adds rows for records that have none yet and leaves the present rows alone, so it serves both
// the first fill and a clone. Of several records with one name, the first in sorted order gets the
// row.
void CSelectAutoDrumPtrn::FillPatternTable()
{
    SortPatternRecords(m_patterns);
    QTableWidget* table = m_pForm->tableWidgetDrum;
    // With sorting on, setting a cell could move the row at once, and the remaining cells would
    // land in another row.
    table->setSortingEnabled(false);
    for (const SDrumPatternRecord& record : m_patterns) {
        const QString name = record.name.ToQString();
        // Only a row of exactly this name stands for the record.
        bool listed = false;
        for (int row = 0; row < table->rowCount() && !listed; ++row)
            listed = table->item(row, kNameColumn) != nullptr && table->item(row, kNameColumn)->text() == name;
        if (listed)
            continue;
        const int row = table->rowCount();
        table->insertRow(row);
        const QString cells[] = { name, CDrumData::GetStyleName(record.style).ToQString(),
                                  QString::number(record.beats), QString::number(record.measures) };
        for (int column = 0; column < 4; ++column) {
            auto* cell = new QTableWidgetItem(cells[column]);
            // The cells stay read-only because SelectedPatternName reads the name back from the
            // table as the key to the record.
            cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
            table->setItem(row, column, cell);
        }
    }
    // Sorting may reorder the rows from here on, so a row number is no index into m_patterns.
    table->setSortingEnabled(true);
}

// The new row is the old one, held within the new list, plus step. From row 2 of 5 items a step of
// 1 gives min(2, 4) + 1 = 3; from row 4 with 3 items left, a step of 0 gives min(4, 2) = 2. An
// empty list ends without a current row.
void CSelectAutoDrumPtrn::RefreshSequence(int step)
{
    QListWidget* list = m_pForm->listWidgetSelected;
    const int current = std::max(list->currentRow(), 0);
    {
        // The former value is put back afterwards instead of false, so a caller that had already
        // set the flag keeps it set.
        const bool updating = std::exchange(m_bUpdating, true);
        list->clear();
        for (const CDrumData& item : m_track.GetItems())
            list->addItem(item.GetListText().ToQString());
        const int last = list->count() - 1;
        list->setCurrentRow(std::clamp(std::min(current, last) + step, 0, std::max(last, 0)));
        m_bUpdating = updating;
    }
    // The list's signal was held back during the rebuild, so the selection is passed on here,
    // once, when the list is complete.
    OnSelChangeSequence();
}

void CSelectAutoDrumPtrn::OnSelChangeSequence()
{
    // The editing methods work on the track's own selection, not on the list's row, so the two
    // must agree. An empty list passes -1.
    m_track.Select(m_pForm->listWidgetSelected->currentRow());
    UpdateItemControls();
}

// Measures count from 0 in the track and from 1 in the boxes: an item with first measure 4 and
// last measure 7 shows 5 and 8. Silence, or no selected item, hides both boxes.
void CSelectAutoDrumPtrn::UpdateItemControls()
{
    const CDrumData* item = m_track.GetSelectedIndex() >= 0 ? m_track.GetSelected() : nullptr;
    OVQtSpinBox* begin = m_pForm->spinBoxBegin;
    OVQtSpinBox* end = m_pForm->spinBoxEnd;
    if (item == nullptr || item->IsSilent()) {
        begin->setEnabled(false);
        begin->hide();
        end->setEnabled(false);
        end->hide();
        return;
    }
    const bool updating = std::exchange(m_bUpdating, true);
    const int upper = static_cast<int>(m_track.GetUpperLimit()) + 1;
    begin->setEnabled(true);
    begin->show();
    begin->setRange(static_cast<int>(m_track.GetLowerLimit()) + 1, upper);
    // An item with an open end has no last measure to edit, so only its begin is shown.
    if (item->GetLastMeasure() == CDrumData::kOpenEnd) {
        end->setEnabled(false);
        end->hide();
    } else {
        end->setEnabled(true);
        end->show();
        // The end box starts at the item's own begin, so an end before the begin cannot be
        // entered.
        end->setRange(static_cast<int>(item->GetFirstMeasure()) + 1, upper);
        end->setValue(static_cast<int>(item->GetLastMeasure()) + 1);
    }
    begin->setValue(static_cast<int>(item->GetFirstMeasure()) + 1);
    m_pForm->btnSwapPrev->setEnabled(!m_track.IsFirstSelected());
    m_pForm->btnSwapNext->setEnabled(!m_track.IsLastSelected());
    m_bUpdating = updating;
}

int CSelectAutoDrumPtrn::MeasureNumber() const
{
    return std::max(m_pForm->spinBoxMeasureNo->value(), 1);
}

CString CSelectAutoDrumPtrn::SelectedPatternName() const
{
    QTableWidget* table = m_pForm->tableWidgetDrum;
    // Any cell of the row may be the selected one; only its row is used, and the name comes from
    // the name column.
    const QList<QTableWidgetItem*> selected = table->selectedItems();
    if (selected.isEmpty())
        return CString();
    const QTableWidgetItem* name = table->item(selected.front()->row(), kNameColumn);
    return name != nullptr ? CString(name->text()) : CString();
}

void CSelectAutoDrumPtrn::OnInsert()
{
    const CString name = SelectedPatternName();
    if (name.IsEmpty())
        return;
    // The field counts from 1 and the track from 0, so a 5 in the field inserts at measure 4.
    m_track.Insert(name, MeasureNumber() - 1);
    RefreshSequence(0);
}

void CSelectAutoDrumPtrn::OnInsertSilents()
{
    // An empty name stands for silence here.
    m_track.Insert(CString(), MeasureNumber() - 1);
    RefreshSequence(0);
}

void CSelectAutoDrumPtrn::OnRemoveItem()
{
    m_track.SilenceSelected();
    RefreshSequence(0);
}

void CSelectAutoDrumPtrn::OnDeleteAll()
{
    m_track.RemoveAll();
    RefreshSequence(0);
}

void CSelectAutoDrumPtrn::OnSwapPrev()
{
    // A swap that is refused leaves the list as it is. After a swap the step of -1 makes the
    // selection follow the moved item, for example from row 3 to row 2.
    if (m_track.SwapWithPrevious())
        RefreshSequence(-1);
}

void CSelectAutoDrumPtrn::OnSwapNext()
{
    if (m_track.SwapWithNext())
        RefreshSequence(1);
}

void CSelectAutoDrumPtrn::OnSelChangePart()
{
    const int parts = m_pScore != nullptr ? m_pScore->GetPartCount() : 0;
    const int index = m_pForm->comboBoxPart->currentIndex();
    // An index outside the score's parts falls back to the first part, and to -1 when there are
    // none.
    m_nPart = index >= 0 && index < parts ? index : (parts > 0 ? 0 : -1);
}

void CSelectAutoDrumPtrn::OnModify()
{
    const CString name = SelectedPatternName();
    if (name.IsEmpty())
        return;
    // Starting from a fresh CDrumData keeps nothing of an earlier pattern. Loading comes before
    // EndDialog because the caller reads the pattern once the dialog has returned.
    m_modify = CDrumData();
    m_modify.SetName(name);
    m_modify.Load(true);
    EndDialog(kModifyResult);
}

void CSelectAutoDrumPtrn::OnNewPattern()
{
    EndDialog(kNewPatternResult);
}

bool CSelectAutoDrumPtrn::AskCloneName(CString& name)
{
    bool ok = false;
    const QString text = QInputDialog::getText(nullptr, Translated("New pattern name"), Translated("New pattern name:"),
                                               QLineEdit::Normal, QString(), &ok);
    name = CString(text);
    // The answer tells only whether the prompt was accepted; an accepted empty name is turned down
    // later by IsValidName in OnClone.
    return ok;
}

void CSelectAutoDrumPtrn::OnClone()
{
    const CString source = SelectedPatternName();
    CString name;
    // An unset prompt function counts as a cancelled prompt.
    if (source.IsEmpty() || !m_askCloneName || !m_askCloneName(name))
        return;
    // The new name becomes a file name in the user's folder.
    if (!CDrumData::IsValidName(name)) {
        AfxMessageBox(CString(Translated("A pattern name may not be empty, start with a full stop, hold a slash or "
                                         "a backslash, or be longer than 200 bytes.")),
                      MB_ICONERROR);
        return;
    }
    const CString fileName = name + CDrumData::kExtension;
    CopyBuiltInPattern(source + CDrumData::kExtension, CDrumData::GetFolder(CDrumData::kUserFolder), fileName);
    CDrumData pattern;
    // The record is filled from the file in the user folder, so its beats, measures and style are
    // those of the stored pattern. It is entered as not built in, which lets OnSelChangePattern
    // enable Modify and Delete for it.
    pattern.SetNameFromFile(fileName);
    pattern.Load(false);
    m_patterns.push_back({ pattern.GetName(), pattern.GetBeats(), pattern.GetMeasures(), pattern.GetStyle(), false });
    FillPatternTable();
}

void CSelectAutoDrumPtrn::OnDelete()
{
    const CString name = SelectedPatternName();
    const auto record = std::find_if(m_patterns.begin(), m_patterns.end(),
                                     [&name](const SDrumPatternRecord& r) { return r.name == name; });
    if (name.IsEmpty() || record == m_patterns.end())
        return;
    DeleteUserPattern(name);
    QTableWidget* table = m_pForm->tableWidgetDrum;
    // A name that is not empty proves a selection, so front() exists. Removing the row can run
    // OnSelChangePattern, which only reads m_patterns, so the iterator is still valid for the
    // erase below.
    table->removeRow(table->selectedItems().front()->row());
    m_patterns.erase(record);
}

void CSelectAutoDrumPtrn::OnSelChangePattern()
{
    const CString name = SelectedPatternName();
    const auto record = std::find_if(m_patterns.begin(), m_patterns.end(),
                                     [&name](const SDrumPatternRecord& r) { return r.name == name; });
    // Without a matching record the two buttons keep their state.
    if (name.IsEmpty() || record == m_patterns.end())
        return;
    m_pForm->btnModify->setEnabled(!record->builtIn);
    m_pForm->btnDelete->setEnabled(!record->builtIn);
}

// Moves the selected item's begin and keeps its neighbours consistent. With an item shown as 5 to
// 8, a begin of 10 gives first = 9, which lies past the last measure 7, so the last measure
// becomes 9 too and the item is one measure long.
void CSelectAutoDrumPtrn::OnChangeBegin()
{
    CDrumData* item = m_track.GetSelected();
    if (item == nullptr)
        return;
    const LONG first = m_pForm->spinBoxBegin->value() - 1;
    item->SetFirstMeasure(first);
    // Compared as unsigned, a last measure that is negative as a LONG lies beyond any begin and is
    // left alone.
    if (static_cast<DWORD>(item->GetLastMeasure()) < static_cast<DWORD>(first))
        item->SetLastMeasure(first);
    CDrumData* next = m_track.IsLastSelected() ? nullptr : m_track.GetNextOfSelected();
    // Two items may not begin at the same measure, so a following item that now shares the begin
    // moves on by one.
    if (next != nullptr && next->GetFirstMeasure() == first)
        next->SetFirstMeasure(first + 1);
    m_track.Normalize(true);
    RefreshSequence(0);
    // Normalizing can change the order and number of the items, so the edited one is found again
    // by its first measure rather than by its old row or pointer. If none begins there, line ends
    // up equal to the item count and the selection stays.
    int line = 0;
    for (const CDrumData& walked : m_track.GetItems()) {
        if (walked.GetFirstMeasure() == first)
            break;
        ++line;
    }
    if (line < m_pForm->listWidgetSelected->count()) {
        const bool updating = std::exchange(m_bUpdating, true);
        m_pForm->listWidgetSelected->setCurrentRow(line);
        m_bUpdating = updating;
        // The list's signal is muted above, and would not come at all if the row had not changed.
        OnSelChangeSequence();
    }
}

void CSelectAutoDrumPtrn::OnChangeEnd()
{
    CDrumData* item = m_track.GetSelected();
    if (item == nullptr)
        return;
    const LONG last = m_pForm->spinBoxEnd->value() - 1;
    // Has to be worked out before SetLastMeasure overwrites the old end.
    const bool later = last > item->GetLastMeasure();
    item->SetLastMeasure(last);
    CDrumData* next = m_track.IsLastSelected() ? nullptr : m_track.GetNextOfSelected();
    // Only a longer item pushes its follower: moving the end box from 8 to 10 gives last = 9, and
    // the next item then begins at 10, shown as 11. For a shorter one the follower's begin is not
    // set here.
    if (later && next != nullptr)
        next->SetFirstMeasure(last + 1);
    m_track.Normalize(true);
    RefreshSequence(0);
    UpdateItemControls();
}

} // namespace ov
