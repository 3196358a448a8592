// CMidiInstrumentList: automatic channel allocation, lookups that need it,
// and what the list sends before playback starts.

#include "MIDI/Instruments/MidiInstrumentList.h"

#include "MIDI/Instruments/InstrumentOutput.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Parts/Part.h"
#include "Score/Staves/Staff.h"

#include <algorithm>
#include <map>

namespace ov {

namespace {

// Highest voice index and highest MIDI channel that GetInstrumentForTrack clamps its argument to.
constexpr int kListLastVoice = 3;
constexpr int kListLastChannel = 15;

// A staff without a part answers -1, so CompareInstruments places it ahead of a staff whose part
// has index 0.
int ListPartIndexOf(const CStaff& staff)
{
    const CPart* part = staff.GetPart();
    return part != nullptr ? part->GetIndex() : -1;
}

} // namespace

// Each key counts only when all earlier ones are equal: part 0, staff 1, voice 3 comes before part
// 1, staff 0, voice 0. Two instruments equal in every key compare false both ways, which
// std::stable_sort requires of its predicate.
bool CMidiInstrumentList::CompareInstruments(const CMidiInstrument& a, const CMidiInstrument& b)
{
    const CStaff* staffA = a.GetStaff();
    const CStaff* staffB = b.GetStaff();
    if ((staffA != nullptr) != (staffB != nullptr))
        return staffA != nullptr;
    // From here on both instruments have a staff or neither has, so testing staffA alone is
    // enough.
    if (staffA != nullptr) {
        const int partA = ListPartIndexOf(*staffA);
        const int partB = ListPartIndexOf(*staffB);
        if (partA != partB)
            return partA < partB;
        if (staffA->GetIndex() != staffB->GetIndex())
            return staffA->GetIndex() < staffB->GetIndex();
        return a.GetVoice() < b.GetVoice();
    }
    if (a.GetDevice() != b.GetDevice())
        return static_cast<int>(a.GetDevice()) < static_cast<int>(b.GetDevice());
    return a.GetChannel() < b.GetChannel();
}

// The order of the steps matters: registration is tested before the request flags are cleared, so
// a blocked call leaves the requests standing for a later one. The out parameter turns false only
// when the output itself refuses the allocation.
CMidiInstrumentList::EAllocation CMidiInstrumentList::EnsureAllocation(bool& allocated)
{
    allocated = true;
    if (m_pDocument == nullptr)
        return EAllocation::kNotNeeded;
    IInstrumentOutput* output = GetInstrumentOutput();
    // While playback or a preview holds channel slots, the assignments stay.
    if (output != nullptr
        && std::any_of(m_instruments.begin(), m_instruments.end(),
                       [output](const std::unique_ptr<CMidiInstrument>& instrument) {
                           return output->IsRegistered(*instrument);
                       }))
        return EAllocation::kBlocked;
    bool needed = false;
    // One allocation answers all requests together, so the loop runs to the end and clears every
    // flag even after the first request is found.
    for (const std::unique_ptr<CMidiInstrument>& instrument : m_instruments) {
        needed = needed || instrument->IsAllocationNeeded();
        instrument->SetAllocationNeeded(false);
    }
    if (!needed)
        return EAllocation::kNotNeeded;
    // This reorders the list itself, so an index kept across the call may name another instrument
    // afterwards. Instrument pointers stay good, because only the owning pointers move; ties keep
    // their former order.
    std::stable_sort(m_instruments.begin(), m_instruments.end(),
                     [](const std::unique_ptr<CMidiInstrument>& a, const std::unique_ptr<CMidiInstrument>& b) {
                         return CompareInstruments(*a, *b);
                     });
    // Without a model or an output the step still counts as done, and the caller sees the initial
    // true.
    CMidi* model = GetModel();
    if (model != nullptr && output != nullptr)
        allocated = output->Allocate(*model);
    return EAllocation::kDone;
}

bool CMidiInstrumentList::UpdateAllocation()
{
    bool allocated = true;
    return EnsureAllocation(allocated) != EAllocation::kBlocked && allocated;
}

// The result of the allocation step is ignored on purpose of the lookup: when allocation is
// blocked, the search runs on the channels as they stand. Only the channel is compared, not the
// device, so the first match in list order wins.
CMidiInstrument* CMidiInstrumentList::FindByChannel(int channel)
{
    bool allocated = true;
    EnsureAllocation(allocated);
    // Only the low byte takes part: 0x103 looks for channel 3.
    const BYTE wanted = static_cast<BYTE>(channel & 0xFF);
    for (const std::unique_ptr<CMidiInstrument>& instrument : m_instruments) {
        if (instrument->GetChannel() == wanted)
            return instrument.get();
    }
    return nullptr;
}

CMidiInstrument* CMidiInstrumentList::GetInstrumentForTrack(COperationRecorder& recorder, const CMidiTrack& track,
                                                            int voiceOrChannel, int program, bool drum)
{
    // For a staff track the number is a voice, so 7 becomes voice 3; for other tracks it is a
    // channel, so 20 becomes channel 15.
    if (CStaff* staff = track.GetStaff())
        return staff->GetVoiceInstrument(std::clamp(voiceOrChannel, 0, kListLastVoice));
    const int channel = std::clamp(voiceOrChannel, 0, kListLastChannel);
    if (CMidiInstrument* found = FindByChannel(channel))
        return found;
    // The lookup above works without a model, but an insertion needs one, so callers must expect
    // null here.
    CMidi* model = GetModel();
    if (model == nullptr)
        return nullptr;
    // Without an enabled device the instrument starts on the Mapper's slot;
    // the next allocation moves a locked instrument to an enabled one.
    const IInstrumentOutput* output = GetInstrumentOutput();
    // A negative answer from the output is raised to device 0.
    const int device = output != nullptr ? std::max(output->GetFirstEnabledDevice(), 0) : 0;
    CMidiInstrument* inserted = CMidiInstrument::Insert(recorder, *model, program, device, channel, drum, true);
    if (inserted != nullptr)
        inserted->SetTransposition(0);
    return inserted;
}

void CMidiInstrumentList::SustainOffAll()
{
    for (const std::unique_ptr<CMidiInstrument>& instrument : m_instruments)
        instrument->SustainOff();
}

void CMidiInstrumentList::LoadStateAt(LONG tick)
{
    // The last track in model order that uses an instrument speaks for it.
    std::map<const CMidiInstrument*, const CMidiTrack*> tracks;
    if (const CMidi* model = GetModel()) {
        // Later tracks overwrite earlier ones in the map: if the second and fifth tracks both use
        // an instrument, the fifth remains.
        for (const CMidiTrack* track = model->GetNextTrack(nullptr); track != nullptr;
             track = model->GetNextTrack(track)) {
            for (const auto& [instrument, uses] : track->GetEventUses()) {
                if (uses > 0)
                    tracks[instrument] = track;
            }
        }
    }
    for (const std::unique_ptr<CMidiInstrument>& instrument : m_instruments) {
        if (instrument->GetEventUses() <= 0)
            continue;
        // An instrument can count uses and yet have no track in the map, for example when there is
        // no model; the three loaders then receive a null track.
        const auto found = tracks.find(instrument.get());
        const CMidiTrack* track = found != tracks.end() ? found->second : nullptr;
        instrument->LoadPanFromTrack(track, tick);
        instrument->LoadVolumeFromTrack(track, tick);
        instrument->LoadProgramFromTrack(track, tick);
    }
}

// Instruments without event uses are skipped, so they send nothing to their channel.
void CMidiInstrumentList::SendAllSetups()
{
    for (const std::unique_ptr<CMidiInstrument>& instrument : m_instruments) {
        if (instrument->GetEventUses() > 0)
            instrument->SendSetup();
    }
}

} // namespace ov
