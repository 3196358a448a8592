#pragma once

// After recognition: the columns of a measure whose voices run past its
// time signature because one voice's note was read as a column of its own
// beside the other voice's note or rest.

namespace ov {

class CMeasure;
class COperationRecorder;

// While the measure's voices run past its time signature: a column that
// holds only voices the column before it lacks, whose voices end exactly
// where that column starts or earlier (so it starts later only because
// columns follow one another) and that stands at most a recognised head's
// width beside that column on the page, joins that column; the closest such
// pair first. A measure without recognised heads or without a time
// signature is left alone.
void JoinPushedColumns(COperationRecorder& recorder, CMeasure& measure);

} // namespace ov
