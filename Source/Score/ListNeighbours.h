#pragma once

// The neighbour of an element in a list of pointers (the heads of a stem,
// the members of a span), by identity.

#include <algorithm>
#include <vector>

namespace ov {

// The element after item; none when item is none, not in the list or last.
template <class T, class U>
T* NextInList(const std::vector<T*>& list, const U* item)
{
    if (item == nullptr)
        return nullptr;
    const auto found = std::find(list.begin(), list.end(), item);
    if (found == list.end() || found + 1 == list.end())
        return nullptr;
    return *(found + 1);
}

} // namespace ov
