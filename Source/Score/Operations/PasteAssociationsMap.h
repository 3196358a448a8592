#pragma once

// CPasteAssociationsMap: what a paste made of what, for the pastes that
// follow in the same command: each source object's id leads to its pasted
// copy. The map does not own the copies. GUI thread.

#include "Mac/MacMFC/WinTypes.h"

#include <map>

namespace ov {

class CScoreObject;

class CPasteAssociationsMap {
public:
    // Notes the copy of the source object; a later copy replaces it.
    void AddObject(DWORD sourceId, CScoreObject* copy) { m_objects[sourceId] = copy; }
    // Forgets the copy of the source object.
    void RemoveObject(DWORD sourceId) { m_objects.erase(sourceId); }
    // The copy of the source object, or none.
    CScoreObject* FindObject(DWORD sourceId) const
    {
        const auto found = m_objects.find(sourceId);
        return found != m_objects.end() ? found->second : nullptr;
    }

private:
    std::map<DWORD, CScoreObject*> m_objects;
};

} // namespace ov
