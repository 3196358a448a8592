/*
 * Inserts, deletes, changes and hides key signatures, with free functions that edit the score and
 * operations that make those edits undoable. An operation resolves its id path in Apply, finds the
 * measure or the key signature, and hands it to the matching free function; hiding sets the state
 * on the chunk itself. Inserting, deleting and changing a signature end by relinking the key
 * signatures of the staff, since measures after the edited one may depend on it. Insertion and
 * deletion construct each other as inverses from the copied path alone.
 */
#include "Score/ModelOperations/Chunks/KeySignatureOperations.h"

#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Staves/Staff.h"

namespace ov {

namespace {

CKeySignatureChunk* ResolvedKeySignature(const SScorePath& path)
{
    // The cast gives null when the path leads to a chunk of another type, and the Apply methods
    // then return false without touching that chunk.
    return dynamic_cast<CKeySignatureChunk*>(path.GetChunk(SScorePath::kChunk));
}

CMeasure* FirstKeyMeasure(const CKeySignatureChunk& keySignature)
{
    // The first measure serves as the signature's address and as the way to its staff; a signature
    // without measures has neither, hence the null.
    return keySignature.GetMeasures().empty() ? nullptr : keySignature.GetMeasures().front();
}

void RelinkKeysOfStaff(CStaff* staff)
{
    if (staff != nullptr)
        staff->RelinkKeySignatures();
}

} // namespace

bool InsertKeySignature(CMeasure& measure, DWORD id)
{
    // A measure can start only one key signature, and the id must be free in it because later
    // operations find the chunk by that id.
    if (measure.StartsKeySignature() || measure.FindChunk(id) != nullptr)
        return false;
    measure.SetKeySignatureInForce(nullptr);
    auto* keySignature = new CKeySignatureChunk(id);
    if (!measure.SetKeySignature(*keySignature)) {
        delete keySignature;
        return false;
    }
    // The signature lists the measure only once the measure has accepted it, and the relinking has
    // to see both sides of that link.
    keySignature->AddMeasure(measure);
    RelinkKeysOfStaff(measure.GetStaff());
    return true;
}

bool DeleteKeySignature(CKeySignatureChunk& keySignature)
{
    // The staff must be fetched before the delete, because the way to it leads through the
    // signature's own measure list.
    const CMeasure* first = FirstKeyMeasure(keySignature);
    CStaff* staff = first != nullptr ? first->GetStaff() : nullptr;
    delete &keySignature;
    RelinkKeysOfStaff(staff);
    return true;
}

bool ChangeKeySignature(CKeySignatureChunk& keySignature, int count, int kind, bool showAtLineEnd)
{
    keySignature.SetKey(count, kind, showAtLineEnd);
    const CMeasure* first = FirstKeyMeasure(keySignature);
    RelinkKeysOfStaff(first != nullptr ? first->GetStaff() : nullptr);
    return true;
}

COpKeySignatureIns::COpKeySignatureIns(CMeasure& measure, DWORD id) : CScoreAtomOperation(0u)
{
    // The path leads to the measure, while the chunk slot holds the id that the new signature will
    // receive in Apply.
    CaptureMeasurePath(&measure, Path());
    Path().ids[SScorePath::kChunk] = id;
}

COpKeySignatureIns::COpKeySignatureIns(const COpKeySignatureDel& deletion) : CScoreAtomOperation(0u)
{
    deletion.CopyPathInto(*this);
    // Depth 0 ends the resolution at the measure, as the signature does not exist yet when an
    // insertion runs. It is set after the copy so that it holds whatever depth the deletion used.
    SetChunkDepth(0);
}

std::unique_ptr<CAtomOperation> COpKeySignatureIns::CreateAtomInverse() const
{
    return std::unique_ptr<CAtomOperation>(new COpKeySignatureDel(*this));
}

bool COpKeySignatureIns::Apply()
{
    if (!ResolveTargets())
        return false;
    CMeasure* measure = GetPath().GetMeasure();
    return measure != nullptr && InsertKeySignature(*measure, GetPath().ids[SScorePath::kChunk]);
}

COpKeySignatureDel::COpKeySignatureDel(CKeySignatureChunk& keySignature) : CScoreAtomOperation(0u)
{
    SetChunkDepth(1);
    CaptureMeasurePath(FirstKeyMeasure(keySignature), Path());
    SetPathLevel(SScorePath::kChunk, &keySignature);
}

COpKeySignatureDel::COpKeySignatureDel(const COpKeySignatureIns& insertion) : CScoreAtomOperation(0u)
{
    insertion.CopyPathInto(*this);
    // Unlike the insertion, a deletion needs the chunk itself resolved, so the depth goes one
    // level below the measure.
    SetChunkDepth(1);
}

std::unique_ptr<CAtomOperation> COpKeySignatureDel::CreateAtomInverse() const
{
    return std::unique_ptr<CAtomOperation>(new COpKeySignatureIns(*this));
}

bool COpKeySignatureDel::Apply()
{
    if (!ResolveTargets())
        return false;
    CKeySignatureChunk* keySignature = ResolvedKeySignature(GetPath());
    return keySignature != nullptr && DeleteKeySignature(*keySignature);
}

COpKeySignatureChg::COpKeySignatureChg(CKeySignatureChunk& keySignature, int count, int kind, bool showAtLineEnd)
    : CScoreAtomOperation(0u),
      m_newCount(count),
      m_newKind(static_cast<BYTE>(kind)),
      m_oldCount(keySignature.GetCount()),
      m_oldKind(static_cast<BYTE>(keySignature.GetAccidentalKind())),
      m_newShowAtLineEnd(showAtLineEnd ? 1 : 0),
      m_oldShowAtLineEnd(keySignature.ShowsAtLineEnd() ? 1 : 0)
{
    SetChunkDepth(1);
    CaptureMeasurePath(FirstKeyMeasure(keySignature), Path());
    SetPathLevel(SScorePath::kChunk, &keySignature);
}

COpKeySignatureChg::COpKeySignatureChg() : CScoreAtomOperation(0u) {}

std::unique_ptr<CAtomOperation> COpKeySignatureChg::CreateAtomInverse() const
{
    // Each new value is filled from the old one and the reverse: a change of the count from 1 to 3
    // yields an inverse with m_newCount 1 and m_oldCount 3.
    std::unique_ptr<COpKeySignatureChg> inverse(new COpKeySignatureChg());
    inverse->m_newCount = m_oldCount;
    inverse->m_newKind = m_oldKind;
    inverse->m_oldCount = m_newCount;
    inverse->m_oldKind = m_newKind;
    inverse->m_newShowAtLineEnd = m_oldShowAtLineEnd;
    inverse->m_oldShowAtLineEnd = m_newShowAtLineEnd;
    CopyPathInto(*inverse);
    return inverse;
}

bool COpKeySignatureChg::Apply()
{
    if (!ResolveTargets())
        return false;
    CKeySignatureChunk* keySignature = ResolvedKeySignature(GetPath());
    return keySignature != nullptr
        && ChangeKeySignature(*keySignature, m_newCount, m_newKind, m_newShowAtLineEnd != 0);
}

COpHideKeySignature::COpHideKeySignature(CKeySignatureChunk& keySignature, bool hidden)
    : CScoreAtomOperation(0u), m_newHidden(hidden ? 1 : 0), m_oldHidden(keySignature.IsHidden() ? 1 : 0)
{
    SetChunkDepth(1);
    CaptureMeasurePath(FirstKeyMeasure(keySignature), Path());
    SetPathLevel(SScorePath::kChunk, &keySignature);
}

COpHideKeySignature::COpHideKeySignature(BYTE newHidden, BYTE oldHidden)
    : CScoreAtomOperation(0u), m_newHidden(newHidden), m_oldHidden(oldHidden)
{
}

std::unique_ptr<CAtomOperation> COpHideKeySignature::CreateAtomInverse() const
{
    // This constructor takes the new state first, so m_oldHidden becomes the state that the
    // inverse applies.
    std::unique_ptr<COpHideKeySignature> inverse(new COpHideKeySignature(m_oldHidden, m_newHidden));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpHideKeySignature::Apply()
{
    if (!ResolveTargets())
        return false;
    CKeySignatureChunk* keySignature = ResolvedKeySignature(GetPath());
    if (keySignature == nullptr)
        return false;
    keySignature->SetHiddenState(m_newHidden != 0);
    return true;
}

} // namespace ov
