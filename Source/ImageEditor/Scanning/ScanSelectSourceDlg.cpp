/*
 * Lets the user pick a scanner from the service's device list and stores the choice. Opening the
 * dialog subscribes to the service's signal, asks for a refresh when the list is stale and shows
 * the list held so far; the signal later fills the list again and gives the button back. Each row
 * carries a whole device record in its text and item roles, so OK rebuilds the record from the row
 * without asking the service again.
 */
#include "ImageEditor/Scanning/ScanSelectSourceDlg.h"

#include "ImageEditor/Scanning/CycleEllipsis.h"
#include "ImageEditor/Scanning/ScannerDeviceManager.h"
#include "ImageEditor/Scanning/ScannerSignals.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_ScanSelectSourceDlg.h"

#include <QtCore/QCoreApplication>

#include <cstring>

namespace ov {

namespace {

constexpr int kSelectSourceEllipsisCycle = 6;

// qobject_cast gives null for a null dialog as well as for one of another class, so both cases
// come back as a null form.
Ui::CScanSelectSourceDlg* SelectSourceForm(QDialog* dialog)
{
    auto* qtDialog = qobject_cast<OVQtDialog*>(dialog);
    return qtDialog != nullptr ? qtDialog->GetFormAs<Ui::CScanSelectSourceDlg>() : nullptr;
}

} // namespace

IMPLEMENT_DYNAMIC(CScanSelectSourceDlg, CDialog)

CScanSelectSourceDlg::CScanSelectSourceDlg(CWnd* pParentWnd) : CDialog(pParentWnd)
{
    RegisterWidgetFactory([this](int) { return OVQtCreateDialog<Ui::CScanSelectSourceDlg>(this); });
}

BOOL CScanSelectSourceDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetTimer(kStatusTimer, 500);
    Ui::CScanSelectSourceDlg* form = SelectSourceForm(GetDialogWidget());
    CScannerDeviceManager& service = CScannerDeviceManager::Instance();
    if (CScannerSignals* signalObject = service.GetSignals()) {
        // Connected before a refresh can be asked for below, so its end is not missed. With the
        // dialog as context, Qt drops the connection when the dialog is destroyed, while the
        // signal object stays with the service.
        connect(signalObject, &CScannerSignals::deviceListRefreshed, this, [this, form] {
            FillDeviceList();
            form->status->setText(QStringLiteral("Device list refreshed"));
            form->btnRefresh->setEnabled(true);
        });
    }
    connect(form->btnRefresh, &QPushButton::clicked, this, [this] { RefreshDevices(); });
    if (service.IsDeviceListStale())
        RefreshDevices();
    // Shows the last known list at once; a refresh started above replaces it only later, when its
    // signal arrives.
    FillDeviceList();
    return TRUE;
}

void CScanSelectSourceDlg::RefreshDevices()
{
    Ui::CScanSelectSourceDlg* form = SelectSourceForm(GetDialogWidget());
    if (form == nullptr)
        return;
    form->status->setText(QCoreApplication::translate("CScanSelectSourceDlg", "Refreshing device list."));
    // Stays disabled until deviceListRefreshed. If a refresh is already running, the service drops
    // this request and the signal of the running one enables the button.
    form->btnRefresh->setEnabled(false);
    CScannerDeviceManager::Instance().RefreshDeviceList();
}

void CScanSelectSourceDlg::FillDeviceList()
{
    Ui::CScanSelectSourceDlg* form = SelectSourceForm(GetDialogWidget());
    if (form == nullptr)
        return;
    form->listWidget->clear();
    CScannerDeviceManager& service = CScannerDeviceManager::Instance();
    const std::vector<TScannerDeviceInfo> devices = service.GetDeviceList();
    const TScannerDeviceInfo current = service.GetCurrentDevice();
    QListWidgetItem* connected = nullptr;
    for (const TScannerDeviceInfo& device : devices) {
        auto* item = new QListWidgetItem(device.name.ToQString(), form->listWidget);
        item->setData(Qt::UserRole, device.id.ToQString());
        item->setData(Qt::ToolTipRole, device.description.ToQString());
        // With no scanner connected the current id is empty, so a row with a real id does not
        // match and nothing is selected.
        if (std::strcmp(device.id, current.id) == 0)
            connected = item;
    }
    if (connected != nullptr)
        connected->setSelected(true);
}

void CScanSelectSourceDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kStatusTimer)
        return;
    if (Ui::CScanSelectSourceDlg* form = SelectSourceForm(GetDialogWidget()))
        form->status->setText(CycleEllipsis(CString(form->status->text()), kSelectSourceEllipsisCycle).ToQString());
}

void CScanSelectSourceDlg::OnOK()
{
    Ui::CScanSelectSourceDlg* form = SelectSourceForm(GetDialogWidget());
    if (form != nullptr) {
        const QList<QListWidgetItem*> selected = form->listWidget->selectedItems();
        // Without a selection the first row counts as chosen. In an empty list item(0) is null:
        // nothing is stored, and the dialog still closes.
        QListWidgetItem* item = !selected.isEmpty() ? selected.first() : form->listWidget->item(0);
        if (item != nullptr) {
            TScannerDeviceInfo device;
            device.id = CString(item->data(Qt::UserRole).toString());
            device.name = CString(item->text());
            device.description = CString(item->data(Qt::ToolTipRole).toString());
            SaveSelectedScanner(device);
        }
    }
    CDialog::OnOK();
}

void CScanSelectSourceDlg::OnDestroy()
{
    CDialog::OnDestroy();
    KillTimer(kStatusTimer);
}

} // namespace ov
