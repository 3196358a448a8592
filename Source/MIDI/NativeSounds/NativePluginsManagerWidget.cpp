/*
 * Connects the page's buttons and library view to two plug-in models, one for the known plug-ins
 * and one for the instrument in use. Load attaches and fills both and then selects the active
 * instrument in the library; Apply goes the other way, copying the selected entry into the active
 * model before saving both. Either model may be null, and the steps that need it are then skipped.
 */
#include "MIDI/NativeSounds/NativePluginsManagerWidget.h"

#include "MIDI/NativeSounds/NativePluginsModel.h"
#include "MIDI/NativeSounds/NativeSoundsLogging.h"
#include "QtKit/Dialogs/OVQtUIImpl.h"

#include "ui_NativePluginsManagerWidget.h"

#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>

namespace ov {

CNativePluginsManagerWidget::CNativePluginsManagerWidget(QWidget* parent)
    : OVQtFormWidget(new OVQtUIImpl<Ui::CNativePluginsManagerWidget>, parent)
{
    Ui::CNativePluginsManagerWidget* form = GetFormAs<Ui::CNativePluginsManagerWidget>();
    QObject::connect(form->btnAdd, &QPushButton::clicked, this, [this] { AddPlugin(); });
    QObject::connect(form->btnRemove, &QPushButton::clicked, this, [this] {
        // Tested at the click, because the constructor runs before a model has been set.
        if (m_pLibraryModel != nullptr)
            m_pLibraryModel->RemoveAt(GetLibraryView()->currentIndex());
    });
    QObject::connect(form->btnReset, &QPushButton::clicked, this, [this] {
        RestoreDefaults();
        SelectActivePlugin();
    });
}

CNativePluginsManagerWidget::~CNativePluginsManagerWidget() = default;

QListView* CNativePluginsManagerWidget::GetLibraryView()
{
    return GetFormAs<Ui::CNativePluginsManagerWidget>()->listViewLibrary;
}

void CNativePluginsManagerWidget::SetLibraryModel(CNativePluginsModel* model)
{
    m_pLibraryModel = model;
    GetLibraryView()->setModel(model);
}

void CNativePluginsManagerWidget::Load()
{
    // This has to come first, as both pointers may still be null until the derived page sets them.
    AttachModels();
    if (m_pLibraryModel != nullptr)
        m_pLibraryModel->Load();
    if (m_pActiveModel != nullptr)
        m_pActiveModel->Load();
    // Runs after both loads because it takes a name from one model and looks it up in the other.
    SelectActivePlugin();
}

void CNativePluginsManagerWidget::SelectActivePlugin()
{
    if (m_pLibraryModel == nullptr || m_pActiveModel == nullptr)
        return;
    for (int row = 0; row < m_pActiveModel->GetCount(); ++row) {
        const CNativePluginsModel::Plugin* plugin = m_pActiveModel->GetAt(row);
        if (!plugin->IsInUse())
            continue;
        GetLibraryView()->setCurrentIndex(m_pLibraryModel->ModelIndexOf(plugin->m_name));
        return;
    }
}

void CNativePluginsManagerWidget::Apply()
{
    const QModelIndex current = GetLibraryView()->currentIndex();
    const CNativePluginsModel::Plugin* chosen =
        m_pLibraryModel != nullptr && current.isValid() ? m_pLibraryModel->GetAt(current.row()) : nullptr;
    if (chosen != nullptr && m_pActiveModel != nullptr) {
        // Each model owns its entries, so the active one gets a copy, and marking that copy in use
        // leaves the library's entry unchanged.
        std::unique_ptr<CNativePluginsModel::Plugin> clone = chosen->Clone();
        if (clone->IsInstrument())
            clone->m_flags |= CNativePluginsModel::Plugin::kInUse;
        else
            qCWarning(lcNativeSounds).noquote() << "Adding plugin of type effect is not allowed";
        // Choosing the instrument already in use changes nothing, because AddPlugin refuses a name
        // the model holds.
        m_pActiveModel->AddPlugin(std::move(clone));
    }
    // Both lists are stored even with no entry selected, so additions and removals in the library
    // are kept.
    if (m_pActiveModel != nullptr)
        m_pActiveModel->Save();
    if (m_pLibraryModel != nullptr)
        m_pLibraryModel->Save();
}

} // namespace ov
