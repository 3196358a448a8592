#pragma once

// CMidiView: the interface every window that shows a document's MIDI
// performance carries (the scrolling views, the form views, the console's
// view proxy). Through it the rest of the MIDI views reach the model of
// the view's document, refresh the view and switch it between the notated
// values of the events (time mode 1, the default and the only mode that
// edits) and the values the performance rules played (time mode 0).
//
// Beside it live the operations all MIDI views share: snapping a tick to
// the model's grid, the event dialog with its delete button, the deletion
// of one event as an undoable step and the file settings dialog. The
// dialogs run through the document's dialog seam (IScoreDialogs).
//
// The class implementing the interface is a CView; the interface reaches
// it through GetMidiWindow. GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CDocument;
class CMidi;
class CMidiPart;
class CMidiTrack;
class CMidiTrackEvent;
class CObject;
class COperationRecorder;
class CView;
class CWnd;
class IScoreDialogs;

class CMidiView {
public:
    // Time modes: the performed and the notated values.
    static constexpr int kTimeModeActual = 0;
    static constexpr int kTimeModeNotated = 1;
    // "Delete midi event", "Chagne file settings".
    static constexpr UINT kDeleteEventName = 44182;
    static constexpr UINT kFileSettingsName = 44201;
    // A tempo in beats per minute is this over microseconds per quarter.
    static constexpr int kMicrosecondsPerMinute = 60000000;

    virtual ~CMidiView() = default;

    // The model of the view's document; none without a document or model.
    virtual CMidi* GetMidi() const;
    // Runs the view's own update handler with the arguments.
    virtual void Update(CView* sender, LPARAM hint, CObject* hintObject) = 0;
    virtual void SetTimeMode(int mode) { m_nTimeMode = mode; }

    int GetTimeMode() const { return m_nTimeMode; }
    // The view the interface belongs to.
    virtual CView* GetMidiWindow() const = 0;

    // The model's snap grid in ticks; 1 without a model.
    LONG GetSnapTicks() const;
    // The tick on the grid nearest to time (half a grid and less rounds
    // toward zero), or alternative when that lies strictly nearer; time
    // unchanged without a model.
    LONG SnapTime(LONG time, LONG alternative) const;
    // Whether the view's time mode may show and edit the event.
    bool CanEdit(const CMidiTrackEvent& event) const;
    // The event dialog with this view as parent; see EditMidiEvent.
    int EditEvent(CMidiTrackEvent& event, COperationRecorder* recorder, bool allowInstrumentChoice) const;
    // The file settings dialog for the part, its values applied as one
    // undoable step; the key goes to the track's measure when a track is
    // given, else to every measure of the part's first system.
    void EditFileSettings(CMidiPart* part, CMidiTrack* track) const;
    // Shows the part (a per-part view; none: the track's part, else the
    // model's first) and the track (a per-track view), then refreshes.
    void SetPartAndTrack(CMidiPart* part, CMidiTrack* track);

    // The event dialog on the event of the model, for MIDI views and for
    // windows that are not (the score view). Its answer: IDOK (the dialog
    // recorded its changes; a given recorder's transaction is ended),
    // IDCANCEL (a given recorder's transaction is cancelled) or the delete
    // button's result, after which the event is deleted as one step. The
    // document's views are refreshed after OK and a deletion.
    static int EditMidiEvent(CMidi& model, CMidiTrackEvent& event, CWnd* parent, COperationRecorder* recorder,
                             bool allowInstrumentChoice);
    // Deletes the event (when given) as one step "Delete midi event"; a
    // given recorder's open transaction is cancelled first, without one the
    // model's recorder is used (none: nothing happens).
    static void DeleteMidiEvent(CMidi& model, CMidiTrackEvent* event, COperationRecorder* recorder);
    // The dialogs of the model's document: its own seam when it has one,
    // else the program's.
    static IScoreDialogs& DialogsOf(const CMidi* model);
    // The dialogs of the view's document, else of its model's.
    IScoreDialogs& GetDialogs() const;
    // Every view of the model's document refreshes with hint 0.
    static void UpdateDocumentViews(CMidi& model);
    // Every view of the view's document (else of the model's) refreshes
    // with hint 0.
    void UpdateAllDocumentViews() const;

private:
    int m_nTimeMode = kTimeModeNotated;
};

} // namespace ov
