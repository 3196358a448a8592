// CMidi as the score's MIDI model (IMidiModel): the instrument a new note
// head takes for itself while the model's instruments are locked, and its
// release when the head goes again.

#include "MIDI/Midi.h"

#include "MIDI/MidiInstrument.h"
#include "MIDI/MidiInstrumentList.h"
#include "MIDI/MidiNote.h"
#include "MIDI/MidiTrack.h"
#include "Score/Chunks/Chunk.h"

#include <algorithm>
#include <vector>

namespace ov {

DWORD CMidi::LockNoteInstrument(CChunk& head)
{
    const CMidiNote* note = AsScoreMidiNote(head.GetMidiObject());
    const CMidiTrack* track = note != nullptr ? note->GetTrack() : nullptr;
    if (!m_bAllLocked || track == nullptr)
        return 0;
    // The track's instruments in the order of their numbers; every note
    // counts as an event use too.
    std::vector<CMidiInstrument*> instruments;
    for (const auto& [instrument, count] : track->GetEventUses())
        instruments.push_back(instrument);
    std::sort(instruments.begin(), instruments.end(),
              [](const CMidiInstrument* left, const CMidiInstrument* right) { return left->GetId() < right->GetId(); });
    for (CMidiInstrument* instrument : instruments) {
        if (!instrument->IsLocked()) {
            instrument->SetLocked(true);
            return static_cast<DWORD>(instrument->GetId());
        }
    }
    return 0;
}

void CMidi::UnlockInstrument(DWORD number)
{
    CMidiInstrumentList* list = GetInstrumentList();
    CMidiInstrument* instrument = list != nullptr && number != 0 ? list->FindById(static_cast<LONG>(number)) : nullptr;
    if (instrument != nullptr)
        instrument->SetLocked(false);
}

} // namespace ov
