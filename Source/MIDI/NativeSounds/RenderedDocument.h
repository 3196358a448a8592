#pragma once

// IRenderedDocument: what a file writer asks of the document whose
// performance it renders into an audio file: its MIDI model (how long the
// performance is), playing and stopping it (for a writer fed by the
// playback) and the performance as a Standard MIDI File of format 0 (for
// the synthesizer's writer, which renders that file). The score document
// implements it. GUI thread only.

#include "Mac/MacMFC/Collections/String.h"

namespace ov {

class CMidi;

class IRenderedDocument {
public:
    // None before the document has a model.
    virtual CMidi* GetMidiModel() = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    // Writes the performance at the path without asking the user anything;
    // false when it could not be written.
    virtual bool SaveMidiFile(const CString& path) = 0;

protected:
    ~IRenderedDocument() = default;
};

} // namespace ov
