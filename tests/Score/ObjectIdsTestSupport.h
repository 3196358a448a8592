#pragma once

#include "Score/Format/ObjectList.h"
#include "Score/ScoreObject.h"

#include <vector>

namespace ov::test {

// The ids of a list's objects, in list order.
template <class TObjects>
std::vector<DWORD> ObjectIds(const TObjects& list)
{
    std::vector<DWORD> ids;
    for (const CScoreObject* object : list)
        ids.push_back(object->GetId());
    return ids;
}

} // namespace ov::test
