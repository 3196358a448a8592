// CJointVoiceFit: the column's voices read longer together, stack by stack
// across the page; each stack's onset is set by the first note that ends
// at it and kept by every other. Ticks: 43008 per quarter note.

#include "Recognition/bars/JointVoiceFit.h"

#include "Recognition/bars/BarFitter.h"
#include "Recognition/bars/BarTicks.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

namespace ov {

namespace {

using bar_ticks::ReadableLengths;
using bar_ticks::SameLength;
using bar_ticks::kMostReadings;

constexpr int kUnknownOnset = INT_MIN;

} // namespace

// One voice of the column: its events, per event the lengths it may take,
// the stack it stands in and its room to the next event (-1 for the last).
struct CJointVoiceFit::SLine {
    int staff = 0;
    int voice = 0;
    const std::vector<SBarEvent>* events = nullptr;
    std::vector<std::vector<int>> lengths;
    std::vector<int> stacks;
    std::vector<int> rooms;
    std::vector<int> steps;
};

// The lines, the events in the order of their stacks, each stack's onset
// as the reading followed sets it, and the best complete reading.
struct CJointVoiceFit::SSearch {
    std::vector<SLine> lines;
    std::vector<std::pair<std::size_t, std::size_t>> order;
    std::vector<int> onsets;
    int target = 0;
    int runs = 0;
    int changes = 0;
    int visits = 0;
    int bestRuns = INT_MAX;
    int bestChanges = INT_MAX;
    bool tied = false;
    std::vector<std::vector<int>> best;
};

CJointVoiceFit::CJointVoiceFit(const SSystemBars& system, int column)
    : m_system(system)
    , m_column(column)
{
}

bool CJointVoiceFit::HasOpenBeams(const SSystemBars& system)
{
    for (const SBarColumn& column : system.columns) {
        for (const SStaffBar& staff : column.staves) {
            for (const SBarVoice& voice : staff.voices) {
                if (std::any_of(voice.events.begin(), voice.events.end(),
                                [](const SBarEvent& event) { return event.beamRunsOn; }))
                    return true;
            }
        }
    }
    return false;
}

std::vector<SBarChange> CJointVoiceFit::Mend(int target) const
{
    std::vector<SBarChange> changes;
    const SBarColumn& column = m_system.columns[std::size_t(m_column)];
    SSearch search;
    search.target = target;
    // The events' places, sorted across the page, cut into stacks where
    // two places stand further apart than three quarters of a space.
    std::vector<int> places;
    bool anyLonger = false;
    for (int s = 0; s < int(column.staves.size()); ++s) {
        const SStaffBar& staff = column.staves[std::size_t(s)];
        if (CBarFitter::StaffLength(staff) <= 0)
            continue;
        for (int v = 0; v < int(staff.voices.size()); ++v) {
            const std::vector<SBarEvent>& events = staff.voices[std::size_t(v)].events;
            if (events.empty())
                continue;
            SLine line;
            line.staff = s;
            line.voice = v;
            line.events = &events;
            for (const SBarEvent& event : events) {
                if (event.x < 0)
                    return changes;
                places.push_back(event.x);
                line.lengths.push_back(ReadableLengths(event));
                anyLonger = anyLonger || line.lengths.back().size() > 1;
            }
            search.lines.push_back(std::move(line));
        }
    }
    if (!anyLonger || search.lines.empty())
        return changes;
    std::sort(places.begin(), places.end());
    const int reach = std::max(3 * m_system.spacing / 4, 3);
    std::vector<int> starts{places.front()};
    for (std::size_t i = 1; i < places.size(); ++i) {
        if (places[i] - places[i - 1] > reach)
            starts.push_back(places[i]);
    }
    const auto stackOf = [&starts](int x) {
        return int(std::upper_bound(starts.begin(), starts.end(), x) - starts.begin()) - 1;
    };
    search.onsets.assign(starts.size(), kUnknownOnset);
    for (std::size_t l = 0; l < search.lines.size(); ++l) {
        SLine& line = search.lines[l];
        const std::vector<SBarEvent>& events = *line.events;
        for (std::size_t i = 0; i < events.size(); ++i) {
            line.stacks.push_back(stackOf(events[i].x));
            line.rooms.push_back(i + 1 < events.size() ? events[i + 1].x - events[i].x : -1);
            // Two notes of one voice in one stack, or a voice running back
            // across the page, are no reading of one time line.
            if (i > 0 && line.stacks[i] <= line.stacks[i - 1])
                return changes;
            search.order.emplace_back(l, i);
        }
        line.steps.assign(events.size(), 0);
        int& first = search.onsets[std::size_t(line.stacks.front())];
        if (first != kUnknownOnset && !SameLength(first, events.front().onset))
            return changes;
        first = events.front().onset;
    }
    std::stable_sort(search.order.begin(), search.order.end(), [&search](const auto& a, const auto& b) {
        return search.lines[a.first].stacks[a.second] < search.lines[b.first].stacks[b.second];
    });
    Follow(search, 0);
    if (search.visits > kMostReadings || search.tied || search.best.empty())
        return changes;
    for (std::size_t l = 0; l < search.lines.size(); ++l) {
        const SLine& line = search.lines[l];
        for (std::size_t i = 0; i < line.events->size(); ++i) {
            const int steps = search.best[l][i];
            if (steps == 0)
                continue;
            const SBarEvent& event = (*line.events)[i];
            SBarChange change;
            change.kind = SBarChange::kDuration;
            change.column = m_column;
            change.staff = line.staff;
            change.voice = line.voice;
            change.event = int(i);
            change.code = event.code - steps;
            change.dots = event.dots;
            changes.push_back(change);
        }
    }
    return changes;
}

void CJointVoiceFit::Follow(SSearch& search, std::size_t next) const
{
    if (++search.visits > kMostReadings)
        return;
    if (next == search.order.size()) {
        const auto cost = std::make_pair(search.runs, search.changes);
        const auto best = std::make_pair(search.bestRuns, search.bestChanges);
        if (cost > best)
            return;
        search.tied = cost == best;
        search.bestRuns = search.runs;
        search.bestChanges = search.changes;
        search.best.clear();
        for (const SLine& line : search.lines)
            search.best.push_back(line.steps);
        return;
    }
    const auto [l, i] = search.order[next];
    SLine& line = search.lines[l];
    const int onset = search.onsets[std::size_t(line.stacks[i])];
    if (onset == kUnknownOnset)
        return;
    const bool last = i + 1 == line.events->size();
    for (std::size_t steps = 0; steps < line.lengths[i].size(); ++steps) {
        const int end = onset + line.lengths[i][steps];
        line.steps[i] = int(steps);
        if (!SpacedAsRead(line, i))
            continue;
        // A beam read over longer notes makes each of them look shorter
        // alike: a run of notes read longer by the same steps is one
        // change of reading, and the fewer runs the likelier.
        const int run = steps > 0 && (i == 0 || line.steps[i - 1] != int(steps)) ? 1 : 0;
        search.runs += run;
        search.changes += steps > 0 ? 1 : 0;
        if (last) {
            if (SameLength(end, search.target))
                Follow(search, next + 1);
        } else {
            // The next note's stack starts when this note ends, after every
            // stack left of it and before every stack right of it.
            const int stack = line.stacks[i + 1];
            int& set = search.onsets[std::size_t(stack)];
            if (set != kUnknownOnset) {
                if (SameLength(set, end))
                    Follow(search, next + 1);
            } else if (end < search.target) {
                bool ordered = true;
                for (int other = 0; other < int(search.onsets.size()) && ordered; ++other) {
                    const int known = search.onsets[std::size_t(other)];
                    ordered = known == kUnknownOnset || (other < stack ? known < end : known > end);
                }
                if (ordered) {
                    set = end;
                    Follow(search, next + 1);
                    set = kUnknownOnset;
                }
            }
        }
        search.changes -= steps > 0 ? 1 : 0;
        search.runs -= run;
    }
    line.steps[i] = 0;
}

bool CJointVoiceFit::SpacedAsRead(const SLine& line, std::size_t i) const
{
    // An engraver gives a longer note at least the room of a shorter one of
    // its voice, within a staff space, wherever one of the two is read
    // longer.
    if (line.rooms[i] < 0)
        return true;
    const int slack = m_system.spacing;
    const int length = line.lengths[i][std::size_t(line.steps[i])];
    for (std::size_t j = 0; j < i; ++j) {
        if (line.rooms[j] < 0 || (line.steps[i] == 0 && line.steps[j] == 0))
            continue;
        const int other = line.lengths[j][std::size_t(line.steps[j])];
        if ((other < length && line.rooms[j] > line.rooms[i] + slack)
            || (other > length && line.rooms[j] < line.rooms[i] - slack))
            return false;
    }
    return true;
}

} // namespace ov
