/*
 * Holds the plug-in entries behind a Qt list model and keeps them in order: the entry in use
 * first, the rest by name. AddPlugin picks the row and InsertAt and RemoveByName make the change,
 * telling attached views before and after it. Load and Save pass the setting's text through the
 * derived class's Deserialize and Serialize.
 */
#include "MIDI/NativeSounds/NativePluginsModel.h"

#include "Resources/Properties/PropertiesOwner.h"

#include <utility>

namespace ov {

CNativePluginsModel::CNativePluginsModel(UINT settingId, QObject* parent)
    : QAbstractListModel(parent), m_settingId(settingId)
{
}

CNativePluginsModel::~CNativePluginsModel() = default;

int CNativePluginsModel::rowCount(const QModelIndex& parent) const
{
    // Qt asks for the children of an item this way; a flat list has rows only under the invalid
    // root index.
    return parent.isValid() ? 0 : GetCount();
}

QVariant CNativePluginsModel::data(const QModelIndex& index, int role) const
{
    const Plugin* plugin = index.isValid() ? GetAt(index.row()) : nullptr;
    if (plugin == nullptr)
        return QVariant();
    if (role == Qt::DisplayRole)
        return plugin->m_name.ToQString();
    if (role == Qt::ToolTipRole)
        return GetToolTip(index.row()).ToQString();
    return QVariant();
}

const CNativePluginsModel::Plugin* CNativePluginsModel::GetAt(int row) const
{
    return row >= 0 && row < GetCount() ? m_entries[static_cast<size_t>(row)].get() : nullptr;
}

int CNativePluginsModel::IndexOf(const CString& name) const
{
    for (int row = 0; row < GetCount(); ++row) {
        if (m_entries[static_cast<size_t>(row)]->m_name.Compare(name) == 0)
            return row;
    }
    return -1;
}

QModelIndex CNativePluginsModel::ModelIndexOf(const CString& name) const
{
    const int row = IndexOf(name);
    return row < 0 ? QModelIndex() : index(row);
}

bool CNativePluginsModel::AddPlugin(std::unique_ptr<Plugin> plugin)
{
    // The name is checked before anything is removed, so a refused entry leaves the list as it
    // was.
    if (plugin == nullptr || IndexOf(plugin->m_name) >= 0)
        return false;
    const bool firstInUse = !m_entries.empty() && m_entries.front()->IsInUse();
    if (plugin->IsInUse()) {
        if (firstInUse)
            RemoveByName(CString(m_entries.front()->m_name));
        return InsertAt(std::move(plugin), 0);
    }
    // The entry in use is left out of the name order: with "Z" in use before "A" and "C", adding
    // "B" starts at row 1, passes "A" and inserts at row 2.
    int row = firstInUse ? 1 : 0;
    // CString::Compare is strcmp, which compares unsigned bytes.
    while (row < GetCount() && m_entries[static_cast<size_t>(row)]->m_name.Compare(plugin->m_name) <= 0)
        ++row;
    return InsertAt(std::move(plugin), row);
}

// Checks neither the name nor the order; a caller that picks its own row has to keep both rules
// itself.
bool CNativePluginsModel::InsertAt(std::unique_ptr<Plugin> plugin, int row)
{
    if (plugin == nullptr)
        return false;
    if (row < 0 || row > GetCount())
        row = GetCount();
    beginInsertRows(QModelIndex(), row, row);
    m_entries.insert(m_entries.begin() + row, std::move(plugin));
    endInsertRows();
    return true;
}

void CNativePluginsModel::RemoveByName(const CString& name)
{
    // Rows move up after each erase, so the search starts again until the name is gone.
    for (int row = IndexOf(name); row >= 0; row = IndexOf(name)) {
        beginRemoveRows(QModelIndex(), row, row);
        m_entries.erase(m_entries.begin() + row);
        endRemoveRows();
    }
}

void CNativePluginsModel::RemoveAt(const QModelIndex& index)
{
    // The copy keeps the name valid while its entry is erased.
    if (const Plugin* plugin = index.isValid() ? GetAt(index.row()) : nullptr)
        RemoveByName(CString(plugin->m_name));
}

void CNativePluginsModel::Clear()
{
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

void CNativePluginsModel::Load()
{
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    // Without a properties owner, Deserialize still runs, with an empty text.
    Deserialize(settings != nullptr ? settings->GetString(m_settingId) : CString());
}

void CNativePluginsModel::Save() const
{
    if (IPropertiesOwner* settings = GetAppPropertiesOwner())
        settings->SetString(m_settingId, Serialize());
}

} // namespace ov
