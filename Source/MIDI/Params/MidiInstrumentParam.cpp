/*
 * Shows a program number and offers the programs by name in a list. Refresh takes the number from
 * the event, while CreateEditor reaches the names through the event's document model, whose
 * instrument list decides the name set.
 */
#include "MIDI/Params/MidiInstrumentParam.h"

#include "MIDI/Events/MidiProgramChange.h"
#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Params/MidiParamEditors.h"
#include "Score/Parts/InstrumentNames.h"

namespace ov {

CMidiInstrumentParam::CMidiInstrumentParam(int value, CMidiTrackEvent* event, int column, const CString& title)
    : CMidiNumericBoundParam(value, 0, CMidiProgramChange::kHighestProgram, event, column, title)
{
}

void CMidiInstrumentParam::Refresh()
{
    const CMidiTrackEvent* event = GetEvent();
    // Tested before the general channel case, so that a program change shows its own program and
    // not its instrument's.
    if (const auto* change = dynamic_cast<const CMidiProgramChange*>(event)) {
        Reset(change->GetProgram());
        return;
    }
    const CMidiInstrument* instrument = event != nullptr && event->IsChannelEvent() ? event->GetInstrument() : nullptr;
    // Without an event, a channel event or an instrument the saved value is kept.
    Reset(instrument != nullptr ? instrument->GetProgram() : GetSavedValue());
}

std::unique_ptr<CWnd> CMidiInstrumentParam::CreateEditor(const CRect& rect, CWnd* parent, UINT id)
{
    std::unique_ptr<CComboBox> list = CreateParamList(*this, rect, parent, id, false);
    if (list == nullptr)
        return nullptr;
    const CMidi* model = GetEvent() != nullptr ? GetEvent()->GetMidi() : nullptr;
    const CMidiInstrumentList* instruments = model != nullptr ? model->GetInstrumentList() : nullptr;
    // Without an event, a model or an instrument list the names come from set 0.
    const int nameSet = instruments != nullptr ? instruments->GetNameSet() : 0;
    for (int program = GetMinimum(); program <= GetMaximum(); ++program)
        list->AddString(GetInstrumentName(program, nameSet));
    // The selection comes last because its entry must already exist.
    list->SetCurSel(SelectionOfValue(GetValue()));
    return list;
}

} // namespace ov
