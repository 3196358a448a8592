#pragma once

// Constants of the ENF score-file format: big-endian numbers, a 6-byte
// header (signature, version) and records of a 10-byte head (kind, 16-bit
// length of the whole record, id) followed by the body.

#include "Mac/MacMFC/WinTypes.h"
#include "Score/Format/ScoreKind.h"

namespace ov {

constexpr DWORD kENFSignature = MakeKind("ENF ");
// Files with this signature are read like "ENF " files.
constexpr DWORD kEMNFSignature = MakeKind("EMNF");
// The version every file is written in.
constexpr WORD kENFVersion = 586;
// Strings carry their encoding byte from this version on.
constexpr WORD kFirstVersionWithEncoding = 583;

constexpr int kRecordHeadSize = 10;
// The score record comes first and is read in place; its stored length is
// not used to find the records after it.
constexpr DWORD kScoreRecordKind = MakeKind("scor");
// Lengths of records, strings, blobs and counts of id lists are 16-bit.
constexpr int kMaxStoredLength = 0xFFFF;

} // namespace ov
