/*
 * Stores a whole number next to the value last read from the event, so that a change is found by
 * comparing the two. Typed text goes through ParseNumber and then the virtual SetValue, where a
 * derived class applies its limits; a list selection is first mapped by ValueOfSelection.
 */
#include "MIDI/Params/MidiNumericParam.h"

#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Params/MidiParamEditors.h"
#include "Mac/MacMFC/Controls/ComboBox.h"
#include "Mac/MacMFC/Controls/Edit.h"

#include <cctype>
#include <cstdlib>

namespace ov {

CMidiNumericParam::CMidiNumericParam(int value, CMidiTrackEvent* event, int column, const CString& title, int radix)
    : CMidiParam(event, column, title), m_value(value), m_savedValue(value), m_radix(radix)
{
}

CString CMidiNumericParam::GetValidChars() const
{
    CString chars("+-0123456789");
    // A radix of 16 adds a to f in both cases.
    for (int digit = 10; digit < m_radix && digit < 36; ++digit) {
        chars += static_cast<char>('a' + digit - 10);
        chars += static_cast<char>('A' + digit - 10);
    }
    return chars;
}

CString CMidiNumericParam::GetText() const
{
    CString text;
    text.Format("%d", GetValue());
    return text;
}

bool CMidiNumericParam::ParseNumber(const CString& text, int& number) const
{
    const char* start = static_cast<LPCSTR>(text);
    char* stop = nullptr;
    number = static_cast<int>(std::strtol(start, &stop, m_radix));
    // strtol returns 0 both for a typed zero and for no number, so the stop position decides:
    // "12x" gives 12, "0" and an empty text give 0, "x" is refused.
    return number != 0 || *stop == '\0' || std::isspace(static_cast<unsigned char>(*stop)) != 0;
}

bool CMidiNumericParam::IsValid(const CString& text) const
{
    const char* start = static_cast<LPCSTR>(text);
    char* stop = nullptr;
    const long number = std::strtol(start, &stop, m_radix);
    return number != 0 || *stop == '\0';
}

bool CMidiNumericParam::SetFromText(const CString& text)
{
    int number = 0;
    if (!ParseNumber(text, number))
        return false;
    SetValue(number);
    return true;
}

std::unique_ptr<CWnd> CMidiNumericParam::CreateEditor(const CRect& rect, CWnd* parent, UINT id)
{
    return CreateParamEditBox(*this, rect, parent, id);
}

bool CMidiNumericParam::ReadFromControl(CWnd& control)
{
    if (const auto* list = dynamic_cast<const CComboBox*>(&control)) {
        SetValue(ValueOfSelection(list->GetCurSel()));
        return true;
    }
    if (const auto* edit = dynamic_cast<const CEdit*>(&control)) {
        CString text;
        edit->GetWindowText(text);
        return SetFromText(text);
    }
    return false;
}

void CMidiNumericParam::Refresh()
{
    CMidiTrackEvent* event = GetEvent();
    // The saved value is copied from m_value after SetFromText, so it includes any limit SetValue
    // applied and IsChanged is then false.
    if (event != nullptr && SetFromText(event->GetParamText(GetColumn(), GetTimeBase())))
        m_savedValue = m_value;
}

void CMidiNumericParam::Reset(int value)
{
    // Written directly, without the virtual SetValue, so no derived limit applies here.
    m_value = value;
    m_savedValue = value;
}

} // namespace ov
