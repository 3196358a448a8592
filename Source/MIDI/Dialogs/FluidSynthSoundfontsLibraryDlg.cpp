/*
 * Edits a working list of SoundFont paths in a Qt list widget and copies it to the stored library
 * on OK. The constructor registers a factory that builds the form and wires its buttons, and
 * OnInitDialog fills the list from m_library. Adding and removing touch only the widget, so
 * m_library lags behind it until OnOK rebuilds it from the rows.
 */
#include "MIDI/Dialogs/FluidSynthSoundfontsLibraryDlg.h"

#include "MIDI/NativeSounds/FluidSynthDefaults.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "QtKit/Dialogs/OVQtFileDialog.h"

#include "ui_FluidSynthSoundfontsLibraryDlg.h"

#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <memory>

namespace ov {

CFluidSynthSoundfontsLibraryDlg::CFluidSynthSoundfontsLibraryDlg(CWnd* pParentWnd)
    : CDialog(pParentWnd), m_library(kSoundfontLibraryId)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* dialog = OVQtCreateDialog<Ui::CFluidSynthSoundfontsLibraryDlg>(this);
        auto* form = dialog->GetFormAs<Ui::CFluidSynthSoundfontsLibraryDlg>();
        QObject::connect(form->btnAddSoundfont, &QPushButton::clicked, this, [this] { OnAddSoundfont(); });
        QObject::connect(form->btnRemoveSoundfont, &QPushButton::clicked, this, [this] { OnRemoveSoundfont(); });
        QObject::connect(form->btnDefault, &QPushButton::clicked, this, [this] { OnDefault(); });
        return dialog;
    });
}

CFluidSynthSoundfontsLibraryDlg::~CFluidSynthSoundfontsLibraryDlg() = default;

// Null when there is no dialog widget or it is not an OVQtDialog; callers test the result and
// leave the list alone then.
QListWidget* CFluidSynthSoundfontsLibraryDlg::GetList() const
{
    auto* dialog = qobject_cast<OVQtDialog*>(GetSafeHwnd());
    auto* form = dialog != nullptr ? dialog->GetFormAs<Ui::CFluidSynthSoundfontsLibraryDlg>() : nullptr;
    return form != nullptr ? form->listWidgetSoundfonts : nullptr;
}

BOOL CFluidSynthSoundfontsLibraryDlg::OnInitDialog()
{
    if (!CDialog::OnInitDialog())
        return FALSE;
    if (QListWidget* list = GetList())
        m_library.FillList(*list);
    return TRUE;
}

void CFluidSynthSoundfontsLibraryDlg::OnAddSoundfont()
{
    QListWidget* list = GetList();
    if (list == nullptr)
        return;
    // An empty path means that no file was chosen, and the list stays as it is.
    const QString path = OVQtFileDialog::GetOpenFileName(kFilterSoundfont, kFilterSoundfont, QString());
    if (!path.isEmpty())
        CFluidSynthSoundfontsManager::AddSoundfontItem(*list, CString(path), false);
}

void CFluidSynthSoundfontsLibraryDlg::OnRemoveSoundfont()
{
    if (QListWidget* list = GetList())
        delete list->takeItem(list->currentRow());
}

void CFluidSynthSoundfontsLibraryDlg::OnDefault()
{
    m_library.ResetToBuiltIn();
    m_library.Save();
    // Refilling from the library also drops rows that were added but not yet stored.
    if (QListWidget* list = GetList())
        m_library.FillList(*list);
}

void CFluidSynthSoundfontsLibraryDlg::OnOK()
{
    if (QListWidget* list = GetList()) {
        // The clearing stands inside the null test: without a list, OK leaves the stored library
        // untouched instead of emptying it.
        m_library.Clear();
        for (int row = 0; row < list->count(); ++row)
            m_library.Add(CString(list->item(row)->data(Qt::UserRole).toString()).ToStdString());
        m_library.Save();
    }
    CDialog::OnOK();
}

} // namespace ov
