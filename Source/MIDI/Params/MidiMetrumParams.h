#pragma once

// The two value columns of a time-signature event that set the metre: the
// numerator (CMidiMetrumNumerator, 1-32, a list of the numbers) and the
// denominator (CMidiMetrumDenominator, 1-64, a list of the powers of two).
// Both read the time signature of the system that holds the event.
// GUI thread.

#include "MIDI/Params/MidiNumericBoundParam.h"

namespace ov {

class CMidiMetrumNumerator : public CMidiNumericBoundParam {
public:
    // Starts with the event's numerator (4 for an unplaced event).
    CMidiMetrumNumerator(CMidiTrackEvent* event, int column, const CString& title);

    // A placed time-signature event's numerator; another event keeps the
    // saved value.
    void Refresh() override;
    // The numbers from 1 to 32.
    std::unique_ptr<CWnd> CreateEditor(const CRect& rect, CWnd* parent, UINT id) override;
};

class CMidiMetrumDenominator : public CMidiNumericBoundParam {
public:
    CMidiMetrumDenominator(CMidiTrackEvent* event, int column, const CString& title);

    void Refresh() override;
    // 1, 2, 4 ... 64, the entry of the value selected.
    std::unique_ptr<CWnd> CreateEditor(const CRect& rect, CWnd* parent, UINT id) override;
    // The entry of a power of two (-1 for another value).
    int SelectionOfValue(int value) const override;

protected:
    int ValueOfSelection(int selection) const override;
};

} // namespace ov
