/*
 * Builds and drives the System Manager's form. RegisterForm gives each widget a control id and
 * connects its signals to handlers; OnInitDialog then loads the rows, sets both combo boxes and
 * fills the list. User input reaches the class by two routes: data exchange for the plain fields,
 * and signals or event filters for the list, the buttons and the combo boxes. OnOK plays a double
 * role that many handlers lean on: while a cell editor is open it only commits that edit, so they
 * call it under IsCellEditing to finish an edit without closing the dialog. CommitOrApply is the
 * gate through which both Apply and OK pass.
 */
#include "Dialogs/Formatting/EMFSystemDlg.h"

#include "Dialogs/Formatting/OVQtEMFSystemDlg.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/CheckedMessageBox.h"
#include "QtKit/FitToParentFilter.h"
#include "QtKit/LambdaEventFilter.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Parts/InstrumentNames.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "Score/Score.h"

#include "ui_EMFSystemDlg.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <iterator>

namespace ov {

namespace {

constexpr UINT kHintCaption = 52049;
constexpr UINT kHintText = 52050;
constexpr UINT kDoNotShowInformation = 124;
constexpr UINT kChangeScoreVoicesStep = 44091;
constexpr UINT kSystemDlgFormatScore = 32947;
constexpr int kNameEditorLength = 127;
constexpr int kAbbreviationEditorLength = 15;
// Rows drawn in their item colours, too long texts shortened, disabled rows
// never shown selected; on the dialog background (system colour 15).
constexpr int kSystemListStyle = CScrollListBox::kStyleDefer | CScrollListBox::kStyleShorten
    | CScrollListBox::kStyleNoDisabledSel | CScrollListBox::kStyleItemColors;
constexpr int kSystemListBackground = 15;

// The order must match the entries of the apply scope combo box, because the combo index is used
// directly as an index here. ScopeIndexOfKind(16), for example, gives 4, and GetApplyScope turns 4
// back into 16.
constexpr int kScopes[] = { CEMFSystemDlg::kScopeSystem, CEMFSystemDlg::kScopeSystemOn,
                            CEMFSystemDlg::kScopeScorePart, CEMFSystemDlg::kScopeSuperSystem,
                            CEMFSystemDlg::kScopeAll };
// Same order as the controlling system combo box: index 0 is Active (128), index 1 is Super (8).
constexpr int kControllingKinds[] = { CEMFSystemDlg::kControlActive, CEMFSystemDlg::kControlSuper };

// Holds a request between SetStartOnSuper and the next constructor, which copies and clears it.
bool g_bStartOnSuper = false;

} // namespace

void CEMFSystemDlg::SetStartOnSuper(bool bSuper)
{
    g_bStartOnSuper = bSuper;
}

// Inverse of the lookup in GetApplyScope. The result is a combo index, so -1, for a value outside
// the table, also stands for "no selection" in a QComboBox.
int CEMFSystemDlg::ScopeIndexOfKind(int nScope)
{
    for (std::size_t index = 0; index < std::size(kScopes); ++index) {
        if (kScopes[index] == nScope)
            return static_cast<int>(index);
    }
    return -1;
}

// Only index 1 means Super; every other value, including the -1 of a combo box without a
// selection, falls back to Active.
int CEMFSystemDlg::ControllingKindAt(int nIndex)
{
    return nIndex == 1 ? kControllingKinds[1] : kControllingKinds[0];
}

// An index outside 0 to 4, such as the -1 of an empty selection, counts as "All", so callers get
// one of the five scopes in every case.
int CEMFSystemDlg::GetApplyScope() const
{
    const int index = m_nApplyScopeIndex >= 0 && m_nApplyScopeIndex < static_cast<int>(std::size(kScopes))
        ? m_nApplyScopeIndex
        : ScopeIndexOfKind(kScopeAll);
    return kScopes[index];
}

CEMFSystemDlg::CEMFSystemDlg(CWnd* pParentWnd)
    : CEMFPrevNextDialog(IDD, pParentWnd)
    , m_bStartOnSuper(g_bStartOnSuper)
    // The dialog lives on its opener's stack; the reference only tells
    // deferred tasks whether it still exists.
    , m_self(this, [](CEMFSystemDlg*) {})
{
    // Cleared once copied, so that a dialog made later starts on Active unless SetStartOnSuper is
    // called again.
    g_bStartOnSuper = false;
    // A cleared voice check marks a voice for deletion when the choices are applied, so the table
    // has to start all true.
    for (auto& voices : m_voiceChecks)
        voices.fill(true);
    RegisterForm();
}

CEMFSystemDlg::~CEMFSystemDlg() = default;

void CEMFSystemDlg::RegisterForm()
{
    RegisterWidgetFactory([this](int) {
        CWnd* owner = CWnd::GetSafeOwner(GetParent());
        auto* pDialog = new OVQtEMFSystemDlg(new OVQtDialogUIImpl<Ui::CEMFSystemDlg>,
                                             owner != nullptr ? owner->GetSafeHwnd() : nullptr, this, [this] {
                                                 // The list goes up first and the open editor after
                                                 // it; in the other order the list would cover the
                                                 // editor lying over its cell.
                                                 if (Ui::CEMFSystemDlg* form = Form()) {
                                                     form->listWidget->raise();
                                                     if (QWidget* editor = EditorWidget(m_nEditedControl))
                                                         editor->raise();
                                                 }
                                             });
        Ui::CEMFSystemDlg* pForm = pDialog->GetFormAs<Ui::CEMFSystemDlg>();
        // The ids are what GetDlgItem and the data exchange find the widgets by. The four voice
        // boxes need consecutive ids, since other code computes them as kIdVoiceCheck + voice:
        // 1048 for the first, 1051 for the fourth.
        const std::pair<QWidget*, int> ids[] = {
            { pForm->listWidget, kIdList },
            { pForm->btnInsertAbove, kIdInsertAbove },
            { pForm->btnInsertBelow, kIdInsertBelow },
            { pForm->btnRemove, kIdRemove },
            { pForm->btnApplyToNew, kIdApplyToNew },
            { pForm->btnApply, kIdApply },
            { pForm->checkBoxVoice1, kIdVoiceCheck },
            { pForm->checkBoxVoice2, kIdVoiceCheck + 1 },
            { pForm->checkBoxVoice3, kIdVoiceCheck + 2 },
            { pForm->checkBoxVoice4, kIdVoiceCheck + 3 },
            { pForm->checkBoxVisibility, kIdVisibility },
            { pForm->checkBoxPartNames, kIdPartNames },
            { pForm->checkBoxVoices, kIdVoices },
            { pForm->comboBoxControllingSystem, kIdControlling },
            { pForm->popupComboBoxDummy, kIdSpareCombo },
            { pForm->comboBoxApplyTo, kIdApplyScope },
            { pForm->popupComboBoxPartName, kIdNameEditor },
            { pForm->popupComboBoxVoices, kIdVoiceEditor },
            { pForm->popupLineEditDummy, kIdSpareEdit },
            { pForm->popupLineEditAbbr, kIdAbbreviationEditor },
            { pForm->btnInstrumentTemplates, kIdInstrumentTemplates },
            { pForm->btnFormatScore, kIdFormatScore },
            { pForm->btnAddPart, kIdAddPart },
        };
        for (const auto& [widget, id] : ids)
            SetControlID(widget, id, 0);
        // The cell editors stay hidden until a cell is edited.
        for (QWidget* editor : { static_cast<QWidget*>(pForm->popupComboBoxPartName),
                                 static_cast<QWidget*>(pForm->popupLineEditAbbr),
                                 static_cast<QWidget*>(pForm->popupComboBoxVoices),
                                 static_cast<QWidget*>(pForm->popupLineEditDummy),
                                 static_cast<QWidget*>(pForm->popupComboBoxDummy) })
            editor->hide();
        InstallFitToParentFilter(pForm->listWidgetLayout, pForm->listWidget);
        pForm->prevNextBtnLayout->addWidget(GetNavigationWidget());

        // The slot is captured by value because the parameter is gone by the time the button is
        // clicked. With this as the context object, Qt drops the connection when the dialog is
        // destroyed.
        const auto click = [this](QPushButton* button, void (CEMFSystemDlg::*slot)()) {
            QObject::connect(button, &QPushButton::clicked, this, [this, slot] { (this->*slot)(); });
        };
        click(pForm->btnInsertAbove, &CEMFSystemDlg::OnInsertAbove);
        click(pForm->btnInsertBelow, &CEMFSystemDlg::OnInsertBelow);
        click(pForm->btnRemove, &CEMFSystemDlg::OnRemove);
        click(pForm->btnApplyToNew, &CEMFSystemDlg::OnApplyToNew);
        click(pForm->btnApply, &CEMFSystemDlg::ApplyChanges);
        click(pForm->btnInstrumentTemplates, &CEMFSystemDlg::OnInstrumentTemplates);
        click(pForm->btnFormatScore, &CEMFSystemDlg::OnFormatScore);
        click(pForm->btnAddPart, &CEMFSystemDlg::OnAddPart);
        QCheckBox* const voiceBoxes[] = { pForm->checkBoxVoice1, pForm->checkBoxVoice2, pForm->checkBoxVoice3,
                                          pForm->checkBoxVoice4 };
        for (int voice = 0; voice < kVoiceCount; ++voice) {
            const int id = kIdVoiceCheck + voice;
            // QCheckBox::clicked comes from the user's action and not from setChecked, so
            // SetControlChecked can update a box without running the handler.
            QObject::connect(voiceBoxes[voice], &QCheckBox::clicked, this, [this, id] { OnVoiceCheck(id); });
        }
        const std::pair<QCheckBox*, int> applyBoxes[] = {
            { pForm->checkBoxVisibility, kIdVisibility },
            { pForm->checkBoxPartNames, kIdPartNames },
            { pForm->checkBoxVoices, kIdVoices },
        };
        for (const auto& [box, id] : applyBoxes) {
            const int boxId = id;
            QObject::connect(box, &QCheckBox::clicked, this, [this, boxId] { OnApplyCheck(boxId); });
        }
        // Unlike clicked, currentIndexChanged is also emitted when code sets the index. Code that
        // sets it without wanting the handler to run needs a QSignalBlocker, as in OnInitDialog
        // and OnAddPart.
        QObject::connect(pForm->comboBoxControllingSystem, qOverload<int>(&QComboBox::currentIndexChanged), this,
                         [this](int) { OnControllingSystemChanged(); });
        QObject::connect(pForm->comboBoxApplyTo, qOverload<int>(&QComboBox::currentIndexChanged), this,
                         [this](int) { OnApplyScopeChanged(); });
        QObject::connect(pForm->listWidget->model(), &QAbstractItemModel::dataChanged, this,
                         [this](const QModelIndex& first, const QModelIndex& last, const QVector<int>& roles) {
                             // Qt sends an empty role list when anything may have changed, so that
                             // case is let through; a change that names other roles only, such as
                             // the text, is no check change.
                             if (!roles.isEmpty() && !roles.contains(Qt::CheckStateRole))
                                 return;
                             // The range includes both ends: a change reported for rows 3 to 5
                             // calls the handler for 3, 4 and 5.
                             for (int row = first.row(); row <= last.row(); ++row)
                                 OnListCheckChanged(row);
                         });
        // The row buttons and the voice boxes follow the selected row.
        QObject::connect(pForm->listWidget, &QListWidget::currentRowChanged, this, [this](int) {
            // While the list is being filled the current row moves through a half-built table, so
            // the row's controls are not updated from it.
            if (m_bFillingList)
                return;
            UpdateRowButtons();
            UpdateVoiceChecks();
        });
        for (QComboBox* scope : { pForm->comboBoxApplyTo, pForm->comboBoxControllingSystem }) {
            auto* focus = new LambdaEventFilter(scope);
            // Returning false lets the combo box handle the focus event as usual after the open
            // edit has been committed.
            focus->AddHandler(QEvent::FocusIn, [this](QObject*, QEvent*) {
                OnScopeFocus();
                return false;
            });
            scope->installEventFilter(focus);
        }
        auto* resized = new LambdaEventFilter(pForm->widgetList);
        // The tab stops are worked out anew whenever the list's container changes size, so that
        // the columns follow its width.
        resized->AddHandler(QEvent::Resize, [this](QObject*, QEvent*) {
            UpdateTabStops();
            return false;
        });
        pForm->widgetList->installEventFilter(resized);
        // A press in the list commits an open edit and opens the editor of
        // the cell under it; the press goes on, so a check box still
        // toggles.
        auto* press = new LambdaEventFilter(pForm->listWidget->viewport());
        // The filter sits on the viewport because a QListWidget receives its mouse presses there;
        // the position is then already in the coordinates that itemAt and ColumnAt expect.
        press->AddHandler(QEvent::MouseButtonPress, [this](QObject*, QEvent* event) {
            OnListPress(static_cast<QMouseEvent*>(event)->pos());
            return false;
        });
        pForm->listWidget->viewport()->installEventFilter(press);
        // A press anywhere else in the dialog commits an open edit, except
        // inside the name editor, which handles its own presses.
        auto* dialogPress = new LambdaEventFilter(pDialog);
        dialogPress->AddHandler(QEvent::MouseButtonPress, [this](QObject*, QEvent*) {
            // The check is essential: without an open editor, OnOK would apply the choices and
            // close the dialog on a mere press on its background.
            if (IsCellEditing())
                OnOK();
            return false;
        });
        pDialog->installEventFilter(dialogPress);
        return pDialog;
    });
}

// Null while the dialog has no widget of the expected kind, so each caller tests the result before
// using it.
Ui::CEMFSystemDlg* CEMFSystemDlg::Form() const
{
    auto* pDialog = dynamic_cast<OVQtDialog*>(GetDialogWidget());
    return pDialog != nullptr ? pDialog->GetFormAs<Ui::CEMFSystemDlg>() : nullptr;
}

QWidget* CEMFSystemDlg::ControlWidget(int nId)
{
    CWnd* control = GetDlgItem(nId);
    return control != nullptr ? control->GetControlWidget() : nullptr;
}

void CEMFSystemDlg::EnableControl(int nId, bool bEnable)
{
    if (QWidget* widget = ControlWidget(nId))
        widget->setEnabled(bEnable);
}

// A missing control, or one that is no check box, counts as unchecked.
bool CEMFSystemDlg::IsControlChecked(int nId)
{
    auto* box = qobject_cast<QCheckBox*>(ControlWidget(nId));
    return box != nullptr && box->isChecked();
}

void CEMFSystemDlg::SetControlChecked(int nId, bool bChecked)
{
    if (auto* box = qobject_cast<QCheckBox*>(ControlWidget(nId)))
        box->setChecked(bChecked);
}

// Runs in both directions: UpdateData(TRUE) reads the controls into the members, UpdateData(FALSE)
// writes them back. The range check directly follows the exchange of its own field, as MFC
// requires, and the member's initial value of 1 lies within 1 to 5000.
void CEMFSystemDlg::DoDataExchange(CDataExchange* pDX)
{
    CEMFPrevNextDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdList, m_list);
    DDX_CBIndex(pDX, kIdSpareCombo, m_nSpareIndex);
    DDX_Text(pDX, kIdAbbreviationEditor, m_strAbbreviation);
    DDX_CBIndex(pDX, kIdControlling, m_nControllingIndex);
    DDX_CBIndex(pDX, kIdApplyScope, m_nApplyScopeIndex);
    DDX_CBString(pDX, kIdNameEditor, m_strPartName);
    DDX_Text(pDX, kIdSpareEdit, m_nSpareNumber);
    DDV_MinMaxInt(pDX, m_nSpareNumber, 1, 5000);
    for (int voice = 0; voice < kVoiceCount; ++voice)
        DDX_Check(pDX, kIdVoiceCheck + voice, m_voiceButtons[static_cast<std::size_t>(voice)]);
}

// The order matters: the rows are loaded before the flags and the list are built from them, and
// the combo indices are set before RefreshRows, which depends on the controlling system and scope.
// The rules and the buttons come last, when the state they reflect is complete.
BOOL CEMFSystemDlg::OnInitDialog()
{
    CEMFPrevNextDialog::OnInitDialog();
    InstallMessageFilter({ QEvent::Show });
    // Deferred until initialisation is over, when the layout can have given the list its real
    // width; the weak pointer drops the call if the dialog has gone by then.
    PostSelfCall<CEMFSystemDlg>(m_self, [](CEMFSystemDlg& dialog) { dialog.UpdateTabStops(); });
    ScoreContext* context = GetContext();
    CScore* score = context != nullptr ? context->GetScore() : nullptr;
    const int nameSet = score != nullptr ? score->GetInstrumentTemplates().GetInstrumentNameSet() : 0;
    for (int program = 0; program < static_cast<int>(m_instrumentNames.size()); ++program)
        m_instrumentNames[static_cast<std::size_t>(program)] = GetInstrumentName(program, nameSet);
    if (Ui::CEMFSystemDlg* pForm = Form()) {
        pForm->popupComboBoxVoices->hide();
        // Set before sizeHint is read, because the hint depends on it. The voice labels get the
        // same minimum width, so headings and editor agree.
        pForm->popupComboBoxVoices->setMinimumContentsLength(12);
        const int width = pForm->popupComboBoxVoices->sizeHint().width();
        for (QLabel* label : { pForm->labelVoice1, pForm->labelVoice2, pForm->labelVoice3, pForm->labelVoice4 })
            label->setMinimumWidth(width);
        pForm->popupComboBoxPartName->lineEdit()->setMaxLength(kNameEditorLength);
        pForm->popupLineEditAbbr->setMaxLength(kAbbreviationEditorLength);
    }
    m_list.ResetContent();
    m_list.SetTabStops(static_cast<int>(m_tabStops.size()), m_tabStops.data());
    m_list.SetStyle(kSystemListStyle);
    m_list.SetBackgroundColorIndex(kSystemListBackground);
    m_list.SetColumnGap(0);
    if (context != nullptr) {
        // Refreshed before GetPart is read, so that the part index is taken from up-to-date state.
        // Without a score the index is -1.
        context->RefreshIfStale();
        m_nPartIndex = score != nullptr ? score->GetPartIndex(context->GetPart()) : -1;
    }
    LoadModel(true);
    m_nApplyScopeIndex = ScopeIndexOfKind(kScopeAll);
    m_nControllingIndex = m_bStartOnSuper ? 1 : 0;
    if (Ui::CEMFSystemDlg* pForm = Form()) {
        // Without the blockers, setting the indices would call the change handlers and so
        // RefreshRows, before the row flags and the list exist.
        const QSignalBlocker quietScope(pForm->comboBoxApplyTo);
        const QSignalBlocker quietControl(pForm->comboBoxControllingSystem);
        pForm->comboBoxApplyTo->setCurrentIndex(m_nApplyScopeIndex);
        pForm->comboBoxControllingSystem->setCurrentIndex(m_nControllingIndex);
    }
    ResetRowFlags();
    FillList();
    ScrollListTo(m_nFirstRow);
    RefreshRows();
    // Set once more after the model and the rows are loaded, so that the dialog opens with no
    // voice marked for deletion.
    for (auto& voices : m_voiceChecks)
        voices.fill(true);
    m_bVisibilityChecked = m_bPartNamesChecked = m_bVoicesChecked = false;
    ApplyControllingRules();
    UpdateApplyChecks();
    UpdateApplyButtons();
    return TRUE;
}

void CEMFSystemDlg::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CEMFPrevNextDialog::OnShowWindow(bShow, nStatus);
    if (bShow)
        PostSelfCall<CEMFSystemDlg>(m_self, [](CEMFSystemDlg& dialog) { dialog.ShowAddPartHint(); });
}

// The setting stores "show again", the reverse of the box's check: left unchecked (0) it stays
// true, and once checked it becomes false and later openings return early.
void CEMFSystemDlg::ShowAddPartHint()
{
    IPropertiesOwner* settings = GetAppPropertiesOwner();
    if (settings == nullptr || !settings->GetOptionBool(kSettingAddPartHint))
        return;
    CCheckedMessageBox box(this);
    box.DoModalById(kHintCaption, kHintText, kDoNotShowInformation, MB_OK | MB_ICONINFORMATION, 0);
    settings->SetOptionBool(kSettingAddPartHint, box.GetCheckState() == 0);
}

// Three outcomes. CommitOrApply returns false when it only committed a cell edit or applied
// nothing, and the dialog stays open; kResultApplyToNew goes on to OnApplyToNew; any other result
// closes the dialog with it.
void CEMFSystemDlg::OnOK()
{
    int result = IDOK;
    if (!CommitOrApply(true, &result))
        return;
    if (result == kResultApplyToNew) {
        OnApplyToNew();
        return;
    }
    EndDialog(result);
}

// The first cancel during a cell edit only closes the editor; a second one cancels the dialog.
void CEMFSystemDlg::OnCancel()
{
    if (IsCellEditing()) {
        EndCellEdit(m_nEditedControl);
        return;
    }
    CEMFPrevNextDialog::OnCancel();
}

// Unlike OnOK, a successful apply leaves the dialog open. It ends only when the user answers the
// warning with the new-document choice.
void CEMFSystemDlg::ApplyChanges()
{
    // Apply warns as OK does before notes may be lost.
    int result = IDOK;
    if (CommitOrApply(true, &result) && result == kResultApplyToNew)
        OnApplyToNew();
}

void CEMFSystemDlg::OnApplyToNew()
{
    UpdateData(TRUE);
    ExchangeApplyChecks(true);
    // Set after the exchange, which would otherwise overwrite it with the state of the box: the
    // new document takes the names in any case.
    m_bPartNamesChecked = true;
    EndDialog(kResultApplyToNew);
}

void CEMFSystemDlg::OnFormatScore()
{
    // Posted rather than sent, so the command waits in the queue while OnCancel runs.
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_COMMAND, kSystemDlgFormatScore, 0);
    OnCancel();
}

void CEMFSystemDlg::OnAddPart()
{
    if (GetControllingKind() == kControlSuper)
        return;
    if (Ui::CEMFSystemDlg* pForm = Form()) {
        // The signal is blocked because the handler is called explicitly below; otherwise it would
        // run twice.
        const QSignalBlocker quiet(pForm->comboBoxControllingSystem);
        pForm->comboBoxControllingSystem->setCurrentIndex(1);
    }
    OnControllingSystemChanged();
}

void CEMFSystemDlg::OnControllingSystemChanged()
{
    if (Ui::CEMFSystemDlg* pForm = Form())
        m_nControllingIndex = pForm->comboBoxControllingSystem->currentIndex();
    RefreshRows();
}

void CEMFSystemDlg::OnApplyScopeChanged()
{
    if (Ui::CEMFSystemDlg* pForm = Form())
        m_nApplyScopeIndex = pForm->comboBoxApplyTo->currentIndex();
    UpdateApplyButtons();
    RefreshRows();
}

// Taking the focus away does not by itself end an edit, so it is committed before the scope can
// change.
void CEMFSystemDlg::OnScopeFocus()
{
    if (IsCellEditing())
        OnOK();
}

void CEMFSystemDlg::OnInstrumentTemplates()
{
    ScoreContext* context = GetContext();
    CScore* score = context != nullptr ? context->GetScore() : nullptr;
    COperationRecorder* recorder = context != nullptr ? context->GetRecorder() : nullptr;
    if (score == nullptr || recorder == nullptr)
        return;
    // The dialog works on a copy, so cancelling it leaves the score's table untouched.
    CInstrumentTemplateList templates(score->GetInstrumentTemplates());
    if (!context->GetDialogs().InstrumentTemplates(this, templates))
        return;
    // Begun only after the user has accepted, so a cancelled dialog leaves no empty undo step.
    recorder->Begin(kChangeScoreVoicesStep);
    score->SetInstrumentTemplates(*recorder, templates);
    recorder->End();
}

// The edit has to be committed first: with an editor still open, an apply started by AskApply
// would only commit the cell and leave the choices unapplied.
bool CEMFSystemDlg::CanLeave()
{
    if (IsCellEditing())
        OnOK();
    return AskApply();
}

void CEMFSystemDlg::Reload()
{
    ReloadModel();
}

void CEMFSystemDlg::OnListPress(QPoint point)
{
    Ui::CEMFSystemDlg* pForm = Form();
    if (pForm == nullptr)
        return;
    // Committed before the new cell is opened, because the commit writes to the clicked row, which
    // BeginCellEdit moves on. A press below the last row therefore still commits, but opens no
    // editor.
    if (IsCellEditing())
        OnOK();
    QListWidgetItem* item = pForm->listWidget->itemAt(point);
    if (item == nullptr)
        return;
    BeginCellEdit(pForm->listWidget->row(item), ColumnAt(point.x()));
}

} // namespace ov
