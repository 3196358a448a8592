// The MIDI event chunk of each kind tag.

#include "Score/Chunks/MidiEvents/MidiChunk.h"

#include "Score/Chunks/MidiEvents/ChanPressureChunk.h"
#include "Score/Chunks/MidiEvents/ControlEvChunk.h"
#include "Score/Chunks/MidiEvents/KeyPressureChunk.h"
#include "Score/Chunks/MidiEvents/MetaEvChunk.h"
#include "Score/Chunks/MidiEvents/PitchBendChunk.h"
#include "Score/Chunks/MidiEvents/ProgramChangeChunk.h"
#include "Score/Chunks/MidiEvents/SysExEvChunk.h"
#include "Score/Format/ScoreKind.h"

namespace ov {

// Maps a kind tag to a newly allocated chunk, which the caller takes over. Only meta and
// system-exclusive chunks receive the sub-type; the other kinds ignore it. The new chunk has just
// its default block, so parameters must follow through ApplyParams or ReadBody. A new kind needs a
// case here, otherwise it yields null.
CMidiChunk* CreateMidiChunk(DWORD kind, DWORD id, int subType)
{
    switch (kind) {
    case MakeKind("chpr"):
        return new CChanPressureChunk(id);
    case MakeKind("kepr"):
        return new CKeyPressureChunk(id);
    case MakeKind("ctrl"):
        return new CControlEvChunk(id);
    case MakeKind("bend"):
        return new CPitchBendChunk(id);
    case MakeKind("pchg"):
        return new CProgramChangeChunk(id);
    case MakeKind("meta"):
        return new CMetaEvChunk(id, subType);
    case MakeKind("sysx"):
        return new CSysExEvChunk(id, subType);
    default:
        break;
    }
    return nullptr;
}

} // namespace ov
