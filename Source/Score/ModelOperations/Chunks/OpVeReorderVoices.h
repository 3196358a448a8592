#pragma once

// COpVeReorderVoices: slot i of a vertical event receives the voice of slot
// order[i]. The inverse puts every voice back.

#include "Score/ModelOperations/ScoreAtomOperation.h"

#include <array>

namespace ov {

class CVerticalEventChunk;

class COpVeReorderVoices : public CScoreAtomOperation {
public:
    using Order = std::array<int, 4>;

    COpVeReorderVoices(CVerticalEventChunk& event, const Order& order);

    // The inverse permutation (taken as the identity for an order that is
    // not one, which the event refuses anyway).
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // The event's ReorderVoices; false when the event is not found or
    // refuses the order.
    bool Apply() override;

private:
    COpVeReorderVoices(const COpVeReorderVoices& inverted, const Order& order);

    Order m_order;
};

} // namespace ov
