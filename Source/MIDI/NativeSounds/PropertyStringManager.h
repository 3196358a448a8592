#pragma once

// CPropertyStringManager: the base of the classes that keep a structured
// value as one string setting of the application (the synthesizer devices'
// settings texts and SoundFont lists). Load reads the setting and hands the
// text to Parse; Save stores what Format gives. GUI thread, or any thread
// once the application's settings are defined (they are read, not changed,
// while a render runs).

#include "Mac/MacMFC/WinTypes.h"

#include <string>

namespace ov {

class CPropertyStringManager {
public:
    explicit CPropertyStringManager(UINT settingId) : m_settingId(settingId) {}
    virtual ~CPropertyStringManager() = default;

    CPropertyStringManager(const CPropertyStringManager&) = default;
    CPropertyStringManager& operator=(const CPropertyStringManager&) = default;

    UINT GetSettingId() const { return m_settingId; }

    // Parses the string setting of the id; a missing or mistyped setting,
    // or no application settings at all, reads as "error".
    void Load();
    // Stores Format's text under the id (nothing without application
    // settings).
    void Save() const;

    // Replaces the held value with the one the text describes.
    virtual void Parse(const std::string& text) = 0;
    virtual std::string Format() const = 0;

private:
    UINT m_settingId;
};

} // namespace ov
