/*
 * Inserts, deletes, changes and hides time signatures as operations that can be inverted.
 * Constructors given a live object capture a path to a system, while those given plain values
 * leave the path to CreateAtomInverse, which fills it through CopyPathInto. Apply resolves that
 * path anew and returns false when its target is not found. Insertion and deletion invert into one
 * another under the same id; the other two swap their new and old values.
 */
#include "Score/ModelOperations/Chunks/TimeSignatureOperations.h"

#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Systems/System.h"

namespace ov {

namespace {

// The time signature in force in the path's column.
CTimeSignatureChunk* TimeSignatureOfPath(const SScorePath& path)
{
    // The cast gives null both for no result and for an object of another type, so a single null
    // test in the callers covers both.
    return dynamic_cast<CTimeSignatureChunk*>(FindPathTimeSignature(path));
}

} // namespace

// --- COpTimeSignatureIns ---

COpTimeSignatureIns::COpTimeSignatureIns(CSystem& system, DWORD id) : CScoreAtomOperation(kMergeNone), m_id(id)
{
    CaptureSystem(&system, Path(), true);
}

COpTimeSignatureIns::COpTimeSignatureIns(DWORD id) : CScoreAtomOperation(kMergeNone), m_id(id) {}

std::unique_ptr<CAtomOperation> COpTimeSignatureIns::CreateAtomInverse() const
{
    // The id goes along because the deletion's Apply compares it with the signature it finds.
    std::unique_ptr<COpTimeSignatureDel> inverse(new COpTimeSignatureDel(m_id));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpTimeSignatureIns::Apply()
{
    CSystem* system = ResolveTargets() ? Path().GetSystem() : nullptr;
    if (system == nullptr)
        return false;
    CTimeSignatureChunk::InsertDirect(*system, m_id);
    return true;
}

// --- COpTimeSignatureDel ---

COpTimeSignatureDel::COpTimeSignatureDel(CTimeSignatureChunk& signature)
    : CScoreAtomOperation(kMergeNone), m_id(signature.GetId())
{
    CaptureSystem(signature.GetFirstSystem(), Path(), true);
}

COpTimeSignatureDel::COpTimeSignatureDel(DWORD id) : CScoreAtomOperation(kMergeNone), m_id(id) {}

std::unique_ptr<CAtomOperation> COpTimeSignatureDel::CreateAtomInverse() const
{
    std::unique_ptr<COpTimeSignatureIns> inverse(new COpTimeSignatureIns(m_id));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpTimeSignatureDel::Apply()
{
    CTimeSignatureChunk* signature = ResolveTargets() ? TimeSignatureOfPath(Path()) : nullptr;
    // The signature in force in a column may have begun in an earlier one, so both the id and the
    // first system must match before anything is deleted.
    if (signature == nullptr || signature->GetId() != m_id || signature->GetFirstSystem() != Path().GetSystem())
        return false;
    CTimeSignatureChunk::DeleteDirect(*signature);
    return true;
}

// --- COpTimeSignatureChg ---

COpTimeSignatureChg::COpTimeSignatureChg(CTimeSignatureChunk& signature, int numerator, int denominator,
                                         bool showAtLineEnd)
    : CScoreAtomOperation(kMergeNone), m_values{ numerator, denominator, showAtLineEnd },
      m_old{ signature.GetNumerator(), signature.GetDenominator(), signature.ShowsAtLineEnd() }
{
    CaptureSystem(signature.GetFirstSystem(), Path(), true);
}

COpTimeSignatureChg::COpTimeSignatureChg(const Values& values, const Values& old)
    : CScoreAtomOperation(kMergeNone), m_values(values), m_old(old)
{
}

std::unique_ptr<CAtomOperation> COpTimeSignatureChg::CreateAtomInverse() const
{
    // For a change from 4/4 to 3/4, m_values holds 3/4 and m_old 4/4; the swapped pair goes back
    // to 4/4, and inverting that again restores 3/4.
    std::unique_ptr<COpTimeSignatureChg> inverse(new COpTimeSignatureChg(m_old, m_values));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpTimeSignatureChg::Apply()
{
    CTimeSignatureChunk* signature = ResolveTargets() ? TimeSignatureOfPath(Path()) : nullptr;
    // The result of SetSignature is passed on, so a false from it counts as a failed operation.
    return signature != nullptr
        && signature->SetSignature(m_values.numerator, m_values.denominator, m_values.showAtLineEnd);
}

// --- COpHideTimeSignature ---

COpHideTimeSignature::COpHideTimeSignature(CTimeSignatureChunk& signature, bool hidden)
    : CScoreAtomOperation(kMergeNone), m_hidden(hidden), m_oldHidden(signature.IsHidden())
{
    CaptureSystem(signature.GetFirstSystem(), Path(), true);
}

COpHideTimeSignature::COpHideTimeSignature(bool hidden, bool oldHidden)
    : CScoreAtomOperation(kMergeNone), m_hidden(hidden), m_oldHidden(oldHidden)
{
}

std::unique_ptr<CAtomOperation> COpHideTimeSignature::CreateAtomInverse() const
{
    // The recorded state is used rather than the negation of m_hidden: hiding a signature that was
    // already hidden has true in both fields, and its inverse must leave it hidden.
    std::unique_ptr<COpHideTimeSignature> inverse(new COpHideTimeSignature(m_oldHidden, m_hidden));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpHideTimeSignature::Apply()
{
    CTimeSignatureChunk* signature = ResolveTargets() ? TimeSignatureOfPath(Path()) : nullptr;
    if (signature == nullptr)
        return false;
    signature->SetHiddenState(m_hidden);
    return true;
}

} // namespace ov
