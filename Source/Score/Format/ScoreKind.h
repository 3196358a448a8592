#pragma once

// Four-character kind codes of score objects. A kind is stored, in memory and
// in score files, as the 32-bit number whose most significant byte is the
// first character: MakeKind("scor") is 0x73636F72.

#include "Mac/MacMFC/WinTypes.h"

#include <string>

namespace ov {

constexpr DWORD MakeKind(const char (&tag)[5])
{
    return static_cast<DWORD>(static_cast<BYTE>(tag[0])) << 24 | static_cast<DWORD>(static_cast<BYTE>(tag[1])) << 16
        | static_cast<DWORD>(static_cast<BYTE>(tag[2])) << 8 | static_cast<DWORD>(static_cast<BYTE>(tag[3]));
}

// The four characters of a kind, for messages and logs; bytes that are not
// printable ASCII show as '?'.
std::string KindToText(DWORD kind);

} // namespace ov
