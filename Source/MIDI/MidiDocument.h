#pragma once

// IMidiDocument: what a MIDI model needs of the document that owns it (the
// score document implements it): the object-id counter new MIDI objects
// take their ids from, the instrument list, the operation recorder and the
// MIDI views that hear about structural changes. A model without a document
// (the MIDI clipboard's) holds none. GUI thread.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CMidi;
class CMidiInstrumentList;
class CMidiRecordTargets;
class CObject;
class COperationRecorder;
class CView;
class IScoreDialogs;

class IMidiDocument {
public:
    // Hint codes the model sends to the MIDI views.
    enum EMidiViewHint : LPARAM {
        kHintTrackRemoving = 4,
        kHintTrackRemoved = 5,
        kHintTrackInserted = 6,
        kHintPartRemoving = 7,
        kHintPartRemoved = 8,
        kHintPartInserted = 9,
        kHintPositionReset = 13,
        kHintTrackInstruments = 19,
    };

    // The document's object-id counter (pre-incremented for each new id).
    virtual LONG& GetIdCounter() = 0;
    // The document's instruments, or none.
    virtual CMidiInstrumentList* GetInstrumentList() = 0;
    // The document's MIDI model, or none before it has one.
    virtual CMidi* GetMidiModel() = 0;
    // The document's operation recorder, or none.
    virtual COperationRecorder* GetRecorder() const = 0;
    // Passes the hint to every MIDI view of the document but the sender,
    // and to the MIDI console when it shows this document.
    virtual void UpdateMidiViews(CView* sender, LPARAM hint, CObject* hintObject) = 0;
    // The dialogs the document's MIDI views run; none: the program's.
    virtual IScoreDialogs* GetDialogSeam() { return nullptr; }
    // The views armed for recording into their tracks; none: the document
    // records nothing.
    virtual CMidiRecordTargets* GetRecordTargets() { return nullptr; }

protected:
    ~IMidiDocument() = default;
};

} // namespace ov
