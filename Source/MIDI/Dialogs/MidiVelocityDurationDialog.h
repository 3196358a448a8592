#pragma once

// CMidiVelocityDurationDialog: the scaling of note velocities and durations
// by two factors that the "Velocity and Duration" command of the MIDI views
// applies. Only the marked notes of editable tracks change: each tie chain
// once, through its first piece, its velocity rounded and kept within
// 0-127 and its whole tied duration rounded to at least one tick; notes a
// performance rule made are left alone. Every change goes through the
// caller's recorder inside its open transaction. GUI thread only.

namespace ov {

class CMidiMeasure;
class CMidiPart;
class CMidiTrack;
class COperationRecorder;

class CMidiVelocityDurationDialog {
public:
    // Each answers true when it ran; with both factors 1 nothing changes.
    static bool ScaleMeasureNotes(COperationRecorder& recorder, CMidiMeasure& measure, double velocityFactor,
                                  double durationFactor);
    // Every measure of the track; nothing for a track that is not editable.
    static bool ScaleTrackNotes(COperationRecorder& recorder, CMidiTrack& track, double velocityFactor,
                                double durationFactor);
    // Every track of the part, the fixed first track included.
    static bool ScalePartNotes(COperationRecorder& recorder, CMidiPart& part, double velocityFactor,
                               double durationFactor);
};

} // namespace ov
