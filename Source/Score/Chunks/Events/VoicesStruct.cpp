#include "Score/Chunks/Events/VoicesStruct.h"

#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Spans/Beams/LongTremoloChunkData.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

constexpr long long kVoicesEmptySlotCost = 10000000;
constexpr int kVoicesStepShift = 8;

const CDurationChunk* VoicesChunkAt(const CVerticalEventChunk& event, int slot)
{
    return dynamic_cast<const CDurationChunk*>(event.GetVoiceChunk(slot));
}

// The slot of the chord the chunk is tied onwards to, or -1.
int VoicesTiedOnwardSlot(const CDurationChunk& chunk)
{
    const auto* stem = dynamic_cast<const CStemChunk*>(&chunk);
    if (stem == nullptr)
        return -1;
    for (int index = 0; index < stem->GetNoteCount(); ++index) {
        const auto* head = dynamic_cast<const CNoteChunk*>(stem->GetNote(index));
        const CNoteChunk* end = head != nullptr ? head->GetTiedTo() : nullptr;
        const CStemChunk* next = end != nullptr ? end->GetStem() : nullptr;
        if (next != nullptr && next != stem)
            return next->GetVoice();
    }
    return -1;
}

} // namespace

VoiceDescriptor::VoiceDescriptor(const CDurationChunk& source) : chunk(&source)
{
    const CVerticalEventChunk* event = source.GetVerticalEvent();
    if (const auto* stem = dynamic_cast<const CStemChunk*>(&source)) {
        top = stem->GetTopPosition();
        bottom = stem->GetBottomPosition();
        const bool grace = event != nullptr && event->IsGrace();
        if (stem->GetDurationCode() >= CStemChunk::kFirstCodeWithLine && !grace)
            direction = stem->IsStemDown() ? -1 : 1;
    } else if (const auto* rest = dynamic_cast<const CRestChunk*>(&source)) {
        top = rest->GetStaffPosition();
        bottom = top;
    } else {
        top = source.GetTop() >> kVoicesStepShift;
        bottom = source.GetBottom() >> kVoicesStepShift;
    }
    start = source.GetTimeOffset();
    end = start + source.GetDurationTicks(true);
}

void CVoicesStruct::Init(const CVerticalEventChunk& event, const Order* order)
{
    m_pEvent = &event;
    m_order = order != nullptr ? *order : kIdentity;
    m_count = 0;
    for (std::size_t slot = 0; slot < m_descriptors.size(); ++slot) {
        const CDurationChunk* chunk = VoicesChunkAt(event, m_order[slot]);
        m_descriptors[slot] = chunk != nullptr ? std::make_unique<VoiceDescriptor>(*chunk) : nullptr;
        if (chunk != nullptr)
            ++m_count;
    }
}

bool CVoicesStruct::BuildReference(const CVerticalEventChunk& event)
{
    const CVerticalEventChunk* previous = event.GetPrev(true, true);
    if (previous == nullptr)
        return false;
    Init(*previous, nullptr);
    m_pEvent = &event;
    const int time = previous->GetTimeOffset();
    // The columns before it are visited nearest first, until every slot
    // has its voice: one walk of the measure, not a search for each column.
    previous->GetMeasure()->VisitEventsBefore(*previous, true, [&](const CVerticalEventChunk& earlier) {
        for (std::size_t slot = 0; slot < m_descriptors.size(); ++slot) {
            const CDurationChunk* chunk = VoicesChunkAt(earlier, static_cast<int>(slot));
            if (m_descriptors[slot] != nullptr || chunk == nullptr)
                continue;
            if (chunk->GetTimeOffset() + chunk->GetDurationTicks(false) > time) {
                m_descriptors[slot] = std::make_unique<VoiceDescriptor>(*chunk);
                ++m_count;
            }
        }
        return std::any_of(m_descriptors.begin(), m_descriptors.end(),
                           [](const std::unique_ptr<VoiceDescriptor>& descriptor) { return descriptor == nullptr; });
    });
    RankReference(event.CountVoices(false) - 1);
    return true;
}

void CVoicesStruct::RankReference(int n)
{
    std::vector<int> ends;
    for (const auto& descriptor : m_descriptors)
        ends.push_back(descriptor != nullptr ? descriptor->end : -1);
    std::vector<int> sorted = ends;
    std::sort(sorted.begin(), sorted.end());
    for (auto& descriptor : m_descriptors) {
        if (descriptor == nullptr)
            continue;
        const auto first = std::find(sorted.begin(), sorted.end(), descriptor->end);
        descriptor->rank = std::max(0, static_cast<int>(first - sorted.begin()) - n);
    }
}

bool CVoicesStruct::SameChunks(const CVoicesStruct& other) const
{
    for (std::size_t slot = 0; slot < m_descriptors.size(); ++slot) {
        const CDurationChunk* mine = m_descriptors[slot] != nullptr ? m_descriptors[slot]->chunk : nullptr;
        const CDurationChunk* theirs = other.m_descriptors[slot] != nullptr ? other.m_descriptors[slot]->chunk : nullptr;
        if (mine != theirs)
            return false;
    }
    return true;
}

bool CVoicesStruct::Allows(int slot) const
{
    const VoiceDescriptor* descriptor = GetDescriptor(slot);
    if (descriptor == nullptr)
        return true;
    const CDurationChunk& chunk = *descriptor->chunk;
    if (chunk.GetPermanentVoice() >= 0 && chunk.GetPermanentVoice() != slot)
        return false;
    // A later stem of a beam keeps the beam's voice.
    const CBeamChunkData* beam = chunk.GetBeam();
    if (beam != nullptr && beam->GetFirstStem() != &chunk && beam->GetVoice() != slot)
        return false;
    // So does the second chord of a two-note tremolo.
    const auto* stem = dynamic_cast<const CStemChunk*>(&chunk);
    if (stem != nullptr && stem->IsInTwoNoteTremolo() && !stem->IsFirstInTremolo()
        && stem->GetTremolo()->GetVoice() != slot)
        return false;
    const int tiedSlot = VoicesTiedOnwardSlot(chunk);
    return tiedSlot < 0 || tiedSlot == slot;
}

void CVoicesStruct::TryCandidate(const CVerticalEventChunk& event, List& accepted, List& rejected,
                                 const Order& order) const
{
    auto candidate = std::make_unique<CVoicesStruct>();
    candidate->Init(event, &order);
    bool allowed = std::none_of(accepted.begin(), accepted.end(),
                                [&](const std::unique_ptr<CVoicesStruct>& other) { return candidate->SameChunks(*other); });
    for (int slot = 0; slot < 4 && allowed; ++slot)
        allowed = candidate->Allows(slot);
    (allowed ? accepted : rejected).push_back(std::move(candidate));
}

void CVoicesStruct::TryAllOrders(const CVerticalEventChunk& event, List& accepted, List& rejected) const
{
    Order order = kIdentity;
    do {
        TryCandidate(event, accepted, rejected, order);
    } while (std::next_permutation(order.begin(), order.end()));
}

long long CVoicesStruct::Cost(const CVoicesStruct& reference, const CVoicesStruct& candidate, const Order& base)
{
    long long cost = 0;
    for (int slot = 0; slot < 4; ++slot) {
        const VoiceDescriptor* r = reference.GetDescriptor(slot);
        const VoiceDescriptor* c = candidate.GetDescriptor(slot);
        const std::size_t index = static_cast<std::size_t>(slot);
        const long long moved = base[index] != candidate.m_order[index] ? 1 : 0;
        if (c == nullptr) {
            cost += kVoicesEmptySlotCost;
            continue;
        }
        if (r == nullptr) {
            cost += moved + kVoicesEmptySlotCost;
            continue;
        }
        long long gap = 0;
        if (r->top < c->bottom)
            gap = static_cast<long long>(c->bottom - r->top) * (c->bottom - r->top);
        else if (r->bottom > c->top)
            gap = static_cast<long long>(r->bottom - c->top) * (r->bottom - c->top);
        const long long turn = std::llabs(static_cast<long long>(r->direction) - c->direction);
        cost += moved + 2 * ((turn + 10LL * r->rank) * 1000 + std::min(gap, 999LL)) * 5;
    }
    return cost;
}

CVoicesStruct::Order CVoicesStruct::DefaultOrder(const CVerticalEventChunk& event)
{
    Order order = kIdentity;
    std::vector<int> free;
    for (int slot = 0; slot < 4; ++slot) {
        const CDurationChunk* chunk = VoicesChunkAt(event, slot);
        if (chunk == nullptr || chunk->GetPermanentVoice() < 0)
            free.push_back(slot);
    }
    std::vector<int> sequence = free;
    // Whether the voice of slot a goes before the one of slot b.
    auto before = [&event](int a, int b) {
        const CDurationChunk* first = VoicesChunkAt(event, a);
        const CDurationChunk* second = VoicesChunkAt(event, b);
        if (first == nullptr)
            return false;
        if (second == nullptr)
            return true;
        const VoiceDescriptor x(*first);
        const VoiceDescriptor y(*second);
        return x.top > y.top || (x.top == y.top && x.direction == 1 && y.direction != 1);
    };
    for (std::size_t pass = 0; pass + 1 < sequence.size(); ++pass) {
        for (std::size_t index = 0; index + 1 < sequence.size() - pass; ++index) {
            if (before(sequence[index + 1], sequence[index]))
                std::swap(sequence[index], sequence[index + 1]);
        }
    }
    for (std::size_t index = 0; index < free.size(); ++index)
        order[static_cast<std::size_t>(free[index])] = sequence[index];
    return order;
}

CVoicesStruct::Order CVoiceOrderChooser::ChooseOrder(const CVerticalEventChunk& event)
{
    CVoicesStruct reference;
    if (event.IsGrace()) {
        const CVerticalEventChunk* next = event.GetNext(false, false);
        if (next == nullptr)
            return CVoicesStruct::DefaultOrder(event);
        reference.Init(*next, nullptr);
    } else if (!reference.BuildReference(event)) {
        return CVoicesStruct::DefaultOrder(event);
    }
    reference.TryAllOrders(event, m_accepted, m_rejected);
    if (m_accepted.empty())
        m_rejected.clear();
    const CVoicesStruct::Order base = CVoicesStruct::DefaultOrder(event);
    const CVoicesStruct* best = nullptr;
    long long bestCost = 0;
    for (const auto& candidate : m_accepted) {
        const long long cost = CVoicesStruct::Cost(reference, *candidate, base);
        if (best == nullptr || cost < bestCost) {
            best = candidate.get();
            bestCost = cost;
        }
    }
    return best != nullptr ? best->GetOrder() : base;
}

} // namespace ov
