#pragma once

// CFluidSynthSettingsManager: a synthesizer device's settings text, the
// synthesizer library's setting names with their values, held sorted by
// name. The text is "name:value" pairs joined by ";", in name order. A pair
// splits at its first ":", so a value may hold ":" (a path, a time); ";"
// cannot be written in a value. Pieces without a value are ignored, and a
// later pair of a name overwrites an earlier one.

#include "MIDI/NativeSounds/PropertyStringManager.h"

#include <map>
#include <optional>
#include <string>

namespace ov {

class CFluidSynthSettingsManager final : public CPropertyStringManager {
public:
    using Settings = std::map<std::string, std::string>;

    explicit CFluidSynthSettingsManager(UINT settingId) : CPropertyStringManager(settingId) {}

    void Parse(const std::string& text) override;
    std::string Format() const override;

    bool Has(const std::string& name) const { return m_settings.count(name) != 0; }
    // The value, or nothing when the name is absent.
    std::optional<std::string> Get(const std::string& name) const;
    // Inserts or overwrites.
    void Set(const std::string& name, const std::string& value) { m_settings[name] = value; }
    // In decimal, "-" before a negative value.
    void SetInt(const std::string& name, int value);
    // With six decimals ("%f" in the C locale): 1 gives "1.000000".
    void SetDouble(const std::string& name, double value);

    const Settings& GetSettings() const { return m_settings; }

private:
    Settings m_settings;
};

// The conversions a stored value gets for the library's number and integer
// settings: the leading number of the text, in the C locale; 0 when the
// text does not start with one.
double SettingTextToDouble(const std::string& text);
int SettingTextToInt(const std::string& text);

} // namespace ov
