/*
 * Scales the velocity and duration of marked MIDI notes by two factors. The calls nest from part
 * to track to measure, and the measure level does the arithmetic and passes the recorder to the
 * note setters. A false result from an inner level would stop the loops above it.
 */
#include "MIDI/Dialogs/MidiVelocityDurationDialog.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"

#include <algorithm>
#include <vector>

namespace ov {

namespace {

constexpr int kMaxVelocity = 127;

} // namespace

bool CMidiVelocityDurationDialog::ScaleMeasureNotes(COperationRecorder& recorder, CMidiMeasure& measure,
                                                    double velocityFactor, double durationFactor)
{
    if (velocityFactor == 1.0 && durationFactor == 1.0)
        return true;
    // Collected first: a longer duration may add pieces to the measures
    // that follow, never to this one's list while it is read.
    std::vector<CMidiNote*> notes;
    for (CMidiTrackEvent* event : measure.GetEvents()) {
        auto* note = dynamic_cast<CMidiNote*>(event);
        // Pieces with a previous tie are skipped, as the first piece stands for its whole chain
        // and would otherwise be scaled repeatedly.
        if (note != nullptr && note->GetStatus() == CMidiTrackEvent::kNoteOn && note->GetPrevTie() == nullptr &&
            !note->IsGenerated() && note->IsMarked())
            notes.push_back(note);
    }
    for (CMidiNote* note : notes) {
        if (velocityFactor != 1.0) {
            // Adding 0.5 before the cut rounds to nearest: 63 * 0.5 gives 32. A velocity of 100 at
            // 1.5 gives 150 and is clamped to 127.
            const int velocity = static_cast<int>(note->GetVelocity() * velocityFactor + 0.5);
            note->SetVelocity(recorder, std::clamp(velocity, 0, kMaxVelocity));
        }
        if (durationFactor != 1.0) {
            const auto duration = static_cast<LONG>(static_cast<double>(note->GetTiedDuration(0)) * durationFactor + 0.5);
            // One tick at a factor of 0.1 rounds to 0 and is raised to 1.
            note->SetTiedDuration(recorder, std::max<LONG>(1, duration));
        }
    }
    return true;
}

bool CMidiVelocityDurationDialog::ScaleTrackNotes(COperationRecorder& recorder, CMidiTrack& track,
                                                  double velocityFactor, double durationFactor)
{
    // Answers true so that ScalePartNotes goes on to the next track.
    if (!track.IsEditable())
        return true;
    for (CMidiMeasure* measure = track.GetFirstMeasure(); measure != nullptr; measure = measure->GetNext()) {
        if (!ScaleMeasureNotes(recorder, *measure, velocityFactor, durationFactor))
            return false;
    }
    return true;
}

bool CMidiVelocityDurationDialog::ScalePartNotes(COperationRecorder& recorder, CMidiPart& part,
                                                 double velocityFactor, double durationFactor)
{
    for (int index = 0; index < part.GetTrackCount(); ++index) {
        if (!ScaleTrackNotes(recorder, *part.GetTrack(index), velocityFactor, durationFactor))
            return false;
    }
    return true;
}

} // namespace ov
