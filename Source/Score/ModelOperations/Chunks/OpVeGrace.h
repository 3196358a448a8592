#pragma once

// COpVeGrace: sets the grace kind of a vertical event (0 normal, 1
// acciaccatura, 2 appoggiatura). The inverse sets the kind it had before.

#include "Score/ModelOperations/ScoreAtomOperation.h"

namespace ov {

class CVerticalEventChunk;

class COpVeGrace : public CScoreAtomOperation {
public:
    // The event's present kind becomes the old value.
    COpVeGrace(CVerticalEventChunk& event, int kind);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // Stores the new kind through the event's SetGraceKind; false when the
    // event is not found.
    bool Apply() override;

private:
    COpVeGrace(const COpVeGrace& inverted, int oldKind, int newKind);

    int m_old;
    int m_new;
};

} // namespace ov
