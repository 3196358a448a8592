#pragma once

// Small tests of recognised symbols and their texts shared by the line
// statistics and the post-processor.

#include "Mac/MacMFC/Collections/String.h"
#include "Recognition/ocr/OcrResults.h"

namespace ov {

inline bool IsAcceptedSymbol(const TOcrSymbol& symbol)
{
    return symbol.Group > 0;
}

inline bool IsRejectedSymbol(const TOcrSymbol& symbol)
{
    return symbol.Group < 0;
}

// The text holds one of the characters.
inline bool HasAnyOf(const CString& text, const char* characters)
{
    return text.FindOneOf(characters) >= 0;
}

// The text's first character is one of the characters.
inline bool BeginsWithAnyOf(const CString& text, const char* characters)
{
    return !text.IsEmpty() && HasAnyOf(text.Left(1), characters);
}

} // namespace ov
