#pragma once

// CMidiNoteGroup: the base of the performance effects (articulations,
// ornaments, slurs, crescendos, tempo changes, styles) that act on the
// events of one or more MIDI measures. The group registers with every
// measure it acts in; the measure lists its groups in the order their
// effects run (kind, then start time). Registration is two-way and either
// side may start it: AddMeasure and CMidiMeasure::AddNoteGroup end with the
// pair listed once on both sides, as do RemoveMeasure and
// CMidiMeasure::RemoveNoteGroup.
//
// The group lists the events it acts on (its members, as a rule notes, in
// event order); a note lists its groups in turn (CMidiNote::AddNoteGroup),
// and either side may start adding or removing the pair.
//
// Ownership: the group owns neither its measures nor the events it acts on;
// it leaves every member and every measure when it goes. GUI thread.

#include "MIDI/MidiObject.h"

#include <vector>

namespace ov {

class CMidiMeasure;
class CMidiTrackEvent;

class CMidiNoteGroup : public CMidiObject {
public:
    // The kinds order the work inside a measure.
    enum EKind {
        kVelocityAsModulation = 0,
        kAccelerando = 1,
        kFermata = 2,
        kCrescendo = 3,
        kSlur = 10,
        kArpeggio = 11,
        kGlissando = 12,
        kTrill = 13,
        kAltTremolo = 17,
        kStyleList = 19,
        kSwing = 20,
        kRandom = 21,
    };

    CMidiNoteGroup(int kind, LONG id);
    // Leaves every measure it is registered with.
    ~CMidiNoteGroup() override;

    int GetKind() const { return m_kind; }
    // The measures the group is registered with, by system index, then by
    // track index.
    const std::vector<CMidiMeasure*>& GetRegisteredMeasures() const { return m_measures; }
    // False when the measure is registered already; otherwise it is, and the
    // measure lists the group.
    bool AddMeasure(CMidiMeasure& measure);
    // False when the measure is not registered; otherwise it leaves, and the
    // measure forgets the group.
    bool RemoveMeasure(CMidiMeasure& measure);

    // An event the group made is being destroyed; the group forgets it.
    virtual void OnEventDestroyed(CMidiTrackEvent& /*event*/) {}

    // ---- members ----
    const std::vector<CMidiTrackEvent*>& GetMembers() const { return m_members; }
    // A note first lists the group and calls back; the event then joins
    // the members (once, and only when placed) and the group registers its
    // measure. True when the call was handed over to the note.
    virtual bool AddEvent(CMidiTrackEvent& event);
    // The note first drops the group and calls back; the event then leaves
    // the members and the group leaves a measure no member lies in.
    virtual bool RemoveEvent(CMidiTrackEvent& event);
    // The measures of the members in member order, each run once.
    virtual std::vector<CMidiMeasure*> GetMeasures() const;
    // Leaves the measures no member needs, then registers with every
    // measure of GetMeasures.
    virtual void AttachToMeasures();
    // Every measure of a member is marked changed (without note groups).
    virtual void MarkMeasuresChanged();

    // A measure the group acts in changed: it is queued for a rebuild.
    virtual void OnMeasureChanged(CMidiMeasure* measure);
    // The absolute tick the effect starts at; orders the groups of one kind
    // inside a measure.
    virtual LONG GetStartTime() const = 0;

private:
    // The registered measures that no measure of GetMeasures is.
    void PruneMeasures();

    int m_kind;
    std::vector<CMidiMeasure*> m_measures;
    std::vector<CMidiTrackEvent*> m_members;
};

} // namespace ov
