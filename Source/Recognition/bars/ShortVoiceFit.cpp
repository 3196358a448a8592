// CShortVoiceFit: the longer readings of beamed notes that end a short
// voice with the full staves, searched note by note (of the readings that
// start a note at the same onset only the best goes on). Ticks: 43008 per
// quarter note.

#include "Recognition/bars/ShortVoiceFit.h"

#include "Recognition/bars/BarTicks.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace ov {

namespace {

using bar_ticks::kQuarterCode;
using bar_ticks::kTolerance;
using bar_ticks::SameLength;
using bar_ticks::TicksOf;
using bar_ticks::VoiceEnd;

// How far a beamed note may be read longer: a quarter from a sixteenth.
constexpr int kMostSteps = 2;

// The best reading found up to a note's onset: how many stacked notes
// start with the references' notes less how many start apart from them,
// how many notes it changes, whether another reading does as well, and the
// way back (the onset of the note before and how much longer it was read).
struct SReading {
    int agreement = 0;
    int changes = 0;
    bool tied = false;
    int previous = 0;
    int steps = 0;
};

bool Better(const SReading& a, const SReading& b)
{
    return a.agreement > b.agreement || (a.agreement == b.agreement && a.changes < b.changes);
}

bool Alike(const SReading& a, const SReading& b)
{
    return a.agreement == b.agreement && a.changes == b.changes;
}

// 1 where the onset is one of the stacked onsets, -1 where it is none of
// them, 0 for a note stacked with nothing.
int Agreement(const std::vector<int>& stacked, int onset)
{
    if (stacked.empty())
        return 0;
    const bool together =
        std::any_of(stacked.begin(), stacked.end(), [onset](int other) { return SameLength(other, onset); });
    return together ? 1 : -1;
}

bool MayBeLonger(const SBarEvent& event)
{
    return !event.rest && !event.tuplet && !event.wholeBarRest && event.beam >= 0 && event.ticks > 0
           && event.code > kQuarterCode;
}

} // namespace

bool CShortVoiceFit::HasLongerReading(const SStaffBar& staff)
{
    return std::any_of(staff.voices.begin(), staff.voices.end(), [](const SBarVoice& voice) {
        return std::any_of(voice.events.begin(), voice.events.end(), MayBeLonger);
    });
}

std::vector<SBarChange> CShortVoiceFit::Mend(int target) const
{
    std::vector<SBarChange> changes;
    const std::size_t count = m_events.size();
    if (count == 0 || VoiceEnd({m_events}) >= target - kTolerance)
        return changes;
    // Per note the lengths it may take (as read, and longer where it hangs
    // from a beam) and the onsets of the notes stacked with it.
    std::vector<std::vector<int>> lengths(count);
    std::vector<std::vector<int>> stacked(count);
    bool anyLonger = false;
    int stackedCount = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const SBarEvent& event = m_events[i];
        lengths[i].push_back(event.ticks);
        if (MayBeLonger(event)) {
            for (int step = 1; step <= kMostSteps && event.code - step >= kQuarterCode; ++step) {
                lengths[i].push_back(TicksOf(event.code - step, event.dots));
                anyLonger = true;
            }
        }
        stacked[i] = StackedOnsets(event);
        stackedCount += stacked[i].empty() ? 0 : 1;
    }
    if (!anyLonger || stackedCount == 0)
        return changes;
    // readings[i]: the best readings of the notes before note i, by the
    // onset they give note i.
    std::vector<std::map<int, SReading>> readings(count + 1);
    readings.front()[m_events.front().onset] = SReading{};
    for (std::size_t i = 0; i < count; ++i) {
        for (const auto& [onset, reading] : readings[i]) {
            const int agreement = reading.agreement + Agreement(stacked[i], onset);
            for (int steps = 0; steps < int(lengths[i].size()); ++steps) {
                const int next = onset + lengths[i][std::size_t(steps)];
                if (next > target + kTolerance)
                    continue;
                const SReading longer{agreement, reading.changes + (steps > 0 ? 1 : 0), reading.tied, onset, steps};
                auto& after = readings[i + 1];
                const auto found = after.find(next);
                if (found == after.end() || Better(longer, found->second))
                    after[next] = longer;
                else if (Alike(longer, found->second))
                    found->second.tied = true;
            }
        }
    }
    const auto end = std::find_if(readings.back().begin(), readings.back().end(),
                                  [target](const auto& entry) { return SameLength(entry.first, target); });
    if (end == readings.back().end())
        return changes;
    // Every stacked note starts with the references' notes.
    const SReading& best = end->second;
    if (best.tied || best.agreement != stackedCount)
        return changes;
    int onset = end->first;
    for (std::size_t i = count; i-- > 0;) {
        const SReading& reading = readings[i + 1].at(onset);
        if (reading.steps > 0)
            changes.insert(changes.begin(), Change(SBarChange::kDuration, int(i), m_events[i].code - reading.steps,
                                                   m_events[i].dots));
        onset = reading.previous;
    }
    // Read longer alone, the voice's last note moves no note: nothing on
    // the page places it, and a note may as well have been lost before it.
    const bool movesANote = std::any_of(changes.begin(), changes.end(),
                                        [count](const SBarChange& change) { return change.event + 1 < int(count); });
    if (!movesANote || !SpacedAsRead(changes) || !KeepsUnstackedNotesInPlace(changes))
        changes.clear();
    return changes;
}

bool CShortVoiceFit::SpacedAsRead(const std::vector<SBarChange>& changes) const
{
    // An engraver gives a longer note at least the room of a shorter one:
    // a note read longer must stand at least as far from the next as every
    // shorter note of the voice does, and no further than every longer one,
    // within a staff space (the last note's room, up to the barline, is
    // not weighed).
    const std::size_t count = m_events.size();
    std::vector<int> lengths(count);
    std::vector<bool> changed(count, false);
    for (std::size_t i = 0; i < count; ++i)
        lengths[i] = m_events[i].ticks;
    for (const SBarChange& change : changes) {
        lengths[std::size_t(change.event)] = TicksOf(change.code, change.dots);
        changed[std::size_t(change.event)] = true;
    }
    const int slack = m_system.spacing;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        if (!changed[i] || m_events[i].x < 0 || m_events[i + 1].x < 0)
            continue;
        const int room = m_events[i + 1].x - m_events[i].x;
        for (std::size_t j = 0; j + 1 < count; ++j) {
            if (m_events[j].x < 0 || m_events[j + 1].x < 0)
                continue;
            const int other = m_events[j + 1].x - m_events[j].x;
            if ((lengths[j] < lengths[i] && other > room + slack) || (lengths[j] > lengths[i] && other < room - slack))
                return false;
        }
    }
    return true;
}

bool CShortVoiceFit::KeepsUnstackedNotesInPlace(const std::vector<SBarChange>& changes) const
{
    // The references' notes to either side of a note that stands with none
    // of them time the place between them; read longer, the notes before
    // it may move it towards that time, never away from it (a note lost
    // from the voice is no reason to read the one before it longer).
    std::vector<int> lengths(m_events.size());
    for (std::size_t i = 0; i < m_events.size(); ++i)
        lengths[i] = m_events[i].ticks;
    for (const SBarChange& change : changes)
        lengths[std::size_t(change.event)] = TicksOf(change.code, change.dots);
    int onset = m_events.empty() ? 0 : m_events.front().onset;
    for (std::size_t i = 0; i < m_events.size(); ++i) {
        const SBarEvent& event = m_events[i];
        const int moved = onset;
        onset += lengths[i];
        if (moved == event.onset || event.x < 0 || !StackedOnsets(event).empty())
            continue;
        const SBarEvent* left = nullptr;
        const SBarEvent* right = nullptr;
        for (int staff : m_references) {
            for (const SBarVoice& voice : m_system.columns[std::size_t(m_column)].staves[std::size_t(staff)].voices) {
                for (const SBarEvent& other : voice.events) {
                    if (other.x < 0)
                        continue;
                    if (other.x < event.x && (left == nullptr || other.x > left->x))
                        left = &other;
                    if (other.x > event.x && (right == nullptr || other.x < right->x))
                        right = &other;
                }
            }
        }
        if (left == nullptr || right == nullptr || right->onset <= left->onset)
            continue;
        const double timed = left->onset + double(right->onset - left->onset) * (event.x - left->x) / (right->x - left->x);
        if (std::abs(moved - timed) > std::abs(event.onset - timed))
            return false;
    }
    return true;
}

} // namespace ov
