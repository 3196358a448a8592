#pragma once

// CMidiNumericParam: a parameter holding a whole number beside the saved
// value last read from the event, typed in a radix (10 for every maker).
// Text is parsed like strtol: a number followed by other characters is
// taken, a text that gives 0 is refused unless it ends there or at white
// space. GUI thread.

#include "MIDI/Params/MidiParam.h"

namespace ov {

class CMidiNumericParam : public CMidiParam {
public:
    CMidiNumericParam(int value, CMidiTrackEvent* event, int column, const CString& title, int radix = 10);

    virtual int GetValue() const { return m_value; }
    virtual bool IsInRange(int /*value*/) const { return true; }
    virtual void SetValue(int value) { m_value = value; }
    int GetSavedValue() const { return m_savedValue; }
    // The entry of a list that stands for the value (the inverse of what
    // ReadFromControl stores for a selection).
    virtual int SelectionOfValue(int value) const { return value; }
    int GetRadix() const { return m_radix; }

    CString GetValidChars() const override;
    CString GetText() const override;
    bool IsValid(const CString& text) const override;
    bool SetFromText(const CString& text) override;
    bool IsChanged() const override { return m_value != m_savedValue; }
    // An edit box showing the text.
    std::unique_ptr<CWnd> CreateEditor(const CRect& rect, CWnd* parent, UINT id) override;
    // A list: its selection is the value; an edit box: its text.
    bool ReadFromControl(CWnd& control) override;
    // The event's text of the column; when taken, it is the saved value too.
    void Refresh() override;

protected:
    // Value and saved value both.
    void Reset(int value);
    // The number of the text; false when the numeric rule refuses it.
    bool ParseNumber(const CString& text, int& number) const;
    // What ReadFromControl stores for a list's selection.
    virtual int ValueOfSelection(int selection) const { return selection; }

private:
    int m_value;
    int m_savedValue;
    int m_radix;
};

} // namespace ov
