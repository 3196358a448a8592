#pragma once

// CStringArray: a growable array of CString (GrowableArray.h has the
// operations). New elements are empty strings; the array owns its strings.

#include "Mac/MacMFC/Collections/GrowableArray.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Object.h"

namespace ov {

class CStringArray : public detail::GrowableArray<CString, const CString&> {
    DECLARE_SERIAL(CStringArray)

public:
    CStringArray() = default;
};

} // namespace ov

extern template class ov::detail::GrowableArray<ov::CString, const ov::CString&>;
