#pragma once

// The event dialog and the deletion of one event of a MIDI model, each
// applied as one undoable step, and the dialogs of the model's document.
// The MIDI views run them (CMidiView's calls of the same purpose), and so
// does the score's mirror when a score command opens a MIDI event. The
// dialogs are reached through the document's dialogs seam, else the
// program's. GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CMidi;
class CMidiTrackEvent;
class COperationRecorder;
class CWnd;
class IScoreDialogs;

// The dialogs of the model's document: its own seam when it has one, else
// the program's.
IScoreDialogs& GetMidiModelDialogs(const CMidi* model);

// The event dialog on the event of the model. Its answer: IDOK (the dialog
// recorded its changes; a given recorder's transaction is ended), IDCANCEL
// (a given recorder's transaction is cancelled) or the delete button's
// result, after which the event is deleted as one step. The document's
// views are refreshed after OK and a deletion.
int RunMidiEventDialog(CMidi& model, CMidiTrackEvent& event, CWnd* parent, COperationRecorder* recorder,
                       bool allowInstrumentChoice);

// Deletes the event (when given) as one step "Delete midi event"; a given
// recorder's open transaction is cancelled first, without one the model's
// recorder is used (none: nothing happens).
void DeleteMidiModelEvent(CMidi& model, CMidiTrackEvent* event, COperationRecorder* recorder);

// Every view of the model's document refreshes with hint 0.
void UpdateMidiModelViews(CMidi& model);

} // namespace ov
