// CMidiArticulationGroup: the link with the chunk, its measure and its
// heads' MIDI notes, and the group the score asks for.

#include "MIDI/NoteGroups/MidiArticulationGroup.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/NoteGroups/MidiAccent.h"
#include "MIDI/NoteGroups/MidiGroupScore.h"
#include "MIDI/NoteGroups/MidiMordent.h"
#include "MIDI/NoteGroups/MidiStaccatoTenuto.h"
#include "MIDI/NoteGroups/MidiTremolo.h"
#include "MIDI/NoteGroups/MidiTurn.h"
#include "Score/Chunks/Durations/ArticulationSet.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"

#include <algorithm>

namespace ov {

CMidiArticulationGroup::CMidiArticulationGroup(LONG objectId, int kind) : CMidiNoteGroup(kind, objectId) {}

CMidiArticulationGroup::~CMidiArticulationGroup()
{
    // In a destructor the virtual call reaches this class's own version, since the derived part is
    // already gone. It takes the group out of the chunk's list and drops members and measures, so
    // that neither side keeps a pointer to it.
    SetChunk(nullptr);
}

void CMidiArticulationGroup::SetChunk(CDurationChunk* chunk)
{
    // The same chunk again skips the relinking but still rebuilds the members below, which picks
    // up heads or MIDI notes that have changed.
    if (chunk != m_pChunk) {
        // Cleared first, so that the old chunk's call back finds nothing to do.
        CDurationChunk* former = m_pChunk;
        m_pChunk = nullptr;
        if (former != nullptr)
            former->RemoveArticulationGroup(*this);
        // The group registers with its chunk's measure only.
        RemoveAllMeasures();
        m_pChunk = chunk;
        if (chunk != nullptr) {
            chunk->AddArticulationGroup(*this);
            // A chunk whose measure has no MIDI counterpart is still joined; the group is then
            // registered with no measure here.
            if (CMidiMeasure* measure = MidiMeasureOf(chunk->GetMeasure()))
                AddMeasure(*measure);
        }
    }
    RemoveAllEvents();
    for (CNoteBaseChunk* head : ChunkHeads(m_pChunk)) {
        // Heads without a MIDI note are passed over, so there can be fewer members than heads.
        if (CMidiNote* note = MidiNoteOf(head))
            AddEvent(*note);
    }
}

void CMidiArticulationGroup::ForgetChunk(const CChunk& chunk)
{
    // A call for another chunk is ignored. This also covers a call back from the former chunk
    // during SetChunk, when the pointer is already null.
    if (m_pChunk != &chunk)
        return;
    m_pChunk = nullptr;
    // Nothing may keep pointing at a group whose chunk is gone.
    RemoveAllEvents();
    RemoveAllMeasures();
}

bool CMidiArticulationGroup::ActsOn(const CChunk& head) const
{
    const auto* note = dynamic_cast<const CNoteChunk*>(&head);
    // The test for a stem matters: a head without one and a group without one would otherwise
    // compare equal, null with null.
    return note != nullptr && note->GetStem() != nullptr && note->GetStem() == GetStem();
}

std::vector<CMidiMeasure*> CMidiArticulationGroup::GetMeasures() const
{
    // The measure comes from the chunk, not from the members, but a group without members reports
    // none because it has nothing to perform.
    CMidiMeasure* measure = m_pChunk != nullptr ? MidiMeasureOf(m_pChunk->GetMeasure()) : nullptr;
    if (measure == nullptr || GetMembers().empty())
        return {};
    return { measure };
}

void CMidiArticulationGroup::AttachToMeasures()
{
    PruneMeasures();
    if (!GetMembers().empty()) {
        if (CMidiMeasure* measure = GetMembers().front()->GetMeasure())
            AddMeasure(*measure);
    }
}

bool CMidiArticulationGroup::AddEvent(CMidiTrackEvent& event)
{
    auto* note = dynamic_cast<CMidiNote*>(&event);
    // When the note accepts the group, this call appends nothing itself and returns true. The
    // append below is for an event that is not a note or a note that returns false, and the search
    // keeps a member from being listed twice.
    if (note != nullptr && note->AddNoteGroup(*this))
        return true;
    const std::vector<CMidiTrackEvent*>& members = GetMembers();
    if (std::find(members.begin(), members.end(), &event) == members.end())
        AppendMember(event);
    return false;
}

bool CMidiArticulationGroup::RemoveEvent(CMidiTrackEvent& event)
{
    auto* note = dynamic_cast<CMidiNote*>(&event);
    // Mirrors AddEvent: if the note gives up the group, this call ends there, and the member is
    // erased only when the note returns false or the event is not a note.
    if (note != nullptr && note->RemoveNoteGroup(*this))
        return true;
    EraseMember(event);
    // While a chunk is set the group stays registered even with no members, because SetChunk made
    // that registration for the chunk and not for its notes.
    if (!GetMembers().empty() || m_pChunk != nullptr)
        return true;
    // The measure to leave is read from the event just removed; if it lies in none, the list of
    // measures is pruned instead.
    if (CMidiMeasure* measure = event.GetMeasure())
        RemoveMeasure(*measure);
    else
        PruneMeasures();
    return true;
}

LONG CMidiArticulationGroup::GetStartTime() const
{
    // Heads without a MIDI note are skipped, and 0 is returned when none has one, so 0 can mean
    // either the start of the piece or no note at all.
    for (CNoteBaseChunk* head : ChunkHeads(m_pChunk)) {
        if (const CMidiNote* note = MidiNoteOf(head))
            return note->GetAbsoluteTime();
    }
    return 0;
}

const CStemChunk* CMidiArticulationGroup::GetStem() const
{
    return dynamic_cast<const CStemChunk*>(m_pChunk);
}

const CArticulationSet* CMidiArticulationGroup::GetRecord() const
{
    const CStemChunk* stem = GetStem();
    // The record belongs to the stem, so the pointer is valid only as long as the stem is. Callers
    // must test for null, which is what a chunk that is not a stem gives.
    return stem != nullptr ? &stem->GetArticulations() : nullptr;
}

const CNoteChunk* CMidiArticulationGroup::GetHighestHead() const
{
    const CStemChunk* stem = GetStem();
    return stem != nullptr ? dynamic_cast<const CNoteChunk*>(stem->LastNote()) : nullptr;
}

bool CMidiArticulationGroup::IsHighestHead(const CChunk& head) const
{
    const CNoteChunk* highest = GetHighestHead();
    return highest != nullptr && highest == &head;
}

int CMidiArticulationGroup::GetNeighbourPitch(bool upper) const
{
    const CNoteChunk* head = GetHighestHead();
    // The head is found through the stem, so past this test the stem exists and its record can be
    // used without a test of its own.
    if (head == nullptr)
        return -1;
    // The record's bytes are signed; accidental codes are read unsigned
    // (0x80 sharp).
    const CArticulationSet& record = *GetRecord();
    const auto accidental = [&record](CArticulationSet::EByte byte) { return static_cast<unsigned char>(record[byte]); };
    if (upper)
        return head->ComputeMidiPitch(head->GetPosition() + 1, accidental(CArticulationSet::kOrnamentAccidentalAbove));
    return head->ComputeMidiPitch(head->GetPosition() - 1, accidental(CArticulationSet::kOrnamentAccidentalBelow));
}

CMidiNote* CMidiArticulationGroup::HeadNoteIn(const CNoteBaseChunk* head, const CMidiMeasure& measure)
{
    CMidiNote* note = MidiNoteOf(head);
    // A note in another measure counts as none, which lets an Apply walk all heads of the chunk
    // and still change only the measure it was called for.
    return note != nullptr && note->GetMeasure() == &measure ? note : nullptr;
}

std::unique_ptr<CMidiArticulationGroup> CreateMidiArticulationGroup(IMidiModel::EArticulationGroup group, int variant)
{
    constexpr LONG kNewGroupId = -1;
    switch (group) {
    case IMidiModel::kMidiAccent:
        // The variant is passed on unchanged as the group's kind, so the range test depends on the
        // four kinds being consecutive, from sforzato at 4 to accent at 7.
        if (variant < CMidiArticulationGroup::kSforzato || variant > CMidiArticulationGroup::kAccent)
            return nullptr;
        return std::make_unique<CMidiAccent>(kNewGroupId, variant);
    case IMidiModel::kMidiStaccatoTenuto:
        // The score's variant 0 is staccato; the group's which 1.
        if (variant != 0 && variant != 1)
            return nullptr;
        return std::make_unique<CMidiStaccatoTenuto>(kNewGroupId, variant == 0 ? CMidiStaccatoTenuto::kWhichStaccato
                                                                               : CMidiStaccatoTenuto::kWhichTenuto);
    case IMidiModel::kMidiMordent:
        // Here score and group use the same numbers, so the variant goes through as it is, unlike
        // staccato and tenuto above.
        if (variant != CMidiMordent::kWhichMordent && variant != CMidiMordent::kWhichInverted)
            return nullptr;
        return std::make_unique<CMidiMordent>(kNewGroupId, variant);
    case IMidiModel::kMidiTremolo:
        // Tremolo and turn come in one form only, so any variant other than 0 gives no group.
        return variant == 0 ? std::make_unique<CMidiTremolo>(kNewGroupId) : nullptr;
    case IMidiModel::kMidiTurn:
        return variant == 0 ? std::make_unique<CMidiTurn>(kNewGroupId) : nullptr;
    }
    // Every case returns, so this is reached only with a group value that the switch does not
    // name.
    return nullptr;
}

} // namespace ov
