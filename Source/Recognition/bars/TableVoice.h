#pragma once

// CTableVoice: one voice of a bar table (its column, staff and voice) as
// the fitter's readings of it see it: its events, the staves whose notes
// place them, the onsets of those staves' notes stacked with an event, and
// a change of one of its events.

#include "Recognition/bars/BarTable.h"

#include <vector>

namespace ov {

class CTableVoice {
public:
    // The table and the reference staves outlive the voice.
    CTableVoice(const SSystemBars& system, int column, int staff, int voice, const std::vector<int>& references);

protected:
    // The onsets of the references' events that stand over or under the
    // event, within three quarters of a staff space across the page; none
    // for an event placed nowhere.
    std::vector<int> StackedOnsets(const SBarEvent& event) const;
    // A change of the voice's event `event`.
    SBarChange Change(SBarChange::EKind kind, int event, int code, int dots) const;

    const SSystemBars& m_system;
    int m_column;
    int m_staff;
    int m_voice;
    const std::vector<SBarEvent>& m_events;
    const std::vector<int>& m_references;
};

} // namespace ov
