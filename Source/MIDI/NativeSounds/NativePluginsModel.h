#pragma once

// CNativePluginsModel: a list of plug-in instruments and effects kept in a
// string setting, as a Qt list model. Names identify entries: no two share
// one. At most the first entry is marked in use (the instrument a device
// plays); the others stand in byte order of their names. A derived model
// supplies the setting's text format and the tool tips. GUI thread only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"

#include <QtCore/QAbstractListModel>

#include <memory>
#include <vector>

namespace ov {

class CNativePluginsModel : public QAbstractListModel {
    Q_OBJECT

public:
    class Plugin {
    public:
        static constexpr unsigned kInUse = 0x1;
        static constexpr unsigned kInstrument = 0x2;

        Plugin() = default;
        Plugin(const CString& name, unsigned flags) : m_name(name), m_flags(flags) {}
        virtual ~Plugin() = default;

        virtual std::unique_ptr<Plugin> Clone() const { return std::unique_ptr<Plugin>(new Plugin(*this)); }

        bool IsInUse() const { return (m_flags & kInUse) != 0; }
        bool IsInstrument() const { return (m_flags & kInstrument) != 0; }

        CString m_name;
        unsigned m_flags = 0;

    protected:
        Plugin(const Plugin&) = default;
        Plugin& operator=(const Plugin&) = default;
    };

    explicit CNativePluginsModel(UINT settingId, QObject* parent = nullptr);
    ~CNativePluginsModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // The name for the display role, GetToolTip for the tool-tip role.
    QVariant data(const QModelIndex& index, int role) const override;

    UINT GetSettingId() const { return m_settingId; }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // Null past the end.
    const Plugin* GetAt(int row) const;

    // The row of the entry named byte for byte so, or -1.
    int IndexOf(const CString& name) const;
    // Invalid when there is no such entry.
    QModelIndex ModelIndexOf(const CString& name) const;
    // False (the entry dropped) when the name is taken. An entry in use
    // replaces the one in use and stands first; another goes before the
    // first entry not in use whose name is greater byte for byte.
    bool AddPlugin(std::unique_ptr<Plugin> plugin);
    // A row past the end appends.
    bool InsertAt(std::unique_ptr<Plugin> plugin, int row);
    void RemoveByName(const CString& name);
    // Nothing for an invalid index.
    void RemoveAt(const QModelIndex& index);
    void Clear();

    // Reads the setting and hands it to Deserialize.
    void Load();
    // Stores Serialize's text.
    void Save() const;

    virtual void Deserialize(const CString& text) = 0;
    virtual CString Serialize() const = 0;
    virtual CString GetToolTip(int row) const = 0;

private:
    UINT m_settingId;
    std::vector<std::unique_ptr<Plugin>> m_entries;
};

} // namespace ov
