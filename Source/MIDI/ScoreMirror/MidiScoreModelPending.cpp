// CMidi as the score's MIDI model (IMidiModel): the score page's
// program-change tool.

#include "MIDI/Model/Midi.h"

#include "MIDI/Edits/MidiEventDialogEdits.h"
#include "MIDI/Events/MidiProgramChange.h"
#include "MIDI/Events/MidiProgramChangeInsert.h"
#include "MIDI/Model/MidiTrack.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/Staves/Staff.h"

namespace ov {

bool CMidi::CreateProgramChange(COperationRecorder& recorder, CStaff& staff, int tick)
{
    auto* track = dynamic_cast<CMidiTrack*>(staff.GetMidiObject());
    if (track == nullptr)
        return false;
    // Everything joins the caller's transaction, which it ends on true and
    // cancels on false (taking a new event away): a new event's own level
    // closes into it.
    bool opened = false;
    CMidiProgramChange* change = FindOrInsertProgramChange(recorder, *track, 0, tick, opened);
    if (change == nullptr)
        return false;
    const int result = GetMidiModelDialogs(this).MidiEvent(AfxGetMainWnd(), *change, &recorder, true);
    if (opened)
        recorder.End();
    return result == IDOK;
}

} // namespace ov
