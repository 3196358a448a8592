/*
 * Edits one count in a spin box, either as a modeless window that reports each change through the
 * change handler or as a modal dialog whose caller reads the count after OK. The widget factory
 * builds the form and binds the ids; OnInitDialog then sets the range and, for the modal use, adds
 * the buttons. Both uses save through the same exchange.
 */
#include "Dialogs/Palette/PalCustomRestDlg.h"

#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_PalCustomRestDlg.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>

namespace ov {

CPalCustomRestDlg::CPalCustomRestDlg(CWnd* pParentWnd)
    : CPalCustomDlg(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CPalCustomRestDlg>(this);
        Ui::CPalCustomRestDlg* pForm = pDialog->GetFormAs<Ui::CPalCustomRestDlg>();
        BindSpinBox(pForm->scrollBar1, kIdFirstSpin, kIdFirstText);
        QObject::connect(pForm->scrollBar1, qOverload<int>(&QSpinBox::valueChanged), this,
                         [this] { SaveAndReport(); });
        return pDialog;
    });
}

BOOL CPalCustomRestDlg::OnInitDialog()
{
    if (!InitToolWindow())
        return FALSE;
    InitSpin(m_spin, kIdFirstText, 1, kMaxCount);
    QDialog* dialog = GetDialogWidget();
    auto* grid = dialog != nullptr ? qobject_cast<QGridLayout*>(dialog->layout()) : nullptr;
    if (m_bWithButtons && grid != nullptr) {
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
        // Rows count from 0, so rowCount() is the index just past the last row: the buttons get a
        // new row of their own across the full width.
        grid->addWidget(buttons, grid->rowCount(), 0, 1, grid->columnCount());
        QObject::connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
        QObject::connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    }
    return TRUE;
}

void CPalCustomRestDlg::ExchangeNumbers(CDataExchange* pDX)
{
    DDX_Control(pDX, kIdFirstSpin, m_spin);
    DDX_Text(pDX, kIdFirstText, m_nCount);
}

} // namespace ov
