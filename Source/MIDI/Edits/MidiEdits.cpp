// CMidi: model-wide edits: processing changed measures, styles, the
// division, sorting, splitting by channel and new instruments.

#include "MIDI/Model/Midi.h"

#include "MIDI/Instruments/InstrumentOutput.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "Score/Operations/Midi/MidiInstrumentOperations.h"
#include "Score/Operations/OperationRecorder.h"

#include <algorithm>

namespace ov {

namespace {

// The General MIDI percussion channel (channel 10, numbered from 0).
constexpr int kDrumChannel = 9;

} // namespace

void CMidi::UpdateChanged(bool noteGroups)
{
    for (const std::unique_ptr<CMidiPart>& part : m_parts)
        part->ProcessChangedMeasures(noteGroups);
}

void CMidi::AddStyle(const std::shared_ptr<CMidiStyle>& style)
{
    // The model's own list and every part share the one style object through the shared pointer;
    // it isn't copied here.
    m_styles.AddStyle(style);
    for (const std::unique_ptr<CMidiPart>& part : m_parts)
        part->AddStyle(style);
}

void CMidi::RemoveStyle(int kind)
{
    // The style is removed by kind from the model's list and from each part, mirroring AddStyle,
    // so the two levels stay in step.
    m_styles.RemoveStyle(kind);
    for (const std::unique_ptr<CMidiPart>& part : m_parts)
        part->RemoveStyle(kind);
}

void CMidi::ReapplyStyles()
{
    // Only the parts are asked; the model's own style list is neither read nor changed.
    for (const std::unique_ptr<CMidiPart>& part : m_parts)
        part->ReapplyStyles();
}

// Changes the ticks per quarter note through the recorder. Without a score, systems are first
// added where the new division would make the existing ones too short. This must come before the
// division changes, because the end ticks are still read under the old one. An unchanged division
// records nothing.
void CMidi::ChangeDivision(COperationRecorder& recorder, int division)
{
    if (division == m_division)
        return;
    if (GetScore() == nullptr) {
        // The parts keep covering their present ends under the new division.
        for (const std::unique_ptr<CMidiPart>& part : m_parts) {
            // Counts the ticks left over once every system has its new length. Four systems of
            // 1920 ticks end at 7680; at half the division they cover 4 x 960 = 3840, so 3840 stay
            // uncovered. A larger division makes this negative and adds nothing.
            long long uncovered = part->GetEndTick();
            LONG lastLength = 0;
            for (CMidiSystem* system = part->GetFirstSystem(); system != nullptr; system = system->GetNext()) {
                lastLength = system->GetLengthAtDivision(division);
                uncovered -= lastLength;
            }
            // Each new system is counted with the last system's new length: 3840 uncovered at 960
            // each adds four. A part without systems keeps lastLength at 0, which skips the loop
            // instead of letting it run forever.
            while (uncovered > 0 && lastLength > 0) {
                // The end tick is read again on each pass, so the next system goes after the one
                // just added. A refused system ends the loop for this part only.
                if (part->GetOrCreateSystemAtRecorded(recorder, part->GetEndTick(), false) == nullptr)
                    break;
                uncovered -= lastLength;
            }
        }
    }
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpMidiDivisionChg>(*this, division); },
        [&] { ApplyDivision(division); });
}

void CMidi::ApplyDivision(int division)
{
    // The old value is kept because the parts need both divisions to convert, and m_division
    // already holds the new one when they are called.
    const int old = m_division;
    m_division = division;
    for (const std::unique_ptr<CMidiPart>& part : m_parts)
        part->ApplyDivision(old, division);
}

void CMidi::SortEvents(int which)
{
    for (const std::unique_ptr<CMidiPart>& part : m_parts)
        part->SortEvents(which);
}

void CMidi::SplitTracksByChannel(bool split)
{
    // Splitting happens once per model. Both flags are set after the parts are done, whatever the
    // value of split, so a later call returns here.
    if (m_bChannelsSplit)
        return;
    for (const std::unique_ptr<CMidiPart>& part : m_parts)
        part->SplitByChannel(split);
    m_bChannelsSplit = true;
    m_bFirstTrackApart = true;
}

bool CMidi::UpdateChannelAllocation()
{
    CMidiInstrumentList* list = GetInstrumentList();
    return list != nullptr && list->UpdateAllocation();
}

CMidiInstrument* CMidi::CreateInstrument()
{
    CMidiInstrumentList* list = GetInstrumentList();
    return list != nullptr ? list->CreateInstrument() : nullptr;
}

SMidiInstrumentValues CMidi::GetChannelInstrumentValues(int channel)
{
    // Without an enabled device the instrument starts on the Mapper's slot,
    // where the General MIDI drum channel is the drum channel.
    const IInstrumentOutput* output = GetInstrumentOutput();
    const int device = output != nullptr ? output->GetFirstEnabledDevice() : -1;
    SMidiInstrumentValues values;
    values.program = 0;
    values.device = std::max(device, 0);
    values.channel = channel;
    // The test uses the raw device, not the one raised to 0. Without an output the device is -1,
    // so output is never dereferenced when null. Channel 9 then gives device 0 with percussion on,
    // and channel 3 gives it off.
    values.percussion = device >= 0 ? output->IsDrumChannel(device, channel) : channel == kDrumChannel;
    values.locked = true;
    return values;
}

// Returns the new instrument's id, or 0 when there is no instrument list to create it in. The
// values come from GetChannelInstrumentValues, so both methods agree on a channel's defaults.
DWORD CMidi::CreateChannelInstrument(int channel)
{
    CMidiInstrument* instrument = CreateInstrument();
    if (instrument == nullptr)
        return 0;
    const SMidiInstrumentValues values = GetChannelInstrumentValues(channel);
    instrument->SetProgram(static_cast<BYTE>(values.program));
    instrument->SetOwnTransposition(0);
    instrument->SetDevice(static_cast<DWORD>(values.device));
    instrument->SetChannel(static_cast<BYTE>(values.channel));
    instrument->SetPercussion(values.percussion);
    instrument->SetLocked(values.locked);
    return static_cast<DWORD>(instrument->GetId());
}

} // namespace ov
