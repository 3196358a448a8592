#pragma once

// CWriteBackSnapshot: what the notation of the measures being written back
// looked like before the rebuild. Each staff the list touches is copied
// through a short-lived score clipboard into a private score of its own
// (only the voices and span markers of the paired measures are taken; the
// copy keeps every column, so a pair's snapshot measure stands in the same
// column as its score measure). The MIDI notes of the rebuilt measures are
// linked to the copied heads meanwhile, so the new heads can take over the
// old ones' properties, and the rebuilt measures take their positions and
// beams from the copies. Released (copies and links gone) before the MIDI
// measures are refilled. GUI thread.

#include <memory>
#include <vector>

namespace ov {

class CMeasure;
class CMidiMeasure;
class CMidiNote;
class CScoreClipboard;

// A MIDI measure, its linked score measure and that measure's copy.
struct SWriteBackPair {
    CMidiMeasure* midi = nullptr;
    CMeasure* score = nullptr;
    CMeasure* snapshot = nullptr;
};

class CWriteBackSnapshot {
public:
    CWriteBackSnapshot();
    ~CWriteBackSnapshot();

    CWriteBackSnapshot(const CWriteBackSnapshot&) = delete;
    CWriteBackSnapshot& operator=(const CWriteBackSnapshot&) = delete;

    // Copies every staff the pairs touch and gives each pair its snapshot
    // measure (none when its staff could not be copied); each snapshot
    // column takes the time signature of its pair's MIDI system.
    void Take(std::vector<SWriteBackPair>& pairs);
    // Each of the notes (of the pair's MIDI measure, which stood for note
    // heads and were unlinked from them keeping their voices) is linked to
    // the head of the same pitch in the stem of its voice at its time in
    // the snapshot measure, when there is one.
    void LinkNotesToSnapshot(const SWriteBackPair& pair, const std::vector<CMidiNote*>& notes) const;
    // The copies go.
    void Release();

private:
    std::vector<std::unique_ptr<CScoreClipboard>> m_copies;
};

} // namespace ov
