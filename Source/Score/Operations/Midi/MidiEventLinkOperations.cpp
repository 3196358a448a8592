// The MIDI event value operations that link events to instruments.

#include "Score/Operations/Midi/MidiValueOperations.h"

#include "Score/Operations/Midi/MidiPath.h"

namespace ov {

namespace {

// The id when the list holds it, else 0 (none).
DWORD MidiListedInstrument(IMidiEditModel& model, DWORD id)
{
    SMidiInstrumentValues values;
    // Id 0 skips the lookup. The values are fetched only to learn whether the id is listed and are
    // then dropped.
    return id != 0 && model.GetInstrument(id, values) ? id : 0;
}

// The channel of the event's instrument; kNoChannel without one.
int MidiEventChannel(IMidiEditModel& model, IMidiPathObject& event)
{
    SMidiInstrumentValues values;
    // The mask keeps the low byte, so a stored channel of 261 reads as 5.
    return model.GetInstrument(model.GetEventInstrument(event), values) ? values.channel & 0xFF
                                                                        : COpMidiEventChanChg::kNoChannel;
}

} // namespace

COpMidiEventChanChg::COpMidiEventChanChg(IMidiEditModel& model, IMidiPathObject& event, int channel)
    : COpMidiEventBase(model, event), m_channel(channel & 0xFF), m_oldChannel(MidiEventChannel(model, event))
{
}

// Takes the channels unmasked, so that kNoChannel from an event without an instrument reaches the
// inverse intact.
COpMidiEventChanChg::COpMidiEventChanChg(int channel, int oldChannel) : m_channel(channel), m_oldChannel(oldChannel)
{
}

std::unique_ptr<CAtomOperation> COpMidiEventChanChg::CreateAtomInverse() const
{
    return Inverse(new COpMidiEventChanChg(m_oldChannel, m_channel));
}

// Links the event by channel rather than by instrument id, so the instrument is chosen at the time
// of applying.
bool COpMidiEventChanChg::Apply()
{
    IMidiPathObject* event = ResolveEvent();
    if (event == nullptr)
        return false;
    IMidiEditModel& model = *GetMidiModel();
    // This is how undo returns an event to having no instrument: the old channel was recorded as
    // kNoChannel, and the link is set to 0.
    if (m_channel == kNoChannel) {
        model.SetEventInstrument(*event, 0);
        return true;
    }
    // An instrument already on the channel is reused, and one is created only when the lookup
    // gives 0. With nothing on channel 9, the first apply adds an instrument, and a later one for
    // channel 9 finds it. The inverse changes the event's link only and does not take the created
    // instrument out of the list.
    DWORD instrument = model.FindByChannel(m_channel);
    if (instrument == 0)
        instrument = model.CreateChannelInstrument(m_channel);
    model.SetEventInstrument(*event, instrument);
    return true;
}

COpMidiEventInstrChg::COpMidiEventInstrChg(IMidiEditModel& model, IMidiPathObject& event, DWORD instrumentId)
    : COpMidiEventBase(model, event), m_instrument(instrumentId), m_oldInstrument(model.GetEventInstrument(event))
{
}

COpMidiEventInstrChg::COpMidiEventInstrChg(DWORD instrumentId, DWORD oldInstrumentId)
    : m_instrument(instrumentId), m_oldInstrument(oldInstrumentId)
{
}

std::unique_ptr<CAtomOperation> COpMidiEventInstrChg::CreateAtomInverse() const
{
    return Inverse(new COpMidiEventInstrChg(m_oldInstrument, m_instrument));
}

bool COpMidiEventInstrChg::Apply()
{
    IMidiPathObject* event = ResolveEvent();
    if (event == nullptr)
        return false;
    // The id is checked now and not at construction, because the list can change between the two.
    // An id no longer listed links the event to no instrument, and the operation still succeeds.
    GetMidiModel()->SetEventInstrument(*event, MidiListedInstrument(*GetMidiModel(), m_instrument));
    return true;
}

COpMidiTextInstrChg::COpMidiTextInstrChg(IMidiEditModel& model, IMidiPathObject& event, DWORD instrumentId)
    : COpMidiEventBase(model, event), m_instrument(instrumentId), m_oldInstrument(model.GetTextInstrument(event))
{
}

// Works on the instrument that a text event names, which the model keeps apart from the instrument
// an event plays with; the old value is therefore read with GetTextInstrument.
COpMidiTextInstrChg::COpMidiTextInstrChg(DWORD instrumentId, DWORD oldInstrumentId)
    : m_instrument(instrumentId), m_oldInstrument(oldInstrumentId)
{
}

std::unique_ptr<CAtomOperation> COpMidiTextInstrChg::CreateAtomInverse() const
{
    return Inverse(new COpMidiTextInstrChg(m_oldInstrument, m_instrument));
}

bool COpMidiTextInstrChg::Apply()
{
    IMidiPathObject* event = ResolveEvent();
    if (event == nullptr)
        return false;
    // As with the playing instrument, an unlisted id is stored as 0 instead of failing the
    // operation.
    GetMidiModel()->SetTextInstrument(*event, MidiListedInstrument(*GetMidiModel(), m_instrument));
    return true;
}

} // namespace ov
