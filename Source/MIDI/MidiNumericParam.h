#pragma once

// CMidiNumericParam: a parameter holding a whole number beside the saved
// value last read from the event, typed in a radix (10 for every maker).
// Text is parsed like strtol: a number followed by other characters is
// taken, a text that gives 0 is refused unless it ends there or at white
// space. GUI thread.

#include "MIDI/MidiParam.h"

namespace ov {

class CMidiNumericParam : public CMidiParam {
public:
    CMidiNumericParam(int value, CMidiTrackEvent* event, int column, const CString& title, int radix = 10);

    virtual int GetValue() const { return m_value; }
    virtual bool IsInRange(int /*value*/) const { return true; }
    virtual void SetValue(int value) { m_value = value; }
    int GetSavedValue() const { return m_savedValue; }
    int GetRadix() const { return m_radix; }

    CString GetValidChars() const override;
    CString GetText() const override;
    bool IsValid(const CString& text) const override;
    bool SetFromText(const CString& text) override;
    bool IsChanged() const override { return m_value != m_savedValue; }
    // The event's text of the column; when taken, it is the saved value too.
    void Refresh() override;

protected:
    // Value and saved value both.
    void Reset(int value);
    // The number of the text; false when the numeric rule refuses it.
    bool ParseNumber(const CString& text, int& number) const;

private:
    int m_value;
    int m_savedValue;
    int m_radix;
};

} // namespace ov
