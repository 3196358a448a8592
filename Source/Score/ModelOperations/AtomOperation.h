#pragma once

// CAtomOperation: one change of one model object, addressed by an id path.
// The score-side classes derive from CScoreAtomOperation, the MIDI-side
// ones from CMidiAtomOperation.

#include "Score/ModelOperations/Operation.h"

#include <cstddef>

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
    // A hash of what IsSameTarget compares: atoms that can merge hash
    // alike. The base tells nothing (0 for every atom).
    virtual std::size_t GetTargetHash() const { return 0; }

protected:
    // The hash of a path's ids.
    template <class Ids>
    static std::size_t HashWithIds(const Ids& ids)
    {
        std::size_t hash = 0;
        for (const auto id : ids)
            hash = hash * 1000003u ^ static_cast<std::size_t>(id);
        return hash;
    }

    // The first two merge conditions every mergeable class shares: equal
    // merge kinds and the same target. The class then compares its selector
    // and whether the later atom's old value is this atom's new value.
    bool ContinuesOnSameTarget(const COperation& later) const;
};

} // namespace ov
