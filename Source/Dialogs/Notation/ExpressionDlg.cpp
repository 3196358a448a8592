/*
 * Offers glossary terms of one language in an editable list and shows the definition of the
 * current text. The language lives in a global that the data exchange reads and writes directly,
 * so each successful read of the controls updates it for later dialogs as well. OnInitDialog loads
 * the glossary, picks the language and fills the list; m_bReady keeps the handlers quiet until
 * then.
 */
#include "Dialogs/Notation/ExpressionDlg.h"

#include "Mac/MacMFC/App/OVQtSignalBlocker.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Controls/OVQtEditComboBox.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_ExpressionDlg.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>

#include <algorithm>

namespace ov {

namespace {

// Shared by every Expression dialog of the program; Italian at start.
int g_nExpressionLanguage = SExpressionEntry::kItalian;

} // namespace

int CExpressionDlg::GetLanguage()
{
    return g_nExpressionLanguage;
}

// Out-of-range numbers move to the nearest language: -1 becomes 0 and 7 becomes 3.
void CExpressionDlg::SetLanguage(int nLanguage)
{
    g_nExpressionLanguage = std::clamp(nLanguage, SExpressionEntry::kItalian, SExpressionEntry::kEnglish);
}

CExpressionDlg::CExpressionDlg(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CExpressionDlg>(this);
        Ui::CExpressionDlg* pForm = pDialog->GetFormAs<Ui::CExpressionDlg>();
        QAbstractButton* radios[] = { pForm->radio1, pForm->radio2, pForm->radio3, pForm->radio4 };
        // The ids must run on without a gap in language order, since the radio exchange turns them
        // into an index: 1181 is 1179 + 2, French.
        int nID = kIdFirstLanguage;
        for (QAbstractButton* pRadio : radios) {
            SetControlID(pRadio, nID, 0);
            pForm->buttonGroup->setId(pRadio, nID);
            ++nID;
        }
        m_pTerms = pForm->combo1;
        SetControlID(pForm->combo1, kIdTerm, 0);
        SetControlID(pForm->definition, kIdDefinition, 0);
        QObject::connect(pForm->buttonGroup, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked), this,
                         [this] { OnLanguage(); });
        QObject::connect(pForm->combo1, &QComboBox::editTextChanged, this, [this] { OnTermChanged(); });
        QObject::connect(pForm->combo1, qOverload<int>(&QComboBox::currentIndexChanged), this,
                         [this] { OnTermChanged(); });
        return pDialog;
    });
}

void CExpressionDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBString(pDX, kIdTerm, m_strText);
    DDX_Radio(pDX, kIdFirstLanguage, g_nExpressionLanguage);
    DDX_Text(pDX, kIdDefinition, m_strDefinition);
}

// Clearing the list also clears its edit text, so callers follow up with UpdateData(FALSE) to
// restore m_strText. The blocker stops the refill from triggering term lookups.
void CExpressionDlg::FillTerms()
{
    if (m_pTerms == nullptr)
        return;
    const OVQtSignalBlocker blocker(m_pTerms);
    m_pTerms->clear();
    for (const SExpressionEntry& entry : m_glossary.GetEntries()) {
        if (entry.language == g_nExpressionLanguage)
            m_pTerms->addItem(entry.term.ToQString());
    }
}

BOOL CExpressionDlg::OnInitDialog()
{
    m_bReady = false;
    CDialog::OnInitDialog();
    m_glossary.Load(CExpressionGlossary::kResourcePath);
    // A given text decides the language: that of its entry, or Italian if the glossary lacks it.
    // An empty text keeps the remembered language.
    if (!m_strText.IsEmpty()) {
        const SExpressionEntry* entry = m_glossary.Find(m_strText);
        g_nExpressionLanguage = entry != nullptr ? entry->language : SExpressionEntry::kItalian;
    }
    FillTerms();
    UpdateData(FALSE);
    m_bReady = true;
    // Called after m_bReady is set, as it would otherwise return without showing the definition.
    OnTermChanged();
    return TRUE;
}

void CExpressionDlg::OnLanguage()
{
    // Reading first stores the new language, which FillTerms filters by, and saves the typed text
    // before the list is cleared.
    if (!m_bReady || !UpdateData(TRUE))
        return;
    m_bReady = false;
    FillTerms();
    UpdateData(FALSE);
    m_bReady = true;
}

void CExpressionDlg::OnTermChanged()
{
    if (!m_bReady || !UpdateData(TRUE))
        return;
    // The search covers all languages, so a text keeps its definition when another language is
    // listed.
    const SExpressionEntry* entry = m_glossary.Find(m_strText);
    m_strDefinition = entry != nullptr ? entry->definition : CString();
    SetDlgItemText(kIdDefinition, m_strDefinition);
}

} // namespace ov
