#pragma once

// The orders the MIDI model keeps its lists in. Each rule answers whether a
// goes before b and is a strict weak order, so the stable sorts that use it
// keep equal elements in their order of arrival. The rules read plain values
// (taken from the objects by the callers or by the event overloads below).
//
// At one tick events go: program changes, note ends, sustain-pedal releases
// (controller 64 below 64, lower values first), every other event in order
// of arrival, sustain-pedal presses (lower values first), end of track.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CMidiTrackEvent;

// What the event orders read of an event.
struct SMidiEventOrderValues {
    int status = 0;
    int subType = 0;          // meta type, controller number
    int controllerValue = 0;  // of a control change
    LONG time = 0;
    LONG secondTime = 0;
    int systemIndex = -1;     // of the system that holds the event's measure
    int pitch = 0;            // of a note

    static SMidiEventOrderValues Of(const CMidiTrackEvent& event);
};

// The tie rule at one tick.
bool SameTickRule(const SMidiEventOrderValues& a, const SMidiEventOrderValues& b);
// The event list of a measure: time, then the tie rule.
bool CompareMeasureEvents(const SMidiEventOrderValues& a, const SMidiEventOrderValues& b);
bool CompareMeasureEvents(const CMidiTrackEvent& a, const CMidiTrackEvent& b);
// Sorted for notation: second time, then the tie rule without the pedal.
bool CompareMeasureEventsNotated(const SMidiEventOrderValues& a, const SMidiEventOrderValues& b);
bool CompareMeasureEventsNotated(const CMidiTrackEvent& a, const CMidiTrackEvent& b);
// Lists of note groups, styles and instruments: a present event before a
// missing one, then system index, time and the tie rule.
bool CompareTimelineEvents(const SMidiEventOrderValues* a, const SMidiEventOrderValues* b);
bool CompareTimelineEvents(const CMidiTrackEvent* a, const CMidiTrackEvent* b);
// The notes of an arpeggio: pitch first, then as the timeline.
bool CompareArpeggioNotes(const SMidiEventOrderValues& a, const SMidiEventOrderValues& b);

// The changed-measure queue of a part: system index ascending, inside a
// system the higher model-wide track number first.
bool CompareMeasures(int systemIndexA, int trackNumberA, int systemIndexB, int trackNumberB);

// The note groups of a measure: priority number, then start time.
bool CompareNoteGroups(int priorityA, LONG startA, int priorityB, LONG startB);

// The cursors of a merging iterator: the earlier performed time.
bool CompareIteratorTimes(LONG timeA, LONG timeB);

// What the instrument order reads of an instrument.
struct SMidiInstrumentOrderValues {
    bool hasStaff = false;
    int partIndex = 0;
    int staffIndex = 0;
    int voice = 0;
    DWORD device = 0;
    int channel = 0;
};

// Instruments of staves first (part, staff, voice), then the others by
// device and channel.
bool CompareInstruments(const SMidiInstrumentOrderValues& a, const SMidiInstrumentOrderValues& b);

} // namespace ov
