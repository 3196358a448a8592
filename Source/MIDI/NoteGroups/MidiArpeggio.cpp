/*
 * Rolls a chord by delaying the onsets of its notes one pitch after another. The chain of linked
 * arpeggio chunks is followed from the highest down to gather the notes of every group in it, and
 * those notes also decide which measures are reported and marked. Apply does its work only in the
 * group of the highest chunk: it checks that the notes start together, sorts them, derives the
 * step and moves each note while keeping its end.
 */
#include "MIDI/NoteGroups/MidiArpeggio.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Events/MidiOrder.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Chunks/ArpeggioChunk.h"

#include <algorithm>
#include <cmath>

namespace ov {

namespace {

constexpr int kDownwards = 1;

} // namespace

std::vector<const CMidiArpeggio*> CMidiArpeggio::GetChain() const
{
    CArpeggioChunk* arpeggio = GetScorePartner<CArpeggioChunk>();
    if (arpeggio == nullptr)
        return { this };
    std::vector<const CMidiArpeggio*> chain;
    // The limit ends the walk even if the links should form a ring. A chunk whose MIDI object is
    // not an arpeggio group is passed over but does not end the chain.
    int steps = arpeggio->GetChainLimit();
    for (const CArpeggioChunk* linked = arpeggio->GetHighest(); linked != nullptr && steps-- > 0;
         linked = linked->GetBelow()) {
        if (const auto* group = dynamic_cast<const CMidiArpeggio*>(linked->GetMidiObject()))
            chain.push_back(group);
    }
    return chain;
}

std::vector<CMidiNote*> CMidiArpeggio::GetChainNotes() const
{
    std::vector<CMidiNote*> notes;
    for (const CMidiArpeggio* group : GetChain()) {
        for (CMidiTrackEvent* member : group->GetMembers()) {
            if (auto* note = dynamic_cast<CMidiNote*>(member))
                notes.push_back(note);
        }
    }
    return notes;
}

std::vector<CMidiMeasure*> CMidiArpeggio::GetMeasures() const
{
    std::vector<CMidiMeasure*> measures;
    for (const CMidiNote* note : GetChainNotes()) {
        CMidiMeasure* measure = note->GetMeasure();
        // Notes of one chord often share a measure, so each measure is listed once and marked
        // once.
        if (measure != nullptr && std::find(measures.begin(), measures.end(), measure) == measures.end())
            measures.push_back(measure);
    }
    return measures;
}

void CMidiArpeggio::MarkMeasuresChanged()
{
    for (CMidiMeasure* measure : GetMeasures())
        measure->MarkChanged(false);
}

void CMidiArpeggio::OnMeasureChanged(CMidiMeasure* /*measure*/)
{
    // The group that rolls the chain may belong to another staff than the changed measure, so the
    // measures of the whole chain are marked.
    MarkMeasuresChanged();
}

void CMidiArpeggio::Apply(CMidiMeasure& /*measure*/)
{
    const CArpeggioChunk* arpeggio = GetScorePartner<CArpeggioChunk>();
    // Groups below the highest leave at once; otherwise each linked sign would roll the same notes
    // again.
    if (arpeggio == nullptr || arpeggio->GetAbove() != nullptr)
        return;
    std::vector<CMidiNote*> notes = GetChainNotes();
    if (notes.empty())
        return;
    const long long start = notes.front()->GetAbsoluteTime();
    long long end = static_cast<long long>(start) + notes.front()->GetDuration();
    bool together = true;
    for (const CMidiNote* note : notes) {
        together = together && note->GetAbsoluteTime() == start;
        // The earliest end of the notes limits the roll: with notes ending at 480 and 240 after a
        // common start at 0, the spread is asked for 240 ticks.
        end = std::min(end, static_cast<long long>(note->GetAbsoluteTime()) + note->GetDuration());
    }
    // A chord with a note held over from before is not rolled.
    if (!together || start >= end)
        return;
    const long long spread = arpeggio->GetRollTicks(static_cast<int>(end - start));
    std::stable_sort(notes.begin(), notes.end(), [](const CMidiNote* a, const CMidiNote* b) {
        return CompareArpeggioNotes(SMidiEventOrderValues::Of(*a), SMidiEventOrderValues::Of(*b));
    });
    if (arpeggio->GetType() == kDownwards)
        std::reverse(notes.begin(), notes.end());
    // Counts pitch changes between neighbours in the sorted order, so a doubled pitch shares one
    // onset: 60, 64, 64, 67 gives 3.
    int pitches = 1;
    for (std::size_t index = 1; index < notes.size(); ++index)
        pitches += notes[index]->GetPitch() != notes[index - 1]->GetPitch() ? 1 : 0;
    // With the same pitch at both ends, or no spread, there is nothing to stagger.
    if (notes.front()->GetPitch() == notes.back()->GetPitch() || spread <= 0)
        return;
    // The first pitch stays at the start, so the last begins one step short of the full spread: 90
    // ticks over 3 pitches gives onsets at 0, 30 and 60.
    const double step = static_cast<double>(spread) / pitches;
    double onset = static_cast<double>(start);
    int pitch = notes.front()->GetPitch();
    for (CMidiNote* note : notes) {
        if (note->GetPitch() != pitch)
            onset += step;
        pitch = note->GetPitch();
        CMidiTrack* track = note->GetTrack();
        // The onset has already advanced here, so a note left in place still takes up its pitch's
        // step in the roll.
        if (track == nullptr || note->GetPrevTie() != nullptr || !AppliesTo(*note))
            continue;
        const long long moved = std::llround(onset);
        // The end stays where it was: a note from 0 to 480 moved to 30 gets 450 ticks. One that
        // would keep no length is not moved.
        const long long length = static_cast<long long>(note->GetAbsoluteTime()) + note->GetDuration() - moved;
        if (length <= 0)
            continue;
        // The second time and duration are saved before the move and written back after it, so
        // they do not follow the performed onset.
        const LONG notatedTime = note->GetSecondTime();
        const LONG notatedLength = note->GetSecondDuration();
        CMidiNote* tied = note->GetNextTie();
        // The tie is taken off for the move and put back afterwards, so that MoveNoteTo sees the
        // note without its next piece.
        note->SetNextTie(nullptr);
        track->MoveNoteTo(*note, static_cast<LONG>(moved), static_cast<LONG>(length));
        note->SetNextTie(tied);
        note->SetSecondTime(notatedTime);
        note->SetSecondDuration(notatedLength);
    }
}

} // namespace ov
