/*
 * Reads and writes the record of a note head and turns its stored ids into links. PrepareRead
 * sizes the rows of pending ids, ReadBody fills them, and ResolveReference later replaces tie and
 * glissando ids by pointers as the objects are handed in. WriteBody must keep the field order of
 * ReadBody; for a link without a pointer it writes the stored id.
 */
#include "Score/Chunks/Notes/NoteChunk.h"

#include "Score/Chunks/Notes/NoteSpanLink.h"
#include "Score/Chunks/Notes/StaffPositionCode.h"
#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"
#include "Score/ScoreLogging.h"

#include <QLoggingCategory>

namespace ov {

namespace {

// The MIDI pitch byte is stored from this file version on.
constexpr WORD kNoteMidiPitchVersion = 579;

} // namespace

// Row 0 holds the stem's id alone, row 1 one id for each ELinkSlot.
void CNoteChunk::PrepareRead()
{
    CNoteBaseChunk::PrepareRead();
    m_pendingIds[0].resize(1);
    m_pendingIds[1].resize(kLinkSlots);
}

void CNoteChunk::ReadBody(CENFReader& reader)
{
    CNoteBaseChunk::ReadBody(reader);
    m_pendingIds[0][0] = ReadEnfU32(reader);
    m_position = ReadEnfI32(reader);
    m_accidental = ReadEnfU8(reader);
    // The signed cast restores negative values: a byte 0xFF reads as -1, not 255.
    m_step = static_cast<signed char>(ReadEnfU8(reader));
    m_alteration = static_cast<signed char>(ReadEnfU8(reader));
    // Older files go straight on to the id list; reading the byte there would shift every field
    // after it.
    if (reader.GetVersion() >= kNoteMidiPitchVersion)
        SetCachedMidiPitch(static_cast<signed char>(ReadEnfU8(reader)));
    reader.ReadIdList(m_pendingIds[1]);
    // The listed count is kept for the check below, because the resize hides it: two ids are
    // padded with 0 to four, five are cut to four. Afterwards all slots can be indexed.
    const std::size_t listed = m_pendingIds[1].size();
    m_pendingIds[1].resize(kLinkSlots);
    SetVelocityRaw(ReadEnfU8(reader));
    m_headShape = ReadEnfU8(reader);
    CRecogRect rect;
    rect.Read(reader);
    SetRecogRect(rect);
    // A tie that starts and ends at the same head is a chain in a circle.
    const DWORD tieIn = m_pendingIds[1][kTieInSlot];
    // Two absent ties both have id 0, so equal ids count as a circle only when they are not 0.
    if (listed > kLinkSlots || m_headShape >= kHeadShapeCount || (tieIn != 0 && tieIn == m_pendingIds[1][kTieOutSlot])
        || !IsStaffPositionCode(m_position) || !IsKnownAccidental(m_accidental)) {
        qCWarning(lcScore) << "note head" << GetId() << "lists" << listed << "links, head shape" << m_headShape
                           << "and tie" << tieIn << "both in and out, at position" << Qt::hex << m_position
                           << "with accidental" << m_accidental;
        reader.SetCorrupt();
    }
}

void CNoteChunk::ResolveReference(CScoreObject* object)
{
    const DWORD id = object->GetId();
    if (object->GetKind() == MakeKind("tie-")) {
        auto* tie = dynamic_cast<INoteSpan*>(object);
        for (const int slot : { int(kTieInSlot), int(kTieOutSlot) }) {
            if (tie == nullptr || StoredLinkId(slot) != id)
                continue;
            const bool isEnd = slot == kTieInSlot;
            // A tie is taken only if it names this head at the same end, is not already the head's
            // other tie and closes no circle.
            if ((isEnd ? m_pTieOut : m_pTieIn) == tie || !tie->NamesNote(GetId(), isEnd) || WouldCloseCircle(*tie, isEnd))
                RefuseLink();
            else
                (isEnd ? m_pTieIn : m_pTieOut) = tie;
        }
    } else if (object->GetKind() == MakeKind("gli-")) {
        // A link the glissando does not make in return would outlive it
        // (spans are freed before heads): it is dropped, and so not saved.
        auto* glissando = dynamic_cast<INoteSpan*>(object);
        for (const int slot : { int(kGlissInSlot), int(kGlissOutSlot) }) {
            if (glissando == nullptr || StoredLinkId(slot) != id)
                continue;
            const bool isEnd = slot == kGlissInSlot;
            if (glissando->NamesNote(GetId(), isEnd)) {
                (isEnd ? m_pGlissIn : m_pGlissOut) = glissando;
            } else {
                qCWarning(lcScore) << "note head" << GetId() << "names glissando" << id
                                   << "which does not name it back; the link is dropped";
                SetGlissando(nullptr, isEnd);
            }
        }
    }
}

// True as long as a slot has an id but no pointer, the case in which WriteBody falls back on that
// id.
bool CNoteChunk::KeepsStoredIds() const
{
    const INoteSpan* links[] = { m_pTieIn, m_pTieOut, m_pGlissIn, m_pGlissOut };
    for (int slot = 0; slot < kLinkSlots; ++slot) {
        if (links[slot] == nullptr && StoredLinkId(slot) != 0)
            return true;
    }
    return false;
}

void CNoteChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CNoteBaseChunk::WriteBody(writer, includedOnly);
    // Step, alteration and pitch are caches, so they are renewed before being written.
    RefreshPitchCaches();
    const CChunk* stem = GetStemChunk();
    // A head that was never read may have no pending rows, hence the tests before indexing.
    const DWORD storedStem = m_pendingIds.empty() || m_pendingIds[0].empty() ? 0 : m_pendingIds[0][0];
    WriteEnfU32(writer, stem != nullptr ? stem->GetId() : storedStem);
    WriteEnfI32(writer, m_position);
    WriteEnfU8(writer, m_accidental);
    WriteEnfU8(writer, m_step);
    WriteEnfU8(writer, m_alteration);
    WriteEnfU8(writer, GetCachedMidiPitch());
    WriteEnfU16(writer, kLinkSlots);
    const INoteSpan* links[] = { m_pTieIn, m_pTieOut, m_pGlissIn, m_pGlissOut };
    // Empty slots are written as 0 rather than left out, since an id's place in the list tells
    // which link it is.
    for (int slot = 0; slot < kLinkSlots; ++slot)
        WriteEnfU32(writer, links[slot] != nullptr ? links[slot]->GetSpanId() : StoredLinkId(slot));
    WriteEnfU8(writer, GetVelocity());
    WriteEnfU8(writer, m_headShape);
    GetRecogRect().Write(writer);
}

// The spans are told first, while the pointers to them still exist; clearing the pointers earlier
// would leave spans that refer to this head.
void CNoteChunk::DropLinks()
{
    CNoteBaseChunk::DropLinks();
    // A load that drops the head may keep its ties and glissandi.
    LeaveSpans();
    m_pStem = nullptr;
    m_pTieIn = nullptr;
    m_pTieOut = nullptr;
    m_pGlissIn = nullptr;
    m_pGlissOut = nullptr;
}

} // namespace ov
