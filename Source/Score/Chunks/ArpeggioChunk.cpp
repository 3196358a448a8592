/*
 * Ties an arpeggio to the event whose slot holds it, to its partners above and below, and to a
 * MIDI note group filled with the notes it rolls. Link and SetExtent end in RecomputeNotes, which
 * refills that group from GetRolledNotes. Staff and MIDI model are reached through the event, so
 * code that lets go of the event fetches the model first. When a score is read, ReadBody stores
 * ids, and ResolveReference turns them into pointers after checking that both sides name each
 * other.
 */
#include "Score/Chunks/ArpeggioChunk.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/MidiModel.h"
#include "Score/ScoreLogging.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <QLoggingCategory>

#include <algorithm>
#include <set>

namespace ov {

namespace {

constexpr int kArpeggioMaxSpread = 255;
// Places of the three ids in the link row, in the order the record stores them.
constexpr std::size_t kArpeggioEventSlot = 0;
constexpr std::size_t kArpeggioAboveSlot = 1;
constexpr std::size_t kArpeggioBelowSlot = 2;

int ArpeggioSpreadSetting()
{
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    // The -1 for missing settings lies outside the range, so it leads to the default just as a
    // stored 300 does; 0 is accepted.
    const int spread = settings != nullptr ? settings->GetInt(CArpeggioChunk::kSpreadSetting) : -1;
    return spread >= 0 && spread <= kArpeggioMaxSpread ? spread : CArpeggioChunk::kDefaultSpread;
}

// The stored id of a slot of the link row; 0 when the row was never read.
DWORD ArpeggioStoredId(const std::vector<std::vector<DWORD>>& pending, std::size_t slot)
{
    // Row 1 is kLinkRow. Both sizes are checked because an arpeggio made by an edit may have no
    // stored ids.
    return pending.size() > 1 && pending[1].size() > slot ? pending[1][slot] : 0;
}

} // namespace

// The spread comes from the setting at this moment; ReadBody replaces it with the stored one.
CArpeggioChunk::CArpeggioChunk(DWORD id, int type)
    : CChunk(MakeKind("arpg"), id), m_type(type), m_spread(ArpeggioSpreadSetting()),
      m_midiGroup(&IMidiModel::CreateArpeggioGroup)
{
}

CArpeggioChunk::~CArpeggioChunk()
{
    // Fetched first, because the way to the model leads through m_pEvent, which is cleared below.
    IMidiModel* model = GetStaffMidiModel(GetStaff());
    if (m_pEvent != nullptr && m_pEvent->GetArpeggio() == this)
        m_pEvent->SetArpeggio(nullptr);
    m_pEvent = nullptr;
    // Both directions are cut before the partner recomputes, so that it finds its side open and
    // applies its own extent there again.
    if (CArpeggioChunk* above = m_pAbove) {
        m_pAbove = nullptr;
        above->m_pBelow = nullptr;
        above->RecomputeNotes();
    }
    if (CArpeggioChunk* below = m_pBelow) {
        m_pBelow = nullptr;
        below->m_pAbove = nullptr;
        below->RecomputeNotes();
    }
    m_midiGroup.Delete(model);
}

CStaff* CArpeggioChunk::GetStaff() const
{
    const CMeasure* measure = m_pEvent != nullptr ? m_pEvent->GetMeasure() : nullptr;
    return measure != nullptr ? measure->GetStaff() : nullptr;
}

// Without an event there is no staff to ask, so the limit is 1 and a walk sees just the direct
// partner. A chain over 4 staves needs 3 steps from end to end, which the limit of 4 covers.
int CArpeggioChunk::GetChainLimit() const
{
    const CStaff* staff = GetStaff();
    const CSystemManager* manager = staff != nullptr ? staff->GetManager() : nullptr;
    return manager != nullptr ? std::max(1, manager->GetStaffCount()) : 1;
}

bool CArpeggioChunk::SetVerticalEvent(CVerticalEventChunk* event)
{
    if (event == m_pEvent)
        return true;
    // Tested before anything is changed, so a refusal here leaves the former event in place.
    if (event != nullptr && event->GetArpeggio() != nullptr && event->GetArpeggio() != this)
        return false;
    if (event == nullptr) {
        // An arpeggio without an event rolls nothing: its group is emptied
        // while the model can still be reached through the former event.
        IMidiModel* model = GetStaffMidiModel(GetStaff());
        if (CMidiSyncObject* group = m_midiGroup.Existing(model))
            model->ClearNoteGroup(*group);
    }
    if (m_pEvent != nullptr && m_pEvent->GetArpeggio() == this)
        m_pEvent->SetArpeggio(nullptr);
    // Set before the event's slot is filled, because the notes are gathered through m_pEvent.
    m_pEvent = event;
    // The event's slot takes the arpeggio, which then takes the notes.
    if (event != nullptr && !event->SetArpeggio(this)) {
        m_pEvent = nullptr;
        return false;
    }
    return true;
}

bool CArpeggioChunk::HasAbove(const CArpeggioChunk& other) const
{
    // A visited set bounds this walk instead of GetChainLimit, which would cut it to one step for
    // an arpeggio without an event.
    std::set<const CArpeggioChunk*> visited{ this };
    for (const CArpeggioChunk* above = m_pAbove; above != nullptr && visited.insert(above).second;
         above = above->m_pAbove) {
        if (above == &other)
            return true;
    }
    return false;
}

bool CArpeggioChunk::Link(CArpeggioChunk* other, bool both)
{
    // Keeps the chain open: with A above B above C, linking A below C is refused because A already
    // lies above C.
    if (other == this || (other != nullptr && HasAbove(*other)))
        return false;
    if (other == m_pBelow)
        return true;
    CArpeggioChunk* previous = m_pBelow;
    m_pBelow = other;
    // Without both, just this arpeggio's pointer changes and the other ends stay as they are.
    if (both) {
        if (previous != nullptr && previous->m_pAbove == this) {
            previous->m_pAbove = nullptr;
            previous->RecomputeNotes();
        }
        if (other != nullptr) {
            // Example: A is above B, and X now takes B as the one below. A loses its link down,
            // and B's link up moves from A to X.
            CArpeggioChunk* formerAbove = other->m_pAbove;
            if (formerAbove != nullptr && formerAbove != this && formerAbove->m_pBelow == other) {
                formerAbove->m_pBelow = nullptr;
                formerAbove->RecomputeNotes();
            }
            other->m_pAbove = this;
            other->RecomputeNotes();
        }
    }
    // Gaining or losing the partner below decides whether notes under m_bottom are rolled, so this
    // group is rebuilt too.
    RecomputeNotes();
    return true;
}

void CArpeggioChunk::SetExtent(int top, int bottom)
{
    m_top = top;
    m_bottom = bottom;
    RecomputeNotes();
}

void CArpeggioChunk::SetSpread(int spread)
{
    if (spread < 0 || spread > kArpeggioMaxSpread) {
        qCWarning(lcScore) << "arpeggio" << GetId() << "refuses the spread" << spread;
        return;
    }
    // Stored before the partners are visited: each compares its neighbours with the new value, and
    // a stale one here would make two partners call each other without end.
    m_spread = spread;
    // Each arpeggio passes the spread on to the partners that differ, so
    // the walk ends where it started.
    for (CArpeggioChunk* partner : { m_pBelow, m_pAbove }) {
        if (partner != nullptr && partner->m_spread != spread)
            partner->SetSpread(spread);
    }
    // The highest arpeggio performs the roll for the whole chain, so the partners reached by the
    // recursion skip the refresh.
    if (m_pAbove == nullptr) {
        IMidiModel* model = GetStaffMidiModel(GetStaff());
        if (CMidiSyncObject* group = m_midiGroup.Existing(model)) {
            model->RefreshGroupMeasures(*group);
            if (m_pEvent != nullptr && m_pEvent->GetMeasure() != nullptr)
                model->RefreshGroupMeasure(*group, *m_pEvent->GetMeasure());
        }
    }
}

void CArpeggioChunk::Detach(bool destroy)
{
    // Event and model are kept in locals, since clearing m_pEvent cuts the way to both.
    CVerticalEventChunk* event = m_pEvent;
    IMidiModel* model = GetStaffMidiModel(GetStaff());
    if (CMidiSyncObject* group = m_midiGroup.Existing(model))
        model->ClearNoteGroup(*group);
    m_pEvent = nullptr;
    if (event != nullptr && event->GetArpeggio() == this)
        event->SetArpeggio(nullptr);
    if (destroy) {
        // The destructor could no longer reach the model through the event, so the group is
        // deleted here. The destructor still unlinks the partners; without destroy, the chain
        // links stay.
        m_midiGroup.Delete(model);
        delete this;
    }
}

CArpeggioChunk* CArpeggioChunk::GetHighest()
{
    // Starts from this arpeggio, so the answer is never null and an unlinked one is its own
    // highest.
    CArpeggioChunk* highest = this;
    for (int steps = GetChainLimit(); steps > 0 && highest->m_pAbove != nullptr; --steps)
        highest = highest->m_pAbove;
    return highest;
}

CArpeggioChunk* CArpeggioChunk::GetLowest()
{
    CArpeggioChunk* lowest = this;
    for (int steps = GetChainLimit(); steps > 0 && lowest->m_pBelow != nullptr; --steps)
        lowest = lowest->m_pBelow;
    return lowest;
}

bool CArpeggioChunk::ChainCanMove(int position) const
{
    const int limit = GetChainLimit();
    for (const bool up : { true, false }) {
        // Each direction gets the full number of steps, as this arpeggio may stand at either end
        // of the chain.
        int steps = limit;
        for (const CArpeggioChunk* linked = up ? m_pAbove : m_pBelow; linked != nullptr && steps-- > 0;
             linked = up ? linked->m_pAbove : linked->m_pBelow) {
            // The adjusted position is discarded; just the verdict counts. This arpeggio's own
            // event is not asked here, and a partner without an event does not block the move.
            int out = position;
            if (linked->m_pEvent != nullptr && !linked->m_pEvent->ClampWithinNeighbours(position, out))
                return false;
        }
    }
    return true;
}

bool CArpeggioChunk::ChainMove(COperationRecorder& recorder, int position)
{
    if (m_pEvent == nullptr)
        return false;
    // Moves without asking whether the position fits; ChainCanMove answers that for the partners.
    // Without an event of its own the arpeggio moves none of them.
    m_pEvent->MoveWithProxies(recorder, position);
    const int limit = GetChainLimit();
    for (const bool up : { true, false }) {
        int steps = limit;
        for (CArpeggioChunk* linked = up ? m_pAbove : m_pBelow; linked != nullptr && steps-- > 0;
             linked = up ? linked->m_pAbove : linked->m_pBelow) {
            if (linked->m_pEvent != nullptr)
                linked->m_pEvent->MoveWithProxies(recorder, position);
        }
    }
    return true;
}

int CArpeggioChunk::ChainWidth(bool up, bool down) const
{
    // With extents of 3 here, 7 above and 5 below, asking upward gives 7 + 2 = 9 and asking
    // downward 5 + 2 = 7.
    int widest = m_pEvent != nullptr ? m_pEvent->GetMaxAccidentalExtent() : 0;
    const int limit = GetChainLimit();
    for (const bool upward : { true, false }) {
        if ((upward && !up) || (!upward && !down))
            continue;
        int steps = limit;
        for (const CArpeggioChunk* linked = upward ? m_pAbove : m_pBelow; linked != nullptr && steps-- > 0;
             linked = upward ? linked->m_pAbove : linked->m_pBelow) {
            if (linked->m_pEvent != nullptr)
                widest = std::max(widest, linked->m_pEvent->GetMaxAccidentalExtent());
        }
    }
    return widest + 2;
}

std::vector<CNoteChunk*> CArpeggioChunk::GetRolledNotes() const
{
    std::vector<CNoteChunk*> notes;
    if (m_pEvent == nullptr)
        return notes;
    for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
        // The cast gives null for an empty slot or a chunk that is not a stem, and the loop
        // condition then skips the slot.
        const auto* stem = dynamic_cast<const CStemChunk*>(m_pEvent->GetVoiceChunk(slot));
        for (int index = 0; stem != nullptr && index < stem->GetNoteCount(); ++index) {
            CNoteChunk* note = stem->GetNoteHead(index);
            if (note == nullptr)
                continue;
            const int position = note->GetPosition();
            // With bottom 10 and top 20, a note at 5 is rolled just when a partner continues
            // below, and one at 25 just when a partner continues above. The limits themselves are
            // inside.
            if ((position >= m_bottom || m_pBelow != nullptr) && (position <= m_top || m_pAbove != nullptr))
                notes.push_back(note);
        }
    }
    return notes;
}

std::vector<CNoteChunk*> CArpeggioChunk::GetChainNotes()
{
    std::vector<CNoteChunk*> notes;
    int steps = GetChainLimit();
    // Starting at the top lets the step limit cover one arpeggio per staff. Within each, the notes
    // follow voice slot and head order, not pitch.
    for (CArpeggioChunk* linked = GetHighest(); linked != nullptr && steps-- > 0; linked = linked->m_pBelow) {
        const std::vector<CNoteChunk*> own = linked->GetRolledNotes();
        notes.insert(notes.end(), own.begin(), own.end());
    }
    return notes;
}

void CArpeggioChunk::RecomputeNotes()
{
    IMidiModel* model = GetStaffMidiModel(GetStaff());
    // The model is used below without a check of its own, relying on a group being present only
    // together with a model.
    CMidiSyncObject* group = m_midiGroup.Ensure(model, *this);
    if (group == nullptr)
        return;
    // Emptied first, so that notes outside a new extent leave the group and none is entered twice.
    model->ClearNoteGroup(*group);
    for (CNoteChunk* note : GetRolledNotes())
        model->AddGroupNote(*group, *note);
    model->RefreshGroupMeasures(*group);
}

int CArpeggioChunk::GetRollTicks(int shortestTicks) const
{
    // Multiplied in 64 bits so that large tick counts do not overflow. A spread of 128 is the
    // whole shortest note: 480 ticks at spread 32 give 120, and at 255 they give 956, truncated.
    return static_cast<int>(static_cast<long long>(shortestTicks) * m_spread / 128);
}

void CArpeggioChunk::PrepareRead()
{
    CChunk::PrepareRead();
    // Zero stands for no link, so an arpeggio whose body is not read names nothing.
    m_pendingIds[kLinkRow].assign(3, 0);
}

void CArpeggioChunk::ReadBody(CENFReader& reader)
{
    CChunk::ReadBody(reader);
    m_pendingIds[kLinkRow].assign(3, 0);
    // The reads follow the order in which WriteBody writes; changing one without the other shifts
    // every later field.
    m_pendingIds[kLinkRow][kArpeggioEventSlot] = ReadEnfU32(reader);
    m_pendingIds[kLinkRow][kArpeggioAboveSlot] = ReadEnfU32(reader);
    m_pendingIds[kLinkRow][kArpeggioBelowSlot] = ReadEnfU32(reader);
    m_type = ReadEnfU8(reader);
    m_top = ReadEnfI32(reader);
    m_bottom = ReadEnfI32(reader);
    // One byte holds 0 to 255, the very range SetSpread accepts, so no further check is needed.
    m_spread = ReadEnfU8(reader);
    const DWORD event = m_pendingIds[kLinkRow][kArpeggioEventSlot];
    const DWORD above = m_pendingIds[kLinkRow][kArpeggioAboveSlot];
    const DWORD below = m_pendingIds[kLinkRow][kArpeggioBelowSlot];
    // Every arpeggio saved stands in an event.
    if (event == 0 || (above != 0 && (above == GetId() || above == below)) || (below != 0 && below == GetId())) {
        qCWarning(lcScore) << "arpeggio" << GetId() << "stands in event" << event << "and links" << above
                           << "above and" << below << "below";
        reader.SetCorrupt();
    }
}

void CArpeggioChunk::ResolveReference(CScoreObject* object)
{
    const DWORD id = object->GetId();
    // An id of 0 must not match, because empty slots also hold 0.
    if (id == 0 || !IsPendingReference(kLinkRow, id))
        return;
    if (id == ArpeggioStoredId(m_pendingIds, kArpeggioEventSlot)) {
        // An event that holds another arpeggio (or none) would keep this one
        // after it is gone, or lose it unseen.
        auto* event = object->GetKind() == MakeKind("vert") ? static_cast<CVerticalEventChunk*>(object) : nullptr;
        if (event != nullptr && event->NamesArpeggio(GetId())) {
            m_pEvent = event;
        } else {
            qCWarning(lcScore) << "arpeggio" << GetId() << "is not held by event" << id;
            RefuseLink();
        }
        return;
    }
    // The links pair up: the arpeggio named above names this one below in
    // return, and the other way round; and the chain stays open.
    auto* other = object->GetKind() == MakeKind("arpg") ? dynamic_cast<CArpeggioChunk*>(object) : nullptr;
    // If this is arpeggio 12 and it names 9 above, then 9 must have stored 12 in its slot for
    // below.
    const bool isAbove = id == ArpeggioStoredId(m_pendingIds, kArpeggioAboveSlot);
    const std::size_t answer = isAbove ? kArpeggioBelowSlot : kArpeggioAboveSlot;
    // Stored ids are compared rather than pointers, because the partner may not have resolved its
    // own links yet.
    if (other == nullptr || ArpeggioStoredId(other->m_pendingIds, answer) != GetId()) {
        qCWarning(lcScore) << "arpeggio" << GetId() << "is not linked back by" << id;
        RefuseLink();
        return;
    }
    (isAbove ? m_pAbove : m_pBelow) = other;
    // A chain that closes on itself comes back here walking down.
    std::set<const CArpeggioChunk*> visited;
    // Each arpeggio sets its own links, so the one whose link down completes a ring meets itself
    // here. The visited set also ends a walk caught in a ring that does not contain this arpeggio.
    for (const CArpeggioChunk* linked = m_pBelow; linked != nullptr && visited.insert(linked).second;
         linked = linked->m_pBelow) {
        if (linked == this) {
            qCWarning(lcScore) << "arpeggio" << GetId() << "closes its chain on itself";
            (isAbove ? m_pAbove : m_pBelow) = nullptr;
            RefuseLink();
            return;
        }
    }
}

void CArpeggioChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CChunk::WriteBody(writer, includedOnly);
    // Unlinked (a record written alone), the event stored is kept: a saved
    // arpeggio always names its event.
    WriteEnfU32(writer, m_pEvent != nullptr ? m_pEvent->GetId() : ArpeggioStoredId(m_pendingIds, kArpeggioEventSlot));
    // Unlike the event, partners have no fallback to the stored ids: without a pointer, 0 is
    // written.
    WriteEnfU32(writer, m_pAbove != nullptr ? m_pAbove->GetId() : 0);
    WriteEnfU32(writer, m_pBelow != nullptr ? m_pBelow->GetId() : 0);
    WriteEnfU8(writer, m_type);
    WriteEnfI32(writer, m_top);
    WriteEnfI32(writer, m_bottom);
    WriteEnfU8(writer, m_spread);
}

void CArpeggioChunk::DropLinks()
{
    CChunk::DropLinks();
    // A load that drops the arpeggio may keep the ones it is chained to.
    if (m_pAbove != nullptr && m_pAbove->m_pBelow == this)
        m_pAbove->m_pBelow = nullptr;
    if (m_pBelow != nullptr && m_pBelow->m_pAbove == this)
        m_pBelow->m_pAbove = nullptr;
    m_pAbove = nullptr;
    m_pBelow = nullptr;
    m_pEvent = nullptr;
}

} // namespace ov
