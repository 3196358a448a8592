#pragma once

// For the plug-in list tests: a model whose setting text is
// "name:flags" pieces joined by ";", and a page over two such models (the
// library and the in-use list) whose Add adds the next name of a queue and
// whose Reset restores a fixed library.

#include "MIDI/NativeSounds/NativePluginsManagerWidget.h"
#include "MIDI/NativeSounds/NativePluginsModel.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <deque>
#include <memory>
#include <string>

namespace ov::test {

constexpr UINT kLibrarySetting = 9901;
constexpr UINT kInUseSetting = 9902;

class TextPluginsModel : public CNativePluginsModel {
public:
    explicit TextPluginsModel(UINT settingId) : CNativePluginsModel(settingId) {}

    void Deserialize(const CString& text) override
    {
        Clear();
        for (const QString& piece : text.ToQString().split(';', Qt::SkipEmptyParts)) {
            const QStringList fields = piece.split(':');
            if (fields.size() == 2)
                AddPlugin(std::make_unique<Plugin>(CString(fields[0]), fields[1].toUInt()));
        }
    }
    CString Serialize() const override
    {
        QStringList pieces;
        for (int row = 0; row < GetCount(); ++row)
            pieces << GetAt(row)->m_name.ToQString() + ":" + QString::number(GetAt(row)->m_flags);
        return CString(pieces.join(';'));
    }
    CString GetToolTip(int row) const override { return CString("tip ") + GetAt(row)->m_name; }

    // The rows as "name:flags" text.
    std::string Rows() const { return Serialize().ToStdString(); }
};

class TextPluginsPage : public CNativePluginsManagerWidget {
public:
    TextPluginsPage() : m_library(kLibrarySetting), m_inUse(kInUseSetting) {}

    void AttachModels() override
    {
        SetLibraryModel(&m_library);
        SetActiveModel(&m_inUse);
    }
    void AddPlugin() override
    {
        if (m_toAdd.empty())
            return;
        m_library.AddPlugin(std::make_unique<CNativePluginsModel::Plugin>(CString(m_toAdd.front()), 2));
        m_toAdd.pop_front();
    }
    void RestoreDefaults() override { m_library.Deserialize("Alpha:2;Beta:2"); }

    TextPluginsModel m_library;
    TextPluginsModel m_inUse;
    std::deque<std::string> m_toAdd;
};

} // namespace ov::test
