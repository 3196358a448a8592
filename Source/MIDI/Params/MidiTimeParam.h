#pragma once

// CMidiTimeParam: the Time column of an event: its absolute tick (the
// second absolute tick for time base 1), never below 0. The program's time
// format (setting 1282, read at each call) shows and takes ticks, or
// measure:beat:tick counted from 1 (fields not typed are 1, 1 and 0).
// GUI thread.

#include "MIDI/Params/MidiNumericParam.h"

namespace ov {

class CMidiTimeParam : public CMidiNumericParam {
public:
    // Starts with the event's absolute time.
    CMidiTimeParam(CMidiTrackEvent* event, int column, const CString& title);

    void SetValue(int value) override;
    CString GetValidChars() const override;
    CString GetText() const override;
    bool IsValid(const CString& text) const override;
    bool SetFromText(const CString& text) override;
    void Refresh() override;

protected:
    // Whether times show as plain ticks.
    static bool ShowsTicks();
    // The three fields of a measure:beat:tick text, with the defaults.
    static void ScanFields(const CString& text, int& first, int& second, int& third);
};

} // namespace ov
