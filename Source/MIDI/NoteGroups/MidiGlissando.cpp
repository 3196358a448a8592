/*
 * Fills the time between two notes with the semitones that lie between them. Apply finds both
 * notes through the score partner and lets only the start note's measure build the slide, which
 * Slide then cuts into slices and chains behind the shortened start note. The slices are added
 * notes of the group, so they are deleted when the partner is missing or a member is removed.
 */
#include "MIDI/NoteGroups/MidiGlissando.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/NoteGroups/MidiGroupScore.h"
#include "MIDI/NoteGroups/MidiNoteGenerator.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Spans/GlissChunkData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ov {

namespace {

constexpr int kMaxVelocity = 127;

} // namespace

void CMidiGlissando::Apply(CMidiMeasure& measure)
{
    const auto* glissando = GetScorePartner<CGlissChunkData>();
    if (glissando == nullptr) {
        GetAddedNotes().DeleteAll(true);
        return;
    }
    const CNoteChunk* endHead = glissando->GetEndNote();
    CMidiNote* first = MidiNoteOf(glissando->GetStartNote());
    const CMidiNote* last = MidiNoteOf(endHead);
    // A call for another measure, such as the end note's, returns before a generator exists and so
    // leaves the slide alone.
    if (first != nullptr && last != nullptr && first->GetMeasure() != &measure)
        return;
    CMidiNoteGenerator generator(*this, GetAddedNotes());
    // A start note tied onward or an end note tied from before gets no slide, nor does a pair in
    // which the group does not play both notes.
    if (first != nullptr && last != nullptr && first->GetNextTie() == nullptr && last->GetPrevTie() == nullptr
        && AppliesTo(*first) && AppliesTo(*last))
        Slide(generator, *first, *last, endHead->GetGlissOut() != nullptr);
    generator.Finish();
}

void CMidiGlissando::Slide(CMidiNoteGenerator& generator, CMidiNote& first, const CMidiNote& last, bool endSlides)
{
    const int from = first.GetPitch();
    const int to = last.GetPitch();
    const int semitones = std::abs(to - from);
    const long long start = first.GetAbsoluteTime();
    long long end = last.GetAbsoluteTime();
    // Pitches a semitone apart have nothing between them.
    if (semitones <= 1 || end <= start)
        return;
    if (endSlides)
        end -= last.GetDuration() / 2;
    // An end note moved back to or before the start note leaves no time to
    // slide in.
    if (end <= start)
        return;
    // From pitch 60 at tick 0 to 64 at tick 480 the step is 120: the start note keeps 0 to 120,
    // then 61, 62 and 63 take 120 ticks each.
    const double step = static_cast<double>(end - start) / semitones;
    const double velocityStep = static_cast<double>(last.GetVelocity() - first.GetVelocity()) / semitones;
    const int direction = to > from ? 1 : -1;
    // Rounding up gives the start note at least one tick, even when there are more semitones than
    // ticks.
    const auto firstLength = static_cast<LONG>(std::ceil(step));
    SetPerformedDuration(first, firstLength);

    long long boundary = start + firstLength;
    double at = static_cast<double>(boundary) + step;
    double velocity = first.GetVelocity();
    CMidiNote* previous = &first;
    // The running position and velocity stay fractional and advance for skipped slices too, so
    // rounding errors do not add up. The velocity advances after each slice: from 80 to 100 over
    // four semitones the slices get 80, 85 and 90.
    for (int pitch = from + direction; pitch != to; pitch += direction, at += step, velocity += velocityStep) {
        const auto slot = static_cast<long long>(at + 0.5);
        // A slice that rounds to nothing is left out.
        if (slot == boundary)
            continue;
        CMidiNote* made =
            generator.Generate(first, static_cast<LONG>(boundary), static_cast<LONG>(slot - boundary));
        if (made == nullptr)
            break;
        // The pieces that carry a slice over a barline sound its pitch and
        // are the group's too.
        CMidiNote* piece = made;
        // The count limits the walk, so a tie chain that looped back on itself would still end.
        for (int count = 0; piece != nullptr && count < CMidiNote::kMaxChainLength; ++count) {
            piece->StorePitch(pitch);
            piece->SetGeneratingGroup(this);
            piece = piece->GetNextTie();
        }
        made->StoreVelocity(std::clamp(static_cast<int>(velocity + 0.5), 0, kMaxVelocity), true);
        previous->SetNextPiece(made);
        previous = made;
        boundary = slot;
    }
}

bool CMidiGlissando::RemoveEvent(CMidiTrackEvent& event)
{
    CMidiNormalNoteAddingGroup::RemoveEvent(event);
    // Removing any member clears the whole slide, and the result is true whatever the base call
    // returned.
    GetAddedNotes().DeleteAll(true);
    return true;
}

void CMidiGlissando::OnMeasureChanged(CMidiMeasure* /*measure*/)
{
    // The given measure is not used, since a change at the end note must also rebuild the start
    // note's measure, the only one in which Apply makes the slide.
    MarkMeasuresChanged();
}

LONG CMidiGlissando::GetStartTime() const
{
    const auto* glissando = GetScorePartner<CGlissChunkData>();
    const CMidiNote* first = glissando != nullptr ? MidiNoteOf(glissando->GetStartNote()) : nullptr;
    return first != nullptr ? first->GetAbsoluteTime() : 0;
}

} // namespace ov
