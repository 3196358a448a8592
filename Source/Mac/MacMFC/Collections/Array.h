#pragma once

// CArray: the growable array template of the program, over any element type
// (GrowableArray.h has the operations). ARG_TYPE is how elements are passed
// in. Reading by an index outside 0..size-1 yields element 0, a convention
// that the program's lookups of table entries rely on; writing by such an
// index, or reading from an empty array, raises std::out_of_range.

#include "Mac/MacMFC/Collections/CollectionErrors.h"
#include "Mac/MacMFC/Collections/GrowableArray.h"

namespace ov {

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public detail::GrowableArray<TYPE, ARG_TYPE> {
public:
    CArray() = default;

    const TYPE& GetAt(int index) const
    {
        if (index < 0 || index >= this->m_nSize)
            index = this->m_nSize > 0 ? 0 : this->CheckIndex(index);
        return this->m_pData[index];
    }
    const TYPE& operator[](int index) const { return GetAt(index); }
    TYPE& operator[](int index) { return this->ElementAt(index); }
};

} // namespace ov
