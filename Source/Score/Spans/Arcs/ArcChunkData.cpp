#include "Score/Spans/Arcs/ArcChunkData.h"

#include "Score/Format/ENFValues.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/ArcOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/ScoreLogging.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace ov {

namespace {

constexpr SArcPoint kArcDefaultControl{ 1200, -256 };
// The control height when both ends lie within two steps of each other.
constexpr int kArcLevelHeight = 512;
// The control height on the lower end's side when the ends differ.
constexpr int kArcSlopeHeight = 375;

} // namespace

CArcChunkData::CArcChunkData(DWORD kind, DWORD id) : CLongChunkData(kind, id)
{
    m_points[1] = kArcDefaultControl;
    m_points[2] = kArcDefaultControl;
    // End heights are vertical codes, which the reader gives a staff
    // selector: an arc never laid out saves and loads as it is.
    m_points[0].y = kOwnStaff;
    m_points[3].y = kOwnStaff;
}

const SArcPoint& CArcChunkData::GetPoint(int index) const
{
    return index >= 0 && index < kPointCount ? m_points[static_cast<std::size_t>(index)] : m_points[0];
}

void CArcChunkData::SetArcPoint(int index, const SArcPoint& point)
{
    if (index >= 0 && index < kPointCount)
        m_points[static_cast<std::size_t>(index)] = point;
}

bool CArcChunkData::ChangePoint(COperationRecorder& recorder, int index, const SArcPoint& point)
{
    return RecordOrApply(
        &recorder, [&] { return std::make_unique<COpArcChangePoint>(*this, index, point); },
        [&] { SetArcPoint(index, point); });
}

bool CArcChunkData::RecordPoints(COperationRecorder& recorder)
{
    for (int index = 0; index < kPointCount; ++index)
        ChangePoint(recorder, index, GetPoint(index));
    return true;
}

void CArcChunkData::SetArch(COperationRecorder& recorder, bool up)
{
    for (const int index : { 1, 2 }) {
        SArcPoint point = GetPoint(index);
        point.y = up ? std::abs(point.y) : -std::abs(point.y);
        ChangePoint(recorder, index, point);
    }
}

void CArcChunkData::AdjustControlHeights(COperationRecorder& recorder)
{
    const int a = GetPoint(0).y;
    const int b = GetPoint(3).y;
    const auto setHeight = [&](int index, int height) {
        ChangePoint(recorder, index, SArcPoint{ GetPoint(index).x, height });
    };
    if (std::abs(a - b) < kArcLevelHeight) {
        setHeight(1, GetPoint(1).y < 0 ? -kArcLevelHeight : kArcLevelHeight);
        setHeight(2, GetPoint(2).y < 0 ? -kArcLevelHeight : kArcLevelHeight);
        return;
    }
    const bool up = GetPoint(1).y >= 0;
    // The control point at the lower end reaches towards the higher one;
    // the other keeps a small fixed arch.
    if (a > b && up) {
        setHeight(2, 3 * (a - b) / 4);
        setHeight(1, kArcSlopeHeight);
    } else if (a > b) {
        setHeight(1, 3 * (b - a) / 4);
        setHeight(2, -kArcSlopeHeight);
    } else if (up) {
        setHeight(1, 3 * (b - a) / 4);
        setHeight(2, kArcSlopeHeight);
    } else {
        setHeight(2, 3 * (a - b) / 4);
        setHeight(1, -kArcSlopeHeight);
    }
}

int CArcChunkData::ClampControlHeight(int height)
{
    if (std::abs(height) >= kStep)
        return height;
    return height > 0 ? kStep : -kStep;
}

int CArcChunkData::WithStaffSelector(int height)
{
    return (height & kSelectorMask) == 0 ? height + kOwnStaff : height;
}

void CArcChunkData::ReadBody(CENFReader& reader)
{
    CLongChunkData::ReadBody(reader);
    for (SArcPoint& point : m_points) {
        point.x = ReadEnfI32(reader);
        point.y = ReadEnfI32(reader);
    }
    // Old files stored the end heights without a staff selector.
    m_points[0].y = WithStaffSelector(m_points[0].y);
    m_points[3].y = WithStaffSelector(m_points[3].y);
    // An end is a vertical code, a control height at most the distance of
    // two codes: an end plus its control height stays inside 32 bits.
    constexpr int kCodeBits = kSelectorMask | 0xFFFFFF;
    const auto isCode = [](int y) { return (y & ~kCodeBits) == 0; };
    const auto isHeight = [](int y) { return y >= -kCodeBits && y <= kCodeBits; };
    if (!isCode(m_points[0].y) || !isCode(m_points[3].y) || !isHeight(m_points[1].y) || !isHeight(m_points[2].y)) {
        qCWarning(lcScore) << "curve" << GetId() << "runs from height" << m_points[0].y << "to" << m_points[3].y
                           << "with control heights" << m_points[1].y << "and" << m_points[2].y;
        reader.SetCorrupt();
    }
}

void CArcChunkData::WriteBody(CENFWriter& writer)
{
    CLongChunkData::WriteBody(writer);
    for (const SArcPoint& point : m_points) {
        WriteEnfI32(writer, point.x);
        WriteEnfI32(writer, point.y);
    }
}

int CArcChunkData::LayPiecesEndToEnd(int firstStartX, int lastEndX)
{
    const int total = CLongChunkData::LayPiecesEndToEnd(firstStartX, lastEndX);
    if (!GetPieces().empty())
        m_points[3].x = total < 2 ? 1 : total;
    return total;
}

} // namespace ov
