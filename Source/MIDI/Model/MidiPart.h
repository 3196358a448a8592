#pragma once

// CMidiPart: the counterpart of one score part (or one part of a MIDI
// file). It owns the part's timeline, a doubly linked list of CMidiSystem,
// and its tracks (track 0 the fixed track); every system holds one measure
// slot per track. It keeps the queue of measures whose events must be
// rebuilt after an edit of the notation and processes it, and converts
// between ticks and measure:beat:tick positions for the views.
//
// The implementation is split by concern: MidiPart.cpp (life, names),
// MidiPartTracks.cpp, MidiPartSystems.cpp, MidiPartTime.cpp (conversions),
// MidiPartQueue.cpp (changed measures), MidiPartChannels.cpp and
// MidiPartPlayOrder.cpp.
//
// Ownership: the model owns its parts. GUI thread.

#include "MIDI/MidiRangeSelectionObject.h"
#include "MIDI/MidiStylesGroup.h"

#include "Mac/MacMFC/Collections/String.h"

#include <deque>
#include <memory>
#include <unordered_set>
#include <vector>

namespace ov {

class CMidi;
class CMidiInstrument;
class CMidiMeasure;
class CMidiStyle;
class CMidiSystem;
class CMidiTrack;
class CMidiTrackEvent;
class COperationRecorder;
class CPart;
class CPlayOrder;

class CMidiPart : public CMidiRangeSelectionObject {
public:
    // Application setting: the time display of the MIDI views (1 plain
    // ticks, otherwise measure:beat:tick).
    static constexpr UINT kTimeFormatSetting = 1282;
    // How many systems a tick conversion or a range preparation appends at
    // most before it gives up.
    static constexpr int kMaxAppendedSystems = 100000;

    CMidiPart(CMidi& model, LONG id);
    // Destroys the tracks, then the systems.
    ~CMidiPart() override;

    CMidi& GetModel() const { return m_model; }
    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }
    int GetFirstTrackNumber() const { return m_firstTrackNumber; }
    void SetFirstTrackNumber(int number) { m_firstTrackNumber = number; }
    const CString& GetOwnName() const { return m_name; }
    void SetOwnName(const CString& name) { m_name = name; }
    // The linked score part, or none.
    CPart* GetScorePart() const;
    // The linked score part lays itself out again.
    void UpdateScorePart();
    // "Score Part %2u[: %s]", short "%u[: %s]": the index + 1 and the
    // score part's name, else the own name.
    CString GetCaption(bool shortForm) const;
    // The model's playback stops; every structural change starts with it.
    void StopModelPlayback();

    // ---- tracks (MidiPartTracks.cpp) ----
    // Every track and system goes; then one new fixed track.
    void Reset();
    bool InsertTrack(int index, std::unique_ptr<CMidiTrack> track);
    bool AppendTrack(std::unique_ptr<CMidiTrack> track);
    // Takes the track out; it is handed back unless destroy is set (none
    // for a track of another part).
    std::unique_ptr<CMidiTrack> RemoveTrack(CMidiTrack& track, bool destroy);
    int GetTrackCount(bool withoutFixed = false) const;
    // No range check.
    CMidiTrack* GetTrack(int index) const { return m_tracks[static_cast<std::size_t>(index)].get(); }
    CMidiTrack* GetFirstTrack() const;
    int GetTrackIndex(const CMidiTrack& track) const;
    CMidiTrack* FindTrackById(LONG id) const;
    // A part without a score part: any track but the fixed one; a score
    // part: never the drum track, another only while it has more than one
    // normal staff.
    bool CanRemoveTrack(const CMidiTrack& track) const;
    bool HasMarkedContent() const;
    // The automatic drum track, made when missing, refilled from the first
    // system; GetDrumTrackIfAny does not make it.
    CMidiTrack* GetDrumTrack();
    CMidiTrack* GetDrumTrackIfAny() const { return m_pDrumTrack; }
    // The drum track goes (deleted).
    void RemoveDrumTrack();
    // A track of the part becomes its automatic drum track again (undoing
    // the deletion of the drum track brings the track back as one).
    void AdoptDrumTrack(CMidiTrack& track);

    // ---- systems (MidiPartSystems.cpp) ----
    CMidiSystem* InsertSystem(LONG id, int index, bool withMeasures);
    CMidiSystem* AppendSystem(bool withMeasures);
    // Takes the system out of the list (the caller deletes it); with
    // removeMeasures every track's measure in it goes, otherwise only the
    // measures of a score part that no score measure stands behind.
    void RemoveSystem(CMidiSystem& system, bool removeMeasures);
    CMidiSystem* GetFirstSystem() const { return m_pFirstSystem; }
    CMidiSystem* GetLastSystem() const { return m_pLastSystem; }
    int GetSystemCount() const { return m_systemCount; }
    CMidiSystem* GetSystemAt(int n) const;
    CMidiSystem* FindSystemById(LONG id) const;
    int GetSystemIndex(const CMidiSystem& system) const;
    // The last system starting at or before the tick (strictly before with
    // strict); the first when the tick lies before it; none without systems.
    CMidiSystem* FindSystem(LONG tick, bool strict) const;
    // The same, searched from the hint.
    CMidiSystem* FindSystemNear(CMidiSystem* hint, LONG tick, bool strict) const;
    // The system holding the tick, systems with measures appended until one
    // does; none when that would take more than kMaxAppendedSystems (or the
    // last system has no length).
    CMidiSystem* GetOrCreateSystemAt(LONG tick, bool strict);
    // The same with the appended systems recorded.
    CMidiSystem* GetOrCreateSystemAtRecorded(COperationRecorder& recorder, LONG tick, bool strict);
    // The first system of a range of length ticks at the tick, systems
    // appended and multi-measure rests split so that the range starts on a
    // system of its own; none past the cap.
    CMidiSystem* PrepareRange(COperationRecorder& recorder, LONG tick, LONG length);
    LONG GetEndTick() const;
    // The 0-based number of the system's first measure; -1 for a system of
    // another part.
    int GetFirstMeasureNumber(const CMidiSystem& system) const;
    // The 1-based number of the last system's first measure; 0 without.
    int GetLastSystemMeasureNumber() const;
    // Every system's index and start tick from the first.
    void RenumberSystems(CMidiSystem* from);
    // The columns a playback walk follows (MidiPartPlayOrder.cpp): the
    // first run of columns holding a selected measure, each once; without
    // one the score part's play order. None without a score part.
    std::unique_ptr<CPlayOrder> BuildPlayOrder() const;

    // ---- conversions (MidiPartTime.cpp) ----
    void TickToMeasureBeat(LONG tick, LONG& measure, LONG& beat, LONG& tickInBeat) const;
    LONG MeasureBeatTickToTick(LONG measure, LONG beat, LONG tick) const;
    CString FormatTick(LONG tick) const;
    CString FormatPosition(LONG measure, LONG beat, LONG tick) const;
    // -1 when the text is no position.
    LONG ParseTick(const CString& text) const;

    // ---- the changed-measure queue (MidiPartQueue.cpp) ----
    void AddChangedMeasure(CMidiMeasure& measure);
    void ForgetChangedMeasure(CMidiMeasure& measure);
    void ProcessChangedMeasures(bool noteGroups);
    const std::vector<CMidiMeasure*>& GetChangedMeasures() const { return m_changed; }

    // ---- styles and model-wide edits ----
    const CMidiStylesGroup& GetStyles() const { return m_styles; }
    void AddStyle(const std::shared_ptr<CMidiStyle>& style);
    void RemoveStyle(int kind);
    void ReapplyStyles();
    void ApplyDivision(int oldDivision, int newDivision);
    void SortEvents(int which);

    // ---- channels (MidiPartChannels.cpp) ----
    // A MIDI file's first track hands its events to new tracks, one per
    // channel (split) or one for all.
    void SplitByChannel(bool split);
    void ReassignInstrumentsByChannel(COperationRecorder& recorder);
    CMidiInstrument* FindInstrumentForEvent(CMidiTrackEvent& event, int channel, DWORD device) const;

    // ---- range selection ----
    void MarkRange(LONG start, LONG end, DWORD channelMask) override;

protected:
    void ForEachChild(const std::function<void(CMidiRangeSelectionObject&)>& visit) override;

private:
    void DeleteAllSystems();
    void LinkSystemBefore(CMidiSystem& system, CMidiSystem* before);
    bool IsQueued(const CMidiMeasure& measure) const;
    void ClearChangedMeasures();
    // The system of the tick, appending through the recorder or directly.
    CMidiSystem* SystemAtOrAppend(COperationRecorder* recorder, LONG tick, bool strict);
    // A system after the given one (at the end for none), recorded.
    CMidiSystem* InsertSystemAfterRecorded(COperationRecorder& recorder, CMidiSystem* after);

    CMidi& m_model;
    CString m_name;
    CMidiSystem* m_pFirstSystem = nullptr;
    CMidiSystem* m_pLastSystem = nullptr;
    int m_systemCount = 0;
    std::vector<std::unique_ptr<CMidiTrack>> m_tracks;
    CMidiTrack* m_pDrumTrack = nullptr;
    int m_index = 0;
    int m_firstTrackNumber = 0;
    std::vector<CMidiMeasure*> m_changed;
    // The measures of m_changed, looked up without a walk over the queue.
    std::unordered_set<const CMidiMeasure*> m_queued;
    std::deque<CMidiMeasure*> m_pending;
    CMidiStylesGroup m_styles;
};

} // namespace ov
