// CMidiQuantizer: runs of notes in tuplet rhythm, which the quantizing
// passes leave off the straight grid when asked to.

#include "MIDI/Conversion/MidiQuantizer.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Model/MidiMeasure.h"

namespace ov {

namespace {

// The last note-on of the measure before the time, none when there is none.
const CMidiNote* LastNoteBefore(const CMidiMeasure& measure, LONG time)
{
    // The last match in list order wins, so this gives the nearest earlier note only while the
    // events are in time order. Continuing tie pieces count too.
    const CMidiNote* last = nullptr;
    for (const CMidiTrackEvent* event : measure.GetEvents()) {
        const auto* note = dynamic_cast<const CMidiNote*>(event);
        if (note != nullptr && note->GetStatus() == CMidiTrackEvent::kNoteOn && note->GetTime() < time)
            last = note;
    }
    return last;
}

// The time of the first note-on of the measure at or after the time, else
// the measure's length.
LONG FirstNoteTimeFrom(const CMidiMeasure& measure, long long time)
{
    // Stops at the first match, so it also relies on the events being in time order.
    for (const CMidiTrackEvent* event : measure.GetEvents()) {
        const auto* note = dynamic_cast<const CMidiNote*>(event);
        if (note != nullptr && note->GetStatus() == CMidiTrackEvent::kNoteOn && note->GetTime() >= time)
            return note->GetTime();
    }
    return measure.GetLength();
}

} // namespace

std::size_t CMidiQuantizer::NextGridNote(const std::vector<CMidiNote*>& candidates, std::size_t from, LONG grid) const
{
    while (from < candidates.size() && !IsOnGrid(candidates[from]->GetTiedDuration(0), grid))
        ++from;
    return from;
}

std::vector<CMidiQuantizer::STupletGroup> CMidiQuantizer::FindTupletGroups(CMidiMeasure& measure, int normal,
                                                                           int actual, LONG grid) const
{
    std::vector<STupletGroup> groups;
    if (grid < 1 || normal < 1 || actual < 1)
        return groups;
    // Grid 240 at 2 to 3 gives 160. The product is taken in 64 bits, and the division drops the
    // fraction, so grid 1 gives 0 and no groups.
    const auto tupletGrid = static_cast<LONG>(static_cast<long long>(grid) * normal / actual);
    if (tupletGrid < 1)
        return groups;
    // The first pieces of the notes whose whole length fits the tuplet grid.
    std::vector<CMidiNote*> notes;
    for (CMidiTrackEvent* event : measure.GetEvents()) {
        auto* note = dynamic_cast<CMidiNote*>(event);
        if (note != nullptr && note->GetStatus() == CMidiTrackEvent::kNoteOn && note->GetPrevTie() == nullptr)
            notes.push_back(note);
    }
    std::vector<CMidiNote*> candidates;
    for (std::size_t at = NextGridNote(notes, 0, tupletGrid); at < notes.size();
         at = NextGridNote(notes, at + 1, tupletGrid))
        candidates.push_back(notes[at]);

    std::size_t next = 0;
    // Each call takes at least one candidate, even when its run fails, so the loop ends.
    while (next < candidates.size()) {
        STupletGroup group = FindTupletGroup(measure, candidates, next, grid, tupletGrid);
        if (group.HasRatio() && !group.GetNotes().empty()) {
            // The run only marks success with a fixed ratio; the ratio the caller asked for
            // replaces it here.
            group.normal = normal;
            group.actual = actual;
            groups.push_back(std::move(group));
        }
    }
    return groups;
}

// Adds up rounded notes and rests until the sum fills whole grid cells. With grid 240, tuplet grid
// 160 and a small positive tolerance, notes of 160 at 0, 160 and 320 give sums of 160, 320 and
// 480; 480 is two cells, so the run ends there. Every early return leaves the ratio at (0, 0),
// which makes the caller drop the run.
CMidiQuantizer::STupletGroup CMidiQuantizer::FindTupletGroup(const CMidiMeasure& measure,
                                                            const std::vector<CMidiNote*>& candidates,
                                                            std::size_t& next, LONG grid, LONG tupletGrid) const
{
    STupletGroup group;
    if (next >= candidates.size())
        return group;
    // Both bounds are strict: tolerance 1 accepts only 0, tolerance 10 accepts -9 to 9.
    auto nearZero = [this](long long value) { return -m_tolerance < value && value < m_tolerance; };
    CMidiNote* first = candidates[next++];
    long long start = first->GetTime();
    long long length = RoundByMode(first->GetTiedDuration(0), tupletGrid);
    group.entries.push_back({ first, static_cast<LONG>(length) });

    // A run has to begin on the straight grid, so a first note off it needs a rest before it. A
    // note at 160 with nothing earlier gets a rest of 160: the start becomes 0 and the length 320.
    // A gap that does not fit the tuplet grid ends the attempt with only this note used up.
    if (!IsOnGrid(first->GetTime(), grid)) {
        const CMidiNote* before = LastNoteBefore(measure, first->GetTime());
        const long long gap = before != nullptr
            ? static_cast<long long>(first->GetTime()) - before->GetTime() - before->GetDuration()
            : first->GetTime();
        if (gap < 1 || !IsOnGrid(static_cast<LONG>(gap), tupletGrid) || nearZero(gap))
            return group;
        const LONG rest = RoundByMode(static_cast<LONG>(gap), tupletGrid);
        // Rounding down can turn a short gap into 0, and then no rest is entered.
        if (rest > 0) {
            start -= rest;
            group.entries.insert(group.entries.begin(), SEntry{ nullptr, rest });
            length += rest;
        }
    }
    auto filled = [&] {
        // Two entries are required because a single note of 480 lies on both the 160 and the 240
        // grid and would otherwise stop the loop at once.
        return IsOnGrid(static_cast<LONG>(length), grid) && group.entries.size() >= 2;
    };
    while (!filled() && next < candidates.size()) {
        CMidiNote* following = candidates[next];
        const long long gap = following->GetTime() - (start + length);
        if (!nearZero(gap)) {
            const LONG rest = RoundByMode(static_cast<LONG>(gap), tupletGrid);
            group.entries.push_back({ nullptr, rest });
            length += rest;
            // The rest alone completed the cell, so the following note is not taken and next stays
            // on it; it opens the next run.
            if (filled())
                break;
        }
        const LONG noteLength = RoundByMode(following->GetTiedDuration(0), tupletGrid);
        group.entries.push_back({ following, noteLength });
        length += noteLength;
        ++next;
    }
    if (!IsOnGrid(static_cast<LONG>(length), grid)) {
        // Tries to close the run with a rest up to the next note-on, candidate or not, or to the
        // end of the measure. Notes at 0 and 160 in a measure of 480 reach 320, and a rest of 160
        // completes two cells.
        const LONG rest = RoundByMode(static_cast<LONG>(FirstNoteTimeFrom(measure, start + length) - (start + length)),
                                      tupletGrid);
        if (rest < 1)
            return group;
        group.entries.push_back({ nullptr, rest });
        length += rest;
    }
    if (IsOnGrid(static_cast<LONG>(length), grid)) {
        group.normal = 2;
        group.actual = 3;
    }
    return group;
}

} // namespace ov
