/*
 * Turns a pair of adjacent notes into a measured alternation. Apply checks the pair and works out
 * the step; if anything does not fit, it deletes the generated notes, otherwise Alternate shortens
 * the first note, has the generator make the copies between and moves the second note to the end.
 * Finish is called on the generator after the last copy. The second note's onward tie is detached
 * before the move and relinked last.
 */
#include "MIDI/NoteGroups/MidiAltTremolo.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/NoteGroups/MidiNoteGenerator.h"
#include "Score/Spans/Beams/LongTremoloChunkData.h"

#include <algorithm>
#include <cmath>

namespace ov {

namespace {

constexpr int kStrokeBits = 0x1F;

} // namespace

double CMidiAltTremolo::GetTremoloStep(int strokes, int division)
{
    // The step may be fractional: a division of 480 with 3 strokes gives 480 / 8 = 60 ticks, a
    // division of 100 gives 12.5.
    return std::ldexp(static_cast<double>(division), -(strokes & kStrokeBits));
}

void CMidiAltTremolo::Apply(CMidiMeasure& measure)
{
    const auto* tremolo = GetScorePartner<CLongTremoloChunkData>();
    const std::vector<CMidiTrackEvent*>& members = GetMembers();
    auto* first = members.size() == 2 ? dynamic_cast<CMidiNote*>(members.front()) : nullptr;
    auto* second = members.size() == 2 ? dynamic_cast<CMidiNote*>(members.back()) : nullptr;
    // Only the first note's measure looks: the second's, applied after it,
    // would find the first note already cut short.
    if (tremolo != nullptr && first != nullptr && first->GetMeasure() != &measure)
        return;
    const CMidi* model = first != nullptr ? first->GetMidi() : nullptr;
    // Without a model or tremolo data the step stays 0 and fails the test for at least one tick
    // below, which deletes the generated notes.
    const double step = model != nullptr && tremolo != nullptr
                            ? GetTremoloStep(tremolo->GetStrokes(), model->GetDivision())
                            : 0.0;
    // A step below a tick would make endless notes; one longer than either
    // note would carry the notes out of their own time (and measure).
    if (first == nullptr || second == nullptr || first->GetNextTie() != nullptr || second->GetPrevTie() != nullptr
        || !IsMidiNoteContinuation(first, second) || step < 1.0 || step > first->GetDuration()
        || step > second->GetDuration()) {
        GetAddedNotes().DeleteAll(true);
        return;
    }
    CMidiNoteGenerator generator(*this, GetAddedNotes());
    Alternate(generator, *first, *second, step);
    generator.Finish();
}

void CMidiAltTremolo::Alternate(CMidiNoteGenerator& generator, CMidiNote& first, CMidiNote& second, double step)
{
    CMidiTrack* track = second.GetTrack();
    if (track == nullptr)
        return;
    // Two thirds of the step, rounded: a step of 60 gives 40 ticks, and the smallest step of 1
    // still gives 1.
    const auto length = static_cast<LONG>(step - step / 3.0 + 0.5);
    const long long start = first.GetAbsoluteTime();
    const long long secondStart = second.GetAbsoluteTime();
    const long long secondEnd = secondStart + second.GetDuration();
    // One step before the common end, where the second note's own slot begins. With two notes of
    // 240 ticks from 0 and a step of 60 this is 420: copies are made at 60 to 360, second and
    // first in turn, and the second note itself sounds at 420.
    const double end = static_cast<double>(start + first.GetDuration() + second.GetDuration()) - step;
    const LONG secondTime = second.GetSecondTime();
    const LONG secondDuration = second.GetSecondDuration();
    CMidiNote* tied = DetachNextTie(second);
    SetPerformedDuration(first, length);

    CMidiNote* previous = &first;
    bool copySecond = true;
    double at = static_cast<double>(start);
    for (;;) {
        at += step;
        if (at >= end)
            break;
        // Rounding happens per note while the running position stays fractional, so rounding
        // errors do not add up over the span.
        CMidiNote* made = generator.Generate(copySecond ? second : first, static_cast<LONG>(at + 0.5), length);
        // After a failed copy the second note moves to the slot that stayed empty, as far as its
        // own time allows.
        if (made == nullptr)
            break;
        previous->SetNextPiece(made);
        previous = made;
        copySecond = !copySecond;
    }
    // The second note takes the last slot, inside its own time so that it
    // stays in its measure.
    const long long slot = std::clamp(static_cast<long long>(at + 0.5), secondStart, secondEnd - 1);
    track->MoveNoteTo(second, static_cast<LONG>(slot), static_cast<LONG>(std::min<long long>(length, secondEnd - slot)));
    second.SetSecondTime(secondTime);
    second.SetSecondDuration(secondDuration);
    // When the pair has room for no copy, the first note is not linked to the second here.
    if (previous != &first)
        previous->SetNextPiece(&second);
    RelinkPiece(second, tied);
}

// A tremolo missing one of its two notes cannot go on, so its copies go whatever the base removal
// returned.
bool CMidiAltTremolo::RemoveEvent(CMidiTrackEvent& event)
{
    CMidiNormalNoteAddingGroup::RemoveEvent(event);
    GetAddedNotes().DeleteAll(true);
    return true;
}

void CMidiAltTremolo::OnMeasureChanged(CMidiMeasure* /*measure*/)
{
    // The changed measure may be the second note's, where Apply returns early, so marking that one
    // alone would not be enough.
    MarkMeasuresChanged();
}

} // namespace ov
