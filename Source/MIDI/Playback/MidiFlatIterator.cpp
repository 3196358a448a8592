/*
 * Merges several track iterators into one walk in time order by keeping them sorted and reading
 * the position at one end of the list. The constructors only collect the iterators; a seek places
 * them all, sorts them and copies the head's position into m_position. Next then steps the head,
 * moves it to its new place and copies again. Adding or dropping a track or an event keeps the
 * order and steps on when the new head has no valid position. The comparison reads the shared time
 * kind and the head's index the shared direction, so both must be current before sorting and
 * copying.
 */
#include "MIDI/Playback/MidiFlatIterator.h"

#include "MIDI/Events/MidiOrder.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Playback/MidiTrackIterator.h"
#include "Score/Parts/PlayOrder.h"

#include <algorithm>
#include <limits>

namespace ov {

CMidiFlatIterator::CMidiFlatIterator(bool forward, CMidi& model, bool usePlayOrders)
    : m_ownsPlayOrders(usePlayOrders), m_forward(forward)
{
    for (int partIndex = 0; partIndex < model.GetPartCount(); ++partIndex) {
        CMidiPart& part = *model.GetPart(partIndex);
        // Comes before the tracks are added, because AddIterator only looks the play order up and
        // does not build one.
        if (usePlayOrders)
            PlayOrderFor(part);
        for (int track = 0; track < part.GetTrackCount(); ++track)
            AddIterator(*part.GetTrack(track));
    }
}

CMidiFlatIterator::CMidiFlatIterator(bool forward, CMidiPart& part, CPlayOrder* playOrder, bool ownsPlayOrder)
    : m_ownsPlayOrders(ownsPlayOrder), m_forward(forward)
{
    // The table set below holds plain pointers for lookup; only this list deletes, so a play order
    // that is not owned stays the caller's.
    if (ownsPlayOrder && playOrder != nullptr)
        m_ownedPlayOrders.emplace_back(playOrder);
    SetPlayOrder(part.GetIndex(), playOrder);
    for (int track = 0; track < part.GetTrackCount(); ++track)
        AddIterator(*part.GetTrack(track));
}

CMidiFlatIterator::CMidiFlatIterator(bool forward, std::vector<CMidiTrack*> tracks, bool usePlayOrders)
    : m_ownsPlayOrders(usePlayOrders), m_forward(forward)
{
    for (CMidiTrack* track : tracks) {
        // Listed tracks of one part share a single play order, since the second call finds the one
        // already held.
        if (usePlayOrders && track->GetPart() != nullptr)
            PlayOrderFor(*track->GetPart());
        AddIterator(*track);
    }
}

CMidiFlatIterator::~CMidiFlatIterator()
{
    // The track iterators point at the play orders.
    m_iterators.clear();
}

CPlayOrder* CMidiFlatIterator::GetPlayOrder(int partIndex) const
{
    return partIndex >= 0 && partIndex < static_cast<int>(m_playOrders.size())
        ? m_playOrders[static_cast<std::size_t>(partIndex)]
        : nullptr;
}

void CMidiFlatIterator::SetPlayOrder(int partIndex, CPlayOrder* order)
{
    if (partIndex < 0)
        return;
    // Indexes that were skipped read as no play order: setting index 3 in an empty table makes
    // four entries, the first three null.
    if (partIndex >= static_cast<int>(m_playOrders.size()))
        m_playOrders.resize(static_cast<std::size_t>(partIndex) + 1, nullptr);
    m_playOrders[static_cast<std::size_t>(partIndex)] = order;
}

CPlayOrder* CMidiFlatIterator::PlayOrderFor(CMidiPart& part)
{
    CPlayOrder* held = GetPlayOrder(part.GetIndex());
    if (held != nullptr || !m_ownsPlayOrders)
        return held;
    std::unique_ptr<CPlayOrder> built = part.BuildPlayOrder();
    if (built == nullptr)
        return nullptr;
    // Growth of this list moves the owning pointers but not the play orders, so the plain pointers
    // in the table and in the track iterators stay valid.
    m_ownedPlayOrders.push_back(std::move(built));
    SetPlayOrder(part.GetIndex(), m_ownedPlayOrders.back().get());
    return m_ownedPlayOrders.back().get();
}

void CMidiFlatIterator::AddIterator(CMidiTrack& track)
{
    CPlayOrder* order = track.GetPart() != nullptr ? GetPlayOrder(track.GetPart()->GetIndex()) : nullptr;
    m_iterators.push_back(std::make_unique<CMidiTrackIterator>(m_forward, track, order, false));
}

bool CMidiFlatIterator::Before(const CMidiTrackIterator& x, const CMidiTrackIterator& y) const
{
    const LONG timeX = x.GetTime(m_timeKind);
    const LONG timeY = y.GetTime(m_timeKind);
    if (timeX != timeY)
        return CompareIteratorTimes(timeX, timeY);
    // Two tracks of one part can share a tick while standing in different places of the play
    // order, as at the end of entry 2 and the start of entry 3. The earlier entry goes first, so
    // its last events are out before the marker of the next one. Without a play order the system
    // index decides in the same way.
    if (x.GetTrack().GetPart() == y.GetTrack().GetPart() && x.IsValid() && y.IsValid()) {
        if (x.GetPlayOrder() != nullptr) {
            const int indexY = y.GetPlayOrder() != nullptr ? y.GetPlayOrderIndex() : -1;
            if (x.GetPlayOrderIndex() != indexY)
                return x.GetPlayOrderIndex() < indexY;
        } else if (x.GetSystem() != nullptr && y.GetSystem() != nullptr
                   && x.GetSystem()->GetIndex() != y.GetSystem()->GetIndex()) {
            return x.GetSystem()->GetIndex() < y.GetSystem()->GetIndex();
        }
        // At the same place a marker precedes events, and two markers fall back to the track
        // order.
        if (x.GetPosition().IsMarker())
            return !y.GetPosition().IsMarker() || x.GetTrack().GetSortIndex() < y.GetTrack().GetSortIndex();
        if (y.GetPosition().IsMarker())
            return false;
    }
    return x.GetTrack().GetSortIndex() < y.GetTrack().GetSortIndex();
}

void CMidiFlatIterator::SortRange(Iterators::iterator first, Iterators::iterator last)
{
    // Stable, so iterators that compare equal keep the order they had.
    std::stable_sort(first, last,
                     [this](const std::unique_ptr<CMidiTrackIterator>& x,
                            const std::unique_ptr<CMidiTrackIterator>& y) { return Before(*x, *y); });
}

void CMidiFlatIterator::SortAll()
{
    SortRange(m_iterators.begin(), m_iterators.end());
}

// Needs all the other iterators to be in order already; then at most one of the two loops moves
// anything. With times 10, 20, 30 and the first stepped to 25, it is swapped once, giving 20, 25,
// 30 and the index 1.
std::size_t CMidiFlatIterator::Replace(std::size_t index)
{
    while (index > 0 && Before(*m_iterators[index], *m_iterators[index - 1])) {
        std::swap(m_iterators[index], m_iterators[index - 1]);
        --index;
    }
    while (index + 1 < m_iterators.size() && Before(*m_iterators[index + 1], *m_iterators[index])) {
        std::swap(m_iterators[index], m_iterators[index + 1]);
        ++index;
    }
    return index;
}

std::size_t CMidiFlatIterator::HeadIndex() const
{
    // The list must not be empty: going backward, the subtraction would wrap round. GetHead and
    // Next check this first.
    return m_forward ? 0 : m_iterators.size() - 1;
}

CMidiTrackIterator* CMidiFlatIterator::GetHead() const
{
    return m_iterators.empty() ? nullptr : m_iterators[HeadIndex()].get();
}

void CMidiFlatIterator::CopyHead()
{
    const CMidiTrackIterator* head = GetHead();
    m_position = head != nullptr ? head->GetPosition() : TMidiEventPos{};
}

void CMidiFlatIterator::Seek(int timeKind, LONG tick)
{
    // Set before the sort, as Before compares times of this kind.
    m_timeKind = timeKind;
    for (const auto& iterator : m_iterators)
        iterator->Seek(timeKind, tick);
    SortAll();
    CopyHead();
}

void CMidiFlatIterator::SetDirection(bool forward, int timeKind, LONG tick)
{
    m_timeKind = timeKind;
    for (const auto& iterator : m_iterators)
        iterator->SetDirection(forward, timeKind, tick);
    // Must change before CopyHead, because the head moves to the other end of the list.
    m_forward = forward;
    SortAll();
    CopyHead();
}

void CMidiFlatIterator::SeekModelTime(int timeKind, LONG tick)
{
    m_timeKind = timeKind;
    for (const auto& iterator : m_iterators)
        iterator->SeekModelTime(timeKind, tick);
    SortAll();
    CopyHead();
}

bool CMidiFlatIterator::Next()
{
    if (m_iterators.empty())
        return false;
    // Iterators that were just sought start one by one as they become the
    // head, so that the head ends at the earliest position.
    do {
        // The index is the same on each turn, but the iterator there may be another one after
        // Replace.
        const std::size_t head = HeadIndex();
        m_iterators[head]->Next();
        Replace(head);
    } while (GetHead()->IsBeforeStart());
    CopyHead();

    if (m_position.IsMarker()) {
        // The marker stands for the whole part: the other tracks of the
        // part step over their own.
        const CMidiTrackIterator* head = GetHead();
        const CMidiPart* part = head->GetTrack().GetPart();
        for (const auto& iterator : m_iterators) {
            if (iterator.get() != head && iterator->GetTrack().GetPart() == part)
                iterator->Next();
        }
        // The head is left out of the sort: its marker is already copied to m_position, so it has
        // to keep its end of the list while the others find new places.
        if (m_forward)
            SortRange(m_iterators.begin() + 1, m_iterators.end());
        else
            SortRange(m_iterators.begin(), m_iterators.end() - 1);
    }
    return !GetHead()->IsAtEnd();
}

CMidiSystem* CMidiFlatIterator::GetSystem() const
{
    const CMidiTrackIterator* head = GetHead();
    return head != nullptr ? head->GetSystem() : nullptr;
}

LONG CMidiFlatIterator::GetTime(int timeKind) const
{
    const CMidiTrackIterator* head = GetHead();
    if (head != nullptr)
        return head->GetTime(timeKind);
    // Without tracks the time lies beyond every tick in the walking direction, so this walk does
    // not come before one that still has events.
    return m_forward ? std::numeric_limits<LONG>::max() : std::numeric_limits<LONG>::min();
}

bool CMidiFlatIterator::IsBeforeStart() const
{
    const CMidiTrackIterator* head = GetHead();
    return head != nullptr && head->IsBeforeStart();
}

bool CMidiFlatIterator::IsAtEnd() const
{
    const CMidiTrackIterator* head = GetHead();
    return head == nullptr || head->IsAtEnd();
}

void CMidiFlatIterator::AddTrack(CMidiTrack& track)
{
    // Read before the new iterator joins, as it could become the head and change the answer.
    const LONG now = GetCurrentTime();
    CPlayOrder* order = track.GetPart() != nullptr ? PlayOrderFor(*track.GetPart()) : nullptr;
    auto iterator = std::make_unique<CMidiTrackIterator>(m_forward, track, order, false);
    iterator->Seek(m_timeKind, now);
    m_iterators.push_back(std::move(iterator));
    SortAll();
    // The new iterator has only been sought and may be the head without a valid position; Next
    // then starts it.
    if (!GetHead()->IsValid())
        Next();
    else
        CopyHead();
}

void CMidiFlatIterator::OnEventRemoved(const CMidiTrackEvent& event)
{
    // Checks every iterator and not just the head, since the others already stand on their coming
    // events and could be holding this one.
    for (const auto& iterator : m_iterators) {
        if (iterator->GetPosition().event == &event)
            iterator->Next();
    }
    SortAll();
    if (!m_iterators.empty() && !GetHead()->IsValid())
        Next();
    else
        CopyHead();
}

void CMidiFlatIterator::RemoveTrack(const CMidiTrack& track)
{
    const auto found = std::find_if(m_iterators.begin(), m_iterators.end(),
                                    [&track](const auto& iterator) { return &iterator->GetTrack() == &track; });
    if (found == m_iterators.end())
        return;
    // Erasing keeps the rest in order, so no sort is needed, but the head may now be another
    // iterator.
    m_iterators.erase(found);
    if (!m_iterators.empty() && !GetHead()->IsValid())
        Next();
    else
        CopyHead();
}

void CMidiFlatIterator::ChangeDirection(bool forward)
{
    if (forward == m_forward)
        return;
    const CMidiTrackIterator* oldHead = GetHead();
    // The other iterators stand on events still to come, so each steps back to one already passed,
    // while the old head stays where the walk is. Going forward with the head at 20 and another
    // track at 30 that has passed 10, the turn gives 10 and 20, and 20 is the head backward.
    for (const auto& iterator : m_iterators) {
        iterator->SetDirectionOnly(forward);
        if (iterator.get() != oldHead)
            iterator->Next();
    }
    m_forward = forward;
    // Reversing first puts the old head at the new head's end, and the stable sort by time alone
    // keeps it there among equal times. Before would let the track order put another iterator in
    // its place.
    std::reverse(m_iterators.begin(), m_iterators.end());
    std::stable_sort(m_iterators.begin(), m_iterators.end(), [](const auto& x, const auto& y) {
        return CompareIteratorTimes(x->GetCurrentTime(), y->GetCurrentTime());
    });
    CopyHead();
}

} // namespace ov
