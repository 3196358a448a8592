#pragma once

// CMidi: the root of one MIDI model. A score document owns one, built from
// and linked with its score; a document of a Standard MIDI File owns one
// without a score; the MIDI clipboard owns private ones without a document.
// The model holds its parts, the timing base (division and the tempo event
// at tick 0), the play range, the editors' snap and start tick, the output
// volumes of the devices, the master transposition and the styles of the
// whole performance; it answers the conversions between ticks,
// measure:beat:tick and milliseconds, and walks the tracks of all parts.
//
// It is the score's MIDI model (IMidiModel), the operations' (IMidiEditModel)
// and the mini console's (IMiniConsoleMidi).
//
// The implementation is split by concern: Midi.cpp (life, parts, walks),
// MidiScoreLink.cpp (score and document, tempo, drum part, volumes),
// MidiTime.cpp (conversions, play range, snap), MidiEdits.cpp (division,
// sorting, channels, styles), MidiPlaybackCalls.cpp (playback and the
// console), MidiScoreModel.cpp, MidiScoreGrid.cpp and MidiScoreNotes.cpp
// (the score's calls, which build and fill through MidiScoreBuild.h),
// MidiScoreGroups.cpp (the note groups the score asks for),
// MidiScoreTempoGroups.cpp (its accelerandos and fermatas),
// MidiScoreModelPending.cpp, MidiEditModel.cpp,
// MidiEditModelPending.cpp
// and MidiInstrumentCalls.cpp (the operations' calls).
//
// Ownership: the model owns its parts, its tempo event (when no measure
// holds it), its own instrument list and the note groups the score asked
// for; the document owns the model.
// GUI thread only.

#include "MIDI/MidiRangeSelectionObject.h"
#include "MIDI/MidiStylesGroup.h"
#include "QtKit/Console/MiniConsoleHost.h"
#include "Score/MidiModel.h"
#include "Score/Operations/Midi/MidiEditModel.h"

#include "Mac/MacMFC/Collections/String.h"

#include <array>
#include <memory>
#include <vector>

namespace ov {

class CMidiInstrument;
class CMidiInstrumentList;
class CMidiMeasure;
class CMidiNote;
class CMidiNoteGroup;
class CMidiPart;
class CMidiStyle;
class CMidiTempo;
class CMidiTrack;
class CMidiTrackEvent;
class CObject;
class IMidiDocument;

class CMidi : public CMidiRangeSelectionObject, public IMidiModel, public IMidiEditModel, public IMiniConsoleMidi {
public:
    static constexpr int kScoreDivision = 120;
    static constexpr int kDefaultTempo = 500000; // microseconds per quarter
    static constexpr int kMaxTransposition = 24;
    // The snap commands of the MIDI editors.
    static constexpr int kSnapNone = 22401;
    static constexpr int kSnapEighth = 22404;

    explicit CMidi(IMidiDocument* document = nullptr);
    // Playback forgets the model; the parts, the tempo event and the styles
    // go.
    ~CMidi() override;

    // Set while the destructor runs: events that go with the model leave
    // instruments and channel allocation alone.
    bool IsTearingDown() const { return m_bTearingDown; }

    // ---- parts and walks (Midi.cpp) ----
    // A part with a fresh id at the index, reset to its fixed track.
    CMidiPart* InsertNewPart(int index);
    // The model takes the part (at the end for an index past the list).
    bool InsertPart(int index, std::unique_ptr<CMidiPart> part);
    // Takes the part out; handed back unless destroy is set. None for a
    // part of another model.
    std::unique_ptr<CMidiPart> RemovePart(CMidiPart& part, bool destroy);
    void RemoveAllParts();
    int GetPartCount() const { return static_cast<int>(m_parts.size()); }
    // No range check.
    CMidiPart* GetPart(int index) const { return m_parts[static_cast<std::size_t>(index)].get(); }
    int GetPartIndex(const CMidiPart& part) const;
    CMidiPart* FindPartById(LONG id) const;
    CMidiPart* GetNextPart(const CMidiPart* part) const;
    CMidiPart* GetPrevPart(const CMidiPart* part) const;
    CMidiTrack* GetNextTrack(const CMidiTrack* track) const;
    CMidiTrack* GetPrevTrack(const CMidiTrack* track) const;
    CMidiTrack* GetFirstTrack() const;
    // The first track numbers of all parts as running totals.
    void RenumberTracks();
    // Hands the hint to the document's MIDI views (nothing without one).
    void NotifyViews(LPARAM hint, CObject* hintObject) const;

    // ---- the document and the score (MidiScoreLink.cpp) ----
    IMidiDocument* GetDocument() const { return m_pDocument; }
    CScore* GetScore() const;
    // The document's list, else the own one; none without either.
    CMidiInstrumentList* GetInstrumentList() const;
    void SetOwnInstrumentList(std::unique_ptr<CMidiInstrumentList> list);
    COperationRecorder* GetRecorder() const;
    LONG* GetIdCounter() const;
    // The document's counter pre-incremented; 0 without a document.
    LONG NewId();
    // Builds the whole model from the score (BuildMidiFromScore; none: only
    // unlinks); nothing when the model already stands for that score.
    void AttachScore(CScore* score);
    // A document's empty model: stopped, no parts, the tempo event, 120.
    void ResetForDocument(IMidiDocument* document);
    void RelayoutScore();
    // Makes the tempo event when missing and, with a score, puts it at tick
    // 0 of the first measure of track 0 of part 0.
    void EnsureTempoEvent();
    CMidiTempo* GetTempoEvent() const { return m_pTempo; }
    // The tempo event left its measure to be deleted.
    void ForgetTempoEvent() { m_pTempo = nullptr; }
    // The last tempo event strictly before the tick on track 0 of part 0.
    CMidiTrackEvent* GetTempoEventAt(LONG tick) const;
    // Microseconds per quarter of the tempo event (500000 without one).
    int GetTempo() const;
    // The automatic drum track goes to this part only (none: no part).
    void SetDrumPart(CMidiPart* part);
    int GetDeviceVolumeLeft(int device) const;
    int GetDeviceVolumeRight(int device) const;
    void SetDeviceVolumeLeft(int value, int device);
    void SetDeviceVolumeRight(int value, int device);
    bool AreAllInstrumentsLocked() const { return m_bAllLocked; }
    // Locks (unlocks) every instrument notes of any track use.
    void SetAllInstrumentsLocked(bool locked);

    // ---- time (MidiTime.cpp) ----
    int GetDivision() const override { return m_division; }
    // Direct (a MIDI file's division).
    void SetDivision(int division) { m_division = division; }
    // The Standard MIDI File format the model was read as or is written as
    // (0 one merged track, 1 parallel tracks); 1 for a new model.
    int GetFileFormat() const { return m_fileFormat; }
    void SetFileFormat(int format) { m_fileFormat = format; }
    LONG GetLength() const;
    int GetMeasureCount() const;
    void TickToMeasureBeat(LONG tick, LONG& measure, LONG& beat, LONG& tickInBeat) const;
    LONG MeasureBeatTickToTick(LONG measure, LONG beat, LONG tick) const;
    CString FormatTick(LONG tick) const;
    LONG ParseTick(const CString& text) const;
    // ticks x tempo / division / 1000, in 64 bits.
    LONG TicksToMilliseconds(LONG ticks) const;
    static LONG TicksToMillisecondsWith(int division, int tempo, LONG ticks);
    // An undotted note value (1 breve, 2 whole ... 9 128th).
    LONG GetNoteTicks(int durationType) const;
    LONG GetNoteTicksDotted(int numerator, int denominator, int durationType, int dots) const;
    int GetPlayRangeStart() const override;
    int GetPlayRangeEnd() const override;
    void SetPlayRange(int firstMeasure, int lastMeasure, bool wholePiece);
    bool IsWholePiece() const { return m_bWholePiece; }
    bool IsLooping() const { return m_bLoop; }
    void SetLoop(bool loop) { m_bLoop = loop; }
    void SetSnap(int commandId);
    int GetSnap() const { return m_snapCommand; }
    LONG GetSnapTicks() const { return m_snapTicks; }
    void SetStartTick(LONG tick) { m_startTick = tick; }
    LONG GetStartTick() const { return m_startTick; }
    void SetMasterTransposition(int semitones);
    int GetMasterTransposition() const { return m_masterTransposition; }

    // ---- model-wide edits (MidiEdits.cpp) ----
    void UpdateChanged(bool noteGroups);
    void AddStyle(const std::shared_ptr<CMidiStyle>& style);
    void RemoveStyle(int kind);
    void ReapplyStyles();
    const CMidiStylesGroup& GetStyles() const { return m_styles; }
    // (MidiStyleUpdate.cpp) The document's playback settings switch the
    // styles: swing and the random variation are added once while on and
    // leave every list when off; a random style already held takes the
    // spreads (ticks, percent of 127) and the tracks perform again.
    void UpdateStyles(bool swing, bool random, LONG timeSpread, LONG velocitySpread);
    // Recorded; a model without a score extends its parts to keep covering
    // their ends.
    void ChangeDivision(COperationRecorder& recorder, int division);
    void ApplyDivision(int division) override;
    // 1 by second time, else by time.
    void SortEvents(int which);
    // Once per model: every part's first track hands its events to tracks
    // of their channels.
    void SplitTracksByChannel(bool split);
    bool AreChannelsSplit() const { return m_bChannelsSplit; }
    void SetChannelsSplit(bool split) { m_bChannelsSplit = split; }
    // Whether each part's first track is a track apart for tempo and meta
    // events (the MIDI views do not offer it for notes): so for a new
    // model and once the first tracks handed their events to tracks of
    // their own; not for a model read from a one-track (format 0) file.
    bool IsFirstTrackApart() const { return m_bFirstTrackApart; }
    void SetFirstTrackApart(bool apart) { m_bFirstTrackApart = apart; }
    bool UpdateChannelAllocation();
    CMidiInstrument* CreateInstrument();
    // A new locked instrument of the list for the channel (program 0); its
    // number, 0 without a list.
    DWORD CreateChannelInstrument(int channel) override;
    SMidiInstrumentValues GetChannelInstrumentValues(int channel) override;

    // ---- playback (MidiPlaybackCalls.cpp) ----
    void Play();
    void Scrub();
    void ActivateTransport();
    void Stop();
    void StopPlayback();
    void Rewind();
    void DetachTransport();
    bool IsPlaying() const override;
    bool IsPaused() const override;
    bool IsScrubbing() const;
    bool IsRecording() const { return false; }

    // ---- IMiniConsoleMidi ----
    int MeasureBeatToTick(int nMeasure, int nBeat, int nTick) const override;
    int TickToMeasure(int nTick) const override;
    bool HasTransport() const override;
    int GetTransportPosition() const override;
    void Locate(int nTick) override;
    // Scrub playback follows the tick (nothing unless the model scrubs).
    void ScrubTo(int tick);

    // ---- range selection ----
    void MarkRange(LONG start, LONG end, DWORD channelMask) override;

    // ---- IMidiModel (MidiScoreModel.cpp, MidiScoreGrid.cpp, MidiScoreNotes.cpp,
    // MidiScoreGroups.cpp, MidiScoreTempoGroups.cpp, MidiScoreModelPending.cpp) ----
    void AttachScore(CScore& score) override { AttachScore(&score); }
    void GetDeviceVolume(int device, int& first, int& second) const override;
    void SetDeviceVolume(int device, int first, int second) override;
    void SetQuarterTempo(int quarterTempo) override;
    void InsertPart(CMidiSyncObject& midiPart, int index) override;
    void RemovePart(CMidiSyncObject& midiPart) override;
    CMidiPart* GetMidiPart(const CMidiSyncObject& midiObject) const override;
    void AddScorePart(CPart& part) override;
    void MoveDrumTrack(CMidiSyncObject* midiPart) override;
    bool FindDrumTrackController(const CMidiSyncObject& midiPart, int controller, int& value) const override;
    void InsertTrack(CMidiSyncObject& midiPart, CStaff& staff, int index) override;
    void RemoveTrack(CMidiSyncObject& midiPart, CStaff& staff) override;
    void InsertSystem(CMidiSyncObject& midiPart, CSystem& system, int index) override;
    void RemoveSystem(CMidiSyncObject& midiPart, CSystem& system) override;
    void InsertMeasure(CMeasure& measure) override;
    void RemoveMeasure(CMeasure& measure) override;
    void SwapMeasures(CMeasure& first, CMeasure& second) override;
    void SetSystemLock(CSystem& system, bool locked) override;
    void SetSystemRepeatCount(CSystem& system, int count) override;
    void MoveSystemEvents(CSystem& source, CSystem& target) override;
    void SetMeasureRepeatLast(CMeasure& measure, bool repeat) override;
    void AttachChunk(CMeasure& measure, CMeasureChunk& chunk) override;
    void DetachChunk(CMeasure& measure, CMeasureChunk& chunk, bool deleteEvent) override;
    void RefreshSystemTimeSignature(CSystem& system) override;
    CMidiSyncObject* CreateFermataGroup(CMeasure& measure, CChunk& chunk, int length) override;
    void SetFermataGroupLength(CMidiSyncObject& group, int length) override;
    void RefreshFermataGroup(CMidiSyncObject& group) override;
    void DeleteFermataGroup(CMidiSyncObject& group) override;
    CMidiSyncObject* CreateVelocityGroup(CMeasure& measure, CChunk& chunk) override;
    void RefreshVelocityGroup(CMidiSyncObject& group) override;
    void DeleteVelocityGroup(CMidiSyncObject& group) override;
    void UpdateChunkEvent(CMeasure& measure, CMeasureChunk& chunk) override;
    CMidiSyncObject* CreateSlurGroup(CScoreObject& slur) override;
    void AddGroupNote(CMidiSyncObject& group, CChunk& note) override;
    void RemoveGroupNote(CMidiSyncObject& group, CChunk& note) override;
    void ClearNoteGroup(CMidiSyncObject& group) override;
    void RefreshGroupMeasures(CMidiSyncObject& group) override;
    void RefreshGroupMeasure(CMidiSyncObject& group, CMeasure& measure) override;
    void DeleteNoteGroup(CMidiSyncObject& group) override;
    CMidiSyncObject* CreateTrillGroup(CScoreObject& trill) override;
    CMidiSyncObject* CreateGlissandoGroup(CScoreObject& glissando) override;
    CMidiSyncObject* CreateAltTremoloGroup(CScoreObject& tremolo) override;
    CMidiSyncObject* CreateArpeggioGroup(CScoreObject& arpeggio) override;
    void JoinTiedMidiNotes(CChunk& startHead, CChunk& endHead) override;
    void UnjoinTiedMidiNote(CChunk& head) override;
    DWORD LockNoteInstrument(CChunk& head) override;
    void UnlockInstrument(DWORD number) override;
    void RefreshMeasure(CMeasure& measure) override;
    void ClearMeasureEvents(CMeasure& measure, COperationRecorder& recorder) override;
    CMidiSyncObject* CreateCrescendoGroup(CDynamicCommonChunkData& span) override;
    void ClearCrescendoGroup(CMidiSyncObject& group) override;
    void AddCrescendoNote(CMidiSyncObject& group, CChunk& note, CMeasure& measure) override;
    void RecomputeCrescendoGroup(CMidiSyncObject& group) override;
    void DeleteCrescendoGroup(CMidiSyncObject& group) override;
    void RefreshTrack(CStaff& staff) override;
    CMidiSyncObject* CreateArticulationGroup(CMeasure& measure, CDurationChunk& chunk, EArticulationGroup group,
                                             int variant) override;
    void RefreshArticulationGroup(CMidiSyncObject& group) override;
    void DeleteArticulationGroup(CMidiSyncObject& group) override;
    int GetNoteGroupKind(const CMidiSyncObject& group) const override;
    CMidiSyncObject* CreateAccelerandoGroup(CTempoChunkData& span) override;
    void ClearAccelerandoGroup(CMidiSyncObject& group) override;
    void AddAccelerandoNote(CMidiSyncObject& group, CChunk& note, CMeasure& measure) override;
    void RecomputeAccelerandoGroup(CMidiSyncObject& group) override;
    void DeleteAccelerandoGroup(CMidiSyncObject& group) override;
    int GetMeasureStartTick(const CMeasure& measure) const override;
    void SetMeasureKey(CMeasure& measure, int key) override;
    void AttachMidiNote(CMeasure& measure, CChunk& note) override;
    void DetachMidiNote(CMeasure& measure, CChunk& note) override;
    void DeleteMidiNote(CChunk& note) override;
    int GetMidiNotePitch(const CMidiSyncObject& midiNote) const override;
    void SetMidiNotePitch(CMidiSyncObject& midiNote, int pitch) override;
    void SetMidiNoteVelocity(CMidiSyncObject& midiNote, int velocity, bool withTied) override;
    void PlayMidiNotePreview(const CMidiSyncObject& midiNote) override;
    int GetMeasureTick(const CMeasure& measure, int position) const override;
    bool CreateProgramChange(COperationRecorder& recorder, CStaff& staff, int tick) override;
    void DeleteChunkEvent(COperationRecorder& recorder, CChunk& chunk) override;
    bool EditChunkEvent(COperationRecorder& recorder, CChunk& chunk) override;

    // ---- IMidiEditModel (MidiEditModel.cpp, MidiEditModelPending.cpp) ----
    IMidiPathObject* FindPart(DWORD id) override;
    IMidiPathObject* FindSystem(IMidiPathObject& part, DWORD id) override;
    IMidiPathObject* FindTrack(IMidiPathObject& part, DWORD id) override;
    IMidiPathObject* FindSystemMeasure(IMidiPathObject& system, DWORD id) override;
    IMidiPathObject* FindTrackMeasure(IMidiPathObject& track, DWORD id) override;
    IMidiPathObject* FindEvent(IMidiPathObject& measure, DWORD id) override;
    int GetSystemCount(IMidiPathObject& part) override;
    IMidiPathObject* GetSystemAt(IMidiPathObject& part, int index) override;
    int GetSystemIndex(IMidiPathObject& part, IMidiPathObject& system) override;
    void InsertSystem(IMidiPathObject& part, DWORD id, int index, bool measuresInAllTracks) override;
    void RemoveSystem(IMidiPathObject& part, IMidiPathObject& system) override;
    int CountSystemsForTick(IMidiPathObject& part, LONG tick, bool endInclusive) override;
    int GetTrackCount(IMidiPathObject& part) override;
    IMidiPathObject* GetTrackAt(IMidiPathObject& part, int index) override;
    int GetTrackIndex(IMidiPathObject& part, IMidiPathObject& track) override;
    void InsertTrack(IMidiPathObject& part, DWORD id, int index, const CString& name) override;
    void RemoveTrack(IMidiPathObject& part, IMidiPathObject& track) override;
    CString GetTrackName(IMidiPathObject& track) override;
    IMidiPathObject* GetDrumTrack(IMidiPathObject& part) override;
    void SetDrumTrack(IMidiPathObject& part, IMidiPathObject* track) override;
    void InsertMeasure(IMidiPathObject& track, IMidiPathObject& system, DWORD id) override;
    void RemoveMeasure(IMidiPathObject& track, IMidiPathObject& measure) override;
    SMidiTimeSignature GetTimeSignature(IMidiPathObject& system) override;
    void SetTimeSignature(IMidiPathObject& system, const SMidiTimeSignature& values, DWORD eventId) override;
    std::unique_ptr<IMidiEventObject> CreateMidiEvent(DWORD id, int status, int subtype) override;
    std::unique_ptr<IMidiEventObject> CopyEvent(IMidiPathObject& event) override;
    IMidiPathObject* AddEvent(IMidiPathObject& measure, std::unique_ptr<IMidiEventObject> event) override;
    void DetachFromMeasure(IMidiPathObject& measure, IMidiPathObject& event) override;
    IMidiPathObject* GetEventMeasure(IMidiPathObject& event) override;
    int GetEventStatus(IMidiPathObject& event) override;
    int GetEventSubtype(IMidiPathObject& event) override;
    LONG GetEventTime(IMidiPathObject& event) override;
    void SetEventTimes(IMidiPathObject& event, LONG time, LONG secondTime) override;
    LONG GetAbsoluteTime(IMidiPathObject& event) override;
    void SetEventTime(IMidiPathObject& track, IMidiPathObject& event, LONG tick, bool endInclusive) override;
    LONG GetTiedDuration(IMidiPathObject& note) override;
    void SetNoteDuration(IMidiPathObject& track, IMidiPathObject& note, LONG duration) override;
    void SetNoteTimeDuration(IMidiPathObject& track, IMidiPathObject& note, LONG tick, LONG duration) override;
    int GetEventValue(IMidiPathObject& event) override;
    void SetEventValue(IMidiPathObject& event, int value) override;
    int GetControllerValue(IMidiPathObject& event) override;
    void SetControllerValue(IMidiPathObject& event, int value) override;
    int GetKey(IMidiPathObject& event) override;
    void SetKey(IMidiPathObject& event, int key) override;
    void GetKeySignature(IMidiPathObject& event, int& key, int& mode) override;
    void SetKeySignatureKey(IMidiPathObject& event, int key) override;
    void SetKeySignatureMode(IMidiPathObject& event, int mode) override;
    std::vector<BYTE> GetEventData(IMidiPathObject& event) override;
    void SetEventData(IMidiPathObject& event, const std::vector<BYTE>& data) override;
    int GetMetaNumber(IMidiPathObject& event) override;
    void SetMetaNumber(IMidiPathObject& event, int number) override;
    void GetSmpteOffset(IMidiPathObject& event, DWORD& offset, BYTE& fraction) override;
    void SetSmpteOffset(IMidiPathObject& event, DWORD offset, BYTE fraction) override;
    CString GetEventText(IMidiPathObject& event) override;
    void SetEventText(IMidiPathObject& event, const CString& text) override;
    DWORD GetTextInstrument(IMidiPathObject& event) override;
    void SetTextInstrument(IMidiPathObject& event, DWORD instrumentId) override;
    int GetNotePitch(IMidiPathObject& note) override;
    void SetNotePitch(IMidiPathObject& note, int pitch) override;
    int GetNoteVelocity(IMidiPathObject& note) override;
    void SetNoteVelocities(IMidiPathObject& note, int onVelocity, int offVelocity) override;
    IMidiPathObject* GetTiePrevious(IMidiPathObject& note) override;
    IMidiPathObject* GetTieNext(IMidiPathObject& note) override;
    bool HasScoreNoteHead(IMidiPathObject& note) override;
    int GetProgram(IMidiPathObject& event) override;
    void SetProgram(IMidiPathObject& event, int program) override;
    bool GetFollowInstrument(IMidiPathObject& event) override;
    void SetFollowInstrument(IMidiPathObject& event, bool follow) override;
    DWORD GetEventInstrument(IMidiPathObject& event) override;
    void SetEventInstrument(IMidiPathObject& event, DWORD instrumentId) override;
    DWORD FindByChannel(int channel) override;
    bool GetInstrument(DWORD id, SMidiInstrumentValues& values) override;
    void AddInstrument(DWORD id, const SMidiInstrumentValues& values) override;
    bool RemoveInstrument(DWORD id) override;
    bool SetInstrumentProgram(DWORD id, int program) override;

protected:
    void ForEachChild(const std::function<void(CMidiRangeSelectionObject&)>& visit) override;

private:
    // The model's part behind an operation's path object, or none.
    CMidiPart* AsPart(IMidiPathObject& object) const;
    // (MidiScoreNotes.cpp) The MIDI note behind a score note's MIDI object:
    // none for another kind of object or a note placed in another model.
    CMidiNote* AsScoreMidiNote(const CMidiSyncObject* object) const;
    // The MIDI measure of a score measure in this model, or none.
    CMidiMeasure* AsScoreMidiMeasure(const CMeasure& measure) const;
    // (MidiScoreGroups.cpp) The model's note group behind a score object's
    // group pointer, or none.
    CMidiNoteGroup* AsNoteGroup(const CMidiSyncObject& object) const;
    // The model keeps the group; the group as handed in.
    CMidiNoteGroup* AdoptNoteGroup(std::unique_ptr<CMidiNoteGroup> group);
    // The model keeps the group, linked with its owner both ways.
    CMidiNoteGroup* AdoptLinkedGroup(std::unique_ptr<CMidiNoteGroup> group, CScoreObject& owner);
    // Destroys a group the model keeps.
    void DestroyNoteGroup(CMidiNoteGroup& group);
    // The measures perform again, a score measure's from its notation.
    void PerformMeasuresAgain(const std::vector<CMidiMeasure*>& measures);

    IMidiDocument* m_pDocument;
    std::unique_ptr<CMidiInstrumentList> m_pOwnInstruments;
    bool m_bAllLocked = false;
    int m_division = kScoreDivision;
    int m_fileFormat = 1;
    bool m_bChannelsSplit = true;
    bool m_bFirstTrackApart = true;
    std::vector<std::unique_ptr<CMidiPart>> m_parts;
    CMidiTempo* m_pTempo = nullptr;
    std::array<int, kDeviceCount> m_volumeLeft;
    std::array<int, kDeviceCount> m_volumeRight;
    int m_masterTransposition = 0;
    CMidiStylesGroup m_styles;
    LONG m_snapTicks = 1;
    int m_snapCommand = kSnapEighth;
    LONG m_startTick = -1;
    int m_rangeFirstMeasure = 0;
    int m_rangeLastMeasure = 0;
    bool m_bWholePiece = true;
    bool m_bLoop = false;
    bool m_bTearingDown = false;
    // The score the model was built from (AttachScore builds once per score).
    CScore* m_pAttachedScore = nullptr;
    // The note groups made for the score's chunks and spans; they go
    // before the parts' measures and notes they act on.
    std::vector<std::unique_ptr<CMidiNoteGroup>> m_noteGroups;
};

} // namespace ov
