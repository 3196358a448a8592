// CMidi as the operations' model (IMidiEditModel): the calls on the text
// events that later parts of the model provide. Each reports that it is not
// built yet and answers none.

#include "MIDI/Midi.h"

#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

CString CMidi::GetEventText(IMidiPathObject& /*event*/)
{
    NotImplementedWarn("CMidi::GetEventText: the meta events", __FILE__, __LINE__);
    return CString();
}

void CMidi::SetEventText(IMidiPathObject& /*event*/, const CString& /*text*/)
{
    NotImplementedWarn("CMidi::SetEventText: the meta events", __FILE__, __LINE__);
}

DWORD CMidi::GetTextInstrument(IMidiPathObject& /*event*/)
{
    NotImplementedWarn("CMidi::GetTextInstrument: the meta events", __FILE__, __LINE__);
    return 0;
}

void CMidi::SetTextInstrument(IMidiPathObject& /*event*/, DWORD /*instrumentId*/)
{
    NotImplementedWarn("CMidi::SetTextInstrument: the meta events", __FILE__, __LINE__);
}

} // namespace ov
