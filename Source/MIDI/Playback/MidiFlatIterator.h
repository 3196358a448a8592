#pragma once

// CMidiFlatIterator: one walk over the events of several tracks, merging
// their track iterators in time order. At one time a system marker of a
// part comes before the events of that part's tracks, and otherwise the
// model-wide track order decides; the marker stands for every track of
// its part, whose own markers are stepped over.
//
// The track iterators are kept sorted in merge order (ascending); the head,
// whose position is the walk's, is the first forward and the last
// backward. After a step only the moved iterator is placed again.
//
// Ownership: the iterator owns its track iterators and, when asked to, the
// play orders (one per part index). The model's parts and tracks outlive
// it; a track that goes is taken out first (RemoveTrack). GUI thread.

#include "MIDI/Playback/MidiEventPos.h"
#include "MIDI/Playback/MidiIterator.h"

#include <memory>
#include <vector>

namespace ov {

class CMidi;
class CMidiPart;
class CMidiTrack;
class CMidiTrackEvent;
class CMidiTrackIterator;
class CPlayOrder;

class CMidiFlatIterator : public IMidiIterator {
public:
    // Every track of every part (the fixed track included), parts and
    // tracks in order; with usePlayOrders each part's play order is built
    // and owned.
    CMidiFlatIterator(bool forward, CMidi& model, bool usePlayOrders);
    // The tracks of one part, following the play order (none: the part's
    // systems in order).
    CMidiFlatIterator(bool forward, CMidiPart& part, CPlayOrder* playOrder, bool ownsPlayOrder);
    // The listed tracks; with usePlayOrders the play order of each track's
    // part is built once and owned.
    CMidiFlatIterator(bool forward, std::vector<CMidiTrack*> tracks, bool usePlayOrders);
    ~CMidiFlatIterator() override;
    CMidiFlatIterator(const CMidiFlatIterator&) = delete;
    CMidiFlatIterator& operator=(const CMidiFlatIterator&) = delete;

    // ---- IMidiIterator ----
    void Seek(int timeKind, LONG tick) override;
    void SetDirection(bool forward, int timeKind, LONG tick) override;
    bool Next() override;
    CMidiSystem* GetSystem() const override;
    LONG GetTime(int timeKind) const override;
    bool IsBeforeStart() const override;
    bool IsAtEnd() const override;
    bool IsForward() const override { return m_forward; }

    // Every track iterator seeks the model tick.
    void SeekModelTime(int timeKind, LONG tick);
    // None without track iterators.
    CMidiTrackIterator* GetHead() const;
    // The play order of the part index, or none.
    CPlayOrder* GetPlayOrder(int partIndex) const;
    const TMidiEventPos& GetPosition() const { return m_position; }
    int GetTrackIteratorCount() const { return static_cast<int>(m_iterators.size()); }

    // A track joins the walk at its current time.
    void AddTrack(CMidiTrack& track);
    // Before the event leaves its measure: every track iterator standing on
    // it moves on.
    void OnEventRemoved(const CMidiTrackEvent& event);
    // The first track iterator of the track leaves the walk.
    void RemoveTrack(const CMidiTrack& track);
    // The walk turns round where it stands, without seeking.
    void ChangeDirection(bool forward);

private:
    using Iterators = std::vector<std::unique_ptr<CMidiTrackIterator>>;

    // The play order for the part: the one held, else, when play orders
    // are owned, a new one built and kept.
    CPlayOrder* PlayOrderFor(CMidiPart& part);
    void SetPlayOrder(int partIndex, CPlayOrder* order);
    void AddIterator(CMidiTrack& track);
    // The merge order: whether x goes before y.
    bool Before(const CMidiTrackIterator& x, const CMidiTrackIterator& y) const;
    void SortAll();
    void SortRange(Iterators::iterator first, Iterators::iterator last);
    // Moves the iterator at the index to its place; its new index.
    std::size_t Replace(std::size_t index);
    std::size_t HeadIndex() const;
    void CopyHead();

    TMidiEventPos m_position;
    Iterators m_iterators;
    int m_timeKind = 0;
    std::vector<CPlayOrder*> m_playOrders;
    std::vector<std::unique_ptr<CPlayOrder>> m_ownedPlayOrders;
    bool m_ownsPlayOrders = false;
    bool m_forward = true;
};

} // namespace ov
