#pragma once

// The steps the per-part and per-track views share around the MIDI
// clipboard: finishing a cut, delete, paste or scaling inside its open
// transaction, and the paste mode of a Paste Special choice. GUI thread.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CMidi;
class CMidiClipboard;
class CMidiPart;
class CMidiTrack;
class CMidiView;
class COperationRecorder;
class IScoreDialogs;

namespace midi_view_steps {

// The application's clipboard, none before the application made it.
CMidiClipboard* Clipboard();
// Whether that clipboard holds something to paste.
bool ClipboardHasContent();
// Ends the open clipboard step: the clipboard has already rewritten the
// notation of the changed measures of a score-linked part or track, whose
// score part is laid out again; a part or track without notation (only
// it) takes the instruments of the program changes in force. Then the
// views of the view's document (else the model's) refresh.
void FinishClipboardStep(const CMidiView* view, CMidiPart& part, CMidiTrack* track, COperationRecorder& recorder);
// Ends the open scaling step the same way, the notation rewritten from the
// whole part or track; a failed scaling is cancelled. The views refresh in
// both cases.
void FinishScaleStep(const CMidiView* view, CMidiPart& part, CMidiTrack* track, COperationRecorder& recorder,
                     bool scaled);
// The dialogs of the view (the one implementing the interface), else of
// the model's document.
IScoreDialogs& DialogsFor(const CMidiView* view, const CMidi& model);
// The clipboard's paste mode for a Paste Special choice.
int PasteModeOf(int choice);

} // namespace midi_view_steps
} // namespace ov
