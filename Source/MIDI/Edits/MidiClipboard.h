#pragma once

// CMidiClipboard: the one clipboard of the MIDI views, made and owned by the
// application object. Copying builds a private MIDI model (no document, its
// own instrument list) with the picked events of one part's systems and
// tracks: one clipboard system per copied source system with its time
// signature, one clipboard track per copied source track behind a fixed
// first track. Pasting maps the clipboard's tracks and instruments onto a
// target part and inserts the events at a tick, once or repeatedly, mixing
// with (kind 0), replacing (kind 1) or pushing aside (kind 2) what is there.
//
// Cut, delete and paste run as one transaction ("Cut", "Paste") on the
// document's recorder. Notes of a part linked to a score part are edited
// through a local recorder without history over the document's id counter:
// the changed measures are then written back into the notation inside the
// same transaction, so that one undo takes back the MIDI edit and the
// notation together. The changed measures stay listed, sorted by system
// and, within a system, by descending track, until the next cut, delete
// or paste; they point into the target model and are read only while its
// structure is unchanged.
//
// The implementation is split: MidiClipboard.cpp (life, copying),
// MidiClipboardCut.cpp (transactions, deleting and clearing ranges),
// MidiClipboardPaste.cpp (mapping and pasting). GUI thread.

#include "Mac/MacMFC/WinTypes.h"

#include <map>
#include <memory>
#include <vector>

namespace ov {

class CMidi;
class CMidiInstrument;
class CMidiMeasure;
class CMidiNote;
class CMidiPart;
class CMidiSystem;
class CMidiTrack;
class CMidiTrackEvent;
class COperationRecorder;

class CMidiClipboard {
public:
    // The paste kinds.
    enum EPasteKind { kMix = 0, kReplace = 1, kInsert = 2 };
    // "Cut", "Paste"
    static constexpr UINT kCutName = 44183;
    static constexpr UINT kPasteName = 44093;

    CMidiClipboard();
    ~CMidiClipboard();

    CMidiClipboard(const CMidiClipboard&) = delete;
    CMidiClipboard& operator=(const CMidiClipboard&) = delete;

    // True without a model, a part or systems in its first part; the views
    // enable Paste when it is false.
    bool IsEmpty() const;

    // Copy the picked events; true when something was copied. On failure
    // the previous content stays.
    bool CopyPart(CMidiPart& part);
    bool CopyTrack(CMidiTrack& track);
    // Copy (whatever its answer), then delete the picked events in one
    // "Cut" transaction; false, the transaction cancelled, when the
    // deletion failed.
    bool CutPart(CMidiPart& part);
    bool CutTrack(CMidiTrack& track);
    // The same without copying.
    bool DeletePart(CMidiPart& part);
    bool DeleteTrack(CMidiTrack& track);
    // The plain Paste command passes (1, the view's tick, GetFirstTrackIndex(),
    // kMix, false, false). False, changing nothing, when the clipboard is
    // empty, the arguments are out of range or the target range cannot be
    // prepared.
    bool Paste(CMidiPart& target, int count, LONG position, int trackIndex, int kind, bool mergeTracks,
               bool newTracks);

    // ---- what the views and the tests read ----
    // The private model, none while empty.
    CMidi* GetModel() const { return m_pModel.get(); }
    // The index, in its source part, of the first copied track.
    int GetFirstTrackIndex() const { return m_firstTrackIndex; }
    // The earliest absolute time of a clipboard track's first event, and
    // the latest of a last event minus it (both 0 without events).
    LONG GetStart() const { return m_start; }
    LONG GetLength() const { return m_length; }
    const std::vector<CMidiMeasure*>& GetChangedMeasures() const { return m_changed; }

private:
    using TrackMap = std::map<const CMidiTrack*, CMidiTrack*>;
    using InstrumentMap = std::map<CMidiInstrument*, CMidiInstrument*>;

    // ---- copying (MidiClipboard.cpp) ----
    // A new model for the source part with its instruments in use cloned
    // (the instrument map source -> clone), named like the part and its
    // first track; the copied systems and tracks are filled in, the events
    // copied; the new model when it holds at least one event or, without
    // requireEvents, when it was built.
    std::unique_ptr<CMidi> BuildCopy(CMidiPart& source, CMidiSystem& first, CMidiSystem& last,
                                     const std::vector<CMidiTrack*>& tracks, bool requireEvents);
    // One clipboard system per source system from first to last, under its
    // id with its time signature and measure count, and a measure for each
    // clipboard track under the id of its source track's measure there.
    void CreateSystems(CMidiPart& clip, CMidiSystem& first, CMidiSystem& last);
    // Every picked event of the source tracks' measures of the range into
    // the clipboard track's measure of the same system; the count copied.
    int CopyTrackEvents(CMidiPart& clip, CMidiSystem& first, CMidiSystem& last);
    bool CopyEvent(const CMidiTrackEvent& event, CMidiMeasure& measure);
    void UpdateExtent();

    // ---- transactions and deleting (MidiClipboardCut.cpp) ----
    // The recorders of the part's model set and the transaction begun on
    // both; false without a document recorder.
    bool BeginEdit(CMidiPart& part, UINT nameId);
    // Success: the changed measures sorted, written back into the notation
    // of a score-linked part, both transactions ended. Failure: both
    // cancelled and the changed measures forgotten. The recorders are
    // cleared.
    void EndEdit(CMidiPart& part, bool success);
    bool DeleteSelectedEvents(CMidiTrack& track);
    // The picked events of every track (or of the track) go in a "Cut".
    bool DeleteRange(CMidiPart& part, CMidiTrack* track);
    // Clears the range [a, a + n] of the track's measures that overlap it.
    void CutTrackRange(LONG a, LONG n, CMidiTrack& track);
    void CutMeasureRange(LONG a, LONG n, CMidiMeasure& measure);
    void CutEvent(LONG a, LONG n, CMidiTrackEvent& event);
    // Moves what lies at or after a in the measures from the one holding
    // a + n back to the one holding a later by n.
    void InsertSpace(LONG a, LONG n, CMidiTrack& track);
    // A note through the note recorder (its tie chain first shortened to
    // this piece, so no piece is left behind), any other event through the
    // document recorder. False when the event is still in its measure.
    bool DeleteEvent(CMidiTrackEvent& event);
    void AddChanged(CMidiMeasure* measure);
    // The measures of every piece of the note join the changed measures.
    void AddNoteMeasures(const CMidiNote& note);

    // ---- pasting (MidiClipboardPaste.cpp) ----
    bool MapPasteTracks(CMidiPart& target, int trackIndex, bool mergeTracks, bool newTracks);
    bool PrepareTargetRange(CMidiPart& target, LONG position, LONG length, int kind);
    void MapPasteInstruments(CMidiPart& target);
    // The target instrument for a clipboard instrument: a staff voice of a
    // score's track, else the target's instrument of its channel, else a
    // new one (recorded).
    CMidiInstrument* FindTargetInstrument(CMidiPart& target, CMidiInstrument& instrument);
    void PasteOnce(LONG position);
    void PasteEvent(LONG offset, CMidiTrackEvent& event, CMidiMeasure& measure);
    // The target tracks the clipboard tracks map to, each once, in
    // clipboard order.
    std::vector<CMidiTrack*> MappedTargetTracks() const;

    std::unique_ptr<CMidi> m_pModel;
    InstrumentMap m_instrumentMap;
    TrackMap m_trackMap;
    int m_firstTrackIndex = 0;
    LONG m_start = 0;
    LONG m_length = 0;
    // Set only while a cut, delete or paste runs.
    COperationRecorder* m_pDocumentRecorder = nullptr;
    COperationRecorder* m_pNoteRecorder = nullptr;
    std::unique_ptr<COperationRecorder> m_pLocalRecorder;
    std::vector<CMidiMeasure*> m_changed;
};

// The application's MIDI clipboard for the MIDI views; none before the
// application object made it and after it went.
CMidiClipboard*& GetAppMidiClipboard();

} // namespace ov
