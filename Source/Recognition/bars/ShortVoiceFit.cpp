// CShortVoiceFit: the longer readings of beamed notes that end a short
// voice with the full staves, searched note by note; a reading is followed
// only while every stacked note starts with the references' notes, every
// note read longer keeps the room its length asks and no unstacked note
// moves away from the time its place gives it. Ticks: 43008 per quarter
// note.

#include "Recognition/bars/ShortVoiceFit.h"

#include "Recognition/bars/BarTicks.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace ov {

namespace {

using bar_ticks::MayBeReadLonger;
using bar_ticks::ReadableLengths;
using bar_ticks::kTolerance;
using bar_ticks::SameLength;
using bar_ticks::kMostReadings;
using bar_ticks::VoiceEnd;

} // namespace

// The search over the voice's readings: per note the lengths it may take,
// the onsets of the notes stacked with it, its room to the next note and
// the time the references' notes to either side give its place; the
// reading followed and the best complete one.
struct CShortVoiceFit::SSearch {
    std::vector<std::vector<int>> lengths;
    std::vector<std::vector<int>> stacked;
    std::vector<int> rooms;
    std::vector<bool> placed;
    std::vector<double> timed;
    std::vector<int> referenceOnsets;
    int target = 0;
    std::vector<int> steps;
    std::vector<int> chosen;
    int runs = 0;
    int changes = 0;
    int visits = 0;
    int bestRuns = INT_MAX;
    int bestChanges = INT_MAX;
    bool tied = false;
    std::vector<int> best;
};

bool CShortVoiceFit::HasLongerReading(const SStaffBar& staff)
{
    return std::any_of(staff.voices.begin(), staff.voices.end(), [](const SBarVoice& voice) {
        return std::any_of(voice.events.begin(), voice.events.end(), MayBeReadLonger);
    });
}

std::vector<SBarChange> CShortVoiceFit::Mend(int target) const
{
    std::vector<SBarChange> changes;
    const std::size_t count = m_events.size();
    if (count == 0 || VoiceEnd({m_events}) >= target - kTolerance)
        return changes;
    SSearch search;
    search.target = target;
    search.lengths.resize(count);
    search.stacked.resize(count);
    search.rooms.assign(count, -1);
    search.placed.assign(count, false);
    search.timed.assign(count, NAN);
    search.referenceOnsets = ReferenceOnsets();
    bool anyLonger = false;
    bool anyStacked = false;
    for (std::size_t i = 0; i < count; ++i) {
        const SBarEvent& event = m_events[i];
        search.lengths[i] = ReadableLengths(event);
        anyLonger = anyLonger || search.lengths[i].size() > 1;
        search.stacked[i] = StackedOnsets(event);
        anyStacked = anyStacked || !search.stacked[i].empty();
        // The last note's room, up to the barline, is not weighed.
        if (i + 1 < count && event.x >= 0 && m_events[i + 1].x >= 0)
            search.rooms[i] = m_events[i + 1].x - event.x;
        if (search.stacked[i].empty())
            search.timed[i] = TimedOnset(event);
    }
    if (!anyLonger || !anyStacked)
        return changes;
    // A note stacked with notes of the references that start at one time,
    // like the next, has the length their onsets give it, whatever its
    // room.
    const auto oneTime = [&search](std::size_t i) {
        const std::vector<int>& onsets = search.stacked[i];
        return !onsets.empty() && std::all_of(onsets.begin(), onsets.end(), [&onsets](int onset) {
            return SameLength(onset, onsets.front());
        });
    };
    for (std::size_t i = 0; i + 1 < count; ++i)
        search.placed[i] = oneTime(i) && oneTime(i + 1);
    search.steps.assign(count, 0);
    search.chosen.assign(count, 0);
    Follow(search, 0, m_events.front().onset);
    if (search.visits > kMostReadings || search.tied || search.best.empty())
        return changes;
    for (std::size_t i = 0; i < count; ++i) {
        const int steps = search.best[i];
        if (steps > 0)
            changes.push_back(Change(SBarChange::kDuration, int(i), m_events[i].code - steps, m_events[i].dots));
    }
    return changes;
}

void CShortVoiceFit::Follow(SSearch& search, std::size_t i, int onset) const
{
    if (++search.visits > kMostReadings)
        return;
    const std::size_t count = m_events.size();
    if (i == count) {
        // Read longer alone, the voice's last note moves no note: nothing
        // on the page places it, and a note may as well have been lost
        // before it; only a beam running on over it across the barline
        // tells that the engraver left it open over a longer note.
        const bool movesANote = std::any_of(search.steps.begin(), search.steps.end() - 1, [](int s) { return s > 0; })
                                || m_events.back().beamRunsOn;
        const auto cost = std::make_pair(search.runs, search.changes);
        const auto best = std::make_pair(search.bestRuns, search.bestChanges);
        if (!SameLength(onset, search.target) || !movesANote || cost > best)
            return;
        search.tied = cost == best;
        search.bestRuns = search.runs;
        search.bestChanges = search.changes;
        search.best = search.steps;
        return;
    }
    // A stacked note starts with the notes over or under it; one that
    // stands with none of the references' notes, moved, starts with none
    // of them either (notes that sound together stand together).
    const std::vector<int>& stacked = search.stacked[i];
    const std::vector<int>& together = stacked.empty() ? search.referenceOnsets : stacked;
    const bool meets = std::any_of(together.begin(), together.end(), [onset](int other) { return SameLength(other, onset); });
    if (stacked.empty() ? meets && !SameLength(onset, m_events[i].onset) : !meets)
        return;
    if (!KeptInPlace(search, i, onset))
        return;
    for (std::size_t steps = 0; steps < search.lengths[i].size(); ++steps) {
        const int next = onset + search.lengths[i][steps];
        if (next > search.target + kTolerance)
            continue;
        search.steps[i] = int(steps);
        search.chosen[i] = search.lengths[i][steps];
        // A beam read over longer notes makes each of them look shorter
        // alike: a run of notes read longer by the same steps is one
        // change of reading, and the fewer runs the likelier.
        const int run = steps > 0 && (i == 0 || search.steps[i - 1] != int(steps)) ? 1 : 0;
        search.runs += run;
        search.changes += steps > 0 ? 1 : 0;
        if (SpacedAsRead(search, i))
            Follow(search, i + 1, next);
        search.changes -= steps > 0 ? 1 : 0;
        search.runs -= run;
    }
    search.steps[i] = 0;
}

bool CShortVoiceFit::SpacedAsRead(const SSearch& search, std::size_t i) const
{
    // An engraver gives a longer note at least the room of a shorter one:
    // wherever one of two notes is read longer, its length not placed by
    // the references, the longer of them stands no closer to the note
    // after it than the shorter, within a staff space.
    if (search.rooms[i] < 0)
        return true;
    const int slack = m_system.spacing;
    const auto doubted = [&search](std::size_t k) { return search.steps[k] > 0 && !search.placed[k]; };
    for (std::size_t j = 0; j < i; ++j) {
        if (search.rooms[j] < 0 || (!doubted(i) && !doubted(j)))
            continue;
        const int length = search.chosen[i];
        const int other = search.chosen[j];
        if ((other < length && search.rooms[j] > search.rooms[i] + slack)
            || (other > length && search.rooms[j] < search.rooms[i] - slack))
            return false;
    }
    return true;
}

bool CShortVoiceFit::KeptInPlace(const SSearch& search, std::size_t i, int onset) const
{
    // Read longer, the notes before a note that stands with none of the
    // references' notes may move it towards the time their notes to either
    // side give its place, never away from it (a note lost from the voice
    // is no reason to read the one before it longer).
    const double timed = search.timed[i];
    const int read = m_events[i].onset;
    return onset == read || std::isnan(timed) || std::abs(onset - timed) <= std::abs(read - timed);
}

std::vector<int> CShortVoiceFit::ReferenceOnsets() const
{
    std::vector<int> onsets;
    for (int staff : m_references) {
        for (const SBarVoice& voice : m_system.columns[std::size_t(m_column)].staves[std::size_t(staff)].voices) {
            for (const SBarEvent& other : voice.events) {
                if (other.x >= 0 && !other.wholeBarRest)
                    onsets.push_back(other.onset);
            }
        }
    }
    return onsets;
}

double CShortVoiceFit::TimedOnset(const SBarEvent& event) const
{
    if (event.x < 0)
        return NAN;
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
        return NAN;
    return left->onset + double(right->onset - left->onset) * (event.x - left->x) / (right->x - left->x);
}

} // namespace ov
