/*
 * Edits a semicolon-separated list of plug-in records in a list widget. The rows are the only
 * working state: LoadList fills them from the setting, the button handlers change them, and
 * SaveList writes them back on OK, so leaving any other way keeps the stored setting. Add and
 * Change pass the chosen file through MakeRecord and touch the list only when a record comes back.
 * All access goes through GetList, which gives null while there is no widget.
 */
#include "MIDI/Dialogs/VstPlaybackSetupDialog.h"

#include "MIDI/NativeSounds/Vst/VstPluginsManageWidget.h"
#include "MIDI/NativeSounds/Vst/VstPluginsModel.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "QtKit/Dialogs/OVQtFileDialog.h"
#include "Resources/Properties/PropertiesOwner.h"

#include "ui_VstPlaybackSetupDialog.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

namespace ov {

CVstPlaybackSetupDialog::CVstPlaybackSetupDialog(CWnd* pParentWnd) : CDialog(pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* dialog = OVQtCreateDialog<Ui::CVstPlaybackSetupDialog>(this);
        auto* form = dialog->GetFormAs<Ui::CVstPlaybackSetupDialog>();
        const std::pair<QPushButton*, void (CVstPlaybackSetupDialog::*)()> buttons[] = {
            { form->btnAdd, &CVstPlaybackSetupDialog::OnAdd },
            { form->btnChange, &CVstPlaybackSetupDialog::OnChange },
            { form->btnRemove, &CVstPlaybackSetupDialog::OnRemove },
            { form->btnMoveUp, &CVstPlaybackSetupDialog::OnMoveUp },
            { form->btnMoveDown, &CVstPlaybackSetupDialog::OnMoveDown },
            { form->btnDefaultPlugins, &CVstPlaybackSetupDialog::OnDefaultPlugins },
        };
        // The handler is copied into the lambda because the table is gone once the factory
        // returns. Passing this as context ends the connections with the dialog object.
        for (const auto& [button, handler] : buttons)
            QObject::connect(button, &QPushButton::clicked, this, [this, handler = handler] { (this->*handler)(); });
        return dialog;
    });
}

CVstPlaybackSetupDialog::~CVstPlaybackSetupDialog() = default;

QListWidget* CVstPlaybackSetupDialog::GetList() const
{
    auto* dialog = qobject_cast<OVQtDialog*>(GetSafeHwnd());
    auto* form = dialog != nullptr ? dialog->GetFormAs<Ui::CVstPlaybackSetupDialog>() : nullptr;
    return form != nullptr ? form->listWidget : nullptr;
}

BOOL CVstPlaybackSetupDialog::OnInitDialog()
{
    if (!CDialog::OnInitDialog())
        return FALSE;
    LoadList();
    return TRUE;
}

void CVstPlaybackSetupDialog::LoadList()
{
    QListWidget* list = GetList();
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    if (list == nullptr)
        return;
    list->clear();
    // Empty parts are skipped, so "a;;b;" gives two rows. Without settings the list stays cleared.
    if (settings != nullptr)
        list->addItems(settings->GetString(kVstPluginsInUseId).ToQString().split(QLatin1Char(';'), Qt::SkipEmptyParts));
}

void CVstPlaybackSetupDialog::SaveList()
{
    QListWidget* list = GetList();
    IPropertiesOwner* settings = GetAppPropertiesOwner();
    // Without a list nothing is written; otherwise the stored records would be replaced by an
    // empty string.
    if (list == nullptr || settings == nullptr)
        return;
    QStringList rows;
    for (int row = 0; row < list->count(); ++row)
        rows << list->item(row)->text();
    // LoadList splits at every semicolon, so a row must not contain one itself.
    settings->SetString(kVstPluginsInUseId, CString(rows.join(QLatin1Char(';'))));
}

void CVstPlaybackSetupDialog::OnOK()
{
    // The rows live in the widget, so they are read before the base class ends the dialog.
    SaveList();
    CDialog::OnOK();
}

QString CVstPlaybackSetupDialog::ChoosePluginFile()
{
    return OVQtFileDialog::GetOpenFileName(kFilterVstPlugins, kFilterVstPlugins, QString());
}

QString CVstPlaybackSetupDialog::MakeRecord(const QString& path)
{
    CVstPluginsModel record(kVstPluginsInUseId);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool valid = record.AddPluginFile(CString(path));
    // The normal cursor is back before a refusal is reported, so the user does not meet the
    // message under a wait cursor.
    QGuiApplication::restoreOverrideCursor();
    if (valid)
        return record.Serialize().ToQString();
    CVstPluginsManageWidget::ReportRefusedPlugin();
    return QString();
}

void CVstPlaybackSetupDialog::OnAdd()
{
    QListWidget* list = GetList();
    // An empty string carries each way out: no list, a cancelled choice or a refused file all lead
    // to an empty record, and no row is added.
    const QString path = list != nullptr ? ChoosePluginFile() : QString();
    const QString record = path.isEmpty() ? QString() : MakeRecord(path);
    if (!record.isEmpty())
        list->addItem(record);
}

void CVstPlaybackSetupDialog::OnChange()
{
    QListWidget* list = GetList();
    // Without a current row the file dialog does not open at all.
    QListWidgetItem* item = list != nullptr ? list->currentItem() : nullptr;
    const QString path = item != nullptr ? ChoosePluginFile() : QString();
    const QString record = path.isEmpty() ? QString() : MakeRecord(path);
    if (!record.isEmpty())
        item->setText(record);
}

void CVstPlaybackSetupDialog::OnRemove()
{
    // takeItem hands the item over to the caller, hence the delete. Without a current row it
    // returns null, which delete accepts.
    if (QListWidget* list = GetList())
        delete list->takeItem(list->currentRow());
}

void CVstPlaybackSetupDialog::MoveCurrent(int step)
{
    QListWidget* list = GetList();
    const int row = list != nullptr ? list->currentRow() : -1;
    const int target = row + step;
    // The row test comes first because it also covers a missing list, for which row is -1; only
    // then may count be asked.
    if (row < 0 || target < 0 || target >= list->count())
        return;
    // The item is out of the list before it is inserted, so target needs no correction in either
    // direction. With A B C, moving A down takes it out, leaving B C, and inserts it at 1, giving
    // B A C.
    list->insertItem(target, list->takeItem(row));
    // The moved row becomes current again, so repeated clicks carry the same record further.
    list->setCurrentRow(target);
}

void CVstPlaybackSetupDialog::OnMoveUp()
{
    MoveCurrent(-1);
}

void CVstPlaybackSetupDialog::OnMoveDown()
{
    MoveCurrent(1);
}

void CVstPlaybackSetupDialog::OnDefaultPlugins()
{
    if (QListWidget* list = GetList()) {
        list->clear();
        // Only the rows change here; the defaults reach the setting through OK like any other
        // edit.
        list->addItems(GetDefaultVstPlugins().second.ToQString().split(QLatin1Char(';'), Qt::SkipEmptyParts));
    }
}

} // namespace ov
