#pragma once

// IMidiModelPlayback: the program's playback as a MIDI model sees it: the
// playback controller with each model's transport. The controller installs
// itself in the process-wide slot for its lifetime; while the slot is empty
// no model plays, and a model asked to play reports that playback is not
// there. Every structural change of a model first stops that model's own
// playback through it. GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CMidi;
class CMidiInstrument;
class CMidiTrack;
class CMidiTrackEvent;

class IMidiModelPlayback {
public:
    // Makes the model's transport current (stopping another) and starts it;
    // with scrub in scrub mode.
    virtual void Play(CMidi& model, bool scrub) = 0;
    // Makes the model's transport current without starting it.
    virtual void ActivateTransport(CMidi& model) = 0;
    // Stops the controller when it plays the model's transport.
    virtual void Stop(CMidi& model) = 0;
    // Stop, then the transport's position goes back to its reset place.
    virtual void StopPlayback(CMidi& model) = 0;
    // StopPlayback, then damper pedal off to every instrument.
    virtual void Rewind(CMidi& model) = 0;
    // The model goes: its transport forgets it, and the controller a
    // preview note of it.
    virtual void DetachTransport(CMidi& model) = 0;
    virtual bool IsPlaying(const CMidi& model) const = 0;
    virtual bool IsPaused(const CMidi& model) const = 0;
    virtual bool IsScrubbing(const CMidi& model) const = 0;
    virtual bool HasTransport(const CMidi& model) const = 0;
    // The transport's play position in model ticks.
    virtual int GetTransportPosition(const CMidi& model) const = 0;
    // Moves the model's transport (made when missing) to the tick.
    virtual void Locate(CMidi& model, int tick) = 0;
    // While the model plays in scrub mode its transport sounds the
    // position of the tick; nothing otherwise.
    virtual void ScrubTo(CMidi& model, int tick) = 0;
    // The model's transport hears of a track that came or goes, and forgets
    // an event that leaves its measure.
    virtual void TrackInserted(CMidi& model, CMidiTrack& track) = 0;
    virtual void TrackRemoved(CMidi& model, CMidiTrack& track) = 0;
    virtual void ForgetEvent(CMidi& model, CMidiTrackEvent& event) = 0;
    // Sounds one note of the pitch for a time (model ticks) at once, on the
    // instrument (none: the first channel).
    virtual void PlayPreview(CMidi& model, int pitch, LONG duration, CMidiInstrument* instrument) = 0;
    // Sounds the pitch until StopHeldPreview or the next preview (a key of
    // the piano roll's keyboard held down); a short note where holding is
    // not offered.
    virtual void PlayHeldPreview(CMidi& model, int pitch, CMidiInstrument* instrument)
    {
        PlayPreview(model, pitch, kHeldPreviewTicks, instrument);
    }
    virtual void StopHeldPreview(CMidi& /*model*/) {}
    static constexpr LONG kHeldPreviewTicks = 2;

protected:
    ~IMidiModelPlayback() = default;
};

// The process-wide slot; none while no playback controller exists.
IMidiModelPlayback*& GetMidiModelPlayback();
// The slot's playback, made by the installed maker when the slot is
// empty; none in a process that installed no maker (no playback there).
IMidiModelPlayback* RequireMidiModelPlayback();
// The program installs the maker of its playback controller at start-up.
void SetMidiModelPlaybackMaker(IMidiModelPlayback* (*maker)());

} // namespace ov
