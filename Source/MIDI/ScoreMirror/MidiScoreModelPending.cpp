// CMidi as the score's MIDI model (IMidiModel): the calls whose MIDI side
// comes with the MIDI event dialog. Each reports that it is not built yet
// and answers none.

#include "MIDI/Model/Midi.h"

#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

bool CMidi::CreateProgramChange(COperationRecorder& /*recorder*/, CStaff& /*staff*/, int /*tick*/)
{
    NotImplementedWarn("CMidi::CreateProgramChange: the MIDI event dialog", __FILE__, __LINE__);
    return false;
}

} // namespace ov
