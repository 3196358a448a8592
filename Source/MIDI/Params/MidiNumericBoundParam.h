#pragma once

// CMidiNumericBoundParam: a number kept inside minimum..maximum (both
// inclusive). A display-format setting of the program (1283 for velocities)
// may show the value as a percentage of the range: the setting reading 0
// asks for percentages; a missing setting or none shows numbers.
// GUI thread.

#include "MIDI/Params/MidiNumericParam.h"

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CMidiNumericBoundParam : public CMidiNumericParam {
public:
    static constexpr UINT kVelocityFormatSetting = 1283;

    // Value and saved value as given, not clamped.
    CMidiNumericBoundParam(int value, int minimum, int maximum, CMidiTrackEvent* event, int column,
                           const CString& title, int radix = 10, UINT formatSetting = 0);

    int GetMinimum() const { return m_minimum; }
    int GetMaximum() const { return m_maximum; }
    bool IsInRange(int value) const override { return m_minimum <= value && value <= m_maximum; }
    int SelectionOfValue(int value) const override { return value - m_minimum; }
    void SetValue(int value) override;
    CString GetText() const override;
    // Percentages are taken without refusal; both modes clamp.
    bool SetFromText(const CString& text) override;

protected:
    void SetRange(int minimum, int maximum);
    // A list's entries run from the minimum.
    int ValueOfSelection(int selection) const override { return selection + m_minimum; }

private:
    bool ShowsPercent() const;

    int m_minimum;
    int m_maximum;
    UINT m_formatSetting;
};

} // namespace ov
