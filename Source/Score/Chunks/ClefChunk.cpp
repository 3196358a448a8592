#include "Score/Chunks/ClefChunk.h"

#include "Score/ENFValues.h"
#include "Score/ScoreKind.h"

namespace ov {

namespace {

constexpr WORD kFirstVersionWithStringPitches = 585;

} // namespace

CClefChunk::CClefChunk(DWORD id) : CMeasureChunk(MakeKind("clef"), id) {}

void CClefChunk::SetStringPitchDirect(int string, int pitch)
{
    if (string < 0)
        return;
    if (static_cast<std::size_t>(string) >= m_stringPitches.size())
        m_stringPitches.resize(static_cast<std::size_t>(string) + 1, 0);
    m_stringPitches[static_cast<std::size_t>(string)] = pitch;
}

void CClefChunk::ReadBody(CENFReader& reader)
{
    CMeasureChunk::ReadBody(reader);
    m_clefKind = ReadEnfU8(reader);
    SetHiddenState(ReadEnfU8(reader) != 0);
    m_stringPitches.clear();
    if (reader.GetVersion() < kFirstVersionWithStringPitches)
        return;
    const BYTE strings = ReadEnfU8(reader);
    for (BYTE string = 0; string < strings && !reader.IsCorrupt(); ++string)
        m_stringPitches.push_back(ReadEnfU8(reader));
}

void CClefChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CMeasureChunk::WriteBody(writer, includedOnly);
    WriteEnfU8(writer, m_clefKind);
    WriteEnfU8(writer, IsHidden() ? 1 : 0);
    // The count is one byte: a longer array writes its first 255 strings.
    const std::size_t strings = std::min<std::size_t>(m_stringPitches.size(), 255);
    WriteEnfU8(writer, static_cast<int>(strings));
    for (std::size_t string = 0; string < strings; ++string)
        WriteEnfU8(writer, m_stringPitches[string]);
}

} // namespace ov
