#pragma once

// CAtomOperation: one change of one model object, addressed by an id path.
// The score-side classes derive from CScoreAtomOperation, the MIDI-side
// ones from CMidiAtomOperation.

#include "Score/Operations/Operation.h"

namespace ov {

class IOperationDocument;

class CAtomOperation : public COperation {
public:
    using COperation::COperation;

    // The inverse of an atom is an atom.
    std::unique_ptr<COperation> CreateInverse() const final { return CreateAtomInverse(); }
    virtual std::unique_ptr<CAtomOperation> CreateAtomInverse() const = 0;

    // Takes the model to work on from the document (none: no model).
    virtual void AttachToDocument(IOperationDocument* document) = 0;
    // Whether both atoms change the same thing: in the base, equal merge
    // kinds other than 0.
    virtual bool IsSameTarget(const CAtomOperation& other) const;

protected:
    // The first two merge conditions every mergeable class shares: equal
    // merge kinds and the same target. The class then compares its selector
    // and whether the later atom's old value is this atom's new value.
    bool ContinuesOnSameTarget(const COperation& later) const;
};

} // namespace ov
