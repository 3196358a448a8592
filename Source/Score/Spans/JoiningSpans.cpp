/*
 * Moves a span to another staff, as a recorded operation or by a direct SetStaff, and rebuilds its
 * pieces afterwards, when the new staff is in place.
 */
#include "Score/Spans/JoiningSpans.h"

#include "Score/ModelOperations/Chunks/LongChunkOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/LongChunkData.h"
#include "Score/Staves/Staff.h"

#include <memory>

namespace ov {

void MoveJoiningSpan(COperationRecorder& recorder, CLongChunkData& span, CStaff& staff)
{
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpLongChunkChangeStaff>(span, staff); },
        [&] { return span.SetStaff(&staff); });
    span.RebuildChunks();
}

} // namespace ov
