#pragma once

// The names of the templates kept in the tablature and drum-set template
// files: the order of every list of them (byte by byte as unsigned values,
// a shorter name before a longer one it begins), the name a file stores
// (no white space: each white-space character becomes "_", so a name can
// neither split a record nor start one) and the name shown for a stored one
// ("_" shown as a space).

#include "Mac/MacMFC/Collections/String.h"

namespace ov {

struct STemplateNameLess {
    bool operator()(const CString& left, const CString& right) const { return left.Compare(right) < 0; }
};

CString TemplateStoredName(const CString& displayName);
CString TemplateDisplayName(const CString& storedName);

} // namespace ov
