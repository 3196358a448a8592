/*
 * Links a performing group to the chunk whose articulations it plays, and creates the concrete
 * groups. The chunk pointer is the only link state: stem, record and highest head are looked up
 * from it on each call, so they follow the chunk without being cached. SetChunk changes both sides
 * of the link, while ForgetChunk clears only the group's side.
 */
#include "MIDI/MidiArticulationGroup.h"

#include "MIDI/MidiAccent.h"
#include "MIDI/MidiMordent.h"
#include "MIDI/MidiStaccatoTenuto.h"
#include "MIDI/MidiTremolo.h"
#include "MIDI/MidiTurn.h"
#include "Score/Chunks/ArticulationSet.h"
#include "Score/Chunks/NoteChunk.h"
#include "Score/Chunks/StemChunk.h"

namespace ov {

CMidiArticulationGroup::CMidiArticulationGroup(LONG objectId, int kind) : m_objectId(objectId), m_kind(kind) {}

CMidiArticulationGroup::~CMidiArticulationGroup()
{
    // A virtual call in a destructor runs this class's SetChunk, not an override, as the derived
    // part is already gone.
    SetChunk(nullptr);
}

void CMidiArticulationGroup::SetChunk(CDurationChunk* chunk)
{
    if (chunk == m_pChunk)
        return;
    // Cleared first, so that the old chunk's call back finds nothing to do.
    CDurationChunk* former = m_pChunk;
    m_pChunk = nullptr;
    if (former != nullptr)
        former->RemoveArticulationGroup(*this);
    // The pointer is set before the chunk is called, so the group already names its new chunk
    // while being added.
    m_pChunk = chunk;
    if (chunk != nullptr)
        chunk->AddArticulationGroup(*this);
}

void CMidiArticulationGroup::ForgetChunk(const CChunk& chunk)
{
    // A call from a chunk other than the current one changes nothing.
    if (m_pChunk == &chunk)
        m_pChunk = nullptr;
}

bool CMidiArticulationGroup::ActsOn(const CChunk& head) const
{
    const auto* note = dynamic_cast<const CNoteChunk*>(&head);
    // The null test matters: a note without a stem and a group without one would otherwise compare
    // equal.
    return note != nullptr && note->GetStem() != nullptr && note->GetStem() == GetStem();
}

const CStemChunk* CMidiArticulationGroup::GetStem() const
{
    return dynamic_cast<const CStemChunk*>(m_pChunk);
}

const CArticulationSet* CMidiArticulationGroup::GetRecord() const
{
    const CStemChunk* stem = GetStem();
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

// Each group checks its own variants, and a null result means the pair is unknown. Accents take
// the kind itself as variant, 4 to 7, so 3 and 8 give none; tremolo and turn accept only 0.
std::unique_ptr<CMidiArticulationGroup> CreateMidiArticulationGroup(IMidiModel::EArticulationGroup group, int variant)
{
    constexpr LONG kNewGroupId = -1;
    switch (group) {
    case IMidiModel::kMidiAccent:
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
        if (variant != CMidiMordent::kWhichMordent && variant != CMidiMordent::kWhichInverted)
            return nullptr;
        return std::make_unique<CMidiMordent>(kNewGroupId, variant);
    case IMidiModel::kMidiTremolo:
        return variant == 0 ? std::make_unique<CMidiTremolo>(kNewGroupId) : nullptr;
    case IMidiModel::kMidiTurn:
        return variant == 0 ? std::make_unique<CMidiTurn>(kNewGroupId) : nullptr;
    }
    return nullptr;
}

} // namespace ov
