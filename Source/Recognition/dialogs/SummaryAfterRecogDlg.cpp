/*
 * Shows a short text report of the systems found by a recognition run. SetStatistics must copy the
 * counts in before the dialog opens, because OnInitDialog formats them into the report and then
 * transfers it to the label. The data exchange carries the check box and both texts. The widget
 * factory builds the form and ties its buttons to control ids, except the image editor button,
 * whose click is connected directly and ends the dialog with its own result.
 */
#include "Recognition/dialogs/SummaryAfterRecogDlg.h"

#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "Recognition/RecognitionStatistics.h"

#include "ui_SummaryAfterRecogDlg.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QPushButton>

namespace ov {

namespace {

constexpr UINT kInfoText = 61489;
constexpr UINT kSystemsLine = 63032;
// The "One" strings take a size and a page number, the other two a size and a count of systems.
// Their placeholders must match the arguments in FormatReport.
constexpr UINT kLargestOneLine = 63033;
constexpr UINT kLargestLine = 63034;
constexpr UINT kSmallestOneLine = 63035;
constexpr UINT kSmallestLine = 63036;
// The info text is a little smaller than the report.
constexpr double kInfoFontScale = 0.9;

} // namespace

IMPLEMENT_DYNAMIC(CSummaryAfterRecogDlg, CDialog)

CSummaryAfterRecogDlg::CSummaryAfterRecogDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd)
{
    m_strInfo.LoadString(kInfoText);
    SetSizePolicy(1, 1);
    RegisterWidgetFactory([this](int) {
        OVQtDialog* dialog = OVQtCreateDialog<Ui::CSummaryAfterRecogDlg>(this);
        Ui::CSummaryAfterRecogDlg* form = dialog->GetFormAs<Ui::CSummaryAfterRecogDlg>();
        QFont font = form->infoLabel->font();
        // Scales the font the form already has, so the info text follows the size set there.
        font.setPointSizeF(font.pointSizeF() * kInfoFontScale);
        form->infoLabel->setFont(font);
        const auto tr = [](const char* text) { return QCoreApplication::translate("CSummaryAfterRecogDlg", text); };
        QPushButton* editor = form->buttonBox->addButton(tr("Open Image Editor"), QDialogButtonBox::AcceptRole);
        QPushButton* open = form->buttonBox->addButton(tr("Open Orvella file"), QDialogButtonBox::AcceptRole);
        QPushButton* super = form->buttonBox->addButton(tr("Open Super System"), QDialogButtonBox::AcceptRole);
        open->setDefault(true);
        SetControlID(form->summaryLabel, kIdSummary, 0);
        SetControlID(form->infoLabel, kIdInfo, 0);
        SetControlID(form->checkBox, kIdDoNotShow, 0);
        // IDOK gives this button the standard OK handling, which reads the controls before
        // closing, so the check box is kept.
        SetControlID(open, IDOK, 0);
        SetControlID(super, kIdSuperSystem, 0);
        editor->setObjectName(QStringLiteral("imageEditorButton"));
        // All three buttons have the accept role, so this one needs its own connection to end with
        // a different result from OK.
        QObject::connect(editor, &QPushButton::clicked, dialog, [this] { OnOpenImageEditor(); });
        return dialog;
    });
}

void CSummaryAfterRecogDlg::SetStatistics(const SRecognitionStatistics& statistics)
{
    // The numbers are copied, so the statistics need not outlive the call. The staff counts become
    // the part counts of the report.
    m_nSystems = statistics.systems;
    m_nPages = statistics.pages;
    m_nLargestParts = statistics.largestStaffCount;
    m_nLargestCount = statistics.largestCountSystems;
    m_nLargestPage = statistics.largestCountPage;
    m_nSmallestParts = statistics.smallestStaffCount;
    m_nSmallestCount = statistics.smallestCountSystems;
    m_nSmallestPage = statistics.smallestCountPage;
}

CString CSummaryAfterRecogDlg::FormatReport(int systems, int pages, int largestParts, int largestCount,
                                            int largestPage, int smallestParts, int smallestCount, int smallestPage)
{
    CString systemsLine;
    systemsLine.Format(kSystemsLine, systems, pages);
    CString largestLine;
    // When exactly one system has the size, its page is named; otherwise the number of such
    // systems is given. With 12 parts on page 3, a count of 1 formats 12 and 3, while a count of 4
    // formats 12 and 4 and the page is not used.
    if (largestCount == 1)
        largestLine.Format(kLargestOneLine, largestParts, largestPage);
    else
        largestLine.Format(kLargestLine, largestParts, largestCount);
    CString smallestLine;
    if (smallestCount == 1)
        smallestLine.Format(kSmallestOneLine, smallestParts, smallestPage);
    else
        smallestLine.Format(kSmallestLine, smallestParts, smallestCount);
    CString report = systemsLine + largestLine + smallestLine;
    // Each line ends in a carriage return and a line feed: two line ends,
    // so an empty line follows every line.
    report.Replace("\r", "\n");
    return report;
}

BOOL CSummaryAfterRecogDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_strReport = FormatReport(m_nSystems, m_nPages, m_nLargestParts, m_nLargestCount, m_nLargestPage,
                               m_nSmallestParts, m_nSmallestCount, m_nSmallestPage);
    // Disabled on every opening; the test covers a form in which the control is not found.
    if (CWnd* super = GetDlgItem(kIdSuperSystem))
        super->EnableWindow(FALSE);
    // The report was built just above, so this transfer is what puts it into the label. It has to
    // stay after FormatReport.
    UpdateData(FALSE);
    return TRUE;
}

void CSummaryAfterRecogDlg::DoDataExchange(CDataExchange* pDX)
{
    // Runs in both directions: UpdateData(FALSE) fills the controls from the members, and
    // UpdateData(TRUE) reads them back.
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, kIdDoNotShow, m_nDoNotShow);
    DDX_Text(pDX, kIdSummary, m_strReport);
    DDX_Text(pDX, kIdInfo, m_strInfo);
}

void CSummaryAfterRecogDlg::OnOpenImageEditor()
{
    EndDialog(kResultImageEditor);
}

} // namespace ov
