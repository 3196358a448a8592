/*
 * Fills the header form, moves three texts and three show flags between controls and members, and
 * lets the user pick fonts and colours for title and composer. The constructor registers a factory
 * that gives the widgets the ids used by the data exchange and CheckDlgButton, and links their
 * signals to the handlers. Texts and flags travel through DoDataExchange. Fonts and colours bypass
 * it: an accepted chooser writes straight into the members, so they stay changed even if this
 * dialog is then cancelled.
 */
#include "Dialogs/Formatting/FirstPageDlg.h"

#include "Mac/MacMFC/Controls/ControlTypes.h"
#include "Mac/MacMFC/Dialogs/ColorDialog.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Dialogs/FontDialog.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_FirstPageDlg.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace ov {

CFirstPageDlg::CFirstPageDlg(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CFirstPageDlg>(this);
        Ui::CFirstPageDlg* pForm = pDialog->GetFormAs<Ui::CFirstPageDlg>();
        SetControlID(pForm->checkBoxTitle, kIdShowTitle, 0);
        SetControlID(pForm->checkBoxComposer, kIdShowComposer, 0);
        SetControlID(pForm->checkBoxPartName, kIdShowPartName, 0);
        SetControlID(pForm->btnTitleFont, kIdTitleFont, 0);
        SetControlID(pForm->btnTitleColor, kIdTitleColor, 0);
        SetControlID(pForm->btnComposerFont, kIdComposerFont, 0);
        SetControlID(pForm->btnComposerColor, kIdComposerColor, 0);
        const struct {
            QLineEdit* edit;
            int id;
        } fields[] = { { pForm->lineEditTitle, kIdTitle },
                       { pForm->lineEditComposer, kIdComposer },
                       { pForm->lineEditPartName, kIdPartName } };
        for (const auto& field : fields) {
            SetControlID(field.edit, field.id, 0);
            // The id is copied for the lambda because the table and its loop reference are gone by
            // the time text changes.
            const int id = field.id;
            QObject::connect(field.edit, &QLineEdit::textChanged, this,
                             [this, id](const QString& text) { OnTextChanged(id, static_cast<int>(text.size())); });
        }
        QObject::connect(pForm->btnTitleFont, &QPushButton::clicked, this, [this] { OnTitleFont(); });
        QObject::connect(pForm->btnTitleColor, &QPushButton::clicked, this, [this] { OnTitleColor(); });
        QObject::connect(pForm->btnComposerFont, &QPushButton::clicked, this, [this] { OnComposerFont(); });
        QObject::connect(pForm->btnComposerColor, &QPushButton::clicked, this, [this] { OnComposerColor(); });
        return pDialog;
    });
}

void CFirstPageDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, kIdShowTitle, m_nShowTitle);
    DDX_Text(pDX, kIdTitle, m_strTitle);
    DDX_Check(pDX, kIdShowComposer, m_nShowComposer);
    DDX_Text(pDX, kIdComposer, m_strComposer);
    DDX_Check(pDX, kIdShowPartName, m_nShowPartName);
    DDX_Text(pDX, kIdPartName, m_strPartName);
}

// The box id comes from subtraction, so the ids of fields and boxes must keep their distance: 1153
// - 112 = 1041 ticks the composer's box. Further typing leaves a box the user has cleared alone.
void CFirstPageDlg::OnTextChanged(int nEditId, int nCharacters)
{
    if (nCharacters == 1)
        CheckDlgButton(nEditId - kFieldToCheckBox, BST_CHECKED);
}

void CFirstPageDlg::ChooseFont(LOGFONT& font, COLORREF& color)
{
    // The chooser writes into the LOGFONT it is given, so it works on a copy and cancelling leaves
    // the caller's font intact. CF_EFFECTS makes it offer a colour too, which starts from and
    // returns through rgbColors.
    LOGFONT chosen = font;
    CFontDialog dialog(&chosen, CF_SCREENFONTS | CF_EFFECTS | CF_TTONLY);
    dialog.m_cf.rgbColors = color;
    if (dialog.DoModal() != IDOK)
        return;
    font = chosen;
    color = dialog.m_cf.rgbColors;
}

void CFirstPageDlg::ChooseColor(COLORREF& color)
{
    CColorDialog dialog(color);
    if (dialog.DoModal() == IDOK)
        color = dialog.GetColor();
}

void CFirstPageDlg::OnTitleFont()
{
    ChooseFont(m_titleFont, m_titleColor);
}

void CFirstPageDlg::OnTitleColor()
{
    ChooseColor(m_titleColor);
}

void CFirstPageDlg::OnComposerFont()
{
    ChooseFont(m_composerFont, m_composerColor);
}

void CFirstPageDlg::OnComposerColor()
{
    ChooseColor(m_composerColor);
}

} // namespace ov
