// CMeasure: the 'meas' record and the links it asks for after a load.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/MeasureChunk.h"
#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"
#include "Score/ScoreLogging.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <algorithm>
#include <set>

namespace ov {

namespace {

constexpr WORD kFirstVersionWithLowerMark = 518;
constexpr WORD kFirstVersionWithLineCount = 576;
constexpr WORD kFirstVersionWithHiddenLines = 580;
// Pending rows.
constexpr std::size_t kMeasureSystemRow = 0;
constexpr std::size_t kMeasureStaffRow = 1;
constexpr std::size_t kMeasureChunkRow = 2;
constexpr std::size_t kMeasureKeyRow = 3;
constexpr DWORD kMeasureMetaKind = MakeKind("meta");
constexpr DWORD kMeasureKeyKind = MakeKind("kysg");

// The chunk kinds a measure holds in its list.
const std::set<DWORD>& MeasureChunkKinds()
{
    // Built once, on the first call, and shared by every measure after that. The kind 'kysg' is
    // left out on purpose, because ResolveReference sends a key signature to the key link and
    // never to the chunk list.
    static const std::set<DWORD> kinds = {
        MakeKind("acc["), MakeKind("acc]"), MakeKind("al8["), MakeKind("al8]"), MakeKind("bend"), MakeKind("brth"),
        MakeKind("chpr"), MakeKind("clef"), MakeKind("cre["), MakeKind("cre]"), MakeKind("ctrl"), MakeKind("dyn["),
        MakeKind("dyn]"), MakeKind("dyns"), MakeKind("expr"), MakeKind("fing"), MakeKind("guch"), MakeKind("kepr"),
        MakeKind("meta"), MakeKind("oss["), MakeKind("oss]"), MakeKind("pchg"), MakeKind("ped^"), MakeKind("pedl"),
        MakeKind("slu["), MakeKind("slu]"), MakeKind("sysx"), MakeKind("temk"), MakeKind("temp"), MakeKind("temr"),
        MakeKind("text"), MakeKind("tri["), MakeKind("tri]"), MakeKind("tup["), MakeKind("tup]"), MakeKind("vert"),
    };
    return kinds;
}

} // namespace

// Reads the fields in the order WriteRecord puts them down. Links are only noted here as ids in
// m_pendingIds; ResolveReference turns them into pointers once it is handed the objects. A field
// that the record's version lacks is skipped, and m_params then keeps the value it had before the
// read.
void CMeasure::ReadBody(CENFReader& reader)
{
    const WORD version = reader.GetVersion();
    // Four fresh empty rows: ids from an earlier read are dropped, so the push_back calls below
    // leave exactly one id in each single-id row.
    m_pendingIds.assign(4, {});
    m_pendingIds[kMeasureSystemRow].push_back(ReadEnfU32(reader));
    m_pendingIds[kMeasureStaffRow].push_back(ReadEnfU32(reader));
    // The key id comes third in the record although its row is the last one. The chunk list, row
    // 2, stands at the very end.
    m_pendingIds[kMeasureKeyRow].push_back(ReadEnfU32(reader));
    m_params[kSpaceAbove] = ReadEnfI32(reader);
    m_params[kSpaceBelow] = ReadEnfI32(reader);
    m_params[kLineSpacing] = ReadEnfU16(reader);
    if (version >= kFirstVersionWithLowerMark)
        m_params[kLowerMark] = ReadEnfI32(reader);
    if (version >= kFirstVersionWithLineCount) {
        m_params[kBottomLine] = ReadEnfI32(reader);
        m_params[kLineCount] = ReadEnfI32(reader);
        // The line count sizes the tables of the staff's drawing.
        if (m_params[kLineCount] < 1 || m_params[kLineCount] > kMaxLineCount) {
            // A refused count stops the read at once: the hidden lines, the rectangle, both flags
            // and the chunk ids stay unread, and the chunk row stays empty.
            qCWarning(lcScore) << "measure" << GetId() << "has" << m_params[kLineCount] << "staff lines";
            reader.SetCorrupt();
            return;
        }
    }
    if (version >= kFirstVersionWithHiddenLines)
        m_params[kHiddenLines] = ReadEnfI32(reader);
    m_recogRect.Read(reader);
    // Any nonzero byte becomes 1, so WriteRecord later writes a plain 0 or 1.
    m_visible = ReadEnfU8(reader) != 0 ? 1 : 0;
    m_repeatLast = ReadEnfU8(reader) != 0 ? 1 : 0;
    reader.ReadIdList(m_pendingIds[kMeasureChunkRow]);
}

// Replaces the two single ids and keeps the chunk and key rows as they are. It also serves to set
// up the rows of a measure that was not read from a record.
void CMeasure::SetSystemAndStaffIds(DWORD staffId, DWORD systemId)
{
    m_pendingIds.resize(4);
    m_pendingIds[kMeasureSystemRow].assign(1, systemId);
    m_pendingIds[kMeasureStaffRow].assign(1, staffId);
    // ResolveReference takes front() of the key row without testing for an empty row, so the row
    // must hold an id. 0 is also what WriteRecord puts down for no key.
    if (m_pendingIds[kMeasureKeyRow].empty())
        m_pendingIds[kMeasureKeyRow].assign(1, 0);
}

// The id goes to the end of the row. Without the rows, they are made first with 0 for system,
// staff and key.
void CMeasure::AddPendingChunkId(DWORD id)
{
    if (m_pendingIds.size() < 4)
        SetSystemAndStaffIds(0, 0);
    m_pendingIds[kMeasureChunkRow].push_back(id);
}

// Takes out every occurrence of the id, not just the first, and does nothing while the rows have
// not been set up.
void CMeasure::RemovePendingChunkId(DWORD id)
{
    if (m_pendingIds.size() < 4)
        return;
    std::vector<DWORD>& ids = m_pendingIds[kMeasureChunkRow];
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

void CMeasure::SetPendingKeySignatureId(DWORD id)
{
    if (m_pendingIds.size() < 4)
        SetSystemAndStaffIds(0, 0);
    m_pendingIds[kMeasureKeyRow].assign(1, id);
}

// Links one loaded object by its id. A key signature goes to the key link alone, and a failure
// there is reported through RefuseLink; a chunk that does not fit is passed over in silence. Needs
// a key row with an id in it.
void CMeasure::ResolveReference(CScoreObject* object)
{
    const DWORD id = object->GetId();
    if (object->GetKind() == kMeasureKeyKind) {
        // A key already linked is not set again, so a second call with the same object changes
        // nothing.
        if (id == m_pendingIds[kMeasureKeyRow].front() && m_pKeySignature != object) {
            auto* keySignature = dynamic_cast<CKeySignatureChunk*>(object);
            if (keySignature == nullptr || !SetKeySignature(*keySignature))
                RefuseLink();
        }
        return;
    }
    // Only ids of the rows come here: one that no single-id row holds is in
    // the chunk row, which is searched only otherwise. A list of up to
    // 65535 ids is so linked in linear time.
    const auto inSingleRow = [this, id](std::size_t row) {
        return row < m_pendingIds.size() && !m_pendingIds[row].empty() && m_pendingIds[row].front() == id;
    };
    // With system 3, staff 4 and key 9, the id 12 matches no single row and counts as a chunk id
    // without a search. The id 4 could stand in both places, so only then is the chunk row
    // searched.
    const bool inChunkRow = !(inSingleRow(kMeasureSystemRow) || inSingleRow(kMeasureStaffRow)
                              || inSingleRow(kMeasureKeyRow))
        || IsPendingReference(kMeasureChunkRow, id);
    if (MeasureChunkKinds().count(object->GetKind()) == 0 || !inChunkRow)
        return;
    // A chunk listed twice is taken once: the measure owns what it took.
    CChunk* chunk = object->AsChunk();
    if (chunk == nullptr || chunk->GetOwner() == this
        || (m_pKeySignature != nullptr && m_pKeySignature->GetId() == id))
        return;
    // A measure chunk names its measure too: both must agree.
    const CMeasureChunk* measureChunk = chunk->AsMeasureChunk();
    // Either agreement is enough: the chunk already points to this measure, or the measure id it
    // read is this one's.
    if (measureChunk == nullptr
        || (measureChunk->GetMeasure() != this && measureChunk->GetReadMeasureId() != GetId()))
        return;
    AppendChunk(*chunk);
}

// Chooses the chunks first, then writes the measure's own record with their ids, then their
// records in the same order, so the id list names just the chunks that follow. All
// version-dependent fields are written without a test, which is the layout ReadBody expects from
// version 580 on.
void CMeasure::WriteRecord(CENFWriter& writer, bool includedOnly) const
{
    std::vector<CChunk*> written;
    // A clipboard copy always carries the clef the measure starts with when
    // it stands in this measure, first, whatever is selected.
    CClefChunk* startClef = includedOnly && m_pStartClef != nullptr && m_pStartClef->GetMeasure() == this
        ? m_pStartClef
        : nullptr;
    if (startClef != nullptr)
        written.push_back(startClef);
    for (CScoreObject* object : m_chunks) {
        // The start clef already stands first in the list, so it is skipped here to keep it from
        // being written twice. In a full save startClef is null and the clef keeps its normal
        // place.
        if (object == startClef || !static_cast<const CChunk*>(object)->IsSaved())
            continue;
        // A clipboard copy leaves out 'meta' chunks even when they are marked as included.
        if (!includedOnly || (object->IsIncluded() && object->GetKind() != kMeasureMetaKind))
            written.push_back(static_cast<CChunk*>(object));
    }
    // Without a key that starts here, the record gets key id 0 and no key record follows.
    // StartsKeySignature is asked first, before m_pKeySignature is used.
    const bool withKey = StartsKeySignature() && (!includedOnly || m_pKeySignature->IsIncluded());

    writer.OpenRecord(GetKind(), GetId());
    WriteEnfU32(writer, m_pSystem != nullptr ? m_pSystem->GetId() : 0);
    WriteEnfU32(writer, m_pStaff != nullptr ? m_pStaff->GetId() : 0);
    WriteEnfU32(writer, withKey ? m_pKeySignature->GetId() : 0);
    WriteEnfI32(writer, m_params[kSpaceAbove]);
    WriteEnfI32(writer, m_params[kSpaceBelow]);
    WriteEnfU16(writer, m_params[kLineSpacing]);
    WriteEnfI32(writer, m_params[kLowerMark]);
    WriteEnfI32(writer, m_params[kBottomLine]);
    WriteEnfI32(writer, m_params[kLineCount]);
    WriteEnfI32(writer, m_params[kHiddenLines]);
    m_recogRect.Write(writer);
    WriteEnfU8(writer, m_visible);
    WriteEnfU8(writer, m_repeatLast);
    std::vector<DWORD> ids;
    for (const CChunk* chunk : written)
        ids.push_back(chunk->GetId());
    writer.WriteIdList(ids);
    writer.CloseRecord();

    for (CChunk* chunk : written)
        chunk->WriteRecord(writer, includedOnly);
    if (withKey)
        m_pKeySignature->WriteRecord(writer, includedOnly);
}

} // namespace ov
