#pragma once

// CMultiOperation: one user command, the ordered list of the atoms it
// performed. It owns its atoms. The recorder fills it while the command
// runs; the undo history keeps it afterwards.

#include "Score/ModelOperations/Operation.h"

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ov {

class CAtomOperation;

class CMultiOperation : public COperation {
public:
    using COperation::COperation;
    // Deletes every atom.
    ~CMultiOperation() override;

    // An unnamed multi-operation named "<name text> - inverted" holding the
    // inverses of the atoms from the last to the first, added as Add adds
    // them.
    std::unique_ptr<COperation> CreateInverse() const override;
    // Applies every atom in order, each followed by ForgetTargets. A failing
    // atom does not stop the others, but the answer is then false.
    bool Apply() override;

    // Takes over a performed atom (never none): its cached targets are dropped; an atom of
    // a merge kind merges into the last earlier atom that can absorb it
    // (and is destroyed), any other atom is appended.
    void Add(std::unique_ptr<CAtomOperation> atom);

    int GetCount() const { return static_cast<int>(m_atoms.size()); }
    const CAtomOperation& GetAtom(int index) const { return *m_atoms.at(static_cast<size_t>(index)); }

private:
    using MergeTarget = std::pair<DWORD, std::size_t>;
    struct MergeTargetHash {
        std::size_t operator()(const MergeTarget& target) const { return target.first * 31u ^ target.second; }
    };

    std::vector<std::unique_ptr<CAtomOperation>> m_atoms;
    // The indexes of the mergeable atoms by merge kind and target hash, in
    // order: a later atom only needs to look among those (a long command
    // records thousands of moves).
    std::unordered_map<MergeTarget, std::vector<std::size_t>, MergeTargetHash> m_mergeTargets;
};

} // namespace ov
