#pragma once

// The five record pools of a score, declared for headers that only pass
// them around. The records are the page layout's (Score/PageLayout/Pages/).

namespace ov {

template <class TRecord>
class CRecordPool;

class CChunkBox;
class CChunkHitArea;
class CChunkMarker;
class CStaffPositionRecord;

using CChunkBoxPool = CRecordPool<CChunkBox>;
using CChunkHitAreaPool = CRecordPool<CChunkHitArea>;
using CChunkMarkerPool = CRecordPool<CChunkMarker>;
using CStaffPositionPool = CRecordPool<CStaffPositionRecord>;

} // namespace ov
