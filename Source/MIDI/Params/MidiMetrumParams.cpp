/*
 * Edits a time signature as two numbers, each in its own list. Through SignatureOf both params
 * read the signature from the event's measure, not from the event itself. The numerator list holds
 * each number of its range, whereas the denominator list holds powers of two only, so that param
 * overrides the mapping between values and list positions in both directions.
 */
#include "MIDI/Params/MidiMetrumParams.h"

#include "MIDI/MetaEvents/MidiTimeSignature.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Params/MidiParamEditors.h"
#include "Score/Operations/Midi/MidiEditModel.h"

namespace ov {

namespace {

constexpr int kLargestNumerator = 32;
constexpr int kLargestDenominator = 64;

// The time signature the event stands for, or none.
bool SignatureOf(const CMidiTrackEvent* event, SMidiTimeSignature& signature)
{
    // On failure signature is left untouched, so the caller keeps what it held before.
    if (dynamic_cast<const CMidiTimeSignature*>(event) == nullptr || event->GetMeasure() == nullptr)
        return false;
    signature = event->GetMeasure()->GetTimeSignature();
    return true;
}

int NumeratorOf(const CMidiTrackEvent* event)
{
    SMidiTimeSignature signature;
    // The result is ignored: an event that is no time signature, or has no measure, gives the
    // numerator of a default SMidiTimeSignature.
    SignatureOf(event, signature);
    return signature.numerator;
}

int DenominatorOf(const CMidiTrackEvent* event)
{
    SMidiTimeSignature signature;
    SignatureOf(event, signature);
    return signature.denominator;
}

} // namespace

CMidiMetrumNumerator::CMidiMetrumNumerator(CMidiTrackEvent* event, int column, const CString& title)
    : CMidiNumericBoundParam(NumeratorOf(event), 1, kLargestNumerator, event, column, title)
{
}

void CMidiMetrumNumerator::Refresh()
{
    SMidiTimeSignature signature;
    Reset(SignatureOf(GetEvent(), signature) ? signature.numerator : GetSavedValue());
}

std::unique_ptr<CWnd> CMidiMetrumNumerator::CreateEditor(const CRect& rect, CWnd* parent, UINT id)
{
    std::unique_ptr<CComboBox> list = CreateParamList(*this, rect, parent, id, false);
    if (list == nullptr)
        return nullptr;
    for (int number = GetMinimum(); number <= GetMaximum(); ++number) {
        CString text;
        text.Format("%d", number);
        list->AddString(text);
    }
    list->SetCurSel(SelectionOfValue(GetValue()));
    return list;
}

CMidiMetrumDenominator::CMidiMetrumDenominator(CMidiTrackEvent* event, int column, const CString& title)
    : CMidiNumericBoundParam(DenominatorOf(event), 1, kLargestDenominator, event, column, title)
{
}

void CMidiMetrumDenominator::Refresh()
{
    SMidiTimeSignature signature;
    Reset(SignatureOf(GetEvent(), signature) ? signature.denominator : GetSavedValue());
}

int CMidiMetrumDenominator::SelectionOfValue(int value) const
{
    int entry = 0;
    // The entry is the exponent of the power: 1 is entry 0, 8 is entry 3 and 64 is entry 6. A
    // value such as 6 is passed over by the doubling and gives -1, which selects nothing.
    for (int power = 1; power <= GetMaximum(); power *= 2, ++entry) {
        if (power == value)
            return entry;
    }
    return -1;
}

int CMidiMetrumDenominator::ValueOfSelection(int selection) const
{
    // No selection (-1) keeps the current value, and the limit of 30 keeps the shift within a
    // 32-bit int. Entry 3 gives 8.
    if (selection < 0 || selection > 30)
        return GetValue();
    return 1 << selection;
}

std::unique_ptr<CWnd> CMidiMetrumDenominator::CreateEditor(const CRect& rect, CWnd* parent, UINT id)
{
    std::unique_ptr<CComboBox> list = CreateParamList(*this, rect, parent, id, false);
    if (list == nullptr)
        return nullptr;
    // The powers must run exactly as in SelectionOfValue, or the entries and their values no
    // longer match.
    for (int power = 1; power <= GetMaximum(); power *= 2) {
        CString text;
        text.Format("%d", power);
        list->AddString(text);
    }
    list->SetCurSel(SelectionOfValue(GetValue()));
    return list;
}

} // namespace ov
