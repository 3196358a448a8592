// CMidi as the score's MIDI model (IMidiModel): the calls of the model
// level: the parts of the score, the drum part, device volumes, the tempo
// and the start ticks of measures.

#include "MIDI/Model/Midi.h"
#include "Score/Parts/DrumPattern.h"

#include "MIDI/Events/MidiControlEvent.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/ScoreMirror/MidiScoreBuild.h"
#include "Score/Chunks/MeasureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/Part.h"

namespace ov {

// First is the left volume and second the right; a device index out of range gives 0 for both.
void CMidi::GetDeviceVolume(int device, int& first, int& second) const
{
    first = GetDeviceVolumeLeft(device);
    second = GetDeviceVolumeRight(device);
}

void CMidi::SetDeviceVolume(int device, int first, int second)
{
    SetDeviceVolumeLeft(first, device);
    SetDeviceVolumeRight(second, device);
}

// Accepts only a part that belongs to this model and gives null for anything else, which the calls
// of the score use as their check. The const is cast away so that const and changing calls can
// share it.
CMidiPart* CMidi::GetMidiPart(const CMidiSyncObject& midiObject) const
{
    const auto* part = dynamic_cast<const CMidiPart*>(&midiObject);
    return part != nullptr && &part->GetModel() == this ? const_cast<CMidiPart*>(part) : nullptr;
}

// Moves a part already in the list, or takes in one that is not yet there. Since the part is
// removed first, index counts in the list without it.
void CMidi::InsertPart(CMidiSyncObject& midiPart, int index)
{
    CMidiPart* part = GetMidiPart(midiPart);
    if (part == nullptr)
        return;
    std::unique_ptr<CMidiPart> held = RemovePart(*part, false);
    // When the removal hands nothing back, no one in the model owns the part yet, and the raw
    // pointer is wrapped here. From then on the model owns it and the caller must not delete it.
    InsertPart(index, held != nullptr ? std::move(held) : std::unique_ptr<CMidiPart>(part));
}

void CMidi::RemovePart(CMidiSyncObject& midiPart)
{
    if (CMidiPart* part = GetMidiPart(midiPart))
        RemovePart(*part, true);
}

void CMidi::AddScorePart(CPart& scorePart)
{
    CreateMidiPart(scorePart, *this);
}

// Looks from the start of the drum track for the first event of the controller. On false, value
// keeps what the caller put in it.
bool CMidi::FindDrumTrackController(const CMidiSyncObject& midiPart, int controller, int& value) const
{
    const CMidiPart* part = GetMidiPart(midiPart);
    const CMidiTrack* track = part != nullptr ? part->GetDrumTrackIfAny() : nullptr;
    const auto* event = track != nullptr ? dynamic_cast<const CMidiControlEvent*>(
                                               track->FindNextEvent(nullptr, CMidiTrackEvent::kControlChange, controller))
                                         : nullptr;
    if (event == nullptr)
        return false;
    // Takes the upper seven bits of the stored value: 12863 >> 7 is 100, the same as for 12800.
    value = (event->GetValue() >> 7) & 0x7F;
    return true;
}

void CMidi::MoveDrumTrack(CMidiSyncObject* midiPart)
{
    // The drum track changed: its pattern files are read again here.
    const CScore* score = GetScore();
    // Asked even when midiPart is null, so the pattern files are read again in that case too.
    const bool playing = score != nullptr && DrumTrackHasNotes(*score, true);
    // A null part, a score without drum notes and a part of another model all end in null, which
    // removes every drum track.
    SetDrumPart(midiPart != nullptr && playing ? GetMidiPart(*midiPart) : nullptr);
}

// The 0 for a measure without a MIDI partner or system looks the same as a start at tick 0.
int CMidi::GetMeasureStartTick(const CMeasure& measure) const
{
    const auto* midiMeasure = dynamic_cast<const CMidiMeasure*>(measure.GetMidiObject());
    const CMidiSystem* system = midiMeasure != nullptr ? midiMeasure->GetSystem() : nullptr;
    return system != nullptr ? system->GetStartTick() : 0;
}

int CMidi::GetMeasureTick(const CMeasure& measure, int position) const
{
    const auto* midiMeasure = dynamic_cast<const CMidiMeasure*>(measure.GetMidiObject());
    const CMidiSystem* system = midiMeasure != nullptr ? midiMeasure->GetSystem() : nullptr;
    if (system == nullptr)
        return 0;
    // Scales the position to the system's length: half of kMeasureEnd in a system of 1920 ticks
    // gives 960, and kMeasureEnd itself gives the system's end. The product is formed in long long
    // because it can exceed an int, and the division drops any fraction of a tick.
    const long long share = static_cast<long long>(system->GetLength()) * position / CMeasureChunk::kMeasureEnd;
    return system->GetStartTick() + static_cast<int>(share);
}

} // namespace ov
