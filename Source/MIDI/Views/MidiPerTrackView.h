#pragma once

// CMidiPerTrackView: the interface of the MIDI views that show one track
// (the piano roll, the controllers view, the event list), with the same
// clipboard edits as the per-part views acting on the shown track's marked
// events; pastes go all to that track. The implementing view keeps the
// track. GUI thread only.

#include "MIDI/MidiRecordTargets.h"
#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CMidiTrack;
class CMidiView;
class CWnd;

class CMidiPerTrackView : public IMidiRecordTarget {
public:
    virtual ~CMidiPerTrackView() = default;

    CMidiTrack* GetTrack() const override = 0;
    virtual void SetTrack(CMidiTrack* track) = 0;
    // The track's marked events to the clipboard; false when nothing was
    // copied.
    virtual bool CopySelection();
    // The voice (0 to 3) new notes get.
    virtual int GetInsertVoice() const { return 0; }

    bool CutSelection();
    bool DeleteSelection();
    bool Paste(LONG time);
    // The track is fixed in the dialog: no new track, everything to it.
    bool PasteSpecial(LONG time, CWnd* parent);
    // Nothing for a track that is not editable (the automatic drum track).
    bool ScaleVelocityDuration(CWnd* parent);
    bool PasteWith(LONG time, int repetitions, int mode, bool newTrack);

private:
    // The track when it has a part and a model with a recorder.
    CMidiTrack* EditableTrack() const;
    // The view implementing the interface, or none.
    const CMidiView* AsView() const;
};

} // namespace ov
