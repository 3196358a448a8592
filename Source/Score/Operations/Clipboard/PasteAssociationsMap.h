#pragma once

// CPasteAssociationsMap: what a paste made of what, for the pastes that
// follow in the same command: each source object's id leads to its pasted
// copy. The map does not own the copies. GUI thread.

#include "Mac/MacMFC/WinTypes.h"

#include <iterator>
#include <map>

namespace ov {

class CMeasure;
class CScoreObject;

class CPasteAssociationsMap {
public:
    // Notes the copy of the source object; a source object already noted
    // keeps its first copy (a staff's first target measure names its staff).
    void AddAssociation(DWORD sourceId, CScoreObject* copy) { m_objects.emplace(sourceId, copy); }
    // Forgets the copy of the source object.
    void RemoveObject(DWORD sourceId) { m_objects.erase(sourceId); }
    // The copy of the source object, or none.
    CScoreObject* FindObject(DWORD sourceId) const
    {
        const auto found = m_objects.find(sourceId);
        return found != m_objects.end() ? found->second : nullptr;
    }

    // What lands where: the content of a source measure from the position
    // on goes into the target measure. Entries of one source measure are
    // kept sorted by position; a later entry at the same position replaces
    // the earlier one.
    void AddMeasureAssociation(DWORD sourceMeasureId, int fromPosition, CMeasure* target)
    {
        std::map<int, CMeasure*>& targets = m_measures[sourceMeasureId];
        targets[fromPosition] = target;
    }
    // Forgets every entry (at the start of a paste).
    void Clear()
    {
        m_objects.clear();
        m_measures.clear();
    }
    // The target of the last entry of the source measure whose position is
    // not above the position; none without one.
    CMeasure* FindMeasure(DWORD sourceMeasureId, int position) const
    {
        const auto found = m_measures.find(sourceMeasureId);
        if (found == m_measures.end())
            return nullptr;
        auto after = found->second.upper_bound(position);
        return after == found->second.begin() ? nullptr : std::prev(after)->second;
    }

private:
    std::map<DWORD, CScoreObject*> m_objects;
    std::map<DWORD, std::map<int, CMeasure*>> m_measures;
};

} // namespace ov
