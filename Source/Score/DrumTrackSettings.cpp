/*
 * Holds the named drum patterns of a score and moves them to and from its record. Read picks the
 * layout by file version, and both layouts pass through AddPattern, so nameless entries are
 * dropped on loading. Write stores the count, then first measure, last measure and name of each
 * pattern, the order in which Read takes them.
 */
#include "Score/DrumTrackSettings.h"

#include "Score/Format/ENFFormat.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/ScoreLogging.h"
#include "Score/Texts/TextEncoding.h"

#include <algorithm>

namespace ov {

namespace {

// Earlier files store a single pattern name.
constexpr WORD kFirstVersionWithPatternList = 296;
// The measure column their pattern starts at.
constexpr DWORD kOldFilesFirstMeasure = 1;

} // namespace

void CDrumTrackSettings::AddPattern(const TDrumTrackPattern& pattern)
{
    if (!pattern.name.IsEmpty())
        m_patterns.push_back(pattern);
}

void CDrumTrackSettings::Read(CENFReader& reader)
{
    m_patterns.clear();
    if (reader.GetVersion() < kFirstVersionWithPatternList) {
        // Such a pattern has always played from the second measure on.
        TDrumTrackPattern pattern;
        pattern.firstMeasure = kOldFilesFirstMeasure;
        pattern.lastMeasure = kOpenEnd;
        reader.ReadString(pattern.name, kEncodingUtf8);
        AddPattern(pattern);
        return;
    }
    WORD count = 0;
    reader.ReadBigEndian(&count, 2);
    // The corrupt check stops the loop soon after the data run out; a damaged count could
    // otherwise ask for up to 65535 patterns of zeros.
    for (int index = 0; index < count && !reader.IsCorrupt(); ++index) {
        TDrumTrackPattern pattern;
        reader.ReadBigEndian(&pattern.firstMeasure, 4);
        reader.ReadBigEndian(&pattern.lastMeasure, 4);
        reader.ReadString(pattern.name, kEncodingUtf8);
        AddPattern(pattern);
    }
}

void CDrumTrackSettings::Write(CENFWriter& writer) const
{
    // The count has 16 bits: without this limit 65536 patterns would be stored as a count of 0,
    // followed by pattern data that the count does not cover.
    const std::size_t kept = std::min<std::size_t>(m_patterns.size(), kMaxStoredLength);
    if (kept < m_patterns.size())
        qCWarning(lcScore) << "only" << kept << "of" << m_patterns.size() << "drum patterns are saved";
    const auto count = static_cast<WORD>(kept);
    writer.WriteBigEndian(&count, 2);
    for (std::size_t index = 0; index < kept; ++index) {
        const TDrumTrackPattern& pattern = m_patterns[index];
        writer.WriteBigEndian(&pattern.firstMeasure, 4);
        writer.WriteBigEndian(&pattern.lastMeasure, 4);
        writer.WriteString(pattern.name, kEncodingUtf8);
    }
}

} // namespace ov
