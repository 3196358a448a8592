#pragma once

// CMeasureChunkPlaces: where each chunk stands in a measure's chunk list,
// and where the chunks of each kind stand, so that the chunk of a kind next
// to a given one is found without a walk over the list. Long lists only: a
// list of few chunks is walked as it stands, and so is a list that holds a
// chunk twice. The index is kept by the measure, which reports every change
// of its list: an appended chunk extends it; any other change (a removal, a
// sort, a reorder, emptying) makes it stale, and it is built again when
// next asked. A copy starts stale. GUI thread.

#include "Score/ScoreObject.h"

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ov {

class CMeasureChunkPlaces {
public:
    // Lists shorter than this are walked.
    static constexpr std::size_t kIndexedLength = 64;

    using TPlace = CScoreObjectList::const_iterator;

    CMeasureChunkPlaces() = default;
    CMeasureChunkPlaces(const CMeasureChunkPlaces&) {}
    CMeasureChunkPlaces& operator=(const CMeasureChunkPlaces&)
    {
        Invalidate();
        return *this;
    }

    void Invalidate();
    // The list's last chunk was appended.
    void Appended(const CScoreObjectList& list);

    // The chunk's place in the list, or the list's end.
    TPlace Find(const CScoreObjectList& list, const CScoreObject* chunk) const;
    // The first chunk of the kind (0: any kind) after `after` (from the
    // list's start when none), or the list's end; also the end when `after`
    // is not listed.
    TPlace FindNext(const CScoreObjectList& list, const CScoreObject* after, DWORD kind) const;
    // The last chunk of the kind before `before` (from the list's end when
    // none), or the list's end; also the end when `before` is not listed.
    TPlace FindPrevious(const CScoreObjectList& list, const CScoreObject* before, DWORD kind) const;

    // The chunks of the kind, in list order.
    std::vector<const CScoreObject*> OfKind(const CScoreObjectList& list, DWORD kind) const;

private:
    // A place and its count from the list's start.
    using TCounted = std::pair<std::size_t, TPlace>;

    // Builds the index when it is stale; false when the list is walked.
    bool IsIndexed(const CScoreObjectList& list) const;
    void Index(TPlace place) const;

    mutable bool m_valid = false;
    mutable std::size_t m_count = 0;
    mutable std::unordered_map<const CScoreObject*, TCounted> m_places;
    // The places of each kind, in list order.
    mutable std::unordered_map<DWORD, std::vector<TCounted>> m_kinds;
};

} // namespace ov
