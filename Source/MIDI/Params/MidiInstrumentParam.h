#pragma once

// CMidiInstrumentParam: a program column, 0-127 (a program change shows its
// effective program, another channel event its instrument's), edited in a
// list of the program names of the name set of the document's instrument
// list. GUI thread.

#include "MIDI/Params/MidiNumericBoundParam.h"

namespace ov {

class CMidiInstrumentParam : public CMidiNumericBoundParam {
public:
    CMidiInstrumentParam(int value, CMidiTrackEvent* event, int column, const CString& title);

    // A program change: its text of the column; another channel event: its
    // instrument's program; other events keep the saved value.
    void Refresh() override;
    std::unique_ptr<CWnd> CreateEditor(const CRect& rect, CWnd* parent, UINT id) override;
};

} // namespace ov
