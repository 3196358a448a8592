#pragma once

// CMidiNoteGroup: the base of the performance effects (articulations,
// ornaments, slurs, arpeggios, crescendos, tempo changes, styles) that act
// on the events of one or more MIDI measures. Whenever a measure is rebuilt
// from the score, each group registered with it applies its effect again
// to the notated values (Apply), in the order of the measure's list.
//
// The group registers with every measure it acts in; the measure lists its
// groups in the order their effects run (kind, then start time).
// Registration is two-way and either side may start it: AddMeasure and
// CMidiMeasure::AddNoteGroup end with the pair listed once on both sides,
// as do RemoveMeasure and CMidiMeasure::RemoveNoteGroup.
//
// The group lists the events it acts on (its members, as a rule notes, in
// event order); a note lists its groups in the order it joined them
// (CMidiNote::AddNoteGroup), and either side may start adding or removing
// the pair.
//
// Ownership: the group owns neither its measures nor its members; it leaves
// every member and every measure when it goes. The heirs that generate
// events own those. GUI thread.

#include "MIDI/MidiObject.h"

#include <vector>

namespace ov {

class CMidiMeasure;
class CMidiNote;
class CMidiTrackEvent;

class CMidiNoteGroup : public CMidiObject {
public:
    // The kinds order the work inside a measure and decide which ornament
    // plays a note (AppliesTo).
    enum EKind {
        kVelocityAsModulation = 0,
        kAccelerando = 1,
        kFermata = 2,
        kCrescendo = 3,
        kSforzato = 4,
        kSforzando = 5,
        kSoftAccent = 6,
        kAccent = 7,
        kStaccato = 8,
        kTenuto = 9,
        kSlur = 10,
        kArpeggio = 11,
        kGlissando = 12,
        kTrill = 13,
        kMordent = 14,
        kInvertedMordent = 15,
        kTremolo = 16,
        kAltTremolo = 17,
        kTurn = 18,
        kStyleList = 19,
        kSwing = 20,
        kRandom = 21,
    };

    CMidiNoteGroup(int kind, LONG id);
    // Leaves every member, then every measure it is registered with.
    ~CMidiNoteGroup() override;

    int GetKind() const { return m_kind; }
    // The precedence class of a kind (0 to 5), which AppliesTo reads.
    static int GetPrecedenceClass(int kind);

    // ---- measures ----
    // The measures the group is registered with, by system index, then by
    // track index.
    const std::vector<CMidiMeasure*>& GetRegisteredMeasures() const { return m_measures; }
    // False when the measure is registered already; otherwise it is, and the
    // measure lists the group.
    bool AddMeasure(CMidiMeasure& measure);
    // False when the measure is not registered; otherwise it leaves, and the
    // measure forgets the group.
    bool RemoveMeasure(CMidiMeasure& measure);
    // Leaves every registered measure.
    void RemoveAllMeasures();
    // Leaves the registered measures that GetMeasures does not name.
    void PruneMeasures();
    // The measures the group acts in: those of the members in member order,
    // each run once.
    virtual std::vector<CMidiMeasure*> GetMeasures() const;
    // Prunes, then registers with every measure of GetMeasures.
    virtual void AttachToMeasures();

    // ---- members ----
    const std::vector<CMidiTrackEvent*>& GetMembers() const { return m_members; }
    // A note first lists the group and calls back; the event then joins
    // the members (once, and only when placed) and the group registers its
    // measure. True when the call was handed over to the note.
    virtual bool AddEvent(CMidiTrackEvent& event);
    // The note first drops the group and calls back; the event then leaves
    // the members and the group leaves a measure no member lies in.
    virtual bool RemoveEvent(CMidiTrackEvent& event);
    // RemoveEvent on the first member until none is left.
    virtual void RemoveAllEvents();
    // An event the group made is being destroyed; the group forgets it.
    virtual void OnEventDestroyed(CMidiTrackEvent& /*event*/) {}

    // ---- the effect ----
    // Realises the effect inside the measure, from the notated values the
    // rebuild of the measure restored.
    virtual void Apply(CMidiMeasure& measure) = 0;
    // Every measure of a member is marked changed (without note groups).
    virtual void MarkMeasuresChanged();
    // A measure the group acts in changed: it is queued for a rebuild.
    virtual void OnMeasureChanged(CMidiMeasure* measure);
    // The absolute tick the effect starts at (the first member's, 0
    // without); orders the groups of one kind inside a measure.
    virtual LONG GetStartTime() const;
    // Whether the group may change the note: every group of a kind outside
    // 12-19 may; of the ornaments only the one that joined the note first,
    // where a glissando also plays after another ornament.
    bool AppliesTo(const CMidiNote& note) const;

protected:
    // The measure left the group (RemoveMeasure); nothing in the base.
    virtual void OnMeasureLeft(CMidiMeasure& /*measure*/) {}
    // Appends the event without a test and without sorting (the articulation
    // groups add their stem's heads once each, in the stem's order).
    void AppendMember(CMidiTrackEvent& event) { m_members.push_back(&event); }
    // Takes every entry of the event out of the members.
    void EraseMember(const CMidiTrackEvent& event);
    // The note's performed duration through the track (a note then crossing
    // its barline is split into tied pieces); its notated second duration
    // stays.
    static void SetPerformedDuration(CMidiNote& note, LONG duration);

private:
    int m_kind;
    std::vector<CMidiMeasure*> m_measures;
    std::vector<CMidiTrackEvent*> m_members;
};

} // namespace ov
