// CMidi as the score's MIDI model (IMidiModel): the groups that play a
// glissando and a two-note tremolo, made for the span that asks and linked
// with it.

#include "MIDI/Model/Midi.h"

#include "MIDI/NoteGroups/MidiAltTremolo.h"
#include "MIDI/NoteGroups/MidiGlissando.h"

#include <memory>

namespace ov {

CMidiSyncObject* CMidi::CreateGlissandoGroup(CScoreObject& glissando)
{
    return AdoptLinkedGroup(std::make_unique<CMidiGlissando>(-1), glissando);
}

CMidiSyncObject* CMidi::CreateAltTremoloGroup(CScoreObject& tremolo)
{
    return AdoptLinkedGroup(std::make_unique<CMidiAltTremolo>(-1), tremolo);
}

} // namespace ov
