// Building the row and column tables of CRlePage (see RlePage.h).

#include "Recognition/page/RlePage.h"

#include "Recognition/RecognitionLogging.h"

#include <algorithm>
#include <array>
#include <new>

namespace ov {

namespace {

// Head-room kept free before each row (group of 16 columns) and the steps a
// table grows by, in words: a record never straddles the table's end.
constexpr std::size_t kRowHeadroom = 40000;
constexpr std::size_t kRowGrowth = 320000;
constexpr std::size_t kColumnHeadroom = 160000;
constexpr std::size_t kColumnGrowth = 1280000;
// A record's closing positions beside its header and transitions.
constexpr int kClosingWords = 2;

// Splits an offset over two 16-bit words, low half first, the order in which WalkToRecord joins
// them again: 70000 is stored as 4464 and 1.
void WriteIndexEntry(CRlePage::Table& table, std::size_t entry, std::size_t offset)
{
    table[2 * entry] = static_cast<std::uint16_t>(offset & 0xFFFF);
    table[2 * entry + 1] = static_cast<std::uint16_t>(offset >> 16);
}

// Makes room for `needed` more words after `used`, growing by at least
// `growth`; false (table emptied, logged) when memory runs out.
bool EnsureRoom(CRlePage::Table& table, std::size_t used, std::size_t needed, std::size_t growth, const char* what)
{
    if (table.size() >= used + needed)
        return true;
    try {
        // A growth of 0 gives exactly the room asked for. The resize may move the words, so
        // pointers into the table must be taken after this call.
        table.resize(table.size() + std::max(growth, used + needed - table.size()));
        return true;
    } catch (const std::bad_alloc&) {
        qCCritical(lcRecognition) << "run tables: not enough memory for the" << what
                                  << "table; is this a page of music with level staff lines?";
        // The swap gives the memory back at once, where clear() would keep the capacity. An empty
        // table makes the record lookups return null.
        CRlePage::Table().swap(table);
        return false;
    }
}

// A stored byte with paper in set bits, the padding past the width paper.
inline std::uint8_t PaperBits(std::uint8_t stored, bool inkClear, int firstPixel, int width)
{
    std::uint8_t bits = inkClear ? stored : static_cast<std::uint8_t>(~stored);
    // Pixels of this byte beyond the width: for width 13 and firstPixel 8 that is 3, so the low
    // three bits (mask 7) become paper. Otherwise padding could be recorded as ink.
    const int past = firstPixel + 8 - width;
    if (past > 0)
        bits |= past >= 8 ? 0xFF : static_cast<std::uint8_t>((1u << past) - 1);
    return bits;
}

// Pages the tables cannot describe are refused before building (logged).
bool Refused(const std::uint8_t* pixels, const CRleGeometry& geometry)
{
    if (pixels != nullptr && CRlePage::CanBuild(geometry))
        return false;
    qCCritical(lcRecognition) << "run tables: a page of" << geometry.width << "x" << geometry.height
                              << "pixels is refused";
    return true;
}

} // namespace

// Keeps the pointers without copying what they point to, so the geometry, sixth and unit must
// outlive the page.
CRlePage::CRlePage(const CRleGeometry* geometry, const std::int16_t* sixth, const std::int16_t* unit)
    : m_pGeometry(geometry)
    , m_pSixth(sixth)
    , m_pUnit(unit)
{
}

bool CRlePage::CanBuild(const CRleGeometry& geometry)
{
    // Positions and record lengths must stay within 32767: a line that changes at every pixel
    // needs one word per pixel beside its header and two closing positions.
    constexpr int kLimit = 32767 - kHeaderWords - kClosingWords;
    // The limits keep rowBytes below 4096 and height below 32768, so the 32-bit product with the
    // height cannot overflow.
    return geometry.width >= 1 && geometry.height >= 1 && geometry.rowBytes == RleRowBytes(geometry.width)
           && geometry.rowBytes * 8 <= kLimit && geometry.height <= kLimit
           && geometry.imageBytes == std::uint32_t(geometry.rowBytes) * geometry.height;
}

// The table starts with the index, two words per 16 rows, and the records follow end to end from
// page row 0. A record is its header (own length, length of the record before, ink count) and then
// the positions where the row changes between paper and ink. Returns the words used, or 0 with the
// table left empty.
std::size_t CRlePage::BuildRowTable(const std::uint8_t* pixels, Table& table) const
{
    const CRleGeometry& g = *m_pGeometry;
    table.clear();
    if (Refused(pixels, g))
        return 0;
    const int width = g.width;
    const int height = g.height;
    const int rowBytes = g.rowBytes;
    const int length = rowBytes * 8;
    const bool inkClear = g.polarity != 0;
    // The longest record takes length + kHeaderWords + 2 words, so with this room the pixel loop
    // can write without checking.
    const std::size_t recordRoom = std::max<std::size_t>(kRowHeadroom, std::size_t(length) + kHeaderWords + 4);

    // The first record goes behind the index: 33 rows give 8 words here, of which entries 0 to 2
    // take 6.
    std::size_t used = std::size_t(height / 16) * 2 + 4;
    if (!EnsureRoom(table, 0, std::max<std::size_t>(g.imageBytes / 4, used), 0, "row"))
        return 0;
    std::uint16_t previousLength = 0;
    for (int y = 0; y < height; ++y) {
        // Has to come before `record` is taken, as growing may move the table.
        if (!EnsureRoom(table, used, recordRoom, kRowGrowth, "row"))
            return 0;
        if (y % 16 == 0)
            WriteIndexEntry(table, y / 16, used);
        // Rows are stored bottom first: on a page 100 rows high, page row 0 is stored row 99.
        const std::uint8_t* row = pixels + std::size_t(height - 1 - y) * rowBytes;
        std::uint16_t* record = table.data() + used;
        std::uint16_t* out = record + kHeaderWords;
        // A row is taken to start in paper, so ink in its first pixel gives a transition at 0 and
        // the positions alternate between ink start and ink end.
        bool ink = false;
        int inkStart = 0;
        int inkCount = 0;
        int pos = 0;
        for (int i = 0; i < rowBytes; ++i, pos += 8) {
            const std::uint8_t bits = PaperBits(row[i], inkClear, pos, width);
            // A byte of one colour can change the state just once, at its first pixel, and so
            // skips the bit loop.
            if (bits == 0xFF) {
                if (ink) {
                    *out++ = static_cast<std::uint16_t>(pos);
                    inkCount += pos - inkStart;
                    ink = false;
                }
                continue;
            }
            if (bits == 0x00) {
                if (!ink) {
                    *out++ = static_cast<std::uint16_t>(pos);
                    inkStart = pos;
                    ink = true;
                }
                continue;
            }
            // The high bit is the leftmost pixel. With pos 16, bits 0xE7 and paper before, the
            // loop writes 19 and 21 and adds 2 to the ink count.
            for (int b = 0; b < 8; ++b) {
                const bool pixelInk = ((bits >> (7 - b)) & 1) == 0;
                if (pixelInk == ink)
                    continue;
                *out++ = static_cast<std::uint16_t>(pos + b);
                if (pixelInk)
                    inkStart = pos + b;
                else
                    inkCount += pos + b - inkStart;
                ink = pixelInk;
            }
        }
        *out++ = static_cast<std::uint16_t>(length);
        // A run of ink reaching the end is closed by the length just written; a row ending in
        // paper gets the length twice. The number of positions is thus even: a blank row 32 long
        // holds 32, 32.
        if (ink)
            inkCount += length - inkStart;
        else
            *out++ = static_cast<std::uint16_t>(length);
        const auto words = static_cast<std::uint16_t>(out - record);
        std::fill(record, record + kHeaderWords, std::uint16_t(0));
        record[0] = words;
        // With the length of the record before, a reader can step back as well as forward; it is 0
        // for row 0.
        record[1] = previousLength;
        record[2] = static_cast<std::uint16_t>(inkCount);
        previousLength = words;
        used += words;
    }
    table.resize(used);
    return used;
}

// Reads the image in strips 16 columns wide, from the top row down, gathering the transitions of
// the 16 columns side by side in scratch lists. The lists are copied into the table one after
// another once the strip is done, as a record's length is not known sooner. Record layout and
// return value are those of BuildRowTable.
std::size_t CRlePage::BuildColumnTable(const std::uint8_t* pixels, Table& table) const
{
    const CRleGeometry& g = *m_pGeometry;
    table.clear();
    if (Refused(pixels, g))
        return 0;
    const int width = g.width;
    const int height = g.height;
    const int rowBytes = g.rowBytes;
    const bool inkClear = g.polarity != 0;
    // Transitions of one column: at most one per row, the closing pair.
    const std::size_t columnRoom = std::size_t(height) + 4;
    // One scratch serves the groups in turn. If it cannot be had, the table is still empty from
    // the clear above.
    std::vector<std::uint16_t> scratch;
    try {
        scratch.resize(16 * columnRoom);
    } catch (const std::bad_alloc&) {
        qCCritical(lcRecognition) << "run tables: not enough memory for the column table's scratch";
        return 0;
    }
    const std::size_t groupRoom = std::max<std::size_t>(kColumnHeadroom, 16 * (columnRoom + kHeaderWords));

    std::size_t used = std::size_t(width / 16) * 2 + 8;
    if (!EnsureRoom(table, 0, std::max<std::size_t>(g.imageBytes / 4, used), 0, "column"))
        return 0;
    std::uint16_t previousLength = 0;
    // Runs over the bytes of a row, not its width, so columns of padding get records too, without
    // ink.
    for (int group = 0; 2 * group < rowBytes; ++group) {
        // Room for 16 records of the greatest length at once, so the table does not move while the
        // group is copied in.
        if (!EnsureRoom(table, used, groupRoom, kColumnGrowth, "column"))
            return 0;
        WriteIndexEntry(table, group, used);
        std::array<std::uint16_t*, 16> out;
        for (int c = 0; c < 16; ++c)
            out[c] = scratch.data() + c * columnRoom;
        std::array<int, 16> inkStart{};
        std::array<int, 16> inkCount{};
        // Bit 15 is the group's leftmost column; a set bit is paper.
        std::uint16_t state = 0xFFFF;
        const int firstColumn = group * 16;
        std::uint16_t padding = 0;
        // For width 100 the group starting at column 96 gets 0x0FFF: the top four bits, columns 96
        // to 99, keep their pixels and the rest reads as paper.
        if (firstColumn + 16 > width)
            padding = firstColumn >= width ? 0xFFFF : static_cast<std::uint16_t>((1u << (firstColumn + 16 - width)) - 1);
        const std::uint8_t* cell = pixels + std::size_t(height - 1) * rowBytes + 2 * group;
        for (int y = 0; y < height; ++y, cell -= rowBytes) {
            // Joining the bytes by shifts puts the left one on top whatever the byte order of the
            // machine.
            std::uint16_t word = static_cast<std::uint16_t>((cell[0] << 8) | cell[1]);
            if (!inkClear)
                word = static_cast<std::uint16_t>(~word);
            word |= padding;
            // The bits left by the XOR are the columns that differ from the row above; a row equal
            // to it costs one comparison.
            unsigned changed = static_cast<unsigned>(word ^ state);
            if (changed == 0)
                continue;
            state = word;
            while (changed != 0) {
                // Takes the lowest changed column and clears its bit. The loop condition matters
                // here, as __builtin_ctz is undefined for 0.
                const int bit = __builtin_ctz(changed);
                changed &= changed - 1;
                const int c = 15 - bit;
                *out[c]++ = static_cast<std::uint16_t>(y);
                if ((word >> bit) & 1)
                    inkCount[c] += y - inkStart[c];
                else
                    inkStart[c] = y;
            }
        }
        for (int c = 0; c < 16; ++c) {
            const std::uint16_t* begin = scratch.data() + c * columnRoom;
            *out[c]++ = static_cast<std::uint16_t>(height);
            // Closed as the rows are: at height 50 a blank column holds 50, 50, and one inked from
            // 40 down holds 40, 50 with an ink count of 10.
            if ((state >> (15 - c)) & 1)
                *out[c]++ = static_cast<std::uint16_t>(height);
            else
                inkCount[c] += height - inkStart[c];
            const auto transitions = static_cast<std::size_t>(out[c] - begin);
            const auto words = static_cast<std::uint16_t>(transitions + kHeaderWords);
            std::uint16_t* record = table.data() + used;
            std::fill(record, record + kHeaderWords, std::uint16_t(0));
            record[0] = words;
            record[1] = previousLength;
            record[2] = static_cast<std::uint16_t>(inkCount[c]);
            std::copy(begin, begin + transitions, record + kHeaderWords);
            previousLength = words;
            used += words;
        }
    }
    table.resize(used);
    return used;
}

// Replaces both tables with those of another page of the same size and polarity. The queries
// measure against the page's own geometry, so a page that differs is turned away and the old
// tables are released. Returns 1 once both tables and their line starts are ready, otherwise 0.
int CRlePage::Build(const CRleGeometry& geometry, const std::uint8_t* pixels)
{
    const CRleGeometry& own = *m_pGeometry;
    if (geometry.width != own.width || geometry.height != own.height || geometry.rowBytes != own.rowBytes
        || geometry.polarity != own.polarity) {
        qCCritical(lcRecognition) << "run tables: a page of another size cannot replace the page's tables";
        Release();
        return 0;
    }
    // Old offsets would point to the wrong words of a new table. While the starts are empty the
    // lookups walk from the index instead.
    m_rowStarts.clear();
    m_columnStarts.clear();
    // Without new rows the old columns go too, or they would still answer for the page before.
    if (BuildRowTable(pixels, m_rowTable) == 0) {
        m_columnTable.clear();
        return 0;
    }
    if (BuildColumnTable(pixels, m_columnTable) == 0)
        return 0;
    m_rowStarts = IndexLines(m_rowTable, own.height);
    m_columnStarts = IndexLines(m_columnTable, own.width);
    return 1;
}

void CRlePage::Release()
{
    Table().swap(m_rowTable);
    Table().swap(m_columnTable);
    LineStarts().swap(m_rowStarts);
    LineStarts().swap(m_columnStarts);
}

const std::uint16_t* CRlePage::WalkToRecord(int line, const Table& table)
{
    const std::size_t entry = std::size_t(line / 16) * 2;
    const std::uint16_t* record = table.data() + (table[entry] | std::size_t(table[entry + 1]) << 16);
    for (int skip = line % 16; skip > 0; --skip)
        record += record[0];
    return record;
}

// Saves later lookups the walk over up to 15 records. Offsets, unlike pointers, stay good if the
// table's memory moves.
CRlePage::LineStarts CRlePage::IndexLines(const Table& table, int lines)
{
    LineStarts starts(static_cast<std::size_t>(std::max(0, lines)));
    for (int line = 0; line < lines; ++line)
        starts[std::size_t(line)] = static_cast<std::uint32_t>(WalkToRecord(line, table) - table.data());
    return starts;
}

const std::uint16_t* CRlePage::GetRowRecord(int y, const Table& table) const
{
    if (y < 0 || y >= m_pGeometry->height || table.empty())
        return nullptr;
    // The starts belong to the page's own table, which is told by its address; another table, even
    // with equal content, is walked.
    if (&table == &m_rowTable && std::size_t(y) < m_rowStarts.size())
        return table.data() + m_rowStarts[std::size_t(y)];
    return WalkToRecord(y, table);
}

const std::uint16_t* CRlePage::GetColumnRecord(int x, const Table& table) const
{
    // Columns of padding have records in the table but are not handed out here.
    if (x < 0 || x >= m_pGeometry->width || table.empty())
        return nullptr;
    if (&table == &m_columnTable && std::size_t(x) < m_columnStarts.size())
        return table.data() + m_columnStarts[std::size_t(x)];
    return WalkToRecord(x, table);
}

} // namespace ov
