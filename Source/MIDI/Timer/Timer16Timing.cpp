#include "MIDI/Timer/Timer16Engine.h"

#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

void Timer16TimingCode(DWORD, DWORD)
{
    NotImplementedWarn("MidiMessage16: the engine clock's codes", __FILE__, __LINE__);
}

} // namespace ov
