#pragma once

// What spans share about their per-measure pieces: one piece in every
// measure from the first measure to the last, laid end to end (the
// glissandi and two-note tremolos from object to object, the ottava lines
// and ossia from marker to marker).

#include "Mac/MacMFC/WinTypes.h"

#include <functional>
#include <vector>

namespace ov {

class CLongChunk;
class CMeasure;
class CStaff;

// The pieces from first through the following measures of the staff to
// last: a piece of old in that measure is taken out of old and kept, else
// make builds one with an id from the staff's part (none without an id
// source, or when make gives none). Empty when last is not reached from
// first (an end before its start: the pieces made on the way are
// destroyed), or without either. What stays in old is for the caller to let
// go. Every span family builds its pieces through this
// (CLongChunkData::RebuildPieces).
std::vector<CLongChunk*> GatherSpanPieces(std::vector<CLongChunk*>& old, const CStaff* staff, CMeasure* first,
                                          const CMeasure* last, const std::function<CLongChunk*(DWORD)>& make);

// Each piece spans its measure's width, the first from firstStartX, the last
// to lastEndX; each learns the summed widths of the pieces before and after
// it. Answers the summed widths of all pieces.
int LaySpanPiecesEndToEnd(const std::vector<CLongChunk*>& pieces, int firstStartX, int lastEndX);

} // namespace ov
