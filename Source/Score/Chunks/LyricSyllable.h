#pragma once

// CLyricSyllable: one verse of one column's lyrics: its text and what
// follows it (' ' word end, '-' a hyphen, '_' an extender line). An empty
// syllable has no text.

#include "Mac/MacMFC/Collections/String.h"

namespace ov {

class CLyricSyllable {
public:
    // Empty: no text, separator ' ', width 0, verse 0.
    CLyricSyllable() = default;
    // Empty exactly when the text is.
    CLyricSyllable(const CString& syllableText, char syllableSeparator, int verseIndex);

    // Joining two columns: both empty, nothing changes (false); only the
    // incoming one empty, nothing changes (true); this one empty, it takes
    // the incoming one whole; otherwise the incoming text is appended and
    // its separator replaces this one's.
    bool MergeFrom(const CLyricSyllable& incoming);

    bool operator==(const CLyricSyllable& other) const;
    bool operator!=(const CLyricSyllable& other) const { return !(*this == other); }

    CString text;
    char separator = ' ';
    int width = 0; // measured width, layout units
    int verse = 0;
    bool empty = true;
};

} // namespace ov
