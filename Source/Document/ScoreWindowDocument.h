#pragma once

// IScoreWindowDocument: what the windows ask of the score document they
// show (the MIDI views and dialogs, the score's dialogs): its score and MIDI
// model, a MIDI view of a part's track, the transport and console commands
// of its menus, and its conversion of a MIDI model into a score. The score
// document implements it; a window finds it on the document of its view or
// of its model, so a document of another kind offers none. It stands on the
// windows' floor (scripts/check-includes), the document above it. GUI
// thread.

namespace ov {

class CMidi;
class CMidiPart;
class CMidiTrack;
class CScore;
class CView;

class IScoreWindowDocument {
public:
    // The document's score; none for a MIDI file not converted yet.
    virtual CScore* GetScore() const = 0;
    // Whether the document holds a score of its own (not a MIDI file alone).
    virtual bool OwnsScore() const = 0;
    // The document's MIDI model, or none before it has one.
    virtual CMidi* GetMidiModel() = 0;

    // A MIDI view of the kind (0 piano roll, 1 event list, 2 overview, 3
    // karaoke) in a new frame, showing the part and the track (none: the
    // track's part, else the first); none when no frame could be made.
    virtual CView* OpenMidiView(int kind, CMidiPart* part, CMidiTrack* track) = 0;

    // The commands of the document's menus.
    virtual void OnPlay() = 0;
    virtual void OnPlayPause() = 0;
    virtual void OnStop() = 0;
    virtual void OnRewind() = 0;
    virtual void OnDefaultTempo() = 0;
    // The console shows this model: closed; else pointed at it or made.
    virtual void OnPlaybackConsole() = 0;
    virtual void OnMidiToScore() = 0;

protected:
    ~IScoreWindowDocument() = default;
};

} // namespace ov
