#pragma once

// CMidiDurationParam: the Duration column: a note's duration over its
// whole tie chain (second durations for time base 1), never below 0. In
// measure:beat:tick format the text counts whole measures, beats and ticks
// of the event's system ("%d:%d:%04d", nothing added), which needs a placed
// event. GUI thread.

#include "MIDI/Params/MidiTimeParam.h"

namespace ov {

class CMidiSystem;

class CMidiDurationParam : public CMidiTimeParam {
public:
    // Starts with the note's tied duration (0 for other events).
    CMidiDurationParam(CMidiTrackEvent* event, int column, const CString& title);

    CString GetText() const override;
    bool IsValid(const CString& text) const override;
    bool SetFromText(const CString& text) override;
    void Refresh() override;

private:
    const CMidiSystem* GetSystem() const;
};

} // namespace ov
