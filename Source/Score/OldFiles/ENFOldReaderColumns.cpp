// CENFOldReader: the record blocks of an old system, its measure columns,
// barlines and measures, and the placement rules in its columns.

#include "Score/OldFiles/ENFOldReader.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/OldFiles/ENFOldRecord.h"
#include "Score/Parts/Part.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace ov {

namespace {

// Turns the record block of a system's first staff into measure columns, barlines and an empty
// grid of measures, then maps layout coordinates into that grid. BuildColumns reads the block
// ahead, numbers its records, makes the columns, has PlaceBarlines set their widths and steps the
// reader back to the block's start. ColumnOf, PositionIn and WidenInset depend on those widths and
// on the grid, so they are usable only after BuildColumns has succeeded. The barline last made
// stays in m_pBarline, and the next system takes it as its left edge.
constexpr DWORD kOldSystemEndKind = MakeKind("send");
constexpr DWORD kOldSystemBeginKind = MakeKind("sbeg");
constexpr DWORD kOldBarlineKind = MakeKind("barl");
constexpr WORD kOldFirstVersionWithBlockPadding = 279;
constexpr WORD kOldFirstVersionWithTextPool = 266;
constexpr int kOldColumnUnitsPerInch = 9144;
// The selector bit lies above the 24 bits of a vertical code. The step selector is the same bit
// moved down by 8, since a step code lacks the 8 bits of fraction.
constexpr int kOldOwnStaffSelector = 0x8000000;
constexpr int kOldOwnStaffStepSelector = 0x80000;
// The farthest a position in a measure (0x8000 its width) is placed from
// its start either way.
constexpr double kOldFarthestPosition = 0x1000000;

} // namespace

void CENFOldReader::ClearRecords()
{
    m_records.clear();
}

bool CENFOldReader::ReadRecordBlock(int resolution)
{
    const WORD version = m_reader.GetVersion();
    // The records of the block before are destroyed here, so no pointer to one may be kept across
    // this call.
    ClearRecords();
    m_reader.Skip(2);
    WORD sides[4] = {};
    for (WORD& side : sides)
        m_reader.ReadBigEndian(&side, 2);
    // At a resolution of 300 a side of 600 becomes 600 * 9144 / 300 = 18288. Sides are 16 bits
    // wide, so the product fits in 32 bits; resolution must not be zero.
    m_blockRect = CRect(sides[0] * kOldColumnUnitsPerInch / resolution, sides[1] * kOldColumnUnitsPerInch / resolution,
                        sides[2] * kOldColumnUnitsPerInch / resolution, sides[3] * kOldColumnUnitsPerInch / resolution);
    if (version >= kOldFirstVersionWithBlockPadding)
        m_reader.Skip(2);
    m_reader.Skip(4);
    // All four words are read to keep the reader in step, but only the last is used, as the limit
    // for the counting below.
    WORD limits[4] = {};
    for (WORD& limit : limits)
        m_reader.ReadBigEndian(&limit, 2);
    WORD poolSize = 0;
    if (version >= kOldFirstVersionWithTextPool)
        m_reader.ReadBigEndian(&poolSize, 2);
    long long counted = 0;
    // Ends only at the end record or on a corrupt reader. On success the list is therefore never
    // empty and its last record is the end record.
    for (;;) {
        auto record = std::make_unique<CENFOldRecord>(m_reader);
        counted += record->Read(resolution);
        if (IsCorrupt())
            return false;
        // Taken before the move, which leaves record null.
        const bool end = record->kind == kOldSystemEndKind;
        m_records.push_back(std::move(record));
        if (end)
            break;
    }
    // Records after the end still count toward the block's limit; they are
    // read and dropped.
    while (counted <= limits[3] && !IsCorrupt()) {
        // The total has to pass the limit, not just reach it: with a limit of 20 and 20 counted,
        // one more record is read.
        CENFOldRecord dropped(m_reader);
        counted += dropped.Read(resolution);
    }
    // The text pool follows the last counted record, so the dropped records must be read first.
    // Before version 266 the size stays 0.
    m_pool.Read(m_reader, poolSize);
    return !IsCorrupt();
}

bool CENFOldReader::BuildColumns(int resolution)
{
    // The first staff's block is read again by its own conversion.
    const int start = m_reader.GetPosition();
    if (!ReadRecordBlock(resolution))
        return false;
    // The distance is negative: a block read from 5000 to 5800 gives -800, which takes the reader
    // back to its start.
    m_reader.ReadBytes(nullptr, start - m_reader.GetPosition());

    NumberColumns();
    // The highest number belongs to the closing barline, and numbering starts at 0 for the left
    // edge, so it equals the number of columns.
    int columnCount = -1;
    for (const auto& record : m_records)
        columnCount = std::max(columnCount, record->column);
    if (columnCount <= 0)
        return Fail("a system without measure columns");

    m_columns.clear();
    m_columnBarlines.assign(static_cast<std::size_t>(columnCount), { nullptr, nullptr });
    m_columnHasTime.assign(static_cast<std::size_t>(columnCount), false);
    for (int index = 0; index < columnCount; ++index) {
        auto* column = new CSystem(NextId());
        m_loaded.push_back(column);
        m_columns.push_back(column);
        column->SetPartId(m_pPart->GetId());
        m_pPart->AddSystemId(column->GetId());
    }
    if (!PlaceBarlines())
        return false;
    BuildMeasureGrid();
    ClearRecords();
    return true;
}

void CENFOldReader::NumberColumns()
{
    // A barline takes the next number, and the records after it share that number. For begin,
    // clef, barline, note, barline, end the result is 0, 0, 1, 1, 2, -1, so two columns. The end
    // record takes a number itself only when no barline comes directly before it.
    int column = -1;
    bool afterBarline = false;
    for (const auto& record : m_records) {
        const DWORD kind = record->kind;
        if (kind == kOldBarlineKind || (kind == kOldSystemEndKind && !afterBarline)) {
            record->column = ++column;
            afterBarline = true;
        } else if (kind == kOldSystemEndKind) {
            record->column = -1;
            break;
        } else {
            afterBarline = false;
            if (kind == kOldSystemBeginKind) {
                column = -1;
                record->column = -1;
            } else if (column == -1) {
                column = 0;
                // The system opens with content and not with a barline, so the block's first
                // record, normally the begin record, stands in as the left edge.
                m_records.front()->column = 0;
                record->column = 0;
            } else {
                record->column = column;
            }
        }
    }
}

bool CENFOldReader::PlaceBarlines()
{
    const int columnCount = GetColumnCount();
    // Positions are measured from the left edge of this system.
    m_bLastBarlineSet = false;
    for (const auto& record : m_records) {
        const DWORD kind = record->kind;
        const int g = record->column;
        if ((kind != kOldSystemBeginKind && kind != kOldBarlineKind && kind != kOldSystemEndKind) || g < 0)
            continue;
        // When a barline from the line before is reused, this record's own kind and ending data
        // are not applied to it.
        if (m_pBarline == nullptr || g > 0) {
            // The first barline of a line is the last one of the line before.
            m_pBarline = new CBarlineChunk(NextId(), m_pPart, record->BarlineKind());
            m_loaded.push_back(m_pBarline);
            m_pBarline->SetEndingDirect(record->HasEndingFlag(), record->EndingMask());
        }
        if (g == 0) {
            m_lastBarlineX = 0;
            m_bLastBarlineSet = true;
        } else {
            // Happens, for example, when a block has no begin record and opens with a clef: the
            // clef takes number 0, and the first barline is already 1.
            if (!m_bLastBarlineSet)
                return Fail("a measure column without a left barline");
            // Barline g closes column g - 1 and opens column g. g never exceeds the column count,
            // so the index is in range.
            CSystem* left = m_columns[static_cast<std::size_t>(g) - 1];
            left->SetRightBarlineId(m_pBarline->GetId());
            m_columnBarlines[static_cast<std::size_t>(g) - 1].second = m_pBarline;
            // Without a closing barline the last column runs to the right edge of the block.
            // Barlines at 0, 3000 and 7000 give widths of 3000 and 4000.
            const int x = kind == kOldSystemEndKind ? m_blockRect.right - m_blockRect.left
                                                    : record->rect.left + record->originX;
            left->SetWidth(x - m_lastBarlineX);
            m_lastBarlineX = x;
        }
        // The closing barline has the number columnCount and no column to its right.
        if (g < columnCount) {
            m_columns[static_cast<std::size_t>(g)]->SetLeftBarlineId(m_pBarline->GetId());
            m_columnBarlines[static_cast<std::size_t>(g)].first = m_pBarline;
        }
    }
    return true;
}

void CENFOldReader::BuildMeasureGrid()
{
    // Indexed by row, then column, and needs both m_staves and m_columns complete. Each measure is
    // also listed by id in its staff and in its column, so the three views must be filled
    // together.
    m_measures.assign(m_staves.size(), {});
    for (std::size_t row = 0; row < m_staves.size(); ++row) {
        CStaff* staff = m_staves[row];
        for (CSystem* column : m_columns) {
            auto* measure = new CMeasure(NextId());
            measure->SetVisible(false);
            m_loaded.push_back(measure);
            m_measures[row].push_back(measure);
            measure->SetSystemAndStaffIds(staff->GetId(), column->GetId());
            staff->AddMeasureId(measure->GetId());
            column->AddMeasureId(measure->GetId());
        }
    }
}

CMeasure* CENFOldReader::MeasureAt(int row, int column) const
{
    // No range check: row must be a row of m_staves, and column a number such as ColumnOf returns.
    return m_measures[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void CENFOldReader::ColumnOf(int x, int& column, int& start) const
{
    // The widths come from the file: their sum may pass 32 bits.
    long long reached = 0;
    column = GetColumnCount() - 1;
    for (std::size_t index = 0; index < m_columns.size(); ++index) {
        const int width = m_columns[index]->GetWidth();
        // An x exactly on a boundary belongs to the column on its right. With widths 3000 and
        // 4000, 2999 is in column 0, 3000 in column 1 starting at 3000, and 7000 gives column 1
        // with start 7000. A negative x falls in column 0.
        if (x < reached + width) {
            column = static_cast<int>(index);
            break;
        }
        reached += width;
    }
    start = static_cast<int>(std::clamp<long long>(reached, INT_MIN, INT_MAX));
}

bool CENFOldReader::PositionIn(int row, int x, int& position) const
{
    int column = 0;
    int start = 0;
    ColumnOf(x, column, start);
    const CMeasure* measure = m_measures[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    const double inset = measure->GetImageContentStart();
    // The inset is taken off both the width and the distance. With start 3000, width 4000 and
    // inset 400, x = 4300 gives 900 * 32768 / 3600 = 8192, a quarter of the content.
    const double content = m_columns[static_cast<std::size_t>(column)]->GetWidth() - inset;
    if (content <= 0)
        return false;
    // Coordinates from the file may put the point far outside the column.
    const double fraction = std::trunc((static_cast<double>(x) - start - inset) * 32768.0 / content);
    // Clamped while still a double, because converting a value outside the range of int is
    // undefined.
    position = static_cast<int>(std::clamp(fraction, -kOldFarthestPosition, kOldFarthestPosition));
    return true;
}

void CENFOldReader::WidenInset(int row, int column, int right)
{
    int rightColumn = 0;
    int rightStart = 0;
    ColumnOf(right, rightColumn, rightStart);
    CMeasure* measure = m_measures[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    // The inset only grows: with a column start of 3000, a right of 3500 makes 400 into 500, and a
    // later 3300 changes nothing. Positions already worked out by PositionIn are not adjusted, so
    // widening belongs before placing.
    measure->SetImageContentStart(std::max(measure->GetImageContentStart(), right - rightStart));
}

int CENFOldReader::VerticalCode(int y, int lineSpace)
{
    // Held to a code of 24 bits, below the staff selector.
    const long long offset = static_cast<long long>(y) * 512 / lineSpace;
    // One line space down is an offset of 512, two steps of 256, giving 0x800600. The clamp limits
    // keep the result between 0 and 0xFFFFFF.
    return 0x800800 - static_cast<int>(std::clamp<long long>(offset, 0x800800 - 0xFFFFFF, 0x800800));
}

int CENFOldReader::OwnStaffVerticalCode(int y, int lineSpace)
{
    // The code never reaches the selector's bit, so the OR changes none of its digits.
    return VerticalCode(y, lineSpace) | kOldOwnStaffSelector;
}

int CENFOldReader::StepCode(int y, int lineSpace)
{
    // Held to a step of 16 bits, below the staff selector.
    const long long offset = static_cast<long long>(y) * 2 / lineSpace;
    // Two line spaces down is an offset of 4, giving 0x8004 and, with the selector, 0x88004. The
    // division drops any part of a step.
    return (0x8008 - static_cast<int>(std::clamp<long long>(offset, 0x8008 - 0xFFFF, 0x8008)))
        | kOldOwnStaffStepSelector;
}

} // namespace ov
