/*
 * Collects the atoms of one command, applies them in order and builds the command that undoes
 * them. Add keeps the atom list and the merge index in step, and CreateInverse fills its result
 * through Add, so inverses can merge too.
 */
#include "Score/Operations/MultiOperation.h"

#include "Score/ModelOperations/AtomOperation.h"

namespace ov {

// Defined here because deleting the atoms needs the complete CAtomOperation, which the header only
// declares.
CMultiOperation::~CMultiOperation() = default;

std::unique_ptr<COperation> CMultiOperation::CreateInverse() const
{
    CString name;
    name.Format("%s - inverted", static_cast<const char*>(GetName()));
    auto inverse = std::make_unique<CMultiOperation>(name);
    // Backwards, so that each inverse meets the state its own atom left.
    for (auto atom = m_atoms.rbegin(); atom != m_atoms.rend(); ++atom) {
        std::unique_ptr<CAtomOperation> inverted = (*atom)->CreateAtomInverse();
        inverted->ForgetTargets();
        inverse->Add(std::move(inverted));
    }
    return inverse;
}

bool CMultiOperation::Apply()
{
    bool allApplied = true;
    for (const auto& atom : m_atoms) {
        // Nothing is rolled back on failure: changes already applied stay.
        if (!atom->Apply())
            allApplied = false;
        atom->ForgetTargets();
    }
    return allApplied;
}

void CMultiOperation::Add(std::unique_ptr<CAtomOperation> atom)
{
    atom->ForgetTargets();
    if (atom->GetMergeKind() != kMergeNone) {
        // Equal hashes only preselect; CanMerge decides.
        std::vector<std::size_t>& candidates = m_mergeTargets[{ atom->GetMergeKind(), atom->GetTargetHash() }];
        for (auto earlier = candidates.rbegin(); earlier != candidates.rend(); ++earlier) {
            CAtomOperation& candidate = *m_atoms[*earlier];
            if (candidate.CanMerge(*atom)) {
                candidate.Merge(std::move(atom));
                candidate.ForgetTargets();
                return;
            }
        }
        // The index the atom is about to get: with three atoms stored, 3. It must be taken before
        // the append.
        candidates.push_back(m_atoms.size());
    }
    m_atoms.push_back(std::move(atom));
}

} // namespace ov
