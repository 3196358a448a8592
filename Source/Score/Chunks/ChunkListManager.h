#pragma once

// The chunk list managers pick the chunks of certain kinds out of a list of
// chunks (what the page view's rubber band or selection caught), keep those
// of one staff and put them in musical order, so that a span tool finds the
// first and last note, stem or column of a selection and their extremes.
//   CDurationChunkListManager: rests, note stems and tablature stems.
//   CStemListManager: note stems.
//   CNoteChunkListManager: note heads.
//   CVeListManager: vertical events.
// A manager is a short-lived local of one command: it never owns the chunks
// it lists and must not outlive a change of the score. GUI thread.

#include "Score/ScoreObject.h"

#include <vector>

namespace ov {

class CChunk;
class CMeasure;
class CStaff;
class CVerticalEventChunk;

class CChunkListManager {
public:
    virtual ~CChunkListManager() = default;

    // Appends, in source order, every chunk of the manager's kinds; the
    // number appended.
    int Collect(const CScoreObjectList& source);
    // Keeps, in order, the chunks whose staff is the given one (chunks
    // without a measure are dropped); the number left.
    int KeepStaff(const CStaff* staff);
    // Stable sort into musical order: system index, then position (then the
    // kind's own key); equal keys keep the collection order.
    void Sort();

    // The list must not be empty.
    CChunk* First() const { return m_chunks.front(); }
    CChunk* Last() const { return m_chunks.back(); }
    int GetCount() const { return static_cast<int>(m_chunks.size()); }
    const std::vector<CChunk*>& GetChunks() const { return m_chunks; }

protected:
    struct SSortKey {
        int system;
        int position;
        int step;
    };
    // Whether the manager collects the kind.
    virtual bool Takes(DWORD kind) const = 0;
    // The vertical event that places the chunk; none when unplaced.
    virtual const CVerticalEventChunk* EventOf(const CChunk& chunk) const = 0;
    // The third sort key; 0 in the base.
    virtual int StepOf(const CChunk& chunk) const;

    std::vector<CChunk*> m_chunks;

private:
    SSortKey KeyOf(const CChunk& chunk) const;
};

// Rests, note stems and tablature stems; staff of their event's measure.
class CDurationChunkListManager : public CChunkListManager {
protected:
    bool Takes(DWORD kind) const override;
    const CVerticalEventChunk* EventOf(const CChunk& chunk) const override;
};

// Note stems.
class CStemListManager : public CDurationChunkListManager {
public:
    // Smallest GetBottom of the held stems' events (the largest integer
    // when empty); largest GetTop (0 when empty). Vertical codes.
    int GetLowestBottom() const;
    int GetHighestTop() const;

protected:
    bool Takes(DWORD kind) const override;
};

// Note heads; staff of the measure of their stem's event; sorted by step
// last.
class CNoteChunkListManager : public CChunkListManager {
public:
    // Keeps the notes whose stem belongs to the event; the number left.
    int KeepEvent(const CVerticalEventChunk* event);
    // Smallest and largest staff-step code of the held notes (the largest
    // integer and 0 when empty).
    void GetStepRange(int& lowest, int& highest) const;

protected:
    bool Takes(DWORD kind) const override;
    const CVerticalEventChunk* EventOf(const CChunk& chunk) const override;
    int StepOf(const CChunk& chunk) const override;
};

// Vertical events.
class CVeListManager : public CChunkListManager {
public:
    // As the stem manager's, over the held events.
    int GetLowestBottom() const;
    int GetHighestTop() const;

protected:
    bool Takes(DWORD kind) const override;
    const CVerticalEventChunk* EventOf(const CChunk& chunk) const override;
};

} // namespace ov
