#pragma once

// CAutosaveState: the autosave of one score document. The document writes a
// copy of its score into an autosave file of its own ("recover%04d.enf" in
// the autosave folder) every so many editing actions, every so many minutes,
// whichever comes first, or never, as the application options say. The file
// goes when the document does, so a file still there at the next start is
// what a run that ended abnormally left behind: start-up then offers to
// retrieve it.
//
// The autosave folder is private to the user: "Autosave" in the folder that
// TEMP names when that is a folder of the user, else in the user-data
// folder; made with mode 0700, and refused when it is a link or open to
// others. Only regular files named "recoverNNNN.enf" count as recovery
// files. A retrieved file stays until its document was saved, wrote its own
// autosave or was closed, so a second crash before then loses nothing; a
// file that cannot be read as a score is renamed "recoverNNNN.enf.bad" and
// not offered again. A document never touches a file it did not write: a
// new one takes a number whose file is not in the folder, and goes without
// removing any file but its own autosave and the retrieved file it keeps.
//
// Member of COrvella4Doc, which owns it. GUI thread only.

#include "Mac/MacMFC/Collections/String.h"

class QString;

namespace ov {

class COrvella4Doc;

class CAutosaveState {
public:
    // Takes the next file number after the application value 1537, going
    // round after 9999, that no document of this process has and whose file
    // is not in the folder, and stores it back; with all 10000 taken the
    // document has no autosave file.
    explicit CAutosaveState(COrvella4Doc& document);
    // Removes the autosave file the document wrote and a retrieved file it
    // still keeps.
    ~CAutosaveState();

    CAutosaveState(const CAutosaveState&) = delete;
    CAutosaveState& operator=(const CAutosaveState&) = delete;

    // The action tick (every push, undo and redo of a document with a
    // score): writes on every Nth tick under the action rules.
    void OnEdit();
    // The minute tick of a score view's timer: writes on every Nth tick
    // under the minute rules.
    void OnMinute();
    // Writes the whole score to the autosave file; the document's path,
    // title and modified flag stay. False, silently, when nothing was
    // written (the next tick tries again).
    bool Write();
    const CString& GetFileName() const { return m_strFileName; }

    // The document was opened from the recovery file: it keeps the file
    // until it no longer needs it.
    void KeepRetrievedFile(const CString& path);
    // The document's work is safe elsewhere (saved, or in its own autosave
    // file): the retrieved file goes.
    void ReleaseRetrievedFile();

    // ---- the autosave folder and recovery (process-wide) ----
    // The folder followed by "/", made when missing; empty when it cannot
    // be made or is not private to the user.
    static CString GetAutosaveFolder();
    // Whether a recovery file waits that this process has not retrieved and
    // that is no open document's own.
    static bool HasRecoveryFiles();
    // Offers the first waiting recovery file. The question is asked once per
    // process; Yes opens the file as a new, modified, untitled document
    // (through the application's File > New), No deletes it.
    static void OfferRecovery();
    // Runs the main frame's recovery offer later on the GUI thread.
    static void PostOfferRecovery();
    // The recovery file being opened: read by the new document's recovery
    // step.
    static const CString& GetRecoveryPath();
    // The recovery file could not be opened as a score: it is set aside
    // under the name with ".bad" appended.
    static void SetAsideRecoveryFile(const CString& path);

private:
    // Whether the name is the autosave file of a document of this process.
    static bool IsOwnFileName(const QString& name);
    // The first recovery file of the folder (ending in "/"), in name order,
    // that this process has not retrieved and that is no open document's
    // own; empty for none.
    static QString WaitingFile(const QString& folder);

    COrvella4Doc& m_document;
    int m_nEditCounter = 0;
    int m_nMinuteCounter = 0;
    int m_nFileNumber = 0;
    CString m_strFileName;
    CString m_strRetrievedFile;
    bool m_bWritten = false;
};

} // namespace ov
