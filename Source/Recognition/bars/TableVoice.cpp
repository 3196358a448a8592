// CTableVoice: a voice of a bar table, its stacked onsets and its changes.

#include "Recognition/bars/TableVoice.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

// The indices must name an existing voice. The event list is bound by reference inside the table,
// so the table's vectors must not be resized while this object lives.
CTableVoice::CTableVoice(const SSystemBars& system, int column, int staff, int voice,
                         const std::vector<int>& references)
    : m_system(system)
    , m_column(column)
    , m_staff(staff)
    , m_voice(voice)
    , m_events(system.columns[std::size_t(column)].staves[std::size_t(staff)].voices[std::size_t(voice)].events)
    , m_references(references)
{
}

std::vector<int> CTableVoice::StackedOnsets(const SBarEvent& event) const
{
    std::vector<int> onsets;
    if (event.x < 0)
        return onsets;
    const SBarColumn& column = m_system.columns[std::size_t(m_column)];
    // Integer arithmetic rounds down: a spacing of 10 gives 30 / 4 = 7. The floor of 3 keeps a
    // small spacing usable, as 3 would give only 2.
    const int reach = std::max(3 * m_system.spacing / 4, 3);
    for (int staff : m_references) {
        for (const SBarVoice& voice : column.staves[std::size_t(staff)].voices) {
            for (const SBarEvent& other : voice.events) {
                if (other.x >= 0 && std::abs(other.x - event.x) <= reach)
                    onsets.push_back(other.onset);
            }
        }
    }
    // The onsets come in the order of staves, voices and events, not sorted by time, and an onset
    // shared by two notes appears twice.
    return onsets;
}

SBarChange CTableVoice::Change(SBarChange::EKind kind, int event, int code, int dots) const
{
    SBarChange change;
    change.kind = kind;
    change.column = m_column;
    change.staff = m_staff;
    change.voice = m_voice;
    change.event = event;
    change.code = code;
    change.dots = dots;
    return change;
}

} // namespace ov
