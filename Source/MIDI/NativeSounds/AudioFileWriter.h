#pragma once

// CAudioFileWriter: the base of the writers that capture a document's
// playback into an audio file for the MP3 export (the document is an
// IRenderedDocument, RenderedDocument.h). The export starts file
// rendering on a software device, takes its writer, calls StartPlayback,
// runs Render in a progress task and calls StopPlayback when the task was
// cancelled or failed. Render runs on the task's worker thread; the rest on
// the GUI thread.

namespace ov {

class IProgress;
class IRenderedDocument;

class CAudioFileWriter {
public:
    CAudioFileWriter() = default;
    virtual ~CAudioFileWriter() = default;

    CAudioFileWriter(const CAudioFileWriter&) = delete;
    CAudioFileWriter& operator=(const CAudioFileWriter&) = delete;

    // Plays the document for a writer fed in real time; false when it
    // cannot start.
    virtual bool StartPlayback(IRenderedDocument* document);
    // Stops the document's playback; true.
    virtual bool StopPlayback(IRenderedDocument* document);
    // Failing, it cancels the progress.
    virtual void Render(IProgress* progress) = 0;
};

} // namespace ov
