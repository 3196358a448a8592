// CMidiNote: the tie chain and its one note-off, the generated chain, the
// chain-wide flags and instrument, and the note groups of the note.

#include "MIDI/Events/MidiNote.h"

#include "MIDI/Events/MidiDurationEndEvent.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/NoteGroups/MidiNoteGroup.h"

#include <algorithm>

namespace ov {

namespace {

// Walks from the note along the link to its end, at most the chain limit.
template <typename Step>
CMidiNote* WalkToEnd(CMidiNote* note, Step step)
{
    // The step is asked at most 65536 times, so a damaged chain still gives a result: the note
    // reached when the count ran out.
    for (int count = 0; count < CMidiNote::kMaxChainLength; ++count) {
        CMidiNote* next = step(*note);
        if (next == nullptr)
            break;
        note = next;
    }
    return note;
}

// Whether target lies on the walk from the note along the link.
template <typename Step>
bool Reaches(const CMidiNote* note, const CMidiNote* target, Step step)
{
    // The walk tests the starting note itself first, so a note linked to itself counts as reached.
    for (int count = 0; note != nullptr && count < CMidiNote::kMaxChainLength; ++count) {
        if (note == target)
            return true;
        note = step(*note);
    }
    // A null note means the walk came to a real end without meeting the target. A walk stopped by
    // the limit still holds a note and answers true, so the caller refuses the link instead of
    // extending a chain it could not follow to its end.
    return note != nullptr;
}

CMidiNote* PrevOf(const CMidiNote& note)
{
    // Ties go before generated links. A walk therefore passes through the remaining tie pieces and
    // takes a generated link only at a piece that has no tie on that side.
    return note.GetPrevTie() != nullptr ? note.GetPrevTie() : note.GetPrevPiece();
}

CMidiNote* NextOf(const CMidiNote& note)
{
    return note.GetNextTie() != nullptr ? note.GetNextTie() : note.GetNextPiece();
}

} // namespace

CMidiNote::~CMidiNote()
{
    CMidi* model = GetMidi();
    // When the whole model is going, the note-off and instrument bookkeeping below is left out,
    // but the links of the neighbours are still cleared so that none points at this note.
    const bool dying = GoesWithModel();
    // RemoveNoteGroup erases the entry before it calls the group, so the list gets shorter on each
    // pass and the loop ends.
    while (!m_groups.empty())
        RemoveNoteGroup(*m_groups.front());
    if (CMidiNoteGroup* group = GetGeneratingGroup()) {
        // The back reference is cleared before the group is told, so the group no longer finds
        // itself registered on a note that is being destroyed.
        SetGeneratingGroup(nullptr);
        group->OnEventDestroyed(*this);
    }
    // The piece before becomes the chain's last and takes over the
    // note-off; the piece after starts a chain of its own. A model that is
    // going makes no note-offs.
    if (CMidiNote* previous = m_pPrevTie) {
        // Both sides of the link are cut before UpdateEndEvent runs. It looks for the last piece
        // by walking the ties, and would otherwise still walk into this note.
        m_pPrevTie = nullptr;
        previous->m_pNextTie = nullptr;
        if (!dying)
            previous->UpdateEndEvent();
    }
    if (CMidiNote* next = m_pNextTie) {
        m_pNextTie = nullptr;
        next->m_pPrevTie = nullptr;
        if (!dying)
            next->UpdateEndEvent();
    }
    if (m_pPrevPiece != nullptr)
        m_pPrevPiece->m_pNextPiece = nullptr;
    if (m_pNextPiece != nullptr)
        m_pNextPiece->m_pPrevPiece = nullptr;
    m_pPrevPiece = nullptr;
    m_pNextPiece = nullptr;
    // The use is given back while the instrument is still known, and the channels are allocated
    // after the count has changed.
    if (CMidiInstrument* instrument = GetInstrument(); instrument != nullptr && !dying) {
        CountUse(*instrument, false, true);
        StoreInstrument(nullptr);
        if (model != nullptr)
            model->UpdateChannelAllocation();
    }
    StoreInstrument(nullptr);
}

CMidiNote* CMidiNote::GetFirstTiePiece() const
{
    return WalkToEnd(const_cast<CMidiNote*>(this), [](const CMidiNote& note) { return note.m_pPrevTie; });
}

CMidiNote* CMidiNote::GetLastTiePiece() const
{
    return WalkToEnd(const_cast<CMidiNote*>(this), [](const CMidiNote& note) { return note.m_pNextTie; });
}

LONG CMidiNote::GetTiedDuration(int which) const
{
    // The sum is kept in 64 bits and clamped to the range of LONG at the end. Pieces of 480, 480
    // and 240 ticks give 1200, whichever of the three is asked, because the count starts at the
    // first piece.
    long long total = 0;
    const CMidiNote* piece = GetFirstTiePiece();
    for (int count = 0; piece != nullptr && count < kMaxChainLength; ++count, piece = piece->m_pNextTie)
        total += piece->GetDuration(which);
    return static_cast<LONG>(std::clamp<long long>(total, 0, 0x7FFFFFFF));
}

CMidiTrackEvent* CMidiNote::GetChainEndEvent() const
{
    return GetLastTiePiece()->GetEndEvent();
}

bool CMidiNote::WouldCloseTie(const CMidiNote* next) const
{
    // The walk goes forward from next. With A tied to B and B to C, linking C to A walks A, B, C,
    // finds C and is refused.
    return Reaches(next, this, [](const CMidiNote& note) { return note.m_pNextTie; });
}

bool CMidiNote::WouldClosePiece(const CMidiNote* next) const
{
    return Reaches(next, this, [](const CMidiNote& note) { return note.m_pNextPiece; });
}

bool CMidiNote::SetNextTie(CMidiNote* next)
{
    // Setting the link that is already there succeeds without touching any note-off.
    if (next == m_pNextTie)
        return true;
    if (next != nullptr && WouldCloseTie(next))
        return false;
    // Both former partners are remembered before any pointer changes, since they can't be found
    // through the links afterwards.
    CMidiNote* formerNext = m_pNextTie;
    CMidiNote* formerPrevious = next != nullptr ? next->m_pPrevTie : nullptr;
    if (formerNext != nullptr)
        formerNext->m_pPrevTie = nullptr;
    if (formerPrevious != nullptr)
        formerPrevious->m_pNextTie = nullptr;
    m_pNextTie = next;
    if (next != nullptr)
        next->m_pPrevTie = this;
    // Each chain that changed brings its one note-off up to date.
    if (formerPrevious != nullptr)
        formerPrevious->UpdateEndEvent();
    // All links are final by now, which UpdateEndEvent needs to find the right last piece. Take
    // placed, sounding notes with X tied to N and A alone, and tie A to N: X becomes a last piece
    // and gets a note-off, A drops its own, and N keeps the one it had.
    UpdateEndEvent();
    if (formerNext != nullptr)
        formerNext->UpdateEndEvent();
    if (next != nullptr)
        next->UpdateEndEvent();
    return true;
}

bool CMidiNote::SetPrevTie(CMidiNote* previous)
{
    // Both cases end in SetNextTie of the earlier note, so the circle test and the note-off
    // updates exist only once.
    if (previous == nullptr) {
        if (m_pPrevTie == nullptr)
            return true;
        return m_pPrevTie->SetNextTie(nullptr);
    }
    return previous->SetNextTie(this);
}

bool CMidiNote::SetNextPiece(CMidiNote* next)
{
    if (next == m_pNextPiece)
        return true;
    if (next != nullptr && WouldClosePiece(next))
        return false;
    // Former partners on both sides are released first, which keeps every link mutual. No note-off
    // is updated here because UpdateEndEvent follows ties only.
    if (m_pNextPiece != nullptr)
        m_pNextPiece->m_pPrevPiece = nullptr;
    if (next != nullptr && next->m_pPrevPiece != nullptr)
        next->m_pPrevPiece->m_pNextPiece = nullptr;
    m_pNextPiece = next;
    if (next != nullptr)
        next->m_pPrevPiece = this;
    return true;
}

bool CMidiNote::SetPrevPiece(CMidiNote* previous)
{
    if (previous == nullptr) {
        if (m_pPrevPiece == nullptr)
            return true;
        return m_pPrevPiece->SetNextPiece(nullptr);
    }
    return previous->SetNextPiece(this);
}

std::vector<CMidiNote*> CMidiNote::CollectChain() const
{
    std::vector<CMidiNote*> notes;
    const CMidiNote* note = PrevOf(*this);
    for (int count = 0; note != nullptr && count < kMaxChainLength; ++count, note = PrevOf(*note)) {
        // SetNextTie and SetNextPiece each test their own kind of link, so a circle made of both
        // kinds is caught here. This note is compared separately because it is not in the list
        // yet.
        if (note == this || std::find(notes.begin(), notes.end(), note) != notes.end())
            break;
        notes.push_back(const_cast<CMidiNote*>(note));
    }
    // The backward walk collects the nearest note first. For a chain A, B, C, D asked at C it
    // holds B, A; reversing it and adding C and then D gives chain order.
    std::reverse(notes.begin(), notes.end());
    notes.push_back(const_cast<CMidiNote*>(this));
    note = NextOf(*this);
    for (int count = 0; note != nullptr && count < kMaxChainLength; ++count, note = NextOf(*note)) {
        if (std::find(notes.begin(), notes.end(), note) != notes.end())
            break;
        notes.push_back(const_cast<CMidiNote*>(note));
    }
    return notes;
}

bool CMidiNote::IsSelected() const
{
    const std::vector<CMidiNote*> chain = CollectChain();
    // The qualified call reads the flag of that one note. The virtual IsSelected would collect the
    // chain again for every piece and never return.
    return std::any_of(chain.begin(), chain.end(), [](const CMidiNote* note) { return note->CMidiObject::IsSelected(); });
}

bool CMidiNote::IsMarked() const
{
    const std::vector<CMidiNote*> chain = CollectChain();
    return std::any_of(chain.begin(), chain.end(), [](const CMidiNote* note) { return note->CMidiObject::IsMarked(); });
}

CMidiTrackEvent* CMidiNote::GetChainHead()
{
    // A note that is not generated is its own head, even when it is a later piece of a tie chain.
    if (!IsGenerated())
        return this;
    return WalkToEnd(this, [](const CMidiNote& note) { return PrevOf(note); });
}

void CMidiNote::SetInstrument(CMidiInstrument* instrument)
{
    for (CMidiNote* note : CollectChain()) {
        CMidiInstrument* current = note->GetInstrument();
        // A piece that already has the instrument is skipped, so its use is not counted a second
        // time.
        if (current == instrument)
            continue;
        if (current != nullptr)
            note->CountUse(*current, false, true);
        note->StoreInstrument(instrument);
        if (instrument != nullptr)
            note->CountUse(*instrument, true, true);
    }
    // One call after the loop covers the whole chain, when every count is up to date.
    ReallocateChannels();
}

bool CMidiNote::AttachToMeasure(CMidiMeasure& measure)
{
    if (!CMidiDurationEvent::AttachToMeasure(measure))
        return false;
    // The loop runs over a copy, so a group that changes the note's list while attaching does not
    // disturb it.
    const std::vector<CMidiNoteGroup*> groups = m_groups;
    for (CMidiNoteGroup* group : groups)
        group->AttachToMeasures();
    return true;
}

bool CMidiNote::DetachFromMeasure(CMidiMeasure& measure, bool destroy)
{
    // The groups let go only when the note is destroyed out of its own measure. A plain detach
    // keeps them, and AttachToMeasure calls on them again.
    if (destroy && GetMeasure() == &measure) {
        while (!m_groups.empty())
            RemoveNoteGroup(*m_groups.front());
    }
    return CMidiDurationEvent::DetachFromMeasure(measure, destroy);
}

void CMidiNote::UpdateEndEvent()
{
    if (GetMeasure() == nullptr) {
        DropEndEvent();
        return;
    }
    CMidiNote* last = GetLastTiePiece();
    // An unlinked note sounds even with duration 0, while a note linked to the score needs a tied
    // duration above 0.
    const bool sounds = GetScoreObject() == nullptr || GetTiedDuration(0) > 0;
    CMidiDurationEndEvent* own = GetEnd();
    if (own != nullptr && (last != this || !sounds)) {
        // This note may not keep its note-off here. It is dropped when the last piece has one
        // already or the chain is silent, and otherwise handed on to the last piece.
        if (last->GetEnd() != nullptr || !sounds) {
            DropEndEvent();
        } else {
            // Forgotten here before the last piece adopts it.
            AdoptEndEvent(nullptr);
            last->AdoptEndEvent(own);
        }
    } else if (sounds && last->GetEnd() == nullptr && last->GetMeasure() != nullptr) {
        last->AdoptEndEvent(last->CreateEndEvent());
    }
    // A note-off adopted while its piece was unplaced joins the piece's
    // measure now.
    CMidiDurationEndEvent* end = last->GetEnd();
    if (end != nullptr && last->GetMeasure() != nullptr && end->GetMeasure() != last->GetMeasure())
        last->AdoptEndEvent(end);
}

bool CMidiNote::AddNoteGroup(CMidiNoteGroup& group)
{
    if (HasNoteGroup(group))
        return false;
    // The group is listed before it is told, so a call back into AddNoteGroup finds it and returns
    // false instead of going round. RemoveNoteGroup erases first for the same reason.
    m_groups.push_back(&group);
    group.AddEvent(*this);
    return true;
}

bool CMidiNote::RemoveNoteGroup(CMidiNoteGroup& group)
{
    const auto held = std::find(m_groups.begin(), m_groups.end(), &group);
    if (held == m_groups.end())
        return false;
    m_groups.erase(held);
    group.RemoveEvent(*this);
    return true;
}

bool CMidiNote::HasNoteGroup(const CMidiNoteGroup& group) const
{
    return std::find(m_groups.begin(), m_groups.end(), &group) != m_groups.end();
}

void CMidiNote::MarkGroupsChanged()
{
    const std::vector<CMidiNoteGroup*> groups = m_groups;
    for (CMidiNoteGroup* group : groups)
        group->MarkMeasuresChanged();
}

void CMidiNote::UpdateMeasureChanged()
{
    if (CMidiMeasure* measure = GetMeasure())
        measure->UpdateChanged(true);
}

bool IsMidiNoteContinuation(const CMidiNote* note, const CMidiNote* next)
{
    const CMidiMeasure* measure = note != nullptr ? note->GetMeasure() : nullptr;
    const CMidiMeasure* nextMeasure = next != nullptr ? next->GetMeasure() : nullptr;
    if (measure == nullptr || nextMeasure == nullptr)
        return false;
    // The sum is formed in 64 bits so that a late start plus a long duration cannot overflow.
    const long long end = static_cast<long long>(note->GetTime()) + note->GetDuration();
    if (nextMeasure == measure)
        return next->GetTime() == end;
    // In a measure of 1920 ticks, a note at 1440 lasting 480 ends at 1920, so a note at tick 0 of
    // the next measure continues it. A duration running past the end of the measure counts too.
    return nextMeasure == measure->GetNext() && end >= measure->GetLength() && next->GetTime() == 0;
}

} // namespace ov

