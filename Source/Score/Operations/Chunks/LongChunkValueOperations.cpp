/*
 * Changes single values of a span, namely a numbered property, the base pitch, the uncommon name
 * and the hidden state, as undoable operations. CLongChunkValueAtom is the shared base: it
 * captures the span's staff and id and finds the span again for Apply. The derived operations keep
 * the old and new value, exchange them for the inverse and copy the path into it. Property and
 * pitch changes can also absorb a directly following change to the same span, so that a run of
 * small steps is undone as one.
 */
#include "Score/ModelOperations/Chunks/LongChunkValueOperations.h"

#include "Score/Spans/LongChunkData.h"

namespace ov {

CLongChunkValueAtom::CLongChunkValueAtom(DWORD mergeKind, CLongChunkData& span)
{
    SetMergeKind(mergeKind);
    CaptureStaff(span.GetStaff(), Path());
    Path().ids[SScorePath::kChunk] = span.GetId();
}

// For inverses, which receive their path from CopyPathInto afterwards and cannot be applied before
// that.
CLongChunkValueAtom::CLongChunkValueAtom(DWORD mergeKind)
{
    SetMergeKind(mergeKind);
}

CLongChunkData* CLongChunkValueAtom::ResolveSpan()
{
    // Null covers both a staff that no longer resolves and a staff without such a span; the Apply
    // methods answer either with false.
    return ResolveTargets() ? dynamic_cast<CLongChunkData*>(FindPathSpanData(GetPath())) : nullptr;
}

// --- COpLongChunkProperty ---

COpLongChunkProperty::COpLongChunkProperty(CLongChunkData& span, int property, int value)
    : CLongChunkValueAtom(kMergeSpanProperty, span),
      m_property(property),
      m_oldValue(span.GetProperty(property)),
      m_value(value)
{
}

COpLongChunkProperty::COpLongChunkProperty(int property, int oldValue, int value)
    : CLongChunkValueAtom(kMergeSpanProperty), m_property(property), m_oldValue(oldValue), m_value(value)
{
}

std::unique_ptr<CAtomOperation> COpLongChunkProperty::CreateAtomInverse() const
{
    // This constructor expects the old value before the new one, so the current value is passed as
    // the old one.
    std::unique_ptr<COpLongChunkProperty> inverse(new COpLongChunkProperty(m_property, m_value, m_oldValue));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpLongChunkProperty::Apply()
{
    CLongChunkData* span = ResolveSpan();
    if (span == nullptr)
        return false;
    span->SetProperty(m_property, m_value);
    // The geometry is worked out from the span's values, so it is updated after the property is
    // set.
    span->UpdateGeometry();
    return true;
}

bool COpLongChunkProperty::CanMerge(const COperation& later) const
{
    const auto* change = dynamic_cast<const COpLongChunkProperty*>(&later);
    // The changes must concern the same property and join without a gap: 3 to 4 followed by 4 to 6
    // becomes 3 to 6, while a later change that starts from 5 is kept apart.
    return change != nullptr && ContinuesOnSameTarget(later) && change->m_property == m_property
        && change->m_oldValue == m_value;
}

void COpLongChunkProperty::Merge(std::unique_ptr<COperation> later)
{
    // The old value is left as it is, so undo goes back to before the first change. The absorbed
    // operation is freed when this method returns.
    if (const auto* change = dynamic_cast<const COpLongChunkProperty*>(later.get()))
        m_value = change->m_value;
}

// --- COpLongChunkBasePitchEx ---

COpLongChunkBasePitchEx::COpLongChunkBasePitchEx(CLongChunkData& span, int pitch)
    : CLongChunkValueAtom(kMergeVerticalPosition, span), m_pitch(pitch), m_oldPitch(span.GetBasePitch())
{
}

COpLongChunkBasePitchEx::COpLongChunkBasePitchEx(int pitch, int oldPitch)
    : CLongChunkValueAtom(kMergeVerticalPosition), m_pitch(pitch), m_oldPitch(oldPitch)
{
}

std::unique_ptr<CAtomOperation> COpLongChunkBasePitchEx::CreateAtomInverse() const
{
    // Here the new pitch comes first, the opposite of the property operation's constructor, so the
    // old pitch leads.
    std::unique_ptr<COpLongChunkBasePitchEx> inverse(new COpLongChunkBasePitchEx(m_oldPitch, m_pitch));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpLongChunkBasePitchEx::Apply()
{
    CLongChunkData* span = ResolveSpan();
    if (span == nullptr)
        return false;
    span->SetBasePitchDirect(m_pitch);
    span->UpdateGeometry();
    return true;
}

bool COpLongChunkBasePitchEx::CanMerge(const COperation& later) const
{
    const auto* change = dynamic_cast<const COpLongChunkBasePitchEx*>(&later);
    // Pitches are compared as for properties: the later change has to start from the pitch that
    // this one set.
    return change != nullptr && ContinuesOnSameTarget(later) && change->m_oldPitch == m_pitch;
}

void COpLongChunkBasePitchEx::Merge(std::unique_ptr<COperation> later)
{
    if (const auto* change = dynamic_cast<const COpLongChunkBasePitchEx*>(later.get()))
        m_pitch = change->m_pitch;
}

// --- COpLongChunkUncommonName ---

COpLongChunkUncommonName::COpLongChunkUncommonName(CLongChunkData& span, const CString& name)
    : CLongChunkValueAtom(kMergeNone, span), m_oldName(span.GetUncommonName()), m_name(name)
{
}

COpLongChunkUncommonName::COpLongChunkUncommonName(const CString& oldName, const CString& name)
    : CLongChunkValueAtom(kMergeNone), m_oldName(oldName), m_name(name)
{
}

std::unique_ptr<CAtomOperation> COpLongChunkUncommonName::CreateAtomInverse() const
{
    // The old name comes first in this constructor, so the name being undone takes that place.
    std::unique_ptr<COpLongChunkUncommonName> inverse(new COpLongChunkUncommonName(m_name, m_oldName));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpLongChunkUncommonName::Apply()
{
    CLongChunkData* span = ResolveSpan();
    if (span == nullptr)
        return false;
    span->SetUncommonNameDirect(m_name);
    return true;
}

// --- COpHideLongChunk ---

COpHideLongChunk::COpHideLongChunk(CLongChunkData& span, bool hidden)
    : CLongChunkValueAtom(kMergeNone, span), m_oldHidden(span.GetHiddenState() ? 1 : 0), m_hidden(hidden ? 1 : 0)
{
}

COpHideLongChunk::COpHideLongChunk(BYTE oldHidden, BYTE hidden)
    : CLongChunkValueAtom(kMergeNone), m_oldHidden(oldHidden), m_hidden(hidden)
{
}

std::unique_ptr<CAtomOperation> COpHideLongChunk::CreateAtomInverse() const
{
    // The old state comes first here: for an operation that hides a visible span, the inverse gets
    // 1 as old and 0 as new and shows it again.
    std::unique_ptr<COpHideLongChunk> inverse(new COpHideLongChunk(m_hidden, m_oldHidden));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpHideLongChunk::Apply()
{
    CLongChunkData* span = ResolveSpan();
    if (span == nullptr)
        return false;
    span->SetHiddenState(m_hidden != 0);
    return true;
}

} // namespace ov
