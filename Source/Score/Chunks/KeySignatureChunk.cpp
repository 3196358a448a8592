#include "Score/Chunks/KeySignatureChunk.h"

#include "Score/Chunks/MeasureChunk.h"
#include "Score/ENFValues.h"
#include "Score/Measure.h"
#include "Score/ScoreKind.h"
#include "Score/ScoreLogging.h"

#include <algorithm>

namespace ov {

namespace {

constexpr int kMaxKeyAccidentals = 7;
constexpr int kKeyOctaves = 11;
constexpr int kKeySteps = 7;
// The steps (C = 0 .. B = 6) that sharps and flats alter, in order.
constexpr int kSharpOrder[kMaxKeyAccidentals] = { 3, 0, 4, 1, 5, 2, 6 };
constexpr int kFlatOrder[kMaxKeyAccidentals] = { 6, 2, 5, 1, 4, 0, 3 };

} // namespace

CKeySignatureChunk::CKeySignatureChunk(DWORD id) : CChunk(MakeKind("kysg"), id) {}

CKeySignatureChunk::~CKeySignatureChunk()
{
    // Each call takes the measure out of the list.
    while (!m_measures.empty())
        m_measures.back()->ForgetKeySignature(*this);
    if (m_pPrevious != nullptr && m_pPrevious->m_pNext == this)
        m_pPrevious->m_pNext = nullptr;
    if (m_pNext != nullptr && m_pNext->m_pPrevious == this)
        m_pNext->m_pPrevious = nullptr;
}

void CKeySignatureChunk::FillAlterations(std::array<int, 77>& table) const
{
    const bool sharps = m_accidentalKind == kSharps;
    const int* order = sharps ? kSharpOrder : kFlatOrder;
    for (int i = 0; i < m_count && i < kMaxKeyAccidentals; ++i) {
        for (int octave = 0; octave < kKeyOctaves; ++octave)
            table[static_cast<std::size_t>(octave * kKeySteps + order[i])] = sharps ? 1 : -1;
    }
}

void CKeySignatureChunk::AppendMeasure(CMeasure& measure)
{
    if (std::find(m_measures.begin(), m_measures.end(), &measure) == m_measures.end())
        m_measures.push_back(&measure);
}

void CKeySignatureChunk::AddMeasure(CMeasure& measure)
{
    AppendMeasure(measure);
    SortMeasuresBySystem(m_measures);
    measure.SetKeySignatureInForce(this);
}

bool CKeySignatureChunk::RemoveMeasure(CMeasure& measure)
{
    m_measures.erase(std::remove(m_measures.begin(), m_measures.end(), &measure), m_measures.end());
    return m_measures.empty();
}

void CKeySignatureChunk::DropLinks()
{
    CChunk::DropLinks();
    m_measures.clear();
    m_pPrevious = nullptr;
    m_pNext = nullptr;
}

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
