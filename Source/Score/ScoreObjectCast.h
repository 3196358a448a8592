#pragma once

// AsExactly: a score object as one final class of the model, found from its
// kind and its exact type. It answers as a dynamic_cast would, without the
// run-time type search: the timing, spacing, pitch and loading passes ask it
// of every chunk of a long score.

#include "Score/ScoreObject.h"

#include <type_traits>
#include <typeinfo>

namespace ov {

template <class T>
T* AsExactly(CScoreObject* object, DWORD kind)
{
    static_assert(std::is_final_v<T>, "only a final class is known by its exact type");
    return object != nullptr && object->GetKind() == kind && typeid(*object) == typeid(T) ? static_cast<T*>(object)
                                                                                            : nullptr;
}

} // namespace ov
