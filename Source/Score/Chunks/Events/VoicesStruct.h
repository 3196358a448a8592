#pragma once

// CVoicesStruct: one assignment of a vertical event's voices to the four
// slots, described voice by voice (VoiceDescriptor): a candidate order for
// the event, or the reference the candidates are measured against (the
// voices sounding in the columns before). CVoiceOrderChooser tries the 24
// orders and keeps the cheapest that the voices' ties and permanent voices
// allow. Made for one voice normalisation and discarded. GUI thread.

#include <array>
#include <memory>
#include <vector>

namespace ov {

class CDurationChunk;
class CVerticalEventChunk;

// One voice chunk: its vertical range (staff steps), when it sounds
// (ticks from the measure's start), its rank among the reference's voices
// (-1 unranked) and its stem direction (+1 up, -1 down, 0 none).
struct VoiceDescriptor {
    explicit VoiceDescriptor(const CDurationChunk& chunk);

    int top = 0;
    int bottom = 0;
    int start = 0;
    int end = 0;
    int rank = -1;
    int direction = 0;
    const CDurationChunk* chunk = nullptr;
};

class CVoicesStruct {
public:
    // Slot i takes the chunk of slot order[i].
    using Order = std::array<int, 4>;
    using List = std::vector<std::unique_ptr<CVoicesStruct>>;

    static constexpr Order kIdentity = { 0, 1, 2, 3 };

    // Describes the event's voices in the order (none: slot order).
    void Init(const CVerticalEventChunk& event, const Order* order);
    // The voices sounding when the event starts: the previous column of
    // grace kind 0 in the measure in slot order, its empty slots filled
    // from earlier such columns whose chunk still sounds then; ranked.
    // False without such a column.
    bool BuildReference(const CVerticalEventChunk& event);
    // Ranks by end time (empty slots first), less n, at least 0.
    void RankReference(int n);
    // The candidate of the order, kept in accepted or rejected: rejected
    // when it places the same chunks in the same slots as an accepted
    // one, or a chunk lands in a slot other than its permanent voice or
    // the voice of the chord it is tied onwards to.
    void TryCandidate(const CVerticalEventChunk& event, List& accepted, List& rejected, const Order& order) const;
    // TryCandidate for the 24 orders in lexicographic order.
    void TryAllOrders(const CVerticalEventChunk& event, List& accepted, List& rejected) const;
    // What placing the candidate's voices costs against the reference:
    // direction, rank and vertical distance of voices in the same slot,
    // a little for each slot that leaves the base order, much for a slot
    // one side leaves empty.
    static long long Cost(const CVoicesStruct& reference, const CVoicesStruct& candidate, const Order& base);
    // Voices with a permanent voice keep their slots; the others are
    // ordered from the highest down (stem-up first on equal tops), empty
    // slots last.
    static Order DefaultOrder(const CVerticalEventChunk& event);

    const VoiceDescriptor* GetDescriptor(int slot) const { return m_descriptors[static_cast<std::size_t>(slot)].get(); }
    const Order& GetOrder() const { return m_order; }
    int GetCount() const { return m_count; }

private:
    bool SameChunks(const CVoicesStruct& other) const;
    bool Allows(int slot) const;

    std::array<std::unique_ptr<VoiceDescriptor>, 4> m_descriptors;
    Order m_order = kIdentity;
    int m_count = 0;
    const CVerticalEventChunk* m_pEvent = nullptr;
};

// Chooses the slot order of one event's voices (ChooseOrder); owns the
// candidates it tries until it is destroyed.
class CVoiceOrderChooser {
public:
    // Always yields an order: the cheapest allowed candidate, or the
    // default order without a reference or an allowed candidate.
    CVoicesStruct::Order ChooseOrder(const CVerticalEventChunk& event);

    const CVoicesStruct::List& GetAccepted() const { return m_accepted; }
    const CVoicesStruct::List& GetRejected() const { return m_rejected; }

private:
    CVoicesStruct::List m_accepted;
    CVoicesStruct::List m_rejected;
};

} // namespace ov
