#pragma once

// CAudioFileWriter: the base of the writers that capture a document's
// playback into an audio file for the MP3 export. The export starts file
// rendering on a software device, takes its writer, calls StartPlayback,
// runs Render in a progress task and calls StopPlayback when the task was
// cancelled or failed. Render runs on the task's worker thread; the rest on
// the GUI thread.

namespace ov {

class COrvella4Doc;
class CProgressInterface;

class CAudioFileWriter {
public:
    CAudioFileWriter() = default;
    virtual ~CAudioFileWriter() = default;

    CAudioFileWriter(const CAudioFileWriter&) = delete;
    CAudioFileWriter& operator=(const CAudioFileWriter&) = delete;

    // Plays the document for a writer fed in real time; false when it
    // cannot start.
    virtual bool StartPlayback(COrvella4Doc* document);
    // Stops the document's playback; true.
    virtual bool StopPlayback(COrvella4Doc* document);
    virtual void Render(CProgressInterface* progress) = 0;
};

} // namespace ov
