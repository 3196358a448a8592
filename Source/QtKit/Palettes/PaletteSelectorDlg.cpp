/*
 * Builds a tool window in which a list of symbol groups drives a stack of button pages. The
 * constructor merely registers a factory, so the form can be reached only once the dialog widget
 * exists; the other methods find it through two lookup helpers and do nothing, or answer -1, when
 * it is missing. OnInitDialog fills the pages from a static table and subscribes to the show and
 * hide events that reach OnShowWindow. Page changes go through the list's current row, whose
 * signal moves the stack.
 */
#include "QtKit/Palettes/PaletteSelectorDlg.h"

#include "QtKit/Dialogs/OVQtDialog.h"
#include "QtKit/Dialogs/OVQtPageWidget.h"
#include "Resources/Properties/PropertiesOwner.h"

#include "ui_PaletteSelectorDlg.h"

#include <QtCore/QEvent>
#include <QtWidgets/QStackedWidget>

namespace ov {

namespace {

// The arguments of one FillPage call. Several groups may name the same page: the barline page gets
// a tall group and then a wide one.
struct TPaletteSelectorGroup {
    int nPage;
    QSize cellSize;
    std::vector<int> commandIds;
};

const QSize kPaletteSelectorSquare(31, 31);
const QSize kPaletteSelectorTall(31, 46);
const QSize kPaletteSelectorWide(69, 31);

// The groups in fill order; -1 leaves a cell empty, so that each flat key
// stands under the sharp key with as many accidentals.
const std::vector<TPaletteSelectorGroup>& PaletteSelectorGroups()
{
    // Built on the first call and shared by later ones. In the key signature list the -1 is at
    // index 8 and 16490 at index 9, so in rows of eight 16490 stands under 16483 at index 1;
    // dropping the -1 would shift the flat keys one cell to the left.
    static const std::vector<TPaletteSelectorGroup> groups = {
        {CPaletteSelectorDlg::kPageAccidentals, kPaletteSelectorSquare, {16416, 16417, 16418, 16419, 16420, 16421}},
        {CPaletteSelectorDlg::kPageArticulations,
         kPaletteSelectorSquare,
         {16436, 16548, 16439, 16434, 16435, 16437, 16438, 16440, 16441, 16442, 16443, 16444, 16445, 16446, 16564,
          16565, 16566, 16567, 16556, 16557}},
        {CPaletteSelectorDlg::kPageBarlinesAndRepeats,
         kPaletteSelectorTall,
         {16456, 16457, 16459, 16460, 16461, 16458, 16468, 16469}},
        {CPaletteSelectorDlg::kPageBarlinesAndRepeats,
         kPaletteSelectorWide,
         {16473, 16465, 16463, 16470, 16462, 16464, 16559, 16560, 16467, 16466, 16471, 16472}},
        {CPaletteSelectorDlg::kPageClefs,
         kPaletteSelectorTall,
         {16447, 16452, 16453, 16448, 16454, 16455, 16449, 16450, 16451}},
        {CPaletteSelectorDlg::kPageDynamics,
         kPaletteSelectorWide,
         {16504, 16505, 16506, 16507, 16555, 16515, 16514, 16513, 16512, 16558, 16511, 16510, 16509, 16508, 16554,
          16516, 16517}},
        {CPaletteSelectorDlg::kPageExpressions, kPaletteSelectorSquare, {16563, 16534, 16535, 16532, 16533, 16549, 16550}},
        {CPaletteSelectorDlg::kPageKeySignatures,
         kPaletteSelectorTall,
         {16482, 16483, 16484, 16485, 16486, 16487, 16488, 16489, -1, 16490, 16491, 16492, 16493, 16494, 16495, 16496}},
        {CPaletteSelectorDlg::kPageNotes,
         kPaletteSelectorSquare,
         {16400, 16401, 16402, 16403, 16404, 16405, 16406, 16407, 16408, 16409, 16414, 16415, 16432,
          16433, 16575, 16574, 16416, 16417, 16418, 16419, 16420, 16410, 16412, 16411, 16421}},
        {CPaletteSelectorDlg::kPageOttavas, kPaletteSelectorTall, {16546, 16547}},
        {CPaletteSelectorDlg::kPageRests,
         kPaletteSelectorSquare,
         {16422, 16423, 16424, 16425, 16426, 16427, 16428, 16429, 16430, 16431}},
        {CPaletteSelectorDlg::kPageTempo,
         kPaletteSelectorWide,
         {16528, 16518, 16519, 16520, 16521, 16522, 16523, 16524, 16525, 16562, 16527, 16552, 16526}},
        {CPaletteSelectorDlg::kPageTextAndTools, kPaletteSelectorSquare, {16529, 16577, 16551, 32957}},
        {CPaletteSelectorDlg::kPageTimeSignatures,
         kPaletteSelectorTall,
         {16474, 16475, 16476, 16477, 16478, 16479, 16480, 16481, 16497}},
        {CPaletteSelectorDlg::kPageTuplets, kPaletteSelectorSquare, {16498, 16499, 16500, 16501, 16502, 16561, 16503}},
    };
    return groups;
}

// qobject_cast passes a null widget through as null, so callers may ask before the dialog widget
// exists.
Ui::CPaletteSelectorDlg* PaletteSelectorForm(QDialog* widget)
{
    auto* dialog = qobject_cast<OVQtDialog*>(widget);
    return dialog != nullptr ? dialog->GetFormAs<Ui::CPaletteSelectorDlg>() : nullptr;
}

// The page number is used directly as the stack index, so the form's stack and its list must both
// keep the order of EPage.
OVQtPageWidget* PaletteSelectorPage(QDialog* widget, int nPage)
{
    Ui::CPaletteSelectorDlg* form = PaletteSelectorForm(widget);
    if (form == nullptr || nPage < 0 || nPage >= form->stackedWidget->count())
        return nullptr;
    return qobject_cast<OVQtPageWidget*>(form->stackedWidget->widget(nPage));
}

} // namespace

CPaletteSelectorDlg::CPaletteSelectorDlg(CWnd* pParentWnd)
    : CDialog(pParentWnd)
{
    // The lambda captures this, so it may run only while the dialog object is alive.
    RegisterWidgetFactory([this](int) {
        OVQtDialog* dialog = OVQtCreateDialog<Ui::CPaletteSelectorDlg>(this);
        Ui::CPaletteSelectorDlg* form = dialog->GetFormAs<Ui::CPaletteSelectorDlg>();
        // The link runs one way, from list to stack. Moving the stack directly would leave the
        // list's row, and with it GetCurrentPage, behind.
        QObject::connect(form->listWidget, &QListWidget::currentRowChanged, form->stackedWidget,
                         &QStackedWidget::setCurrentIndex);
        form->listWidget->SetVisibleRows(form->listWidget->count());
        return dialog;
    });
}

CPaletteSelectorDlg::~CPaletteSelectorDlg() = default;

BOOL CPaletteSelectorDlg::OnInitDialog()
{
    // The base call has to come first: the widget is used right after it without a null check.
    CDialog::OnInitDialog();
    QDialog* dialog = GetDialogWidget();
    // Qt hides a visible widget when its window flags change, so the flag is set here, during
    // initialisation.
    dialog->setWindowFlag(Qt::Tool);
    SetSizePolicy(kSizeFixed, kSizeFixed);
    // OnShowWindow depends on these two event types; without them the geometry would be neither
    // restored nor saved.
    InstallMessageFilter({QEvent::Show, QEvent::Hide});
    for (const TPaletteSelectorGroup& group : PaletteSelectorGroups())
        FillPage(group.nPage, group.commandIds, group.cellSize);
    return TRUE;
}

void CPaletteSelectorDlg::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    // Without a settings owner the window still shows and hides, just with no stored geometry.
    IPropertiesOwner* settings = GetAppPropertiesOwner();
    if (settings == nullptr)
        return;
    if (bShow)
        RestoreGeometry(settings->GetBinary(kSettingPaletteSelectorGeometry));
    else
        settings->SetBinary(kSettingPaletteSelectorGeometry, SaveGeometry());
}

int CPaletteSelectorDlg::GetCurrentPage() const
{
    Ui::CPaletteSelectorDlg* form = PaletteSelectorForm(GetDialogWidget());
    // The list itself also answers -1 when no row is current, so -1 does not prove that the form
    // is missing.
    return form != nullptr ? form->listWidget->currentRow() : -1;
}

void CPaletteSelectorDlg::SetCurrentPage(int nPage)
{
    if (Ui::CPaletteSelectorDlg* form = PaletteSelectorForm(GetDialogWidget()))
        form->listWidget->setCurrentRow(nPage);
}

void CPaletteSelectorDlg::SelectPageOfCommand(int nID)
{
    // Pages are searched in ascending order, which matters for commands listed twice: 16416 is in
    // both the accidentals and the notes group, so page 0 is found before the notes page.
    for (int nPage = 0; nPage < kPageCount; ++nPage) {
        OVQtPageWidget* page = PaletteSelectorPage(GetDialogWidget(), nPage);
        if (page != nullptr && page->FindButton(nID) != nullptr) {
            SetCurrentPage(nPage);
            return;
        }
    }
}

// A page number outside the stack, or a page of another widget class, drops the group silently.
void CPaletteSelectorDlg::FillPage(int nPage, const std::vector<int>& commandIds, const QSize& cellSize)
{
    if (OVQtPageWidget* page = PaletteSelectorPage(GetDialogWidget(), nPage))
        page->AddGroup(commandIds, cellSize);
}

} // namespace ov
