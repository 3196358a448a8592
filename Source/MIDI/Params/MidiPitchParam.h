#pragma once

// CMidiPitchParam: the Pitch column of a note, 0-127, edited in a list of
// note names from the highest (127) down. GUI thread.

#include "MIDI/Params/MidiNumericBoundParam.h"

namespace ov {

class CMidiPitchParam : public CMidiNumericBoundParam {
public:
    CMidiPitchParam(int value, CMidiTrackEvent* event, int column, const CString& title);

    // A note's pitch; other events keep the saved value.
    void Refresh() override;
    // The list of note names from 127 down to 0.
    std::unique_ptr<CWnd> CreateEditor(const CRect& rect, CWnd* parent, UINT id) override;
    int SelectionOfValue(int value) const override { return GetMaximum() - value; }

protected:
    int ValueOfSelection(int selection) const override { return GetMaximum() - selection; }
};

} // namespace ov
