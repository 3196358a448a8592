/*
 * Keeps a fixed array of instrument templates with a count and two name-set numbers, and edits,
 * compares and stores it. The rows below the count are in use; appending and removing rows give
 * each row they place its index as its number. Merging and removing also fill a map from old to
 * new indexes, with which a caller can convert the indexes it holds. The binary form has the
 * count, the instrument name set and the rows; the drum name set is not part of it.
 */
#include "Score/Parts/InstrumentTemplateList.h"

#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/ScoreLogging.h"
#include "Score/Texts/TextEncoding.h"

#include <algorithm>
#include <cstring>

namespace ov {

namespace {

// A stored row number has 16 bits: the top one marks a drum template and the other 15 are the
// number.
constexpr WORD kDrumFlag = 0x8000;
constexpr WORD kNumberMask = 0x7FFF;
// Files before this version hold 4 more bytes after each row's program.
constexpr WORD kFirstVersionWithoutRowPadding = 276;

// The field as stored: cleared, then the string's bytes; when they fill the
// whole field the last byte becomes the terminator.
void ReadField(CENFReader& reader, char* field, int size)
{
    // Bytes the string does not reach stay zero instead of keeping an earlier row's text, which
    // the whole-field comparison in IsSameAs would see.
    std::memset(field, 0, static_cast<std::size_t>(size));
    reader.ReadStringInto(field, size, kEncodingUtf8);
    if (std::memchr(field, 0, static_cast<std::size_t>(size)) == nullptr)
        field[size - 1] = 0;
}

} // namespace

// strnlen stops at the end of the field, so even a name that fills it without a terminator is read
// within bounds.
CString TemplateName(const TInstrumentTemplate& row)
{
    return CString(row.name, static_cast<int>(strnlen(row.name, sizeof(row.name))));
}

CString TemplateAbbreviation(const TInstrumentTemplate& row)
{
    return CString(row.abbreviation, static_cast<int>(strnlen(row.abbreviation, sizeof(row.abbreviation))));
}

CInstrumentTemplateList::CInstrumentTemplateList()
{
    std::memset(m_templates, 0, sizeof(m_templates));
}

// The index is clamped to the array, not to the count: -1 gives row 0, and an index past the rows
// in use gives an unused slot.
const TInstrumentTemplate& CInstrumentTemplateList::GetTemplate(int index) const
{
    return m_templates[std::clamp(index, 0, kMaxTemplates - 1)];
}

TInstrumentTemplate& CInstrumentTemplateList::GetTemplate(int index)
{
    return m_templates[std::clamp(index, 0, kMaxTemplates - 1)];
}

void CInstrumentTemplateList::SetNameSets(int instrumentSet, int drumSet)
{
    m_instrumentNameSet = static_cast<std::int16_t>(instrumentSet);
    m_drumNameSet = static_cast<std::int16_t>(drumSet);
}

// The row's own number is replaced by its new index. A full list stays as it is and answers -1.
int CInstrumentTemplateList::AppendTemplate(const TInstrumentTemplate& row)
{
    if (m_count >= kMaxTemplates)
        return -1;
    const int index = m_count++;
    m_templates[index] = row;
    m_templates[index].number = static_cast<std::int16_t>(index);
    return index;
}

// Leaves out the number, since one instrument can stand at different places in two lists. strncmp
// stops at the terminator, so bytes behind it do not count.
bool CInstrumentTemplateList::IsSameTemplate(const TInstrumentTemplate& first, const TInstrumentTemplate& second)
{
    return std::strncmp(first.name, second.name, sizeof(first.name)) == 0
        && std::strncmp(first.abbreviation, second.abbreviation, sizeof(first.abbreviation)) == 0
        && first.program == second.program && first.transposition == second.transposition
        && first.color == second.color && first.drum == second.drum;
}

// With own rows A, B and other rows B, C, the map gets 1 for B and 2 for the appended C. A row
// that no longer fits gets -1, and map entries past the other list's count are not written.
void CInstrumentTemplateList::MergeTemplates(const CInstrumentTemplateList& other,
                                             std::array<int, kMaxTemplates>& map)
{
    for (int index = 0; index < other.m_count; ++index) {
        const TInstrumentTemplate& row = other.m_templates[index];
        int found = -1;
        // The count is read anew for every row, so rows appended during this merge are searched
        // too and a duplicate in the other list is added only once.
        for (int own = 0; own < m_count && found < 0; ++own) {
            if (IsSameTemplate(m_templates[own], row))
                found = own;
        }
        map[static_cast<std::size_t>(index)] = found >= 0 ? found : AppendTemplate(row);
    }
}

// Closes the gaps in place: rows A, B, C, D without B become A, C, D, and the map reads 0, -1, 1,
// 2.
void CInstrumentTemplateList::KeepRows(const std::vector<bool>& keep, std::array<int, kMaxTemplates>& map)
{
    int kept = 0;
    for (int index = 0; index < m_count; ++index) {
        // Rows beyond the end of the vector are kept, so an empty vector removes nothing.
        const bool keeps = static_cast<std::size_t>(index) >= keep.size() || keep[static_cast<std::size_t>(index)];
        map[static_cast<std::size_t>(index)] = keeps ? kept : -1;
        if (!keeps)
            continue;
        // The target never lies above the source, so the copy only overwrites a row that has
        // already been handled.
        if (kept != index)
            m_templates[kept] = m_templates[index];
        m_templates[kept].number = static_cast<std::int16_t>(kept);
        ++kept;
    }
    // Clears the vacated slots, which GetTemplate can still reach. The count must drop only
    // afterwards, because this loop runs up to the old one.
    for (int index = kept; index < m_count; ++index)
        m_templates[index] = TInstrumentTemplate{};
    m_count = static_cast<std::int16_t>(kept);
}

// Stricter than IsSameTemplate: the order, the numbers, both name sets and the text fields' bytes
// behind the terminator must match as well.
bool CInstrumentTemplateList::IsSameAs(const CInstrumentTemplateList& other) const
{
    if (m_count != other.m_count || m_instrumentNameSet != other.m_instrumentNameSet
        || m_drumNameSet != other.m_drumNameSet)
        return false;
    for (int index = 0; index < m_count; ++index) {
        const TInstrumentTemplate& mine = m_templates[index];
        const TInstrumentTemplate& theirs = other.m_templates[index];
        if (mine.number != theirs.number || std::memcmp(mine.name, theirs.name, sizeof(mine.name)) != 0
            || std::memcmp(mine.abbreviation, theirs.abbreviation, sizeof(mine.abbreviation)) != 0
            || mine.program != theirs.program || mine.transposition != theirs.transposition
            || mine.color != theirs.color || mine.drum != theirs.drum)
            return false;
    }
    return true;
}

void CInstrumentTemplateList::ReadEnf(CENFReader& reader)
{
    WORD count = 0;
    reader.ReadBigEndian(&count, 2);
    // Checked before the member is set, so a corrupt table leaves the old count and rows, and the
    // loop below cannot run past the array.
    if (count > kMaxTemplates) {
        qCWarning(lcScore) << "a table of" << count << "instrument templates holds more than" << kMaxTemplates;
        reader.SetCorrupt();
        return;
    }
    m_count = static_cast<std::int16_t>(count);
    reader.ReadBigEndian(&m_instrumentNameSet, 2);
    for (int index = 0; index < m_count; ++index) {
        TInstrumentTemplate& row = m_templates[index];
        WORD number = 0;
        reader.ReadBigEndian(&number, 2);
        row.number = static_cast<std::int16_t>(number & kNumberMask);
        row.drum = (number & kDrumFlag) != 0 ? 1 : 0;
        ReadField(reader, row.name, sizeof(row.name));
        ReadField(reader, row.abbreviation, sizeof(row.abbreviation));
        reader.ReadBigEndian(&row.program, 2);
        // The bytes are not used but must be consumed, or the transposition and everything after
        // it would be read from the wrong place.
        if (reader.GetVersion() < kFirstVersionWithoutRowPadding) {
            BYTE padding[4];
            reader.ReadRaw(padding, sizeof(padding));
        }
        reader.ReadBigEndian(&row.transposition, 2);
        reader.ReadBigEndian(&row.color, 4);
    }
}

// Writes no padding after the program, which is the layout ReadEnf expects from version 276 on.
void CInstrumentTemplateList::WriteEnf(CENFWriter& writer) const
{
    writer.WriteBigEndian(&m_count, 2);
    writer.WriteBigEndian(&m_instrumentNameSet, 2);
    for (int index = 0; index < m_count; ++index) {
        const TInstrumentTemplate& row = m_templates[index];
        // The mask keeps the number out of the flag's bit: number 5 of a drum template is written
        // as 0x8005. Any non-zero drum value reads back as 1.
        const auto number = static_cast<WORD>((row.number & kNumberMask) | (row.drum != 0 ? kDrumFlag : 0));
        writer.WriteBigEndian(&number, 2);
        writer.WriteStringBytes(row.name, sizeof(row.name), kEncodingUtf8);
        writer.WriteStringBytes(row.abbreviation, sizeof(row.abbreviation), kEncodingUtf8);
        writer.WriteBigEndian(&row.program, 2);
        writer.WriteBigEndian(&row.transposition, 2);
        writer.WriteBigEndian(&row.color, 4);
    }
}

} // namespace ov
