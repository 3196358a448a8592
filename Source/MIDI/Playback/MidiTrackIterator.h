#pragma once

// CMidiTrackIterator: the walk over one track's events, system by system,
// forward or backward. With a play order it follows the part's columns in
// playing order (repeats and jumps unfolded) and stands on a system marker
// wherever the order jumps, even in an empty measure; without one it walks
// the part's systems in order. A measure that repeats the previous measure
// plays that measure's events at its own system's times.
//
// The implementation is split: MidiTrackIterator.cpp (stepping) and
// MidiTrackIteratorSeek.cpp (seeking, direction changes).
//
// Ownership: the track and its part outlive the iterator; the play order
// is deleted with the iterator when it owns it. GUI thread.

#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Playback/MidiEventPos.h"
#include "MIDI/Playback/MidiIterator.h"

#include <memory>

namespace ov {

class CMidiTrack;
class CPlayOrder;

class CMidiTrackIterator : public IMidiIterator {
public:
    CMidiTrackIterator(bool forward, CMidiTrack& track, CPlayOrder* playOrder, bool ownsPlayOrder);
    ~CMidiTrackIterator() override;
    CMidiTrackIterator(const CMidiTrackIterator&) = delete;
    CMidiTrackIterator& operator=(const CMidiTrackIterator&) = delete;

    // ---- IMidiIterator ----
    void Seek(int timeKind, LONG tick) override;
    void SetDirection(bool forward, int timeKind, LONG tick) override;
    bool Next() override;
    CMidiSystem* GetSystem() const override { return m_system; }
    // Before the start the smallest LONG forward (largest backward), at the
    // end the largest forward (smallest backward); a marker stands at its
    // system's start forward and at its end backward.
    LONG GetTime(int timeKind) const override;
    bool IsBeforeStart() const override { return m_beforeStart; }
    bool IsAtEnd() const override { return !m_beforeStart && m_position.IsEmpty(); }
    bool IsForward() const override { return m_forward; }

    // A model tick: the system holding it is found in the part and mapped
    // to its first play-order entry (the nearest played one in the walk's
    // direction when the order skips it).
    virtual void SeekModelTime(int timeKind, LONG tick);
    virtual void SetDirectionModelTime(bool forward, int timeKind, LONG tick);

    // The system played before the current one in the walk's direction:
    // the neighbouring play-order entry's, else the part's neighbour; none
    // at the ends.
    CMidiSystem* GetPreviousPlayedSystem() const;
    // Changes the direction without seeking: a walk before its start
    // becomes ended and an ended one starts again from its (new) start.
    void SetDirectionOnly(bool forward);

    const TMidiEventPos& GetPosition() const { return m_position; }
    CMidiTrack& GetTrack() const { return m_track; }
    CPlayOrder* GetPlayOrder() const { return m_playOrder; }
    int GetPlayOrderIndex() const { return m_playOrderIndex; }
    // Performance tick at which the current system starts.
    LONG GetSystemStart() const { return m_systemStart; }

private:
    using Node = CMidiMeasure::EventList::const_iterator;

    // The measure a system plays for the track (the repeat rule).
    CMidiMeasure* PlayedMeasure(const CMidiSystem& system) const;
    // The position of an event of the current measure.
    TMidiEventPos PositionOf(CMidiTrackEvent* event, int messageIndex) const;
    TMidiEventPos MarkerPosition() const;
    // Moves one system in the walk's direction, by the play order when there
    // is one; a move off the written order marks a jump.
    void StepSystem();
    // Steps to the next system that has something to play, or ends the walk.
    bool NextSystem();
    // The walk has no system left.
    bool End();
    // Places the walk at the offset (ticks from the current system's start).
    void PositionInSystem(int timeKind, LONG offset);
    // Seeking found nothing: the next step starts from the walk's start.
    void ClearToStart();

    TMidiEventPos m_position;
    CMidiTrack& m_track;
    CPlayOrder* m_playOrder = nullptr;
    std::unique_ptr<CPlayOrder> m_ownedPlayOrder;
    bool m_jump = false;
    int m_playOrderIndex = -1;
    CMidiSystem* m_system = nullptr;
    CMidiMeasure* m_measure = nullptr;
    Node m_node;
    bool m_beforeStart = true;
    bool m_forward = true;
    LONG m_systemStart = 0;
};

} // namespace ov
