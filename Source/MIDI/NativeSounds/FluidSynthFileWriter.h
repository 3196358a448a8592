#pragma once

// CFluidSynthFileWriter: renders a document with the software synthesizer,
// not in real time: StartPlayback writes the document's MIDI performance to
// a temporary Standard MIDI File, and Render turns that file into a raw
// sample file (16-bit signed little-endian interleaved stereo at 44,100 Hz,
// no header) with the library's MIDI player and file renderer, using the
// first SoundFont of the list and the settings text of a synthesizer
// device. The temporary MIDI file goes with the writer.
//
// Threads: StartPlayback and the destructor on the GUI thread; Render on
// the progress task's worker thread, with library objects of its own.

#include "MIDI/NativeSounds/AudioFileWriter.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"

#include <chrono>
#include <memory>

namespace ov {

class CFluidSynthFilePlayer;

class CFluidSynthFileWriter final : public CAudioFileWriter {
public:
    CFluidSynthFileWriter(UINT settingsId, UINT soundfontsId, const CString& outputPath);
    // Removes the temporary MIDI file, also after a failed or cancelled
    // render.
    ~CFluidSynthFileWriter() override;

    // Saves the document's performance as a Standard MIDI File (format 0,
    // no questions, kept out of the recent files) under a new temporary
    // name: false without a document, without a temporary name or when the
    // file cannot be written.
    bool StartPlayback(IRenderedDocument* document) override;
    // Nothing to stop: the document never played; true.
    bool StopPlayback(IRenderedDocument* document) override;
    // RenderFile once StartPlayback wrote the MIDI file and with an output
    // path; otherwise nothing.
    void Render(IProgress* progress) override;

    // Takes a MIDI file written elsewhere as the one to render; the writer
    // removes it when it goes, like its own.
    void AdoptMidiFile(const CString& midiPath);
    const CString& GetMidiPath() const { return m_midiPath; }

    // The bundle for the MIDI file: the first SoundFont of the list (the
    // built-in FluidR3_GM.sf2 for an empty one) and the stored settings.
    std::unique_ptr<CFluidSynthFilePlayer> CreatePlayer() const;

    // How often the render looks at the progress and its cancel flag
    // (201 ms unless set); 0 looks after every block.
    void SetProgressInterval(std::chrono::milliseconds interval) { m_progressInterval = interval; }

private:
    // Renders block after block while the player plays; progress and
    // cancel are looked at every progress interval. A player that cannot
    // start cancels the progress.
    void RenderFile(IProgress* progress);
    void RemoveMidiFile();

    UINT m_settingsId;
    UINT m_soundfontsId;
    CString m_outputPath;
    CString m_midiPath;
    std::chrono::milliseconds m_progressInterval{201};
};

} // namespace ov
