/*
 * Supplies the defaults score objects start from: marks held as bytes, hooks that do nothing or
 * answer none, and the linking of loaded records. Linking runs from ResolveReferences over the
 * pending ids, through ResolveReferenceAt, to ResolveReference, where a derived class may call
 * AdoptChild. A refusal there comes back through m_bRefusedLink, not through a return value. The
 * owner pointer AdoptChild sets is also how SetId reaches the object to be told of a new id.
 */
#include "Score/ScoreObject.h"

#include "Score/Format/ScoreKind.h"
#include "Score/ScoreLogging.h"

#include <algorithm>

namespace ov {

CScoreObject::CScoreObject(DWORD kind, DWORD id) : m_kind(kind), m_id(id) {}

CScoreObject::~CScoreObject() = default;

int CScoreObject::GetMidiSubType() const
{
    return 0;
}

bool CScoreObject::IsSelected() const
{
    return m_selected != 0;
}

void CScoreObject::Select()
{
    m_selected = 1;
}

void CScoreObject::Deselect()
{
    m_selected = 0;
}

bool CScoreObject::IsMarked() const
{
    return m_marked != 0;
}

void CScoreObject::Mark()
{
    m_marked = 1;
}

void CScoreObject::Unmark()
{
    m_marked = 0;
}

bool CScoreObject::IsIncluded() const
{
    return m_included != 0;
}

void CScoreObject::SetIncluded(bool included)
{
    m_included = included ? 1 : 0;
}

bool CScoreObject::IncludeIfSelected()
{
    // Copies the stored mark itself, so a class that overrides IsSelected does not change the
    // outcome here.
    m_included = m_selected;
    return m_included != 0;
}

void CScoreObject::ReadBody(CENFReader& /*reader*/) {}

void CScoreObject::ResolveReference(CScoreObject* /*object*/) {}

bool CScoreObject::RemoveIfEmpty(CScoreObjectList* /*removed*/)
{
    return false;
}

void CScoreObject::SortChildren() {}

void CScoreObject::CollectInto(CScoreObjectList& list)
{
    list.push_back(this);
}

void CScoreObject::DropLinks() {}

void CScoreObject::SetId(DWORD id)
{
    // Kept before the overwrite: the owner is called once GetId already answers the new id, and
    // needs the old one to find its entry.
    const DWORD oldId = m_id;
    m_id = id;
    if (m_pOwner != nullptr && oldId != id)
        m_pOwner->ChildIdChanged(*this, oldId);
}

void CScoreObject::ChildIdChanged(CScoreObject&, DWORD) {}

bool CScoreObject::KeepsStoredIds() const
{
    return false;
}

CMeasureChunk* CScoreObject::AsMeasureChunk()
{
    return nullptr;
}

const CMeasureChunk* CScoreObject::AsMeasureChunk() const
{
    return nullptr;
}

CChunk* CScoreObject::AsChunk()
{
    return nullptr;
}

CLongChunkData* CScoreObject::AsSpanData()
{
    return nullptr;
}

bool CScoreObject::ResolveReferences(const CScoreObjectIdMap& idMap)
{
    // Cleared so that the answer speaks of this run only, not of a link refused earlier.
    m_bRefusedLink = false;
    // By index: a class's ResolveReference may touch the rows.
    for (std::size_t row = 0; row < m_pendingIds.size(); ++row) {
        for (std::size_t i = 0; i < m_pendingIds[row].size(); ++i) {
            const DWORD id = m_pendingIds[row][i];
            // Id 0 is never looked up, even if the map holds an entry for it.
            const auto found = id == 0 ? idMap.end() : idMap.find(id);
            if (found != idMap.end() && found->second != nullptr)
                ResolveReferenceAt(row, i, found->second);
        }
    }
    return !m_bRefusedLink;
}

void CScoreObject::ResolveReferenceAt(std::size_t /*row*/, std::size_t /*index*/, CScoreObject* object)
{
    ResolveReference(object);
}

bool CScoreObject::IsPendingReference(int row, DWORD id) const
{
    if (row < 0 || row >= static_cast<int>(m_pendingIds.size()))
        return false;
    const std::vector<DWORD>& ids = m_pendingIds[static_cast<std::size_t>(row)];
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void CScoreObject::SetMidiGroup(CMidiSyncObject* midiObject)
{
    LinkMidiObject(midiObject);
}

bool CScoreObject::AdoptChild(CScoreObject& child)
{
    // Any owner refuses, this object included, so a record naming one child twice fails too. For a
    // cycle: if A owns B and B adopts A, the walk starts at B, climbs to A and meets the child.
    bool refused = child.m_pOwner != nullptr;
    // The owner chain above this object is finite: every link of it was made
    // here, each refusing to close a cycle.
    for (const CScoreObject* owner = this; owner != nullptr && !refused; owner = owner->m_pOwner)
        refused = owner == &child;
    if (refused) {
        qCWarning(lcScore) << "record" << KindToText(child.GetKind()).c_str() << child.GetId()
                           << "is named twice or in a cycle of references";
        m_bRefusedLink = true;
        return false;
    }
    child.m_pOwner = this;
    return true;
}

void CScoreObject::ReleaseChild(CScoreObject& child)
{
    // A call from an object that is not the owner leaves the real owner in place.
    if (child.m_pOwner == this)
        child.m_pOwner = nullptr;
}

} // namespace ov
