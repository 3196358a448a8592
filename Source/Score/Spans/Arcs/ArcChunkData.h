#pragma once

// CArcChunkData: the span data of the curved spans, slurs and ties. Their
// shape is one cubic Bezier curve across all of the span's pieces, kept as
// four points:
//   point 0, the start: x is stored and copied but means nothing to the
//     geometry; y is the vertical code of the curve's start;
//   point 1, the first control point: x its distance right of the start,
//     y its height above point 0's y;
//   point 2, the second control point: x its distance left of the end, y its
//     height above point 3's y;
//   point 3, the end: x the total length of the pieces laid end to end (at
//     least 1, written by the layout), y the vertical code of the end.
//
// Vertical codes: staff step << 8 with 8 fraction bits, plus a staff
// selector (0x8000000 own staff, 0x20000000 above, 0x1000000 below; mask
// 0x2F000000). A control height is a plain difference of codes: 256 is one
// staff step. x values are layout units (1/360 mm).
//
// CArcChunk is the per-measure piece of an arc span. GUI thread, or the
// worker thread that builds a score no view shows yet.

#include "Score/Spans/LongChunk.h"
#include "Score/Spans/LongChunkData.h"

#include <array>

namespace ov {

struct SArcPoint {
    int x = 0;
    int y = 0;

    bool operator==(const SArcPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const SArcPoint& other) const { return !(*this == other); }
};

// The four points of a curve in page coordinates (x layout units, y
// vertical codes).
using ArcCurve = std::array<SArcPoint, 4>;

class CMeasure;

class CArcChunk : public CLongChunk {
public:
    using CLongChunk::CLongChunk;
};

class CArcChunkData : public CLongChunkData {
public:
    static constexpr int kPointCount = 4;
    static constexpr int kSelectorMask = 0x2F000000;
    static constexpr int kOwnStaff = 0x8000000;
    // One staff step as a control height.
    static constexpr int kStep = 256;

    // Points 1 and 2 at (1200, -256); points 0 and 3 at (0, own staff).
    CArcChunkData(DWORD kind, DWORD id);

    // index 0 to 3; any other index answers point 0.
    const SArcPoint& GetPoint(int index) const;
    // What COpArcChangePoint applies: stores the point (index 0 to 3).
    void SetArcPoint(int index, const SArcPoint& point);
    // Records the point (a COpArcChangePoint, merging with the previous
    // change of the same point), or stores it without a history.
    bool ChangePoint(COperationRecorder& recorder, int index, const SArcPoint& point);
    // Records each of the four points with its present value, so that undoing
    // a deletion gives the shape back; without a history writes them back.
    bool RecordPoints(COperationRecorder& recorder);
    // Points 1 and 2 keep their x; their heights become |height| when up,
    // else -|height|.
    void SetArch(COperationRecorder& recorder, bool up);
    // Sets the control heights from the end heights so that the curve
    // clears the higher end (see the rules in the implementation).
    void AdjustControlHeights(COperationRecorder& recorder);
    // A dragged control height: magnitude below one step becomes +256 when
    // positive, else -256.
    static int ClampControlHeight(int height);
    // The end height with the own-staff selector when it has none.
    static int WithStaffSelector(int height);

    // Span body, then the eight point values.
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer) override;

protected:
    // The pieces laid end to end (CLongChunkData::LayPiecesEndToEnd); point
    // 3's x becomes the total (1 when below 2). Answers the total.
    int LayPiecesEndToEnd(int firstStartX, int lastEndX);

private:
    std::array<SArcPoint, kPointCount> m_points;
};

} // namespace ov
