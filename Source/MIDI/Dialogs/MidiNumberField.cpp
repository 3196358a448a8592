/*
 * Implements number-field rules as static functions without state: the caller passes the control
 * or text and stores the result. The text checks decide what a field accepts, while the scroll
 * functions turn a bar's action into a value and move the bar to it.
 */
#include "MIDI/Dialogs/MidiNumberField.h"

#include "Mac/MacMFC/Controls/Edit.h"
#include "Mac/MacMFC/Controls/ScrollBar.h"
#include "Mac/MacMFC/WinApi/WinApiMessageBox.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace ov {

namespace {

// The scroll codes of a bar's actions.
enum : UINT {
    kLineLeft = 0,
    kLineRight = 1,
    kPageLeft = 2,
    kPageRight = 3,
    kThumbPosition = 4,
    kThumbTrack = 5,
    kLeft = 6,
    kRight = 7,
};
constexpr int kPageStep = 10;

bool IsDigit(char character)
{
    // Unlike std::isdigit, this range test is defined for negative char values.
    return character >= '0' && character <= '9';
}

} // namespace

void CMidiNumberField::SelectAll(CEdit& edit)
{
    edit.SetSel(0, -1);
}

void CMidiNumberField::Reject(CEdit& edit)
{
    if (edit.CanUndo())
        edit.Undo();
    MessageBeep(0);
    SelectAll(edit);
}

bool CMidiNumberField::IsPositiveDigits(const CString& text)
{
    const std::string bytes(static_cast<const char*>(text));
    if (bytes.empty())
        return true;
    // "007" passes; "000" and "12a" do not.
    return std::all_of(bytes.begin(), bytes.end(), IsDigit)
        && std::any_of(bytes.begin(), bytes.end(), [](char character) { return character != '0'; });
}

bool CMidiNumberField::ReadLeadingNumber(const CString& text, int& value)
{
    const std::string bytes(static_cast<const char*>(text));
    // Testing the first character shuts out the spaces and signs that strtol would accept, so "-5"
    // fails and leaves value unchanged.
    if (bytes.empty() || !IsDigit(bytes.front()))
        return false;
    value = static_cast<int>(std::strtol(bytes.c_str(), nullptr, 10));
    return true;
}

bool CMidiNumberField::ScrollValue(UINT code, UINT thumb, int value, int low, int high, int& result)
{
    switch (code) {
    case kLineLeft: result = value - 1; break;
    case kLineRight: result = value + 1; break;
    case kPageLeft: result = value - kPageStep; break;
    case kPageRight: result = value + kPageStep; break;
    case kThumbPosition:
    case kThumbTrack: result = static_cast<int>(thumb); break;
    case kLeft: result = low; break;
    case kRight: result = high; break;
    default: return false;
    }
    // In a range of 20 to 300, a page left from 25 gives 15 and ends at 20. The inner max keeps
    // std::clamp defined when high is below low.
    result = std::clamp(result, low, std::max(low, high));
    return true;
}

void CMidiNumberField::ShowOnBar(CScrollBar& bar, int value)
{
    int low = 0;
    int high = 0;
    bar.GetScrollRange(&low, &high);
    // For 400, a range of 20 to 300 becomes 20 to 400 before the position is set.
    if (value < low || value > high)
        bar.SetScrollRange(std::min(low, value), std::max(high, value));
    bar.SetScrollPos(value);
}

} // namespace ov
