/*
 * Undoable edits of arpeggios: inserting, deleting, changing the spread or the pitch extent, and
 * linking one arpeggio to another below it. An operation records a path of ids (measure, vertical
 * event, arpeggio) when it is built; Apply resolves that path and returns false if the target is
 * not found. CreateAtomInverse copies the path and swaps old and new values, so the old values are
 * read in the constructors, before Apply touches the score. Insert and delete are each other's
 * inverse and differ in path depth, because before an insert only the event exists.
 */
#include "Score/ModelOperations/Chunks/ArpeggioOperations.h"

#include "Score/Chunks/ArpeggioChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"

namespace ov {

namespace {

// Two levels under the measure: the event, then the arpeggio attached to it.
constexpr int kArpeggioDepth = 2;
// Insertion resolves only as far as the event, since the arpeggio is not there yet.
constexpr int kArpeggioEventDepth = 1;

} // namespace

// --- CArpeggioAtom ---

CArpeggioAtom::CArpeggioAtom(CArpeggioChunk& arpeggio) : CScoreAtomOperation(kMergeNone)
{
    CaptureArpeggio(*this, arpeggio, Path());
}

void CArpeggioAtom::CaptureArpeggio(CScoreAtomOperation& atom, CArpeggioChunk& arpeggio, SScorePath& path)
{
    // An arpeggio without an event still gets a path, with a null measure and event id 0.
    CVerticalEventChunk* event = arpeggio.GetVerticalEvent();
    atom.SetChunkDepth(kArpeggioDepth);
    atom.CaptureMeasurePath(event != nullptr ? event->GetMeasure() : nullptr, path);
    path.ids[SScorePath::kChunk] = event != nullptr ? event->GetId() : 0;
    path.objects[SScorePath::kChunk] = event;
    path.ids[SScorePath::kSubChunk] = arpeggio.GetId();
    path.objects[SScorePath::kSubChunk] = &arpeggio;
}

CArpeggioChunk* CArpeggioAtom::ArpeggioOf(const SScorePath& path)
{
    return dynamic_cast<CArpeggioChunk*>(path.GetChunk(SScorePath::kSubChunk));
}

CArpeggioChunk* CArpeggioAtom::FindArpeggio()
{
    return ResolveTargets() ? ArpeggioOf(GetPath()) : nullptr;
}

// --- COpArpeggioIns ---

COpArpeggioIns::COpArpeggioIns(CVerticalEventChunk& event, DWORD id, int type)
    : CScoreAtomOperation(kMergeNone), m_id(id), m_type(type)
{
    SetChunkDepth(kArpeggioEventDepth);
    CaptureMeasurePath(event.GetMeasure(), Path());
    SetPathLevel(SScorePath::kChunk, &event);
}

std::unique_ptr<CAtomOperation> COpArpeggioIns::CreateAtomInverse() const
{
    std::unique_ptr<COpArpeggioDel> inverse(new COpArpeggioDel(m_type));
    CopyPathInto(*inverse);
    inverse->SetChunkDepth(kArpeggioDepth);
    // The delete has to name the arpeggio that this insert creates, so m_id fills the level the
    // insert path leaves out.
    inverse->Path().ids[SScorePath::kSubChunk] = m_id;
    return inverse;
}

bool COpArpeggioIns::Apply()
{
    auto* event = ResolveTargets() ? dynamic_cast<CVerticalEventChunk*>(GetPath().GetChunk(SScorePath::kChunk))
                                   : nullptr;
    return event != nullptr && InsertDirect(*event, m_id, m_type);
}

bool COpArpeggioIns::InsertDirect(CVerticalEventChunk& event, DWORD id, int type)
{
    // An event holds at most one arpeggio; a second insert fails and leaves the first in place.
    if (event.GetArpeggio() != nullptr)
        return false;
    auto* arpeggio = new CArpeggioChunk(id, type);
    // Until SetVerticalEvent succeeds the chunk belongs to this function, so a refusal has to free
    // it here.
    if (!arpeggio->SetVerticalEvent(&event)) {
        delete arpeggio;
        return false;
    }
    return true;
}

// --- COpArpeggioDel ---

COpArpeggioDel::COpArpeggioDel(CArpeggioChunk& arpeggio) : CArpeggioAtom(arpeggio), m_type(arpeggio.GetType()) {}

std::unique_ptr<CAtomOperation> COpArpeggioDel::CreateAtomInverse() const
{
    // The old id is reused so that other operations recorded against this arpeggio find it again
    // after an undo.
    std::unique_ptr<COpArpeggioIns> inverse(new COpArpeggioIns(GetPath().ids[SScorePath::kSubChunk], m_type));
    CopyPathInto(*inverse);
    inverse->SetChunkDepth(kArpeggioEventDepth);
    inverse->Path().ids[SScorePath::kSubChunk] = 0;
    return inverse;
}

bool COpArpeggioDel::Apply()
{
    CArpeggioChunk* arpeggio = FindArpeggio();
    if (arpeggio == nullptr)
        return false;
    arpeggio->Detach(true);
    return true;
}

// --- COpArpeggioProperty ---

COpArpeggioProperty::COpArpeggioProperty(CArpeggioChunk& arpeggio, int spread)
    : CArpeggioAtom(arpeggio), m_spread(spread), m_old(arpeggio.GetSpread())
{
}

std::unique_ptr<CAtomOperation> COpArpeggioProperty::CreateAtomInverse() const
{
    // For a change of spread from 1 to 3 this passes (1, 3): the inverse sets 1 and remembers 3.
    std::unique_ptr<COpArpeggioProperty> inverse(new COpArpeggioProperty(m_old, m_spread));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpArpeggioProperty::Apply()
{
    CArpeggioChunk* arpeggio = FindArpeggio();
    if (arpeggio == nullptr)
        return false;
    arpeggio->SetSpread(m_spread);
    return true;
}

// --- COpArpeggioChangePitches ---

COpArpeggioChangePitches::COpArpeggioChangePitches(CArpeggioChunk& arpeggio, int top, int bottom)
    : CArpeggioAtom(arpeggio), m_top(top), m_bottom(bottom), m_oldTop(arpeggio.GetTop()),
      m_oldBottom(arpeggio.GetBottom())
{
}

std::unique_ptr<CAtomOperation> COpArpeggioChangePitches::CreateAtomInverse() const
{
    std::unique_ptr<COpArpeggioChangePitches> inverse(
        new COpArpeggioChangePitches(m_oldTop, m_oldBottom, m_top, m_bottom));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpArpeggioChangePitches::Apply()
{
    CArpeggioChunk* arpeggio = FindArpeggio();
    if (arpeggio == nullptr)
        return false;
    arpeggio->SetExtent(m_top, m_bottom);
    return true;
}

// --- COpArpeggioConnect ---

COpArpeggioConnect::COpArpeggioConnect(CArpeggioChunk& upper, CArpeggioChunk& lower, bool link)
    : CArpeggioAtom(upper), m_link(link)
{
    CaptureArpeggio(*this, lower, m_lower);
}

std::unique_ptr<CAtomOperation> COpArpeggioConnect::CreateAtomInverse() const
{
    std::unique_ptr<COpArpeggioConnect> inverse(new COpArpeggioConnect(!m_link));
    CopyPathInto(*inverse);
    // Only the ids are taken over; ResolvePath looks up the lower arpeggio when the inverse is
    // applied.
    inverse->m_lower.ids = m_lower.ids;
    return inverse;
}

bool COpArpeggioConnect::Apply()
{
    CArpeggioChunk* upper = FindArpeggio();
    if (upper == nullptr || !ResolvePath(GetScore(), kArpeggioDepth, m_lower))
        return false;
    CArpeggioChunk* lower = ArpeggioOf(m_lower);
    if (lower == nullptr)
        return false;
    if (m_link)
        return upper->Link(lower, true);
    // Unlinking first checks that lower is still directly below, so a link to a different arpeggio
    // is not cut.
    return upper->GetBelow() == lower && upper->Link(nullptr, true);
}

} // namespace ov
