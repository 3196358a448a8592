#pragma once

// CMidiPerPartView: the interface of the MIDI views that show one part of
// the model (the overview, the controllers view, the piano roll through its
// base). Frames, dialogs and sibling panes reach the shown part through it,
// and it carries the edits of the part's marked events through the
// application's MIDI clipboard: copy, cut, delete, paste, paste special and
// the scaling of velocities and durations. Every edit is one undoable step
// of the model's recorder; a failed one is cancelled and leaves the model
// as it was. The implementing view keeps the part. GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CMidiPart;
class CMidiView;
class CWnd;

class CMidiPerPartView {
public:
    // "Cut" (also Delete), "Paste", "Change velocities/durations".
    static constexpr UINT kCutName = 44183;
    static constexpr UINT kPasteName = 44093;
    static constexpr UINT kScaleName = 44200;

    virtual ~CMidiPerPartView() = default;

    virtual CMidiPart* GetPart() const = 0;
    virtual void SetPart(CMidiPart* part) = 0;

    // Each answers false, changing nothing, without a part, a model, a
    // clipboard, something to copy or (paste) clipboard content.
    bool CopySelection();
    bool CutSelection();
    bool DeleteSelection();
    // The clipboard at the tick, once, from its own first track on.
    bool Paste(LONG time);
    // The Paste Special dialog preset with the tick and the track (clamped
    // to the part's last); true when it was cancelled or the paste worked.
    bool PasteSpecial(LONG time, int trackIndex, CWnd* parent);
    // The Velocity and Duration dialog on the marked notes of every
    // editable track; true when notes were scaled.
    bool ScaleVelocityDuration(CWnd* parent);
    // The clipboard's paste with the values, inside the caller's step.
    bool PasteWith(LONG time, int repetitions, int trackIndex, int mode, bool allToTrack, bool newTrack);

private:
    // The part when it has a model with a recorder.
    CMidiPart* EditablePart() const;
    // The view implementing the interface, or none.
    const CMidiView* AsView() const;
};

} // namespace ov
