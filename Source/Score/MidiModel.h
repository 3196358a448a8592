#pragma once

// IMidiModel: what the score root needs of its document's MIDI model (CMidi,
// which implements it beside its CMidiSyncObject base). The score finds the
// model as its MIDI counterpart (CScore::GetMidi). GUI thread.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CChunk;
class CDurationChunk;
class CDynamicCommonChunkData;
class CMeasure;
class CMeasureChunk;
class CMidiPart;
class CMidiSyncObject;
class COperationRecorder;
class CPart;
class CScore;
class CScoreObject;
class CStaff;
class CSystem;
class CTempoChunkData;

class IMidiModel {
public:
    // The articulation note groups (CMidiArticulationGroup) a stem builds
    // from its articulation record.
    enum EArticulationGroup {
        // CMidiAccent; variant = accent kind: 4 sforzato, 5 sforzando (both
        // +30 % velocity), 6 soft accent, 7 accent (the stem's byte 12 %).
        kMidiAccent,
        // CMidiStaccatoTenuto; variant 0 staccato (byte 10 % of the length,
        // at least one tick), 1 tenuto (+ byte 11 %).
        kMidiStaccatoTenuto,
        // CMidiMordent; variant 0 normal, 1 inverted.
        kMidiMordent,
        // CMidiTremolo: the single-note tremolo's repeated notes.
        kMidiTremolo,
        // CMidiTurn: the turn's notes.
        kMidiTurn,
    };
    // MIDI output devices, each with a pair of volume values (0 to 0xFFFF,
    // 0xFFFF full volume).
    static constexpr int kDeviceCount = 32;

    // Lets the model take the score: it builds or refreshes its mirror of
    // the score's parts and takes the device volumes (CScore::
    // PassDeviceVolumes).
    virtual void AttachScore(CScore& score) = 0;
    // The model plays the score now.
    virtual bool IsPlaying() const = 0;

    virtual void GetDeviceVolume(int device, int& first, int& second) const = 0;
    virtual void SetDeviceVolume(int device, int first, int second) = 0;

    // The default tempo, in quarter notes per minute.
    virtual void SetQuarterTempo(int quarterTempo) = 0;

    // Puts the MIDI part linked with a score part at that index of the
    // model's parts; removes it. The model ignores an object that is no
    // MIDI part.
    virtual void InsertPart(CMidiSyncObject& midiPart, int index) = 0;
    virtual void RemovePart(CMidiSyncObject& midiPart) = 0;
    // The MIDI part behind a part's MIDI object; none for an object that is
    // no MIDI part of this model.
    virtual CMidiPart* GetMidiPart(const CMidiSyncObject& midiObject) const = 0;
    // Makes the MIDI part of a part that joined the score at its index:
    // linked with it both ways, under the part's id, with its fixed track.
    virtual void AddScorePart(CPart& part) = 0;
    // The automatic drum track goes to the MIDI part (none: to no part).
    virtual void MoveDrumTrack(CMidiSyncObject* midiPart) = 0;

    // The coarse value ((stored value >> 7) & 0x7F) of the first control
    // change (status 0xB0) of the controller on the automatic drum track of
    // the MIDI part, searched from the track's start; false when the part
    // has no drum track or the track no such event.
    virtual bool FindDrumTrackController(const CMidiSyncObject& midiPart, int controller, int& value) const = 0;

    // The MIDI mirror of a part's grid: the part's MIDI counterpart (its
    // CMidiPart) holds one CMidiSystem per column and one CMidiTrack per
    // staff that is not an ossia staff, and every such staff's measure has a
    // MIDI measure. Each call links or unlinks the score object both ways.

    // Creates the CMidiTrack of a staff at that index of the MIDI part's
    // tracks and links it with the staff.
    virtual void InsertTrack(CMidiSyncObject& midiPart, CStaff& staff, int index) = 0;
    // Takes the staff's track out of the MIDI part and destroys it.
    virtual void RemoveTrack(CMidiSyncObject& midiPart, CStaff& staff) = 0;
    // Creates the CMidiSystem of a column at that index of the MIDI part's
    // systems and links it with the column.
    virtual void InsertSystem(CMidiSyncObject& midiPart, CSystem& system, int index) = 0;
    // Takes the column's CMidiSystem out of the MIDI part and destroys it.
    virtual void RemoveSystem(CMidiSyncObject& midiPart, CSystem& system) = 0;
    // Creates the MIDI measure of a measure whose column and staff have
    // their counterparts and links it with the measure.
    virtual void InsertMeasure(CMeasure& measure) = 0;
    // Takes the measure's MIDI measure out of its track and destroys it
    // (the measure itself is about to go).
    virtual void RemoveMeasure(CMeasure& measure) = 0;
    // Two measures exchanged their places in the grid: each MIDI measure
    // leaves its track for the other measure's and is rebuilt.
    virtual void SwapMeasures(CMeasure& first, CMeasure& second) = 0;
    // A column's CMidiSystem takes the column's effective lock flag: locked,
    // it lasts the time signature's duration, else its filled duration.
    virtual void SetSystemLock(CSystem& system, bool locked) = 0;
    // A column stands for count bars of rest: its CMidiSystem repeats its
    // duration that many times (at least once) and recomputes its timing.
    virtual void SetSystemRepeatCount(CSystem& system, int count) = 0;
    // The CMidiSystem of the target column takes over the events of the
    // source column's (two page lines joined into one).
    virtual void MoveSystemEvents(CSystem& source, CSystem& target) = 0;
    // A chunk joined a measure that has its MIDI measure: a chunk whose
    // counterpart is a MIDI track event takes that event into the MIDI
    // measure; any other chunk gets its MIDI counterpart made there.
    virtual void AttachChunk(CMeasure& measure, CMeasureChunk& chunk) = 0;
    // A chunk leaves a measure that has its MIDI measure: its track event
    // leaves the MIDI measure (destroyed with deleteEvent), or, for a chunk
    // without one, the events of its controller changes (pedals,
    // controllers, dynamics).
    virtual void DetachChunk(CMeasure& measure, CMeasureChunk& chunk, bool deleteEvent) = 0;
    // The CMidiSystem of a column takes the time signature in force there
    // (4/4 without one) and recomputes its timing.
    virtual void RefreshSystemTimeSignature(CSystem& system) = 0;

    // The note group (CMidiFermata) that performs the fermata of a duration
    // chunk standing in a measure that has its MIDI measure: created with
    // value -1, linked with the chunk both ways and given the fermata length
    // (percent). The chunk keeps it and hands it back to change its length
    // (the MIDI measure is updated), to refresh it and to delete it
    // (unlinked from the chunk first). None when no group can be made.
    virtual CMidiSyncObject* CreateFermataGroup(CMeasure& measure, CChunk& chunk, int length) = 0;
    virtual void SetFermataGroupLength(CMidiSyncObject& group, int length) = 0;
    virtual void RefreshFermataGroup(CMidiSyncObject& group) = 0;
    virtual void DeleteFermataGroup(CMidiSyncObject& group) = 0;
    // The note group (CMidiVelocityAsMod) that sends the chord velocity of a
    // sounding duration chunk as the modulation controller: created with
    // value -1 and linked with the chunk both ways; the chunk hands it back
    // to refresh it and to delete it (unlinked from the chunk first). None
    // when no group can be made.
    virtual CMidiSyncObject* CreateVelocityGroup(CMeasure& measure, CChunk& chunk) = 0;
    virtual void RefreshVelocityGroup(CMidiSyncObject& group) = 0;
    virtual void DeleteVelocityGroup(CMidiSyncObject& group) = 0;
    // A chunk of a measure that has its MIDI measure changed what its
    // counterpart mirrors (the syllable of a vertical event's first verse):
    // the model updates that counterpart, making it when missing and
    // taking it out when nothing is left to mirror.
    virtual void UpdateChunkEvent(CMeasure& measure, CMeasureChunk& chunk) = 0;

    // The slur note group (CMidiSlur, group kind 10, owner id -1) of a slur
    // span: while the slur's lengthening is on it lengthens each of its
    // notes in the measure being performed by percentage x duration / 100,
    // at most to the latest end of its notes. The slur keeps the group and
    // hands it back; a note is a note head (or tablature note).
    virtual CMidiSyncObject* CreateSlurGroup(CScoreObject& slur) = 0;
    virtual void AddGroupNote(CMidiSyncObject& group, CChunk& note) = 0;
    virtual void RemoveGroupNote(CMidiSyncObject& group, CChunk& note) = 0;
    virtual void ClearNoteGroup(CMidiSyncObject& group) = 0;
    // Performs again every MIDI measure that holds one of its notes (each
    // once); the measure's MIDI measure only.
    virtual void RefreshGroupMeasures(CMidiSyncObject& group) = 0;
    virtual void RefreshGroupMeasure(CMidiSyncObject& group, CMeasure& measure) = 0;
    // Takes the group's notes out and destroys it.
    virtual void DeleteNoteGroup(CMidiSyncObject& group) = 0;
    // The trill note group (CMidiTrill, owner id -1) of a trill span: each
    // of its notes in the measure being performed plays as alternating
    // notes, 2 x ceil(value x quarters / 2) of them, the upper one a staff
    // step above with the trill's accidental (the trill's GetTrillValue and
    // GetAccidental). The trill keeps the group and hands it to the note
    // group calls above.
    virtual CMidiSyncObject* CreateTrillGroup(CScoreObject& trill) = 0;
    // The note groups of the spans that join two objects and of arpeggios,
    // made empty (owner id -1) and kept by their owner like the slur's, and
    // filled and emptied through the calls above: the glissando
    // (CMidiGlissando) slides between its two notes, the two-note tremolo
    // (CMidiAltTremolo) alternates between its two stems' notes, the
    // arpeggio (CMidiArpeggio, group kind 11) rolls the notes of its chain
    // when its owner is the highest arpeggio of the chain.
    virtual CMidiSyncObject* CreateGlissandoGroup(CScoreObject& glissando) = 0;
    virtual CMidiSyncObject* CreateAltTremoloGroup(CScoreObject& tremolo) = 0;
    virtual CMidiSyncObject* CreateArpeggioGroup(CScoreObject& arpeggio) = 0;
    // A tie got its end head: the end head's MIDI note joins the start
    // head's tie chain so that both sound as one; a tie lost its end head:
    // the head's MIDI note leaves the chain.
    virtual void JoinTiedMidiNotes(CChunk& startHead, CChunk& endHead) = 0;
    virtual void UnjoinTiedMidiNote(CChunk& head) = 0;

    // The instrument a new note head plays on while a VST instrument is in
    // use: the first instrument of the head's MIDI track that is not locked
    // is locked. Its number in the document's instrument list, 0 when none
    // was locked (no VST instrument in use, the head has no MIDI note, its
    // track no free instrument). Instruments are held by number, never by
    // pointer: one may be deleted before an undo unlocks it.
    virtual DWORD LockNoteInstrument(CChunk& head) = 0;
    // Unlocks the instrument with the number; nothing when the document no
    // longer has it.
    virtual void UnlockInstrument(DWORD number) = 0;

    // The MIDI measure of a measure that has one re-applies its notes'
    // velocities and note groups (the dynamic in force changed).
    virtual void RefreshMeasure(CMeasure& measure) = 0;
    // The MIDI measure of a measure that has one drops every event it holds
    // (recorded with an undo history); the measure was cleared.
    virtual void ClearMeasureEvents(CMeasure& measure, COperationRecorder& recorder) = 0;

    // The note group (CMidiCrescendo) that shapes the velocities of the
    // notes a dynamic span covers: made empty and linked with the span both
    // ways; none when no group can be made. The span empties it, adds each
    // covered note with the MIDI measure it sounds in, asks it to recompute
    // (it reads the span's begin and end velocity then) and deletes it
    // (unlinked from the span first).
    virtual CMidiSyncObject* CreateCrescendoGroup(CDynamicCommonChunkData& span) = 0;
    virtual void ClearCrescendoGroup(CMidiSyncObject& group) = 0;
    virtual void AddCrescendoNote(CMidiSyncObject& group, CChunk& note, CMeasure& measure) = 0;
    virtual void RecomputeCrescendoGroup(CMidiSyncObject& group) = 0;
    virtual void DeleteCrescendoGroup(CMidiSyncObject& group) = 0;
    // The staff's MIDI track takes its notes' velocities again.
    virtual void RefreshTrack(CStaff& staff) = 0;

    // The articulation note group of a chunk standing in a measure that has
    // its MIDI measure: created with id -1, added to the chunk's list of
    // articulation groups (CDurationChunk::AddArticulationGroup) and told
    // its chunk, whose percentages it reads when it performs. The chunk
    // hands it back to re-read the chunk and to delete it (it has already
    // forgotten it then). None when no group can be made.
    virtual CMidiSyncObject* CreateArticulationGroup(CMeasure& measure, CDurationChunk& chunk,
                                                     EArticulationGroup group, int variant) = 0;
    virtual void RefreshArticulationGroup(CMidiSyncObject& group) = 0;
    virtual void DeleteArticulationGroup(CMidiSyncObject& group) = 0;
    // The kind of a note group, which orders the groups (0 velocity as
    // modulation ... 4 to 7 accents, 8 staccato, 9 tenuto, 14 and 15
    // mordents, 16 single-note tremolo, 18 turn ... 21 random style); -1
    // for an object that is no note group of this model.
    virtual int GetNoteGroupKind(const CMidiSyncObject& group) const = 0;

    // The note group (CMidiAccelerando) that writes a ramp of tempo events
    // over a tempo span: made empty and linked with the span both ways; none
    // when no group can be made. The span empties it, adds the notes of the
    // events it covers with the MIDI measure each sounds in, asks it to
    // recompute (it reads the span's tick range and percentages then) and
    // deletes it (unlinked from the span first).
    virtual CMidiSyncObject* CreateAccelerandoGroup(CTempoChunkData& span) = 0;
    virtual void ClearAccelerandoGroup(CMidiSyncObject& group) = 0;
    virtual void AddAccelerandoNote(CMidiSyncObject& group, CChunk& note, CMeasure& measure) = 0;
    virtual void RecomputeAccelerandoGroup(CMidiSyncObject& group) = 0;
    virtual void DeleteAccelerandoGroup(CMidiSyncObject& group) = 0;
    // The measure's MIDI measure takes its repeat-the-previous-measure flag,
    // which the event walks read.
    virtual void SetMeasureRepeatLast(CMeasure& measure, bool repeat) = 0;
    // The tick at which the measure's column starts in playback; 0 for a
    // measure without a MIDI counterpart.
    virtual int GetMeasureStartTick(const CMeasure& measure) const = 0;

    // Sets the key of the measure's CMidiSystem for the measure's track:
    // the signed accidental count (+ sharps, - flats, 0 none), major mode.
    virtual void SetMeasureKey(CMeasure& measure, int key) = 0;

    // ---- The MIDI notes of note heads and tablature notes (CMidiNote) ----
    // A note of a measure that has its MIDI measure has one MIDI note,
    // linked with it both ways (the note's MIDI object); a note is a note
    // head or a tablature note. The note's MIDI note joins the measure's
    // MIDI measure, made and linked first when the note has none; the MIDI
    // measure then performs again.
    virtual void AttachMidiNote(CMeasure& measure, CChunk& note) = 0;
    // The note's MIDI note leaves the measure's MIDI measure (the note, its
    // voice or its column left the measure); the link stays.
    virtual void DetachMidiNote(CMeasure& measure, CChunk& note) = 0;
    // The note's MIDI note leaves its MIDI measure, is unlinked and
    // destroyed (the note is about to go).
    virtual void DeleteMidiNote(CChunk& note) = 0;
    // The pitch of a MIDI note (0 to 127); -1 for an object that is no MIDI
    // note of this model.
    virtual int GetMidiNotePitch(const CMidiSyncObject& midiNote) const = 0;
    // Stores the pitch clamped to 0..127; the MIDI note's measure performs
    // again.
    virtual void SetMidiNotePitch(CMidiSyncObject& midiNote, int pitch) = 0;
    // Stores the velocity clamped to 0..127 as the note-on and the note-off
    // velocity, performed and notated (withTied: also on the other notes of
    // its tie chain); the measure performs again.
    virtual void SetMidiNoteVelocity(CMidiSyncObject& midiNote, int velocity, bool withTied) = 0;
    // Sounds the MIDI note at once for its duration, on its instrument
    // (the preview of a note placed or moved); nothing for an object that
    // is no MIDI note of this model.
    virtual void PlayMidiNotePreview(const CMidiSyncObject& midiNote) = 0;

    // ---- MIDI events the page view makes and takes away ----
    // The tick of a place in a measure: its column's start tick plus the
    // position's share (0 to 0x8000) of the column's length; 0 for a
    // measure without a MIDI counterpart.
    virtual int GetMeasureTick(const CMeasure& measure, int position) const = 0;
    // A program change at the tick on the staff's MIDI track, recorded,
    // then its event dialog; false when no event resulted (no track, the
    // dialog cancelled): the caller cancels its transaction then.
    virtual bool CreateProgramChange(COperationRecorder& recorder, CStaff& staff, int tick) = 0;
    // The MIDI event of a MIDI-event chunk (a program change ...) is
    // deleted with its chunk, recorded.
    virtual void DeleteChunkEvent(COperationRecorder& recorder, CChunk& chunk) = 0;
    // The MIDI event of a MIDI-event chunk opens in its event dialog inside
    // the caller's transaction, which records the changes; false when the
    // chunk has no event or the dialog was cancelled: the caller cancels
    // its transaction then.
    virtual bool EditChunkEvent(COperationRecorder& recorder, CChunk& chunk) = 0;

protected:
    ~IMidiModel() = default;
};

} // namespace ov
