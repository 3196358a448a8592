#include "Score/Chunks/ClefChunk.h"

#include "Score/Chunks/VeBaseChunk.h"
#include "Score/ENFValues.h"
#include "Score/Measure.h"
#include "Score/ScoreKind.h"

#include <algorithm>

namespace ov {

namespace {

constexpr WORD kFirstVersionWithStringPitches = 585;

void AddClefMeasure(std::vector<CMeasure*>& measures, CMeasure& measure)
{
    if (std::find(measures.begin(), measures.end(), &measure) == measures.end())
        measures.push_back(&measure);
}

void RemoveClefMeasure(std::vector<CMeasure*>& measures, CMeasure& measure)
{
    measures.erase(std::remove(measures.begin(), measures.end(), &measure), measures.end());
}

} // namespace

CClefChunk::CClefChunk(DWORD id) : CMeasureChunk(MakeKind("clef"), id) {}

CClefChunk::~CClefChunk()
{
    // Each call takes the measure out of the list it walks.
    while (!m_startMeasures.empty())
        m_startMeasures.back()->ForgetClef(*this);
    while (!m_endMeasures.empty())
        m_endMeasures.back()->ForgetClef(*this);
    for (CVeBaseChunk* event : m_events)
        event->ForgetClef();
}

void CClefChunk::AddStartMeasure(CMeasure& measure)
{
    AddClefMeasure(m_startMeasures, measure);
}

void CClefChunk::RemoveStartMeasure(CMeasure& measure)
{
    RemoveClefMeasure(m_startMeasures, measure);
}

void CClefChunk::AddEndMeasure(CMeasure& measure)
{
    AddClefMeasure(m_endMeasures, measure);
}

void CClefChunk::RemoveEndMeasure(CMeasure& measure)
{
    RemoveClefMeasure(m_endMeasures, measure);
}

void CClefChunk::AddEvent(CVeBaseChunk& event)
{
    if (std::find(m_events.begin(), m_events.end(), &event) == m_events.end())
        m_events.push_back(&event);
}

void CClefChunk::RemoveEvent(CVeBaseChunk& event)
{
    m_events.erase(std::remove(m_events.begin(), m_events.end(), &event), m_events.end());
}

void CClefChunk::DropLinks()
{
    CMeasureChunk::DropLinks();
    m_startMeasures.clear();
    m_endMeasures.clear();
    m_events.clear();
}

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
