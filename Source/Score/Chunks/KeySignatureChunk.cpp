#include "Score/Chunks/KeySignatureChunk.h"

#include "Score/ENFValues.h"
#include "Score/ScoreKind.h"
#include "Score/ScoreLogging.h"

#include <algorithm>

namespace ov {

namespace {

constexpr int kMaxKeyAccidentals = 7;

} // namespace

CKeySignatureChunk::CKeySignatureChunk(DWORD id) : CChunk(MakeKind("kysg"), id) {}

void CKeySignatureChunk::SetKeyDirect(int count, int accidentalKind, bool showAtLineEnd)
{
    m_count = static_cast<BYTE>(std::clamp(count, 0, kMaxKeyAccidentals));
    m_accidentalKind = static_cast<BYTE>(accidentalKind);
    m_showAtLineEnd = showAtLineEnd ? 1 : 0;
}

void CKeySignatureChunk::ReadBody(CENFReader& reader)
{
    CChunk::ReadBody(reader);
    m_accidentalKind = ReadEnfU8(reader);
    m_count = ReadEnfU8(reader);
    m_showAtLineEnd = ReadEnfU8(reader) != 0 ? 1 : 0;
    SetHiddenState(ReadEnfU8(reader) != 0);
    if (m_count > kMaxKeyAccidentals) {
        qCWarning(lcScore) << "key signature" << GetId() << "has" << m_count << "accidentals";
        reader.SetCorrupt();
    }
}

void CKeySignatureChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CChunk::WriteBody(writer, includedOnly);
    WriteEnfU8(writer, m_accidentalKind);
    WriteEnfU8(writer, m_count);
    WriteEnfU8(writer, m_showAtLineEnd);
    WriteEnfU8(writer, IsHidden() ? 1 : 0);
}

} // namespace ov
