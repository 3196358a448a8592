#include "MIDI/NativeSounds/Vst/VstInterface.h"

namespace ov {

std::intptr_t VstProbeCallback(vst::Effect* /*effect*/, std::int32_t opcode, std::int32_t /*index*/,
                               std::intptr_t /*value*/, void* /*ptr*/, float /*opt*/)
{
    return opcode == vst::kHostVersion ? vst::kHostVersionNumber : 0;
}

} // namespace ov
