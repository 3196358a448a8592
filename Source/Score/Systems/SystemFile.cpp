// CSystem: the 'syst' record and the links it asks for after a load.

#include "Score/Systems/System.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/Part.h"
#include "Score/ScoreLogging.h"

namespace ov {

namespace {

// Pending rows.
constexpr std::size_t kSystemPartRow = 0;
// This row holds two ids, the left barline's at index 0 and the right barline's at index 1; the
// part and time signature rows hold one each.
constexpr std::size_t kSystemBarlineRow = 1;
constexpr std::size_t kSystemTimeRow = 2;
constexpr std::size_t kSystemMeasureRow = 3;
// The longest multi-measure rest stored: far beyond the 127 bars the rest
// dialog offers, low enough that the bar numbers of a part of 65535 such
// columns stay inside 32 bits.
constexpr int kMaxStoredMultiRest = 0x7FFF;

} // namespace

// The fields are read in exactly the order WriteRecord puts them out, so a change to one needs the
// same change in the other. The ids are only parked here in m_pendingIds; ResolveReference turns
// them into pointers when the objects are handed to it.
void CSystem::ReadBody(CENFReader& reader)
{
    m_pendingIds.assign(4, {});
    m_pendingIds[kSystemPartRow].push_back(ReadEnfU32(reader));
    m_pendingIds[kSystemBarlineRow].push_back(ReadEnfU32(reader));
    m_pendingIds[kSystemBarlineRow].push_back(ReadEnfU32(reader));
    m_pendingIds[kSystemTimeRow].push_back(ReadEnfU32(reader));
    m_multiRest = ReadEnfI32(reader);
    reader.ReadIdList(m_pendingIds[kSystemMeasureRow]);
    // One empty slot per listed id, so that slot r always belongs to id r. ResolveReference relies
    // on that pairing to put each measure in its row.
    m_measures.assign(m_pendingIds[kSystemMeasureRow].size(), nullptr);
    SetWidth(ReadEnfI32(reader));
    // The cast brings back the sign of a negative gap: a stored 65531 becomes -5.
    m_lineGap = static_cast<short>(ReadEnfU16(reader));
    m_leftIndent = ReadEnfI32(reader);
    m_rightIndent = ReadEnfI32(reader);
    m_nameOffset = ReadEnfI32(reader);
    m_topOffset = ReadEnfI32(reader);
    // Any nonzero byte counts as locked and is normalised to 1.
    m_lock = ReadEnfU8(reader) != 0 ? 1 : 0;
    // Zero to 32767 bars pass. At the limit, 65535 columns of 32767 bars come to 2147385345, just
    // under the signed 32-bit maximum of 2147483647. The test comes after the whole body is read,
    // so the fields are already set when the reader is marked corrupt.
    if (m_multiRest < 0 || m_multiRest > kMaxStoredMultiRest) {
        qCWarning(lcScore) << "system" << GetId() << "is a multi-measure rest of" << m_multiRest << "bars";
        reader.SetCorrupt();
    }
}

// This and the other id setters fill the same pending rows as ReadBody, one id at a time, for
// links that do not come from a record body.
void CSystem::SetPartId(DWORD id)
{
    PrepareOldReferences();
    m_pendingIds[kSystemPartRow][0] = id;
}

void CSystem::SetLeftBarlineId(DWORD id)
{
    PrepareOldReferences();
    m_pendingIds[kSystemBarlineRow][0] = id;
}

void CSystem::SetRightBarlineId(DWORD id)
{
    PrepareOldReferences();
    m_pendingIds[kSystemBarlineRow][1] = id;
}

void CSystem::AddMeasureId(DWORD id)
{
    PrepareOldReferences();
    m_pendingIds[kSystemMeasureRow].push_back(id);
    // The slots grow together with the ids; measures already linked in earlier slots stay where
    // they are.
    m_measures.resize(m_pendingIds[kSystemMeasureRow].size(), nullptr);
}

void CSystem::SetTimeSignatureId(DWORD id)
{
    PrepareOldReferences();
    m_pendingIds[kSystemTimeRow][0] = id;
}

// Gives the pending rows the shape ReadBody leaves: one part id, two barline ids, one time
// signature id, all 0, and no measures. The setters index straight into these rows, so each calls
// this first.
void CSystem::PrepareOldReferences()
{
    // Four rows mean that ReadBody or an earlier setter has been here; assigning again would wipe
    // the ids already stored.
    if (m_pendingIds.size() == 4)
        return;
    m_pendingIds.assign(4, {});
    m_pendingIds[kSystemPartRow].assign(1, 0);
    m_pendingIds[kSystemBarlineRow].assign(2, 0);
    m_pendingIds[kSystemTimeRow].assign(1, 0);
}

// Counts the ids asked for, whether or not their measures were linked, and answers 0 while there
// are no pending rows.
int CSystem::GetListedMeasureCount() const
{
    return m_pendingIds.size() > kSystemMeasureRow ? static_cast<int>(m_pendingIds[kSystemMeasureRow].size()) : 0;
}

// Compares the object's id with the pending ones and links it where they match; an object that
// matches nothing changes nothing. The pending rows must exist beforehand, because they are
// indexed without a size test.
void CSystem::ResolveReference(CScoreObject* object)
{
    const DWORD id = object->GetId();
    if (object->GetKind() == MakeKind("brln")) {
        auto* barline = dynamic_cast<CBarlineChunk*>(object);
        if (barline == nullptr)
            return;
        // The pointer comparison makes a repeated call with the same barline harmless: without it
        // the barline would already have this column as its right system and the link would be
        // refused.
        if (id == m_pendingIds[kSystemBarlineRow][0] && m_pLeftBarline != barline) {
            // A barline is the left barline of one column only.
            if (barline->GetRightSystem() != nullptr) {
                RefuseLink();
                return;
            }
            CBarlineChunk::SetSystem(*barline, *this, true);
        }
        if (id == m_pendingIds[kSystemBarlineRow][1] && m_pRightBarline != barline) {
            // The column keeps its right barline, which no other column may
            // take as its right one.
            if (barline->GetLeftSystem() != nullptr || !AdoptChild(*barline)) {
                RefuseLink();
                return;
            }
            CBarlineChunk::SetSystem(*barline, *this, false);
        }
        return;
    }
    if (object->GetKind() == MakeKind("meas")) {
        const std::vector<DWORD>& ids = m_pendingIds[kSystemMeasureRow];
        // The loop does not stop at a match, so an id listed for two rows is tried for both. Rows
        // already holding the object are passed over.
        for (std::size_t row = 0; row < ids.size() && row < m_measures.size(); ++row) {
            if (ids[row] != id || m_measures[row] == object)
                continue;
            if (!AdoptChild(*object))
                return;
            // The unchecked cast rests on the kind test above.
            m_measures[row] = static_cast<CMeasure*>(object);
        }
        return;
    }
    if (object->GetKind() == MakeKind("tmsg") && id == m_pendingIds[kSystemTimeRow][0]) {
        CChunk* timeSignature = object->AsChunk();
        if (timeSignature == nullptr || m_pTimeSignature == timeSignature)
            return;
        // The first column to take it is where it starts; the grid's link
        // checks that the columns it governs follow each other.
        if (timeSignature->GetOwner() == nullptr) {
            AdoptChild(*timeSignature);
            m_bOwnsTimeSignature = true;
        }
        // The link is made once: the column's pending id names one object,
        // and the signature it had before was none.
        m_pTimeSignature = timeSignature;
        if (auto* signature = dynamic_cast<CTimeSignatureChunk*>(timeSignature))
            signature->NoteLinkedSystem(*this);
    }
}

// Closes the column's own record before writing its measures, so their records follow it rather
// than nest inside. A time signature shared by several columns is written only by the one that
// starts it.
void CSystem::WriteRecord(CENFWriter& writer, bool includedOnly) const
{
    writer.OpenRecord(GetKind(), GetId());
    CPart* part = GetPart();
    // A missing link is stored as id 0, here and in the fields below.
    WriteEnfU32(writer, part != nullptr ? part->GetId() : 0);
    WriteEnfU32(writer, m_pLeftBarline != nullptr ? m_pLeftBarline->GetId() : 0);
    WriteEnfU32(writer, m_pRightBarline != nullptr ? m_pRightBarline->GetId() : 0);
    WriteEnfU32(writer, m_pTimeSignature != nullptr ? m_pTimeSignature->GetId() : 0);
    WriteEnfI32(writer, m_multiRest);
    std::vector<DWORD> ids;
    // An empty slot still takes a place in the list, otherwise the later measures would move up a
    // row on loading: ids 12, none, 15 are stored as 12, 0, 15.
    for (const CMeasure* measure : m_measures)
        ids.push_back(measure != nullptr ? measure->GetId() : 0);
    writer.WriteIdList(ids);
    WriteEnfI32(writer, m_width);
    WriteEnfU16(writer, m_lineGap);
    WriteEnfI32(writer, m_leftIndent);
    WriteEnfI32(writer, m_rightIndent);
    WriteEnfI32(writer, m_nameOffset);
    WriteEnfI32(writer, m_topOffset);
    WriteEnfU8(writer, m_lock);
    writer.CloseRecord();
    for (const CMeasure* measure : m_measures) {
        if (measure != nullptr)
            measure->WriteRecord(writer, includedOnly);
    }
    if (StartsTimeSignature() && (!includedOnly || m_pTimeSignature->IsIncluded()))
        m_pTimeSignature->WriteRecord(writer, includedOnly);
}

} // namespace ov
