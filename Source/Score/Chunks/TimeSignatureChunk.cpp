/*
 * Holds a time signature's numbers, turns them into tick lengths and reads and writes its record.
 * A denominator of 0 marks a symbol and is replaced before any division, so the numerator must
 * stay at least 1; both the setter and the record reader check for this.
 */
#include "Score/Chunks/TimeSignatureChunk.h"

#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"
#include "Score/ScoreLogging.h"
#include "Score/Systems/System.h"

namespace ov {

namespace {

// The largest numerator or denominator the program makes (a MIDI file's
// byte); a measure of it stays far inside the range of the timing's
// arithmetic.
constexpr int kMaxStoredNumber = 255;

} // namespace

CTimeSignatureChunk::CTimeSignatureChunk(DWORD id) : CChunk(MakeKind("tmsg"), id) {}

CTimeSignatureChunk::~CTimeSignatureChunk()
{
    // The list is copied and emptied first, so that a column calling back while it forgets the
    // signature cannot disturb this loop.
    const std::vector<CSystem*> systems = m_systems;
    m_systems.clear();
    for (CSystem* system : systems)
        system->ForgetTimeSignature(*this);
}

bool CTimeSignatureChunk::SetSignatureDirect(int numerator, int denominator, bool showAtLineEnd)
{
    if (numerator < 1 || denominator < 0)
        return false;
    m_numerator = numerator;
    m_denominator = denominator;
    m_showAtLineEnd = showAtLineEnd ? 1 : 0;
    return true;
}

bool CTimeSignatureChunk::SetSignature(int numerator, int denominator, bool showAtLineEnd)
{
    // Refused values return before the refresh, so the MIDI side is touched only after a real
    // store.
    if (!SetSignatureDirect(numerator, denominator, showAtLineEnd))
        return false;
    RefreshMidi();
    return true;
}

void CTimeSignatureChunk::GetFraction(int& numerator, int& denominator) const
{
    numerator = m_numerator;
    denominator = m_denominator != 0 ? m_denominator : m_numerator;
}

int CTimeSignatureChunk::GetMeasureTicks() const
{
    if (m_denominator == 0)
        return kWholeTicks;
    // The product is formed in 64 bits before dividing. For 3 over 4 it is 3 x 172032 / 4 = 129024
    // ticks, three quarter notes.
    return static_cast<int>(static_cast<long long>(m_numerator) * kWholeTicks / m_denominator);
}

int CTimeSignatureChunk::GetBeatTicks() const
{
    // 6 over 8 gives 172032 / 8 = 21504 ticks; cut time, stored as 2 over 0, gives 172032 / 2 =
    // 86016.
    return kWholeTicks / (m_denominator != 0 ? m_denominator : m_numerator);
}

void CTimeSignatureChunk::ReadBody(CENFReader& reader)
{
    CChunk::ReadBody(reader);
    m_numerator = ReadEnfI32(reader);
    m_denominator = ReadEnfI32(reader);
    m_showAtLineEnd = ReadEnfU8(reader) != 0 ? 1 : 0;
    SetHiddenState(ReadEnfU8(reader) != 0);
    // The check follows the last field, so the whole record has been consumed by then. The values
    // stay stored, and the reader is marked corrupt.
    if (m_numerator < 1 || m_numerator > kMaxStoredNumber || m_denominator < 0 || m_denominator > kMaxStoredNumber) {
        qCWarning(lcScore) << "time signature" << GetId() << "is" << m_numerator << "over" << m_denominator;
        reader.SetCorrupt();
    }
}

void CTimeSignatureChunk::SortChildren()
{
    SortSystems();
}

void CTimeSignatureChunk::DropLinks()
{
    CChunk::DropLinks();
    // With the list empty, the destructor has no columns left to call.
    m_systems.clear();
}

void CTimeSignatureChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CChunk::WriteBody(writer, includedOnly);
    WriteEnfI32(writer, m_numerator);
    WriteEnfI32(writer, m_denominator);
    WriteEnfU8(writer, m_showAtLineEnd);
    WriteEnfU8(writer, IsHidden() ? 1 : 0);
}

} // namespace ov
