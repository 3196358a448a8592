#pragma once

// CDrumTrackSettings: a score's automatic drum track: the drum patterns it
// plays, each from a first to a last measure column of the drum-track part
// (0x7FFFFFFF for an open end). Only named patterns are kept here; the
// measures between them are silent.
//
// In the score record ('scor') it is stored as a 16-bit count and, per
// pattern, the first and the last measure (32-bit each) and the pattern's
// name as a string.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"

#include <vector>

namespace ov {

class CENFReader;
class CENFWriter;

struct TDrumTrackPattern {
    DWORD firstMeasure = 0;
    DWORD lastMeasure = 0;
    CString name;

    bool operator==(const TDrumTrackPattern& other) const
    {
        return firstMeasure == other.firstMeasure && lastMeasure == other.lastMeasure && name == other.name;
    }
};

class CDrumTrackSettings {
public:
    static constexpr DWORD kOpenEnd = 0x7FFFFFFF;

    void Clear() { m_patterns.clear(); }
    // Appends a named pattern; a pattern without a name (silence) is not
    // kept.
    void AddPattern(const TDrumTrackPattern& pattern);
    const std::vector<TDrumTrackPattern>& GetPatterns() const { return m_patterns; }

    bool operator==(const CDrumTrackSettings& other) const { return m_patterns == other.m_patterns; }

    // Replaces the patterns by the stored ones. Files before version 296
    // store one pattern name, which plays from measure column 1 (the
    // second measure) on.
    void Read(CENFReader& reader);
    // At most 65535 patterns, the most the count can name.
    void Write(CENFWriter& writer) const;

private:
    std::vector<TDrumTrackPattern> m_patterns;
};

} // namespace ov
