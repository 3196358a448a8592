#pragma once

// CClefChunk: a clef standing in a measure (kind 'clef'): its kind (1
// treble ... 9 bass an octave lower, 10 percussion, 11 tablature) and, for
// tablature, the pitch of each string from the lowest line up. It keeps the
// measures that start and the measures that end in its range (the measures
// register themselves); a clef that goes makes them forget it. The chain
// along a staff and the clef's drawing come with the clef chain.

#include "Score/Chunks/MeasureChunk.h"

#include <vector>

namespace ov {

class CVeBaseChunk;

class CClefChunk : public CMeasureChunk {
public:
    static constexpr int kTreble = 1;
    static constexpr int kPercussion = 10;
    static constexpr int kTablature = 11;

    // A treble clef at position 0, without string pitches.
    explicit CClefChunk(DWORD id);
    // Every measure that still refers to the clef forgets it.
    ~CClefChunk() override;

    int GetClefKind() const { return m_clefKind; }
    void SetKindDirect(int kind) { m_clefKind = kind; }
    const std::vector<int>& GetStringPitches() const { return m_stringPitches; }
    // Stores the pitch of a string, growing the array (new entries 0).
    void SetStringPitchDirect(int string, int pitch);

    // The measures whose start (end) clef this is. Adding a listed measure
    // or removing an unlisted one changes nothing.
    const std::vector<CMeasure*>& GetStartMeasures() const { return m_startMeasures; }
    const std::vector<CMeasure*>& GetEndMeasures() const { return m_endMeasures; }
    void AddStartMeasure(CMeasure& measure);
    void RemoveStartMeasure(CMeasure& measure);
    void AddEndMeasure(CMeasure& measure);
    void RemoveEndMeasure(CMeasure& measure);
    // The vertical events (and proxies) that the clef governs apart from
    // their measure's start clef; each registers itself.
    const std::vector<CVeBaseChunk*>& GetEvents() const { return m_events; }
    void AddEvent(CVeBaseChunk& event);
    void RemoveEvent(CVeBaseChunk& event);

    // After the measure-chunk body: kind, hidden flag and, from 585 on,
    // the string pitches (count and low bytes).
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;
    void DropLinks() override;

private:
    int m_clefKind = kTreble;
    std::vector<int> m_stringPitches;
    std::vector<CMeasure*> m_startMeasures;
    std::vector<CMeasure*> m_endMeasures;
    std::vector<CVeBaseChunk*> m_events;
};

} // namespace ov
