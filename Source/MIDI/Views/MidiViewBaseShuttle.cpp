// CMidiViewBase: shuttle playback, which plays the model in scrub mode from
// where the left button went down in the grid and follows the mouse until
// the button comes up.

#include "MIDI/Views/MidiViewBase.h"

#include "Document/Orvella4DocSeams.h"
#include "MIDI/Model/Midi.h"

namespace ov {

void CMidiViewBase::StartShuttle(CPoint point)
{
    CMidi* model = GetMidi();
    // The jukebox owns the output while it plays a list.
    if (model == nullptr || GetDocTransport().IsJukeboxPlaying())
        return;
    if (!model->IsScrubbing()) {
        model->Rewind();
        model->Scrub();
    }
    model->Locate(ClientToModel(point).x);
    m_bShuttle = 1;
    SetCapture(this);
}

void CMidiViewBase::MoveShuttle(CPoint point)
{
    const CSize step = GetAutoScrollDelta(point);
    if (step.cx != 0 || step.cy != 0) {
        const CSize scroll = GetScrollPosition();
        ScrollToPosition(CPoint(scroll.cx + step.cx, scroll.cy + step.cy));
        UpdateWindow();
    }
    point.Offset(-step.cx, -step.cy);
    CMidi* model = GetMidi();
    if (model != nullptr && model->IsScrubbing())
        model->ScrubTo(ClientToModel(point).x);
}

void CMidiViewBase::EndShuttle()
{
    CMidi* model = GetMidi();
    // Rewinding stops the scrub; the transport stays where it was let go.
    if (model != nullptr && model->IsScrubbing()) {
        const int position = model->GetTransportPosition();
        model->Rewind();
        model->Locate(position);
    }
    m_bShuttle = 0;
}

} // namespace ov
