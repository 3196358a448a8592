#pragma once

// The score document's seams to the playback subsystems its commands drive:
// the transport (play, pause, rewind, the jukebox and the recording state),
// the MIDI console and the conversion of a MIDI model into a new score
// document. Each has a process-wide implementation that works with what the
// program has. Tests install fakes (Set...: null puts the program's back).
// GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

#include <memory>
#include <vector>

namespace ov {

class CMidi;
class CMidiToScoreConverter;
class CMidiTrack;
class COrvella4Doc;

class IDocTransport {
public:
    // The recording modes of StartRecording.
    static constexpr int kRecordNormal = 0;
    static constexpr int kRecordStepTime = 2;

    virtual ~IDocTransport() = default;

    // The model's own transport calls.
    virtual void Play(CMidi& model);
    virtual void Pause(CMidi& model);
    virtual void Rewind(CMidi& model);
    virtual bool IsPlaying(const CMidi& model) const;
    virtual bool IsPaused(const CMidi& model) const;
    virtual void SetPosition(CMidi& model, int tick);
    // Whether the jukebox plays a list of files (then no document plays).
    virtual bool IsJukeboxPlaying() const;
    // Whether the application's active view is a MIDI view.
    virtual bool IsMidiViewActive() const;

    // ---- recording ----
    // Whether a view of the document is armed for recording (its record
    // targets).
    virtual bool IsRecordArmed(COrvella4Doc& document) const;
    virtual bool IsNewTrackRecording(COrvella4Doc& document) const;
    virtual bool IsStepTimeRecording() const;
    virtual void SetStepTimeRecording(bool on);
    // Clears the document's record targets and new-track recording.
    virtual void Disarm(COrvella4Doc& document);
    // The start position stored for the next recording, taken and cleared;
    // false when none is stored.
    virtual bool TakeStoredStart(int& tick);
    // The document's armed views' tracks: the record target's, then the
    // second target's.
    virtual std::vector<CMidiTrack*> GetRecordTracks(COrvella4Doc& document) const;
    // Hands the tracks to the transport's recorder, which records in the
    // mode; the program's transports keep no recorder, so nothing starts.
    virtual void StartRecording(CMidi& model, const std::vector<CMidiTrack*>& tracks, int mode);
    // The playback controller, made when missing.
    virtual void EnsureController();
    // The modeless Set Playback Range dialog pointed at the model (made and
    // shown when missing).
    virtual void ShowPlayRange(CMidi& model);

private:
    bool m_bStepTime = false;
};

class IDocMidiConsole {
public:
    // The console's dialog id.
    static constexpr UINT kDialogId = 20609;

    virtual ~IDocMidiConsole() = default;

    virtual bool Exists() const;
    // The console's option to follow the active document.
    virtual bool FollowsActiveDocument() const;
    // Whether the console's window is shown.
    virtual bool IsShown() const;
    // The model the console shows; none without a console.
    virtual CMidi* GetShownModel() const;
    virtual void Close();
    // Closes the console without the follow-up of a user's close: the
    // caller opens it again on another document.
    virtual void CloseWithoutFollowUp();
    virtual void PointAt(CMidi& model);
    // Made modeless for the model.
    virtual void Create(CMidi& model);
    virtual void Show();
    // The console hears a hint about the model.
    virtual void Notify(CMidi& model, int hint);
    // A console that shows the model goes without any follow-up (the
    // model's document is going).
    virtual void Discard(const CMidi& model);
};

// The values the MIDI To ENF dialog hands to the conversion.
struct SMidiConversionSettings {
    int voiceCount = 0;
    int measuresPerLine = 3;
};

class IDocMidiConversion {
public:
    IDocMidiConversion();
    virtual ~IDocMidiConversion();

    // The model's tracks are made ready for the converter (split by
    // channel when asked), unrecorded.
    virtual void PrepareTracks(CMidi& model, bool splitByChannel);
    // The converter is made with the model as its source and the settings;
    // false when there is none (then no new document is made).
    virtual bool BeginConversion(CMidi& model, const SMidiConversionSettings& settings);
    // File > New: the new score document converts the model while the
    // application's request flag 0x2 is set.
    virtual void NewDocument();
    // The converter goes.
    virtual void EndConversion();

private:
    // The current converter between BeginConversion and EndConversion.
    std::unique_ptr<CMidiToScoreConverter> m_pConverter;
};

IDocTransport& GetDocTransport();
void SetDocTransport(IDocTransport* transport);
IDocMidiConsole& GetDocMidiConsole();
void SetDocMidiConsole(IDocMidiConsole* console);
IDocMidiConversion& GetDocMidiConversion();
void SetDocMidiConversion(IDocMidiConversion* conversion);

} // namespace ov
