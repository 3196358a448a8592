#pragma once

// IOperationDocument: what the editing operations, the recorder and the undo
// history need of the score document (the shell's document implements it
// beside IScoreDocument): the score and the MIDI model that atoms change,
// the modified flag and the autosave tick. Recorders of models that no
// document owns (a load, a recognised page, a clipboard) have none.
//
// GUI thread, or the worker of a progress task while the GUI thread only
// runs the modal progress dialog.

namespace ov {

class CScore;
class IMidiEditModel;

class IOperationDocument {
public:
    // The score that score atoms work on, or none.
    virtual CScore* GetOperationScore() = 0;
    // The MIDI model that MIDI atoms resolve their paths in, or none.
    virtual IMidiEditModel* GetMidiEditModel() = 0;
    virtual void SetModifiedFlag(bool modified) = 0;
    // Counts one edit; every n-th edit writes a recovery copy when autosave
    // is switched on.
    virtual void AutosaveTick() = 0;

protected:
    ~IOperationDocument() = default;
};

} // namespace ov
