#pragma once

// IJukeboxDocument: a file the jukebox has opened hidden: its play, pause
// and stop commands and its close. The score document implements it, and
// the program opens it (OpenJukeboxDocument, whose body is the score
// document's). GUI thread only.

namespace ov {

class CString;

class IJukeboxDocument {
public:
    virtual ~IJukeboxDocument() = default;

    virtual void OnPlay() = 0;
    virtual void OnPlayPause() = 0;
    virtual void OnStop() = 0;
    // Closes the document; deleting it is left to its owner.
    virtual void OnCloseDocument() = 0;
};

// The file opened quietly into a new hidden score document (long tasks run
// inline, the MIDI reader asks nothing), owned by the caller, which closes
// it before deleting it; none when it cannot be opened.
IJukeboxDocument* OpenJukeboxDocument(const CString& path);

} // namespace ov
