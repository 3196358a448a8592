#pragma once

// Bar tables written as rows for the suites of the bar fitting's readings:
// one voice of events timed one after the other from the bar's start, each
// a duration code, its place across the page and the beam it hangs from.

#include "Recognition/bars/BarTable.h"
#include "Recognition/bars/BarTicks.h"

#include <string>
#include <vector>

namespace ov {
namespace test {

constexpr int kRowQuarter = kDurationQuarterTicks;

// An event as a table row: duration code, x, the beam it hangs from (-1
// for none), whether that beam runs on across the barline, and dots.
struct SVoiceRow {
    int code = 4;
    int x = 0;
    int beam = -1;
    bool beamRunsOn = false;
    int dots = 0;
};

inline SStaffBar VoiceStaff(const std::vector<SVoiceRow>& rows)
{
    SStaffBar staff;
    staff.voices.resize(1);
    int onset = 0;
    for (const SVoiceRow& row : rows) {
        SBarEvent event;
        event.onset = onset;
        event.code = row.code;
        event.dots = row.dots;
        event.ticks = bar_ticks::TicksOf(row.code, row.dots);
        event.beam = row.beam;
        event.beamRunsOn = row.beamRunsOn;
        event.stemUp = true;
        event.x = row.x;
        event.stemEnd = 40;
        staff.voices.front().events.push_back(event);
        onset += event.ticks;
    }
    return staff;
}

// A change as "event:code", ".dots" after a dotted one.
inline std::string CodeChange(const SBarChange& change)
{
    return std::to_string(change.event) + ":" + std::to_string(change.code)
           + (change.dots > 0 ? "." + std::to_string(change.dots) : std::string());
}

} // namespace test
} // namespace ov
