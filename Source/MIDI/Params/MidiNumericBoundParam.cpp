/*
 * Holds a number within two bounds and turns it to and from editor text, either plain or as a
 * percentage of the range. Typed text and list selections are stored through SetValue, which
 * clamps; the constructor and Reset bypass it.
 */
#include "MIDI/Params/MidiNumericBoundParam.h"

#include "Resources/Properties/PropertiesOwner.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

CMidiNumericBoundParam::CMidiNumericBoundParam(int value, int minimum, int maximum, CMidiTrackEvent* event,
                                               int column, const CString& title, int radix, UINT formatSetting)
    : CMidiNumericParam(value, event, column, title, radix), m_minimum(minimum), m_maximum(maximum),
      m_formatSetting(formatSetting)
{
}

void CMidiNumericBoundParam::SetRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void CMidiNumericBoundParam::SetValue(int value)
{
    // The inner max is needed because std::clamp is undefined when the upper bound lies below the
    // lower one; a range of 10 to 5 makes each value 10.
    CMidiNumericParam::SetValue(std::clamp(value, m_minimum, std::max(m_minimum, m_maximum)));
}

bool CMidiNumericBoundParam::ShowsPercent() const
{
    const IPropertiesOwner* settings = m_formatSetting != 0 ? GetAppPropertiesOwner() : nullptr;
    return settings != nullptr && settings->GetInt(m_formatSetting) == 0;
}

CString CMidiNumericBoundParam::GetText() const
{
    if (!ShowsPercent() || m_maximum == m_minimum)
        return CMidiNumericParam::GetText();
    // Adding 0.5 before the cast rounds to the nearest: 64 in 0..127 gives 50.39, shown as 50 %.
    const double percent = static_cast<double>(GetValue() - m_minimum) * 100.0 / (m_maximum - m_minimum) + 0.5;
    CString text;
    text.Format("%d %%", static_cast<int>(percent));
    return text;
}

bool CMidiNumericBoundParam::SetFromText(const CString& text)
{
    if (ShowsPercent()) {
        const long percent = std::strtol(static_cast<LPCSTR>(text), nullptr, GetRadix());
        const long long span = static_cast<long long>(m_maximum) - m_minimum;
        // The division truncates: 50 percent of 0..127 is 6350 / 100 = 63, which GetText shows as
        // 50 % again.
        SetValue(static_cast<int>(std::clamp<long long>(m_minimum + span * percent / 100, m_minimum, m_maximum)));
        return true;
    }
    int number = 0;
    if (!ParseNumber(text, number))
        return false;
    SetValue(number);
    return true;
}

} // namespace ov
