#pragma once

// IScoreDocument: what the score model needs of the document that owns a
// score (the score document implements it): the object-id counter, the
// document's settings, its drum instrument, progress tasks, error messages
// and its first view's device context. A reader or score without a document (the score clipboard, a
// recognised page) holds none.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"
#include "Score/Progress.h"

#include <functional>

namespace ov {

class CDC;
class CMidiInstrumentList;
class IPropertiesOwner;

class IScoreDocument {
public:
    // The document's object-id counter: 0 for a new document; a new object
    // takes counter + 1 and leaves the counter at that value, so ids start at
    // 1. Only the GUI thread changes it (a load's task counts on a copy that
    // the load hands back when it succeeds).
    virtual LONG& GetIdCounter() = 0;

    // The document's settings owner (its option and value sets), or none.
    virtual IPropertiesOwner* GetPropertiesOwner() = 0;

    // The document's MIDI instruments, or none.
    virtual CMidiInstrumentList* GetInstrumentList() = 0;

    // Gives the document's percussion instrument (made on first use, named
    // "Percussion") the pan (controller 10) and volume (controller 7) values
    // stored with the score. Called by a load once it has succeeded.
    virtual void SetDrumInstrumentPanVolume(DWORD pan, DWORD volume) = 0;

    // Runs the task on a worker thread under the modal progress dialog with
    // the message, and answers once the task has ended: Cancelled when the
    // user cancelled, else whether the task answered true. Called on the GUI
    // thread.
    virtual ETaskResult RunProgressTask(const CString& message, const std::function<bool(IProgress&)>& task) = 0;

    // Shows the text of the string id in an error message box over the main
    // window, captioned with the application's name. GUI thread.
    virtual void ShowErrorMessage(UINT stringId) = 0;

    // Calls `use` with the device context of the document's first view, the
    // one a load measures the score's texts and lyrics with, and releases
    // it after; false, without a call, when there is no view or context.
    // GUI thread.
    virtual bool UseFirstViewContext(const std::function<void(CDC&)>& use) = 0;

protected:
    ~IScoreDocument() = default;
};

} // namespace ov
