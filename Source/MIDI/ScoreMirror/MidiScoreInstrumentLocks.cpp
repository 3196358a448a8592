// CMidi as the score's MIDI model (IMidiModel): the instrument a new note
// head takes for itself while the model's instruments are locked, and its
// release when the head goes again.

#include "MIDI/Model/Midi.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Chunks/Chunk.h"

#include <algorithm>
#include <memory>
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
    if (number == 0)
        return;
    const auto id = static_cast<LONG>(number);
    CMidiInstrumentList* list = GetInstrumentList();
    if (CMidiInstrument* listed = list != nullptr ? list->FindById(id) : nullptr) {
        listed->SetLocked(false);
        return;
    }
    // The score's voices may keep their instruments in the score
    // document's list: the tracks that play them know them too.
    for (const std::unique_ptr<CMidiPart>& part : m_parts) {
        for (int index = 0; index < part->GetTrackCount(); ++index) {
            for (const auto& [instrument, count] : part->GetTrack(index)->GetEventUses()) {
                if (instrument->GetId() == id) {
                    instrument->SetLocked(false);
                    return;
                }
            }
        }
    }
}

} // namespace ov
