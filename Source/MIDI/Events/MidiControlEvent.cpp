// CMidiControlEvent: values, the source link, messages, file bytes and
// controller names.

#include "MIDI/Events/MidiControlEvent.h"

#include "MIDI/Files/MidiByteBuffer.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "Score/Chunks/MidiEvents/ControlChange.h"

#include <algorithm>

namespace ov {

namespace {

constexpr UINT kControllerNameFirst = 20580;
constexpr int kControlLastData = 127;
constexpr int kControlWideMask = 0x3FFF;
constexpr int kControlDataMask = 0x7F;
constexpr int kControlFineStep = 128;
constexpr int kControlCoarseShift = 7;
constexpr int kControlLastFineController = 63;

} // namespace

CMidiControlEvent::CMidiControlEvent(LONG id) : CMidiEvent(id, kControlChange) {}

CMidiControlEvent::~CMidiControlEvent()
{
    SetSource(nullptr, -1);
}

// Controller 7 with 12805 (100 x 128 + 5) gives 100.
int CMidiControlEvent::GetCoarseValue() const
{
    if (HasFinePart())
        return m_value / kControlFineStep;
    if (m_controller <= kControlLastFineController)
        return m_value % kControlFineStep;
    return m_value;
}

// The mask depends on m_controller, so the number has to be stored before the value. For
// controller 64 a value of 200 becomes 72; for controller 7 it stays 200.
void CMidiControlEvent::StoreValue(int value)
{
    m_value = value & (HasFinePart() ? kControlWideMask : kControlDataMask);
}

void CMidiControlEvent::StoreCoarse(int value)
{
    m_value = (value & kControlDataMask) << kControlCoarseShift;
}

void CMidiControlEvent::StoreFine(int value)
{
    // The second modulo brings negative input into 0-127: -1 becomes 127, where a single % would
    // leave -1.
    const int fine = ((value % kControlFineStep) + kControlFineStep) % kControlFineStep;
    m_value = HasFinePart() ? (m_value / kControlFineStep) * kControlFineStep + fine : fine;
}

void CMidiControlEvent::SetSource(IControlChange* source, int index)
{
    // Stored before the early return, so giving the same source again with another index renumbers
    // the link without touching the source's list.
    m_index = source != nullptr ? index : -1;
    if (source == m_pSource)
        return;
    // The pointer changes first: the two lists call back, and a call that
    // finds the link as wanted stops there.
    IControlChange* old = m_pSource;
    m_pSource = source;
    if (old != nullptr)
        old->RemoveEvent(*this);
    if (source != nullptr)
        source->AddEvent(*this, index);
}

CString CMidiControlEvent::GetControllerName(int controller)
{
    CString name;
    name.LoadString(kControllerNameFirst + static_cast<UINT>(std::clamp(controller, 0, kControlLastData)));
    return name;
}

CMidiTrackEvent* CMidiControlEvent::Clone() const
{
    auto* copy = new CMidiControlEvent(GetId());
    copy->m_controller = m_controller;
    // Follows the controller on purpose: a new event has number -1, under which the mask would cut
    // a 14-bit value to 7 bits.
    copy->StoreValue(m_value);
    copy->SetTimes(GetTime(), GetSecondTime());
    copy->SetInstrument(GetInstrument());
    return copy;
}

int CMidiControlEvent::GetChannelOrVoice() const
{
    // The source wins over the instrument, so a linked event answers with a voice and not a
    // channel.
    if (m_pSource != nullptr)
        return m_pSource->GetMessageVoice(m_index);
    const CMidiInstrument* instrument = GetInstrument();
    return instrument != nullptr ? instrument->GetChannel() : -1;
}

DWORD CMidiControlEvent::GetMessage(int index) const
{
    int number = m_controller;
    int data = m_value;
    // Controller 7 with 12805 gives number 7, data 100 for index 1 and number 39, data 5 for index
    // 2. Controller 64 has no second message and gives 0 there.
    if (index == 1 && HasFinePart()) {
        data = m_value / kControlFineStep;
    } else if (index == 2 && HasFinePart()) {
        number = m_controller + kFirstSevenBitController;
        data = m_value % kControlFineStep;
    } else if (index != 1) {
        return 0;
    }
    return GetStatus(index) | (static_cast<DWORD>(number & kControlDataMask) << 8)
        | (static_cast<DWORD>(data & kControlDataMask) << 16);
}

bool CMidiControlEvent::WriteToFile(CMidiByteBuffer& buffer, int /*which*/) const
{
    const DWORD message = GetMessage(1);
    const CMidiInstrument* instrument = GetInstrument();
    // Muting acts on the written bytes alone; the stored value and GetMessage keep the real
    // volume.
    const bool silenced = m_controller == kVolumeController && instrument != nullptr && instrument->IsMuted();
    const BYTE bytes[3] = { static_cast<BYTE>(message & 0xFF), static_cast<BYTE>((message >> 8) & 0xFF),
                            static_cast<BYTE>(silenced ? 0 : (message >> 16) & 0xFF) };
    return buffer.Write(3, bytes);
}

bool CMidiControlEvent::ReadBody(CMidiByteBuffer& buffer)
{
    BYTE bytes[2] = {};
    if (!buffer.Read(2, bytes))
        return false;
    // The number is set first because HasFinePart reads it on the way to the value. Data byte 100
    // becomes 12800 for controller 7 and stays 100 for controller 64.
    m_controller = std::min<int>(bytes[0], kControlLastData);
    const int data = std::min<int>(bytes[1], kControlLastData);
    m_value = HasFinePart() ? data << kControlCoarseShift : data;
    return true;
}

} // namespace ov
