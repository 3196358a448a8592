/*
 * Builds the dialog's Qt form, gives its widgets MFC control ids, and moves options between the
 * controls and the application settings. Both worlds meet in the ids: Qt signals call the handlers
 * directly, while the rest of the code reaches the same widgets through GetDlgItem. On opening,
 * the options are loaded before the enable states are worked out, because those depend on check
 * boxes; a pending file is added last. On closing, OK passes the items to the output list and
 * Cancel deletes them, and both save the options while the controls still exist.
 */
#include "Recognition/dialogs/RecognitionDlg.h"

#include "Mac/MacMFC/Controls/ComboBox.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "Recognition/RecogItem.h"
#include "Recognition/RecogList.h"
#include "Recognition/RecognitionOptions.h"
#include "Recognition/RecognitionPipeline.h"
#include "Resources/Properties/PropertiesOwner.h"

#include "ui_RecognitionDlg.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include <cstdlib>
#include <utility>

namespace ov {

namespace {

// A check box and the bool setting it shows.
struct SCheckSetting {
    // Pairs a control id with a setting id. The load tables hold seven and two pairs; the save
    // table holds eight, with ossias saved separately, so both directions cover the same nine
    // settings. A new option needs an entry on both sides.
    int control;
    unsigned setting;
};

// Loaded in this order.
constexpr SCheckSetting kLoadedChecks[] = {
    { CRecognitionDlg::kIdTuplets, kSettingRecognizeTuplets },
    { CRecognitionDlg::kIdText, kSettingRecognizeText },
    { CRecognitionDlg::kIdTriplets, kSettingLimitToTriplets },
    { CRecognitionDlg::kIdConvert4LineStaff, kSettingConvert4LineStaff },
    { CRecognitionDlg::kIdHymnalFonts, kSettingHymnalFonts },
    { CRecognitionDlg::kIdPedals, kSettingRecognizePedals },
    { CRecognitionDlg::kIdBowings, kSettingRecognizeBowings },
};

// Loaded after the part linking.
constexpr SCheckSetting kLaterLoadedChecks[] = {
    { CRecognitionDlg::kIdSuppressFingerings, kSettingSuppressFingerings },
    { CRecognitionDlg::kIdOssias, kSettingRecognizeOssias },
};

// Saved in this order (after the voices combo box).
constexpr SCheckSetting kSavedChecks[] = {
    { CRecognitionDlg::kIdTuplets, kSettingRecognizeTuplets },
    { CRecognitionDlg::kIdText, kSettingRecognizeText },
    { CRecognitionDlg::kIdSuppressFingerings, kSettingSuppressFingerings },
    { CRecognitionDlg::kIdTriplets, kSettingLimitToTriplets },
    { CRecognitionDlg::kIdConvert4LineStaff, kSettingConvert4LineStaff },
    { CRecognitionDlg::kIdHymnalFonts, kSettingHymnalFonts },
    { CRecognitionDlg::kIdPedals, kSettingRecognizePedals },
    { CRecognitionDlg::kIdBowings, kSettingRecognizeBowings },
};

// Options the dialog shows but never offers.
constexpr int kAlwaysDisabled[] = {
    CRecognitionDlg::kIdLyrics,           CRecognitionDlg::kIdSuppressLyrics, CRecognitionDlg::kIdSuppressChords,
    CRecognitionDlg::kIdNonstandardStaff, CRecognitionDlg::kIdDictionary,
};

// Sub-options stand indented in a smaller font.
void Indent(QWidget* widget)
{
    // Only the left margin is widened. The font is scaled from the widget's current one, so 10
    // points become 9, and a second call on the same widget would shrink it again.
    widget->setContentsMargins(30, 0, 0, 0);
    QFont font = widget->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    widget->setFont(font);
}

} // namespace

// The map below routes command ids to handlers; the three check boxes share one handler because it
// recomputes every enable state whichever of them changed.
IMPLEMENT_DYNAMIC(CRecognitionDlg, CDialog)

BEGIN_MESSAGE_MAP(CRecognitionDlg, CDialog)
    ON_COMMAND(CRecognitionDlg::kIdAddFiles, &CRecognitionDlg::OnAddFiles)
    ON_COMMAND(CRecognitionDlg::kIdRemoveFiles, &CRecognitionDlg::OnRemoveFiles)
    ON_COMMAND(CRecognitionDlg::kIdMoveUp, &CRecognitionDlg::OnMoveUp)
    ON_COMMAND(CRecognitionDlg::kIdMoveDown, &CRecognitionDlg::OnMoveDown)
    ON_COMMAND(CRecognitionDlg::kIdSaveAs, &CRecognitionDlg::OnSaveAs)
    ON_COMMAND(CRecognitionDlg::kIdText, &CRecognitionDlg::OnOptionClicked)
    ON_COMMAND(CRecognitionDlg::kIdTuplets, &CRecognitionDlg::OnOptionClicked)
    ON_COMMAND(CRecognitionDlg::kIdNonstandardStaff, &CRecognitionDlg::OnOptionClicked)
END_MESSAGE_MAP()

CRecognitionDlg::CRecognitionDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd)
{
    // The factory builds the form and does all the wiring that depends on its widgets. It captures
    // this, so the dialog object must outlive the connections made here.
    RegisterWidgetFactory([this](int) {
        OVQtDialog* dialog = OVQtCreateDialog<Ui::CRecognitionDlg>(this);
        Ui::CRecognitionDlg* form = dialog->GetFormAs<Ui::CRecognitionDlg>();
        // The button comes from the button box rather than the form, so it gets its id by hand.
        // With IDOK, UpdateControls can disable it like any other control.
        QPushButton* begin = form->buttonBox->addButton(
            QCoreApplication::translate("CRecognitionDlg", "Begin Recognition"), QDialogButtonBox::AcceptRole);
        begin->setDefault(true);
        SetControlID(begin, IDOK, 0);
        // The ids must be set before anything looks a control up: GetDlgItem, CheckDlgButton and
        // the DDX_Control calls all find widgets by them. A widget added to the form needs a row
        // here to be reachable that way.
        const std::pair<QWidget*, int> controls[] = {
            { form->tabWidget, kIdTabs },
            { form->previewLabel, kIdPreview },
            { form->listWidget, kIdPageList },
            { form->addFilesButton, kIdAddFiles },
            { form->removeFilesButton, kIdRemoveFiles },
            { form->moveUpButton, kIdMoveUp },
            { form->moveDownButton, kIdMoveDown },
            { form->saveAsButton, kIdSaveAs },
            { form->groupToScorePartButton, kIdGroupToScorePart },
            { form->textCheckBox, kIdText },
            { form->dictionaryComboBox, kIdDictionary },
            { form->lyricsCheckBox, kIdLyrics },
            { form->suppressChordCheckBox, kIdSuppressChords },
            { form->suppressLyricsCheckBox, kIdSuppressLyrics },
            { form->checkSupressFingerings, kIdSuppressFingerings },
            { form->tupletsCheckBox, kIdTuplets },
            { form->tripletsCheckBox, kIdTriplets },
            { form->pedalsCheckBox, kIdPedals },
            { form->bowingsCheckBox, kIdBowings },
            { form->hymnalFontsCheckBox, kIdHymnalFonts },
            { form->ossiasCheckBox, kIdOssias },
            { form->nonstandardStaffCheckBox, kIdNonstandardStaff },
            { form->convert4StaffToPercCheckBox, kIdConvert4LineStaff },
            { form->voicesComboBox, kIdVoices },
            { form->linkingComboBox, kIdLinking },
            { form->fretboardLabel, kIdFretboardLabel },
            { form->fretboardComboBox, kIdFretboard },
            { form->ocrComboBox, kIdOcrEngine },
        };
        for (const auto& [widget, id] : controls)
            SetControlID(widget, id, 0);
        // These are the options that refine another one, such as triplets under tuplets.
        for (QCheckBox* subOption : { form->lyricsCheckBox, form->suppressChordCheckBox, form->suppressLyricsCheckBox,
                                      form->checkSupressFingerings, form->tripletsCheckBox,
                                      form->convert4StaffToPercCheckBox })
            Indent(subOption);
        // The text recognition engine is not a choice of this dialog.
        form->ocrLabel->hide();
        form->ocrComboBox->hide();

        // A direct connection runs the handler inside the signal's emission, so its effects are
        // complete before the emitting widget continues.
        const auto direct = Qt::DirectConnection;
        const std::pair<QPushButton*, void (CRecognitionDlg::*)()> buttons[] = {
            { form->addFilesButton, &CRecognitionDlg::OnAddFiles },
            { form->removeFilesButton, &CRecognitionDlg::OnRemoveFiles },
            { form->moveUpButton, &CRecognitionDlg::OnMoveUp },
            { form->moveDownButton, &CRecognitionDlg::OnMoveDown },
            { form->saveAsButton, &CRecognitionDlg::OnSaveAs },
            { form->groupToScorePartButton, &CRecognitionDlg::OnGroupToScorePart },
        };
        // The init-capture copies the member pointer into each lambda, since C++17 does not allow
        // a structured binding to be captured by name.
        for (const auto& [button, handler] : buttons)
            QObject::connect(button, &QPushButton::clicked, this, [this, handler = handler] { (this->*handler)(); },
                             direct);
        // The clicked signal fires for user clicks but not for setChecked, so loading options does
        // not come through here; OnInitDialog calls UpdateControls itself.
        for (QCheckBox* box : { form->textCheckBox, form->tupletsCheckBox, form->nonstandardStaffCheckBox })
            QObject::connect(box, &QCheckBox::clicked, this, [this] { OnOptionClicked(); }, direct);
        QObject::connect(form->listWidget, &QListWidget::itemSelectionChanged, this, [this] { OnSelChange(); }, direct);
        QObject::connect(form->listWidget, &QListWidget::itemDoubleClicked, this, [this] { OnPreviewEntry(); }, direct);
        QObject::connect(form->tabWidget, &QTabWidget::currentChanged, this, [this] { OnTabChanged(); }, direct);
        return dialog;
    });
}

// Defaulted here and not in the header because destroying the unique_ptr items needs the complete
// CRecogItem type, which the header only declares.
CRecognitionDlg::~CRecognitionDlg() = default;

void CRecognitionDlg::DoDataExchange(CDataExchange* pDX)
{
    // The list, preview and fretboard label members are bound to their widgets here and must not
    // be used before this has run.
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdPreview, m_preview);
    DDX_Control(pDX, kIdPageList, m_pageList);
    DDX_Control(pDX, kIdFretboardLabel, m_fretboardLabel);
}

BOOL CRecognitionDlg::OnInitDialog()
{
    // The base call comes first because it runs the data exchange that binds m_pageList, m_preview
    // and m_fretboardLabel, all used below.
    CDialog::OnInitDialog();
    // Cleared at each opening, so a hand-over from an earlier run of the same object does not stop
    // files from being added.
    m_bHandedOver = false;
    if (HWND list = m_pageList.GetSafeHwnd())
        SetWindowLongA(list, GWL_STYLE, GetWindowLongA(list, GWL_STYLE) | LBS_SORT);
    // Loading comes before UpdateControls, which reads the text and tuplets check boxes to decide
    // whether their sub-options are enabled.
    ExchangeOptions(false);
    UpdateControls();
    if (QTabWidget* tabs = TabWidget()) {
        // Without the blocker, changing the tab would emit currentChanged and run OnTabChanged in
        // the middle of the set-up. The preview is hidden explicitly below instead.
        const QSignalBlocker blocker(tabs);
        tabs->setCurrentIndex(1);
    }
    m_preview.ShowWindow(SW_HIDE);
    if (CWnd* group = GetDlgItem(kIdGroupToScorePart))
        group->ShowWindow(SW_HIDE);
    const CString pending = GetRecognitionPipeline().GetPendingFile();
    if (!pending.IsEmpty()) {
        // Added only once the controls are ready. The second UpdateControls is needed because the
        // first saw an empty list and left OK and Save As disabled.
        AddFile(pending);
        UpdateControls();
    }
    return TRUE;
}

QTabWidget* CRecognitionDlg::TabWidget()
{
    // Stays null when the lookup finds nothing, and qobject_cast passes null on, so callers must
    // test the result.
    QWidget* tabs = nullptr;
    GetDlgItemWidget(kIdTabs, &tabs);
    return qobject_cast<QTabWidget*>(tabs);
}

bool CRecognitionDlg::IsTabPreview()
{
    const QTabWidget* tabs = TabWidget();
    // Index 0 is the preview tab and index 1 the options tab that OnInitDialog selects. A missing
    // tab widget counts as not previewing.
    return tabs != nullptr && tabs->currentIndex() == 0;
}

void CRecognitionDlg::ExchangeOptions(bool save)
{
    // With no settings owner neither direction does anything: the controls keep their form
    // defaults and nothing is stored.
    IPropertiesOwner* settings = GetAppPropertiesOwner();
    if (settings == nullptr)
        return;
    // A missing control or one of another type gives null, and each use below skips that option
    // alone.
    auto* voices = dynamic_cast<CComboBox*>(GetDlgItem(kIdVoices));
    auto* linking = dynamic_cast<CComboBox*>(GetDlgItem(kIdLinking));
    auto* fretboard = dynamic_cast<CComboBox*>(GetDlgItem(kIdFretboard));
    if (!save) {
        // The setting is the combo box index itself, so reordering the form's items would change
        // what stored values mean.
        if (voices != nullptr)
            voices->SetCurSel(settings->GetInt(kSettingJoinOffsetVoices));
        for (const SCheckSetting& check : kLoadedChecks)
            CheckDlgButton(check.control, settings->GetBool(check.setting) ? BST_CHECKED : BST_UNCHECKED);
        if (linking != nullptr)
            linking->SetCurSel(settings->GetInt(kSettingPartLinking));
        for (const SCheckSetting& check : kLaterLoadedChecks)
            CheckDlgButton(check.control, settings->GetBool(check.setting) ? BST_CHECKED : BST_UNCHECKED);
        // Unlike the other two combo boxes, this setting holds the number shown in the item text,
        // not an index. A stored 6 is formatted as "6" and selected by that text.
        const int strings = settings->GetInt(kSettingFretboardStrings);
        if (strings < 1) {
            // The combo box keeps its form default; neither is offered.
            m_fretboardLabel.EnableWindow(FALSE);
            if (fretboard != nullptr)
                fretboard->EnableWindow(FALSE);
        } else if (fretboard != nullptr) {
            CString text;
            text.Format("%i", strings);
            fretboard->SelectString(0, text);
        }
        return;
    }
    if (voices != nullptr)
        settings->SetInt(kSettingJoinOffsetVoices, voices->GetCurSel());
    // Any state other than unchecked is stored as true. Disabled boxes are saved too, so a
    // sub-option keeps its value while its parent option is off.
    for (const SCheckSetting& check : kSavedChecks)
        settings->SetBool(check.setting, IsDlgButtonChecked(check.control) != BST_UNCHECKED);
    if (linking != nullptr)
        settings->SetInt(kSettingPartLinking, linking->GetCurSel());
    settings->SetBool(kSettingRecognizeOssias, IsDlgButtonChecked(kIdOssias) != BST_UNCHECKED);
    // The same test as on loading: a stored value below 1 disabled the combo box, so its form
    // default must not overwrite that value here.
    if (settings->GetInt(kSettingFretboardStrings) >= 1 && fretboard != nullptr) {
        CString text;
        fretboard->GetLBText(fretboard->GetCurSel(), text);
        // atoi yields 0 for text that does not begin with a number, and such a result leaves the
        // stored setting alone.
        if (const int strings = atoi(text); strings >= 1)
            settings->SetInt(kSettingFretboardStrings, strings);
    }
}

void CRecognitionDlg::UpdateControls()
{
    // The rows are ascending, so front and back are the outermost ones, which is all the move
    // buttons need.
    const std::vector<int> selected = SelectedRows();
    const int count = m_pageList.GetCount();
    const bool any = !selected.empty();
    // Ids without a control are skipped silently.
    const auto enable = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
    };
    enable(kIdRemoveFiles, any);
    // A selection can move only if its outermost row has room. With five entries and rows 1 and 3
    // selected both directions are enabled; with rows 0 and 3, only down. The any test must come
    // first, as front and back are undefined on an empty vector.
    enable(kIdMoveUp, any && selected.front() != 0);
    enable(kIdMoveDown, any && selected.back() != count - 1);
    enable(kIdSaveAs, count > 0);
    enable(IDOK, count > 0);
    // A sub-option follows its parent's check mark; its own check state is left as it is.
    enable(kIdSuppressFingerings, IsDlgButtonChecked(kIdText) == BST_CHECKED);
    enable(kIdTriplets, IsDlgButtonChecked(kIdTuplets) == BST_CHECKED);
    enable(kIdConvert4LineStaff, IsDlgButtonChecked(kIdNonstandardStaff) == BST_CHECKED);
    for (const int id : kAlwaysDisabled)
        enable(id, false);
    // Selects the last item; an empty combo box gives -1, which means no selection.
    if (auto* dictionary = dynamic_cast<CComboBox*>(GetDlgItem(kIdDictionary)))
        dictionary->SetCurSel(dictionary->GetCount() - 1);
}

void CRecognitionDlg::OnOptionClicked()
{
    UpdateControls();
}

void CRecognitionDlg::OnOK()
{
    // With no pages or no output list the dialog stays open and nothing is saved.
    const int count = m_pageList.GetCount();
    if (count == 0 || m_pOutputList == nullptr) {
        UpdateControls();
        return;
    }
    // The header names the score part after the first entry, up to its
    // last ".".
    CString first;
    m_pageList.GetText(0, first);
    // Searching from the end keeps earlier dots: "suite.v2.tif" gives "suite.v2". A page suffix
    // follows the extension and is cut with it, so "scan.tif p  3" gives "scan". Text without a
    // dot is used whole.
    const int dot = first.ReverseFind('.');
    const CString name = dot >= 0 ? first.Left(dot) : first;
    // Appended before the loop so that the header precedes its pages. Its own list is empty; the
    // pages follow it as siblings in the output list.
    m_pOutputList->AddTail(std::make_unique<CRecogItem>(name, 0, std::make_unique<CRecogList>()));
    // TakeItem moves ownership row by row. The rows themselves stay until the loop ends, so the
    // indexes remain valid and the pages keep their listed order.
    for (int row = 0; row < count; ++row)
        m_pOutputList->AddTail(TakeItem(ItemAt(row)));
    // The rows are removed without deleting items, which now belong to the output list;
    // DeleteAllEntries would be the wrong call here.
    m_pageList.ResetContent();
    UpdateControls();
    // Saved before the base call ends the dialog, while the controls can still be read.
    ExchangeOptions(true);
    CDialog::OnOK();
}

void CRecognitionDlg::OnCancel()
{
    // Frees the items at once instead of leaving them to the destructor. The output list is not
    // touched, so the caller gets no pages.
    DeleteAllEntries();
    // Cancel discards the pages but not the options: changes made to them are kept for the next
    // opening.
    ExchangeOptions(true);
    CDialog::OnCancel();
}

} // namespace ov
